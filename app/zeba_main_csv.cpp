/*
 * Runs the four CSV commands by handing each to its import or export function and showing the text
 * that comes back in the status bar. A command whose pane is absent does nothing, while exporting
 * the foods needs no pane.
 */
#include "app/pane_csv.h"
#include "app/zeba_main_wndw.h"
#include "ingredients/zeba_browse_win.h"
#include "log/zeba_outliner.h"
#include "resources/zeba_ids.h"

#include <QStatusBar>

namespace id = zeba::id;

void ZebaMainWndw::CmCsv(int command) {
    ZebaOutliner* log = Outliner();
    ZebaBrowseWin* foods = BrowseWin();
    QString status;
    switch (command) {
    case id::CM_EXPORT_LOG:
        if (log)
            status = ExportLogOfOutliner(this, m_reporter, *log);
        break;
    case id::CM_EXPORT_FOODS:
        status = ExportFoods(this, m_reporter);
        break;
    case id::CM_IMPORT_LOG:
        if (log)
            status = ImportLogForOutliner(this, m_reporter, *log);
        break;
    case id::CM_IMPORT_FOODS:
        if (foods)
            status = ImportFoodsIntoGrid(this, m_reporter, *foods);
        break;
    default:
        return;
    }
    // An empty status leaves the current message standing.
    if (!status.isEmpty())
        statusBar()->showMessage(status);
}
