// The trends window's work on the ten-year log of tools/make_log: opening on the whole range
// (the day records read through the key range, the picture made, laid out and painted at a
// window's size) and the same after a change of the log has been committed.
//   trends_bench [benchmark options]; ZEBA_BENCH_DIR chooses where the log lies (default:
//   the working directory).
#include "base/reporter.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "db/transaction.h"
#include "log/log_day_records.h"
#include "log/log_table.h"
#include "platform/file_names.h"
#include "tools/make_log/log_generator.h"
#include "trends/trend_source.h"
#include "trends/trends_picture.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

// std::exit still destroys finished statics, so a fixture that was fully built closes its table
// and removes its directory even when a benchmark fails.
void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

// The reporter is declared before the table because the table is constructed with it; members are
// also destroyed in reverse, so it outlives the table.
struct Fixture {
    fs::path dir;
    StderrReporter reporter;
    LogTable table{reporter};
    int32_t lastDay = 0;

    Fixture() {
        const char* base = std::getenv("ZEBA_BENCH_DIR");
        std::string pattern = (fs::path(base ? base : ".") / "zeba-trends-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, hence the writable
        // string.
        if (!mkdtemp(pattern.data()))
            Fail("mkdtemp failed");
        dir = fs::canonical(pattern);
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
        // The last day is inclusive: 10 days from day 100 end on day 109.
        lastDay = shape.firstDay + shape.days - 1;
    }

    // Goes in reverse of the constructor: the table is closed before its database, and the files
    // are deleted only after both. The error_code overload keeps a failed removal from throwing
    // out of a destructor.
    ~Fixture() {
        table.Close();
        close_database(TheDbSession(), reporter);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

// Built on the first call, which each benchmark makes before its timed loop, so writing the log is
// not measured; later benchmarks share the same open table.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

TrendsRequest WholeRange() {
    TrendsRequest request;
    request.range = TrendRange::All;
    request.measure = MeasureList({}).front();
    request.profile = DefaultRdaProfile();
    return request;
}

// What the window does to show the request: read, lay out and paint.
void Show(Fixture& f, const TrendsRequest& request, QImage& image) {
    const TrendsPicture picture = BuildTrendsPicture(&f.table, request);
    // A message stops the run, so that a picture that only reports a problem is not timed as a
    // real one.
    if (!picture.message.isEmpty())
        Fail(picture.message.toStdString());
    if (!PaintTrendsPage(image, picture))
        Fail("the picture could not be painted");
}

void BM_ReadDayRecordsTenYears(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::size_t days = 0;
    for (auto _ : state) {
        // Reset each round, so the counter reports the days of one pass and not their sum over all
        // rounds.
        days = 0;
        if (ForEachDayRecord(f.table, 1, std::numeric_limits<int32_t>::max(),
                             [&](const LogRecord&) { ++days; }) != 0)
            Fail("the day records could not be read");
    }
    state.counters["days"] = static_cast<double>(days);
}

void BM_OpenOnWholeRange(benchmark::State& state) {
    Fixture& f = TheFixture();
    // The image is made once outside the loop and painted over in each round, so its allocation is
    // not timed.
    QImage image(1000, 640, QImage::Format_RGB32);
    TrendsRequest request = WholeRange();
    request.stacked = state.range(0) != 0;
    for (auto _ : state)
        Show(f, request, image);
}

void BM_PaintWholeRange(benchmark::State& state) {
    Fixture& f = TheFixture();
    QImage image(1000, 640, QImage::Format_RGB32);
    // The picture is built before the loop, which leaves painting as the only timed work.
    const TrendsPicture picture = BuildTrendsPicture(&f.table, WholeRange());
    for (auto _ : state) {
        if (!PaintTrendsPage(image, picture))
            Fail("the picture could not be painted");
    }
}

// Each round commits a small change with the clock stopped, then times the full redraw that has to
// read the log again.
void BM_RedrawAfterAdd(benchmark::State& state) {
    Fixture& f = TheFixture();
    QImage image(1000, 640, QImage::Format_RGB32);
    const TrendsRequest request = WholeRange();
    LogRecord day;
    int16_t step = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // A committed change of the last day's totals, as an added entry makes.
        Transaction transaction(f.table.table(), &f.reporter);
        if (f.table.ReadLogRecord(MakeTimestamp(f.lastDay, 0), day) != 0)
            Fail("the last day could not be read");
        day.kcal = static_cast<int16_t>(day.kcal + step);
        // The step alternates between +1 and -1, so within a run the calories go, for example,
        // 2000, 2001, 2000 and do not drift towards the int16_t limit however many rounds are run.
        step = static_cast<int16_t>(-step);
        // The commit is tried only if the save succeeded, and it is done before the clock
        // restarts, so the redraw sees the committed change.
        if (f.table.SaveLogRecord(day) != 0 || !transaction.Commit())
            Fail("the change could not be committed");
        state.ResumeTiming();
        Show(f, request, image);
    }
}

} // namespace

BENCHMARK(BM_ReadDayRecordsTenYears)->Unit(benchmark::kMillisecond);
// Argument 0 draws the request unstacked, 1 stacked.
BENCHMARK(BM_OpenOnWholeRange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAfterAdd)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must be set before the application object is constructed, which is when Qt picks its
    // platform plugin; offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
