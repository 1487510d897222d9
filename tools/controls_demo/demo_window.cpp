/*
 * Builds a sample window with an outline of days, meals and foods on the left and a grid of
 * made-up foods on the right. The constructor fills both, and it sets m_view first because the
 * outline's nodes are added with it. Later, CM_ADDENTRY reaches event() as a CommandEvent, and
 * addSelectedFood() copies the name from the selected grid row into a new leaf under the selected
 * outline node.
 */
#include "tools/controls_demo/demo_window.h"

#include "controls/browse/t_browse.h"
#include "controls/browse/t_browse_list.h"
#include "controls/outline/t_out_tree.h"
#include "platform/command_event.h"
#include "platform/registered_messages.h"
#include "resources/resource_images.h"
#include "resources/zeba_ids.h"
#include "tests/support/text_node.h"

#include <QHBoxLayout>
#include <QSplitter>

namespace {

// The outline takes dropped foods.
class DropOutline : public TOutTree {
public:
    using TOutTree::TOutTree;

protected:
    bool event(QEvent* event) override {
        if (AcceptDropQuery(event))
            return true;
        return TOutTree::event(event);
    }
};

const char* const meals[] = {"Breakfast", "Lunch", "Tea", "Supper", "Snack"};
// Both fill methods index this list with % 9, its length, so that number has to change with the
// list.
const char* const foods[] = {"Apple, raw",  "Bread, wholemeal", "Cheese, cheddar",
                             "Milk, whole", "Oats, rolled",     "Rice, boiled",
                             "Egg, boiled", "Butter, salted",   "Potato, baked"};

} // namespace

DemoWindow::DemoWindow(int foodCount, QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Controls"));
    auto* layout = new QHBoxLayout(this);
    auto* splitter = new QSplitter(this);
    layout->addWidget(splitter);

    m_outline = new DropOutline(splitter);
    auto view = std::make_unique<TextView>();
    view->SetBitmap(TNodeView::ExpandedBitmap, LoadBitmapResource(QStringLiteral("OLOPEN")));
    view->SetBitmap(TNodeView::CollapsedBitmap, LoadBitmapResource(QStringLiteral("OLCLOSE")));
    view->SetBitmap(TNodeView::LeafBitmap, LoadBitmapResource(QStringLiteral("OLNODE")));
    // The move leaves the local pointer null, so the nodes are given the pointer that AddView()
    // returns.
    m_view = m_outline->AddView(std::move(view));
    m_outline->SetHorizontalExtent(2000);
    fillOutline();

    m_grid = new TBrowse(splitter, zeba::id::IDC_BROWSE_WIN, 0, 0, 500, 500);
    // This is the id that event() answers, so a drop and the command share one path.
    m_grid->List()->SetDropCommand(zeba::id::CM_ADDENTRY);
    fillGrid(foodCount);
    // Adding a widget the splitter already holds moves it to the end, so these two calls fix the
    // order, outline first.
    splitter->addWidget(m_outline);
    splitter->addWidget(m_grid);
    resize(1100, 600);
}

void DemoWindow::fillOutline() {
    for (int day = 1; day <= 30; ++day) {
        TNode* d = m_outline->AddBranch(
            nullptr,
            std::make_unique<TextNode>(QStringLiteral("%1/12/26").arg(day, 2, 10, QChar('0'))),
            m_view, 0);
        for (int m = 0; m < 3; ++m) {
            TNode* meal = m_outline->AddBranch(
                d, std::make_unique<TextNode>(QString("        \t%1").arg(meals[m])), m_view, 0);
            for (int f = 0; f < 2; ++f) {
                // The start shifts by one each day and by three each meal: day 1 gives Lunch foods
                // 4 and 5, day 2 gives it 5 and 6.
                const char* food = foods[(day + m * 3 + f) % 9];
                m_outline->AddLeaf(
                    meal,
                    std::make_unique<TextNode>(
                        QString("        \t%1\t%2g").arg(food, -20).arg(50 + f * 25, 4)),
                    m_view, 0);
            }
        }
    }
    m_outline->Layout();
    m_outline->Expand(0);
    // Row 1 is the first day's Breakfast; its two foods take rows 2 and 3, which makes row 4
    // Lunch.
    m_outline->Expand(1);
    m_outline->Expand(4);
    m_outline->SetSelIndex(0);
}

void DemoWindow::fillGrid(int foodCount) {
    m_grid->AddColumn(1, QStringLiteral("Type"), 1, false);
    m_grid->AddColumn(2, QStringLiteral("Name"), 22, true);
    m_grid->AddColumn(3, QStringLiteral("Category"), 8, true);
    m_grid->AddColumn(4, QStringLiteral("Prot %"), 6, true);
    m_grid->AddColumn(5, QStringLiteral("Carb %"), 6, true);
    m_grid->AddColumn(6, QStringLiteral(" Fat %"), 6, true);
    m_grid->AddColumn(7, QStringLiteral("%Kc Fat"), 5, true);
    m_grid->AddColumn(8, QStringLiteral(" p/Cal"), 7, true);
    m_grid->AddColumn(9, QStringLiteral("Vitae"), 50, true);
    m_grid->AddColumn(10, QStringLiteral("PQList"), 15, true);
    for (int i = 0; i < foodCount; ++i) {
        m_grid->AddRow();
        m_grid->SetCellText(1, QStringLiteral("I"), -1);
        // The running number keeps names distinct when the list repeats: i = 9 gives "Apple, raw
        // 10".
        m_grid->SetCellText(2, QStringLiteral("%1 %2").arg(foods[i % 9]).arg(i + 1), -1);
        m_grid->SetCellText(3, QStringLiteral("Cat%1").arg(i % 7), -1);
        m_grid->SetCellText(4, QString::asprintf("%6.2f", (i % 37) * 0.7), -1);
        m_grid->SetCellText(5, QString::asprintf("%6.2f", (i % 53) * 1.1), -1);
        m_grid->SetCellText(6, QString::asprintf("%6.2f", (i % 29) * 0.9), -1);
        m_grid->SetCellText(7, QString::asprintf("%5.1f", (i % 100) * 0.5), -1);
        m_grid->SetCellText(8, QString::asprintf("%6.5f", 0.001 * (i % 13)), -1);
        m_grid->SetCellText(9, QStringLiteral("A 12,C 4,FE 1.2,"), -1);
        m_grid->SetCellText(10, QStringLiteral("10,25,50,100,200"), -1);
    }
}

bool DemoWindow::event(QEvent* event) {
    if (event->type() == CommandEvent::EventType()) {
        if (static_cast<CommandEvent*>(event)->command() == zeba::id::CM_ADDENTRY)
            addSelectedFood();
        // Commands with other ids end here too and do not reach QWidget.
        return true;
    }
    return QWidget::event(event);
}

void DemoWindow::addSelectedFood() {
    TNode* target = m_outline->SelectedNode();
    const int row = m_grid->GetSelIndex();
    // A food leaf has no children and cannot be a target; without a selected node or grid row
    // nothing is added either.
    if (!target || !target->HasChildren() || row < 0)
        return;
    QString name;
    m_grid->GetCellText(2, name, row);
    m_outline->AddLeaf(target,
                       std::make_unique<TextNode>(QString("        \t%1\t 100g").arg(name, -20)),
                       m_view, 0);
    // Opened before the layout is redone, so that a collapsed target shows its new leaf.
    target->expanded = 1;
    m_outline->Layout();
}
