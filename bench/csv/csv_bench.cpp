// Import Log of a log's CSV file (6,000, 60,000 and 600,000 records) beside SQLite's own CSV
// import (the sqlite3 shell's .import) of the same file into a typed table with a unique key,
// both durable and in one transaction, in the same run. Prints the ratios at the end. The open
// log is opened as the program opens it, by the fingerprint kept at its last close.
//   csv_bench [benchmark options]; ZEBA_BENCH_DIR chooses where the files lie (default: the
//   working directory, so that durable writes meet a real disk); ZEBA_SQLITE3 names the shell.
#include "csv/table_csv.h"
#include "db/engine_loader.h"
#include "db/known_tables.h"
#include "db/session.h"
#include "platform/file_names.h"
#include "platform/message_box.h"
#include "tools/make_log/log_generator.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

MessageBoxReporter g_boxes;
std::map<std::string, double> g_times; // seconds a run, by benchmark name

std::string LogOf(long records) {
    return "LOG" + std::to_string(records) + ".DB";
}
std::string CsvOf(long records) {
    return "log" + std::to_string(records) + ".csv";
}

const char* Shell() {
    const char* shell = std::getenv("ZEBA_SQLITE3");
    return shell ? shell : "sqlite3";
}

bool MakeFiles(long records) {
    SampleLog shape{FirstOfJanuary(1996), static_cast<int>(records * 3650 / 60000), records};
    if (WriteSampleLog(TheDbSession().database, LogOf(records), shape) != 0)
        return false;
    const CsvOutcome exported =
        ExportLogCsv(TheDbSession().database, LogOf(records), CsvOf(records));
    if (!exported.ok)
        std::fprintf(stderr, "csv_bench: %s\n", exported.error.c_str());
    std::ofstream script("import" + std::to_string(records) + ".sql");
    script << "CREATE TABLE log(FDateTime TEXT NOT NULL UNIQUE, Level INTEGER, Name TEXT, "
              "Grams INTEGER, Kcal INTEGER, Fat REAL, Carb REAL, Protein REAL, Vitae TEXT) "
              "STRICT;\n"
              ".import --csv --skip 1 "
           << CsvOf(records) << " log\n";
    return exported.ok;
}

void BM_ImportLog(benchmark::State& state) {
    const long records = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove("NEW.DB");
        state.ResumeTiming();
        const CsvOutcome outcome =
            ImportLogCsv(TheDbSession().database, LogOf(records), CsvOf(records), "NEW.DB");
        if (!outcome.ok || outcome.records != static_cast<std::size_t>(records)) {
            state.SkipWithError(outcome.error.c_str());
            break;
        }
    }
}

void BM_SqliteShellImport(benchmark::State& state) {
    const long records = state.range(0);
    const std::string command =
        std::string(Shell()) + " -bail sqlite.db < import" + std::to_string(records) + ".sql";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove("sqlite.db");
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the sqlite3 shell's import failed");
            break;
        }
    }
}

BENCHMARK(BM_ImportLog)
    ->Arg(6000)
    ->Arg(60000)
    ->Arg(600000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SqliteShellImport)
    ->Arg(6000)
    ->Arg(60000)
    ->Arg(600000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // The median when the runs are repeated, else the one run.
            if ((run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") ||
                (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                 !g_times.contains(run.benchmark_name())))
                g_times[run.run_name.str()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MessageBoxRecorder boxes;
    const char* where = std::getenv("ZEBA_BENCH_DIR");
    const fs::path dir =
        fs::path(where ? where : ".") / ("zeba-csv-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path start = fs::current_path();
    fs::current_path(dir);
    int status = 1;
    KnownTables known(fs::absolute(dir) / KnownTablesFileName);
    SetKnownTables(&known);
    if (zdb::LoadEngineFrom(ProgramDirectory()) && open_database(TheDbSession(), g_boxes) == 0 &&
        MakeFiles(6000) && MakeFiles(60000) && MakeFiles(600000)) {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (const long records : {6000L, 60000L, 600000L}) {
            const std::string n = std::to_string(records);
            const double ours = g_times["BM_ImportLog/" + n + "/real_time"];
            const double shell = g_times["BM_SqliteShellImport/" + n + "/real_time"];
            if (ours > 0 && shell > 0)
                std::printf("Import Log of %ld records: %.0f ms, %.2fx SQLite's CSV import "
                            "(%.0f ms; goal 1.2x)\n",
                            records, ours * 1e3, ours / shell, shell * 1e3);
        }
        status = 0;
        close_database(TheDbSession(), g_boxes);
    } else {
        std::fprintf(stderr, "csv_bench: could not make the logs and their CSV files\n");
    }
    SetKnownTables(nullptr);
    fs::current_path(start);
    fs::remove_all(dir);
    return status;
}
