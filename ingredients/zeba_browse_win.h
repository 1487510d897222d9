#pragma once

#include "controls/browse/t_browse.h"
#include "ingredients/core/ing_rec.h"
#include "ingredients/core/ingredient_form.h"
#include "ingredients/ingredient_table.h"
#include "platform/message_box.h"

#include <QString>
#include <string>

// The ingredient pane: the whole of "fingred.db" as a grid of ten columns, one row per food,
// and the only copy of the food list in memory. Sorting, finding, the details dialog and its
// store work on its rows; it calls nothing of the main window.
class ZebaBrowseWin : public TBrowse {
    Q_OBJECT
public:
    // Grid columns, by id.
    enum Column {
        ColType = 1,
        ColName = 2,
        ColCategory = 3,
        ColProtein = 4,
        ColCarb = 5,
        ColFat = 6,
        ColFatShare = 7,
        ColPencePerKcal = 8,
        ColVitae = 9,
        ColPqList = 10,
    };

    explicit ZebaBrowseWin(QWidget* parent);
    ~ZebaBrowseWin() override;

    // Reads the whole table into the grid in name order and selects row 0. The grid's set-up
    // (Create, or the first show) runs it unless the owner ran it before; running it again
    // closes the table and reads it afresh.
    void LoadIngredients();
    void CloseIngredients();
    bool IsTableOpen() const { return m_table.IsOpen(); }

    static void ClearIngRec(IngRec& rec);
    // The ingredient of a row, read back from its cells; the empty record for a row that is
    // not there (-1: nothing selected).
    IngRec IngRecFromRow(int row) const;
    // Writes a record into the cells of a row in the grid's formats; the hidden cell 1 stays.
    void ShowIngRecInRow(int row, const IngRec& rec);

    // Reorders the rows by key 0 Name, 1 Protein, 2 Carbohydrate, 3 Fat, 4 Cost per Kc,
    // stable; nothing for another number. The table is not touched. The selected food stays
    // selected, in its new row, scrolled into view.
    void SortIngredients(int key);

    // Selects the first row whose name holds the text (a to z without regard to case), or
    // reports "String not found"; FindNextIngredient goes on after the selected row without
    // wrapping and reports "No more occurrences".
    void FindIngredient(const std::string& text);
    void FindNextIngredient(const std::string& text);

    // The details dialog for a row (a row that is not there gives an empty form), and for a
    // new ingredient. OK stores through StoreIngredient.
    void EditIngredient(int row);
    void InsertIngredient();

    // Writes the details dialog's form to the table and the grid: modifies the food named by
    // the caption, or inserts a new one when no row has that name. False when something was to
    // be stored and the table refused it (the user has been told why; nothing changed).
    bool StoreIngredient(const QString& caption);
    // Inserts the form as a new food at the end of the grid, in the grid's formats; never
    // changes a food there is (a name the table holds already is refused). Nothing for a
    // blank name.
    bool StoreNewIngredient();

    IngredientForm& Form() { return m_form; }
    const IngredientTable& Table() const { return m_table; }
    // The store, for foods made elsewhere (a log line saved as a food).
    IngredientTable& Store() { return m_table; }
    // The row of the food with exactly that name, -1 when the grid has none.
    int RowOfFood(const std::string& name) const;
    // A food the store has just added, as a new last row in the grid's formats (the grid's
    // order is then lost), and one it has just removed.
    void ShowAddedFood(const IngRec& stored);
    void HideRemovedFood(const std::string& name);

signals:
    // An insert, or an edit of a value the grid can be sorted by: the grid's order is no
    // longer the one last applied.
    void sortOrderLost();

protected:
    void SetupWindow() override;
    void ListNotify(int code) override;

private:
    // Selects the first row from `first` on whose name holds the text; else tells the user.
    void findFrom(const std::string& text, int first, const QString& notFound);
    // What the table stored for an edited food, in its row's cells, repainted.
    void showStored(const IngRec& stored, int row);
    std::string CellText(int row, int id) const;
    IngredientCells CellsOfRow(int row) const;

    MessageBoxReporter m_reporter{this};
    IngredientTable m_table;
    IngredientForm m_form;
    bool m_loaded = false;
};
