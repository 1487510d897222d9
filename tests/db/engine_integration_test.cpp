#include "db/check_result.h"
#include "db/date_text.h"
#include "db/engine_loader.h"
#include "db/open_filerw.h"
#include "db/session.h"
#include "platform/file_names.h"
#include "tests/support/report_recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

// The session, table opening and date texts against the engine library built beside the tests.
class EngineIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(QDir(ProgramDirectory()).filePath("libzebaengine.so")))
            GTEST_SKIP() << "the engine library has not been built";
        ASSERT_TRUE(zdb::LoadEngineFrom(ProgramDirectory()));
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QFile ini(dir.filePath("win.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[intl]\r\nsShortDate=dd/MM/yy\r\n");
        ini.close();
        ::setenv("ZEBA_WIN_INI", qPrintable(dir.filePath("win.ini")), 1);
        ASSERT_EQ(open_database(session, boxes), 0);
    }

    void TearDown() override {
        if (previous.isEmpty())
            return;
        EXPECT_EQ(close_database(session, boxes), 0);
        ::unsetenv("ZEBA_WIN_INI");
        QDir::setCurrent(previous);
        zdb::UnloadEngine();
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
    EXPECT_EQ(text, "5/3/96");

    DBITIME time = 0;
    ASSERT_EQ(zdb::DbiTimeEncode(13, 45, 12345, &time), 0);
    DBITIMESTAMP stamp = 0;
    ASSERT_EQ(zdb::DbiTimeStampEncode(date, time, &stamp), 0);
    text.clear();
    EXPECT_EQ(timestamp_to_date_text(stamp, text, boxes), 0);
    EXPECT_EQ(text, "5/3/96");
}
