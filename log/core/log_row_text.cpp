#include "log/core/log_row_text.h"

#include "base/text_fields.h"
#include "log/core/log_totals.h"

#include <array>
#include <charconv>

namespace {

// The row's fields written as "%-8s\t%-20s\t%4dg\t%3.0fg\t%4dkc\t%3d%%\t%s" writes them, without
// a format to parse per row: a log of ten years has sixty thousand rows to build at once.

void AppendLeft(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    if (text.size() < width)
        out.append(width - text.size(), ' ');
}

void AppendRight(std::string& out, std::string_view text, std::size_t width) {
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    out += text;
}

void AppendInt(std::string& out, int value, std::size_t width) {
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    AppendRight(out, std::string_view(digits.data(), std::size_t(end - digits.data())), width);
}

// "%3.0f": rounded to the nearest whole number (ties to even), as printf rounds, whatever
// the locale.
void AppendWhole(std::string& out, double value, std::size_t width) {
    std::array<char, 320> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                      std::chars_format::fixed, 0);
    AppendRight(out, std::string_view(digits.data(), std::size_t(result.ptr - digits.data())),
                width);
}

} // namespace

std::string LogRowText(std::string_view dateText, std::string_view name, int16_t grams,
                       double protein, int16_t kcal, int16_t fatPercent, std::string_view vitae) {
    std::string out;
    out.reserve(8 + 20 + 28 + vitae.size() + 8);
    AppendLeft(out, dateText, 8);
    out += '\t';
    AppendLeft(out, name, 20);
    out += '\t';
    AppendInt(out, grams, 4);
    out += "g\t";
    AppendWhole(out, protein, 3);
    out += "g\t";
    AppendInt(out, kcal, 4);
    out += "kc\t";
    AppendInt(out, fatPercent, 3);
    out += "%\t";
    out += vitae;
    return out;
}

std::string LogRowText(const LogRecord& record, std::string_view dateText) {
    return LogRowText(dateText, FieldText(record.name), record.grams, record.protein, record.kcal,
                      FatEnergyPercent(record), FieldText(record.vitae));
}

std::string NewDayRowText(std::string_view dateText, std::string_view rdaText) {
    return LogRowText(dateText, {}, 0, 0.0, 0, 0, rdaText);
}
