/*
 * Starts and ends the database session on a fake engine and checks the calls made, their order and
 * the boxes shown. The environment variable ZEBA_WIN_INI points at a win.ini in a temporary
 * folder, whose sShortDate pattern decides the date order written to the engine. Opening carries
 * on after a failed step, while closing shuts the database before the engine. DateOrderFromPattern
 * is also tested alone, with the engine's own order as the fallback.
 */
#include "db/session.h"
#include "tests/support/fake_engine.h"
#include "tests/support/report_recorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The engine operations a run made, without the error reporter's questions.
std::vector<std::string> operations(const FakeEngine& engine) {
    std::vector<std::string> ops;
    // The copy keeps the calls in order, so a test can compare the whole sequence even when
    // failures made the reporter ask for error details.
    std::copy_if(engine.calls.begin(), engine.calls.end(), std::back_inserter(ops),
                 [](const std::string& c) { return c.rfind("DbiGetError", 0) != 0; });
    return ops;
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ::setenv("ZEBA_WIN_INI", qPrintable(dir.filePath("win.ini")), 1);
        // A day-first pattern is the default; a test that needs another one writes the file again
        // before it opens the session.
        winIni("[intl]\r\nsShortDate=dd/MM/yy\r\n");
    }
    // The variable outlives the test object, and would otherwise name a file in a folder that has
    // been removed.
    void TearDown() override { ::unsetenv("ZEBA_WIN_INI"); }

    void winIni(const char* content) {
        QFile file(dir.filePath("win.ini"));
        // Truncating lets a test call this twice without leftovers of a longer text. A failed
        // ASSERT ends only this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir dir;
    ReportRecorder boxes;
};

TEST_F(SessionTest, OpensInOrderAndSetsOnlyTheDateOrder) {
    FakeEngine engine;
    // The separator here is "-" while the pattern in win.ini uses "/". Seeing "-" written back
    // shows that only the order was taken from the pattern.
    engine.dateFormat = FMTDate{"-", 0, 1, 0, 1, 0};
    DbSession session;
    EXPECT_EQ(open_database(session, boxes), 0);
    EXPECT_EQ(session.database, engine.database());
    // The format is read before it is written, since the members other than the order go back as
    // the engine gave them.
    EXPECT_EQ(operations(engine),
              (std::vector<std::string>{"DbiInit", "DbiOpenDatabase mode=0 share=0",
                                        "DbiDebugLayerOptions 3 idapi.dbg", "DbiGetDateFormat",
                                        "DbiSetDateFormat"}));
    EXPECT_EQ(engine.writtenFormat.order, 1) << "day first in dd/MM/yy";
    EXPECT_STREQ(engine.writtenFormat.separator, "-");
    EXPECT_EQ(engine.writtenFormat.fourDigitYear, 1);
    EXPECT_EQ(engine.writtenFormat.monthLeadingZero, 1);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SessionTest, EveryFailureIsReportedAndStartUpGoesOn) {
    FakeEngine engine;
    // The box splits a result into its high and low bytes, so 0x2101 reads as category 21h and
    // code 1h.
    engine.results["DbiInit"] = 0x2101;
    engine.results["DbiOpenDatabase"] = 0x2101;
    engine.results["DbiGetDateFormat"] = 0x2101;
    engine.errorString = "Not initialized";
    DbSession session;
    EXPECT_EQ(open_database(session, boxes), 0x2101);
    EXPECT_EQ(session.database, nullptr);
    // Each of the two failed steps gives two boxes, first the engine's error and then the message
    // of open_database. No box mentions the date format, although reading it is set to fail as
    // well.
    EXPECT_EQ(boxes.Texts(),
              (std::vector<QString>{"        ERROR - DbiInit  Cat:Code [21h:1h]\r\n"
                                    "                Not initialized",
                                    "DbiInit Failed",
                                    "        ERROR - OpenDatabase  Cat:Code [21h:1h]\r\n"
                                    "                Not initialized",
                                    "DbiOpenDatabase Failed"}));
    EXPECT_EQ(boxes.Captions(),
              (std::vector<QString>{"CheckResult Unhandled Error", "open_database",
                                    "CheckResult Unhandled Error", "open_database"}));
    EXPECT_TRUE(boxes.Boxes()[1].ofProgram);
    EXPECT_EQ(boxes.Boxes()[1].buttons, MsgButtons::Ok);
    // An unreadable format is not written back as a blank one.
    const auto ops = operations(engine);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "DbiSetDateFormat"), 0);
}

// An order is 0 for month first, 1 for day first and 2 for year first. The engine's order is what
// remains when the pattern does not decide.
struct OrderCase {
    const char* pattern;
    uint8_t engineOrder;
    uint8_t expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << '"' << c.pattern << "\" engine " << int(c.engineOrder);
}

class DateOrderTest : public ::testing::TestWithParam<OrderCase> {};

// Only the first character counts, in either case. "/dd/MM" starts with a separator, so the
// engine's 2 stays although a day letter follows.
TEST_P(DateOrderTest, FromFirstLetter) {
    EXPECT_EQ(DateOrderFromPattern(GetParam().pattern, GetParam().engineOrder),
              GetParam().expected);
}

// Where the first letter decides, the engine's order differs from the expected one, so merely
// keeping the engine's value would fail the case.
INSTANTIATE_TEST_SUITE_P(Patterns, DateOrderTest,
                         ::testing::Values(OrderCase{"MM/dd/yy", 2, 0}, OrderCase{"M/d/yy", 1, 0},
                                           OrderCase{"dd.MM.yy", 0, 1}, OrderCase{"DD/MM", 2, 1},
                                           OrderCase{"yyyy-MM-dd", 0, 2}, OrderCase{"Y/M/D", 1, 2},
                                           OrderCase{"x/d/M", 1, 1}, OrderCase{"/dd/MM", 2, 2},
                                           OrderCase{"", 1, 1}));

TEST_F(SessionTest, LowerCaseDayPatternFromWinIniSelectsDayFirst) {
    winIni("[intl]\r\nsShortDate=d.M.yyyy\r\n");
    FakeEngine engine;
    // The engine starts from 2 here and from 0 below, so a pattern that was not understood would
    // not give day first.
    engine.dateFormat.order = 2;
    DbSession session;
    open_database(session, boxes);
    EXPECT_EQ(engine.writtenFormat.order, 1);

    // A pattern with unusual text after its first letter still means day first.
    winIni("[intl]\r\nsShortDate=ddMMyy-but-longer\r\n");
    engine.dateFormat.order = 0;
    open_database(session, boxes);
    EXPECT_EQ(engine.writtenFormat.order, 1);
}

TEST_F(SessionTest, CloseEndsEngineAfterDatabaseAndReportsExit) {
    FakeEngine engine;
    DbSession session;
    open_database(session, boxes);
    // Forgets the calls made while opening, so the list below holds those of the close alone.
    engine.calls.clear();
    engine.results["DbiExit"] = DBIERR_OPEN_CURSORS;
    engine.errorString = "Cursors open";
    // The result of DbiExit is passed on to the caller, yet the session still lets go of its
    // database.
    EXPECT_EQ(close_database(session, boxes), DBIERR_OPEN_CURSORS);
    EXPECT_EQ(session.database, nullptr);
    // The debug layer is switched off last, even when DbiExit has failed.
    EXPECT_EQ(operations(engine), (std::vector<std::string>{"DbiCloseDatabase", "DbiExit",
                                                            "DbiDebugLayerOptions 0 null"}));
    EXPECT_EQ(boxes.Texts(), (std::vector<QString>{"        ERROR - Exit  Cat:Code [21h:3h]\r\n"
                                                   "                Cursors open"}));
}

} // namespace
