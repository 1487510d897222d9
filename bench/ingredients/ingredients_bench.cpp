// The ingredient pane on the shipped table and on a table of 100,000 foods: loading beside the
// engine's own scan of the same table, sorting by every key, a Find Next that finds nothing,
// storing one edited food, and the memory of the loaded grid.
#include "base/c_format.h"
#include "controls/browse/t_browse_list.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "ingredients/core/ingredient_find.h"
#include "ingredients/core/ingredient_layout.h"
#include "ingredients/core/ingredient_sort.h"
#include "ingredients/zeba_browse_win.h"
#include "platform/file_names.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
// The benchmarks' boxes, answered by the recorder their main installs (or shown, if none).
MessageBoxReporter g_boxes;
} // namespace

namespace {

constexpr int kLargeFoods = 100000;

// Both directories are deleted with their contents when this object goes, so the tables that the
// benchmarks change are throwaway copies.
struct Folders {
    QTemporaryDir shipped;
    QTemporaryDir large;
};

// Points at a local of main, which sets it before the first Enter; it must not be used before then
// or after main returns.
Folders* g_folders = nullptr;

// Zero is the shipped table and any other value the large one, the same coding as the "large"
// argument of the benchmarks.
const QTemporaryDir& FolderOf(int which) {
    return which == 0 ? g_folders->shipped : g_folders->large;
}

// Tables are opened by bare file name, and both folders hold a FINGRED.DB, so the current
// directory decides which one is opened. Call this before any open.
void Enter(int which) {
    QDir::setCurrent(FolderOf(which).path());
}

// A table of foods in random order of names, with values of every kind, in one transaction.
bool MakeLargeTable() {
    Enter(1);
    hDBIDb db = TheDbSession().database;
    if (zdb::DbiCreateTable(db, 1, "FINGRED.DB", "PARADOX", kIngredientFieldCount,
                            kIngredientFields, kIngredientKeyFields) != 0)
        return false;
    hDBICur cursor = nullptr;
    if (zdb::DbiOpenTable(db, "FINGRED.DB", "PARADOX", nullptr, dbiREADWRITE, dbiOPENSHARED, 1, 0,
                          &cursor) != 0)
        return false;
    DbiCursorProps props{};
    zdb::DbiGetCursorProps(cursor, &props);
    std::vector<unsigned char> buffer(props.recordBufferSize);
    // A fixed seed, so that repeated runs of one build measure the same foods.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> grams(0, 60);
    std::uniform_int_distribution<int> coin(0, 3);
    static const char* kWords[] = {"Apple", "Bread", "Cheese", "Dried",  "Egg",    "Fish",
                                   "Green", "Honey", "Raw",    "Boiled", "Canned", "Frozen"};
    hDBIXact xact = nullptr;
    zdb::DbiBeginTran(cursor, &xact);
    bool ok = true;
    // Stops at the first insert that fails for a reason other than a duplicate key.
    for (int i = 0; i < kLargeFoods && ok; ++i) {
        const std::string name =
            CFormat("%s %s %s %06d", kWords[random() % 12], kWords[random() % 12],
                    kWords[random() % 12], int(random() % 1000000));
        const double fat = grams(random);
        const double carb = grams(random);
        const double protein = grams(random);
        // About one food in four has no price: coin gives 0 to 3, and 0 makes pence zero, which is
        // stored below as a null field. The others lie under 0.06, as 30 grams would give 0.03.
        const double pence = coin(random) == 0 ? 0.0 : grams(random) / 1000;
        const std::string vitae =
            CFormat("B1 %.2f,C %d,CA %d,FE %.2f,K %d,NA %d,", grams(random), int(grams(random)),
                    int(grams(random) * 5), grams(random) / 10, int(grams(random) * 9),
                    int(grams(random) * 3));
        // The buffer is reused for every food, so it is reset before each one to keep values of
        // the previous record out of it.
        zdb::DbiInitRecord(cursor, buffer.data());
        zdb::DbiPutField(cursor, 1, buffer.data(), name.c_str());
        zdb::DbiPutField(cursor, 2, buffer.data(), "VEG");
        zdb::DbiPutField(cursor, 3, buffer.data(), &fat);
        zdb::DbiPutField(cursor, 4, buffer.data(), &carb);
        zdb::DbiPutField(cursor, 5, buffer.data(), &protein);
        zdb::DbiPutField(cursor, 6, buffer.data(), vitae.c_str());
        zdb::DbiPutField(cursor, 7, buffer.data(), "28.4 ,240 , , , ,");
        zdb::DbiPutField(cursor, 8, buffer.data(), pence > 0 ? &pence : nullptr);
        const DBIResult inserted = zdb::DbiInsertRecord(cursor, dbiNOLOCK, buffer.data());
        // Random names can repeat, and a repeated key is skipped without failing. The table may
        // therefore hold slightly fewer than kLargeFoods foods, which is why the benchmarks report
        // the row count they find.
        ok = inserted == 0 || inserted == DBIERR_KEY_VIOLATION;
    }
    // DbiEndTran stands to the left of && so that the transaction is ended even when an insert has
    // failed; the result is still false then.
    ok = zdb::DbiEndTran(cursor, xact, xendCOMMIT) == 0 && ok;
    zdb::DbiCloseCursor(&cursor);
    return ok;
}

// The engine alone: every record read, and with it every field, as the load reads them.
void BM_EngineScan(benchmark::State& state) {
    Enter(int(state.range(0)));
    const bool fields = state.range(1) != 0;
    // Lives outside the timing loop so that the counter can report it, but is zeroed for each
    // pass, so it holds the records of one scan and not their sum.
    long records = 0;
    for (auto _ : state) {
        // Opening and closing the table are inside the timed part, so each pass is a whole scan
        // from a fresh cursor.
        hDBICur cursor = nullptr;
        zdb::DbiOpenTable(TheDbSession().database, "FINGRED.DB", "PARADOX", nullptr, dbiREADWRITE,
                          dbiOPENSHARED, 1, 0, &cursor);
        DbiCursorProps props{};
        zdb::DbiGetCursorProps(cursor, &props);
        std::vector<unsigned char> buffer(props.recordBufferSize);
        char text[256];
        double number = 0;
        records = 0;
        while (zdb::DbiGetNextRecord(cursor, dbiNOLOCK, buffer.data(), nullptr) == 0) {
            if (fields) {
                // Fields 1, 2, 6 and 7 hold text and 3, 4, 5 and 8 hold doubles, matching what
                // MakeLargeTable puts in them. Each group shares one target, since only the
                // reading matters.
                for (uint16_t f : {1, 2, 6, 7})
                    zdb::DbiGetField(cursor, f, buffer.data(), text, nullptr);
                for (uint16_t f : {3, 4, 5, 8})
                    zdb::DbiGetField(cursor, f, buffer.data(), &number, nullptr);
                // Without these two the compiler could treat the values as unused.
                benchmark::DoNotOptimize(text);
                benchmark::DoNotOptimize(number);
            }
            ++records;
        }
        zdb::DbiCloseCursor(&cursor);
    }
    state.counters["records"] = double(records);
}
// The product gives four runs: each table with the records only and with their fields.
BENCHMARK(BM_EngineScan)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"large", "fields"})
    ->Unit(benchmark::kMillisecond);

// Counts the bytes in allocated blocks, not the free memory that the allocator keeps, so the
// difference of two calls is what was allocated and is still held between them.
std::size_t HeapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

void BM_LoadIngredients(benchmark::State& state) {
    Enter(int(state.range(0)));
    auto pane = std::make_unique<ZebaBrowseWin>(nullptr);
    for (auto _ : state)
        pane->LoadIngredients();
    const int rows = pane->GetRowCount();
    state.counters["rows"] = rows;
    // Memory of the loaded grid: the heap held by the rows, measured by loading afresh.
    pane.reset();
    // The timed pane is freed before this reading; otherwise its rows would be in the baseline.
    // The new pane is created after it, so the window's own objects are counted too, spread over
    // the foods.
    const std::size_t before = HeapInUse();
    pane = std::make_unique<ZebaBrowseWin>(nullptr);
    pane->LoadIngredients();
    const std::size_t after = HeapInUse();
    std::size_t cells = 0;
    for (int row = 0; row < rows; ++row)
        cells += pane->List()->Rows().Row(row)->Size();
    // An empty table reports 0 instead of dividing by zero. As an example, 30,000,000 more bytes
    // over 100,000 rows would give 300 per food.
    state.counters["heap_bytes_per_food"] = rows ? double(after - before) / rows : 0;
    state.counters["row_block_bytes_per_food"] = rows ? double(cells) / rows : 0;
}
BENCHMARK(BM_LoadIngredients)->Arg(0)->Arg(1)->ArgName("large")->Unit(benchmark::kMillisecond);

ZebaBrowseWin& LargePane() {
    // Loaded once, at the first call, and shared by the later benchmarks and PrintRatios, so each
    // caller must set the order or selection it needs. It is never deleted, so no destructor runs
    // at exit after main's QApplication is gone.
    static ZebaBrowseWin* pane = [] {
        Enter(1);
        auto* p = new ZebaBrowseWin(nullptr);
        p->LoadIngredients();
        return p;
    }();
    return *pane;
}

// Each run starts from the order of another key, so no run sorts rows already in its order.
void BM_SortIngredients(benchmark::State& state) {
    ZebaBrowseWin& pane = LargePane();
    const int key = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // The neighbouring key is sorted with the clock stopped; key 4 wraps round to 0.
        pane.SortIngredients((key + 1) % 5);
        state.ResumeTiming();
        pane.SortIngredients(key);
    }
    state.counters["rows"] = pane.GetRowCount();
}
BENCHMARK(BM_SortIngredients)->DenseRange(0, 4)->ArgName("key")->Unit(benchmark::kMillisecond);

void BM_FindNextNoMatch(benchmark::State& state) {
    ZebaBrowseWin& pane = LargePane();
    // Answers the box that a failed search brings up, so that the run does not wait for a user.
    MessageBoxRecorder boxes;
    for (auto _ : state) {
        // Every search begins from the same state, whatever selection the one before left.
        pane.SetSelIndex(-1);
        pane.FindNextIngredient("no such food");
        boxes.Clear();
    }
    state.counters["rows"] = pane.GetRowCount();
}
BENCHMARK(BM_FindNextNoMatch)->Unit(benchmark::kMillisecond);

// The comparisons: the same keys and names, as the grid shows them, in plain vectors.
std::vector<std::string> NamesOfPane(const ZebaBrowseWin& pane) {
    // The names are copied, so the list keeps this order when the pane is sorted again.
    std::vector<std::string> names;
    for (int row = 0; row < pane.GetRowCount(); ++row)
        names.emplace_back(pane.IngRecFromRow(row).name);
    return names;
}

// Takes keys 1 to 4. Key 0 is the name, which has no number and would fall through to
// pencePerKcal, so callers send it to NamesOfPane.
std::vector<double> KeysOfPane(const ZebaBrowseWin& pane, int key) {
    std::vector<double> keys;
    for (int row = 0; row < pane.GetRowCount(); ++row) {
        const IngRec rec = pane.IngRecFromRow(row);
        keys.push_back(key == 1   ? rec.protein
                       : key == 2 ? rec.carb
                       : key == 3 ? rec.fat
                                  : rec.pencePerKcal);
    }
    return keys;
}

// std::stable_sort of the keys the grid's sort orders by, from the same order of another
// key: numbers, or the names with the grid's comparison (strcmp).
struct PlainSort {
    // Only one of keys and names is filled, and Run tells by it which kind to sort. Both keep the
    // unsorted order; the sorted copies are what Run works on.
    std::vector<double> keys;
    std::vector<std::string> names;
    std::vector<double> sortedKeys;
    std::vector<std::string> sortedNames;

    // Leaves the pane itself in the order of the neighbouring key.
    PlainSort(ZebaBrowseWin& pane, int key) {
        pane.SortIngredients((key + 1) % 5);
        if (key == 0)
            names = NamesOfPane(pane);
        else
            keys = KeysOfPane(pane, key);
    }
    // Needed before every Run, which sorts in place; a second Run without it would time rows that
    // are already in order. It is separate so that the copying stays out of the timing.
    void Prepare() {
        sortedKeys = keys;
        sortedNames = names;
    }
    void Run() {
        if (!keys.empty())
            std::stable_sort(sortedKeys.begin(), sortedKeys.end());
        else
            std::stable_sort(sortedNames.begin(), sortedNames.end(),
                             [](const std::string& a, const std::string& b) {
                                 return std::strcmp(a.c_str(), b.c_str()) < 0;
                             });
    }
};

void BM_PlainStableSort(benchmark::State& state) {
    PlainSort plain(LargePane(), int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        plain.Prepare();
        state.ResumeTiming();
        plain.Run();
    }
}
BENCHMARK(BM_PlainStableSort)->DenseRange(0, 4)->ArgName("key")->Unit(benchmark::kMillisecond);

// A loop over the names in the grid's order with the grid's rule.
int PlainFind(const std::vector<std::string>& names, const std::string& folded) {
    // The text must come already folded by FindFolded, so the loop does not pay for folding it at
    // each name.
    for (std::size_t row = 0; row < names.size(); ++row) {
        if (NameMatches(names[row], folded))
            return int(row);
    }
    return -1;
}

void BM_PlainFindLoop(benchmark::State& state) {
    // The names and the folded text are made before the loop, so only the search is timed.
    const std::vector<std::string> names = NamesOfPane(LargePane());
    const std::string folded = FindFolded("no such food");
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainFind(names, folded));
}
BENCHMARK(BM_PlainFindLoop)->Unit(benchmark::kMillisecond);

// One edited food written to the shipped table: one transaction, one durable commit.
void BM_StoreEditedFood(benchmark::State& state) {
    Enter(0);
    ZebaBrowseWin pane(nullptr);
    pane.LoadIngredients();
    // Row 100 is the 101st food, so the shipped table must have more than 100.
    const IngRec rec = pane.IngRecFromRow(100);
    IngredientForm& form = pane.Form();
    form.name = rec.name;
    form.categoryText = rec.category;
    form.carb = "20";
    form.fat = "3.5";
    form.pencePerKcal = "0.01";
    int flip = 0;
    for (auto _ : state) {
        // Protein alternates, 2.75 first and then 2.5, so each store has a value that differs from
        // the one before.
        form.protein = (flip++ % 2) ? "2.5" : "2.75";
        if (!pane.StoreIngredient(QString::fromUtf8(rec.name)))
            state.SkipWithError("the store failed");
    }
}
BENCHMARK(BM_StoreEditedFood)->Unit(benchmark::kMillisecond);

double Ms(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Takes a copy, so the caller's times keep their order. The list must not be empty; with seven
// times the result is index 3, the fourth smallest.
double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Each grid operation against its comparison, run by turns, medians of a few runs.
void PrintRatios() {
    ZebaBrowseWin& pane = LargePane();
    constexpr int kRuns = 7;
    for (int key = 0; key < 5; ++key) {
        PlainSort plain(pane, key);
        std::vector<double> grid, comparison;
        for (int k = 0; k < kRuns; ++k) {
            // Puts the grid back in the order that plain was built from, so both sides sort the
            // same starting order.
            pane.SortIngredients((key + 1) % 5);
            auto start = std::chrono::steady_clock::now();
            pane.SortIngredients(key);
            grid.push_back(Ms(start));
            plain.Prepare();
            start = std::chrono::steady_clock::now();
            plain.Run();
            comparison.push_back(Ms(start));
        }
        // The ratio is that of the two medians; above 1 the grid is the slower.
        std::printf("sort by %-12s %7.2f ms, std::stable_sort %7.2f ms, ratio %.2f\n",
                    SortKeyName(key), Median(grid), Median(comparison),
                    Median(grid) / Median(comparison));
    }
    MessageBoxRecorder boxes;
    // Taken after the last sort, so the plain loop walks the names in the order the grid now has.
    const std::vector<std::string> names = NamesOfPane(pane);
    const std::string folded = FindFolded("no such food");
    std::vector<double> grid, comparison;
    for (int k = 0; k < kRuns; ++k) {
        pane.SetSelIndex(-1);
        auto start = std::chrono::steady_clock::now();
        pane.FindNextIngredient("no such food");
        grid.push_back(Ms(start));
        boxes.Clear();
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlainFind(names, folded));
        comparison.push_back(Ms(start));
    }
    std::printf("Find Next, no match %7.2f ms, plain loop %7.2f ms, ratio %.2f (%d foods)\n",
                Median(grid), Median(comparison), Median(grid) / Median(comparison),
                pane.GetRowCount());
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which reads it. A platform already chosen in the
    // environment is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Folders folders;
    g_folders = &folders;
    QFile::copy(QDir(ZEBA_SHIPPED_DIR).filePath("FINGRED.DB"),
                folders.shipped.filePath("FINGRED.DB"));
    // The copy takes over the permissions of its source, which may be read-only, while storing a
    // food has to write to it.
    QFile::setPermissions(folders.shipped.filePath("FINGRED.DB"),
                          QFile::ReadOwner | QFile::WriteOwner);
    Enter(0);
    ::setenv("ZEBA_WIN_INI", qPrintable(folders.shipped.filePath("win.ini")), 1);
    // The order matters: the engine is loaded first, then the session opened, and MakeLargeTable
    // uses that session's database. The first failure skips the rest.
    if (!zdb::LoadEngineFrom(ProgramDirectory()) || open_database(TheDbSession(), g_boxes) != 0 ||
        !MakeLargeTable()) {
        std::fprintf(stderr, "the engine or the benchmark tables are not there\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    // Runs after the registered benchmarks whatever filter was given on the command line.
    PrintRatios();
    benchmark::Shutdown();
    // Steps out of the temporary folders before they are deleted at the return.
    QDir::setCurrent(QDir::tempPath());
    return 0;
}
