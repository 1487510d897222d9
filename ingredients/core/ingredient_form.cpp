/*
 * Moves an ingredient between a grid row, the details dialog and the stored record. One of the two
 * fill functions loads the form first; typed vitamin entries then go through AddVitaeEntry, which
 * relies on the list being sorted. CheckFormNumbers has to pass before RecordFromForm, which turns
 * the texts into numbers without reporting bad ones. CellsAfterStore takes both the form and the
 * record, so the grid shows typed numbers beside a fat share worked out from the stored ones.
 */
#include "ingredients/core/ingredient_form.h"

#include "base/parse_number.h"
#include "base/text_fields.h"
#include "ingredients/core/ingredient_values.h"
#include "ingredients/core/vitae_text.h"

#include <algorithm>

namespace {

constexpr std::size_t kCodeChars = 4;
constexpr std::size_t kAmountChars = 6;

// An entry without a blank comes back whole, since find then gives npos and substr stops at the
// end.
std::string_view TextBeforeBlank(std::string_view entry) {
    return entry.substr(0, entry.find(' '));
}

// The list must already be sorted, as the binary search depends on it; an equal entry goes after
// those present.
void InsertSorted(std::vector<std::string>& list, std::string entry) {
    const auto at = std::upper_bound(list.begin(), list.end(), entry);
    list.insert(at, std::move(entry));
}

void FillCodeLists(IngredientForm& form, std::vector<std::string> categoryCodes,
                   std::vector<std::string> vitaeCodes) {
    form.categories.clear();
    // A category is listed once, however often the file holds it.
    for (std::string& code : categoryCodes) {
        if (std::find(form.categories.begin(), form.categories.end(), code) ==
            form.categories.end())
            form.categories.push_back(std::move(code));
    }
    std::sort(form.categories.begin(), form.categories.end());
    // An index kept from an earlier fill would point into the replaced list.
    form.categorySelected = -1;
    form.categoryText.clear();
    form.vitaeCodes = std::move(vitaeCodes);
    std::sort(form.vitaeCodes.begin(), form.vitaeCodes.end());
    form.amount.clear();
}

} // namespace

void FillFormForEdit(IngredientForm& form, const IngredientCells& cells,
                     std::vector<std::string> categoryCodes, std::vector<std::string> vitaeCodes) {
    form.name = cells.name;
    FillCodeLists(form, std::move(categoryCodes), std::move(vitaeCodes));
    if (!IsBlank(cells.category)) {
        auto at = std::find(form.categories.begin(), form.categories.end(), cells.category);
        // The insertion invalidates the old iterator, so the one it returns is taken; the selected
        // index is counted from it.
        if (at == form.categories.end())
            at = form.categories.insert(
                std::upper_bound(form.categories.begin(), form.categories.end(), cells.category),
                cells.category);
        form.categorySelected = static_cast<int>(at - form.categories.begin());
        form.categoryText = cells.category;
    }
    form.fat = cells.fat;
    form.protein = cells.protein;
    form.carb = cells.carb;
    form.pencePerKcal = cells.pencePerKcal;
    form.vitae.clear();
    for (std::string& piece : SplitAtCommas(cells.vitae))
        InsertSorted(form.vitae, std::move(piece));
    form.portions = ReadPortionList(cells.pqList);
}

void FillFormForInsert(IngredientForm& form, std::vector<std::string> categoryCodes,
                       std::vector<std::string> vitaeCodes) {
    form.name.clear();
    form.fat = form.protein = form.carb = form.pencePerKcal = "0.00";
    FillCodeLists(form, std::move(categoryCodes), std::move(vitaeCodes));
    form.vitae.clear();
    form.portions = PortionSizes();
}

std::optional<FormNumberProblem> CheckFormNumbers(const IngredientForm& form) {
    const struct {
        FormNumberProblem::Field field;
        const char* label;
        const std::string& text;
        double minimum, maximum;
    } fields[] = {
        {FormNumberProblem::Field::Protein, "Protein", form.protein, kNutrientFieldMin,
         kNutrientFieldMax},
        {FormNumberProblem::Field::Carb, "Carbohydrate", form.carb, kNutrientFieldMin,
         kNutrientFieldMax},
        {FormNumberProblem::Field::Fat, "Fat", form.fat, kNutrientFieldMin, kNutrientFieldMax},
        {FormNumberProblem::Field::CostPerKilo, "Cost per Kilo", form.costPerKilo, kCostFieldMin,
         kCostFieldMax},
    };
    for (const auto& f : fields) {
        // Blank passes because it counts as 0; a number outside the range is reported like text
        // that is no number.
        if (IsBlank(f.text) || ReadNumber(f.text, f.minimum, f.maximum))
            continue;
        return FormNumberProblem{
            f.field, std::string(f.label) + ": \"" + f.text + "\" is not a number from " +
                         std::to_string(static_cast<long>(f.minimum)) + " to " +
                         std::to_string(static_cast<long>(f.maximum)) + ". Nothing was stored."};
    }
    return std::nullopt;
}

VitaeAdd AddVitaeEntry(std::vector<std::string>& entries, std::string_view code,
                       std::string_view amount) {
    // Cutting comes before the checks, so what is tested is what gets stored: the amount "1234567"
    // is read and kept as "123456", and the code "ABCDE" repeats an "ABCD" already listed.
    const std::string_view shortCode = code.substr(0, kCodeChars);
    const std::string_view shortAmount = amount.substr(0, kAmountChars);
    if (IsBlank(shortCode))
        return VitaeAdd::Ignored;
    const std::optional<double> number =
        ReadNumber(shortAmount, kNutrientFieldMin, kNutrientFieldMax);
    if (!number)
        return IsBlank(shortAmount) ? VitaeAdd::Ignored : VitaeAdd::NotANumber;
    // Zero and negative amounts can be numbers within the range, so they need this test of their
    // own.
    if (!(*number > 0))
        return VitaeAdd::Ignored;
    for (const std::string& entry : entries) {
        if (TextBeforeBlank(entry) == shortCode)
            return VitaeAdd::Repeated;
    }
    std::string entry = std::string(shortCode) + ' ' + std::string(shortAmount);
    // The 1 is the comma that will follow the entry. With 250 characters listed, "ALC 5" makes 250
    // + 5 + 1 = 256, one past the 255 the field holds.
    if (VitaeTextOf(entries).size() + entry.size() + 1 > kVitaeMax)
        return VitaeAdd::TooLong;
    InsertSorted(entries, std::move(entry));
    return VitaeAdd::Added;
}

std::string VitaeTextOf(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
        text += entry + ',';
    return text;
}

std::string CutToField(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return std::string(text);
    // text[n] is the first byte dropped; if it continues a character, the cut would split it. For
    // "aé" (bytes 61 C3 A9) cut to 2, A9 moves n to 1, where C3 stops it, leaving "a".
    std::size_t n = maxBytes;
    // Back off continuation bytes so that the cut falls between characters.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return std::string(text.substr(0, n));
}

IngRec RecordFromForm(const IngredientForm& form, PortionSeparator separator) {
    IngRec rec;
    // One byte of each array stays free for the closing NUL, so a name keeps at most 40 bytes.
    CopyToField(rec.name, CutToField(form.name, sizeof rec.name - 1));
    CopyToField(rec.category, CutToField(form.categoryText, sizeof rec.category - 1));
    rec.carb = ParseNumber(form.carb);
    rec.fat = ParseNumber(form.fat);
    rec.protein = ParseNumber(form.protein);
    rec.pencePerKcal = StoredPencePerKcal(form.pencePerKcal);
    CopyToField(rec.vitae, CutToField(VitaeTextOf(form.vitae), sizeof rec.vitae - 1));
    CopyToField(rec.pqList,
                CutToField(WritePortionList(form.portions, separator), sizeof rec.pqList - 1));
    return rec;
}

StoredCells CellsAfterStore(const IngredientForm& form, const IngRec& stored) {
    StoredCells cells;
    cells.protein = form.protein;
    cells.carb = form.carb;
    cells.fat = form.fat;
    cells.fatShare = KcFatPercentText(
        KcFatPercent(stored.fat, stored.carb, stored.protein, AlcoholOf(stored.vitae)));
    cells.pencePerKcal = stored.pencePerKcal == 0 ? std::string() : form.pencePerKcal;
    return cells;
}

// Joins the entries as VitaeTextOf does, so AlcoholOf sees the layout of a stored vitae text, but
// at full length, not cut to the field.
double FormAlcohol(const std::vector<std::string>& vitae) {
    std::string text;
    for (const std::string& item : vitae)
        text += item + ',';
    return AlcoholOf(text);
}
