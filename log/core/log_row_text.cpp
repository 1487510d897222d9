#include "log/core/log_row_text.h"

#include "base/c_format.h"
#include "base/text_fields.h"
#include "log/core/log_totals.h"

namespace {

// A view's characters for "%.*s"; an empty view may have no characters at all.
const char* Chars(std::string_view text) {
    return text.empty() ? "" : text.data();
}

} // namespace

std::string LogRowText(std::string_view dateText, std::string_view name, int16_t grams,
                       double protein, int16_t kcal, int16_t fatPercent, std::string_view vitae) {
    return CFormat("%-8.*s\t%-20.*s\t%4dg\t%3.0fg\t%4dkc\t%3d%%\t%.*s",
                   static_cast<int>(dateText.size()), Chars(dateText),
                   static_cast<int>(name.size()), Chars(name), grams, protein, kcal, fatPercent,
                   static_cast<int>(vitae.size()), Chars(vitae));
}

std::string LogRowText(const LogRecord& record, std::string_view dateText) {
    return LogRowText(dateText, FieldText(record.name), record.grams, record.protein, record.kcal,
                      FatEnergyPercent(record), FieldText(record.vitae));
}

std::string NewDayRowText(std::string_view dateText, std::string_view rdaText) {
    return LogRowText(dateText, {}, 0, 0.0, 0, 0, rdaText);
}
