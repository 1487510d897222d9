#include "log/core/entry_change.h"

#include "base/c_format.h"
#include "base/text_fields.h"
#include "ingredients/core/vitae_text.h"
#include "log/core/entry_values.h"
#include "log/core/log_limits.h"
#include "log/core/recipe.h"

IngRec FoodOfEntry(const LogRecord& entry) {
    IngRec food;
    CopyToField(food.name, FieldText(entry.name));
    const double per100 = entry.grams > 0 ? 100.0 / entry.grams : 0.0;
    food.fat = entry.fat * per100;
    food.carb = entry.carb * per100;
    food.protein = entry.protein * per100;
    return food;
}

namespace {

// The food with its alcohol as the only vitae item: the energy counts it.
IngRec FoodWithAlcohol(const LogRecord& entry) {
    IngRec food = FoodOfEntry(entry);
    // Written in full, not to two decimals: the text is only read back for the energy.
    const double per100 = entry.grams > 0 ? 100.0 / entry.grams : 0.0;
    const double alcohol = AlcoholOf(FieldText(entry.vitae)) * per100;
    if (alcohol > 0)
        CopyToField(food.vitae, CFormat("%s %.9g,", kAlcoholCode, alcohol));
    return food;
}

} // namespace

LogRecord ChangedEntry(const LogRecord& entry, int16_t grams, DroppedVitae& dropped) {
    LogRecord changed = entry;
    EntryValues(FoodWithAlcohol(entry), grams, changed);
    std::string vitae =
        grams > 0 && entry.grams > 0
            ? ScaleVitaeBy(FieldText(entry.vitae), static_cast<double>(grams) / entry.grams)
            : std::string();
    dropped = FitVitae(vitae, sizeof(LogRecord::vitae) - 1);
    CopyToField(changed.vitae, vitae);
    return changed;
}

double ChangedEntryKcalExact(const LogRecord& entry, long grams) {
    return EntryKcalExact(FoodWithAlcohol(entry), grams);
}
