/*
 * Checks how values pass through a record buffer into a table and back, how bad handles, field
 * numbers and parameters are refused, and how dates, times and result codes convert. Tests on the
 * fixture share one open cursor and one buffer: DbiPutField changes just the buffer, and a value
 * reaches the table when DbiInsertRecord is called. The tests without the fixture start with the
 * engine stopped, and the one on the engine's state starts and stops it itself. Date cases come
 * from a table of parameters, with the expected result beside each date.
 */
#include "log/core/log_record.h"
#include "tests/engine/engine_fixture.h"

#include <cstring>
#include <ostream>

namespace fs = std::filesystem;

namespace {

class EngineFieldTest : public EngineTest {
protected:
    // The buffer comes last because its size is taken from the open cursor.
    void SetUp() override {
        EngineTest::SetUp();
        createLog("FEATEN.DB");
        m_cursor = open("FEATEN.DB");
        m_record = buffer(m_cursor);
    }
    hDBICur m_cursor = nullptr;
    std::vector<uint8_t> m_record;
};

// Field 4 is filled before the overlong text goes into field 3, which lies directly before it, so
// a write past the end of field 3 would show as changed grams.
TEST_F(EngineFieldTest, LongTextIsCutToFieldSizeWithoutTouchingTheNextField) {
    const int16_t grams = 125;
    DbiPutField(m_cursor, 4, m_record.data(), &grams);
    const std::string longName(300, 'n');
    ASSERT_EQ(DbiPutField(m_cursor, 3, m_record.data(), longName.c_str()), DBIERR_NONE);
    char name[64];
    // The 40 letters fill indexes 0 to 39 and the terminator index 40, so an x still at index 42
    // shows that the read did not fill the array beyond the field's size.
    std::memset(name, 'x', sizeof name);
    ASSERT_EQ(DbiGetField(m_cursor, 3, m_record.data(), name, nullptr), DBIERR_NONE);
    EXPECT_EQ(std::string(name), std::string(40, 'n'));
    EXPECT_EQ(name[42], 'x');
    int16_t stored = 0;
    DbiGetField(m_cursor, 4, m_record.data(), &stored, nullptr);
    EXPECT_EQ(stored, grams);
}

TEST_F(EngineFieldTest, TextIsNeverCutInsideACharacter) {
    // The text is 39 + 2 = 41 bytes, one more than the field holds. A cut at byte 40 would leave
    // the first half of the two-byte character, so the whole character has to go and 39 letters
    // remain.
    const std::string name = std::string(39, 'a') + "\xC3\xA9"; // 39 letters and an e-acute
    DbiPutField(m_cursor, 3, m_record.data(), name.c_str());
    char stored[41];
    DbiGetField(m_cursor, 3, m_record.data(), stored, nullptr);
    EXPECT_EQ(std::string(stored), std::string(39, 'a'));
}

TEST_F(EngineFieldTest, BlankFieldsReadAsBlankAfterAStoreAndLoad) {
    // Day 729000 at midnight, in milliseconds. Day 728659 is 1 January 1996, so this is 341 days
    // later, 7 December 1996.
    const DBITIMESTAMP key = 729000LL * 86400000;
    DbiPutField(m_cursor, 1, m_record.data(), &key);
    DbiPutField(m_cursor, 3, m_record.data(), "");
    const double fat = 2.5;
    DbiPutField(m_cursor, 6, m_record.data(), &fat);
    ASSERT_EQ(DbiInsertRecord(m_cursor, dbiNOLOCK, m_record.data()), DBIERR_NONE);
    // A second buffer, so that what is read below comes from the table and not from the values put
    // above.
    std::vector<uint8_t> loaded = buffer(m_cursor);
    ASSERT_EQ(DbiGetRecordForKey(m_cursor, 1, 0, 0, &key, loaded.data()), DBIERR_NONE);

    // The variables start with values other than the expected ones, so a call that returns success
    // without writing its outputs fails the test.
    int blank = -1;
    char text[256] = "x";
    EXPECT_EQ(DbiGetField(m_cursor, 3, loaded.data(), text, &blank), DBIERR_NONE);
    EXPECT_EQ(blank, 1);
    EXPECT_STREQ(text, "");
    // Field 7 was not put before the insert. A blank number must be written out as zero, not leave
    // the caller's 7 in place.
    double carb = 7;
    EXPECT_EQ(DbiGetField(m_cursor, 7, loaded.data(), &carb, &blank), DBIERR_NONE);
    EXPECT_EQ(blank, 1);
    EXPECT_EQ(carb, 0.0);
    double storedFat = 0;
    EXPECT_EQ(DbiGetField(m_cursor, 6, loaded.data(), &storedFat, &blank), DBIERR_NONE);
    EXPECT_EQ(blank, 0);
    EXPECT_EQ(storedFat, fat);
}

TEST_F(EngineFieldTest, FieldNumbersOutOfRangeAreErrorsNamingTheTable) {
    int16_t value = 0;
    // The table has nine fields, numbered from 1: 0 lies just below the range, 10 just above it,
    // and 65535 is the largest number the type can carry.
    for (uint16_t number : {uint16_t{0}, uint16_t{10}, uint16_t{65535}}) {
        EXPECT_EQ(DbiGetField(m_cursor, number, m_record.data(), &value, nullptr),
                  DBIERR_INVALID_FIELD);
        EXPECT_EQ(DbiPutField(m_cursor, number, m_record.data(), &value), DBIERR_INVALID_FIELD);
    }
    // The error information is that of the latest failure, here the put with 65535 that ended the
    // loop, which is why the context names that number.
    DBIErrInfo info{};
    DbiGetErrorInfo(1, &info);
    EXPECT_NE(std::string(info.context[0]).find("FEATEN.DB"), std::string::npos);
    EXPECT_STREQ(info.context[1], "Field: #65535");
}

TEST_F(EngineFieldTest, FieldDescriptorsDescribeTheBuffer) {
    std::vector<DbiFieldDesc> descs(9);
    ASSERT_EQ(DbiGetFieldDescs(m_cursor, descs.data()), DBIERR_NONE);
    EXPECT_STREQ(descs[0].name, "FDateTime");
    EXPECT_EQ(descs[0].type, ZDB_FLD_TIMESTAMP);
    // Descriptors are indexed from 0 and fields from 1, so descs[2] describes field 3, the text of
    // 40 bytes.
    EXPECT_EQ(descs[2].size, 40);
    EXPECT_EQ(descs[8].size, kLogVitaeSize);
    uint16_t end = 0;
    // Fields lie end to end: each offset must equal the previous offset plus length, starting from
    // 0, and the last end must be the size of the buffer. A gap or an overlap fails at the field
    // where it begins.
    for (const DbiFieldDesc& d : descs) {
        EXPECT_EQ(d.offset, end) << d.name;
        end = static_cast<uint16_t>(d.offset + d.length);
    }
    EXPECT_EQ(end, m_record.size());
}

TEST_F(EngineFieldTest, NullAndClosedHandlesAreRefused) {
    // close() sets the variable it is given to null, so a second copy keeps the old handle value
    // for the calls below.
    hDBICur stale = m_cursor;
    hDBICur closing = m_cursor;
    close(closing);
    EXPECT_EQ(closing, nullptr);
    // The loop variable is a copy, so DbiCloseCursor gets the address of a local and cannot alter
    // stale. A closed handle must be refused just as a null one is.
    for (hDBICur cursor : {hDBICur{nullptr}, stale}) {
        EXPECT_EQ(DbiSetToBegin(cursor), DBIERR_INVALID_HANDLE);
        EXPECT_EQ(DbiGetNextRecord(cursor, dbiNOLOCK, m_record.data(), nullptr),
                  DBIERR_INVALID_HANDLE);
        EXPECT_EQ(DbiGetField(cursor, 1, m_record.data(), nullptr, nullptr), DBIERR_INVALID_HANDLE);
        EXPECT_EQ(DbiInsertRecord(cursor, dbiNOLOCK, m_record.data()), DBIERR_INVALID_HANDLE);
        EXPECT_EQ(DbiCloseCursor(&cursor), DBIERR_INVALID_HANDLE);
    }
    hDBICur none = nullptr;
    EXPECT_EQ(DbiOpenTable(nullptr, path("FEATEN.DB").c_str(), nullptr, nullptr, dbiREADWRITE,
                           dbiOPENSHARED, 1, 1, &none),
              DBIERR_INVALID_HANDLE);
    // The database is valid this time, so that the driver name alone can be the reason for the
    // refusal.
    EXPECT_EQ(DbiOpenTable(m_db, path("FEATEN.DB").c_str(), "DBASE", nullptr, dbiREADWRITE,
                           dbiOPENSHARED, 1, 1, &none),
              DBIERR_INVALID_DRIVER);
}

// The cursor opened by SetUp() is what keeps both the database and the engine from closing.
TEST_F(EngineFieldTest, DatabaseWithOpenCursorsDoesNotClose) {
    hDBIDb db = m_db;
    EXPECT_EQ(DbiCloseDatabase(&db), DBIERR_OPEN_CURSORS);
    // A refused close must leave the caller's handle as it was, or the database could not be
    // closed later.
    EXPECT_EQ(db, m_db);
    EXPECT_EQ(DbiExit(), DBIERR_OPEN_CURSORS);
}

// Needs the engine stopped on entry, and stops it again at the end so that a following test can
// start it.
TEST(EngineStateTest, OperationsNeedTheEngineStarted) {
    hDBIDb db = nullptr;
    EXPECT_EQ(DbiOpenDatabase(nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, nullptr, &db),
              DBIERR_NOT_INITIALIZED);
    EXPECT_EQ(DbiExit(), DBIERR_NOT_INITIALIZED);
    ASSERT_EQ(DbiInit(nullptr), DBIERR_NONE);
    EXPECT_EQ(DbiInit(nullptr), DBIERR_ALREADY_INITIALIZED);
    EXPECT_EQ(DbiExit(), DBIERR_NONE);
}

// A new result code has to be added to this list by hand, or its message goes unchecked.
TEST(EngineErrorTextTest, EveryResultCodeHasAMessage) {
    const DBIResult codes[] = {DBIERR_NOT_INITIALIZED,
                               DBIERR_ALREADY_INITIALIZED,
                               DBIERR_OPEN_CURSORS,
                               DBIERR_BOF,
                               DBIERR_EOF,
                               DBIERR_NO_CURRENT,
                               DBIERR_REC_NOT_FOUND,
                               DBIERR_NO_SUCH_TABLE,
                               DBIERR_NOT_A_TABLE,
                               DBIERR_CORRUPT_TABLE,
                               DBIERR_TABLE_EXISTS,
                               DBIERR_IO,
                               DBIERR_NAME_TOO_LONG,
                               DBIERR_READ_ONLY,
                               DBIERR_KEY_VIOLATION,
                               DBIERR_KEY_BLANK,
                               DBIERR_LOCKED,
                               DBIERR_NOT_LOCKED,
                               DBIERR_BUSY,
                               DBIERR_INVALID_HANDLE,
                               DBIERR_INVALID_PARAM,
                               DBIERR_INVALID_FIELD,
                               DBIERR_INVALID_DATE,
                               DBIERR_INVALID_TIME,
                               DBIERR_INVALID_DRIVER,
                               DBIERR_UNSUPPORTED,
                               DBIERR_NO_MEMORY,
                               DBIERR_NO_ENGINE};
    for (DBIResult code : codes) {
        // Cleared for each code, so that the text of the previous one cannot pass for a missing
        // message.
        char message[DBIMAXMSGLEN + 1] = "";
        EXPECT_EQ(DbiGetErrorString(code, message), DBIERR_NONE);
        EXPECT_GT(std::strlen(message), 5u) << std::hex << code;
    }
    // An unknown code is shown as its high and low byte in hexadecimal, so 0x7F7F gives 7Fh twice.
    char unknown[DBIMAXMSGLEN + 1] = "";
    DbiGetErrorString(0x7F7F, unknown);
    EXPECT_STREQ(unknown, "Unknown result 7Fh:7Fh");
}

TEST_F(EngineFieldTest, DebugTraceIsAcceptedAndWritesNothing) {
    // The trace file has a relative name, so the test works in its own directory, where a file
    // written by mistake would be found. The checks up to the last line are EXPECT and not ASSERT,
    // because an early return would leave the whole process in that directory.
    const fs::path oldDir = fs::current_path();
    fs::current_path(dir());
    EXPECT_EQ(DbiDebugLayerOptions(DEBUGON | OUTPUTTOFILE, "idapi.dbg"), DBIERR_NONE);
    EXPECT_EQ(insertLog(m_cursor, 729000LL * 86400000, "food"), DBIERR_NONE);
    EXPECT_EQ(DbiDebugLayerOptions(0, nullptr), DBIERR_NONE);
    EXPECT_FALSE(fs::exists("idapi.dbg"));
    fs::current_path(oldDir);
}

// The members follow the argument order of DbiDateEncode, month first: {3, 5, 1996} is 5 March.
struct DateCase {
    uint16_t month;
    uint16_t day;
    int16_t year;
    DBIResult result;
    DBIDATE number; // checked when not 0
};

// GoogleTest finds this by the type's namespace and prints the date in failure messages instead of
// raw bytes.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.year << "-" << c.month << "-" << c.day;
}

class EngineDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(EngineDateTest, EncodesAndDecodesBack) {
    const DateCase& c = GetParam();
    DBIDATE date = 0;
    ASSERT_EQ(DbiDateEncode(c.month, c.day, c.year, &date), c.result);
    // A refused date has no number to decode, so the case ends with the result code.
    if (c.result != DBIERR_NONE) {
        return;
    }
    if (c.number != 0) {
        EXPECT_EQ(date, c.number);
    }
    uint16_t month = 0;
    uint16_t day = 0;
    int16_t year = 0;
    ASSERT_EQ(DbiDateDecode(date, &month, &day, &year), DBIERR_NONE);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(year, c.year);
}

// Day 1 is 1 January of year 1. The 1995 years before 1996 have 1995 * 365 + 483 leap days =
// 728658 days, so 1 January 1996 is 728659, and 5 March, 64 days later, is 728723. The year 2000
// has a 29 February and 1900 has none, by the century rule.
INSTANTIATE_TEST_SUITE_P(Dates, EngineDateTest,
                         ::testing::Values(DateCase{1, 1, 1, DBIERR_NONE, 1},
                                           DateCase{1, 1, 1996, DBIERR_NONE, 728659},
                                           DateCase{3, 5, 1996, DBIERR_NONE, 728723},
                                           DateCase{2, 29, 2000, DBIERR_NONE, 0},
                                           DateCase{12, 31, 9999, DBIERR_NONE, 0},
                                           DateCase{2, 29, 1900, DBIERR_INVALID_DATE, 0},
                                           DateCase{13, 1, 2000, DBIERR_INVALID_DATE, 0},
                                           DateCase{4, 31, 2000, DBIERR_INVALID_DATE, 0},
                                           DateCase{1, 1, 0, DBIERR_INVALID_DATE, 0}));

TEST(EngineTimeTest, TimesAndStampsRoundTripAndOrder) {
    DBITIME time = 0;
    ASSERT_EQ(DbiTimeEncode(10, 0, 0, &time), DBIERR_NONE);
    EXPECT_EQ(time, 36000000);
    // The third argument holds seconds and milliseconds together: 59999 is 59.999 seconds, and
    // 60000 would be the next minute, which is refused below.
    ASSERT_EQ(DbiTimeEncode(23, 59, 59999, &time), DBIERR_NONE);
    uint16_t h = 0;
    uint16_t m = 0;
    uint16_t ms = 0;
    ASSERT_EQ(DbiTimeDecode(time, &h, &m, &ms), DBIERR_NONE);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(m, 59);
    EXPECT_EQ(ms, 59999);
    EXPECT_EQ(DbiTimeEncode(24, 0, 0, &time), DBIERR_INVALID_TIME);
    EXPECT_EQ(DbiTimeEncode(5, 60, 0, &time), DBIERR_INVALID_TIME);
    EXPECT_EQ(DbiTimeEncode(5, 0, 60000, &time), DBIERR_INVALID_TIME);

    DBIDATE date = 0;
    ASSERT_EQ(DbiDateEncode(3, 5, 1996, &date), DBIERR_NONE);
    DBITIMESTAMP last = 0;
    DBITIMESTAMP firstNext = 0;
    // A stamp is the day number times 86400000 plus the milliseconds of the day. The last
    // millisecond of one day is therefore directly followed by the first of the next, and
    // comparing stamps as numbers gives their order in time.
    ASSERT_EQ(DbiTimeStampEncode(date, 86399999, &last), DBIERR_NONE);
    ASSERT_EQ(DbiTimeStampEncode(date + 1, 0, &firstNext), DBIERR_NONE);
    EXPECT_EQ(last, static_cast<DBITIMESTAMP>(date) * 86400000 + 86399999);
    EXPECT_LT(last, firstNext);
    DBIDATE d = 0;
    DBITIME t = 0;
    ASSERT_EQ(DbiTimeStampDecode(last, &d, &t), DBIERR_NONE);
    EXPECT_EQ(d, date);
    EXPECT_EQ(t, 86399999);
    // Stamp 0 falls on day 0, before the first valid day 1.
    EXPECT_EQ(DbiTimeStampDecode(0, &d, &t), DBIERR_INVALID_DATE);
}

// The defaults can be checked only while nothing in this process has set another format, so the
// first read must come before the first DbiSetDateFormat.
TEST(EngineDateFormatTest, DefaultsAndOrderChange) {
    FMTDate format{};
    ASSERT_EQ(DbiGetDateFormat(&format), DBIERR_NONE);
    EXPECT_STREQ(format.separator, "/");
    EXPECT_EQ(format.order, 0);
    EXPECT_EQ(format.fourDigitYear, 0);
    EXPECT_EQ(format.yearBiased, 1);
    EXPECT_EQ(format.monthLeadingZero, 0);
    EXPECT_EQ(format.dayLeadingZero, 0);
    format.order = 1;
    ASSERT_EQ(DbiSetDateFormat(&format), DBIERR_NONE);
    FMTDate changed{};
    DbiGetDateFormat(&changed);
    EXPECT_EQ(changed.order, 1);
    format.order = 3;
    EXPECT_EQ(DbiSetDateFormat(&format), DBIERR_INVALID_PARAM);
    // Four characters leave no terminating zero among them. The order goes back to a valid 0
    // first, so that the separator is the one reason left for the refusal.
    std::memcpy(format.separator, "////", 4);
    format.order = 0;
    EXPECT_EQ(DbiSetDateFormat(&format), DBIERR_INVALID_PARAM);
}

} // namespace
