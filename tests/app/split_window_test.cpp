/*
 * Exercises dragging, sizing and orientation of the split window with mouse events sent straight
 * to it. init() shows a window of 800 by 600 split at 50 per cent, so pane 1 begins 400 wide;
 * cleanup() deletes it after each test. A drag is a press() on the bar, any number of move() calls
 * and a release(), and the tests then compare the split in per cent with the geometry of the two
 * panes.
 */
#include "app/t_split_window.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <QtTest>

// The split window on its own, in a parent as the main window holds it.
class SplitWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsSideBySideAtHalfProportional();
    void dragToFarLeftStopsAtMarginAndGivesSplitZero();
    void dragMovesLineNotPanesUntilRelease();
    void releaseOutsideWindowStillMovesBar();
    void releaseWithoutPressMovesNothing();
    void pressOffTheBarMovesNothing_data();
    void pressOffTheBarMovesNothing();
    void lostMouseDuringDragLeavesBar();
    void fixedSizingKeepsPaneOneOnResize();
    void proportionalSizingGrowsBothPanes();
    void orientationKeepsThirtyPerCent();
    void wideWindowArithmeticDoesNotOverflow();

private:
    void press(QPoint p) { mouse(QEvent::MouseButtonPress, p, Qt::LeftButton); }
    void move(QPoint p) { mouse(QEvent::MouseMove, p, Qt::LeftButton); }
    // The buttons are those still held after the event, hence none on a release.
    void release(QPoint p) { mouse(QEvent::MouseButtonRelease, p, Qt::NoButton); }
    // The event is delivered directly and handled before this returns. Points outside the widget
    // are therefore possible, as when the mouse is held during a drag.
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), m_split->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(m_split, &e);
    }
    // The bar's thickness comes from the style, so its centre is worked out and not written as a
    // number.
    int barCentre() const { return m_split->Pane1Extent() + m_split->BarThickness() / 2; }

    QWidget* m_parent = nullptr;
    TSplitWindow* m_split = nullptr;
    QWidget* m_pane1 = nullptr;
    QWidget* m_pane2 = nullptr;
};

void SplitWindowTest::init() {
    m_parent = new QWidget;
    m_pane1 = new QWidget;
    m_pane2 = new QWidget;
    m_split = new TSplitWindow(m_parent, m_pane1, m_pane2, 50, true, false);
    m_parent->resize(800, 600);
    // No layout ties the split window to its parent, so tests that resize have to set both sizes,
    // as here.
    m_split->setGeometry(0, 0, 800, 600);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent));
}

void SplitWindowTest::cleanup() {
    // The split window was created with this parent, and Qt deletes children along with it.
    delete m_parent;
}

void SplitWindowTest::startsSideBySideAtHalfProportional() {
    QVERIFY(m_split->SideBySide());
    QVERIFY(!m_split->Fixed());
    QCOMPARE(m_split->Split(), 50);
    QCOMPARE(m_pane1->geometry(), QRect(0, 0, 400, 600));
    const int g = m_split->BarThickness();
    QCOMPARE(m_pane2->geometry(), QRect(400 + g, 0, 800 - 400 - g, 600));
    QCOMPARE(m_split->cursor().shape(), Qt::SizeHorCursor);
}

void SplitWindowTest::dragToFarLeftStopsAtMarginAndGivesSplitZero() {
    press({barCentre(), 300});
    QVERIFY(m_split->Dragging());
    move({-50, 300}); // outside: the line stays
    move({2, 300});
    release({2, 300});
    QVERIFY(!m_split->Dragging());
    // 5 × 100 ÷ 800 in whole per cent.
    QCOMPARE(m_split->Split(), 0);
    // The pane follows the whole per cent and not the margin's 5 pixels, so it closes completely.
    QCOMPARE(m_pane1->width(), 0);
}

void SplitWindowTest::dragMovesLineNotPanesUntilRelease() {
    press({barCentre(), 300});
    move({200, 300});
    QCOMPARE(m_pane1->width(), 400);
    // The line is a rubber band that is a child of the split window. Only it follows the mouse;
    // the panes are laid out again on release.
    auto* line = m_split->findChild<QRubberBand*>();
    QVERIFY(line && line->isVisible());
    QVERIFY(line->geometry().contains(QPoint(200, 300)));
    release({200, 300});
    QVERIFY(!line->isVisible());
    // 200 × 100 ÷ 800. The release point becomes the edge of pane 1, not the centre of the bar.
    QCOMPARE(m_split->Split(), 25);
    QCOMPARE(m_pane1->width(), 200);
}

void SplitWindowTest::releaseOutsideWindowStillMovesBar() {
    press({barCentre(), 300});
    move({900, 300});
    QCOMPARE(m_split->cursor().shape(), Qt::ArrowCursor);
    release({1200, 700});
    // Clamped to the margin at the right: 795 × 100 ÷ 800.
    QCOMPARE(m_split->Split(), 99);
    QCOMPARE(m_split->cursor().shape(), Qt::SizeHorCursor);
}

void SplitWindowTest::releaseWithoutPressMovesNothing() {
    // Had this counted as the end of a drag, the split would have become 12.
    release({100, 300});
    QCOMPARE(m_split->Split(), 50);
    QCOMPARE(m_pane1->width(), 400);
}

void SplitWindowTest::pressOffTheBarMovesNothing_data() {
    QTest::addColumn<int>("x");
    const int bar = 400; // the bar's left edge at 50 per cent of 800
    QTest::newRow("in pane 1") << bar / 2;
    QTest::newRow("a pixel left of the bar") << bar - 1;
    QTest::newRow("just right of the bar") << -1; // the bar's thickness is the style's
    QTest::newRow("in pane 2") << 600;
}

void SplitWindowTest::pressOffTheBarMovesNothing() {
    // A pane that passes a press on (an ignored event goes to the parent) starts no drag.
    QFETCH(int, x);
    // A negative x stands for the first pixel after the bar. The data function cannot ask the
    // window for it as a fixed number, so it is worked out here.
    if (x < 0)
        x = m_split->Pane1Extent() + m_split->BarThickness();
    press({x, 300});
    QVERIFY(!m_split->Dragging());
    move({100, 300});
    release({100, 300});
    QCOMPARE(m_split->Split(), 50);
    QCOMPARE(m_pane1->width(), 400);
}

void SplitWindowTest::lostMouseDuringDragLeavesBar() {
    press({barCentre(), 300});
    move({100, 300});
    // Qt sends this event when a widget loses the mouse grab. It must end the drag, so that the
    // release that follows counts as one without a press.
    QEvent ungrab(QEvent::UngrabMouse);
    QCoreApplication::sendEvent(m_split, &ungrab);
    QVERIFY(!m_split->Dragging());
    release({100, 300});
    QCOMPARE(m_split->Split(), 50);
    QVERIFY(!m_split->findChild<QRubberBand*>()->isVisible());
}

void SplitWindowTest::fixedSizingKeepsPaneOneOnResize() {
    m_split->SetFixed(true);
    QCOMPARE(m_pane1->width(), 400); // split × parent client width ÷ 100, taken now
    m_parent->resize(1200, 600);
    m_split->setGeometry(0, 0, 1200, 600);
    // Pane 1 keeps the 400 pixels taken when sizing became fixed, and pane 2 gets all the added
    // width. right() is the last pixel inside, hence 1199 for a width of 1200.
    QCOMPARE(m_pane1->width(), 400);
    QCOMPARE(m_pane2->geometry().right(), 1199);
}

void SplitWindowTest::proportionalSizingGrowsBothPanes() {
    m_parent->resize(1200, 600);
    m_split->setGeometry(0, 0, 1200, 600);
    QCOMPARE(m_pane1->width(), 600);
    QCOMPARE(m_pane2->width(), 600 - m_split->BarThickness());
}

void SplitWindowTest::orientationKeepsThirtyPerCent() {
    press({barCentre(), 300});
    release({240, 300});
    QCOMPARE(m_split->Split(), 30);
    m_split->ToggleOrientation();
    QVERIFY(!m_split->SideBySide());
    QCOMPARE(m_split->Split(), 30);
    // The per cent is kept, not the pixels: 240 of 800 is 30, and 30 per cent of the height of 600
    // is 180. Toggling back gives 240 again.
    QCOMPARE(m_pane1->geometry(), QRect(0, 0, 800, 180));
    QCOMPARE(m_pane2->y(), 180 + m_split->BarThickness());
    QCOMPARE(m_split->cursor().shape(), Qt::SizeVerCursor);
    m_split->ToggleOrientation();
    QCOMPARE(m_pane1->geometry(), QRect(0, 0, 240, 600));
}

void SplitWindowTest::wideWindowArithmeticDoesNotOverflow() {
    m_parent->resize(3840, 600);
    m_split->setGeometry(0, 0, 3840, 600);
    press({barCentre(), 300});
    release({2880, 300});
    // 2880 × 100 is 288000, more than 16 bits hold, before the division by 3840.
    QCOMPARE(m_split->Split(), 75);
    QCOMPARE(m_pane1->width(), 2880);
}

QTEST_MAIN(SplitWindowTest)
#include "split_window_test.moc"
