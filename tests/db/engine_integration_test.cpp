/*
 * Runs the session, table, record, date and transaction code against the real engine library, and
 * is skipped where that library has not been built. The fixture loads the engine, moves into a
 * temporary folder, writes a date pattern there and opens the session; TearDown undoes this in
 * reverse. The fixture's boxes must still be empty at the end, so a test that expects a report
 * passes a recorder of its own. Sample and its bindings give the record code a struct whose order
 * and text width differ from the table's.
 */
#include "base/text_fields.h"
#include "db/check_result.h"
#include "db/date_text.h"
#include "db/engine_loader.h"
#include "db/open_filerw.h"
#include "db/session.h"
#include "db/table_cursor.h"
#include "db/transaction.h"
#include "platform/file_names.h"
#include "tests/support/report_recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

// A record whose members lie in another order than its table's fields, with a text member
// narrower than its field.
struct Sample {
    int64_t key = 0;
    // Room for five characters and the closing null, against 20 in the field.
    char note[6] = {};
    double amount = 0;
    int16_t count = 0;
};
// Field numbers start at 1 and follow kSampleLayout, not the members: count is the struct's last
// member but field 2.
inline constexpr FieldBinding<Sample> kSampleFields[] = {
    Bind<&Sample::key>(1), Bind<&Sample::count>(2), Bind<&Sample::note>(3),
    Bind<&Sample::amount>(4)};
// A specialisation must be declared before the first use of kRecordFields<Sample>, so this has to
// stay above the tests.
template <>
inline constexpr std::span<const FieldBinding<Sample>> kRecordFields<Sample> = kSampleFields;

inline constexpr DbiFieldSpec kSampleLayout[] = {{"Key", ZDB_FLD_TIMESTAMP, 0},
                                                 {"Count", ZDB_FLD_INT16, 0},
                                                 {"Note", ZDB_FLD_TEXT, 20},
                                                 {"Amount", ZDB_FLD_DOUBLE, 0}};

// The session, table opening and date texts against the engine library built beside the tests.
class EngineIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(QDir(ProgramDirectory()).filePath("libzebaengine.so")))
            GTEST_SKIP() << "the engine library has not been built";
        ASSERT_TRUE(zdb::LoadEngineFrom(ProgramDirectory()));
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        // The tests name tables without a folder, so JUNK.DB made through QFile has to land where
        // the engine will look for it.
        QDir::setCurrent(dir.path());
        QFile ini(dir.filePath("win.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Written before the session opens, so that the pattern is there whenever the engine reads
        // it.
        ini.write("[intl]\r\nsShortDate=dd/MM/yy\r\n");
        ini.close();
        ::setenv("ZEBA_WIN_INI", qPrintable(dir.filePath("win.ini")), 1);
        ASSERT_EQ(open_database(session, boxes), 0);
    }

    void TearDown() override {
        // TearDown runs even when SetUp skipped or stopped early. An empty previous means that the
        // folder was not changed and no session was opened.
        if (previous.isEmpty())
            return;
        // The session must be closed while the engine is still loaded, and the folder must be left
        // before dir removes it.
        EXPECT_EQ(close_database(session, boxes), 0);
        ::unsetenv("ZEBA_WIN_INI");
        QDir::setCurrent(previous);
        zdb::UnloadEngine();
        // What follows << is evaluated only if the check fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().front().toStdString();
    }

    ReportRecorder boxes;
    QTemporaryDir dir;
    QString previous;
    DbSession session;
};

TEST_F(EngineIntegrationTest, OpensACreatedTableByAnyCaseOfItsName) {
    const DbiFieldSpec fields[] = {{"FDateTime", ZDB_FLD_TIMESTAMP, 0},
                                   {"Name", ZDB_FLD_TEXT, 40},
                                   {"Grams", ZDB_FLD_INT16, 0}};
    ASSERT_EQ(zdb::DbiCreateTable(session.database, 0, "LOG.DB", "PARADOX", 3, fields, 1), 0);

    hDBICur cursor = nullptr;
    DbiCursorProps props{};
    RecordBuffer buffer;
    // open_filerw returns 1 for success, unlike the Dbi functions, where 0 is success. The name
    // differs in case from the one the table was created with, which a case-sensitive file system
    // would not match by itself.
    ASSERT_EQ(open_filerw(session.database, "log.db", cursor, props, buffer, boxes), 1);
    EXPECT_NE(cursor, nullptr);
    EXPECT_EQ(props.fieldCount, 3);
    EXPECT_GT(props.recordBufferSize, 40);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(zdb::DbiGetNextRecord(cursor, dbiNOLOCK, buffer.get(), nullptr), DBIERR_EOF);
    EXPECT_EQ(zdb::DbiCloseCursor(&cursor), 0);
}

TEST_F(EngineIntegrationTest, FileThatIsNoTableIsReportedWithTheEnginesInformation) {
    QFile junk("JUNK.DB");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is a text file, not a table\n");
    junk.close();

    hDBICur cursor = nullptr;
    DbiCursorProps props{};
    RecordBuffer buffer;
    {
        ReportRecorder local;
        EXPECT_EQ(open_filerw(session.database, "JUNK.DB", cursor, props, buffer, local), 0);
        ASSERT_EQ(local.Boxes().size(), 1u);
        const QString text = local.Boxes()[0].text;
        EXPECT_TRUE(
            text.startsWith("       ERROR -  OpenTable\r\n                 Cat:Code = [23h:"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("JUNK.DB")) << "the context names the table";
    }
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(buffer, nullptr);
}

TEST_F(EngineIntegrationTest, DatesFollowTheOrderTakenFromThePattern) {
    DBIDATE date = 0;
    ASSERT_EQ(zdb::DbiDateEncode(3, 5, 1996, &date), 0);
    std::string text;
    EXPECT_EQ(date_to_text(date, text, boxes), 0);
    // Day first as in dd/MM/yy, but 5 and not 05: the order is taken from the pattern, its leading
    // zeros are not.
    EXPECT_EQ(text, "5/3/96");

    DBITIME time = 0;
    ASSERT_EQ(zdb::DbiTimeEncode(13, 45, 12345, &time), 0);
    DBITIMESTAMP stamp = 0;
    ASSERT_EQ(zdb::DbiTimeStampEncode(date, time, &stamp), 0);
    // Cleared so that the text of the call before cannot satisfy the next check.
    text.clear();
    EXPECT_EQ(timestamp_to_date_text(stamp, text, boxes), 0);
    EXPECT_EQ(text, "5/3/96");
}

TEST_F(EngineIntegrationTest, RecordsPassThroughTheirBindingAndWideTextsAreCutToTheMember) {
    ASSERT_EQ(zdb::DbiCreateTable(session.database, 0, "SAMPLE.DB", "PARADOX", 4, kSampleLayout, 1),
              0);
    TableCursor table = TableCursor::Open(session.database, "SAMPLE.DB", boxes);
    ASSERT_TRUE(table);
    ASSERT_EQ(table.fields().size(), 4u);
    // Index 2 is field 3, Note: this list counts from 0, field numbers from 1.
    EXPECT_EQ(table.fields()[2].size, 20);

    Sample written;
    written.key = 7;
    written.count = -12;
    CopyToField(written.note, "abc");
    written.amount = 2.25;
    ASSERT_EQ(table.InitRecord(), 0);
    ASSERT_EQ(table.PutRecord(written), 0);
    // Each member went to its own field, by number.
    int16_t count = 0;
    double amount = 0;
    ASSERT_EQ(zdb::DbiGetField(table.cursor(), 2, table.buffer(), &count, nullptr), 0);
    ASSERT_EQ(zdb::DbiGetField(table.cursor(), 4, table.buffer(), &amount, nullptr), 0);
    EXPECT_EQ(count, -12);
    EXPECT_EQ(amount, 2.25);
    ASSERT_EQ(zdb::DbiInsertRecord(table.cursor(), dbiNOLOCK, table.buffer()), 0);

    const struct {
        const char* stored;
        const char* read;
    } cases[] = {
        {"abc", "abc"},
        {"abcde", "abcde"},           // exactly the member's five characters
        {"abcdefghij", "abcde"},      // the field holds more than the member
        {"abcd\xE2\x82\xAC", "abcd"}, // never cut inside a character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Writes straight into the field, past the member's limit. The last case has four letters
        // and a three-byte character: five bytes would end after the first byte of that character,
        // so only the four letters are read.
        ASSERT_EQ(zdb::DbiPutField(table.cursor(), 3, table.buffer(), c.stored), 0);
        Sample read;
        ASSERT_EQ(table.GetRecord(read), 0);
        EXPECT_STREQ(read.note, c.read);
        EXPECT_EQ(read.key, 7);
        EXPECT_EQ(read.count, -12);
        EXPECT_EQ(read.amount, 2.25);
    }
}

TEST_F(EngineIntegrationTest, TableOpenedUnreportedGivesItsReasonInWords) {
    std::string error;
    const TableCursor table = TableCursor::OpenUnreported(session.database, "NONE.DB", true, error);
    EXPECT_FALSE(table);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // wording of the reason open.
    EXPECT_EQ(error.rfind("Opening NONE.DB: ", 0), 0u) << error;
}

TEST_F(EngineIntegrationTest, TransactionCommitsOnceOrUndoesAndReportsAsAsked) {
    ASSERT_EQ(zdb::DbiCreateTable(session.database, 0, "SAMPLE.DB", "PARADOX", 4, kSampleLayout, 1),
              0);
    TableCursor table = TableCursor::Open(session.database, "SAMPLE.DB", boxes);
    ASSERT_TRUE(table);
    const auto insert = [&](int64_t key) {
        Sample record;
        record.key = key;
        // True means failure: these calls return 0 on success, and || stops at the first that does
        // not. Hence the ASSERT_FALSE around insert.
        return table.InitRecord() || table.PutRecord(record) ||
               zdb::DbiInsertRecord(table.cursor(), dbiNOLOCK, table.buffer());
    };
    const auto count = [&] {
        DbiCursorProps props{};
        zdb::DbiGetCursorProps(table.cursor(), &props);
        return props.recordCount;
    };
    {
        // Left without a Commit, so its destructor has to undo the insert.
        Transaction undone(table, &boxes);
        ASSERT_TRUE(undone.Begun());
        ASSERT_FALSE(insert(1));
    }
    EXPECT_EQ(count(), 0u);
    EXPECT_EQ(table.Commits(), 0);
    {
        Transaction kept(table, &boxes);
        ASSERT_TRUE(kept.Begun());
        ASSERT_FALSE(insert(2));
        ASSERT_FALSE(insert(3));
        {
            // A second one on the table cannot begin: told to the user, or left to the caller.
            ReportRecorder local;
            // Neither refused object may end the transaction of kept when it is destroyed; the
            // Commit after this block checks that.
            const Transaction reported(table, &local);
            EXPECT_FALSE(reported.Begun());
            EXPECT_EQ(reported.Result(), DBIERR_ACTIVE_TRAN);
            ASSERT_EQ(local.Boxes().size(), 1u);
            EXPECT_TRUE(local.Texts()[0].contains("BeginTran")) << local.Texts()[0].toStdString();
            const Transaction quiet(table, nullptr);
            EXPECT_FALSE(quiet.Begun());
            EXPECT_EQ(quiet.Result(), DBIERR_ACTIVE_TRAN);
            EXPECT_EQ(local.Boxes().size(), 1u);
        }
        EXPECT_TRUE(kept.Commit());
        EXPECT_FALSE(kept.Commit()); // over
    }
    EXPECT_EQ(count(), 2u);
    // Commits counts transactions, not records, and the refused second Commit did not add to it.
    EXPECT_EQ(table.Commits(), 1);
    {
        Transaction aborted(table, nullptr);
        ASSERT_TRUE(aborted.Begun());
        ASSERT_FALSE(insert(4));
        aborted.Abort();
        EXPECT_FALSE(aborted.Commit());
    }
    EXPECT_EQ(count(), 2u);
    EXPECT_EQ(table.Commits(), 1);
}
