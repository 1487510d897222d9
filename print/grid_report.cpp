/*
 * Copies a grid as shown into plain report data: the visible headers give the columns and their
 * ids, the ids then fetch each row's cells, and the alignment is settled last, from the finished
 * texts.
 */
#include "print/grid_report.h"

#include "controls/browse/t_browse.h"
#include "print/core/food_list.h"

#include <cmath>

FoodListReport FoodListOfGrid(const TBrowse& grid, const std::string& tableName) {
    FoodListReport report;
    report.tableName = tableName;
    std::vector<int> ids;
    // Header widths are divided by this, so it must not be 0; a width of 75 with a unit of 8 gives
    // 9 characters.
    const int unit = std::max(grid.CharUnit(), 1);
    for (const THeader& header : grid.Headers()) {
        if (!header.visible)
            continue;
        // The ids run parallel to the columns, which keeps each cell under its own caption.
        ids.push_back(header.id);
        report.columns.push_back(
            {header.title,
             std::max(1, static_cast<int>(std::lround(static_cast<double>(header.width) / unit))),
             false});
    }
    const int rows = grid.GetRowCount();
    report.rows.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    QString text;
    for (int row = 0; row < rows; ++row) {
        std::vector<std::string> cells;
        cells.reserve(ids.size());
        for (const int id : ids) {
            text.clear();
            grid.GetCellText(id, text, row);
            cells.push_back(text.toStdString());
        }
        report.rows.push_back(std::move(cells));
    }
    AlignNumberColumns(report);
    return report;
}
