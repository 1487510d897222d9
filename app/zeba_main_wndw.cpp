#include "app/zeba_main_wndw.h"

#include "app/about_dlg.h"
#include "app/food_search_box.h"
#include "app/help_window.h"
#include "app/pane_print.h"
#include "app/t_split_window.h"
#include "app/trends_command.h"
#include "app/zeba_control_bar.h"
#include "app/zeba_menu.h"
#include "app/zeba_status_bar.h"
#include "controls/calendar/t_calendar_edit.h"
#include "db/known_tables.h"
#include "db/session.h"
#include "log/zeba_outliner.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/window_messages.h"
#include "rda/f_rda_dlg.h"
#include "resources/shell_images.h"
#include "resources/zeba_ids.h"
#include "trends/trends_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <array>

namespace id = zeba::id;

QString CaptionWithLog(const QString& caption, const QString& logFileName) {
    const qsizetype hyphen = caption.indexOf(QLatin1Char('-'));
    return (hyphen < 0 ? caption : caption.left(hyphen)) + QLatin1Char('-') + logFileName;
}

ZebaMainWndw::ZebaMainWndw(const QString& title, TSplitWindow* client, const ShellPaths& paths)
    : m_lastDate(TCalDate::Today()) {
    setObjectName(QStringLiteral("ZebaMainWndw"));
    setWindowTitle(title);
    setCentralWidget(client);
    BuildMenu();

    m_controlBar = new ZebaControlBar(this, m_actions);
    m_dateEdit = m_controlBar->DateEdit();
    addToolBar(Qt::TopToolBarArea, m_controlBar);
    connect(m_controlBar, &ZebaControlBar::userMessage, this, &ZebaMainWndw::EvUserMessage);

    m_statusBar = new ZebaStatusBar(this);
    setStatusBar(m_statusBar);
    connect(m_dateEdit, &TCalendarEdit::dateNotUnderstood, m_statusBar,
            [this](const QString& message) { m_statusBar->showMessage(message); });
    setWindowIcon(LoadShellIcon(id::ICON_PROGRAM));

    m_settingsPath = SettingsPath(paths.programPath);
    m_lock = std::make_unique<InstanceLock>(paths.lockPath);
    MakeKnownTables();
    ScreenLayout screens = CurrentScreens(this);
    // A window the window manager places is never so narrow that buttons of the control bar
    // go into its overflow, where the screen allows.
    screens.contentWidth = m_controlBar->sizeHint().width();
    const ReadSettingsResult settings =
        ReadSettings(m_settingsPath, m_lock->AnotherInstanceRunning(), screens);
    const PlaceRect& r = settings.placement.rect;
    if (!settings.placement.byWindowManager)
        move(r.x, r.y);
    resize(r.width, r.height);
    if (settings.placement.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    m_logName = settings.logName;

    qApp->installEventFilter(this);
    ConnectPanes();
    MakeNutrientsPane();
}

ZebaMainWndw::~ZebaMainWndw() {
    qApp->removeEventFilter(this);
    // Tables closed after this (the panes' own, as they go) keep no fingerprint.
    if (CurrentKnownTables() == m_knownTables.get())
        SetKnownTables(nullptr);
    // An open trends window is never hidden on the way out: its place is stored here.
    if (m_trends && m_trends->isVisible() && !WriteTrendsPlace(m_settingsPath, m_trends))
        ShowMessageBox(nullptr,
                       QStringLiteral("The place of the Trends window could not be saved to %1.")
                           .arg(QDir::toNativeSeparators(m_settingsPath)),
                       QStringLiteral("Zeba"), MsgIcon::Warning, MsgButtons::Ok);
    // The clean-up step: the placement of this run goes to zeba.ini for the next, with the
    // panes as the user left them.
    if (!WriteSettings(m_settingsPath, this) ||
        !WritePaneSettings(m_settingsPath, CurrentPanes()) || !WriteNutrientsPlace())
        ShowMessageBox(nullptr,
                       QStringLiteral("The window settings could not be saved to %1.")
                           .arg(QDir::toNativeSeparators(m_settingsPath)),
                       QStringLiteral("Zeba"), MsgIcon::Warning, MsgButtons::Ok);
}

void ZebaMainWndw::MakeKnownTables() {
    const QString file =
        QFileInfo(m_settingsPath).dir().filePath(QString::fromLatin1(KnownTablesFileName));
    m_knownTables = std::make_unique<KnownTables>(file.toStdString());
    // Nothing is lost but time: the next open of the table checks it whole.
    m_knownTables->SetFailureService([this](const std::string& error) {
        const QString text =
            QStringLiteral("The tables found sound could not be noted in %1 (%2); they will be "
                           "checked whole when next opened.")
                .arg(QDir::toNativeSeparators(
                         QString::fromStdString(m_knownTables->Path().string())),
                     QString::fromStdString(error));
        if (m_shutDown)
            ShowMessageBox(nullptr, text, QStringLiteral("Zeba"), MsgIcon::Warning, MsgButtons::Ok);
        else
            m_statusBar->showMessage(text);
    });
    SetKnownTables(m_knownTables.get());
}

void ZebaMainWndw::BuildMenu() {
    for (const MenuPopupSpec& popup : ZebaMenu()) {
        QMenu* menu = menuBar()->addMenu(popup.title);
        menu->menuAction()->setStatusTip(HintText(id::HINT_POPUP));
        // The title's hint while the popup is open and none of its items is highlighted.
        connect(menu, &QMenu::aboutToShow, this,
                [this] { statusBar()->showMessage(HintText(id::HINT_POPUP)); });
        connect(menu, &QMenu::aboutToHide, this, [this] { statusBar()->clearMessage(); });
        for (const MenuItemSpec& item : popup.items) {
            if (item.command == 0) {
                menu->addSeparator();
                continue;
            }
            auto* action = new QAction(item.text, this);
            action->setData(item.command);
            action->setStatusTip(HintText(item.command));
            action->setIcon(QIcon(LoadShellBitmap(item.command)));
            action->setIconVisibleInMenu(false);
            // Buttons show the name without its access key and shortcut as a tip.
            QString tip = item.text.section(QLatin1Char('\t'), 0, 0);
            action->setToolTip(tip.remove(QLatin1Char('&')));
            connect(action, &QAction::triggered, this,
                    [this, command = item.command] { Command(command); });
            menu->addAction(action);
            m_actions[item.command] = action;
        }
    }
    // A highlighted title, before its popup opens, shows the same hint.
    connect(menuBar(), &QMenuBar::hovered, this, [this](QAction* action) {
        if (action && action->menu())
            statusBar()->showMessage(action->statusTip());
    });
    for (const ShortcutSpec& shortcut : ZebaShortcuts()) {
        QAction* action = Action(shortcut.command);
        if (!action)
            continue;
        QList<QKeySequence> keys = action->shortcuts();
        keys.push_back(shortcut.keys);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
    }
}

QAction* ZebaMainWndw::Action(int command) const {
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

TSplitWindow* ZebaMainWndw::Client() const {
    return qobject_cast<TSplitWindow*>(centralWidget());
}

QWidget* ZebaMainWndw::Pane(int number) const {
    TSplitWindow* split = Client();
    return split ? split->Pane(number) : nullptr;
}

bool ZebaMainWndw::Command(int command) {
    // One user action at a time: a box or dialog of one runs an event loop, and an event that
    // loop delivers (a menu shortcut, the date edit losing the focus to the box) must not start
    // another in the middle of it.
    if (m_actionInFlight)
        return true;
    const QScopedValueRollback<bool> inFlight(m_actionInFlight, true);
    return RunCommand(command);
}

bool ZebaMainWndw::RunCommand(int command) {
    switch (command) {
    case id::CM_OPEN_NEW_LOG:
        CmOpenNewLog();
        return true;
    case id::CM_ADDENTRY:
        CmAddEntry();
        return true;
    case id::CM_INSERT_INGREDIENT:
        CmInsertIngredient();
        return true;
    case id::CM_RDA_SETTINGS:
        CmRdaSettings();
        return true;
    case id::CM_VITAE_CODES:
        CmVitaeCodes();
        return true;
    case id::CM_CAT_CODES:
        CmCatCodes();
        return true;
    case id::CM_SORT_FOODS:
        CmSortFoods();
        return true;
    case id::CM_PRINT:
        CmPrint();
        return true;
    case id::CM_EXPORT_LOG:
    case id::CM_EXPORT_FOODS:
    case id::CM_IMPORT_LOG:
    case id::CM_IMPORT_FOODS:
        CmCsv(command);
        return true;
    case id::CM_RESTORE_BACKUP:
        CmRestoreBackup();
        return true;
    case id::CM_EXIT:
        close();
        return true;
    case id::CM_FIND_INGREDIENT:
        CmFindIngredient();
        return true;
    case id::CM_FIND_FIRST:
        CmFindFirst();
        return true;
    case id::CM_FIND_NEXT:
        CmFindNext();
        return true;
    case id::CM_QUICK_SEARCH:
        m_controlBar->SearchBox()->Activate();
        return true;
    case id::CM_SWITCH_SPLITTING:
        CmSwitchSplit();
        return true;
    case id::CM_TOGGLE_FIXED_SIZING:
        CmToggleFixed();
        return true;
    case id::CM_HELP_INDEX:
        CmHelpIndex();
        return true;
    case id::CM_ABOUT:
        CmAbout();
        return true;
    case id::CM_TRENDS:
        CmTrends();
        return true;
    case id::CM_NEXT_PANE:
        CmMovePane(1);
        return true;
    case id::CM_PREVIOUS_PANE:
        CmMovePane(-1);
        return true;
    case id::CM_RELOAD_LOG:
        CmReloadLog();
        return true;
    case id::CM_SAVE_AS_FOOD:
        CmSaveAsFood();
        return true;
    case id::CM_COPY_TO_DATE:
        CmCopyToDate();
        return true;
    case id::CM_CHANGE_QUANTITY:
        CmChangeQuantity();
        return true;
    case id::CM_UNDO:
        CmUndo();
        return true;
    case id::CM_NUTRIENTS:
        CmNutrients();
        return true;
    case id::CM_EXPORT_NUTRIENTS:
        CmExportNutrients();
        return true;
    default:
        return false;
    }
}

bool ZebaMainWndw::CanClose() {
    // The session ends once per run, however often the window is asked to close.
    if (m_shutDown)
        return true;
    m_shutDown = true;
    CloseTables();
    MessageBoxReporter application;
    close_database(TheDbSession(), application);
    return true;
}

void ZebaMainWndw::SetCaption(const QString& logFileName) {
    // No log open any more: the caption loses the name it showed.
    if (logFileName.isEmpty()) {
        setWindowTitle(windowTitle().section(QLatin1Char('-'), 0, 0));
        return;
    }
    setWindowTitle(CaptionWithLog(windowTitle(), logFileName));
}

void ZebaMainWndw::ShowDate(TCalDate date) {
    m_dateEdit->SetDate(date);
}

void ZebaMainWndw::closeEvent(QCloseEvent* event) {
    if (CanClose())
        event->accept();
    else
        event->ignore();
}

bool ZebaMainWndw::event(QEvent* event) {
    if (event->type() == CommandEvent::EventType()) {
        event->setAccepted(Command(static_cast<CommandEvent*>(event)->command()));
        return true;
    }
    return QMainWindow::event(event);
}

bool ZebaMainWndw::eventFilter(QObject* watched, QEvent* event) {
    // Tab gives character 9, the character of Ctrl+I: anywhere in the main window it starts
    // Insert New Ingredient, as the old shortcut table bound it. Dialogs are windows of their
    // own, so Tab still moves the focus there.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const auto mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        auto* widget = static_cast<QWidget*>(watched);
        if (tab && mods == Qt::NoModifier && widget->window() == this) {
            Command(id::CM_INSERT_INGREDIENT);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ZebaMainWndw::EvUserMessage(int wParam) {
    if (wParam != id::UM_DATE_EDIT || m_actionInFlight)
        return;
    const QScopedValueRollback<bool> inFlight(m_actionInFlight, true);
    m_lastDate = m_dateEdit->Date();
    AddDayToLog(m_lastDate);
}

void ZebaMainWndw::CmRdaSettings() {
    FRDADlg dialog(this, TheRdaProfile());
    // Every day is compared with the new target, not only those changed from now on.
    if (ExecDialog(dialog) == QDialog::Accepted)
        if (ZebaOutliner* log = Outliner(); log && log->IsLogOpen())
            log->Book().RecomputeRdaTexts();
    if (m_trends)
        m_trends->ProfileChanged();
    ListsChanged();
}

TrendsWindow* ZebaMainWndw::Trends() const {
    return m_trends;
}

void ZebaMainWndw::CmTrends() {
    m_trends = OpenTrendsWindow(this, Outliner(), m_settingsPath, m_trends);
}

void ZebaMainWndw::CmPrint() {
    PrintFromPanes(this, m_reporter, Outliner(), BrowseWin(), TheRdaProfile());
}

void ZebaMainWndw::CmSwitchSplit() {
    if (TSplitWindow* split = Client())
        split->ToggleOrientation();
}

void ZebaMainWndw::CmToggleFixed() {
    m_fixedSizing = !m_fixedSizing;
    if (TSplitWindow* split = Client())
        split->SetFixed(m_fixedSizing);
}

void ZebaMainWndw::CmHelpIndex() {
    ShowHelp(this, id::HELP_CONTEXT_INDEX);
}

void ZebaMainWndw::CmMovePane(int step) {
    const std::array<QWidget*, 3> stops = {m_dateEdit, Pane(1), Pane(2)};
    const QWidget* focus = QApplication::focusWidget();
    int at = -1;
    for (int i = 0; i < int(stops.size()); ++i) {
        if (stops[i] && focus && (stops[i] == focus || stops[i]->isAncestorOf(focus)))
            at = i;
    }
    // From elsewhere (the menu, a button), F6 starts at the date edit and Shift+F6 at the grid.
    const int count = int(stops.size());
    int next = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    for (int tried = 0; tried < count; ++tried, next = (next + step + count) % count) {
        if (stops[next] && stops[next]->isVisible() && stops[next]->isEnabled()) {
            stops[next]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void ZebaMainWndw::CmAbout() {
    AboutDlg dialog(this);
    ExecDialog(dialog);
}
