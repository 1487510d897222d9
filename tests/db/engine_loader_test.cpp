/*
 * Checks which engine library the loader accepts and what the zdb functions do without one. A
 * library lacking an operation is refused as a whole, and after a failed load the functions can
 * still be called and answer DBIERR_NO_ENGINE. What is loaded or installed outlives the call that
 * did it, so the fixture unloads after each test. One test covers the text form of a fingerprint
 * and needs no engine.
 */
#include "db/engine_loader.h"
#include "platform/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class EngineLoaderTest : public ::testing::Test {
protected:
    void TearDown() override { zdb::UnloadEngine(); }
};

TEST_F(EngineLoaderTest, AbsentEngineFailsEveryOperationAndSaysWhy) {
    QTemporaryDir empty;
    ASSERT_FALSE(zdb::LoadEngineFrom(empty.path()));
    EXPECT_FALSE(zdb::EngineAvailable());
    EXPECT_TRUE(zdb::EngineLibraryPath().isEmpty());

    hDBIDb db = nullptr;
    EXPECT_EQ(zdb::DbiInit(nullptr), DBIERR_NO_ENGINE);
    EXPECT_EQ(zdb::DbiOpenDatabase(nullptr, nullptr, 0, 0, nullptr, &db), DBIERR_NO_ENGINE);
    EXPECT_EQ(zdb::DbiExit(), DBIERR_NO_ENGINE);
    hDBICur cursor = nullptr;
    EXPECT_EQ(zdb::DbiCloseCursor(&cursor), DBIERR_NO_ENGINE);

    char message[DBIMAXMSGLEN + 1];
    // Filled so that a call which wrote nothing, or no closing null, would show.
    std::memset(message, 'x', sizeof message);
    EXPECT_EQ(zdb::DbiGetErrorString(DBIERR_NO_ENGINE, message), DBIERR_NO_ENGINE);
    EXPECT_STREQ(message, "The database engine library libzebaengine.so could not be loaded");

    DBIErrInfo info;
    // A code left at 0x5A bytes could not pass for 0. With 0, CheckResult finds no match for the
    // failure it reports and falls back to the error string.
    std::memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(zdb::DbiGetErrorInfo(1, &info), DBIERR_NO_ENGINE);
    EXPECT_EQ(info.code, 0) << "no error described, so reports use the message above";
    EXPECT_STREQ(info.message, "");
}

TEST_F(EngineLoaderTest, LibraryLackingAnOperationIsNotTheEngine) {
    ASSERT_FALSE(zdb::LoadEngineFrom(ZEBA_PARTIAL_ENGINE_DIR));
    EXPECT_EQ(zdb::DbiInit(nullptr), DBIERR_NO_ENGINE);
}

TEST_F(EngineLoaderTest, CompleteLibraryIsUsed) {
    ASSERT_TRUE(zdb::LoadEngineFrom(ZEBA_STUB_ENGINE_DIR));
    EXPECT_EQ(QFileInfo(zdb::EngineLibraryPath()).fileName(), "libzebaengine.so");
    // The stub's own answer, which differs from DBIERR_NO_ENGINE and so shows that the library was
    // called.
    EXPECT_EQ(zdb::DbiInit(nullptr), 0x7002);
    EXPECT_EQ(zdb::DbiGetNextRecord(nullptr, 0, nullptr, nullptr), 0x7002);
}

TEST(FingerprintTextTest, EveryMemberSurvivesAndMalformedTextsAreRefused) {
    // The largest unsigned 64-bit and 32-bit values are among the members. The last one stays 0:
    // the text has six numbers, and one with seven is refused below.
    const DBIFingerprint f{
        18446744073709551615ull, 123456789, 6709248, 1766332800123456789, -1, 4294967295u, 0};
    DBIFingerprint back{};
    ASSERT_TRUE(zdb::FingerprintFromText(zdb::FingerprintText(f), &back));
    EXPECT_EQ(std::memcmp(&f, &back, sizeof f), 0) << zdb::FingerprintText(f).toStdString();

    const DBIFingerprint untouched{1, 2, 3, 4, 5, 6, 0};
    // 4294967296 is one more than 32 bits hold, the minus sign stands before an unsigned number,
    // and two blanks leave an empty number between them.
    for (const char* bad : {"", "1 2 3 4 5", "1 2 3 4 5 6 7", "1 2 3 4 5 x", "1 2 3 4 5 4294967296",
                            "-1 2 3 4 5 6", "1  2 3 4 5 6"}) {
        DBIFingerprint kept = untouched;
        EXPECT_FALSE(zdb::FingerprintFromText(QString::fromLatin1(bad), &kept)) << bad;
        EXPECT_EQ(std::memcmp(&kept, &untouched, sizeof kept), 0) << bad;
    }
}

TEST_F(EngineLoaderTest, InstalledFunctionsReplaceTheLibraryAndEmptyOnesFail) {
    zdb::EngineFunctions functions;
    int calls = 0;
    functions.DbiInit = [&](const void*) -> DBIResult {
        ++calls;
        return 0;
    };
    zdb::InstallEngineFunctions(functions);
    EXPECT_EQ(zdb::DbiInit(nullptr), 0);
    EXPECT_EQ(calls, 1);
    // DbiExit was not filled in, and is answered as if the engine were absent.
    EXPECT_EQ(zdb::DbiExit(), DBIERR_NO_ENGINE);
}

TEST_F(EngineLoaderTest, RealEngineBesideTheProgramLoads) {
    if (!QFileInfo::exists(QDir(ProgramDirectory()).filePath("libzebaengine.so")))
        GTEST_SKIP() << "the engine library has not been built";
    ASSERT_TRUE(zdb::LoadEngine());
    EXPECT_EQ(QFileInfo(zdb::EngineLibraryPath()).absolutePath(),
              QFileInfo(ProgramDirectory()).absoluteFilePath());
}

} // namespace
