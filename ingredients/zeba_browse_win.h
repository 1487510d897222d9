#pragma once

#include "controls/browse/t_browse.h"
#include "ingredients/core/ing_rec.h"
#include "ingredients/core/ingredient_form.h"
#include "ingredients/ingredient_table.h"
#include "platform/message_box.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

    // The rows change through these (and the pane's own functions), so that what a sort
    // orders by stays in step with the cells.
    int AddRow() override;
    void ClearRows() override;
    void DeleteRow(int row) override;
    int SetCellText(int id, const QString& text, int row) override;
    int Transfer(TBrowseData& data, TransferDirection direction) override;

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
    // Every row was read afresh from the table (rowsLoaded) or put in another order.
    void rowsLoaded();
    void rowsReordered();
    // A row shows a food just stored or imported; previousName is the name the row showed
    // before, empty for a new row.
    void foodShown(int row, const QString& previousName);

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

    // Beside each row: the numbers a sort orders it by, where its name lies in m_names,
    // whether its cells are the texts a sort would write for them (then a sort only moves the
    // row) and whether its hidden cell is "I". A row whose cells were set otherwise is read
    // back from its cells by the next sort.
    struct RowKeys;
    // A loaded row, its cells made from rec by FillCells; alcohol is its fat share's.
    static RowKeys keysOfLoaded(const IngRec& rec, double alcohol, const TColumnArray& cells);
    // Any row, from its cells.
    RowKeys keysOfRow(int row) const;
    void rewriteRow(int row, const IngRec& rec);
    // The names beside the rows: set one, read one, lay them out again in row order.
    void keepName(RowKeys& keys, std::string_view name);
    std::string_view nameOf(std::size_t row) const;
    void packNames();
    // Every row's keys read back from its cells, for rows set other than by the pane.
    void resyncKeys();

    std::vector<RowKeys> m_keys;
    // Every row's name in one block, in row order but for names changed since the last sort
    // or load (appended): Find and the sort by name go through them without touching a row.
    std::string m_names;
    std::size_t m_liveNames = 0; // bytes of m_names that are some row's name
    MessageBoxReporter m_reporter{this};
    IngredientTable m_table;
    IngredientForm m_form;
    bool m_loaded = false;
};
