// Speed and memory of the two controls: outline layout, grid filling, full repaints and the
// bytes each row costs. Run on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen controls_bench
#include "controls/browse/t_browse.h"
#include "controls/browse/t_browse_list.h"
#include "controls/outline/t_out_tree.h"
#include "resources/resource_images.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// A node as the log keeps one: its row text and an 8-byte key.
class DiaryNode : public TNode {
public:
    DiaryNode(QString nodeText, qint64 nodeKey) : text(std::move(nodeText)), key(nodeKey) {}
    QString text;
    qint64 key;
};

class DiaryView : public TNodeView {
public:
    // The cast is unchecked, so each node shown through this view must be a DiaryNode; fillDiary
    // creates no other kind.
    QString RowText(const TNode& node) const override {
        return static_cast<const DiaryNode&>(node).text;
    }
};

// The tree is owned here, while view is a plain pointer to the view handed to that tree, kept for
// AddBranch and AddLeaf.
struct Outline {
    std::unique_ptr<TOutTree> tree;
    TNodeView* view = nullptr;
};

Outline makeOutline() {
    Outline o;
    o.tree = std::make_unique<TOutTree>();
    auto view = std::make_unique<DiaryView>();
    view->SetBitmap(TNodeView::ExpandedBitmap, LoadBitmapResource("OLOPEN"));
    view->SetBitmap(TNodeView::CollapsedBitmap, LoadBitmapResource("OLCLOSE"));
    view->SetBitmap(TNodeView::LeafBitmap, LoadBitmapResource("OLNODE"));
    o.view = o.tree->AddView(std::move(view));
    o.tree->resize(600, 800);
    return o;
}

// A diary of `rows` visible rows: days of three meals with four entries each, all open.
void fillDiary(const Outline& o, int rows, bool withText) {
    const QString entry = QStringLiteral(
        "        \tBread, wholemeal      \t  50g\t  4g\t 108kc\t 10%\tB1 0.12,FE 1.3,");
    // With withText false a node gets a null string, so the layout and scrolling runs carry no
    // text.
    auto node = [&](qint64 key) {
        // Each row has a text of its own, as a loaded log's rows do.
        return std::make_unique<DiaryNode>(withText ? entry + QString::number(key) : QString(),
                                           key);
    };
    qint64 key = 0;
    int made = 0;
    // A full day makes 1 + 3 * (1 + 4) = 16 rows, and the inner loops also stop at `rows`, so the
    // count is exact even in a partial day: 60 rows are three full days, then a day whose third
    // meal is row 60 and has no entries.
    while (made < rows) {
        TNode* day = o.tree->AddBranch(nullptr, node(++key), o.view, 0);
        // Days and meals are both opened so that all nodes count as rows, which BM_OutlineLayout
        // checks against GetCount.
        day->expanded = 1;
        ++made;
        for (int m = 0; m < 3 && made < rows; ++m) {
            TNode* meal = o.tree->AddBranch(day, node(++key), o.view, 0);
            meal->expanded = 1;
            ++made;
            for (int e = 0; e < 4 && made < rows; ++e, ++made)
                o.tree->AddLeaf(meal, node(++key), o.view, 0);
        }
    }
}

void BM_OutlineLayout(benchmark::State& state) {
    const int rows = int(state.range(0));
    const Outline o = makeOutline();
    TOutTree* tree = o.tree.get();
    fillDiary(o, rows, false);
    for (auto _ : state) {
        tree->Layout();
        benchmark::DoNotOptimize(tree->GetCount());
    }
    if (tree->GetCount() != rows)
        state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_OutlineLayout)->Arg(6000)->Arg(60000)->Arg(600000)->Unit(benchmark::kMillisecond);

// Selecting the last row from the top, as the End key does: scrolling it into view should
// cost the rows on screen, not the rows jumped over.
void BM_OutlineSelectLast(benchmark::State& state) {
    const int rows = int(state.range(0));
    const Outline o = makeOutline();
    TOutTree* tree = o.tree.get();
    fillDiary(o, rows, false);
    tree->Layout();
    for (auto _ : state) {
        // Going back to the top in each round makes the next selection scroll the full distance
        // again; without it the last row would already be in view from the second round on.
        tree->SetTopIndex(0);
        tree->SetSelIndex(rows - 1);
        benchmark::DoNotOptimize(tree->GetTopIndex());
    }
    if (tree->GetTopIndex() == 0)
        state.SkipWithError("the last row was not scrolled into view");
}
BENCHMARK(BM_OutlineSelectLast)->Arg(60)->Arg(60000)->Unit(benchmark::kMicrosecond);

// Column ids run from 1 to 10 and fillGrid addresses cells by the same ids, so the titles, the
// widths and the cells there must stay ten each and in step.
void addGridColumns(TBrowse& grid) {
    const char* titles[] = {"Type",   "Name",    "Category", "Prot %", "Carb %",
                            " Fat %", "%Kc Fat", " p/Cal",   "Vitae",  "PQList"};
    const int widths[] = {1, 22, 8, 6, 6, 6, 5, 7, 50, 15};
    for (int i = 0; i < 10; ++i)
        grid.AddColumn(i + 1, titles[i], widths[i], i != 0);
}

void fillGrid(TBrowse& grid, int rows) {
    // The strings are built once, before the loop, so making them is not counted per row. QString
    // copies share their characters, so rows with these same values need no new character data.
    const QString cells[] = {"I",
                             "Cheese, cheddar, mature",
                             "Dairy",
                             " 25.40",
                             "  0.10",
                             " 34.40",
                             " 74.3",
                             "0.00120",
                             "A 325,B2 0.4,CA 720,",
                             "30,40,100,28,15"};
    for (int r = 0; r < rows; ++r) {
        grid.AddRow();
        for (int c = 0; c < 10; ++c)
            grid.SetCellText(c + 1, cells[c], -1);
    }
}

void BM_GridFill(benchmark::State& state) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<TBrowse>(nullptr, 193, 0, 0, 800, 600);
        addGridColumns(*grid);
        state.ResumeTiming();
        fillGrid(*grid, rows);
        benchmark::DoNotOptimize(grid->GetRowCount());
        state.PauseTiming();
        // Destroyed by hand while the clock is stopped; left to the end of the scope, the grid
        // would be freed after ResumeTiming and counted as filling.
        grid.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_GridFill)->Arg(6000)->Arg(10000)->Arg(600000)->Unit(benchmark::kMillisecond);

void BM_OutlinePaint(benchmark::State& state) {
    const int rows = int(state.range(0));
    const Outline o = makeOutline();
    TOutTree* tree = o.tree.get();
    fillDiary(o, rows, true);
    tree->Layout();
    // Index 30 of 60 rows or 30000 of 60000: the selection lies in the middle for both sizes, so
    // their times can show whether painting depends on the number of rows.
    tree->SetSelIndex(rows / 2);
    QImage image(tree->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        tree->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_OutlinePaint)->Arg(60)->Arg(60000)->Unit(benchmark::kMicrosecond);

void BM_GridPaint(benchmark::State& state) {
    const int rows = int(state.range(0));
    TBrowse grid(nullptr, 193, 0, 0, 800, 600);
    addGridColumns(grid);
    grid.Create();
    fillGrid(grid, rows);
    grid.SetSelIndex(rows / 2);
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_GridPaint)->Arg(60)->Arg(60000)->Unit(benchmark::kMicrosecond);

std::size_t heapInUse() {
    // uordblks counts the bytes in allocated chunks, so the difference between two calls is what
    // was allocated and kept in between.
    malloc_trim(0);
    return mallinfo2().uordblks;
}

void BM_OutlineBytesPerRow(benchmark::State& state) {
    const int rows = 60000;
    const bool withText = state.range(0) != 0;
    for (auto _ : state) {
        const Outline o = makeOutline();
        // Taken once the tree, its view and the bitmaps exist, so these are not charged to the
        // rows, while whatever Layout allocates is. A growth of 6,000,000 bytes over 60,000 rows
        // gives 100.
        const std::size_t before = heapInUse();
        fillDiary(o, rows, withText);
        o.tree->Layout();
        const std::size_t after = heapInUse();
        state.counters["bytes_per_row"] = double(after - before) / rows;
    }
}
// The counter is overwritten in each round, so one round is enough. The argument sets withText,
// and the difference between the two results is the cost of the text.
BENCHMARK(BM_OutlineBytesPerRow)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GridBytesPerRow(benchmark::State& state) {
    const int rows = 60000;
    for (auto _ : state) {
        TBrowse grid(nullptr, 193, 0, 0, 800, 600);
        addGridColumns(grid);
        const std::size_t before = heapInUse();
        fillGrid(grid, rows);
        const std::size_t after = heapInUse();
        state.counters["bytes_per_row"] = double(after - before) / rows;
    }
}
BENCHMARK(BM_GridBytesPerRow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed; a value
    // already set by the caller is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
