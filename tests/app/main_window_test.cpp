/*
 * Tests the main window's frame with two plain widgets in place of the log and food panes: where
 * it opens, what it writes back to zeba.ini, its menu, control bar and hints, and the commands
 * that open a dialog or another window. Many tests write an ini file, build a window, which reads
 * it while being constructed, and destroy the window, which writes it back, before reading the
 * file again. One temporary folder serves the whole run, and init removes zeba.ini from it so that
 * each test starts as a fresh installation.
 */
#include "app/about_dlg.h"
#include "app/help_window.h"
#include "app/t_split_window.h"
#include "app/zeba_control_bar.h"
#include "app/zeba_main_wndw.h"
#include "app/zeba_menu.h"
#include "app/zeba_settings.h"
#include "controls/calendar/t_calendar_edit.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/profile_file.h"
#include "rda/core/rda_profile.h"
#include "rda/f_rda_dlg.h"
#include "resources/zeba_ids.h"
#include "trends/trends_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace id = zeba::id;

// The main window without the log and ingredient panes' work: its frame, settings, menu,
// control bar and the commands that need no pane. zeba.ini and the instance lock are the
// test's own.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshInstallationFillsScreenWidth();
    void closedMaximisedStartsMaximised();
    void closedMinimisedIsPlacedByWindowManager();
    void secondCopyIgnoresPlacementAndWritesItsOwn();
    void lockOfDeadProcessIsNoSecondCopy();
    void placementIsWrittenOnDestruction();
    void maximisedWindowWritesNormalRectangle();
    void placementOffEveryScreenComesBack();
    void badSettingsFilesStillStart_data();
    void badSettingsFilesStillStart();
    void unwritableSettingsAreReported();

    void menuHasExactTextsShortcutsAndHints();
    void controlBarHasItsEnabledButtonsInOrder();
    void buttonClickRunsItsCommand();
    void pointerOverButtonShowsItsHint();
    void highlightedMenuShowsItsHint();
    void unknownCommandIsRefused();
    void rdaSettingsRunsDialogOnSharedProfile();
    void aboutShowsNameVersionAndIcon();
    void helpOpensIndexOfFileInWorkingDirectory();
    void helpFileMissingIsReported();
    void shippedHelpFileHasEveryTopicAndLink();
    void printOffersTheLogOrTheFoodList();
    void splitCommandsReachTheSplitWindow();
    void exitClosesTheWindow();
    void trendsOpensOneWindowThatKeepsItsPlace();
    void dateEditChangeIsPostedAsUserMessage();

private:
    std::unique_ptr<ZebaMainWndw> makeWindow();
    void writeIni(const QByteArray& content);
    QString iniPath() const { return m_dir.filePath("bin/zeba.ini"); }
    ShellPaths paths() const { return {m_dir.filePath("bin/zeba2"), m_dir.filePath("zeba2.lock")}; }

    // Has to stand before m_dir: members are initialised in the order they are declared, and the
    // initialiser of m_dir assigns to this pointer. The holder owns the folder; m_dir is just a
    // shorter way to reach it.
    std::unique_ptr<QTemporaryDir> m_dirHolder;
    QTemporaryDir& m_dir = *(m_dirHolder = std::make_unique<QTemporaryDir>());
    QString m_previousDir;
};

void MainWindowTest::initTestCase() {
    // Fixes the short date format for the whole run, so that the text of the date edit does not
    // depend on the machine. It has to be set before the first window is made.
    qputenv("ZEBA_WIN_INI", QFile::encodeName(m_dir.filePath("win.ini")));
    QFile ini(m_dir.filePath("win.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[intl]\r\nsShortDate=MM/dd/yy\r\n");
}

void MainWindowTest::init() {
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath("bin"));
    // The previous test's window wrote its placement here when it was destroyed. Other files in
    // the folder are not cleared, so a test that makes a help file removes it itself.
    QFile::remove(iniPath());
    m_previousDir = QDir::currentPath();
    // The help tests put zeba.hlp in this folder and expect the program to find it through the
    // working directory.
    QDir::setCurrent(m_dir.path());
}

void MainWindowTest::cleanup() {
    // Leaves the temporary folder, so the process does not stay in a directory that is deleted at
    // the end of the run.
    QDir::setCurrent(m_previousDir);
}

// The split starts at 50, side by side and not fixed, which splitCommandsReachTheSplitWindow
// relies on. All windows made here share one ini path and one lock path.
std::unique_ptr<ZebaMainWndw> MainWindowTest::makeWindow() {
    auto* split = new TSplitWindow(nullptr, new QWidget, new QWidget, 50, true, false);
    return std::make_unique<ZebaMainWndw>("Zeba", split, paths());
}

// Has to be called before makeWindow, as the constructor reads the settings. The file is closed on
// return, so the whole content is on disk by then.
void MainWindowTest::writeIni(const QByteArray& content) {
    QFile ini(iniPath());
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(content);
}

void MainWindowTest::freshInstallationFillsScreenWidth() {
    auto window = makeWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const ScreenLayout screens = CurrentScreens(window.get());
    // Qt sets WA_Moved when a program positions a window; without it the window manager picks the
    // place. The tests use it to tell the two apart before anything is shown.
    QVERIFY(window->testAttribute(Qt::WA_Moved));
    QCOMPARE(window->pos(), screen.topLeft());
    // The whole usable area of the screen, with the frame.
    QVERIFY(screens.frameWidth > 0 && screens.frameHeight > screens.captionHeight);
    // The size of a Qt window leaves out its frame, so the frame is taken off the usable area: 800
    // pixels of width with 8 of frame leave 792.
    QCOMPARE(window->size(),
             QSize(screen.width() - screens.frameWidth, screen.height() - screens.frameHeight));
    QVERIFY(!window->isMaximized());
    QCOMPARE(window->windowTitle(), QString("Zeba"));
    QCOMPARE(window->LogName(), QString("FEATEN.DB"));
    QCOMPARE(window->SettingsFile(), m_dir.filePath("bin/zeba.ini"));
    QVERIFY(!window->AnotherInstanceRunning());
}

void MainWindowTest::closedMaximisedStartsMaximised() {
    // Reopen=2 stands for maximised, 1 for minimised and 0 for a normal window. The state is
    // checked without showing the window, so the constructor has to set it.
    writeIni("[SIZE]\r\nx=10\r\ny=20\r\ncx=500\r\ncy=400\r\nReopen=2\r\n");
    auto window = makeWindow();
    QVERIFY(window->windowState() & Qt::WindowMaximized);
}

// A window closed while minimised does not come back minimised, and the stored rectangle is passed
// over as well: neither its position nor its 500 by 400 is used.
void MainWindowTest::closedMinimisedIsPlacedByWindowManager() {
    writeIni("[SIZE]\r\nx=10\r\ny=20\r\ncx=500\r\ncy=400\r\nReopen=1\r\n");
    auto window = makeWindow();
    QVERIFY(!window->testAttribute(Qt::WA_Moved));
    QVERIFY(!(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Three quarters of the screen, but wide enough for the whole control bar where it fits.
    const int bar = window->ControlBar()->sizeHint().width();
    const int usable = screen.width() - CurrentScreens(window.get()).frameWidth;
    // The expected width below holds just when the bar is wider than three quarters of the screen,
    // so the test needs a small screen. On one 800 wide with 8 of frame, three quarters are 600; a
    // bar of 700 gives 700, and one of 900 is cut to 792.
    QVERIFY(bar > screen.width() * 3 / 4);
    QCOMPARE(window->size(), QSize(std::min(bar, usable), screen.height() * 3 / 4));
}

void MainWindowTest::secondCopyIgnoresPlacementAndWritesItsOwn() {
    writeIni("[SIZE]\r\nx=10\r\ny=20\r\ncx=500\r\ncy=400\r\nReopen=2\r\n[FILE]\r\n"
             "Current=MAY.DB\r\n");
    // Plays the first copy by holding the lock. It has to live until the window in the block below
    // is gone, or that window would count as the only one.
    InstanceLock first(paths().lockPath);
    QVERIFY(!first.AnotherInstanceRunning());
    {
        auto second = makeWindow();
        QVERIFY(second->AnotherInstanceRunning());
        QVERIFY(!second->testAttribute(Qt::WA_Moved));
        QVERIFY(!second->isMaximized());
        // Just the placement is ignored by a second copy; the log named in the FILE section is
        // still taken.
        QCOMPARE(second->LogName(), QString("MAY.DB"));
        second->move(30, 40);
        second->resize(640, 480);
    }
    // Read after the block, because the window writes its placement in its destructor. The default
    // of -1 makes a missing key fail the comparison.
    const ProfileFile ini(iniPath());
    QCOMPARE(ini.GetInt("SIZE", "x", -1), 30);
    QCOMPARE(ini.GetInt("SIZE", "cx", -1), 640);
    QCOMPARE(ini.GetInt("SIZE", "Reopen", -1), 0);
}

void MainWindowTest::lockOfDeadProcessIsNoSecondCopy() {
    // A lock file left by a copy that crashed names a process that is gone.
    QFile stale(paths().lockPath);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    // The process number is far too high to belong to a running process, and the host is this
    // machine, as a number says nothing about processes on another host.
    stale.write("999999999\nzeba2\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    auto window = makeWindow();
    QVERIFY(!window->AnotherInstanceRunning());
}

// Makes the whole round trip: one window writes its place when it is destroyed, and the next one
// opened from the same file has to stand there with the same size.
void MainWindowTest::placementIsWrittenOnDestruction() {
    {
        auto window = makeWindow();
        window->move(33, 44);
        window->resize(700, 500);
    }
    const ProfileFile ini(iniPath());
    QCOMPARE(ini.GetInt("SIZE", "x", -1), 33);
    QCOMPARE(ini.GetInt("SIZE", "y", -1), 44);
    QCOMPARE(ini.GetInt("SIZE", "cx", -1), 700);
    QCOMPARE(ini.GetInt("SIZE", "cy", -1), 500);
    QCOMPARE(ini.GetInt("SIZE", "Reopen", -1), 0);
    // The FILE section is only read, never written.
    QCOMPARE(ini.GetString("FILE", "Current", "absent"), QString("absent"));

    auto again = makeWindow();
    QCOMPARE(again->pos(), QPoint(33, 44));
    QCOMPARE(again->size(), QSize(700, 500));
}

// The rectangle stored is the one from before maximising, 600 by 400, and not the size of the
// screen, so the window has a normal size to go back to after the next start.
void MainWindowTest::maximisedWindowWritesNormalRectangle() {
    {
        auto window = makeWindow();
        window->move(50, 60);
        window->resize(600, 400);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->showMaximized();
        // The window system confirms the new state through an event, so the test waits for it
        // before the window is destroyed and its state is written.
        QTRY_VERIFY(window->isMaximized());
    }
    const ProfileFile ini(iniPath());
    QCOMPARE(ini.GetInt("SIZE", "Reopen", -1), 2);
    QCOMPARE(ini.GetInt("SIZE", "cx", -1), 600);
    QCOMPARE(ini.GetInt("SIZE", "cy", -1), 400);
}

// On a screen whose right edge is 799 the stored x is 2799, which no part of the window would
// survive. The position has to be moved until the window is wholly inside, while the size of 300
// by 200 stays.
void MainWindowTest::placementOffEveryScreenComesBack() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    writeIni(QStringLiteral("[SIZE]\r\nx=%1\r\ny=50\r\ncx=300\r\ncy=200\r\nReopen=0\r\n")
                 .arg(screen.right() + 2000)
                 .toUtf8());
    auto window = makeWindow();
    QVERIFY(screen.contains(window->geometry()));
    QCOMPARE(window->size(), QSize(300, 200));
}

void MainWindowTest::badSettingsFilesStillStart_data() {
    QTest::addColumn<QByteArray>("content");
    QByteArray binary;
    // A fixed pattern, so every run gets the same bytes. As 7919 is odd, the low byte goes through
    // all 256 values, zeros and line ends among them: 0, 239, 222 and so on.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919) & 0xFF));
    QTest::newRow("binary") << binary;
    // Ten bytes over the largest file that is read as a profile, which is the one case with a
    // different outcome below.
    QTest::newRow("huge") << QByteArray(ProfileFile::MaxFileSize + 10, 'x');
    // Covers numbers too big for 32 bits, a zero and a negative size, and a Reopen outside 0 to 2.
    QTest::newRow("absurd numbers")
        << QByteArray("[SIZE]\r\nx=-99999999999999\r\ny=99999999999999\r\ncx=0\r\ncy=-7\r\n"
                      "Reopen=12345\r\n");
    // Covers words in place of numbers, an empty value, and keys that are not there at all, cy and
    // Reopen.
    QTest::newRow("no numbers") << QByteArray("[SIZE]\r\nx=left\r\ny=\r\ncx=wide\r\n");
}

void MainWindowTest::badSettingsFilesStillStart() {
    QFETCH(QByteArray, content);
    writeIni(content);
    // Made before the window and read after it is gone, so it catches boxes from both the
    // constructor and the destructor.
    MessageBoxRecorder boxes;
    {
        auto window = makeWindow();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(window->width() > 0 && window->height() > 0);
        // The exact place is left open here; it is enough that some part of the window can be seen
        // on the screen.
        QVERIFY(screen.intersects(window->geometry()));
        QVERIFY(!window->LogName().isEmpty());
    }
    // Reads the raw bytes in a lambda so that the file is closed again before ProfileFile opens
    // it.
    const QByteArray after = [&] {
        QFile ini(iniPath());
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }();
    if (content.size() > ProfileFile::MaxFileSize) {
        // Not a profile: left alone, and the failed write said so.
        QCOMPARE(after.size(), content.size());
        QCOMPARE(boxes.Boxes().size(), std::size_t(1));
        QVERIFY(boxes.Texts()[0].contains(iniPath()));
    } else {
        const ProfileFile ini(iniPath());
        // The bad values must have been replaced by usable ones when the window wrote its
        // placement, so the next start finds a sound file.
        QVERIFY(ini.GetInt("SIZE", "cx", 0) > 0);
        QVERIFY(ini.GetInt("SIZE", "cy", 0) > 0);
        const int reopen = ini.GetInt("SIZE", "Reopen", -1);
        QVERIFY(reopen >= 0 && reopen <= 2);
        QVERIFY(boxes.Boxes().empty());
    }
}

void MainWindowTest::unwritableSettingsAreReported() {
    // The program's "folder" is a file: zeba.ini can be neither read nor written there.
    QFile file(m_dir.filePath("notafolder"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    MessageBoxRecorder boxes;
    {
        auto* split = new TSplitWindow(nullptr, new QWidget, new QWidget, 50, true, false);
        // Built directly, since makeWindow would use the writable folder. The lock path stays the
        // usual one, so just the settings fail.
        ZebaMainWndw window("Zeba", split, {m_dir.filePath("notafolder/zeba2"), paths().lockPath});
    }
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QCOMPARE(boxes.Texts()[0], QString("The window settings could not be saved to %1.")
                                   .arg(m_dir.filePath("notafolder/zeba.ini")));
}

void MainWindowTest::menuHasExactTextsShortcutsAndHints() {
    auto window = makeWindow();
    const QList<QAction*> popups = window->menuBar()->actions();
    const auto& menu = ZebaMenu();
    // Walks the menu bar and the ZebaMenu table side by side; equal sizes are checked first, so
    // the indexes below stay in range for both.
    QCOMPARE(popups.size(), qsizetype(menu.size()));
    for (std::size_t p = 0; p < menu.size(); ++p) {
        QCOMPARE(popups[p]->text(), menu[p].title);
        QCOMPARE(popups[p]->statusTip(), QString("File / Document Operations"));
        const QList<QAction*> items = popups[p]->menu()->actions();
        QCOMPARE(items.size(), qsizetype(menu[p].items.size()));
        for (std::size_t i = 0; i < menu[p].items.size(); ++i) {
            QCOMPARE(items[i]->text(), menu[p].items[i].text);
            // An entry with command 0 in the table is a separator.
            QCOMPARE(items[i]->isSeparator(), menu[p].items[i].command == 0);
        }
    }
    // Literal texts at two places, so an error in the table itself can show up; the loop above
    // compares the window with that same table.
    QCOMPARE(popups[0]->menu()->actions()[0]->text(), QString("&Open New Log\t{Ctrl+O}"));
    QCOMPARE(popups[3]->menu()->actions()[2]->text(), QString("&About..."));

    // The commands are bare numbers and not the names from zeba_ids.h, so a constant that changes
    // its value fails here.
    const std::vector<std::pair<QKeySequence, int>> keys = {
        {QKeySequence("F1"), 8},       {QKeySequence("Ctrl+O"), 101},
        {QKeySequence("Ctrl+A"), 118}, {QKeySequence("Ctrl+I"), 91},
        {QKeySequence("Ctrl+R"), 117}, {QKeySequence("Ctrl+V"), 50},
        {QKeySequence("Ctrl+C"), 51},  {QKeySequence("Ctrl+S"), 80},
        {QKeySequence("Ctrl+P"), 83},  {QKeySequence("Ctrl+X"), 24310},
        {QKeySequence("F3"), 90},      {QKeySequence("Ctrl+F"), 92}};
    // An action may have further shortcuts, so it is enough that the expected one is among them.
    for (const auto& [sequence, command] : keys)
        QVERIFY2(window->Action(command)->shortcuts().contains(sequence),
                 qPrintable(sequence.toString()));

    QCOMPARE(window->Action(99)->statusTip(), QString("Change Horizontal / Vertical Split"));
    QCOMPARE(window->Action(96)->statusTip(), QString("Fix Left Window Size"));
    QCOMPARE(window->Action(3)->statusTip(), QString("More about Zeba"));
    // Help and Exit have no hint, and the text stays empty instead of falling back to something
    // else.
    QCOMPARE(window->Action(8)->statusTip(), QString());
    QCOMPARE(window->Action(24310)->statusTip(), QString());
    QCOMPARE(window->DateEdit()->statusTip(), QString("Add New Date to Outliner"));
}

void MainWindowTest::controlBarHasItsEnabledButtonsInOrder() {
    auto window = makeWindow();
    ZebaControlBar* bar = window->ControlBar();
    // This list sets the order from left to right that the positions are checked against further
    // down.
    QCOMPARE(bar->ButtonCommands(),
             (std::vector<int>{118, 91, 117, 50, 51, 92, 90, 101, 80, 83, 260, 261, 270}));
    for (int command : bar->ButtonCommands()) {
        QToolButton* button = bar->Button(command);
        QVERIFY(button->isEnabled());
        QVERIFY(!button->isCheckable());
        QVERIFY(!button->autoRepeat());
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->statusTip(), HintText(command));
    }
    // Left to right: the date edit first, then the buttons in the order above.
    int x = window->DateEdit()->geometry().right();
    // Wide enough for every button, none of them in the bar's overflow menu.
    window->resize(1600, window->height());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Each button has to start to the right of where the one before it starts; the first is
    // measured against the right edge of the date edit.
    for (int command : bar->ButtonCommands()) {
        QVERIFY(bar->Button(command)->geometry().left() > x);
        x = bar->Button(command)->geometry().left();
    }
}

void MainWindowTest::buttonClickRunsItsCommand() {
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    MessageBoxRecorder boxes;
    DialogRecorder dialogs;
    // A real click on the Print button, so the path from button to command is covered and not just
    // Command itself.
    QTest::mouseClick(window->ControlBar()->Button(83), Qt::LeftButton);
    QCOMPARE(dialogs.Runs().size(), std::size_t{1});
    QCOMPARE(dialogs.Runs()[0].className, QString("PrintChoiceDialog"));
    QVERIFY(boxes.Boxes().empty());
}

void MainWindowTest::pointerOverButtonShowsItsHint() {
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (int command : {118, 51, 83}) {
        QToolButton* button = window->ControlBar()->Button(command);
        QTest::mouseMove(button, button->rect().center());
        // The hover event is handled in the event loop, so the status bar is polled until the hint
        // is there.
        QTRY_COMPARE(window->statusBar()->currentMessage(), HintText(command));
        // Takes the pointer off the button, so that the next one gets an enter event of its own.
        QTest::mouseMove(window->centralWidget(), window->centralWidget()->rect().center());
    }
    if (const QString dir = qEnvironmentVariable("ZEBA_TEST_PICTURES"); !dir.isEmpty())
        window->grab().save(dir + "/main-window-hint.png");
}

void MainWindowTest::highlightedMenuShowsItsHint() {
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QMenuBar* bar = window->menuBar();
    QAction* zeba = bar->actions()[0];
    // The title highlighted, its popup open and no item in it highlighted yet.
    emit bar->hovered(zeba);
    QCOMPARE(window->statusBar()->currentMessage(), QString("File / Document Operations"));
    // Without this the next check would pass on the text left from the hovered title; now the
    // opening popup has to show the hint itself.
    window->statusBar()->clearMessage();
    QMenu* menu = zeba->menu();
    menu->popup(window->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QCOMPARE(window->statusBar()->currentMessage(), QString("File / Document Operations"));
    menu->setActiveAction(window->Action(id::CM_SORT_FOODS));
    QTRY_COMPARE(window->statusBar()->currentMessage(), QString("Sort Foods Database Options"));
    menu->close();
}

void MainWindowTest::unknownCommandIsRefused() {
    auto window = makeWindow();
    // Command returns false for a number it does not know. A known command returns true even when
    // its work fails, as in helpFileMissingIsReported.
    QVERIFY(!window->Command(12345));
}

void MainWindowTest::rdaSettingsRunsDialogOnSharedProfile() {
    // The profile is shared by the whole program and outlives a window, so it is set here instead
    // of trusting what earlier tests left.
    TheRdaProfile() = DefaultRdaProfile();
    auto window = makeWindow();
    DialogRecorder dialogs;
    dialogs.ThenPress(zeba::id::rda_dlg::BTN_DEFAULT);
    QVERIFY(window->Command(id::CM_RDA_SETTINGS));
    QCOMPARE(dialogs.Runs().size(), std::size_t(1));
    QCOMPARE(dialogs.Runs()[0].className, QString("FRDADlg"));
    QCOMPARE(dialogs.Runs()[0].title, QString("R.D.A. Settings"));
    // Default without OK is a cancel: the shared profile keeps its values.
    QCOMPARE(TheRdaProfile().targetKcal, DefaultRdaProfile().targetKcal);
}

void MainWindowTest::aboutShowsNameVersionAndIcon() {
    auto window = makeWindow();
    DialogRecorder dialogs;
    QString texts;
    bool hasIcon = false;
    // Runs while the dialog is up and gathers what the labels show, since the labels cannot be
    // asked once the command has returned.
    dialogs.Then([&](QDialog& d) {
        for (QLabel* label : d.findChildren<QLabel*>()) {
            texts += label->text() + "\n";
            // One label with a picture is enough, whichever it is.
            hasIcon = hasIcon || !label->pixmap().isNull();
        }
        if (const QString dir = qEnvironmentVariable("ZEBA_TEST_PICTURES"); !dir.isEmpty())
            d.grab().save(dir + "/about.png");
        // Ends the dialog as accepted, which is what the recorded result is compared with below.
        PressButton(&d, IDOK);
    });
    QVERIFY(window->Command(id::CM_ABOUT));
    QCOMPARE(dialogs.Runs().size(), std::size_t(1));
    QCOMPARE(dialogs.Runs()[0].title, QString("About Zeba"));
    QCOMPARE(dialogs.Runs()[0].result, int(QDialog::Accepted));
    QVERIFY(texts.contains("Zeba"));
    QVERIFY(texts.contains(ZebaVersion()));
    QVERIFY(hasIcon);
    QVERIFY(!window->windowIcon().isNull());
}

void MainWindowTest::helpOpensIndexOfFileInWorkingDirectory() {
    QFile help(m_dir.filePath("zeba.hlp"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    // The anchor named 105 is the index topic; the window has to open the file at that fragment,
    // and the checks below look for the same number.
    help.write("<html><body><h1><a name=\"105\"></a>Index</h1><p>Contents</p></body></html>");
    help.close();
    auto window = makeWindow();
    MessageBoxRecorder boxes;
    QVERIFY(window->Command(id::CM_HELP_INDEX));
    // The help window is a child of the main window, which is how the tests find it and how they
    // count that there is just one.
    auto* helpWindow = window->findChild<HelpWindow*>();
    QVERIFY(helpWindow && helpWindow->isVisible());
    QCOMPARE(helpWindow->Context(), 105);
    QVERIFY(helpWindow->Browser()->toPlainText().contains("Contents"));
    QCOMPARE(helpWindow->Browser()->source().fragment(), QString("105"));
    QVERIFY(boxes.Boxes().empty());
    // Asked again, the same window comes up.
    QVERIFY(window->Command(id::CM_HELP_INDEX));
    QCOMPARE(window->findChildren<HelpWindow*>().size(), qsizetype(1));
    // init does not clear this file, and a leftover would be found by a later test.
    QFile::remove(m_dir.filePath("zeba.hlp"));
}

void MainWindowTest::helpFileMissingIsReported() {
    QFile::remove(m_dir.filePath("zeba.hlp"));
    auto window = makeWindow();
    MessageBoxRecorder boxes;
    // Still true, because the command is known; the failure is told in a message box.
    QVERIFY(window->Command(id::CM_HELP_INDEX));
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    // The box shows the full path with the platform's separators, so the expected path is
    // converted too.
    QVERIFY(boxes.Texts()[0].contains(QDir::toNativeSeparators(m_dir.filePath("zeba.hlp"))));
    auto* helpWindow = window->findChild<HelpWindow*>();
    QVERIFY(!helpWindow || !helpWindow->isVisible());
}

void MainWindowTest::shippedHelpFileHasEveryTopicAndLink() {
    QFile::remove(m_dir.filePath("zeba.hlp"));
    QVERIFY(QFile::copy(ZEBA_HELP_FILE, m_dir.filePath("zeba.hlp")));
    auto window = makeWindow();
    MessageBoxRecorder boxes;
    QVERIFY(window->Command(id::CM_HELP_INDEX));
    QVERIFY(boxes.Boxes().empty());
    auto* help = window->findChild<HelpWindow*>();
    QVERIFY(help && help->isVisible());
    QTextDocument* document = help->Browser()->document();
    QSet<QString> anchors;
    QSet<QString> links;
    // Goes through every run of text in the loaded document, collecting the names that can be
    // jumped to and the targets of links inside the document.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& name : format.anchorNames())
                anchors.insert(name);
            // Links to other places are left out. The leading # is cut off, so "#105" is compared
            // as "105" with the anchor names.
            if (format.isAnchor() && format.anchorHref().startsWith('#'))
                links.insert(format.anchorHref().mid(1));
        }
    }
    // Help contexts are consecutive numbers, and each one needs an anchor, or the help opened for
    // it would have no topic to show.
    for (int context = id::HELP_CONTEXT_INDEX; context <= id::HELP_CONTEXT_UNDO; ++context)
        QVERIFY2(anchors.contains(QString::number(context)), qPrintable(QString::number(context)));
    for (const QString& link : links)
        QVERIFY2(anchors.contains(link), qPrintable(link));
    // With no links found the loop above would pass without checking anything.
    QVERIFY(links.size() >= 8);
    if (const QString dir = qEnvironmentVariable("ZEBA_TEST_PICTURES"); !dir.isEmpty())
        help->grab().save(dir + "/help.png");
    QFile::remove(m_dir.filePath("zeba.hlp"));
}

void MainWindowTest::printOffersTheLogOrTheFoodList() {
    auto window = makeWindow();
    MessageBoxRecorder boxes;
    DialogRecorder dialogs;
    QWidget* owner = nullptr;
    // Presses nothing and just notes the dialog's parent, which has to be the main window so that
    // the dialog belongs to it.
    dialogs.Then([&](QDialog& dialog) { owner = dialog.parentWidget(); });
    QVERIFY(window->Command(id::CM_PRINT));
    QCOMPARE(dialogs.Runs().size(), std::size_t(1));
    QCOMPARE(dialogs.Runs()[0].className, QString("PrintChoiceDialog"));
    QCOMPARE(owner, static_cast<QWidget*>(window.get()));
    QVERIFY(boxes.Boxes().empty());
}

void MainWindowTest::splitCommandsReachTheSplitWindow() {
    auto window = makeWindow();
    // Both commands are toggles, so each is sent twice. The second call must bring back the state
    // the window started with, and the fixed sizing is tried while the panes are stacked.
    QVERIFY(window->Command(id::CM_SWITCH_SPLITTING));
    QVERIFY(!window->Client()->SideBySide());
    QVERIFY(window->Command(id::CM_TOGGLE_FIXED_SIZING));
    QVERIFY(window->Client()->Fixed());
    QVERIFY(window->Command(id::CM_TOGGLE_FIXED_SIZING));
    QVERIFY(!window->Client()->Fixed());
    QVERIFY(window->Command(id::CM_SWITCH_SPLITTING));
    QVERIFY(window->Client()->SideBySide());
}

void MainWindowTest::trendsOpensOneWindowThatKeepsItsPlace() {
    // The trends window has its own section, apart from SIZE, and takes its first size from it.
    writeIni("[TRENDS]\r\nx=40\r\ny=50\r\ncx=1000\r\ncy=500\r\n");
    auto window = makeWindow();
    QAction* action = window->Action(id::CM_TRENDS);
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("&Trends\t{Ctrl+T}"));
    QVERIFY(action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_T)));
    QVERIFY(!HintText(id::CM_TRENDS).isEmpty());
    QVERIFY(window->Command(id::CM_TRENDS));
    TrendsWindow* trends = window->Trends();
    QVERIFY(trends);
    QVERIFY(trends->isVisible());
    // Not modal, so the main window can be used while the picture is open.
    QVERIFY(!trends->isModal());
    QCOMPARE(trends->size(), QSize(1000, 500));
    // Without a log it says what it cannot draw.
    QVERIFY(trends->Picture().message.contains(QStringLiteral("No log is open")));
    // Asked again, the same window comes up; closed, its place goes to zeba.ini.
    QVERIFY(window->Command(id::CM_TRENDS));
    // The pointer has to be the same, so a second command does not build another window.
    QCOMPARE(window->Trends(), trends);
    trends->resize(1040, 420);
    // Closing it writes the section at once, as the file is read while the main window is still
    // alive.
    trends->close();
    const ProfileFile ini(iniPath());
    QCOMPARE(ini.GetInt(QStringLiteral("TRENDS"), QStringLiteral("cx"), 0), 1040);
    QCOMPARE(ini.GetInt(QStringLiteral("TRENDS"), QStringLiteral("cy"), 0), 420);
}

void MainWindowTest::exitClosesTheWindow() {
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    MessageBoxRecorder boxes; // the session's end reports the missing engine
    QVERIFY(window->Command(id::CM_EXIT));
    // Closed means hidden here: the object itself lives until the end of the test, so it can still
    // be asked.
    QVERIFY(!window->isVisible());
}

void MainWindowTest::dateEditChangeIsPostedAsUserMessage() {
    auto window = makeWindow();
    // The arguments are day, month, year: 5, 3, 1996 is the fifth of March, which the format
    // MM/dd/yy from win.ini turns into 03/05/96.
    window->ShowDate(TCalDate(5, 3, 1996));
    // Posted, not sent: nothing has reached the main window yet.
    QCOMPARE(window->LastDate(), TCalDate::Today());
    // Polling runs the event loop, which delivers the posted message; until then the window keeps
    // today's date.
    QTRY_COMPARE(window->LastDate(), TCalDate(5, 3, 1996));
    QCOMPARE(window->DateEdit()->text(), QString("03/05/96"));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
