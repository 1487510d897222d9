/*
 * Carries one entry's values into the in-memory record of a heading or day above it, then gives
 * back its new row text and the vitae codes that did not fit.
 */
#include "log/core/log_totals.h"

#include "base/int16.h"
#include "base/text_fields.h"
#include "ingredients/core/vitae_text.h"
#include "log/core/log_row_text.h"

#include <algorithm>

AncestorUpdate UpdateAncestor(LogRecord& ancestor, const LogRecord& entry, VitaeMode mode,
                              std::string_view dateText, int16_t targetKcal,
                              std::size_t vitaeLimit) {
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
    // The merge runs in a string that may outgrow the field; the smaller limit wins, so a larger
    // vitaeLimit cannot exceed the record's own size.
    update.droppedVitae = FitVitae(vitae, std::min<std::size_t>(vitaeLimit, kLogVitaeSize));
    CopyToField(ancestor.vitae, vitae);
    const bool day = ancestor.level == kLevelDay;
    // The text needs the kcal already updated above, and the row text below reads the name set
    // here.
    if (day)
        CopyToField(ancestor.name, RdaText(ancestor.kcal, targetKcal));
    update.rowText = LogRowText(ancestor, day ? dateText : std::string_view());
    return update;
}
