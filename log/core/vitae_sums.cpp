#include "log/core/vitae_sums.h"

#include "base/c_format.h"
#include "base/parse_number.h"
#include "base/text_fields.h"
#include "ingredients/core/vitae_text.h"

namespace {

// An amount as the vitae texts write it: a blank, two decimals and a comma.
std::string AmountText(float amount) {
    return CFormat(" %.2f,", static_cast<double>(amount));
}

// The amount of an item written for code, or nothing when it comes to 0.00 or less.
std::string ItemText(const std::string& code, float amount) {
    const std::string written = AmountText(amount);
    return ParseNumber(written) > 0 ? code + written : std::string();
}

// Where code followed by a blank starts an item of text (at its start or after a comma).
std::size_t FindItem(std::string_view text, std::string_view code) {
    const std::size_t length = code.size() + 1;
    for (std::size_t pos = 0; pos + length <= text.size(); ++pos) {
        if ((pos == 0 || text[pos - 1] == ',') && text.compare(pos, code.size(), code) == 0 &&
            text[pos + code.size()] == ' ')
            return pos;
    }
    return std::string_view::npos;
}

// The amount that follows code in text, 0 when the code has no item there.
float AmountOf(std::string_view text, std::string_view code) {
    const std::size_t pos = FindItem(text, code);
    if (pos == std::string_view::npos)
        return 0.0f;
    return static_cast<float>(ParseNumber(text.substr(pos + code.size() + 1)));
}

} // namespace

std::string ScaleVitae(std::string_view vitae, int16_t grams) {
    std::string result;
    if (grams <= 0)
        return result;
    const float factor = static_cast<float>(grams) / 100.0f;
    for (const VitaeItem& item : ReadVitae(vitae)) {
        const float amount = static_cast<float>(ParseNumber(item.amount));
        result += ItemText(item.code, amount * factor);
    }
    return result;
}

void MergeVitae(std::string& total, std::string_view entry, VitaeMode mode) {
    if (entry.empty())
        return;
    if (total.empty()) {
        if (mode == VitaeMode::Add)
            total = std::string(entry);
        return;
    }
    std::string merged;
    for (const VitaeItem& item : ReadVitae(total)) {
        const float own = static_cast<float>(ParseNumber(item.amount));
        const float other = AmountOf(entry, item.code);
        merged += ItemText(item.code, mode == VitaeMode::Add ? own + other : own - other);
    }
    if (mode == VitaeMode::Add) {
        for (const std::string& piece : SplitAtCommas(entry)) {
            const std::string code = piece.substr(0, piece.find(' '));
            if (FindItem(total, code) == std::string::npos)
                merged += piece + ',';
        }
    }
    total = merged;
}

DroppedVitae FitVitae(std::string& text, std::size_t limit) {
    DroppedVitae dropped;
    while (text.size() > limit) {
        const std::size_t end = text.back() == ',' ? text.size() - 1 : text.size();
        const std::size_t comma = end == 0 ? std::string::npos : text.rfind(',', end - 1);
        const std::size_t start = comma == std::string::npos ? 0 : comma + 1;
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty())
            dropped.insert(dropped.begin(), piece.substr(0, piece.find(' ')));
        text.resize(start);
    }
    return dropped;
}
