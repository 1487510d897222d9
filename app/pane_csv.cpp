/*
 * Connects the CSV commands with the panes. The log functions pass on the open log's file name, or
 * an empty string when no log is open. The food import writes first and then brings the grid into
 * line with the foods reported back: replaced ones in their rows, added ones in new rows.
 */
#include "app/pane_csv.h"

#include "ingredients/zeba_browse_win.h"
#include "log/zeba_outliner.h"

#include <string>
#include <unordered_map>

QString ExportLogOfOutliner(QWidget* owner, Reporter& reporter, const ZebaOutliner& outliner) {
    return ExportLog(owner, reporter,
                     outliner.IsLogOpen() ? QString::fromStdString(outliner.LogFileName())
                                          : QString());
}

QString ImportLogForOutliner(QWidget* owner, Reporter& reporter, ZebaOutliner& outliner) {
    const LogImportResult result = ImportLog(
        owner, reporter,
        outliner.IsLogOpen() ? QString::fromStdString(outliner.LogFileName()) : QString());
    if (result.openNow && !result.newLog.isEmpty())
        outliner.OpenLog(result.newLog.toStdString());
    return result.status;
}

QString ImportFoodsIntoGrid(QWidget* owner, Reporter& reporter, ZebaBrowseWin& grid) {
    const FoodImportResult result = ImportFoods(owner, reporter);
    if (!result.replaced.empty()) {
        std::unordered_map<std::string, int> rowOfName;
        QString name;
        // Going from the last row up lets the topmost row win when a name occurs twice: for rows 2
        // and 7, 7 is stored first and 2 overwrites it.
        for (int row = grid.GetRowCount() - 1; row >= 0; --row) {
            grid.GetCellText(ZebaBrowseWin::ColName, name, row);
            rowOfName[name.toStdString()] = row;
        }
        for (const IngRec& food : result.replaced) {
            // A replaced food that has no row in the grid is passed over.
            if (const auto row = rowOfName.find(food.name); row != rowOfName.end())
                grid.ShowIngRecInRow(row->second, food);
        }
    }
    for (const IngRec& food : result.added) {
        const int row = grid.AddRow();
        grid.SetCellText(ZebaBrowseWin::ColType, QStringLiteral("I"), row);
        grid.ShowIngRecInRow(row, food);
    }
    if (!result.added.empty())
        emit grid.sortOrderLost();
    grid.update();
    return result.status;
}
