// The window tree's panes and the main window's work on the log pane: set-up and shutdown,
// the two services the log asks for, the date edit's day, Open New Log and Add Entry.
#include "app/backup_command.h"
#include "app/core/log_name.h"
#include "app/food_search_box.h"
#include "app/t_split_window.h"
#include "app/zeba_control_bar.h"
#include "app/zeba_main_wndw.h"
#include "app/zeba_panes.h"
#include "app/zeba_status_bar.h"
#include "controls/calendar/t_calendar_edit.h"
#include "ingredients/zeba_browse_win.h"
#include "log/core/t_zeba_node.h"
#include "log/log_dates.h"
#include "log/zeba_outliner.h"
#include "platform/control_id.h"
#include "platform/file_dialog.h"
#include "platform/file_names.h"
#include "resources/zeba_ids.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>

namespace {

const QString kDefaultLog = QStringLiteral("FEATEN.DB");

// A log in the data folder is remembered by its name alone, so that the folder can be moved.
QString CurrentLogName(const QString& fullName) {
    const QFileInfo log(fullName);
    if (log.absoluteDir() == QDir(QDir::currentPath()))
        return log.fileName();
    return QDir::toNativeSeparators(fullName);
}

} // namespace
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
            // The log opened now is the one the next run opens.
            if (!fullName.empty() &&
                !WriteCurrentLog(m_settingsPath, CurrentLogName(QString::fromStdString(fullName))))
                m_statusBar->showMessage(
                    QStringLiteral("The log to open next time could not be saved to %1.")
                        .arg(QDir::toNativeSeparators(m_settingsPath)));
        };
        services.showDate = [this](TCalDate date) { ShowDate(date); };
        services.showStatus = [this](const std::string& text) {
            m_statusBar->showMessage(QString::fromStdString(text));
        };
        log->SetServices(std::move(services));
    }
    if (ZebaBrowseWin* foods = BrowseWin())
        connect(foods, &ZebaBrowseWin::sortOrderLost, this, [this] { m_sortStale = true; });
    FoodSearchBox* search = m_controlBar->SearchBox();
    search->Attach(BrowseWin(), Outliner());
    connect(search, &FoodSearchBox::addEntryRequested, this, [this] { CmAddEntry(); });
    ConnectEditor();
}

void ZebaMainWndw::SetUp() {
    // The panes' own set-up first (the browse window's loads the food table, the outline's
    // shows the splash), then the log of zeba.ini. Done before the first frame is painted, so
    // that it shows the foods and the log, and before the panes are first shown, whose
    // set-up would otherwise make windows while Qt walks their children.
    if (ZebaBrowseWin* foods = BrowseWin())
        foods->Create();
    RestorePanes();
    if (ZebaOutliner* log = Outliner()) {
        log->Create();
        QString name = m_logName;
        // The last run's log may have been moved or deleted since: the shipped diary instead,
        // with a word of why.
        if (name != kDefaultLog && !QFileInfo::exists(ResolveFileName(name))) {
            m_statusBar->showMessage(
                QStringLiteral("The log %1 of the last run is not there any more; %2 was opened.")
                    .arg(QDir::toNativeSeparators(name), kDefaultLog));
            name = kDefaultLog;
        }
        // The day's backup once the window is painted, so that it never delays the first frame.
        if (log->OpenLog(name.toStdString()))
            QTimer::singleShot(0, this, [this] { BackUpLog(); });
        // After the window is up: the question of a log made before needs it.
        QTimer::singleShot(0, this, [this] { OfferWideCopy(); });
        // The line the opened log selects shows its date, as a selection the user makes does.
        if (const TZebaNode* line = log->SelectedZebaNode())
            ShowDate(DateOfStamp(line->FDateTime, m_reporter));
    }
}

void ZebaMainWndw::RestorePanes() {
    const PaneSettings panes = ReadPaneSettings(m_settingsPath);
    if (TSplitWindow* split = Client()) {
        if (panes.sideBySide && *panes.sideBySide != split->SideBySide())
            split->ToggleOrientation();
        if (panes.split)
            split->SetSplit(*panes.split);
    }
    if (ZebaBrowseWin* foods = BrowseWin(); foods && !panes.columnChars.empty()) {
        for (const auto& [id, chars] : panes.columnChars)
            foods->SetColumnWidth(id, chars);
        foods->LayoutColumns();
    }
}

PaneSettings ZebaMainWndw::CurrentPanes() const {
    PaneSettings panes;
    if (const TSplitWindow* split = Client()) {
        panes.split = split->Split();
        panes.sideBySide = split->SideBySide();
    }
    // The grid gives its widths in pixels and takes them in characters.
    if (const ZebaBrowseWin* foods = BrowseWin(); foods && foods->CharUnit() > 0) {
        for (const THeader& header : foods->Headers())
            panes.columnChars[header.id] =
                std::max(1, (header.width + foods->CharUnit() / 2) / foods->CharUnit());
    }
    return panes;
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
        if (log->OpenLog(name)) {
            BackUpLog();
            OfferWideCopy();
        }
    } else
        log->CreateLog(name);
}

void ZebaMainWndw::BackUpLog() {
    if (ZebaOutliner* log = Outliner()) {
        if (const QString status = BackUpOpenLog(*log); !status.isEmpty())
            statusBar()->showMessage(status);
    }
}

void ZebaMainWndw::CmRestoreBackup() {
    if (ZebaOutliner* log = Outliner()) {
        if (const QString status = RestoreFromBackup(this, m_reporter, *log); !status.isEmpty())
            statusBar()->showMessage(status);
    }
}

void ZebaMainWndw::CmReloadLog() {
    if (ZebaOutliner* log = Outliner(); log && log->IsLogOpen())
        log->ReloadLog();
}

void ZebaMainWndw::CmAddEntry() {
    ZebaBrowseWin* foods = BrowseWin();
    ZebaOutliner* log = Outliner();
    if (!log)
        return;
    // A date typed and not yet taken is the day the user means the entry for: it is taken as
    // Enter takes it, and its day added or selected, before the entry. Its queued report is let
    // go here, one action at a time, rather than selecting the day again after the entry.
    if (m_dateEdit->hasFocus() && m_dateEdit->HasTypedText()) {
        const bool isDate = m_dateEdit->TakeText();
        QCoreApplication::sendPostedEvents(m_controlBar, QEvent::MetaCall);
        if (!isDate)
            return; // the status bar says why
        m_lastDate = m_dateEdit->Date();
        AddDayToLog(m_lastDate);
    }
    log->AddEntry(foods ? foods->IngRecFromRow(foods->GetSelIndex()) : IngRec{});
}
