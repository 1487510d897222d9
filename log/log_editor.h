#pragma once

#include "base/cal_date.h"
#include "ingredients/core/ing_rec.h"
#include "log/core/log_record.h"
#include "log/core/recipe.h"
#include "log/log_book.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class IngredientTable;

// The log's editing actions beyond adding and deleting, without any window: a line saved as
// a food (a recipe), a day or heading copied to another date, an entry's grams changed, and
// the last actions of this run taken back. Like LogBook's own actions, each is one engine
// transaction that reads what it needs from the table (not the outline), writes whole or not
// at all and tells its messages once it has ended; the outline shows the table's days anew
// afterwards.
class LogEditor {
public:
    explicit LogEditor(LogBook& book);

    // Where foods go: the ingredient store, whether a food of a name is there, and what the
    // food list shows of one added or removed.
    struct FoodStore {
        IngredientTable* table = nullptr;
        std::function<bool(const std::string& name)> exists;
        std::function<void(const IngRec& stored)> added;
        std::function<void(const std::string& name)> removed;
    };
    void SetFoodStore(FoodStore store) { m_foods = std::move(store); }
    // The vitae codes in the order of their list, and the portion descriptions of a category
    // (none: the category has no line); "FVITS.LST" and "FCATS.LST" by default.
    void
    SetCodeLists(std::function<std::vector<std::string>()> vitaeOrder,
                 std::function<std::optional<std::vector<std::string>>(std::string_view)> portions);

    // --- Save as Food ---
    // The selected line a food can be made of: its record and the vitae of its entries merged
    // in full (the record's own text may have had to leave codes out).
    struct RecipeSource {
        LogRecord line;
        std::string vitae;
    };
    // Says why not when there is none (no log, nothing selected, a line without grams, a line
    // another copy has deleted).
    std::optional<RecipeSource> RecipeLine();
    // The food that line would give under that name and category.
    Recipe PlanRecipe(const RecipeSource& source, const std::string& name,
                      const std::string& category) const;
    // Why a name cannot be the new food's (its form, or a food of that name exists); empty
    // when it can.
    std::string RecipeNameRefusal(const std::string& name) const;
    // Stores the selected line as a new food in one transaction of the ingredient table.
    bool SaveAsFood(const std::string& name, const std::string& category);

    // --- Copy to Date ---
    // Whether a day or heading is selected; says why not.
    bool CanCopy();
    // The selected day or heading with everything under it into the day of date.
    bool CopyToDate(TCalDate date);
    // A heading or entry dropped on another day's line: a heading lands under that day's
    // heading of its kind, an entry under the heading dropped on, or else under the same
    // place it had in its own day. Nothing (and false) for a drop on its own day.
    bool CopyOnto(int64_t sourceKey, int64_t targetKey);

    // --- Change Quantity ---
    // The selected food entry's record as the table holds it; says why not.
    std::optional<LogRecord> QuantityEntry();
    // The selected entry at grams eaten, its values from its own values per gram, the
    // difference carried up to its heading and day.
    bool ChangeQuantity(long grams);

    // --- Undo ---
    bool CanUndo() const { return !m_book.History().Empty(); }
    // The name of the action Undo would take back; empty when none.
    std::string UndoName() const;
    // Takes back the last action of this run: every record it changed as it was before, while
    // nothing has changed those records since.
    bool Undo();

private:
    struct Read;
    DBIResult readAt(int64_t key, std::optional<LogRecord>& out);
    DBIResult readRange(int64_t first, int64_t end, std::vector<LogRecord>& out);
    bool copyLine(int64_t sourceKey, int32_t targetDate, int32_t entryParentMs);
    bool undoFood();
    std::string lineName(const LogRecord& record) const;
    std::string goneText(int64_t key, const char* nothing) const;
    void tell(const std::string& text, const char* caption) const;
    // The days of the dates shown again from the table; `open` are lines to show expanded,
    // `select` the line to select.
    void showDays(const std::set<int32_t>& dates, const std::set<int64_t>& open, int64_t select);

    LogBook& m_book;
    FoodStore m_foods;
    std::function<std::vector<std::string>()> m_vitaeOrder;
    std::function<std::optional<std::vector<std::string>>(std::string_view)> m_portions;
};
