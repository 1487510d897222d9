/*
 * Runs whole program sessions through RunProgram and checks the exit code, the message boxes and
 * the engine calls that each one leaves behind. A step queued on a timer before the run waits for
 * the main window, records what it finds and closes it, which ends the session. Small TApplication
 * subclasses throw while building, showing or handling events, or open a second window. The boxes
 * go to a MessageBoxRecorder, and the database engine is either a FakeEngine or absent. The last
 * test leaves sessions aside and checks how a log's name enters the window caption.
 */
#include "app/run_program.h"
#include "app/t_split_window.h"
#include "app/zeba_app.h"
#include "app/zeba_main_wndw.h"
#include "db/engine_loader.h"
#include "platform/message_box.h"
#include "rda/core/rda_profile.h"
#include "tests/support/fake_engine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <stdexcept>

namespace {

// The result is compared with whole box texts, so the leading blanks, the two spaces before
// Cat:Code and the \r\n all count. With "Exit" the first line reads "ERROR - Exit  Cat:Code
// [3eh:1h]" after its eight blanks.
const QString noEngineReport(const char* operation) {
    return QStringLiteral("        ERROR - %1  Cat:Code [3eh:1h]\r\n                The database "
                          "engine library libzebaengine.so could not be loaded")
        .arg(QString::fromLatin1(operation));
}

// Looks at the main window once the event loop runs, then closes it as the user would.
struct WindowCheck {
    bool ran = false;
    bool visible = false;
    QString title;
    int panes = 0;
    bool sideBySide = false;
    // Splits the boxes of start-up from those of shutdown, which come only after the window is
    // told to close.
    std::size_t boxesBeforeClose = 0;
};

// Runs `step` on the main window once it is shown: the panes' set-up may let events through
// before that.
void whenMainWindowShown(TApplication*& app, std::function<void(ZebaMainWndw*)> step) {
    // `app` is a reference to the caller's pointer, which is still null when the step is queued
    // and is filled in by the factory during the run. The caller's variable must therefore outlive
    // the timer, while `step` is copied into it.
    QTimer::singleShot(0, [&app, step] {
        auto* window = qobject_cast<ZebaMainWndw*>(app ? app->MainWindow() : nullptr);
        // A null application, another kind of main window and a hidden window all lead to a new
        // zero-length timer, so the check repeats on each pass of the event loop until the window
        // shows.
        if (window && window->isVisible())
            step(window);
        else
            whenMainWindowShown(app, step);
    });
}

// The step writes through references, so `check` and `boxes` must live until the run has returned.
// It closes the window last: each value is read while the window is still open and before shutdown
// can add boxes.
void closeMainWindowSoon(TApplication*& app, WindowCheck& check, MessageBoxRecorder& boxes) {
    whenMainWindowShown(app, [&](ZebaMainWndw* window) {
        check.ran = true;
        check.visible = window->isVisible();
        check.title = window->windowTitle();
        check.panes = int(window->Pane(1) != nullptr) + int(window->Pane(2) != nullptr);
        check.sideBySide = window->Client() && window->Client()->SideBySide();
        check.boxesBeforeClose = boxes.Boxes().size();
        window->close();
    });
}

// Throws at one of two moments. With false, InitMainWindow itself throws and there is never a main
// window; with true, it succeeds and a timer throws later, when events are handled.
class ThrowingApp : public TApplication {
public:
    explicit ThrowingApp(bool fromEventHandler)
        : TApplication("Zeba"), m_fromEventHandler(fromEventHandler) {}

protected:
    void InitMainWindow() override {
        if (!m_fromEventHandler)
            throw std::runtime_error("Unable to format INI file");
        auto* window = new QWidget;
        // Passing `window` as the context drops the timer if the window is destroyed first.
        QTimer::singleShot(0, window, [] { throw std::runtime_error("thrown by a handler"); });
        SetMainWindow(window);
    }

private:
    bool m_fromEventHandler;
};

// A main window whose first showing throws: the event is sent before the loop runs.
class ThrowingOnShowWindow : public QWidget {
protected:
    void showEvent(QShowEvent*) override { throw std::runtime_error("thrown while showing"); }
};

class ThrowingOnShowApp : public TApplication {
public:
    ThrowingOnShowApp() : TApplication("Zeba") {}

protected:
    void InitMainWindow() override { SetMainWindow(new ThrowingOnShowWindow); }
};

// A main window with a modeless companion window, like the find dialog.
class TwoWindowApp : public TApplication {
public:
    explicit TwoWindowApp(bool& companionOpenAtClose)
        : TApplication("Zeba"), m_companionOpenAtClose(companionOpenAtClose) {}

protected:
    void InitMainWindow() override {
        auto* window = new QWidget;
        // Waits for the event loop, so that both windows are open together. The companion's
        // visibility is stored before close(), since that call brings the run to its end.
        QTimer::singleShot(0, window, [this, window] {
            m_companion.show();
            m_companionOpenAtClose = m_companion.isVisible();
            window->close();
        });
        SetMainWindow(window);
    }

private:
    // Refers to the test's own variable, because the application is handed over to RunProgram and
    // the test can't ask it afterwards.
    bool& m_companionOpenAtClose;
    // It has no parent, so to Qt it is a top-level window of its own that stays open when the main
    // window closes.
    QWidget m_companion;
};

} // namespace

// One object serves all the tests, so m_dir and the files left in it carry over from one test to
// the next; only the working directory, the variable and the engine are reset between them.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void absentEngineGivesFourBoxesThenWindowAndShutdownStillRuns();
    void withEngineShutdownClosesDatabaseThenEndsEngineOnce();
    void exceptionWhileBuildingEndsRunWithMinusOne();
    void exceptionInEventHandlerEndsRunWithMinusOne();
    void exceptionWhileShowingEndsRunBeforeTheLoop();
    void closingMainWindowEndsRunWhileOtherWindowsAreOpen();
    void captionTakesLogName_data();
    void captionTakesLogName();

private:
    // zeba.ini and the instance lock of the test's own, not the test program's.
    ShellPaths scratchPaths() const {
        return {m_dir.filePath("bin/zeba2"), m_dir.filePath("zeba2.lock")};
    }
    QTemporaryDir m_dir;
    QString m_previousDir;
};

void StartupTest::init() {
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    // Environment values are bytes, so the path is first encoded the way file names are on this
    // platform.
    qputenv("ZEBA_WIN_INI", QFile::encodeName(m_dir.filePath("win.ini")));
}

void StartupTest::cleanup() {
    zdb::UnloadEngine();
    QDir::setCurrent(m_previousDir);
    qunsetenv("ZEBA_WIN_INI");
}

// Each of the two failed session calls gives an engine report and a box naming the call, which
// makes the four boxes. The two panes add one report each, and shutdown adds the seventh.
void StartupTest::absentEngineGivesFourBoxesThenWindowAndShutdownStillRuns() {
    QTemporaryDir noEngine;
    // An empty folder holds no library, so this load has to fail, and the run below starts with no
    // engine.
    QVERIFY(!zdb::LoadEngineFrom(noEngine.path()));
    // Blanks the shared profile, so that the default calories seen in the factory must have been
    // put there by RunProgram.
    TheRdaProfile() = RdaProfile{};

    MessageBoxRecorder boxes;
    TApplication* app = nullptr;
    WindowCheck check;
    std::size_t boxesAtConstruction = 0;
    int16_t kcalAtConstruction = 0;
    closeMainWindowSoon(app, check, boxes);

    // The factory is called after the session and the profile have been set up but before ZebaApp
    // exists, so its first two lines catch exactly that state.
    const int result = RunProgram([&] {
        boxesAtConstruction = boxes.Boxes().size();
        kcalAtConstruction = TheRdaProfile().targetKcal;
        auto made = std::make_unique<ZebaApp>(scratchPaths());
        app = made.get();
        return made;
    });
    // Ownership went to RunProgram with the returned pointer, so this raw copy must not be used
    // after the run.
    app = nullptr;

    QCOMPARE(result, 0);
    QCOMPARE(boxesAtConstruction, std::size_t(4));
    QCOMPARE(kcalAtConstruction, DefaultRdaProfile().targetKcal); // no zeba.rda: the default
    QVERIFY(check.ran);
    QVERIFY(check.visible);
    QCOMPARE(check.title, QString("Zeba"));
    QCOMPARE(check.panes, 2);
    QVERIFY(check.sideBySide);
    // Then the ingredient table and the log report their own failures.
    QCOMPARE(check.boxesBeforeClose, std::size_t(6));

    QCOMPARE(boxes.Texts(),
             (std::vector<QString>{noEngineReport("DbiInit"), "DbiInit Failed",
                                   noEngineReport("OpenDatabase"), "DbiOpenDatabase Failed",
                                   noEngineReport("OpenTable"), noEngineReport("FormFullName"),
                                   noEngineReport("Exit")}));
    QCOMPARE(boxes.Captions(),
             (std::vector<QString>{"CheckResult Unhandled Error", "open_database",
                                   "CheckResult Unhandled Error", "open_database",
                                   "CheckResult Unhandled Error", "CheckResult Unhandled Error",
                                   "CheckResult Unhandled Error"}));
    for (const MessageBoxRequest& box : boxes.Boxes()) {
        QCOMPARE(box.owner, static_cast<QWidget*>(nullptr));
        QCOMPARE(box.buttons, MsgButtons::Ok);
    }
}

void StartupTest::withEngineShutdownClosesDatabaseThenEndsEngineOnce() {
    FakeEngine engine;
    MessageBoxRecorder boxes;
    TApplication* app = nullptr;
    WindowCheck check;
    std::vector<std::string> callsWhileRunning;
    whenMainWindowShown(app, [&](ZebaMainWndw* window) {
        // Saves the calls made so far and empties the list, so that what engine.calls holds after
        // the run comes from the shutdown alone.
        callsWhileRunning = engine.calls;
        engine.calls.clear();
        check.ran = true;
        check.boxesBeforeClose = boxes.Boxes().size();
        window->close();
        window->close(); // a second close must not end the session again
    });
    const int result = RunProgram([&] {
        auto made = std::make_unique<ZebaApp>(scratchPaths());
        app = made.get();
        return made;
    });
    QCOMPARE(result, 0);
    QVERIFY(check.ran);
    // The scripted engine's tables are no food list or log, which the panes say; the
    // shutdown itself reports nothing.
    QCOMPARE(boxes.Boxes().size(), check.boxesBeforeClose);
    QCOMPARE(callsWhileRunning.front(), std::string("DbiInit"));
    // Comparing the whole list checks the order, database before engine, and also that neither
    // call is repeated.
    QCOMPARE(engine.calls, (std::vector<std::string>{"DbiCloseDatabase", "DbiExit",
                                                     "DbiDebugLayerOptions 0 null"}));
}

void StartupTest::exceptionWhileBuildingEndsRunWithMinusOne() {
    FakeEngine engine;
    MessageBoxRecorder boxes;
    const int result = RunProgram([] { return std::make_unique<ThrowingApp>(false); });
    QCOMPARE(result, -1);
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    const MessageBoxRequest& box = boxes.Boxes()[0];
    QCOMPARE(box.text, QString("Unable to format INI file"));
    QCOMPARE(box.caption, QString("Exception"));
    QCOMPARE(box.owner, static_cast<QWidget*>(nullptr));
    QCOMPARE(box.buttons, MsgButtons::Ok);
    // The session is not ended on this path.
    QVERIFY(std::find(engine.calls.begin(), engine.calls.end(), "DbiExit") == engine.calls.end());
}

// Here construction succeeds and the exception comes from a timer, yet the exit code and the
// caption must match those of a failure while building.
void StartupTest::exceptionInEventHandlerEndsRunWithMinusOne() {
    FakeEngine engine;
    MessageBoxRecorder boxes;
    const int result = RunProgram([] { return std::make_unique<ThrowingApp>(true); });
    QCOMPARE(result, -1);
    QCOMPARE(boxes.Texts(), std::vector<QString>{"thrown by a handler"});
    QCOMPARE(boxes.Captions(), std::vector<QString>{"Exception"});
}

void StartupTest::exceptionWhileShowingEndsRunBeforeTheLoop() {
    FakeEngine engine;
    MessageBoxRecorder boxes;
    // Were the loop entered, only this would end it.
    bool loopRan = false;
    QTimer::singleShot(0, [&] {
        loopRan = true;
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
    });
    const int result = RunProgram([] { return std::make_unique<ThrowingOnShowApp>(); });
    QCOMPARE(result, -1);
    QVERIFY(!loopRan);
    QCOMPARE(boxes.Texts(), std::vector<QString>{"thrown while showing"});
    QCOMPARE(boxes.Captions(), std::vector<QString>{"Exception"});
    // The timer's lambda refers to loopRan, so it has to fire while this function's locals still
    // exist.
    QCoreApplication::processEvents(); // the pending timer, before the next test
}

void StartupTest::closingMainWindowEndsRunWhileOtherWindowsAreOpen() {
    FakeEngine engine;
    MessageBoxRecorder boxes;
    bool companionWasOpen = false;
    const int result = RunProgram([&] { return std::make_unique<TwoWindowApp>(companionWasOpen); });
    QCOMPARE(result, 0);
    // Without this the exit code would prove nothing, as the companion might never have been open.
    QVERIFY(companionWasOpen);
}

// The first caption has no hyphen, so one is added before the log. In the second, everything after
// the first hyphen gives way to the new name, whose own hyphen in "my-log" is left alone.
void StartupTest::captionTakesLogName_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first log") << "Zeba"
                               << "C:\\DATA\\FEATEN.DB"
                               << "Zeba-C:\\DATA\\FEATEN.DB";
    QTest::newRow("replaces after first hyphen") << "Zeba-/home/u/ZEBA2/FEATEN.DB"
                                                 << "/home/u/my-log.DB"
                                                 << "Zeba-/home/u/my-log.DB";
}

// Each row goes through CaptionWithLog directly and then through a real window's SetCaption, so
// the two can't drift apart.
void StartupTest::captionTakesLogName() {
    QFETCH(QString, caption);
    QFETCH(QString, log);
    QFETCH(QString, expected);
    QCOMPARE(CaptionWithLog(caption, log), expected);
    ZebaMainWndw window(caption,
                        new TSplitWindow(nullptr, new QWidget, new QWidget, 50, true, false),
                        scratchPaths());
    window.SetCaption(log);
    QCOMPARE(window.windowTitle(), expected);
}

int main(int argc, char** argv) {
    // Widgets need an application object, so it is built before the test object and, being
    // declared first, destroyed after it.
    GuiApplication app(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
