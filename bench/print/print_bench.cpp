// To PDF: the report of a 365-day range of the ten-year log of tools/make_log, a food list
// as long as the shipped table, and the shipped table itself as the program prints it (loaded
// into the grid, its texts taken, laid out, written), with the parts of its time. The report of the
// last 365 days read from logs of 6,000, 60,000 and 600,000 records (one, ten and a hundred years
// of the same days), each against the 60,000-record log's in the same run, and the list of days the
// print choice reads. The tables are opened as the program opens them, by the fingerprints kept at
// their last close; BM_OpenLogCheckedWhole is the open of a file that changed since. As CSV: the
// export and import of that 60,000-record log, against a DbiCopyTable of the same table in the same
// run, and the engine's share of the import (the inserts alone, in one transaction).
//   print_bench [benchmark options]; ZEBA_BENCH_DIR chooses where the tables lie (default:
//   the working directory, so that durable writes meet a real disk); ZEBA_BENCH_RATIOS=0
//   leaves out the comparisons run after the benchmarks.
#include "csv/table_csv.h"
#include "csv/table_values.h"
#include "db/engine_loader.h"
#include "db/known_tables.h"
#include "db/session.h"
#include "db/transaction.h"
#include "ingredients/zeba_browse_win.h"
#include "log/core/log_layout.h"
#include "log/log_table.h"
#include "platform/file_names.h"
#include "platform/message_box.h"
#include "print/core/report_summary.h"
#include "print/grid_report.h"
#include "print/log_days.h"
#include "print/print_command.h"
#include "tools/make_log/log_generator.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdlib.h>

namespace {
// The benchmarks' boxes, answered by the recorder their main installs (or shown, if none).
MessageBoxReporter g_boxes;
} // namespace

namespace fs = std::filesystem;

namespace {

void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

CsvRecord ValuesOf(const LogRecord& r) {
    return {int64_t{r.FDateTime},
            r.level,
            std::string(r.name),
            r.grams,
            r.kcal,
            r.fat,
            r.carb,
            r.protein,
            std::string(r.vitae)};
}

struct Fixture {
    fs::path dir;
    std::string log;
    std::vector<ReportDay> days;
    std::size_t records = 0;
    int serial = 0;

    std::unique_ptr<KnownTables> known;

    Fixture() {
        const char* base = std::getenv("ZEBA_BENCH_DIR");
        std::string pattern = (fs::path(base ? base : ".") / "zeba-print-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            Fail("mkdtemp failed");
        dir = fs::canonical(pattern);
        known = std::make_unique<KnownTables>(dir / KnownTablesFileName);
        SetKnownTables(known.get());
        if (!zdb::LoadEngineFrom(ProgramDirectory()))
            Fail("the engine library is not beside the benchmark");
        if (open_database(TheDbSession(), g_boxes))
            Fail("the database could not be opened");
        log = (dir / "FEATEN.DB").string();
        Write();
    }

    ~Fixture() {
        close_database(TheDbSession(), g_boxes);
        SetKnownTables(nullptr);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The log engineer's ten-year log, made with the engine in one transaction; then its
    // days as the print command reads them.
    void Write() {
        SampleLog shape;
        shape.firstDay = FirstOfJanuary(2015);
        if (WriteSampleLog(TheDbSession().database, log, shape))
            Fail("the ten-year log could not be made");
        std::string error;
        if (!ReadLogDays(TheDbSession().database, log, days, error, g_boxes))
            Fail(error);
        records = 0;
        for (const ReportDay& day : days)
            records += 1 + day.lines.size();
    }

    std::string Fresh(const char* stem) {
        return (dir / (stem + std::to_string(++serial) + ".DB")).string();
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void Remove(const std::string& table) {
    std::error_code ignored;
    fs::remove(table, ignored);
}

void BM_Report365DaysToPdf(benchmark::State& state) {
    Fixture& f = TheFixture();
    LogReport log;
    log.fileName = f.log;
    log.profile = DefaultRdaProfile();
    log.days = f.days;
    const LogReport year = LogReportOfDays(log, log.days.size() - 365, 365);
    const QString pdf = QString::fromStdString((f.dir / "year.pdf").string());
    for (auto _ : state) {
        if (!WriteReportPdf(year, pdf))
            Fail("the PDF could not be written");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(pdf.toStdString()));
}

// A food list as long as the shipped table, in the grid's columns.
FoodListReport FoodList7413() {
    FoodListReport foods;
    foods.tableName = "fingred.db";
    foods.columns = {{"Name", 22, false}, {"Category", 8, false}, {"Prot %", 6, true},
                     {"Carb %", 6, true}, {" Fat %", 6, true},    {"%Kc Fat", 5, true},
                     {" p/Cal", 7, true}, {"Vitae", 50, false},   {"PQList", 15, false}};
    for (int k = 0; k < 7413; ++k)
        foods.rows.push_back({"Food number " + std::to_string(k), "VEG", " 12.50", " 30.00",
                              "  3.50", " 27.0", "0.01235",
                              "B1 0.12,C 25,FE 1.4,CA 120,MG 30,K 350,NA 5,ZN 1.1,", "30,60,120,"});
    return foods;
}

void BM_FoodList7413ToPdf(benchmark::State& state) {
    Fixture& f = TheFixture();
    const FoodListReport foods = FoodList7413();
    const QString pdf = QString::fromStdString((f.dir / "foods.pdf").string());
    for (auto _ : state) {
        if (!WriteReportPdf(foods, pdf))
            Fail("the PDF could not be written");
    }
}

// Where the PDF's time goes: the layout alone (texts measured and wrapped, pages filled), on
// the same device.
// Lays a food list out on a landscape A4 PDF page of the print dialog's margins, once a round.
void TimeLayout(benchmark::State& state, const ReportData& foods) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    std::size_t pages = 0;
    for (auto _ : state)
        pages = LayoutReport(foods, writer, QSizeF(writer.width(), writer.height())).pages.size();
    state.counters["pages"] = static_cast<double>(pages);
}

void BM_FoodList7413Layout(benchmark::State& state) {
    TimeLayout(state, FoodList7413());
}

void BM_ExportLog60k(benchmark::State& state) {
    Fixture& f = TheFixture();
    const std::string csv = (f.dir / "log.csv").string();
    for (auto _ : state) {
        const CsvOutcome outcome = ExportLogCsv(TheDbSession().database, f.log, csv);
        if (!outcome.ok || outcome.records != f.records)
            Fail(outcome.error);
    }
    state.counters["records"] = static_cast<double>(f.records);
}

std::string ExportOnce(Fixture& f) {
    const std::string csv = (f.dir / "import.csv").string();
    if (!fs::exists(csv) && !ExportLogCsv(TheDbSession().database, f.log, csv).ok)
        Fail("export failed");
    return csv;
}

void BM_ImportLog60k(benchmark::State& state) {
    Fixture& f = TheFixture();
    const std::string csv = ExportOnce(f);
    for (auto _ : state) {
        const std::string target = f.Fresh("IMPORT");
        const CsvOutcome outcome = ImportLogCsv(TheDbSession().database, f.log, csv, target);
        if (!outcome.ok || outcome.records != f.records)
            Fail(outcome.error);
        state.PauseTiming();
        Remove(target);
        state.ResumeTiming();
    }
}

// The engine's share of the import: the same records put and inserted in one transaction,
// with no CSV to read.
void BM_Insert60kInOneTransaction(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::vector<CsvRecord> values;
    values.reserve(f.records);
    for (const ReportDay& day : f.days) {
        values.push_back(ValuesOf(day.day));
        for (const LogRecord& line : day.lines)
            values.push_back(ValuesOf(line));
    }
    hDBIDb db = TheDbSession().database;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string target = f.Fresh("INSERT");
        if (zdb::DbiCreateTable(db, 0, target.c_str(), "PARADOX", kLogFieldCount, kLogFields,
                                kLogKeyFields))
            Fail("DbiCreateTable failed");
        state.ResumeTiming();
        {
            std::string error;
            std::vector<CsvColumn> columns;
            TableCursor table = OpenCsvTable(db, target, false, LogCsvColumns(), columns, error);
            if (!table)
                Fail(error);
            Transaction transaction(table, nullptr);
            if (!transaction.Begun())
                Fail("DbiBeginTran failed");
            for (const CsvRecord& v : values) {
                if (PutValues(table, columns, v) ||
                    zdb::DbiInsertRecord(table.cursor(), dbiNOLOCK, table.buffer()))
                    Fail("insert failed");
            }
            if (!transaction.Commit())
                Fail("DbiEndTran failed");
        }
        state.PauseTiming();
        Remove(target);
        state.ResumeTiming();
    }
}

void BM_CopyTable60k(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        const std::string target = f.Fresh("COPY");
        if (zdb::DbiCopyTable(TheDbSession().database, 0, f.log.c_str(), "PARADOX", target.c_str()))
            Fail("DbiCopyTable failed");
        state.PauseTiming();
        Remove(target);
        state.ResumeTiming();
    }
}

// Logs of the same days, one, ten and a hundred years of them, all ending on 31 December 2025:
// the last 365 days are the same in each.
const std::string& SizedLog(int records) {
    static std::map<int, std::string> logs;
    auto found = logs.find(records);
    if (found != logs.end())
        return found->second;
    Fixture& f = TheFixture();
    SampleLog shape;
    shape.records = records;
    shape.days = static_cast<int>(std::lround(records / 16.44));
    shape.firstDay = FirstOfJanuary(2026) - shape.days;
    const std::string log = f.Fresh("SIZED");
    if (WriteSampleLog(TheDbSession().database, log, shape))
        Fail("a sized log could not be made");
    return logs[records] = log;
}

int32_t LastDateOf(const std::string& log) {
    std::vector<ReportDay> days;
    std::string error;
    if (!ReadLogDayList(TheDbSession().database, log, days, error, g_boxes) || days.empty())
        Fail("the days could not be read: " + error);
    return DayDate(days.back());
}

// What the print command does for a range chosen: the days read with their lines, laid out
// and written as a PDF.
void Report365(const std::string& log, int32_t lastDate, const QString& pdf) {
    LogReport report;
    report.fileName = log;
    report.profile = DefaultRdaProfile();
    std::string error;
    if (!ReadLogDays(TheDbSession().database, log, lastDate - 364, lastDate, report.days, error,
                     g_boxes))
        Fail(error);
    if (!WriteReportPdf(report, pdf))
        Fail("the PDF could not be written");
}

void BM_Report365DaysOfLog(benchmark::State& state) {
    const std::string& log = SizedLog(static_cast<int>(state.range(0)));
    const int32_t last = LastDateOf(log);
    const QString pdf = QString::fromStdString((TheFixture().dir / "range.pdf").string());
    for (auto _ : state)
        Report365(log, last, pdf);
}

void BM_Read365DaysOfLog(benchmark::State& state) {
    const std::string& log = SizedLog(static_cast<int>(state.range(0)));
    const int32_t last = LastDateOf(log);
    std::vector<ReportDay> days;
    std::string error;
    for (auto _ : state) {
        if (!ReadLogDays(TheDbSession().database, log, last - 364, last, days, error, g_boxes))
            Fail(error);
    }
    state.counters["days"] = static_cast<double>(days.size());
}

void BM_DayListOfLog(benchmark::State& state) {
    const std::string& log = SizedLog(static_cast<int>(state.range(0)));
    std::vector<ReportDay> days;
    std::string error;
    for (auto _ : state) {
        if (!ReadLogDayList(TheDbSession().database, log, days, error, g_boxes))
            Fail(error);
    }
    state.counters["days"] = static_cast<double>(days.size());
}

// The open alone (the engine checks the whole file as it opens it), the share of every read
// above that grows with the file.
void BM_OpenLog(benchmark::State& state) {
    const std::string& log = SizedLog(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LogTable table{g_boxes};
        std::string error;
        if (!table.OpenForReading(TheDbSession().database, log, error))
            Fail(error);
    }
}

void BM_OpenLogCheckedWhole(benchmark::State& state) {
    const std::string& log = SizedLog(static_cast<int>(state.range(0)));
    SetKnownTables(nullptr);
    for (auto _ : state) {
        LogTable table{g_boxes};
        std::string error;
        if (!table.OpenForReading(TheDbSession().database, log, error))
            Fail(error);
    }
    SetKnownTables(TheFixture().known.get());
}

// The shipped food table in the grid of the ingredient pane, loaded from a copy of its own;
// closed before the database.
std::unique_ptr<ZebaBrowseWin> g_shippedGrid;

ZebaBrowseWin& ShippedGrid() {
    static QTemporaryDir folder;
    if (!g_shippedGrid) {
        TheFixture(); // the engine and the database first

        for (const char* name : {"FINGRED.DB", "FCATS.LST", "FVITS.LST"}) {
            const QString to = folder.filePath(QString::fromLatin1(name));
            QFile::copy(QDir(ZEBA_SHIPPED_DIR).filePath(QString::fromLatin1(name)), to);
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        }
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        g_shippedGrid = std::make_unique<ZebaBrowseWin>(nullptr);
        g_shippedGrid->LoadIngredients();
        QDir::setCurrent(previous);
        if (g_shippedGrid->GetRowCount() < 7000)
            Fail("the shipped food table did not load");
    }
    return *g_shippedGrid;
}

// What Print of the food list to a PDF does: the grid's texts, laid out and written.
void BM_ShippedFoodListToPdf(benchmark::State& state) {
    const ZebaBrowseWin& grid = ShippedGrid();
    const QString pdf = QString::fromStdString((TheFixture().dir / "shipped.pdf").string());
    for (auto _ : state) {
        if (!WriteReportPdf(FoodListOfGrid(grid, "FINGRED.DB"), pdf))
            Fail("the PDF could not be written");
    }
    state.counters["rows"] = grid.GetRowCount();
    state.counters["bytes"] = static_cast<double>(fs::file_size(pdf.toStdString()));
}

// Its parts: the grid's texts alone, and their layout alone (on the same device).
void BM_ShippedFoodListOfGrid(benchmark::State& state) {
    const ZebaBrowseWin& grid = ShippedGrid();
    for (auto _ : state)
        benchmark::DoNotOptimize(FoodListOfGrid(grid, "FINGRED.DB"));
}

void BM_ShippedFoodListLayout(benchmark::State& state) {
    TimeLayout(state, FoodListOfGrid(ShippedGrid(), "FINGRED.DB"));
}

BENCHMARK(BM_OpenLog)
    ->Arg(6000)
    ->Arg(60000)
    ->Arg(600000)
    ->ArgName("records")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenLogCheckedWhole)
    ->Arg(6000)
    ->Arg(60000)
    ->Arg(600000)
    ->ArgName("records")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Report365DaysOfLog)
    ->Arg(6000)
    ->Arg(60000)
    ->Arg(600000)
    ->ArgName("records")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Read365DaysOfLog)
    ->Arg(6000)
    ->Arg(60000)
    ->Arg(600000)
    ->ArgName("records")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DayListOfLog)
    ->Arg(6000)
    ->Arg(60000)
    ->Arg(600000)
    ->ArgName("records")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Report365DaysToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FoodList7413ToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FoodList7413Layout)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShippedFoodListToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShippedFoodListOfGrid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShippedFoodListLayout)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportLog60k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportLog60k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Insert60kInOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyTable60k)->Unit(benchmark::kMillisecond)->UseRealTime();

// Median of a few timed runs, in milliseconds.
template <typename F>
double MedianMs(F&& run) {
    std::vector<double> times;
    for (int k = 0; k < 5; ++k) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_shippedGrid.reset();
    // ZEBA_BENCH_RATIOS=0 leaves out the comparisons below (for a run of a few benchmarks).
    if (const char* ratios = std::getenv("ZEBA_BENCH_RATIOS"); ratios && *ratios == '0') {
        benchmark::Shutdown();
        return 0;
    }
    // The import against the copy, measured back to back.
    Fixture& f = TheFixture();
    const std::string csv = ExportOnce(f);
    const double import = MedianMs([&] {
        const std::string target = f.Fresh("RATIO");
        if (!ImportLogCsv(TheDbSession().database, f.log, csv, target).ok)
            Fail("import failed");
        Remove(target);
    });
    const double copy = MedianMs([&] {
        const std::string target = f.Fresh("RATIO");
        if (zdb::DbiCopyTable(TheDbSession().database, 0, f.log.c_str(), "PARADOX", target.c_str()))
            Fail("copy failed");
        Remove(target);
    });
    std::printf("%zu records: import %.1f ms, DbiCopyTable %.1f ms, import / copy = %.2f\n",
                f.records, import, copy, import / copy);
    // The 365-day report of each log by turns with the 60,000-record log's.
    const QString pdf = QString::fromStdString((f.dir / "ratio.pdf").string());
    const std::string& reference = SizedLog(60000);
    const int32_t referenceLast = LastDateOf(reference);
    for (int records : {6000, 600000}) {
        const std::string& log = SizedLog(records);
        const int32_t last = LastDateOf(log);
        std::vector<double> mine, theirs;
        for (int k = 0; k < 5; ++k) {
            mine.push_back(MedianMs([&] { Report365(log, last, pdf); }));
            theirs.push_back(MedianMs([&] { Report365(reference, referenceLast, pdf); }));
        }
        std::sort(mine.begin(), mine.end());
        std::sort(theirs.begin(), theirs.end());
        std::printf("365-day report: %d records %.1f ms, 60000 records %.1f ms, ratio %.2f\n",
                    records, mine[2], theirs[2], mine[2] / theirs[2]);
    }
    benchmark::Shutdown();
    return 0;
}
