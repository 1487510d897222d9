/*
 * Checks a grid made of a painted header strip and a row list below it: measurements, painting,
 * column resizing, cell access, data transfer and notifications. Every test gets a new grid inside
 * an owner window that records mouse buttons reaching it. Columns are added first and then laid
 * out, by LayoutColumns or by a paint, and only after that are the header rectangles and the
 * extent valid. Painting is judged by pixels of a grabbed image, and header dragging by mouse
 * events given in client coordinates.
 */
#include "controls/browse/t_browse.h"
#include "controls/browse/t_browse_list.h"

#include <QFontInfo>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The parent of the grid; records the mouse presses that reach it.
class Owner : public QWidget {
public:
    // Positions are in the owner's own coordinates, so forwarded events can be checked for correct
    // mapping.
    std::vector<std::pair<QEvent::Type, QPoint>> mouse;

protected:
    // QWidget's default double-click handler calls this one too, so a double-click that leaks
    // through is also recorded, under its own type.
    void mousePressEvent(QMouseEvent* e) override {
        mouse.emplace_back(e->type(), e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        mouse.emplace_back(e->type(), e->position().toPoint());
    }
};

} // namespace

class BrowseTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void measuresFromTheBoldHeaderFont();
    void columnWidthsAreCharacters_data();
    void columnWidthsAreCharacters();
    void headerCellsAreRaisedFramesWithNavyTitles();
    void titleWrapsOnlyWithTheWordBreakFlag_data();
    void titleWrapsOnlyWithTheWordBreakFlag();
    void noVisibleColumnsPaintAnEmptyStrip();
    void extentGrowsButNeverShrinksWhileScrolling();
    void scrolledHeaderMovesWithTheRows();
    void resizeByDraggingAnEdge_data();
    void resizeByDraggingAnEdge();
    void zeroWidthColumnCanBeGrabbedAgain();
    void resizeUnderAHorizontalScroll();
    void cellOperationsReturnValues();
    void hiddenColumnTakesNoSpaceButKeepsItsCells();
    void rowsShowCellsAtTheHeaderPositions();
    void transferRoundTrip_data();
    void transferRoundTrip();
    void transferSetDropsUnknownCells();
    void notifiesSelectionChangesAndDoubleClicks();
    void rightButtonOnTheHeaderReachesTheOwner();
    void leftButtonOnTheHeaderStaysWithTheGrid_data();
    void columnWidthsAreReadAndSetTogether_data();
    void columnWidthsAreReadAndSetTogether();
    void cellTextWidthFitsThatManyCharacters();
    void leftButtonOnTheHeaderStaysWithTheGrid();

private:
    void addIngredientColumns();
    void fill(int rows);
    QImage render() const;
    void mouse(QEvent::Type type, const QPoint& clientPoint, Qt::MouseButton button,
               Qt::MouseButtons buttons);

    Owner* owner = nullptr;
    // A child of the owner, which deletes it; cleanup only clears the pointer.
    TBrowse* grid = nullptr;
};

// Runs before every test function. The grid starts without columns or rows, and its position (10,
// 10) differs from the owner's origin, so a missing coordinate conversion shows up.
void BrowseTest::init() {
    owner = new Owner;
    owner->resize(700, 400);
    grid = new TBrowse(owner, 193, 10, 10, 600, 300);
    owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(owner));
}

void BrowseTest::cleanup() {
    delete owner;
    owner = nullptr;
    grid = nullptr;
}

// The first column is hidden, so Headers()[0] takes no space and Headers()[1], "Name", is the
// first one on screen. At 8 pixels a character the widths are 8, 176, 64 and 48.
void BrowseTest::addIngredientColumns() {
    grid->AddColumn(1, "Type", 1, false);
    grid->AddColumn(2, "Name", 22, true);
    grid->AddColumn(3, "Category", 8, true);
    grid->AddColumn(4, "Prot %", 6, true);
}

void BrowseTest::fill(int rows) {
    for (int i = 0; i < rows; ++i) {
        // AddRow returns the new row's index, which equals i only if the grid was empty before.
        QVERIFY(grid->AddRow() == i);
        // Row -1 means the last row. A column the grid lacks makes the call return 0 and change
        // nothing, so this helper also serves grids without columns 1 and 3.
        grid->SetCellText(1, "I", -1);
        grid->SetCellText(2, QString("Food %1").arg(i), -1);
        grid->SetCellText(3, "Cat", -1);
    }
}

QImage BrowseTest::render() const {
    // The fixed pixel format gives opaque pixels that compare directly with qRgb values. Grabbing
    // also paints the grid, which lays out the columns and computes the scroll offset.
    return grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Mouse events on the grid, in its client coordinates.
void BrowseTest::mouse(QEvent::Type type, const QPoint& clientPoint, Qt::MouseButton button,
                       Qt::MouseButtons buttons) {
    // Client coordinates begin inside the frame, while Qt counts from the widget's outer corner,
    // so the frame's offset is added.
    const QPoint local = clientPoint + grid->contentsRect().topLeft();
    QMouseEvent event(type, local, grid->mapToGlobal(local), button, buttons, Qt::NoModifier);
    // Goes through the application and not straight to a handler, so an event the grid ignores
    // travels on to the owner.
    QApplication::sendEvent(grid, &event);
}

void BrowseTest::measuresFromTheBoldHeaderFont() {
    QCOMPARE(QFontInfo(grid->CellFont()).family(), QStringLiteral("Liberation Mono"));
    QVERIFY(grid->HeaderFont().bold());
    QCOMPARE(grid->HeaderFont().pixelSize(), grid->CellFont().pixelSize());
    const QFontMetrics m(grid->HeaderFont());
    // The strip is one line of the bold font plus 4 pixels.
    QCOMPARE(grid->HeaderHeight(),
             m.boundingRect(QRect(), Qt::AlignCenter | Qt::TextSingleLine, "Abc").height() + 4);
    // Halfway between average and widest character, rounded down: an average of 7 and a maximum of
    // 10 give 17 / 2 = 8.
    QCOMPARE(grid->CharUnit(), (m.averageCharWidth() + m.maxWidth()) / 2);
    // The list lies below the strip, full width; rows are one line of the default font.
    QCOMPARE(grid->List()->geometry(),
             QRect(grid->contentsRect().left(), grid->contentsRect().top() + grid->HeaderHeight(),
                   grid->contentsRect().width(),
                   grid->contentsRect().height() - grid->HeaderHeight()));
    const QFontMetrics def(QApplication::font());
    // QFontMetrics::height() leaves out the leading, so it is added separately. The rows are
    // measured with the application font, not with the cell font.
    QCOMPARE(grid->List()->ItemHeight(), def.height() + def.leading());
}

void BrowseTest::columnWidthsAreCharacters_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("chars");
    QTest::addColumn<int>("expectedChars");
    QTest::newRow("twenty-two characters") << "Name" << 22 << 22;
    // A negative count is replaced by the title's length, 8 for "Category"; zero is taken
    // literally and leaves a column without text area.
    QTest::newRow("negative takes the title length") << "Category" << -1 << 8;
    QTest::newRow("zero") << "Type" << 0 << 0;
}

void BrowseTest::columnWidthsAreCharacters() {
    QFETCH(QString, title);
    QFETCH(int, chars);
    QFETCH(int, expectedChars);
    grid->AddColumn(7, title, chars, true);
    // The rectangles are stale until the columns are laid out, so this must come before they are
    // read.
    grid->LayoutColumns();
    const THeader& h = grid->Headers().front();
    QCOMPARE(int(h.width), expectedChars * grid->CharUnit());
    // Text area plus 2 pixels either side and a 1-pixel gap.
    QCOMPARE(h.rect.right - h.rect.left + 1, h.width + 5);
}

void BrowseTest::headerCellsAreRaisedFramesWithNavyTitles() {
    addIngredientColumns();
    // Rendering comes before the rectangle is copied, because it is the paint that lays out the
    // columns here.
    const QImage image = render();
    const QPoint origin = grid->contentsRect().topLeft();
    const THeader& name = grid->Headers()[1];
    const TRect r = name.rect;
    auto at = [&](int x, int y) { return image.pixel(origin.x() + x, origin.y() + y); };
    const QRgb white = qRgb(255, 255, 255);
    const QRgb dark = QColor(Qt::darkGray).rgb();
    // The frame covers left to right - 1; rect.right itself is the gap. White runs along the top
    // and left, dark along the bottom and right, and dark wins the two corners where they meet.
    QCOMPARE(at(r.left, r.top), white);
    QCOMPARE(at(r.left, r.bottom - 2), white);
    QCOMPARE(at(r.right - 2, r.top), white);
    QCOMPARE(at(r.right - 1, r.top), dark);
    QCOMPARE(at(r.left, r.bottom - 1), dark);
    QCOMPARE(at(r.right - 1, r.bottom - 1), dark);
    // The title is navy, in the bold font, somewhere inside the frame.
    int navy = 0;
    // Two pixels are skipped on every side to stay clear of the frame. Only pure navy counts, and
    // blended glyph edges do not, so a low threshold is used instead of an exact number.
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x)
            navy += at(x, y) == qRgb(0, 0, 128);
    QVERIFY(navy > 10);
    // Right of the last column the strip is light gray.
    const int afterLast = grid->Headers().back().rect.right + 3;
    QCOMPARE(at(afterLast, 3), qRgb(192, 192, 192));

    // Colours keep red in the lowest byte. The default 0x00800000 therefore has 128 in blue, which
    // is the navy counted above.
    QCOMPARE(grid->SetColumnColor(2, 0x000000FF), 1); // red, as 0x00BBGGRR
    const QImage red = render();
    int reds = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x)
            reds += red.pixel(origin.x() + x, origin.y() + y) == qRgb(255, 0, 0);
    QVERIFY(reds > 10);
}

void BrowseTest::titleWrapsOnlyWithTheWordBreakFlag_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("several lines") << 0x00 << false;
    QTest::newRow("several lines, word break") << 0x10 << true;
    // 0x30 is the word break flag 0x10 together with 0x20 for a single line, and the single line
    // takes precedence.
    QTest::newRow("single line, word break ignored") << 0x30 << false;
}

void BrowseTest::titleWrapsOnlyWithTheWordBreakFlag() {
    QFETCH(int, format);
    QFETCH(bool, wraps);
    // Four characters of width cannot hold a 15-character title on one line, so wrapping makes a
    // visible difference.
    grid->AddColumn(2, "Aaa Bbb Ccc Ddd", 4, true);
    QCOMPARE(grid->SetColumnFormat(2, quint16(format)), 1);
    // Leaves room for further lines, so that a wrapped title is not simply cut off below the
    // first.
    grid->SetHeaderHeight(80);
    grid->resize(grid->width(), grid->height() + 1); // moves the rows below the taller strip
    const QImage image = render();
    const QPoint origin = grid->contentsRect().topLeft();
    const TRect r = grid->Headers()[0].rect;
    // Below the first line of the title, inside the frame.
    const int below = r.top + 2 + QFontMetrics(grid->HeaderFont()).height() + 2;
    int ink = 0;
    for (int y = below; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x)
            ink += image.pixel(origin.x() + x, origin.y() + y) == qRgb(0, 0, 128);
    QCOMPARE(ink > 0, wraps);
}

void BrowseTest::noVisibleColumnsPaintAnEmptyStrip() {
    // The grid has a column, but a hidden one, so this is a different case from having none.
    grid->AddColumn(1, "Type", 1, false);
    const QImage image = render();
    const QPoint origin = grid->contentsRect().topLeft();
    for (int y = 0; y < grid->HeaderHeight(); ++y)
        for (int x = 0; x < grid->contentsRect().width(); x += 7)
            QCOMPARE(image.pixel(origin.x() + x, origin.y() + y), qRgb(192, 192, 192));
    QCOMPARE(grid->Extent(), 0);
    QCOMPARE(grid->List()->horizontalScrollBar()->maximum(), 0);
}

void BrowseTest::extentGrowsButNeverShrinksWhileScrolling() {
    grid->AddColumn(2, "Name", 22, true);
    grid->AddColumn(9, "Vitae", 100, true);
    grid->LayoutColumns();
    // The right edge is inclusive, so the total is one more. At a unit of 8 the columns take 181
    // and 805 pixels, 986 in all.
    const int total = grid->Headers().back().rect.right + 1;
    const int width = grid->List()->viewport()->width();
    QVERIFY(total > width);
    QCOMPARE(grid->Extent(), total);
    QCOMPARE(grid->List()->HorizontalExtent(), total);
    // The scroll bar counts in percent: its range is 0 to 100 however wide the columns are.
    QCOMPARE(grid->List()->horizontalScrollBar()->maximum(), 100);

    grid->List()->SetHorizontalPosition(30);
    // Widths are in characters here. At a unit of 8 the columns now need 906 pixels, still more
    // than the viewport, so the extent keeps its old 986 and the scroll position does not jump.
    grid->SetColumnWidth(9, 90); // narrower, still too wide
    grid->LayoutColumns();
    QCOMPARE(grid->Extent(), total);
    QCOMPARE(grid->List()->HorizontalPosition(), 30);

    // At a unit of 8 this needs 181 + 85 = 266 pixels. Once everything fits the extent does
    // shrink, and the position must return to 0, or the rows would stay shifted with no bar to
    // move them back.
    grid->SetColumnWidth(9, 10); // everything fits now
    grid->LayoutColumns();
    QCOMPARE(grid->Extent(), grid->Headers().back().rect.right + 1);
    QCOMPARE(grid->List()->HorizontalPosition(), 0);
    QCOMPARE(grid->List()->horizontalScrollBar()->maximum(), 0);
    QVERIFY(!grid->List()->horizontalScrollBar()->isVisible());
}

void BrowseTest::scrolledHeaderMovesWithTheRows() {
    grid->AddColumn(2, "Name", 22, true);
    grid->AddColumn(9, "Vitae", 100, true);
    fill(3);
    grid->LayoutColumns();
    grid->List()->SetHorizontalPosition(50);
    const QImage image = render();
    const int w = grid->List()->viewport()->width();
    // The position is a percentage of the part that does not fit, cut to whole pixels. An extent
    // of 986 over a viewport of 586 leaves 400, so position 50 shifts by 200.
    const int offset = int(50 * ((grid->Extent() - w) / 100.0L));
    // Header and list hold the offset separately, and both must agree or titles and cells would
    // drift apart. The render above has to come first.
    QCOMPARE(grid->ScrollOffsetValue(), offset);
    QCOMPARE(grid->List()->ScrollOffset(), offset);
    // The white left edge of the second column's frame, shifted left by the offset.
    const QPoint origin = grid->contentsRect().topLeft();
    const int x = grid->Headers()[1].rect.left - offset;
    QVERIFY(x > 0 && x < w);
    // Read from right to left: the second column's white edge, the gap at the first column's
    // rect.right, then the first column's dark side at right - 1.
    QCOMPARE(image.pixel(origin.x() + x, origin.y() + 5), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(origin.x() + x - 1, origin.y() + 5), qRgb(192, 192, 192)); // the gap
    QCOMPARE(image.pixel(origin.x() + x - 2, origin.y() + 5), QColor(Qt::darkGray).rgb());
}

void BrowseTest::resizeByDraggingAnEdge_data() {
    QTest::addColumn<int>("pressDx");   // press, from the Category column's right edge
    QTest::addColumn<int>("releaseDx"); // release, from the same edge
    QTest::addColumn<bool>("grabs");
    QTest::addColumn<int>("widthChange"); // -1000: becomes -4
    QTest::newRow("press on the edge, wider") << 0 << 30 << true << 30;
    // The change is measured from the edge and not from the press: pressed at -1 and released at
    // -20, the column loses 20 pixels, not 19.
    QTest::newRow("press a pixel left, narrower") << -1 << -20 << true << -20;
    QTest::newRow("press a pixel right") << 1 << 10 << true << 10;
    // The edge can be caught one pixel to either side; two pixels off is a miss, and the same drag
    // then changes nothing.
    QTest::newRow("press two pixels off") << -2 << 30 << false << 0;
    // A release within one pixel of the edge counts as a click and leaves the width alone.
    QTest::newRow("release a pixel right of the edge") << 0 << 1 << true << 0;
    QTest::newRow("release a pixel left of the edge") << 0 << -1 << true << 0;
    QTest::newRow("past the left edge") << 0 << -500 << true << -1000;
}

void BrowseTest::resizeByDraggingAnEdge() {
    QFETCH(int, pressDx);
    QFETCH(int, releaseDx);
    QFETCH(bool, grabs);
    QFETCH(int, widthChange);
    addIngredientColumns();
    grid->LayoutColumns();
    // The reference is kept across the whole drag and compared by address, so the header objects
    // must stay in place while the columns are laid out again.
    const THeader& category = grid->Headers()[2];
    const int before = category.width;
    const int edge = category.rect.right;
    const int y = grid->HeaderHeight() / 2;

    mouse(QEvent::MouseButtonPress, {edge + pressDx, y}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(grid->Grabbed() == &category, grabs);
    QCOMPARE(grid->IsDragging(), grabs);
    mouse(QEvent::MouseMove, {edge + releaseDx, y}, Qt::NoButton, Qt::LeftButton);
    if (grabs) {
        QVERIFY(grid->List()->IsResizeLineShown());
        // The list draws the line at the pointer and down to its bottom edge. Nothing is scrolled
        // here, so header and list share the same x.
        QCOMPARE(grid->List()->ResizeLine().x1(), edge + releaseDx);
        QCOMPARE(grid->List()->ResizeLine().y2(), grid->List()->viewport()->rect().bottom());
    }
    mouse(QEvent::MouseButtonRelease, {edge + releaseDx, y}, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!grid->List()->IsResizeLineShown());
    // Runs for the missed grabs too: whatever the press did, a release must leave no grabbed
    // column and no line behind.
    QCOMPARE(grid->Grabbed(), nullptr);
    QVERIFY(!grid->IsDragging());
    // The smallest width is -4. As right = left + width + 4, the rectangle is then a single pixel
    // wide with both edges equal, and not turned inside out.
    QCOMPARE(int(category.width), widthChange == -1000 ? -4 : before + widthChange);
    if (widthChange == -1000)
        QCOMPARE(category.rect.right, category.rect.left);
    else
        QCOMPARE(category.rect.right, edge + widthChange);
}

void BrowseTest::zeroWidthColumnCanBeGrabbedAgain() {
    addIngredientColumns();
    grid->LayoutColumns();
    const THeader& name = grid->Headers()[1];
    const int y = grid->HeaderHeight() / 2;
    mouse(QEvent::MouseButtonPress, {name.rect.right, y}, Qt::LeftButton, Qt::LeftButton);
    // "Name" starts at x = 0, so -50 lies before its left edge and the width stops at -4, with its
    // right edge at 0.
    mouse(QEvent::MouseButtonRelease, {-50, y}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(int(name.width), -4);
    // Its edge now meets the next column's left edge: the press takes the leftmost.
    QCOMPARE(grid->Headers()[2].rect.left, name.rect.right + 1);
    // x = 1 is one pixel beyond the collapsed column's edge and so within reach. If it could not
    // be caught there, the user could not widen the column again.
    mouse(QEvent::MouseButtonPress, {name.rect.right + 1, y}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(grid->Grabbed(), &name);
    mouse(QEvent::MouseButtonRelease, {60, y}, Qt::LeftButton, Qt::NoButton);
    // Released at 60 with the left edge at 0: 60 - 0 - 4 = 56.
    QCOMPARE(int(name.width), 56);
}

void BrowseTest::resizeUnderAHorizontalScroll() {
    grid->AddColumn(2, "Name", 22, true);
    grid->AddColumn(9, "Vitae", 100, true);
    // A third column puts the middle one's edge inside the strip's contents and not at their very
    // end.
    grid->AddColumn(10, "PQList", 15, true);
    grid->LayoutColumns();
    grid->List()->SetHorizontalPosition(40);
    render(); // a paint computes the offset
    const int offset = grid->ScrollOffsetValue();
    QVERIFY(offset > 0);
    const THeader& vitae = grid->Headers()[1];
    // Header rectangles are kept unscrolled; the place on screen is the rectangle less the offset.
    const int edge = vitae.rect.right - offset;
    const int before = vitae.width;
    const int y = 3;
    mouse(QEvent::MouseButtonPress, {vitae.rect.right, y}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(grid->Grabbed() != &vitae); // the unscrolled position is not the edge any more
    // Closes the first press, so that no state from it reaches the real drag.
    mouse(QEvent::MouseButtonRelease, {vitae.rect.right, y}, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, {edge, y}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(grid->Grabbed(), &vitae);
    mouse(QEvent::MouseButtonRelease, {edge - 25, y}, Qt::LeftButton, Qt::NoButton);
    // Both ends of the drag are shifted by the same offset, so the change is still 25 pixels.
    QCOMPARE(int(vitae.width), before - 25);
}

void BrowseTest::cellOperationsReturnValues() {
    grid->AddColumn(2, "Name", 22, true);
    // The cell calls return 1 on success and 0 on failure. Row -1 stands for the last row and
    // fails when there are no rows.
    QCOMPARE(grid->SetCellText(2, "x", -1), 0); // no rows
    QCOMPARE(grid->SetCellText(2, "x", 0), 0);
    QCOMPARE(grid->UpdateCellText(2, "x", -1), 0);
    QCOMPARE(grid->AddRow(), 0);
    // A row gets cells for the columns present when it is added. Row 0 therefore has no cell for
    // column 3, and setting or reading it fails, while row 1 has one.
    grid->AddColumn(3, "Category", 8, true); // after the first row
    QCOMPARE(grid->AddRow(), 1);
    QCOMPARE(grid->SetCellText(2, "first", 0), 1);
    QCOMPARE(grid->SetCellText(2, "last", -1), 1);
    QCOMPARE(grid->SetCellText(3, "old row", 0), 0);
    QCOMPARE(grid->SetCellText(3, "new row", 1), 1);
    QCOMPARE(grid->SetCellText(99, "no column", 1), 0);
    QCOMPARE(grid->SetCellText(2, "x", 2), 0);
    // As with SetCellText, -1 is the last row, here row 1, which the reads below confirm.
    QCOMPARE(grid->UpdateCellText(3, "updated", -1), 1);

    // Given a value beforehand to show that a failed read leaves the caller's string alone.
    QString text = "unchanged";
    QCOMPARE(grid->GetCellText(2, text, -1), 0); // -1 is not special here
    QCOMPARE(text, QStringLiteral("unchanged"));
    QCOMPARE(grid->GetCellText(3, text, 0), 0);
    QCOMPARE(grid->GetCellText(2, text, 0), 1);
    QCOMPARE(text, QStringLiteral("first"));
    QCOMPARE(grid->GetCellText(2, text, 1), 1);
    QCOMPARE(text, QStringLiteral("last"));
    QCOMPARE(grid->GetCellText(3, text, 1), 1);
    QCOMPARE(text, QStringLiteral("updated"));

    quint32 colour = 0;
    QCOMPARE(grid->GetColumnColor(2, colour), 1);
    // The colour a column has when none was set.
    QCOMPARE(colour, 0x00800000u);
    QCOMPARE(grid->GetColumnColor(99, colour), 0);
    QCOMPARE(grid->SetColumnWidth(99, 3), 0);
    QCOMPARE(grid->SetColumnVisible(99, false), 0);
    QCOMPARE(grid->SetColumnFormat(99, 0x25), 0);
    // 0 is also the answer for a hidden column, so the result does not tell hidden from unknown.
    QCOMPARE(grid->IsColumnVisible(99), 0);
    grid->DeleteRow(0);
    QCOMPARE(grid->GetRowCount(), 1);
    // A row index past the end is ignored and the remaining row stays.
    grid->DeleteRow(5);
    QCOMPARE(grid->GetRowCount(), 1);
    grid->ClearRows();
    QCOMPARE(grid->GetRowCount(), 0);
}

void BrowseTest::hiddenColumnTakesNoSpaceButKeepsItsCells() {
    addIngredientColumns();
    fill(2);
    grid->LayoutColumns();
    QCOMPARE(grid->IsColumnVisible(1), 0);
    QCOMPARE(grid->Headers()[1].rect.left, 0); // "Name" starts the strip
    QString text;
    QCOMPARE(grid->GetCellText(1, text, 1), 1);
    QCOMPARE(text, QStringLiteral("I"));
    // Changing the visibility does not move anything by itself; the layout call after it does.
    QCOMPARE(grid->SetColumnVisible(1, true), 1);
    grid->LayoutColumns();
    QCOMPARE(grid->Headers()[1].rect.left, grid->Headers()[0].rect.right + 1);
}

void BrowseTest::rowsShowCellsAtTheHeaderPositions() {
    grid->AddColumn(1, "Type", 10, false);
    grid->AddColumn(2, "Name", 10, true);
    grid->AddColumn(3, "Code", 10, true);
    grid->AddRow();
    // A row of wide letters, so that hidden text drawn by mistake would leave plenty of dark
    // pixels to the left.
    grid->SetCellText(1, "WWWWWWWWWW", 0); // hidden: drawn nowhere
    grid->SetCellText(3, "WWWWWWWWWW", 0);
    grid->LayoutColumns(); // as the header paint before the rows does
    // Only the viewport is grabbed, so y counts from the first row and the header strip plays no
    // part.
    const QImage image = grid->List()->viewport()->grab().toImage();
    const QRect row = grid->List()->ItemRect(0);
    const TRect code = grid->Headers()[2].rect;
    auto inkBetween = [&](int from, int to) {
        int ink = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = from; x < to; ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        return ink;
    };
    // Covers two mistakes at once: text of the hidden column, and "Code" drawn as if the empty
    // cell before it took no room.
    QCOMPARE(inkBetween(0, code.left), 0); // the empty Name cell
    QVERIFY(inkBetween(code.left + 1, code.right - 1) > 20);
    // Nothing may spill past the column: its text has to stay within the header's rectangle.
    QCOMPARE(inkBetween(code.right, row.right()), 0);
}

// An empty selection is tried in single and extended style, since "nothing selected" must survive
// the transfer as well and not turn into row 0.
void BrowseTest::transferRoundTrip_data() {
    QTest::addColumn<unsigned>("style");
    QTest::addColumn<QList<int>>("select");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("single") << 0u << QList<int>{3} << QList<int>{3};
    QTest::newRow("single, nothing selected") << 0u << QList<int>{} << QList<int>{};
    QTest::newRow("multiple") << TBrowse::MultipleSelection << QList<int>{1, 3, 4}
                              << QList<int>{1, 3, 4};
    QTest::newRow("extended") << TBrowse::ExtendedSelection << QList<int>{0, 2} << QList<int>{0, 2};
    QTest::newRow("extended, nothing selected")
        << TBrowse::ExtendedSelection << QList<int>{} << QList<int>{};
}

void BrowseTest::transferRoundTrip() {
    QFETCH(unsigned, style);
    QFETCH(QList<int>, select);
    QFETCH(QList<int>, expected);
    auto* source = new TBrowse(owner, 1, 0, 0, 200, 200, style);
    auto* target = new TBrowse(owner, 2, 0, 0, 200, 200, style);
    // Both grids get the same columns, because cells without a matching column are lost when data
    // is set.
    for (TBrowse* b : {source, target}) {
        b->AddColumn(1, "Type", 1, false);
        b->AddColumn(2, "Name", 22, true);
        b->Create();
    }
    for (int i = 0; i < 5; ++i) {
        source->AddRow();
        source->SetCellText(1, "I", -1);
        source->SetCellText(2, QString("Food %1").arg(i), -1);
    }
    for (int row : select) {
        // Style 0 allows one selected row and sets it by index; the other styles switch rows on
        // one at a time.
        if (style == 0)
            source->SetSelIndex(row);
        else
            source->SetSel(row, true);
    }

    TBrowseData data;
    // The result is the size of the data structure, the same in both directions, and says nothing
    // about how many rows were moved.
    QCOMPARE(source->Transfer(data, TransferDirection::Get), int(sizeof(TBrowseData)));
    QCOMPARE(data.rows.size(), std::size_t(5));
    // Hidden columns are transferred too: two cells a row, with "Name" at index 1.
    QCOMPARE(data.rows[4].size(), std::size_t(2));
    QCOMPARE(data.rows[4][1].text, std::string("Food 4"));
    QCOMPARE(QList<int>(data.selIndices.begin(), data.selIndices.end()), expected);

    target->AddRow(); // replaced by the transfer
    QCOMPARE(target->Transfer(data, TransferDirection::Set), int(sizeof(TBrowseData)));
    // 5 and not 6, so setting replaces the rows already there and does not append to them.
    QCOMPARE(target->GetRowCount(), 5);
    QString text;
    QCOMPARE(target->GetCellText(2, text, 2), 1);
    QCOMPARE(text, QStringLiteral("Food 2"));
    std::vector<int> selected;
    target->GetSelIndexes(selected, 10);
    QCOMPARE(QList<int>(selected.begin(), selected.end()), expected);

    // Read back from the target, so a loss in either direction would show. The hidden column's
    // text is compared as well.
    TBrowseData back;
    target->Transfer(back, TransferDirection::Get);
    QCOMPARE(back.selIndices, data.selIndices);
    for (std::size_t r = 0; r < data.rows.size(); ++r)
        for (std::size_t c = 0; c < data.rows[r].size(); ++c)
            QCOMPARE(back.rows[r][c].text, data.rows[r][c].text);
}

void BrowseTest::transferSetDropsUnknownCells() {
    grid->AddColumn(2, "Name", 22, true);
    TBrowseData data;
    data.AddRow();
    data.SetCell(2, "kept");
    // No column has this number; the cell is dropped without making the row or the transfer fail.
    data.SetCell(5, "dropped");
    data.AddRow(true);
    // The row added with true has already entered index 1, so the list is 1, 0. Row 1 ends up
    // selected, which shows that list order decides and not the lower number.
    data.selIndices.push_back(0); // single selection takes the first entry only
    grid->Transfer(data, TransferDirection::Set);
    QCOMPARE(grid->GetRowCount(), 2);
    QString text;
    QCOMPARE(grid->GetCellText(5, text, 0), 0);
    QCOMPARE(grid->GetCellText(2, text, 0), 1);
    QCOMPARE(text, QStringLiteral("kept"));
    QCOMPARE(grid->GetSelIndex(), 1);
}

void BrowseTest::notifiesSelectionChangesAndDoubleClicks() {
    addIngredientColumns();
    fill(5);
    // Attached after the rows are filled, so only notifications caused by the steps below are
    // counted.
    QSignalSpy spy(grid, &TBrowse::notify);
    QWidget* rows = grid->List()->viewport();
    const QPoint row2 = grid->List()->ItemRect(2).center();
    QTest::mouseClick(rows, Qt::LeftButton, {}, row2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), TBrowse::SelChange);
    QCOMPARE(grid->GetSelIndex(), 2);
    QTest::mouseClick(rows, Qt::LeftButton, {}, row2); // no change, no notification
    QCOMPARE(spy.count(), 1);
    // Only the last notification is checked, because a simulated double-click also sends an
    // ordinary click before it.
    QTest::mouseDClick(rows, Qt::LeftButton, {}, row2);
    QCOMPARE(spy.last().at(0).toInt(), TBrowse::DoubleClick);
    // Also sets the row from which the Down key moves on, so the key ends at row 1.
    grid->SetSelIndex(0); // from code: silent
    QCOMPARE(spy.last().at(0).toInt(), TBrowse::DoubleClick);
    grid->setFocus(); // passed on to the rows
    QVERIFY(grid->List()->hasFocus());
    const int before = int(spy.count());
    QTest::keyClick(grid->List(), Qt::Key_Down);
    QCOMPARE(grid->GetSelIndex(), 1);
    // The keyboard notifies just like the mouse, once for one step.
    QCOMPARE(spy.count(), before + 1);
}

void BrowseTest::rightButtonOnTheHeaderReachesTheOwner() {
    addIngredientColumns();
    fill(3);
    const QPoint inStrip(40, grid->HeaderHeight() / 2);
    mouse(QEvent::MouseButtonPress, inStrip, Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, inStrip, Qt::RightButton, Qt::NoButton);
    // The expected point goes from client coordinates to the grid by adding the frame, and then to
    // the owner by adding the grid's position.
    const QPoint expected = grid->mapTo(owner, inStrip + grid->contentsRect().topLeft());
    QCOMPARE(owner->mouse.size(), std::size_t(2));
    QCOMPARE(owner->mouse[0].first, QEvent::MouseButtonPress);
    QCOMPARE(owner->mouse[0].second, expected);
    QCOMPARE(owner->mouse[1].first, QEvent::MouseButtonRelease);
    QTest::mouseClick(grid->List()->viewport(), Qt::RightButton, {},
                      grid->List()->ItemRect(0).center());
    // Still 2: a right click on the rows stays with the list, and only the strip passes it on.
    QCOMPARE(owner->mouse.size(), std::size_t(2));
}

void BrowseTest::leftButtonOnTheHeaderStaysWithTheGrid_data() {
    QTest::addColumn<bool>("onEdge");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("click on a title") << false << false;
    QTest::newRow("double-click on a title") << false << true;
    QTest::newRow("click on a column edge") << true << false;
    QTest::newRow("double-click on a column edge") << true << true;
}

void BrowseTest::leftButtonOnTheHeaderStaysWithTheGrid() {
    // Sent through the application, which passes an event the grid ignores on to its owner.
    QFETCH(bool, onEdge);
    QFETCH(bool, doubleClick);
    addIngredientColumns();
    fill(3);
    grid->LayoutColumns();
    const TRect name = grid->Headers()[1].rect;
    // rect.right is the spot that starts a resize, the middle of the title one that does not;
    // neither may leak to the owner.
    const QPoint at(onEdge ? name.right : (name.left + name.right) / 2, grid->HeaderHeight() / 2);
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    if (doubleClick) {
        // Qt delivers a double-click as press, release, double-click, release, with no second
        // press event, so the grid has to handle the double-click event as well.
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // No button is held, so this move must not continue a drag left over from the clicks.
    mouse(QEvent::MouseMove, at + QPoint(5, 0), Qt::NoButton, Qt::NoButton);
    QCOMPARE(owner->mouse.size(), std::size_t(0));
    QVERIFY(!grid->IsDragging());
}

void BrowseTest::columnWidthsAreReadAndSetTogether_data() {
    QTest::addColumn<QList<int>>("set");
    QTest::addColumn<QList<int>>("expected"); // with 8 pixels a character before
    QTest::newRow("all four") << QList<int>{5, 300, 70, 40} << QList<int>{5, 300, 70, 40};
    // Columns beyond the given list keep their widths: 64 and 48 are the starting values of the
    // last two.
    QTest::newRow("fewer change the first only")
        << QList<int>{9, 120} << QList<int>{9, 120, 64, 48};
    QTest::newRow("more: the rest are dropped")
        << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{1, 2, 3, 4};
    QTest::newRow("none") << QList<int>{} << QList<int>{8, 176, 64, 48};
    // Widths are limited to -4 through 32767. The third value, -4, sits on the limit and passes
    // unchanged.
    QTest::newRow("out of range") << QList<int>{-100, 100000, -4, 32767}
                                  << QList<int>{-4, 32767, -4, 32767};
}

void BrowseTest::columnWidthsAreReadAndSetTogether() {
    QFETCH(QList<int>, set);
    QFETCH(QList<int>, expected);
    addIngredientColumns();
    // Known widths to start from, whatever the font's character unit.
    const std::vector<int> start{8, 176, 64, 48};
    grid->SetColumnWidths(start);
    QCOMPARE(grid->ColumnWidths(), start);
    grid->SetColumnWidths(std::vector<int>(set.begin(), set.end()));
    const std::vector<int> widths = grid->ColumnWidths();
    QCOMPARE(QList<int>(widths.begin(), widths.end()), expected);
    // Laid out at once: the Name column (the first shown) ends at its width + 4.
    QCOMPARE(grid->Headers()[1].rect.right, std::max(-4, expected[1]) + 4);
}

void BrowseTest::cellTextWidthFitsThatManyCharacters() {
    addIngredientColumns();
    const int width = grid->CellTextWidth(40);
    // Measured with M in the cell font, which the rows use, and not with the header's character
    // unit.
    QCOMPARE(width, QFontMetrics(grid->CellFont()).horizontalAdvance(QString(40, 'M')));
    QCOMPARE(grid->CellTextWidth(0), 0);
    // Takes pixels, unlike SetColumnWidth, which takes characters. An unknown column returns 0, as
    // with the other setters.
    QCOMPARE(grid->SetColumnPixelWidth(2, width), 1);
    QCOMPARE(grid->ColumnWidths()[1], width);
    QCOMPARE(grid->SetColumnPixelWidth(99, width), 0);
    // A drag still reads back as the pixels it left.
    grid->LayoutColumns();
    const TRect category = grid->Headers()[2].rect;
    const int before = grid->ColumnWidths()[2];
    const int y = grid->HeaderHeight() / 2;
    mouse(QEvent::MouseButtonPress, {category.right, y}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {category.right + 17, y}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(grid->ColumnWidths()[2], before + 17);
}

// Supplies main() with a QApplication, which the font and widget tests need.
QTEST_MAIN(BrowseTest)
#include "browse_test.moc"
