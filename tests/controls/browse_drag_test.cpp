/*
 * Drags rows out of a grid with synthetic mouse events and checks which widget is asked to take
 * the drop, which cursor shows and whether the drop command arrives. A fresh main window holding
 * two grids and two plain targets is built for every test. The events go to the source grid's list
 * wherever the pointer is, so the list has to find the widget under the pointer itself. A test
 * presses on a row, moves over a target and releases; the targets count the queries and the main
 * window collects the commands.
 */
#include "controls/browse/t_browse.h"
#include "controls/browse/t_browse_list.h"
#include "controls/outline/t_out_tree.h"
#include "platform/command_event.h"
#include "platform/main_window.h"
#include "platform/registered_messages.h"
#include "resources/zeba_ids.h"

#include <QScrollBar>
#include <QtTest>

namespace {

// The application's main window: counts the commands it receives.
class MainWindow : public QWidget {
public:
    // Kept in order of arrival, so one comparison checks both the values and that nothing was sent
    // twice.
    std::vector<int> commands;

protected:
    // Consumes command events only; the rest must reach QWidget or the window would not show and
    // paint normally.
    bool event(QEvent* e) override {
        if (e->type() == CommandEvent::EventType()) {
            commands.push_back(static_cast<CommandEvent*>(e)->command());
            return true;
        }
        return QWidget::event(e);
    }
};

// A window that takes drops, or one that does not know the query; both count what they get.
class Target : public QWidget {
public:
    Target(QWidget* parent, bool acceptsDrops) : QWidget(parent), accepts(acceptsDrops) {}
    bool accepts;
    int queries = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == RegisteredMessageEvent::EventType()) {
            // Counted before the accept test, so a refusing target still proves that it was asked.
            ++queries;
            if (accepts && AcceptDropQuery(e))
                return true;
        }
        return QWidget::event(e);
    }
};

// An outline that takes drops, as the log's does.
class DropOutline : public TOutTree {
public:
    using TOutTree::TOutTree;
    int queries = 0;

protected:
    bool event(QEvent* e) override {
        // AcceptDropQuery sees every event here and its result picks out the queries, so this
        // counter counts accepted queries only, unlike the one in Target.
        if (AcceptDropQuery(e)) {
            ++queries;
            return true;
        }
        return TOutTree::event(e);
    }
};

} // namespace

class BrowseDragTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queryNumberIsRegisteredOncePerName();
    void pressAndReleaseInsideSelectsAndSendsNothing();
    void dropOnAnAcceptingWindowSendsTheCommandOnce();
    void dropOnAnOutlineThatAnswers();
    void dragOutAndBackInSendsNothing();
    void windowThatDoesNotAnswerShowsNoDrop();
    void anotherGridAcceptsOnItsRowsAndScrollBar();
    void dropWithoutACommandSendsNothing();
    void withoutASelectionNothingIsAsked();
    void plainMoveShowsTheOrdinaryCursor();
    void noMainWindowMeansNoCommand();

private:
    // The viewport is the widget of a scroll area that receives the mouse, so events are addressed
    // to it and not to the list.
    QWidget* list() const { return source->List()->viewport(); }
    void send(QEvent::Type type, QWidget* over, const QPoint& at, Qt::MouseButton button,
              Qt::MouseButtons buttons);
    void pressRow(int row);
    void moveOver(QWidget* w, QPoint at = {10, 10});
    void releaseOver(QWidget* w, QPoint at = {10, 10});

    MainWindow* main = nullptr;
    TBrowse* source = nullptr;
    TBrowse* other = nullptr;
    Target* acceptor = nullptr;
    Target* refuser = nullptr;
};

// QtTest runs this before every test function, so selections, counters and commands start afresh.
void BrowseDragTest::init() {
    main = new MainWindow;
    main->setGeometry(0, 0, 790, 400); // within the 800-pixel offscreen screen
    source = new TBrowse(main, 193, 0, 0, 300, 300);
    // Only the source grid gets a command here; a test that expects silence sets it back to 0.
    source->List()->SetDropCommand(zeba::id::CM_ADDENTRY);
    // Spans x 560 to 779. With the targets ending at x 459, the strip between them stays bare main
    // window, which the no-drop test relies on.
    other = new TBrowse(main, 194, 560, 0, 220, 300);
    acceptor = new Target(main, true);
    acceptor->setGeometry(320, 0, 140, 140);
    refuser = new Target(main, false);
    refuser->setGeometry(320, 160, 140, 140);
    for (TBrowse* b : {source, other}) {
        b->AddColumn(2, "Name", 22, true);
        // Sixty rows are far more than 300 pixels can show, so the vertical scroll bar appears;
        // the scroll bar test needs it.
        for (int i = 0; i < 60; ++i) {
            b->AddRow();
            b->SetCellText(2, QString("Food %1").arg(i), -1);
        }
    }
    // Names the window that drop commands go to. Being the parent of the grids is not enough, as
    // the last test shows.
    setMainWindow(main);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
}

void BrowseDragTest::cleanup() {
    // Unregistered before the delete, so the registered pointer does not outlive the window. The
    // grids and targets are children and go with it.
    setMainWindow(nullptr);
    delete main;
    main = nullptr;
}

// The pointer as the row list sees it while it holds the capture: every event goes to the
// list, with the position over `over` converted to the list's coordinates.
void BrowseDragTest::send(QEvent::Type type, QWidget* over, const QPoint& at,
                          Qt::MouseButton button, Qt::MouseButtons buttons) {
    // Going through global coordinates lets the point lie in any widget; the resulting list
    // position may be negative or beyond the viewport.
    const QPoint global = over->mapToGlobal(at);
    QMouseEvent event(type, list()->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(list(), &event);
}

void BrowseDragTest::pressRow(int row) {
    const QPoint at = source->List()->ItemRect(row).center();
    // A move without buttons comes first, as a real pointer arrives before it presses. The row
    // must be in view for its rectangle to be usable.
    send(QEvent::MouseMove, list(), at, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, list(), at, Qt::LeftButton, Qt::LeftButton);
}

void BrowseDragTest::moveOver(QWidget* w, QPoint at) {
    // A move changes no button, so the button is NoButton while the held left button is in the
    // button state. A release is the reverse.
    send(QEvent::MouseMove, w, at, Qt::NoButton, Qt::LeftButton);
}

void BrowseDragTest::releaseOver(QWidget* w, QPoint at) {
    send(QEvent::MouseButtonRelease, w, at, Qt::LeftButton, Qt::NoButton);
}

void BrowseDragTest::queryNumberIsRegisteredOncePerName() {
    const unsigned n = RegisterWindowMessage("TBRQR");
    // Registered message numbers start at 0xC000, above the fixed ones. The name is compared
    // without regard to case, so both spellings give one number.
    QVERIFY(n >= 0xC000);
    QCOMPARE(RegisterWindowMessage("tbrqr"), n);
    QVERIFY(RegisterWindowMessage("another") != n);
    QCOMPARE(source->List()->QueryMessage(), n);
}

void BrowseDragTest::pressAndReleaseInsideSelectsAndSendsNothing() {
    pressRow(3);
    QVERIFY(source->List()->IsTracking());
    QCOMPARE(source->GetSelIndex(), 3);
    moveOver(list(), source->List()->ItemRect(5).center());
    // The drag cursor already shows over the list's own rows, yet a release there is no drop.
    QCOMPARE(source->List()->ShownCursor(), TBrowseList::DragCursor::Drag);
    // A held button does not drag the selection along the rows.
    QCOMPARE(source->GetSelIndex(), 3);
    releaseOver(list(), source->List()->ItemRect(5).center());
    QVERIFY(!source->List()->IsTracking());
    QCOMPARE(source->List()->ShownCursor(), TBrowseList::DragCursor::None);
    QVERIFY(main->commands.empty());
}

void BrowseDragTest::dropOnAnAcceptingWindowSendsTheCommandOnce() {
    pressRow(2);
    moveOver(acceptor);
    moveOver(acceptor, {30, 30});
    // Every move over the target asks again; the answer to the first is not reused for the second.
    QCOMPARE(acceptor->queries, 2);
    QVERIFY(source->List()->IsDropAccepted());
    QCOMPARE(source->List()->ShownCursor(), TBrowseList::DragCursor::Drag);
    QVERIFY(QApplication::overrideCursor());
    // The hot spot tells the two cursor shapes apart: (5, 9) while a drop is possible, (0, 0) for
    // the no-drop shape.
    QCOMPARE(QApplication::overrideCursor()->hotSpot(), QPoint(5, 9));
    releaseOver(acceptor, {30, 30});
    QCOMPARE(main->commands, std::vector<int>{zeba::id::CM_ADDENTRY});
    // The acceptance must end with the release, or it could carry over into the next click.
    QVERIFY(!source->List()->IsDropAccepted());
    QVERIFY(!QApplication::overrideCursor());
    // A later click inside sends nothing more.
    pressRow(4);
    releaseOver(list(), source->List()->ItemRect(4).center());
    QCOMPARE(main->commands.size(), std::size_t(1));
}

void BrowseDragTest::dropOnAnOutlineThatAnswers() {
    auto* outline = new DropOutline(main);
    outline->setGeometry(320, 310, 200, 80);
    // The main window is already shown, so a child added now stays hidden until shown explicitly
    // and could not be found under the pointer.
    outline->show();
    pressRow(7);
    moveOver(outline->viewport());
    // The pointer is over the viewport but the outline does the counting, so the query has to
    // arrive at the outline itself.
    QCOMPARE(outline->queries, 1);
    QCOMPARE(source->List()->ShownCursor(), TBrowseList::DragCursor::Drag);
    releaseOver(outline->viewport());
    QCOMPARE(main->commands, std::vector<int>{zeba::id::CM_ADDENTRY});
    QCOMPARE(source->GetSelIndex(), 7);
}

void BrowseDragTest::dragOutAndBackInSendsNothing() {
    pressRow(1);
    moveOver(acceptor);
    QVERIFY(source->List()->IsDropAccepted());
    moveOver(list(), source->List()->ItemRect(1).center());
    // Acceptance follows the latest move: having been over a willing target earlier does not count
    // at release.
    QVERIFY(!source->List()->IsDropAccepted());
    releaseOver(list(), source->List()->ItemRect(1).center());
    QVERIFY(main->commands.empty());
}

void BrowseDragTest::windowThatDoesNotAnswerShowsNoDrop() {
    pressRow(1);
    moveOver(refuser);
    QCOMPARE(refuser->queries, 1);
    QVERIFY(!source->List()->IsDropAccepted());
    QCOMPARE(source->List()->ShownCursor(), TBrowseList::DragCursor::NoDrop);
    QCOMPARE(QApplication::overrideCursor()->hotSpot(), QPoint(0, 0));
    releaseOver(refuser);
    // Over a bare part of the main window, and over no window at all.
    for (const QPoint at : {QPoint(500, 380), QPoint(795, 550)}) {
        pressRow(1);
        moveOver(main, at);
        QCOMPARE(source->List()->ShownCursor(), TBrowseList::DragCursor::NoDrop);
        // Ends the drag, so the second point starts from a new press. That point, (795, 550), lies
        // outside the 790 by 400 window.
        releaseOver(main, at);
    }
    QVERIFY(main->commands.empty());
}

void BrowseDragTest::dropWithoutACommandSendsNothing() {
    source->List()->SetDropCommand(0);
    pressRow(1);
    moveOver(other->List()->viewport());
    // The query does not depend on the command: with 0 the drop is still accepted, and only the
    // sending is left out.
    QVERIFY(source->List()->IsDropAccepted());
    releaseOver(other->List()->viewport());
    QVERIFY(main->commands.empty());
}

void BrowseDragTest::anotherGridAcceptsOnItsRowsAndScrollBar() {
    pressRow(1);
    moveOver(other->List()->viewport());
    QVERIFY(source->List()->IsDropAccepted());
    QScrollBar* bar = other->List()->verticalScrollBar();
    QVERIFY(bar->isVisible());
    // The bar is a separate widget from the viewport, so this checks that the grid answers for
    // both. A hidden bar could not be hit, hence the check before.
    moveOver(bar, {bar->width() / 2, bar->height() / 2});
    QVERIFY(source->List()->IsDropAccepted());
    releaseOver(bar, {bar->width() / 2, bar->height() / 2});
    QCOMPARE(main->commands, std::vector<int>{zeba::id::CM_ADDENTRY});
}

void BrowseDragTest::withoutASelectionNothingIsAsked() {
    source->ClearRows();
    source->AddRow();
    // With a single row left, a point 5 pixels above the bottom edge lies below all rows, so the
    // press selects nothing.
    const QPoint below(20, source->List()->viewport()->height() - 5);
    send(QEvent::MouseMove, list(), below, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, list(), below, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(source->GetSelIndex(), -1);
    moveOver(acceptor);
    // The target would accept, so a count of 0 shows that the list did not ask at all without a
    // selected row.
    QCOMPARE(acceptor->queries, 0);
    QCOMPARE(source->List()->ShownCursor(), TBrowseList::DragCursor::NoDrop);
    releaseOver(acceptor);
    QVERIFY(main->commands.empty());
}

void BrowseDragTest::plainMoveShowsTheOrdinaryCursor() {
    send(QEvent::MouseMove, list(), {20, 20}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(source->List()->ShownCursor(), TBrowseList::DragCursor::None);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!source->List()->IsTracking());
}

void BrowseDragTest::noMainWindowMeansNoCommand() {
    setMainWindow(nullptr);
    pressRow(1);
    moveOver(acceptor);
    releaseOver(acceptor);
    // The window still exists and still owns the grids; it gets nothing because it is no longer
    // registered. Tracking must end all the same.
    QVERIFY(main->commands.empty());
    QVERIFY(!source->List()->IsTracking());
}

// Supplies main() with a QApplication. The class is declared in a .cpp file, so its moc output has
// to be included below.
QTEST_MAIN(BrowseDragTest)
#include "browse_drag_test.moc"
