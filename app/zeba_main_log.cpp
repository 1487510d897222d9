// The window tree's panes and the main window's work on the log pane: set-up and shutdown,
// the two services the log asks for, the date edit's day, Open New Log and Add Entry.
#include "app/core/log_name.h"
#include "app/zeba_main_wndw.h"
#include "app/zeba_panes.h"
#include "ingredients/zeba_browse_win.h"
#include "log/core/t_zeba_node.h"
#include "log/log_dates.h"
#include "log/zeba_outliner.h"
#include "platform/control_id.h"
#include "platform/file_dialog.h"
#include "platform/file_names.h"
#include "resources/zeba_ids.h"

#include <QFileInfo>
#include <QTimer>

ZebaPanes MakeZebaPanes() {
    // The browse window first, then the outline, both without a parent: the split window
    // adopts them.
    auto* ingredients = new ZebaBrowseWin(nullptr);
    auto* log = new ZebaOutliner(nullptr);
    SetControlId(log, zeba::id::IDC_OUTLINER);
    return {log, ingredients};
}

ZebaOutliner* ZebaMainWndw::Outliner() const {
    return qobject_cast<ZebaOutliner*>(Pane(1));
}

void ZebaMainWndw::ConnectPanes() {
    if (ZebaOutliner* log = Outliner()) {
        LogServices services;
        services.setCaption = [this](const std::string& fullName) {
            SetCaption(QString::fromStdString(fullName));
        };
        services.showDate = [this](TCalDate date) { ShowDate(date); };
        log->SetServices(std::move(services));
    }
    if (ZebaBrowseWin* foods = BrowseWin())
        connect(foods, &ZebaBrowseWin::sortOrderLost, this, [this] { m_sortStale = true; });
}

void ZebaMainWndw::SetUp() {
    // The panes' own set-up first (the browse window's loads the food table, the outline's
    // shows the splash), then the log of zeba.ini. Done before the first frame is painted, so
    // that it shows the foods and the log, and before the panes are first shown, whose
    // set-up would otherwise make windows while Qt walks their children.
    if (ZebaBrowseWin* foods = BrowseWin())
        foods->Create();
    if (ZebaOutliner* log = Outliner()) {
        log->Create();
        log->OpenLog(m_logName.toStdString());
        // After the window is up: the question of a log made before needs it.
        QTimer::singleShot(0, this, [this] { OfferWideCopy(); });
        // The line the opened log selects shows its date, as a selection the user makes does.
        if (const TZebaNode* line = log->SelectedZebaNode())
            ShowDate(DateOfStamp(line->FDateTime, m_reporter));
    }
}

void ZebaMainWndw::CloseTables() {
    if (ZebaBrowseWin* foods = BrowseWin())
        foods->CloseIngredients();
    if (ZebaOutliner* log = Outliner())
        log->CloseLog();
}

void ZebaMainWndw::AddDayToLog(TCalDate date) {
    if (ZebaOutliner* log = Outliner())
        log->AddDay(date);
}

void ZebaMainWndw::CmOpenNewLog() {
    OpenFileRequest request;
    request.owner = this;
    request.caption = QStringLiteral("Open New Log");
    request.filter = QStringLiteral("Log Files (*.db *.DB)");
    request.defaultSuffix = QStringLiteral("db");
    request.mustExist = false;
    const std::optional<QString> chosen = GetOpenFileName(request);
    ZebaOutliner* log = Outliner();
    if (!chosen || !log)
        return;
    const std::string name = LogNameFromChosenPath(chosen->toStdString());
    if (QFileInfo::exists(ResolveFileName(QString::fromStdString(name)))) {
        if (log->OpenLog(name))
            OfferWideCopy();
    } else
        log->CreateLog(name);
}

void ZebaMainWndw::CmAddEntry() {
    ZebaBrowseWin* foods = BrowseWin();
    ZebaOutliner* log = Outliner();
    if (!log)
        return;
    log->AddEntry(foods ? foods->IngRecFromRow(foods->GetSelIndex()) : IngRec{});
}
