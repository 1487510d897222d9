/*
 * Turns day records into CSV text, one header and one row per call. Both functions walk the code
 * list in the same order, so a file's columns line up only if the same list is passed for the
 * header and each row.
 */
#include "nutrients/core/daily_nutrients.h"

#include "base/c_format.h"
#include "base/parse_number.h"
#include "base/text_fields.h"
#include "csv/core/csv_text.h"
#include "csv/core/csv_values.h"
#include "ingredients/core/vitae_text.h"

std::string DailyNutrientsHeader(const std::vector<VitaeCode>& codes) {
    std::vector<std::string> fields = {"Date", "Energy (KCAL)", "Protein (G)", "Carbohydrate (G)",
                                       "Fat (G)"};
    fields.reserve(fields.size() + codes.size());
    for (const VitaeCode& code : codes) {
        const std::string name = code.description.empty() ? code.code : code.description;
        fields.push_back(code.unit.empty() ? name : name + " (" + code.unit + ")");
    }
    std::string out;
    AppendCsvRow(out, fields);
    return out;
}

std::string DailyNutrientsRow(const LogRecord& day, const std::vector<VitaeCode>& codes) {
    int year = 0;
    unsigned month = 0;
    unsigned dayOfMonth = 0;
    CivilOfDayNumber(TimestampDate(day.FDateTime), year, month, dayOfMonth);
    std::vector<std::string> fields = {CFormat("%04d-%02u-%02u", year, month, dayOfMonth),
                                       std::to_string(day.kcal), DoubleText(day.protein),
                                       DoubleText(day.carb), DoubleText(day.fat)};
    const std::vector<VitaeItem> items = ReadVitae(FieldText(day.vitae));
    // Codes in the record that the list lacks get no column. A code that occurs twice in the vitae
    // text is summed: amounts of 2 and 3 are written as 5.
    for (const VitaeCode& code : codes) {
        double amount = 0;
        for (const VitaeItem& item : items) {
            if (item.code == code.code)
                amount += ParseNumber(item.amount);
        }
        fields.push_back(DoubleText(amount));
    }
    std::string out;
    AppendCsvRow(out, fields);
    return out;
}
