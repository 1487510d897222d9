/*
 * Gathers the open log's file name, the selected line's time and the grid's foods into one
 * PrintSources for the print command.
 */
#include "app/pane_print.h"

#include "db/session.h"
#include "ingredients/zeba_browse_win.h"
#include "log/zeba_outliner.h"
#include "print/grid_report.h"

PrintSources PrintSourcesOfPanes(Reporter& reporter, const ZebaOutliner* outliner,
                                 const ZebaBrowseWin* grid, const RdaProfile& profile) {
    // Stays empty when no log is open or no line is selected.
    std::optional<int64_t> selected;
    std::string logFile;
    if (outliner && outliner->IsLogOpen()) {
        logFile = outliner->LogFileName();
        if (const TZebaNode* node = outliner->SelectedZebaNode())
            selected = node->FDateTime;
    }
    FoodListReport foods;
    // Set here for the case without a grid; otherwise the grid's report replaces the whole struct.
    foods.tableName = IngredientTable::kFileName;
    if (grid)
        foods = FoodListOfGrid(*grid, IngredientTable::kFileName);
    PrintSources sources;
    std::string error;
    // After a failure is reported, sources is still returned as it stands, so printing goes on
    // with it.
    if (!MakePrintSources(TheDbSession().database, logFile, selected, std::move(foods), profile,
                          sources, error, reporter))
        reporter.Tell("The log cannot be printed: " + error + ".", "Print", MsgIcon::Stop);
    return sources;
}

void PrintFromPanes(QWidget* owner, Reporter& reporter, const ZebaOutliner* outliner,
                    const ZebaBrowseWin* grid, const RdaProfile& profile) {
    PrintLogOrIngredients(owner, reporter, PrintSourcesOfPanes(reporter, outliner, grid, profile));
}
