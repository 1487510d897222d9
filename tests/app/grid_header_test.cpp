/*
 * Drives clicks, double-clicks and edge drags on the food grid's column titles inside a complete
 * main window and checks that the split window around the grid does not react. Each data row gets
 * a new window on a two-food table, since Qt Test runs init and cleanup around every row. The
 * gesture is aimed from the Name column's header rectangle, and the split position and both panes'
 * rectangles taken before it are compared with those after it.
 */
#include "app/t_split_window.h"
#include "app/zeba_main_wndw.h"
#include "app/zeba_panes.h"
#include "ingredients/zeba_browse_win.h"
#include "log/zeba_outliner.h"
#include "platform/message_box.h"
#include "tests/ingredients/ingredient_fixture.h"

#include <QtTest>
#include <memory>

// The food grid's column headers in the real main window: what the pointer does on them stays
// with the grid and never reaches the split window around it.
class GridHeaderTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void headerMouseLeavesTheSplitBar_data();
    void headerMouseLeavesTheSplitBar();

private:
    IngredientFolder m_folder;
    std::unique_ptr<ZebaMainWndw> m_window;
    TSplitWindow* m_split = nullptr;
    ZebaBrowseWin* m_foods = nullptr;
};

void GridHeaderTest::init() {
    QVERIFY(m_folder.Open());
    QVERIFY(m_folder.MakeTable({Food("Apple, raw", 0.3, 13.8, 0.2), Food("Butter", 0.9, 0.1, 81)}));
    // The window writes bin/zeba.ini when it is destroyed, so the folder has to exist by then.
    QVERIFY(QDir().mkpath(m_folder.Path("bin")));
    ZebaPanes panes = MakeZebaPanes();
    m_split = new TSplitWindow(nullptr, panes.log, panes.ingredients, 50, true, false);
    m_window = std::make_unique<ZebaMainWndw>(
        "Zeba", m_split, ShellPaths{m_folder.Path("bin/zeba2"), m_folder.Path("zeba2.lock")});
    MessageBoxRecorder boxes; // the log of zeba.ini may not be there
    m_window->SetUp();
    m_foods = m_window->BrowseWin();
    QVERIFY(m_foods);
    if (QDialog* splash = m_window->Outliner()->Splash())
        splash->close();
    m_window->resize(780, 500);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(m_foods->parentWidget(), m_split);
}

void GridHeaderTest::cleanup() {
    MessageBoxRecorder boxes;
    m_window->close();
    // Goes before the folder is closed, because the destructor still writes zeba.ini there.
    m_window.reset();
    m_folder.Close();
}

void GridHeaderTest::headerMouseLeavesTheSplitBar_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("widthChange"); // of the Name column
    QTest::newRow("click on a title") << "click" << 0;
    QTest::newRow("double-click on a title") << "double" << 0;
    QTest::newRow("drag a column edge wider") << "drag" << 40;
    QTest::newRow("drag a column edge narrower") << "drag" << -30;
}

void GridHeaderTest::headerMouseLeavesTheSplitBar() {
    QFETCH(QString, gesture);
    QFETCH(int, widthChange);
    m_foods->LayoutColumns();
    const THeader* name = nullptr;
    for (const THeader& h : m_foods->Headers()) {
        if (h.id == ZebaBrowseWin::ColName)
            name = &h;
    }
    QVERIFY(name);
    // A copy, since name->width is read again after the gesture and must then show the new width.
    const int before = name->width;
    const int split = m_split->Split();
    const QRect logPane = m_split->Pane(1)->geometry();
    const QRect foodPane = m_split->Pane(2)->geometry();
    // In the grid's widget coordinates: the middle of the title, and the column's right edge.
    const QPoint origin = m_foods->contentsRect().topLeft();
    const int y = m_foods->HeaderHeight() / 2;
    // Header rectangles count from the contents area, so its corner is added: with a corner at (1,
    // 1) and a title from 0 to 200, the pointer goes to x = 101.
    const QPoint title = origin + QPoint((name->rect.left + name->rect.right) / 2, y);
    const QPoint edge = origin + QPoint(name->rect.right, y);

    if (gesture == "click") {
        QTest::mouseClick(m_foods, Qt::LeftButton, {}, title);
    } else if (gesture == "double") {
        QTest::mouseDClick(m_foods, Qt::LeftButton, {}, title);
    } else {
        QTest::mousePress(m_foods, Qt::LeftButton, {}, edge);
        QVERIFY(m_foods->IsDragging());
        // Two steps, so the grid sees a moving pointer: for 40 it goes to +20 and then +40, for
        // -30 to -15 and then -30.
        QTest::mouseMove(m_foods, edge + QPoint(widthChange / 2, 0));
        QTest::mouseMove(m_foods, edge + QPoint(widthChange, 0));
        QTest::mouseRelease(m_foods, Qt::LeftButton, {}, edge + QPoint(widthChange, 0));
    }
    QVERIFY(!m_split->Dragging());
    QCOMPARE(m_split->Split(), split);
    QCOMPARE(m_split->Pane(1)->geometry(), logPane);
    QCOMPARE(m_split->Pane(2)->geometry(), foodPane);
    // A click has a change of 0 and must leave the width alone; a drag by 40 must widen the column
    // by exactly 40 pixels.
    QCOMPARE(int(name->width), before + widthChange);
    QVERIFY(!m_foods->IsDragging());
}

QTEST_MAIN(GridHeaderTest)
#include "grid_header_test.moc"
