/*
 * Gathers what the print command needs from the outline and the grid, then hands it on. The panes
 * supply only the log's name, the selected key and the food list; the log's days come through the
 * database session.
 */
#include "print/pane_print.h"

#include "db/session.h"
#include "ingredients/zeba_browse_win.h"
#include "log/zeba_outliner.h"
#include "platform/message_box.h"
#include "print/grid_report.h"
#include "print/print_sources.h"

PrintSources PrintSourcesOfPanes(QWidget* owner, const ZebaOutliner* outliner,
                                 const ZebaBrowseWin* grid, const RdaProfile& profile) {
    std::optional<int64_t> selected;
    std::string logFile;
    if (outliner && outliner->IsLogOpen()) {
        logFile = outliner->LogFileName();
        // With no line selected this stays empty, which is different from a stamp of 0.
        if (const TZebaNode* node = outliner->SelectedZebaNode())
            selected = node->FDateTime;
    }
    FoodListReport foods;
    // Set before the grid is looked at, so an absent grid still gives a named, empty list.
    foods.tableName = IngredientTable::kFileName;
    if (grid)
        foods = FoodListOfGrid(*grid, IngredientTable::kFileName);
    PrintSources sources;
    std::string error;
    // A failure is shown but does not stop the command: the sources are returned either way.
    if (!MakePrintSources(TheDbSession().database, logFile, selected, std::move(foods), profile,
                          sources, error))
        ShowMessageBox(
            owner,
            QStringLiteral("The log cannot be printed: %1.").arg(QString::fromStdString(error)),
            QStringLiteral("Print"), MsgIcon::Stop);
    return sources;
}

void PrintFromPanes(QWidget* owner, const ZebaOutliner* outliner, const ZebaBrowseWin* grid,
                    const RdaProfile& profile) {
    PrintLogOrIngredients(owner, PrintSourcesOfPanes(owner, outliner, grid, profile));
}
