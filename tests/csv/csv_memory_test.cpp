// Import and export when memory runs out: every allocation of the program can be made to
// fail, one after another, and each failure must be reported with nothing written.
#include "csv/table_csv.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "log/core/log_layout.h"
#include "platform/file_names.h"
#include "platform/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <new>

namespace {

// Allocations left before one fails; negative: none fails.
std::atomic<long> g_allocationsLeft{-1};

// True when the allocation is made from within the engine library: it is passed over, as the
// engine's own handling of memory is not what these tests are about (some of the standard
// library's calls it makes end the program on a lack of memory).
bool InEngine() {
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    for (int k = 0; k < n; ++k) {
        Dl_info info{};
        if (::dladdr(frames[k], &info) && info.dli_fname &&
            std::strstr(info.dli_fname, "libzebaengine"))
            return true;
    }
    return false;
}

void* Allocate(std::size_t size) {
    if (g_allocationsLeft.load() == 0 && !InEngine()) {
        g_allocationsLeft = -2; // the one failure of this run is made
        throw std::bad_alloc();
    }
    if (g_allocationsLeft.load() > 0)
        --g_allocationsLeft;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Under the address sanitizer, code built into other libraries may still pair its own
// allocation functions with these; that pairing is this test's doing, not a fault.
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;

class CsvMemoryTest : public testing::Test {
protected:
    void SetUp() override {
        void* warm[1];
        ::backtrace(warm, 1); // its first call loads what it needs
        if (!QFileInfo::exists(QDir(ProgramDirectory()).filePath("libzebaengine.so")))
            GTEST_SKIP() << "the engine library has not been built";
        ASSERT_TRUE(zdb::LoadEngineFrom(ProgramDirectory()));
        const QString base = QFileInfo("/dev/shm").isDir() ? "/dev/shm" : QDir::tempPath();
        dir = std::make_unique<QTemporaryDir>(base + "/zeba-csv-memory-XXXXXX");
        ASSERT_TRUE(dir->isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir->path());
        ASSERT_EQ(open_database(session, reporter), 0);
        db = session.database;
    }
    void TearDown() override {
        g_allocationsLeft = -1;
        if (previous.isEmpty())
            return;
        EXPECT_EQ(close_database(session, reporter), 0);
        QDir::setCurrent(previous);
        zdb::UnloadEngine();
    }

    MessageBoxRecorder boxes;
    MessageBoxReporter reporter;
    std::unique_ptr<QTemporaryDir> dir;
    QString previous;
    DbSession& session = TheDbSession();
    hDBIDb db = nullptr;
};

const char kLog[] = "FDateTime,Level,Name,Grams,Kcal,Fat,Carb,Protein,Vitae\r\n"
                    "1996-03-01 00:00:00.000,0,RDA under by 5kc,0,0,0,0,0,\r\n"
                    "1996-03-01 05:00:00.000,1,Breakfast,0,0,0,0,0,\r\n"
                    "1996-03-01 05:00:00.001,32767,Egg,50,70,5,0,6,\"CA 25.00,\"\r\n"
                    "1996-03-01 05:00:00.002,32767,=SUM(A1),50,70,5,0,6,\r\n";

// The n-th allocation of an import fails, for each n until the import needs no more: each is
// a refusal naming the lack of memory (or, where the engine's own code met it, its failure),
// never an end of the program, and no log is made.
TEST_F(CsvMemoryTest, ImportLogReportsEachFailedAllocation) {
    ASSERT_EQ(
        zdb::DbiCreateTable(db, 0, "OPEN.DB", "PARADOX", kLogFieldCount, kLogFields, kLogKeyFields),
        0);
    std::ofstream("in.csv", std::ios::binary) << kLog;
    int memoryReports = 0;
    for (long n = 0;; ++n) {
        g_allocationsLeft = n;
        const CsvOutcome outcome = ImportLogCsv(db, "OPEN.DB", "in.csv", "NEW.DB");
        const bool failed = g_allocationsLeft.load() == -2;
        g_allocationsLeft = -1;
        if (!failed) {
            ASSERT_TRUE(outcome.ok) << outcome.error;
            EXPECT_EQ(outcome.records, 4u);
            break;
        }
        ASSERT_FALSE(outcome.ok) << "allocation " << n;
        EXPECT_FALSE(outcome.error.empty());
        memoryReports += outcome.error.find("not enough memory") != std::string::npos;
        ASSERT_FALSE(fs::exists("NEW.DB")) << "allocation " << n;
        for (const auto& entry : fs::directory_iterator("."))
            ASSERT_EQ(entry.path().filename().string().find(".import-"), std::string::npos)
                << "allocation " << n << ": " << entry.path();
        ASSERT_LT(n, 100000) << "the import never ran to its end";
    }
    EXPECT_GT(memoryReports, 10);
}

TEST_F(CsvMemoryTest, ExportReportsAFailedAllocation) {
    ASSERT_EQ(
        zdb::DbiCreateTable(db, 0, "OPEN.DB", "PARADOX", kLogFieldCount, kLogFields, kLogKeyFields),
        0);
    std::ofstream("in.csv", std::ios::binary) << kLog;
    ASSERT_TRUE(ImportLogCsv(db, "OPEN.DB", "in.csv", "FULL.DB").ok);
    for (long n = 0;; ++n) {
        g_allocationsLeft = n;
        const CsvOutcome outcome = ExportLogCsv(db, "FULL.DB", "out.csv");
        const bool failed = g_allocationsLeft.load() == -2;
        g_allocationsLeft = -1;
        if (!failed) {
            ASSERT_TRUE(outcome.ok) << outcome.error;
            break;
        }
        ASSERT_FALSE(outcome.ok) << "allocation " << n;
        ASSERT_FALSE(fs::exists("out.csv")) << "allocation " << n;
        ASSERT_LT(n, 100000);
    }
}

} // namespace
