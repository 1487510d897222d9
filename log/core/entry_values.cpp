/*
 * Scales an ingredient's values per 100 g to an amount eaten, and works out which share of a
 * line's energy comes from fat. Both sides count alcohol, which has no field of its own: it is
 * read out of the vitae text each time.
 */
#include "log/core/entry_values.h"

#include "base/int16.h"
#include "base/text_fields.h"
#include "ingredients/core/vitae_text.h"

#include <algorithm>

DroppedVitae EntryValues(const IngRec& ingredient, int16_t grams, LogRecord& entry,
                         std::size_t vitaeLimit) {
    entry.grams = grams;
    // The sum is cut to a whole number once, after scaling, so the fractions of the single
    // nutrients still count.
    entry.kcal =
        TruncToInt16((ingredient.fat * kFatKcalPerGram + ingredient.protein * kProteinKcalPerGram +
                      ingredient.carb * kCarbKcalPerGram +
                      AlcoholOf(FieldText(ingredient.vitae)) * kAlcoholKcalPerGram) *
                     (grams / 100.0));
    entry.fat = grams * (ingredient.fat / 100);
    entry.protein = grams * (ingredient.protein / 100);
    entry.carb = grams * (ingredient.carb / 100);
    std::string vitae = ScaleVitae(FieldText(ingredient.vitae), grams);
    // FitVitae shortens the text in place, so it must run before the copy into the field.
    DroppedVitae dropped = FitVitae(vitae, std::min<std::size_t>(vitaeLimit, kLogVitaeSize));
    CopyToField(entry.vitae, vitae);
    return dropped;
}

int16_t FatEnergyPercent(const LogRecord& record) {
    return FatEnergyPercent(record.fat, record.carb, record.protein,
                            AlcoholOf(FieldText(record.vitae)));
}

int16_t FatEnergyPercent(double fat, double carb, double protein, double alcohol) {
    // Amounts become percentages of their total weight: fat 10, carb 30, protein 10 give s = 0.5
    // and a = 20, b = 60, c = 20.
    const float s = static_cast<float>((fat + carb + protein + alcohol) / 100);
    // The negated test also returns 0 for NaN.
    if (!(s > 0))
        return 0;
    const float a = static_cast<float>(fat / s);
    const float b = static_cast<float>(carb / s);
    const float c = static_cast<float>(protein / s);
    const float d = static_cast<float>(alcohol / s);
    const float t =
        static_cast<float>((a * double{kFatKcalPerGram} + b * double{kCarbKcalPerGram} +
                            c * double{kProteinKcalPerGram} + d * double{kAlcoholKcalPerGram}) /
                           100);
    if (!(t > 0))
        return 0;
    // t is a hundredth of the energy, which makes the quotient a percentage.
    return TruncToInt16(a * double{kFatKcalPerGram} / t);
}
