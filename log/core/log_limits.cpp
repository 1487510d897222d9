/*
 * Holds the checks a log change must pass and the layout rules of log tables. Typed grams are
 * parsed strictly, energy is available before it is cut to 16 bits, and a total is tested before
 * an entry is added to it or taken from it. For tables, a layout may have a narrower vitae field
 * than the current one; the last functions widen such a field list, turn it into specs and derive
 * a name for the wide table.
 */
#include "log/core/log_limits.h"

#include "base/text_fields.h"
#include "ingredients/core/vitae_text.h"
#include "log/core/log_layout.h"

#include <cmath>
#include <cstring>

std::optional<int16_t> ParseGramsEaten(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // Six digits cannot overflow the int below. Leading zeros count towards the six: "0250" gives
    // 250, "0000250" is refused.
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    int grams = 0;
    for (const char c : text) {
        // Signs and decimal points are refused as well, so "12.5" gives nothing.
        if (c < '0' || c > '9')
            return std::nullopt;
        grams = grams * 10 + (c - '0');
    }
    if (grams < kMinGramsEaten || grams > kMaxGramsEaten)
        return std::nullopt;
    return static_cast<int16_t>(grams);
}

// Must stay the same formula as the kcal in EntryValues, or a check made on this value would not
// match what is stored.
double EntryKcalExact(const IngRec& ingredient, long grams) {
    return (ingredient.fat * kFatKcalPerGram + ingredient.protein * kProteinKcalPerGram +
            ingredient.carb * kCarbKcalPerGram +
            AlcoholOf(FieldText(ingredient.vitae)) * kAlcoholKcalPerGram) *
           (static_cast<double>(grams) / 100.0);
}

std::string_view AncestorOverflow(const LogRecord& ancestor, const LogRecord& entry,
                                  VitaeMode mode) {
    const int sign = mode == VitaeMode::Add ? 1 : -1;
    // Summed in a wider type so the sum itself cannot wrap: 32000 + 1000 is seen as 33000 and
    // reported as "g". Grams are tested first, so they are named when both are too large.
    if (!FitsInt16(static_cast<long long>(ancestor.grams) + sign * entry.grams))
        return "g";
    if (!FitsInt16(static_cast<long long>(ancestor.kcal) + sign * entry.kcal))
        return "kcal";
    return {};
}

void ClearResidues(LogRecord& record) {
    // Far below any amount an entry holds (a gram of a food with 0.01 g per 100 g is 1e-4 g),
    // far above the error of summing a few thousand such amounts.
    constexpr double kResidue = 1e-9;
    for (double* value : {&record.fat, &record.carb, &record.protein}) {
        // Taking entries out again can leave a trace: 0.1 + 0.2 - 0.3 is about 5.6e-17, not 0.
        // Small negative values are cleared too.
        if (std::fabs(*value) < kResidue)
            *value = 0.0;
    }
}

bool FitsLogLayout(std::span<const DbiFieldDesc> fields, uint16_t keyFieldCount) {
    // The count has to match before the loop, which indexes both lists by the same number.
    if (fields.size() != kLogFieldCount || keyFieldCount != kLogKeyFields)
        return false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DbiFieldSpec& want = kLogFields[i];
        if (fields[i].type != want.type)
            return false;
        const bool vitae = i + 1 == kLogVitaeField;
        // The vitae text may have any size from the narrow to the current one; other fields must
        // match exactly.
        if (vitae ? fields[i].size < kNarrowLogVitaeSize || fields[i].size > want.size
                  : fields[i].size != want.size)
            return false;
    }
    // Only the key's name is fixed; the others may be named as the table's maker chose.
    return std::strcmp(fields[0].name, kLogFields[0].name) == 0;
}

void WidenLogFields(std::vector<DbiFieldDesc>& fields) {
    // Only a text field in the vitae position grows; a shorter list or a field already wide enough
    // stays as it is.
    if (fields.size() >= kLogVitaeField && fields[kLogVitaeField - 1].type == ZDB_FLD_TEXT &&
        fields[kLogVitaeField - 1].size < kLogVitaeSize)
        fields[kLogVitaeField - 1].size = kLogVitaeSize;
}

std::vector<DbiFieldSpec> SpecsOfFields(std::span<const DbiFieldDesc> fields) {
    std::vector<DbiFieldSpec> specs;
    specs.reserve(fields.size());
    for (const DbiFieldDesc& field : fields)
        specs.push_back({field.name, field.type, field.size});
    return specs;
}

std::string WideLogName(std::string_view fullName) {
    const std::size_t slash = fullName.rfind('/');
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    // The search starts after the last slash, so dots in folder names are ignored. It takes the
    // first dot: "logs/a.b.db" becomes "logs/a-WIDE.b.db", and "logs/a" becomes "logs/a-WIDE.DB".
    const std::size_t dot = fullName.find('.', start);
    const std::size_t end = dot == std::string_view::npos ? fullName.size() : dot;
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view(".DB") : fullName.substr(dot);
    return std::string(fullName.substr(0, end)) + "-WIDE" + std::string(extension);
}
