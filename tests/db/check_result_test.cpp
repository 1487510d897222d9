/*
 * Checks how a failed engine result becomes the text of an error box. FakeEngine supplies the last
 * error, the error string and forced results, and ReportRecorder keeps the boxes. The text takes a
 * long form, with the engine's message and contexts, when the last error can be fetched and has
 * the code being reported; otherwise it takes a short form with the engine's string for the code.
 * Texts are compared with their blanks and line ends, so the layout itself is fixed here.
 */
#include "db/check_result.h"
#include "tests/support/fake_engine.h"
#include "tests/support/report_recorder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// strcpy does not check lengths: each text must fit its entry of info.context together with the
// closing null.
void setContexts(DBIErrInfo& info, const char* c1, const char* c2, const char* c3, const char* c4) {
    const char* contexts[] = {c1, c2, c3, c4};
    for (int i = 0; i < 4; ++i)
        std::strcpy(info.context[i], contexts[i]);
}

struct LongFormCase {
    const char* name;
    const char* contexts[4];
    // The first three contexts end with a line break and the fourth does not; an empty one leaves
    // no line. With "FEATEN.DB" first and "last" fourth, the tail is two lines, the second without
    // a break.
    const char* expectedTail; // what follows the message line
};

void PrintTo(const LongFormCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckResultLongForm : public ::testing::TestWithParam<LongFormCase> {};

TEST_P(CheckResultLongForm, LaysOutErrorInformation) {
    FakeEngine engine;
    // The same code as the result passed below, which is what selects the long form. It is shown
    // split into bytes: 0x2301 gives 23h and 1h.
    engine.lastError.code = 0x2301;
    std::strcpy(engine.lastError.message, "Table does not exist");
    const auto& c = GetParam();
    setContexts(engine.lastError, c.contexts[0], c.contexts[1], c.contexts[2], c.contexts[3]);

    ReportRecorder boxes;
    EXPECT_EQ(CheckResult(0x2301, "OpenTable", boxes), 0x2301);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::string head = "       ERROR -  OpenTable\r\n"
                             "                 Cat:Code = [23h:1h]\r\n"
                             "                 Table does not exist\r\n";
    EXPECT_EQ(boxes.Boxes()[0].text.toStdString(), head + c.expectedTail);
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, CheckResultLongForm,
    ::testing::Values(
        LongFormCase{"None", {"", "", "", ""}, ""},
        LongFormCase{"FirstTwo",
                     {"FEATEN.DB", "FDateTime", "", ""},
                     "                 FEATEN.DB\r\n                 FDateTime\r\n"},
        LongFormCase{"FirstAndLast",
                     {"FEATEN.DB", "", "", "last"},
                     "                 FEATEN.DB\r\n                 last"},
        LongFormCase{"AllFour",
                     {"one", "two", "three", "four"},
                     "                 one\r\n                 two\r\n                 three\r\n"
                     "                 four"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CheckResult, ZeroShowsNothingAndAsksNothing) {
    FakeEngine engine;
    ReportRecorder boxes;
    EXPECT_EQ(CheckResult(0, "DbiInit", boxes), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(engine.calls.empty());
}

TEST(CheckResult, OtherLastErrorGivesShortFormWithLowerCaseHexSplit) {
    FakeEngine engine;
    engine.lastError.code = 0x2301; // not the result being reported
    std::strcpy(engine.lastError.message, "wrong message");
    engine.errorString = "End of table";

    ReportRecorder boxes;
    EXPECT_EQ(CheckResult(0x2202, "GetRecForKey", boxes), 0x2202);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const auto& box = boxes.Boxes()[0];
    EXPECT_EQ(box.text.toStdString(),
              "        ERROR - GetRecForKey  Cat:Code [22h:2h]\r\n                End of table");
    EXPECT_EQ(box.caption, "CheckResult Unhandled Error");
    EXPECT_TRUE(box.ofProgram);
    EXPECT_EQ(box.icon, MsgIcon::Stop);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);

    // The low byte 0x0C is written as c, without a leading zero, and the blanks ahead of the
    // operation's name are kept.
    EXPECT_EQ(
        CheckResultText(0xAB0C, "    GetDateFormat"),
        "        ERROR -     GetDateFormat  Cat:Code [abh:ch]\r\n                End of table");
}

TEST(CheckResult, FailedErrorInfoIsNotTrusted) {
    FakeEngine engine;
    engine.lastError.code = 0x2701;
    // The codes agree here, so only the failed DbiGetErrorInfo can be the cause of the short form.
    engine.results["DbiGetErrorInfo"] = DBIERR_INVALID_PARAM;
    engine.errorString = "Record locked";
    EXPECT_EQ(CheckResultText(0x2701, "ModifyRecord"),
              "        ERROR - ModifyRecord  Cat:Code [27h:1h]\r\n                Record locked");
}

TEST(CheckResult, UnterminatedEngineTextsAreBounded) {
    FakeEngine engine;
    engine.lastError.code = 0x2303;
    // Neither filled array keeps a null, so reading has to stop at the array's end.
    std::memset(engine.lastError.message, 'm', sizeof engine.lastError.message);
    std::memset(engine.lastError.context[0], 'c', sizeof engine.lastError.context[0]);
    const std::string text = CheckResultText(0x2303, "OpenTable");
    EXPECT_NE(text.find(std::string(DBIMAXMSGLEN + 1, 'm') + "\r\n"), std::string::npos);
    // The 17 blanks of the indent fix the start of the run, so its length is checked exactly.
    EXPECT_NE(text.find(std::string(17, ' ') + std::string(DBIMAXMSGLEN + 1, 'c') + "\r\n"),
              std::string::npos);
}

TEST(CheckResult, AbsentEngineNamesTheMissingLibrary) {
    // There is no FakeEngine here: after the failed load DbiInit itself answers DBIERR_NO_ENGINE,
    // and CheckResult reports that code like any other.
    ASSERT_FALSE(zdb::LoadEngineFrom("/nonexistent-zeba-engine-dir"));
    ReportRecorder boxes;
    EXPECT_EQ(CheckResult(zdb::DbiInit(nullptr), "DbiInit", boxes), DBIERR_NO_ENGINE);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.toStdString(),
              "        ERROR - DbiInit  Cat:Code [3eh:1h]\r\n"
              "                The database engine library libzebaengine.so could not be loaded");
    zdb::UnloadEngine();
}

} // namespace
