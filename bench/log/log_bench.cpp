// The food log on a ten-year log (60,000 records: 3,650 days, their headings and entries):
// opening it to a laid-out outline with row 0 selected, beside the engine's bare scan of the
// same table in the same run; every day's RDA text rewritten after a change of the target; the
// editing actions. At 6,000, 60,000 and 600,000 records (one, ten and a hundred years): opening
// to the outline, the loaded outline's memory per record, and adding one food entry (record,
// two ancestors, its row) and deleting one, each with the durable commits it makes, beside a
// durable insert of plain SQLite into a copy of the same table. Prints the ratios and figures
// at the end.
//   log_bench [benchmark options]; ZEBA_BENCH_DIR chooses where the log lies (default: the
//   working directory, so that durable writes meet a real disk).
#include "base/c_format.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "db/table_cursor.h"
#include "ingredients/core/ingredient_layout.h"
#include "ingredients/ingredient_table.h"
#include "log/core/log_keys.h"
#include "log/log_book.h"
#include "log/log_dates.h"
#include "log/log_day_records.h"
#include "log/log_editor.h"
#include "log/log_outline.h"
#include "log/zeba_outliner.h"
#include "platform/file_names.h"
#include "platform/message_box.h"
#include "tools/make_log/log_generator.h"
#include "zeba_engine.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {
// The benchmarks' boxes, answered by the recorder their main installs (or shown, if none).
MessageBoxReporter g_boxes;
} // namespace

namespace fs = std::filesystem;

namespace {

constexpr long kRecords = 60000;
constexpr int kDays = 3650;
constexpr char kLogName[] = "TENYEARS.DB";

// The logs the size benchmarks run on (their argument is the index), each beside a copy for
// plain SQLite.
struct LogSize {
    const char* label;
    long records;
    int days;
    const char* file;
    const char* plain;
};
constexpr LogSize kSizes[] = {{"6,000", 6000, 365, "ONEYEAR.DB", "PLAIN1.DB"},
                              {"60,000", kRecords, kDays, kLogName, "PLAIN10.DB"},
                              {"600,000", 600000, 36500, "HUNDREDYEARS.DB", "PLAIN100.DB"}};
constexpr int kSizeCount = int(std::size(kSizes));

struct Fixture {
    fs::path dir;
    DBIDATE firstDay = 0;
    std::map<std::string, double> figures;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

IngRec Bread() {
    IngRec food;
    std::strcpy(food.name, "Bread, wholemeal");
    food.fat = 2.5;
    food.carb = 41.6;
    food.protein = 9.2;
    std::strcpy(food.vitae, "CA 54.00,FE 2.70,B1 0.30,");
    return food;
}

hDBIDb database() {
    return TheDbSession().database;
}

// The engine alone: every record read, and each of its nine fields taken out, as loading does.
void BM_BareEngineScan(benchmark::State& state) {
    TableCursor table = TableCursor::Open(database(), kLogName, g_boxes);
    LogRecord out;
    for (auto _ : state) {
        long count = 0;
        zdb::DbiSetToBegin(table.cursor());
        while (zdb::DbiGetNextRecord(table.cursor(), dbiNOLOCK, table.buffer(), nullptr) == 0) {
            if (state.range(0) != 0) {
                zdb::DbiGetField(table.cursor(), 1, table.buffer(), &out.FDateTime, nullptr);
                zdb::DbiGetField(table.cursor(), 2, table.buffer(), &out.level, nullptr);
                zdb::DbiGetField(table.cursor(), 3, table.buffer(), out.name, nullptr);
                zdb::DbiGetField(table.cursor(), 4, table.buffer(), &out.grams, nullptr);
                zdb::DbiGetField(table.cursor(), 5, table.buffer(), &out.kcal, nullptr);
                zdb::DbiGetField(table.cursor(), 6, table.buffer(), &out.fat, nullptr);
                zdb::DbiGetField(table.cursor(), 7, table.buffer(), &out.carb, nullptr);
                zdb::DbiGetField(table.cursor(), 8, table.buffer(), &out.protein, nullptr);
                zdb::DbiGetField(table.cursor(), 9, table.buffer(), out.vitae, nullptr);
            }
            ++count;
        }
        benchmark::DoNotOptimize(out);
        if (count != kRecords)
            state.SkipWithError("wrong record count");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// The same scan with the fields taken out through the record's binding, as LogTable does.
void BM_BoundScan(benchmark::State& state) {
    TableCursor table = TableCursor::Open(database(), kLogName, g_boxes);
    LogRecord out;
    for (auto _ : state) {
        long count = 0;
        zdb::DbiSetToBegin(table.cursor());
        while (zdb::DbiGetNextRecord(table.cursor(), dbiNOLOCK, table.buffer(), nullptr) == 0) {
            if (table.GetRecord(out) != 0)
                state.SkipWithError("a field could not be read");
            ++count;
        }
        benchmark::DoNotOptimize(out);
        if (count != kRecords)
            state.SkipWithError("wrong record count");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// The same scan on the engine's own C interface, as the engine's benchmark scans, without the
// program's run-time loader in between.
void BM_EngineScanDirect(benchmark::State& state) {
    TableCursor table = TableCursor::Open(database(), kLogName, g_boxes);
    LogRecord out;
    for (auto _ : state) {
        long count = 0;
        hDBICur c = table.cursor();
        const unsigned char* b = table.buffer();
        DbiSetToBegin(c);
        while (DbiGetNextRecord(c, dbiNOLOCK, table.buffer(), nullptr) == 0) {
            DbiGetField(c, 1, b, &out.FDateTime, nullptr);
            DbiGetField(c, 2, b, &out.level, nullptr);
            DbiGetField(c, 3, b, out.name, nullptr);
            DbiGetField(c, 4, b, &out.grams, nullptr);
            DbiGetField(c, 5, b, &out.kcal, nullptr);
            DbiGetField(c, 6, b, &out.fat, nullptr);
            DbiGetField(c, 7, b, &out.carb, nullptr);
            DbiGetField(c, 8, b, &out.protein, nullptr);
            DbiGetField(c, 9, b, out.vitae, nullptr);
            ++count;
        }
        benchmark::DoNotOptimize(out);
        if (count != kRecords)
            state.SkipWithError("wrong record count");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Opening the table and closing it again, which every open of a log costs before a record is
// read.
void BM_OpenTable(benchmark::State& state) {
    for (auto _ : state) {
        TableCursor table = TableCursor::Open(database(), kLogName, g_boxes);
        if (!table)
            state.SkipWithError("open failed");
    }
}

// OpenLog: the checks, the table opened, every record read into nodes with their row texts,
// the outline laid out and row 0 selected. Window-free (a bare outline model) or the log
// window itself.
template <typename Open>
void openToOutline(benchmark::State& state, Open open) {
    for (auto _ : state) {
        if (!open())
            state.SkipWithError("OpenLog failed");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_OpenLogModel(benchmark::State& state) {
    openToOutline(state, [] {
        ModelLogOutline outline;
        LogBook book(outline, g_boxes);
        const bool ok =
            book.OpenLog(kLogName) && outline.SelIndex() == 0 && outline.RowCount() == kDays;
        benchmark::DoNotOptimize(outline.RowCount());
        return ok;
    });
}

// OpenLog of each size to the outline without a window.
void BM_OpenLogSized(benchmark::State& state) {
    const LogSize& size = kSizes[state.range(0)];
    for (auto _ : state) {
        ModelLogOutline outline;
        LogBook book(outline, g_boxes);
        if (!book.OpenLog(size.file) || outline.RowCount() != size.days)
            state.SkipWithError("OpenLog failed");
        benchmark::DoNotOptimize(outline.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * size.records);
}

// What the open reads of each size: every day record, a seek each, on a table open already.
void BM_DayRecords(benchmark::State& state) {
    const LogSize& size = kSizes[state.range(0)];
    LogTable table(g_boxes);
    if (!table.Open(database(), size.file)) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        int days = 0;
        ForEachDayRecord(table, 0, std::numeric_limits<int32_t>::max(),
                         [&days](const LogRecord&) { ++days; });
        if (days != size.days)
            state.SkipWithError("wrong day count");
    }
}

void BM_OpenLogWindow(benchmark::State& state) {
    openToOutline(state, [] {
        ZebaOutliner window;
        const bool ok = window.OpenLog(kLogName) && window.GetSelIndex() == 0;
        benchmark::DoNotOptimize(window.GetCount());
        return ok;
    });
}

// The heap the loaded outline holds, per record, once the table is closed (so that the
// engine's page cache is not counted).
void measureMemory() {
    for (int i = 0; i < kSizeCount; ++i) {
        const std::size_t before = mallinfo2().uordblks;
        auto outline = std::make_unique<ModelLogOutline>();
        {
            LogBook book(*outline, g_boxes);
            book.OpenLog(kSizes[i].file);
            book.CloseLog();
        }
        const std::size_t after = mallinfo2().uordblks;
        fixture().figures["bytes per record " + std::to_string(i)] =
            double(after - before) / double(kSizes[i].records);
    }
}

// One food entry under the last day's Lunch, or one deleted: the dialog left out. A gram each,
// so that the thousands of entries the runs leave under that Lunch stay below what its
// 16-bit totals hold.
constexpr long kGrams = 1;
struct Loaded {
    ModelLogOutline outline;
    LogBook book{outline, g_boxes};
    int64_t lunch = 0;

    bool Open(const LogSize& size = kSizes[1]) {
        if (!book.OpenLog(size.file))
            return false;
        const DBIDATE lastDay = fixture().firstDay + size.days - 1;
        lunch = HeadingStamp(lastDay, 1);
        TNode& day = *outline.Root().children->front();
        day.expanded = 1;
        outline.Layout();
        return outline.SetSelIndex(book.RowOfTimestamp(lunch));
    }
    bool SelectLunch() { return outline.SetSelIndex(book.RowOfTimestamp(lunch)); }
};

void BM_AddEntry(benchmark::State& state) {
    Loaded log;
    if (!log.Open(kSizes[state.range(0)])) {
        state.SkipWithError("OpenLog failed");
        return;
    }
    const IngRec bread = Bread();
    const int commits = log.book.Table().Commits();
    for (auto _ : state) {
        if (!log.SelectLunch() || !log.book.AddFood(bread, kGrams))
            state.SkipWithError("AddFood failed");
    }
    state.counters["commits"] = double(log.book.Table().Commits() - commits) /
                                double(std::max<benchmark::IterationCount>(1, state.iterations()));
    fixture().figures["add commits " + std::to_string(state.range(0))] = state.counters["commits"];
}

void BM_DeleteEntry(benchmark::State& state) {
    Loaded log;
    if (!log.Open(kSizes[state.range(0)])) {
        state.SkipWithError("OpenLog failed");
        return;
    }
    const IngRec bread = Bread();
    int commits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool added = log.SelectLunch() && log.book.AddFood(bread, kGrams);
        const int before = log.book.Table().Commits();
        state.ResumeTiming();
        // The entry just added is selected; the confirmation is answered OK.
        if (!added || !log.book.DeleteSelected())
            state.SkipWithError("DeleteSelected failed");
        commits += log.book.Table().Commits() - before;
    }
    state.counters["commits"] =
        double(commits) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    fixture().figures["delete commits " + std::to_string(state.range(0))] =
        state.counters["commits"];
}

// The comparison of an add and a delete: one record of an entry's fields inserted into a copy
// of the same log by plain SQLite, in a transaction of its own, as durably as the engine
// commits (synchronous=EXTRA), at keys after the last day.
void BM_PlainSqliteInsert(benchmark::State& state) {
    const LogSize& size = kSizes[state.range(0)];
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(size.plain, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("open failed");
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO zeba_records(f1, f2, f3, f4, f5, f6, f7, f8, f9) VALUES (?, ?, "
                       "?, ?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    // Keys stay new over the benchmark's runs.
    static int64_t added[kSizeCount] = {};
    int64_t& key = added[state.range(0)];
    key = std::max(key, MakeTimestamp(fixture().firstDay + size.days + 1, 0));
    const std::string vitae = "CA 54.00,FE 2.70,B1 0.30,";
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(insert, 1, ++key);
        sqlite3_bind_int(insert, 2, kLevelEntry);
        sqlite3_bind_text(insert, 3, "Bread, wholemeal", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 4, int(kGrams));
        sqlite3_bind_int(insert, 5, 2);
        sqlite3_bind_double(insert, 6, 0.03);
        sqlite3_bind_double(insert, 7, 0.42);
        sqlite3_bind_double(insert, 8, 0.09);
        sqlite3_bind_text(insert, 9, vitae.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_reset(insert);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// The RDA profile changed: every day's text is rewritten, the target moving each run so that
// all 3,650 days change, in one commit.
void BM_RecomputeRdaTexts(benchmark::State& state) {
    Loaded log;
    if (!log.Open()) {
        state.SkipWithError("OpenLog failed");
        return;
    }
    int16_t goal = 2000;
    log.book.SetTargetKcal([&goal] { return goal; });
    for (auto _ : state) {
        goal = static_cast<int16_t>(goal == 2000 ? 2100 : 2000);
        if (!log.book.RecomputeRdaTexts())
            state.SkipWithError("RecomputeRdaTexts failed");
    }
}

// The editing actions on the same log: a day of 20 lines copied to a date of its own (one new
// day each time), an entry's grams changed, and a day saved as a food.
struct Edited {
    ModelLogOutline outline;
    LogBook book{outline, g_boxes};
    LogEditor editor{book};
    IngredientTable foods;
    int64_t day = 0;

    bool OpenEdited() {
        if (!book.OpenLog(kLogName))
            return false;
        // The day before the last, which the add and delete runs leave alone.
        day = MakeTimestamp(fixture().firstDay + kDays - 2, 0);
        outline.Root().children->at(1)->expanded = 1;
        outline.Layout();
        if (!std::filesystem::exists(IngredientTable::kFileName) &&
            zdb::DbiCreateTable(database(), 0, IngredientTable::kFileName, "PARADOX",
                                kIngredientFieldCount, kIngredientFields,
                                kIngredientKeyFields) != 0)
            return false;
        if (!foods.Open(database(), g_boxes))
            return false;
        editor.SetFoodStore({&foods, {}, {}, {}});
        editor.SetCodeLists(
            [] {
                return std::vector<std::string>{"CA", "FE", "B1"};
            },
            [](std::string_view) { return std::nullopt; });
        return true;
    }
    // The last day's lines as the table holds them.
    int DayLines() {
        int lines = 0;
        LogRecord r;
        for (DBIResult result = book.Table().ReadLogRecordFrom(day, r);
             result == 0 && r.FDateTime < day + kMsPerDay; result = book.Table().NextLogRecord(r))
            ++lines;
        return lines;
    }
    bool Select(int64_t key) { return outline.SetSelIndex(book.RowOfTimestamp(key)); }
};

void BM_CopyDay(benchmark::State& state) {
    Edited log;
    if (!log.OpenEdited()) {
        state.SkipWithError("OpenLog failed");
        return;
    }
    const IngRec bread = Bread();
    while (log.DayLines() < 20) {
        if (!log.Select(log.day) || !log.book.AddFood(bread, kGrams)) {
            state.SkipWithError("AddFood failed");
            return;
        }
    }
    fixture().figures["copied lines"] = log.DayLines();
    const int commits = log.book.Table().Commits();
    TCalDate target = DateOfStamp(log.day, g_boxes);
    for (auto _ : state) {
        state.PauseTiming();
        target += 1;
        const bool selected = log.Select(log.day);
        state.ResumeTiming();
        if (!selected || !log.editor.CopyToDate(target))
            state.SkipWithError("CopyToDate failed");
    }
    state.counters["commits"] = double(log.book.Table().Commits() - commits) /
                                double(std::max<benchmark::IterationCount>(1, state.iterations()));
    fixture().figures["copy commits"] = state.counters["commits"];
}

void BM_ChangeQuantity(benchmark::State& state) {
    Edited log;
    if (!log.OpenEdited() || !log.Select(log.day) || !log.book.AddFood(Bread(), kGrams)) {
        state.SkipWithError("OpenLog failed");
        return;
    }
    const int64_t entry = log.book.SelectedZebaNode()->FDateTime;
    const int commits = log.book.Table().Commits();
    long grams = kGrams;
    for (auto _ : state) {
        grams = grams == 1 ? 2 : 1;
        if (!log.Select(entry) || !log.editor.ChangeQuantity(grams))
            state.SkipWithError("ChangeQuantity failed");
    }
    state.counters["commits"] = double(log.book.Table().Commits() - commits) /
                                double(std::max<benchmark::IterationCount>(1, state.iterations()));
    fixture().figures["change commits"] = state.counters["commits"];
}

void BM_SaveAsFood(benchmark::State& state) {
    Edited log;
    if (!log.OpenEdited()) {
        state.SkipWithError("OpenLog failed");
        return;
    }
    static int made = 0; // names stay new over repetitions
    for (auto _ : state) {
        const std::string name = "Recipe " + std::to_string(++made);
        if (!log.Select(log.day) || !log.editor.SaveAsFood(name, ""))
            state.SkipWithError("SaveAsFood failed");
    }
}

BENCHMARK(BM_BareEngineScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineScanDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLogModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLogWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayRecords)->DenseRange(0, kSizeCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLogSized)->DenseRange(0, kSizeCount - 1)->Unit(benchmark::kMillisecond);
// Each add and delete beside the plain insert at the same size, one after the other.
BENCHMARK(BM_PlainSqliteInsert)
    ->DenseRange(0, kSizeCount - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AddEntry)->DenseRange(0, kSizeCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeleteEntry)
    ->DenseRange(0, kSizeCount - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RecomputeRdaTexts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyDay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChangeQuantity)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveAsFood)->Unit(benchmark::kMillisecond)->UseRealTime();

class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        // The median when the runs are repeated (--benchmark_repetitions), else the one run.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times[name] = run.real_accumulated_time / double(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double ms(const std::string& name) const {
        if (const auto m = medians.find(name); m != medians.end())
            return m->second * 1e3;
        const auto t = times.find(name);
        return t == times.end() ? 0 : t->second * 1e3;
    }

private:
    std::map<std::string, double> times;
    std::map<std::string, double> medians;
};

bool setUp() {
    Fixture& f = fixture();
    const char* where = std::getenv("ZEBA_BENCH_DIR");
    f.dir = fs::path(where ? where : ".") / ("zeba-log-bench-" + std::to_string(::getpid()));
    fs::remove_all(f.dir);
    fs::create_directories(f.dir);
    fs::current_path(f.dir);
    {
        std::FILE* ini = std::fopen("win.ini", "wb");
        if (!ini)
            return false;
        std::fputs("[intl]\r\nsShortDate=M/d/yy\r\n", ini);
        std::fclose(ini);
    }
    ::setenv("ZEBA_WIN_INI", (f.dir / "win.ini").c_str(), 1);
    if (!zdb::LoadEngineFrom(ProgramDirectory()) || open_database(TheDbSession(), g_boxes) != 0)
        return false;
    f.firstDay = FirstOfJanuary(2016);
    for (const LogSize& size : kSizes) {
        if (WriteSampleLog(database(), size.file, SampleLog{f.firstDay, size.days, size.records}) !=
            0)
            return false;
        std::error_code error;
        if (!fs::copy_file(size.file, size.plain, error))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Every box (the delete confirmation) is answered OK without a window.
    MessageBoxRecorder boxes;
    const fs::path start = fs::current_path();
    if (!setUp()) {
        std::fprintf(stderr, "log_bench: could not make the ten-year log\n");
        return 1;
    }
    measureMemory();
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double scan = reporter.ms("BM_BareEngineScan/1");
    const double direct = reporter.ms("BM_EngineScanDirect");
    const double bare = reporter.ms("BM_BareEngineScan/0");
    const double model = reporter.ms("BM_OpenLogModel");
    const double window = reporter.ms("BM_OpenLogWindow");
    std::printf("\nTen-year log, %ld records, %d days:\n", kRecords, kDays);
    if (scan > 0 && bare > 0 && direct > 0) {
        std::printf("engine scans: records only %.1f ms; with their nine fields %.1f ms, on the C "
                    "interface itself %.1f ms; opening the table %.1f ms\n",
                    bare, scan, direct, reporter.ms("BM_OpenTable"));
        std::printf("open to outline, no window   %8.1f ms  %.2fx the scan with fields, %.2fx on "
                    "the C interface, %.2fx records only\n",
                    model, model / scan, model / direct, model / bare);
        std::printf("open to outline, log window  %8.1f ms  %.2fx the scan with fields, %.2fx on "
                    "the C interface, %.2fx records only\n",
                    window, window / scan, window / direct, window / bare);
    }
    auto& figures = fixture().figures;
    for (int i = 0; i < kSizeCount; ++i) {
        const std::string n = std::to_string(i);
        const double plain = reporter.ms("BM_PlainSqliteInsert/" + n + "/real_time");
        const double add = reporter.ms("BM_AddEntry/" + n + "/real_time");
        const double del = reporter.ms("BM_DeleteEntry/" + n + "/real_time");
        std::printf("\n%s records, %d days: open to outline %.1f ms, %.0f bytes per record "
                    "loaded; a plain durable SQLite insert %.3f ms\n",
                    kSizes[i].label, kSizes[i].days, reporter.ms("BM_OpenLogSized/" + n),
                    figures["bytes per record " + n], plain);
        std::printf("add one entry                %8.3f ms  %.2fx the plain insert, %.2f durable "
                    "commits\n",
                    add, plain > 0 ? add / plain : 0.0, figures["add commits " + n]);
        std::printf("delete one entry             %8.3f ms  %.2fx the plain insert, %.2f durable "
                    "commits\n",
                    del, plain > 0 ? del / plain : 0.0, figures["delete commits " + n]);
    }
    std::printf("\n");
    const double add = reporter.ms("BM_AddEntry/1/real_time");
    auto edit = [&](const char* what, const char* name, const char* commits) {
        const double ms = reporter.ms(name);
        std::printf("%-28s %8.3f ms  %.2fx one add%s\n", what, ms, add > 0 ? ms / add : 0.0,
                    commits ? CFormat(", %.2f durable commits", figures[commits]).c_str() : "");
    };
    edit(CFormat("copy a day of %.0f lines", figures["copied lines"]).c_str(),
         "BM_CopyDay/real_time", "copy commits");
    edit("change an entry's grams", "BM_ChangeQuantity/real_time", "change commits");
    edit("save a meal as a food", "BM_SaveAsFood/real_time", nullptr);
    close_database(TheDbSession(), g_boxes);
    fs::current_path(start);
    fs::remove_all(fixture().dir);
    benchmark::Shutdown();
    return 0;
}
