#include "log/core/log_totals.h"

#include "base/c_format.h"
#include "base/int16.h"
#include "base/parse_number.h"
#include "base/text_fields.h"
#include "ingredients/core/vitae_text.h"
#include "log/core/log_row_text.h"
#include "rda/core/rda_profile.h"

#include <cstdlib>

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

DroppedVitae EntryValues(const IngRec& ingredient, int16_t grams, LogRecord& entry) {
    entry.grams = grams;
    entry.kcal =
        TruncToInt16((ingredient.fat * kFatKcalPerGram + ingredient.protein * kProteinKcalPerGram +
                      ingredient.carb * kCarbKcalPerGram) *
                     (grams / 100.0));
    entry.fat = grams * (ingredient.fat / 100);
    entry.protein = grams * (ingredient.protein / 100);
    entry.carb = grams * (ingredient.carb / 100);
    std::string vitae = ScaleVitae(FieldText(ingredient.vitae), grams);
    DroppedVitae dropped = FitVitae(vitae, kVitaeMax);
    CopyToField(entry.vitae, vitae);
    return dropped;
}

int16_t FatEnergyPercent(const LogRecord& record) {
    return FatEnergyPercent(record.fat, record.carb, record.protein);
}

int16_t FatEnergyPercent(double fat, double carb, double protein) {
    const float s = static_cast<float>((fat + carb + protein) / 100);
    if (!(s > 0))
        return 0;
    const float a = static_cast<float>(fat / s);
    const float b = static_cast<float>(carb / s);
    const float c = static_cast<float>(protein / s);
    const float t = static_cast<float>((a * double{kFatKcalPerGram} + b * double{kCarbKcalPerGram} +
                                        c * double{kProteinKcalPerGram}) /
                                       100);
    if (!(t > 0))
        return 0;
    return TruncToInt16(a * double{kFatKcalPerGram} / t);
}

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

std::string RdaText(int16_t kcal, int16_t targetKcal) {
    const int16_t diff = SubInt16(targetKcal, kcal);
    if (diff > 0)
        return CFormat("RDA under by %dkc", diff);
    return CFormat("RDA over by %dkc", std::abs(int{diff}));
}

std::string RdaText(int16_t kcal) {
    return RdaText(kcal, TheRdaProfile().targetKcal);
}

AncestorUpdate UpdateAncestor(LogRecord& ancestor, const LogRecord& entry, VitaeMode mode,
                              std::string_view dateText, int16_t targetKcal) {
    if (mode == VitaeMode::Add) {
        ancestor.fat += entry.fat;
        ancestor.carb += entry.carb;
        ancestor.protein += entry.protein;
        ancestor.kcal = AddInt16(ancestor.kcal, entry.kcal);
        ancestor.grams = AddInt16(ancestor.grams, entry.grams);
    } else {
        ancestor.fat -= entry.fat;
        ancestor.carb -= entry.carb;
        ancestor.protein -= entry.protein;
        ancestor.kcal = SubInt16(ancestor.kcal, entry.kcal);
        ancestor.grams = SubInt16(ancestor.grams, entry.grams);
    }
    AncestorUpdate update;
    std::string vitae(FieldText(ancestor.vitae));
    MergeVitae(vitae, FieldText(entry.vitae), mode);
    update.droppedVitae = FitVitae(vitae, kVitaeMax);
    CopyToField(ancestor.vitae, vitae);
    const bool day = ancestor.level == kLevelDay;
    if (day)
        CopyToField(ancestor.name, RdaText(ancestor.kcal, targetKcal));
    update.rowText = LogRowText(ancestor, day ? dateText : std::string_view());
    return update;
}
