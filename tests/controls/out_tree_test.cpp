/*
 * Drives a TOutTree widget with simulated mouse and key events and checks its rows, selection,
 * scroll bars and painted pixels. Before each test a new tree is built with one shared view
 * holding three bitmaps, and afterwards it is deleted. The tests add nodes through small helpers,
 * set expanded flags directly on the nodes where needed, and then call Layout, which turns the
 * node tree into rows. Row numbers are then looked up by node name, so a lookup holds only until
 * the rows change again.
 */
#include "controls/outline/t_out_tree.h"
#include "resources/resource_images.h"
#include "tests/support/text_node.h"

#include <QFontInfo>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

class OutTreeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, and around each data row of a
    // data-driven one, so no nodes or scroll positions carry over.
    void init();
    void cleanup();

    void fontIsCourierNewFourteenPixels();
    void rowHeightIsTheTallerOfBitmapAndText();
    void doubleClickOnAFolderExpandsAndCollapsesNestedRows();
    void doubleClickOnALeafDoesNothing();
    void doubleClickOnAnEmptyFolderOnlySetsItExpanded();
    // Qt Test pairs the two by name: connectors_data fills the table, then connectors runs once
    // per row of it.
    void connectors_data();
    void connectors();
    void higherLevelLineRunsOnOnlyBelowAnOpenSibling();
    void bitmapShowsTheNodeState();
    void userSelectionNotifiesAndCodeSelectionDoesNot();
    void keysMoveTheSelectionAndScrollItIntoView();
    void keysExpandCollapseAndWalkTheTree_data();
    void keysExpandCollapseAndWalkTheTree();
    void rightOnALeafAndLeftAtTheTopScrollSideways();
    void layoutKeepsTheTopRowAndExpandedFolders();
    void horizontalExtentScrollsTheRows();

private:
    TNode* day(const QString& name);
    TNode* branch(TNode* parent, const QString& name);
    TNode* leaf(TNode* parent, const QString& name);
    QPoint rowCentre(int row) const;
    QImage render() const;
    int rowOf(const QString& name) const;

    // Owned by the fixture from init to cleanup. The nodes and the view are reached through it and
    // must not be used after it is deleted.
    TOutTree* tree = nullptr;
    TNodeView* view = nullptr;
};

void OutTreeTest::init() {
    tree = new TOutTree;
    auto v = std::make_unique<TextView>();
    v->SetBitmap(TNodeView::ExpandedBitmap, LoadBitmapResource("OLOPEN"));
    v->SetBitmap(TNodeView::CollapsedBitmap, LoadBitmapResource("OLCLOSE"));
    v->SetBitmap(TNodeView::LeafBitmap, LoadBitmapResource("OLNODE"));
    // The move leaves v empty, so the returned pointer is the one way to reach the view later, for
    // adding nodes and comparing bitmaps.
    view = tree->AddView(std::move(v));
    // The size matters to the scrolling tests: 100 rows must not fit the height, and an extent of
    // 2000 must exceed the width.
    tree->resize(400, 300);
    tree->show();
    // A failure here makes Qt Test skip the test function, so clicks and pixel checks don't run
    // against a window that never appeared.
    QVERIFY(QTest::qWaitForWindowExposed(tree));
}

void OutTreeTest::cleanup() {
    delete tree;
    tree = nullptr;
}

TNode* OutTreeTest::day(const QString& name) {
    // A null parent puts the node at the top level. Siblings show in reverse list order, so
    // inserting at index 0 each time makes rows follow the order of the calls: adding A then B
    // gives the list B, A and the rows A, B.
    return tree->AddBranch(nullptr, std::make_unique<TextNode>(name), view, 0);
}

TNode* OutTreeTest::branch(TNode* parent, const QString& name) {
    return tree->AddBranch(parent, std::make_unique<TextNode>(name), view, 0);
}

TNode* OutTreeTest::leaf(TNode* parent, const QString& name) {
    return tree->AddLeaf(parent, std::make_unique<TextNode>(name), view, 0);
}

QPoint OutTreeTest::rowCentre(int row) const {
    // The point is in viewport coordinates, as the simulated clicks expect. The rectangle is as
    // wide as the horizontal extent, so with an extent of 2000 its centre would lie outside the
    // 400 pixel window; the clicking tests set no extent.
    return tree->RowRect(row).center();
}

QImage OutTreeTest::render() const {
    // Converting to RGB32 makes pixels opaque, so they compare equal to qRgb values and to bitmaps
    // converted the same way.
    return tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int OutTreeTest::rowOf(const QString& name) const {
    for (int i = 0; i < tree->GetCount(); ++i) {
        // The cast holds because the helpers and tests here create only TextNode objects. With
        // duplicate names the first row wins, and a node under a collapsed folder is not found and
        // gives -1.
        if (static_cast<TextNode*>(tree->NodeOfRow(i))->text == name)
            return i;
    }
    return -1;
}

void OutTreeTest::fontIsCourierNewFourteenPixels() {
    QCOMPARE(tree->TreeFont().family(), QStringLiteral("Courier New"));
    // family() on the font returns the requested name, while QFontInfo reports the font really
    // chosen. This check therefore depends on the machine having Liberation Mono as the
    // substitute, and the pixel metrics below rest on that font.
    QCOMPARE(QFontInfo(tree->TreeFont()).family(), QStringLiteral("Liberation Mono"));
    const QFontMetrics metrics(tree->TreeFont());
    QCOMPARE(metrics.height(), 14);
    QCOMPARE(metrics.averageCharWidth(), 7);
}

void OutTreeTest::rowHeightIsTheTallerOfBitmapAndText() {
    day("D");
    // Without a view there is no bitmap to make room for, so this row takes its height from the
    // text alone.
    tree->AddBranch(nullptr, std::make_unique<TextNode>("no view"), nullptr, 0);
    tree->Layout();
    const int text = QFontMetrics(tree->TreeFont()).height();
    // Two pixels are added to the bitmap's height. With a 20 pixel bitmap and 14 pixel text, the
    // row of D is max(14, 22) = 22 high, while the row without a view stays at 14.
    const int bitmap = view->Bitmap(TNodeView::CollapsedBitmap).height() + 2;
    QCOMPARE(tree->RowHeight(rowOf("D")), std::max(text, bitmap));
    QCOMPARE(tree->RowRect(rowOf("D")).height(), std::max(text, bitmap));
    QCOMPARE(tree->RowHeight(rowOf("no view")), text);
}

void OutTreeTest::doubleClickOnAFolderExpandsAndCollapsesNestedRows() {
    TNode* d = day("D");
    TNode* h = branch(d, "Breakfast");
    leaf(h, "Apple");
    leaf(h, "Bread");
    leaf(d, "Milk");
    // The flag is set while the heading is still hidden under a collapsed day, so it adds no rows
    // yet and the count stays 1.
    h->expanded = 1;
    tree->Layout();
    QCOMPARE(tree->GetCount(), 1);

    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rowCentre(0));
    // The expanded heading's own rows come back with it.
    QCOMPARE(tree->GetCount(), 5);
    QCOMPARE(d->expanded, 1);
    // The rows are now D, Breakfast, Apple, Bread, Milk, so Bread stands two below its heading.
    QCOMPARE(rowOf("Bread"), rowOf("Breakfast") + 2);

    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QCOMPARE(tree->GetCount(), 1);
    QCOMPARE(d->expanded, 0);
    // Collapsing the day also clears the flags of folders inside it. That is why the next double
    // click brings back just D, Breakfast and Milk, 3 rows instead of 5.
    QCOMPARE(h->expanded, 0);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QCOMPARE(tree->GetCount(), 3);
}

void OutTreeTest::doubleClickOnALeafDoesNothing() {
    TNode* d = day("D");
    TNode* apple = leaf(d, "Apple");
    d->expanded = 1;
    tree->Layout();
    QSignalSpy clicks(tree, &TOutTree::doubleClicked);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rowCentre(rowOf("Apple")));
    QCOMPARE(tree->GetCount(), 2);
    QCOMPARE(apple->expanded, 0);
    QCOMPARE(tree->SelectedNode(), apple);
    // The signal is sent for a leaf too, once per double click, although no row is added or
    // removed and the flag stays 0.
    QCOMPARE(clicks.count(), 1);
}

void OutTreeTest::doubleClickOnAnEmptyFolderOnlySetsItExpanded() {
    TNode* d = day("D");
    tree->Layout();
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rowCentre(0));
    // The flag flips even with no children to show, unlike on a leaf, where it stays 0.
    QCOMPARE(d->expanded, 1);
    QCOMPARE(tree->GetCount(), 1);
}

void OutTreeTest::connectors_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("lineRunsOnBelow");
    // Added at index 0 each, so "Milk" (added last) is at index 0: shown last, with a corner.
    QTest::newRow("corner for the last sibling") << "Milk" << false;
    QTest::newRow("tee for an earlier sibling") << "Apple" << true;
}

void OutTreeTest::connectors() {
    QFETCH(QString, name);
    QFETCH(bool, lineRunsOnBelow);
    TNode* d = day("D");
    leaf(d, "Apple");
    leaf(d, "Milk");
    d->expanded = 1;
    tree->Layout();
    // Pins the order D, Apple, Milk, on which the corner and tee expectations depend.
    QCOMPARE(rowOf("Milk"), 2);

    const QImage image = render();
    const QRect r = tree->RowRect(rowOf(name));
    const int bw = view->Bitmap(TNodeView::LeafBitmap).width();
    // A child's connector is drawn in the column of its parent's level, at half a bitmap's width:
    // with 20 pixel bitmaps, 10 pixels from the row's left edge.
    const int x = r.left() + bw / 2; // level 0
    // The row's vertical middle, rounded down. For a row with top 22 and height 22 it is (22 + 22
    // + 22) / 2 = 33, and r.bottom() is 43, the last pixel line inside the row.
    const int middle = (r.top() + r.top() + r.height()) / 2;
    const QRgb line = qRgb(0, 0, 0);
    const QRgb background = tree->palette().color(QPalette::Base).rgb();
    QCOMPARE(image.pixel(x, r.top()), line);
    QCOMPARE(image.pixel(x, middle), line);
    QCOMPARE(image.pixel(x + 1, middle), line); // the arm towards the bitmap
    QCOMPARE(image.pixel(x, r.bottom()), lineRunsOnBelow ? line : background);
    // One pixel under the middle is enough to tell the two shapes apart: a corner ends exactly at
    // the middle, a tee goes on to the bottom.
    QCOMPARE(image.pixel(x, middle + 1), lineRunsOnBelow ? line : background);
    // The arm points only towards the bitmap, so the pixel left of the line must stay background.
    QCOMPARE(image.pixel(x - 1, middle), background);
}

void OutTreeTest::higherLevelLineRunsOnOnlyBelowAnOpenSibling() {
    TNode* d = day("D");
    TNode* breakfast = branch(d, "Breakfast");
    TNode* supper = branch(d, "Supper"); // index 0: shown last
    leaf(breakfast, "Apple");
    leaf(supper, "Cheese");
    // With all three folders open the rows are D, Breakfast, Apple, Supper, Cheese, which puts
    // both leaves at depth 2 with two connector columns each.
    d->expanded = breakfast->expanded = supper->expanded = 1;
    tree->Layout();

    const QImage image = render();
    const int bw = view->Bitmap(TNodeView::LeafBitmap).width();
    const QRect apple = tree->RowRect(rowOf("Apple"));
    const QRect cheese = tree->RowRect(rowOf("Cheese"));
    const int level0 = apple.left() + bw / 2;
    const QRgb line = qRgb(0, 0, 0);
    const QRgb background = tree->palette().color(QPalette::Base).rgb();
    // Breakfast has Supper shown below it: its level carries a line through Apple's row.
    QCOMPARE(image.pixel(level0, apple.top()), line);
    QCOMPARE(image.pixel(level0, apple.bottom()), line);
    // Supper is the last shown: nothing at that level in Cheese's row.
    QCOMPARE(image.pixel(level0, cheese.top()), background);
    QCOMPARE(image.pixel(level0, cheese.bottom()), background);
    // Both entries are the only (last) children: corners at level 1.
    const int level1 = level0 + tree->Indent();
    QCOMPARE(image.pixel(level1, apple.top()), line);
    QCOMPARE(image.pixel(level1, apple.bottom()), background);
}

void OutTreeTest::bitmapShowsTheNodeState() {
    TNode* d = day("D");
    leaf(d, "Apple");
    tree->Layout();
    const QImage closed = view->Bitmap(TNodeView::CollapsedBitmap).toImage();
    const QImage open = view->Bitmap(TNodeView::ExpandedBitmap).toImage();
    const QImage page = view->Bitmap(TNodeView::LeafBitmap).toImage();
    QCOMPARE(closed.size(), QSize(20, 20));
    // The comparisons below can tell a wrong bitmap from the right one only if the images differ.
    QVERIFY(closed != open && open != page);

    // Renders anew on each call, so it sees the effect of Expand. The bitmap starts at the node's
    // depth times the indent and is centred vertically: in a row 22 high it begins (22 - 20) / 2 =
    // 1 pixel below the top.
    auto bitmapOfRow = [&](int row) {
        const QRect r = tree->RowRect(row);
        const int left = r.left() + tree->NodeOfRow(row)->depth * tree->Indent();
        return render().copy(left, r.top() + (r.height() - 20) / 2, 20, 20);
    };
    QCOMPARE(bitmapOfRow(0), closed.convertToFormat(QImage::Format_RGB32));
    tree->Expand(0);
    QCOMPARE(bitmapOfRow(0), open.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(bitmapOfRow(1), page.convertToFormat(QImage::Format_RGB32));
}

void OutTreeTest::userSelectionNotifiesAndCodeSelectionDoesNot() {
    day("A");
    day("B");
    tree->Layout();
    QSignalSpy spy(tree, &TOutTree::selectionChanged);
    // Selecting from code changes the row silently. It also leaves row 1 selected, so that the
    // click on row 0 is a real change.
    tree->SetSelIndex(1);
    QCOMPARE(spy.count(), 0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QCOMPARE(spy.count(), 1);
    // The signal's first argument is the newly selected row.
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    // Clicking the row that is already selected sends nothing more, so the count stays at 1.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QCOMPARE(spy.count(), 1);
}

void OutTreeTest::keysMoveTheSelectionAndScrollItIntoView() {
    for (int i = 0; i < 100; ++i)
        day(QString::number(i));
    tree->Layout();
    tree->setFocus();
    QSignalSpy spy(tree, &TOutTree::selectionChanged);
    // Layout leaves nothing selected, so the first Down picks row 0 instead of moving on from one.
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->GetSelIndex(), 0);
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->GetSelIndex(), 1);
    QTest::keyClick(tree, Qt::Key_End);
    QCOMPARE(tree->GetSelIndex(), 99);
    QVERIFY(tree->GetTopIndex() > 0);
    QVERIFY(!tree->RowRect(99).isEmpty());
    // QRect::bottom() is the last pixel line inside the row, so it must be strictly less than the
    // height for the row to be fully visible.
    QVERIFY(tree->RowRect(99).bottom() < tree->viewport()->height());
    // Scrolled no further than needed: one more row above would push the last one out.
    const int top = tree->GetTopIndex();
    // bottom() + 1 is the height used by the rows in view. With rows 22 high in about 300 pixels,
    // 13 rows take 286 and a 14th would need 308, so the top row should be 87.
    QVERIFY(tree->RowRect(99).bottom() + 1 + tree->RowHeight(top - 1) > tree->viewport()->height());
    QTest::keyClick(tree, Qt::Key_PageUp);
    QVERIFY(tree->GetSelIndex() < 99);
    QVERIFY(!tree->RowRect(tree->GetSelIndex()).isEmpty());
    QTest::keyClick(tree, Qt::Key_Home);
    QCOMPARE(tree->GetSelIndex(), 0);
    QCOMPARE(tree->GetTopIndex(), 0);
    // Each of the five key presses moved the selection, and each is reported exactly once.
    QCOMPARE(spy.count(), 5);
}

void OutTreeTest::keysExpandCollapseAndWalkTheTree_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("selected");  // before the key
    QTest::addColumn<QString>("after");     // selected after it
    QTest::addColumn<QStringList>("rows");  // shown after it
    QTest::addColumn<int>("notifications"); // of the selection
    // The rows before the key is pressed: the day is open and Breakfast is collapsed. Cases that
    // don't expand or collapse anything expect this list again.
    const QStringList open{"D", "Breakfast", "Milk"};
    const QStringList breakfastOpen{"D", "Breakfast", "Apple", "Bread", "Milk"};
    QTest::newRow("Right expands a collapsed folder") << int(Qt::Key_Right) << false << "Breakfast"
                                                      << "Breakfast" << breakfastOpen << 0;
    QTest::newRow("Right on an expanded folder goes to its first line")
        << int(Qt::Key_Right) << false << "D"
        << "Breakfast" << open << 1;
    // The selected row itself survives the collapse, so the selection doesn't change and no
    // notification is due.
    QTest::newRow("Left collapses an expanded folder") << int(Qt::Key_Left) << false << "D"
                                                       << "D" << QStringList{"D"} << 0;
    QTest::newRow("Left on a collapsed folder goes to its parent")
        << int(Qt::Key_Left) << false << "Breakfast"
        << "D" << open << 1;
    QTest::newRow("Left on a leaf goes to its parent") << int(Qt::Key_Left) << false << "Milk"
                                                       << "D" << open << 1;
    QTest::newRow("keypad + expands") << int(Qt::Key_Plus) << true << "Breakfast"
                                      << "Breakfast" << breakfastOpen << 0;
    QTest::newRow("keypad - collapses") << int(Qt::Key_Minus) << true << "D"
                                        << "D" << QStringList{"D"} << 0;
    QTest::newRow("keypad + on a leaf does nothing") << int(Qt::Key_Plus) << true << "Milk"
                                                     << "Milk" << open << 0;
    QTest::newRow("keypad - on a collapsed folder does nothing")
        << int(Qt::Key_Minus) << true << "Breakfast"
        << "Breakfast" << open << 0;
}

void OutTreeTest::keysExpandCollapseAndWalkTheTree() {
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(QString, selected);
    QFETCH(QString, after);
    QFETCH(QStringList, rows);
    QFETCH(int, notifications);
    // Each added at index 0, and index 0 is shown last.
    TNode* d = day("D");
    TNode* breakfast = branch(d, "Breakfast");
    leaf(d, "Milk");
    leaf(breakfast, "Apple");
    leaf(breakfast, "Bread");
    d->expanded = 1;
    tree->Layout();
    tree->SetSelIndex(rowOf(selected));
    tree->setFocus();
    // Created after the selection is set up, so only what the key press causes is counted.
    QSignalSpy spy(tree, &TOutTree::selectionChanged);
    // The modifier is what marks plus and minus as keypad keys.
    QTest::keyClick(tree, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QStringList shown;
    for (int row = 0; row < tree->GetCount(); ++row)
        shown << static_cast<TextNode*>(tree->NodeOfRow(row))->text;
    QCOMPARE(shown, rows);
    // The row is looked up after the key, since rows may have moved. Comparing the rows first
    // matters: rowOf gives -1 for a name not shown, which would also match a lost selection.
    QCOMPARE(tree->GetSelIndex(), rowOf(after));
    QCOMPARE(int(spy.count()), notifications);
}

void OutTreeTest::rightOnALeafAndLeftAtTheTopScrollSideways() {
    TNode* d = day("D");
    leaf(d, "Milk");
    d->expanded = 1;
    tree->Layout();
    // Gives the horizontal scroll bar a range; without one the sideways keys could not move it.
    tree->SetHorizontalExtent(2000);
    tree->setFocus();
    tree->SetSelIndex(rowOf("Milk"));
    QTest::keyClick(tree, Qt::Key_Right);
    const int step = tree->horizontalScrollBar()->value();
    QVERIFY(step > 0);
    tree->SetSelIndex(rowOf("D"));
    QTest::keyClick(tree, Qt::Key_Left); // collapses
    QCOMPARE(tree->GetCount(), 1);
    // The key was used up by the collapse, so the sideways position must be untouched.
    QCOMPARE(tree->horizontalScrollBar()->value(), step);
    QTest::keyClick(tree, Qt::Key_Left); // nothing above a day
    // A collapsed top-level row has neither rows to hide nor a parent to go to, so Left scrolls
    // back by the one step that Right took.
    QCOMPARE(tree->horizontalScrollBar()->value(), 0);
}

void OutTreeTest::layoutKeepsTheTopRowAndExpandedFolders() {
    for (int i = 0; i < 50; ++i)
        leaf(day(QString::number(i)), "entry");
    tree->Layout();
    // Opens one day with a single entry, which makes 50 + 1 = 51 rows. The second Layout must
    // rebuild the same 51 from the flag.
    tree->Expand(3);
    tree->SetTopIndex(5);
    tree->Layout();
    QCOMPARE(tree->GetTopIndex(), 5);
    QCOMPARE(tree->GetCount(), 51);
    // The vertical scroll bar counts rows, not pixels, so its value equals the top index.
    QCOMPARE(tree->verticalScrollBar()->value(), 5);
}

void OutTreeTest::horizontalExtentScrollsTheRows() {
    day("D");
    tree->Layout();
    QVERIFY(!tree->horizontalScrollBar()->isVisible());
    tree->SetHorizontalExtent(2000);
    // The range ends where the extent's right edge meets the viewport's: a viewport 400 wide would
    // give 1600.
    QCOMPARE(tree->horizontalScrollBar()->maximum(), 2000 - tree->viewport()->width());
    const int before = tree->RowRect(0).left();
    tree->horizontalScrollBar()->setValue(100);
    QCOMPARE(tree->RowRect(0).left(), before - 100);
    // The row spans the whole extent, not just the visible part.
    QCOMPARE(tree->RowRect(0).width(), 2000);
}

// Supplies main() and runs the private slots. The .moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(OutTreeTest)
#include "out_tree_test.moc"
