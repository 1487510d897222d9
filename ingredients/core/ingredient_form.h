#pragma once

#include "ingredients/core/ing_rec.h"
#include "ingredients/core/portion_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the details dialog's controls exchange: filled before the dialog opens, copied back
// from the controls on OK, and read by the store.
struct IngredientForm {
    std::string name;                    // edit 120
    std::vector<std::string> categories; // combo 121, every category code
    int categorySelected = -1;
    std::string categoryText; // the text the combo shows
    std::string protein;      // edits 122, 123, 124
    std::string carb;
    std::string fat;
    std::string costPerKilo;             // edit 95, derived
    std::string pencePerKcal;            // edit 94, derived
    PortionSizes portions;               // edits 125 to 129
    std::vector<std::string> vitaeCodes; // list 138, codes of the vitamin list file
    std::string amount;                  // edit 139
    std::vector<std::string> vitae;      // list 140, "CODE amount" entries, kept sorted
};

// The caption of the dialog for a new ingredient.
inline constexpr const char* kNewItemCaption = "Add new Item";

// The texts of one grid row as the dialog is filled from them (cells 2 to 10, cell 7 unread).
struct IngredientCells {
    std::string name;
    std::string category;
    std::string protein;
    std::string carb;
    std::string fat;
    std::string pencePerKcal;
    std::string vitae;
    std::string pqList;
};

// Fills the form to edit the row's ingredient: the category is selected, appended first when
// the codes lack it; the vitamin entries and portion sizes come from their texts.
void FillFormForEdit(IngredientForm& form, const IngredientCells& cells,
                     std::vector<std::string> categoryCodes, std::vector<std::string> vitaeCodes);
// Fills the form for a new ingredient: empty name, "0.00" numbers, nothing selected.
void FillFormForInsert(IngredientForm& form, std::vector<std::string> categoryCodes,
                       std::vector<std::string> vitaeCodes);

// The range of the dialog's number fields: what their characters can write without an
// exponent (six for the nutrients and vitamin amounts, seven for the cost per kilo).
inline constexpr double kNutrientFieldMin = -99999;
inline constexpr double kNutrientFieldMax = 999999;
inline constexpr double kCostFieldMin = -999999;
inline constexpr double kCostFieldMax = 9999999;

// A field of the form whose text is not a number in its range (blank is 0), and why.
struct FormNumberProblem {
    enum class Field { Protein, Carb, Fat, CostPerKilo } field;
    std::string message;
};
// The first such field, in the dialog's order, or nothing when every number can be stored.
std::optional<FormNumberProblem> CheckFormNumbers(const IngredientForm& form);

// The outcome of the vitamin Add.
enum class VitaeAdd {
    Added,
    Ignored,    // blank code, or an amount that is not positive
    NotANumber, // an amount that is not a finite number within the field's range
    Repeated,   // the code is in the list already
    TooLong,    // the stored text would pass 255 characters
};

// Adds "code amount" (the code cut to four characters, the amount to six) to the sorted list.
VitaeAdd AddVitaeEntry(std::vector<std::string>& entries, std::string_view code,
                       std::string_view amount);

// The stored vitae text of the entries: each followed by a comma.
std::string VitaeTextOf(const std::vector<std::string>& entries);

// The text cut to at most maxBytes bytes, never inside a UTF-8 character: how a text field
// holds a longer text.
std::string CutToField(std::string_view text, std::size_t maxBytes);

// The record the store writes for the form. The separator is that of a modify or an insert.
IngRec RecordFromForm(const IngredientForm& form, PortionSeparator separator);

// The texts of grid cells 4 to 8 after a store of `stored` from the form: the nutrients as
// typed, the fat share formatted, the pence per kcal as typed or empty when stored as 0.
struct StoredCells {
    std::string protein;
    std::string carb;
    std::string fat;
    std::string fatShare;
    std::string pencePerKcal;
};
StoredCells CellsAfterStore(const IngredientForm& form, const IngRec& stored);

// The grams of alcohol per 100 g of the dialog's vitae list ("CODE amount" entries).
double FormAlcohol(const std::vector<std::string>& vitae);
