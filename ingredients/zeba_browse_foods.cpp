// The grid's side of foods stored or removed by other panes' actions.
#include "controls/browse/t_browse_list.h"
#include "ingredients/zeba_browse_win.h"

// The first row whose name matches byte for byte, or -1.
int ZebaBrowseWin::RowOfFood(const std::string& name) const {
    const BrowseRows& rows = List()->Rows();
    for (int r = 0; r < rows.Count(); ++r) {
        const BrowseRow* cells = rows.Row(r);
        const int cell = cells->Find(ColName);
        if (cell >= 0 && cells->TextAt(cell) == name)
            return r;
    }
    return -1;
}

void ZebaBrowseWin::ShowAddedFood(const IngRec& stored) {
    const int added = GetRowCount();
    if (AddRow() < 0)
        return;
    // Set before the row is filled, because ShowIngRecInRow keeps the type it finds. The row is
    // appended at the end, whatever the sort order, hence the signal.
    SetCellText(ColType, QStringLiteral("I"), added);
    ShowIngRecInRow(added, stored);
    emit sortOrderLost();
}

// Changes the grid only, and does nothing when no row has the name.
void ZebaBrowseWin::HideRemovedFood(const std::string& name) {
    const int row = RowOfFood(name);
    if (row >= 0)
        DeleteRow(row);
}
