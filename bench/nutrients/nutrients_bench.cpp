// The Nutrients pane's update when the selection moves: the line's record read by its key,
// its rows built against the daily targets and the pane painted, for a day of the ten-year log
// of tools/make_log and for a day of 60 entries whose total holds every code of FVITS.LST.
//   nutrients_bench [benchmark options]; ZEBA_BENCH_DIR chooses where the log lies (default:
//   the working directory).
#include "base/c_format.h"
#include "base/reporter.h"
#include "base/text_fields.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "ingredients/core/ing_rec.h"
#include "log/core/entry_values.h"
#include "log/core/log_totals.h"
#include "log/log_table.h"
#include "nutrients/nutrients_pane.h"
#include "platform/file_names.h"
#include "tools/make_log/log_generator.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

// Every code of the shipped FVITS.LST, as a food of the shipped table holds them per 100 g.
const char* const kCodes[] = {"ALC",  "CA",  "FE",   "MG",   "P",    "K",    "NA",  "ZN",
                              "CU",   "MN",  "SE",   "VITA", "B1",   "B2",   "B3",  "B5",
                              "B6",   "FOL", "B12",  "VITC", "VITE", "K1",   "FIB", "SUG",
                              "SAT",  "MONO", "POLY", "CHOL", "CHLN", "BCAR", "LYCO", "LUTZ"};

struct Fixture {
    fs::path dir;
    StderrReporter reporter;
    LogTable table{reporter};
    int32_t firstDay = 0;
    int days = 0;
    int64_t bigDay = 0;

    Fixture() {
        const char* base = std::getenv("ZEBA_BENCH_DIR");
        std::string pattern =
            (fs::path(base ? base : ".") / "zeba-nutrients-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            Fail("mkdtemp failed");
        dir = fs::canonical(pattern);
        fs::copy_file(ZEBA_SHIPPED_DIR "/FVITS.LST", dir / "FVITS.LST");
        fs::copy_file(ZEBA_SHIPPED_DIR "/FDRI.LST", dir / "FDRI.LST");
        QDir::setCurrent(QString::fromStdString(dir.string()));
        if (!zdb::LoadEngineFrom(ProgramDirectory()))
            Fail("the engine library is not beside the benchmark");
        if (open_database(TheDbSession(), reporter))
            Fail("the database could not be opened");
        const std::string log = (dir / "FEATEN.DB").string();
        SampleLog shape;
        shape.firstDay = FirstOfJanuary(2015);
        if (WriteSampleLog(TheDbSession().database, log, shape))
            Fail("the ten-year log could not be made");
        if (!table.Open(TheDbSession().database, log))
            Fail("the log could not be opened");
        firstDay = shape.firstDay;
        days = shape.days;
        addBigDay(shape.firstDay + shape.days + 1);
    }

    // A day after the others with 60 entries of a food that has every code.
    void addBigDay(int32_t date) {
        IngRec food;
        CopyToField(food.name, "Every code");
        food.fat = 5;
        food.carb = 20;
        food.protein = 6;
        std::string vitae;
        for (const char* code : kCodes)
            vitae += CFormat("%s %d,", code, 12);
        CopyToField(food.vitae, vitae);
        LogRecord day;
        day.FDateTime = bigDay = MakeTimestamp(date, 0);
        day.level = kLevelDay;
        for (int k = 1; k <= 60; ++k) {
            LogRecord entry;
            entry.FDateTime = bigDay + k;
            entry.level = kLevelEntry;
            CopyToField(entry.name, "Every code");
            EntryValues(food, static_cast<int16_t>(40 + k), entry);
            if (table.SaveLogRecord(entry) != 0)
                Fail("an entry could not be written");
            UpdateAncestor(day, entry, VitaeMode::Add, {}, 2511);
        }
        if (table.SaveLogRecord(day) != 0)
            Fail("the day of 60 entries could not be written");
    }

    ~Fixture() {
        table.Close();
        close_database(TheDbSession(), reporter);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// What the pane does when the selection moves to the line: read it, build its rows, paint.
void Update(Fixture& f, NutrientsPane& pane, QImage& image, int64_t stamp) {
    LogRecord line;
    if (f.table.ReadLogRecord(stamp, line) != 0)
        Fail("the line could not be read");
    pane.ShowLine(line, QStringLiteral("The day"));
    pane.View()->render(&image);
}

void BM_PaneUpdateDayOfTenYearLog(benchmark::State& state) {
    Fixture& f = TheFixture();
    StderrReporter reporter;
    NutrientsPane pane(nullptr, reporter);
    pane.resize(1000, 420);
    QImage image(1000, 420, QImage::Format_RGB32);
    int day = 0;
    for (auto _ : state) {
        // Another day each time, across the years, as the user moves through them.
        day = (day + 367) % f.days;
        Update(f, pane, image, MakeTimestamp(f.firstDay + day, 0));
    }
    state.counters["rows"] = static_cast<double>(pane.View()->Panel().rows.size());
}

void BM_PaneUpdateDayOf60Entries(benchmark::State& state) {
    Fixture& f = TheFixture();
    StderrReporter reporter;
    NutrientsPane pane(nullptr, reporter);
    pane.resize(1000, 420);
    QImage image(1000, 420, QImage::Format_RGB32);
    for (auto _ : state)
        Update(f, pane, image, f.bigDay);
    state.counters["rows"] = static_cast<double>(pane.View()->Panel().rows.size());
}

// The update without the paint: reading and building the rows alone.
void BM_PaneRowsDayOf60Entries(benchmark::State& state) {
    Fixture& f = TheFixture();
    StderrReporter reporter;
    NutrientsPane pane(nullptr, reporter);
    for (auto _ : state) {
        LogRecord line;
        if (f.table.ReadLogRecord(f.bigDay, line) != 0)
            Fail("the line could not be read");
        pane.ShowLine(line, QStringLiteral("The day"));
    }
}

// Reading FVITS.LST and FDRI.LST, as the pane does once at start-up.
void BM_ReadLists(benchmark::State& state) {
    TheFixture();
    StderrReporter reporter;
    NutrientsPane pane(nullptr, reporter);
    for (auto _ : state)
        pane.ReloadLists();
}

} // namespace

BENCHMARK(BM_PaneUpdateDayOfTenYearLog)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneUpdateDayOf60Entries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneRowsDayOf60Entries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLists)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
