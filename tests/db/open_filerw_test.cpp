/*
 * Opens tables through open_filerw and through its owner TableCursor, against a fake engine that
 * writes down each call as text and answers with the result a test sets for that operation. The
 * open runs in steps: open the table, read its properties, allocate a record buffer, go to the
 * beginning. A test makes one step fail, then checks that the cursor and buffer are null and the
 * error was shown. The TableCursor tests count closes, since a cursor must be closed exactly once
 * however its owner is moved, closed or destroyed.
 */
#include "db/open_filerw.h"
#include "db/table_cursor.h"
#include "tests/support/fake_engine.h"
#include "tests/support/report_recorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A null buffer is how an allocator tells open_filerw that memory ran out.
RecordBuffer failingAllocator(std::size_t) {
    return nullptr;
}

// The cursor, properties and buffer that open_filerw fills are members, so each test starts with
// them empty and can see what a failed open left in them.
class OpenFileRwTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both numbers differ from the zeroed props, so finding them there shows that they came
        // from the engine.
        engine.props.fieldCount = 9;
        engine.props.recordBufferSize = 321;
        engine.errorString = "No such table";
        ASSERT_TRUE(dir.isValid());
        // The working directory belongs to the whole process, so it is noted before the change.
        // The tests pass bare file names, which are then looked up in an empty folder of their
        // own.
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    // Runs before the members are destroyed, so the process has left the folder by the time
    // QTemporaryDir removes it.
    void TearDown() override { QDir::setCurrent(previous); }

    // Matches only the start of a call, because arguments may follow the name, as in "DbiOpenTable
    // driver=PARADOX".
    bool called(const std::string& prefix) const {
        return std::any_of(engine.calls.begin(), engine.calls.end(),
                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }

    FakeEngine engine;
    ReportRecorder boxes;
    QTemporaryDir dir;
    QString previous;
    hDBICur cursor = nullptr;
    DbiCursorProps props{};
    RecordBuffer buffer;
};

TEST_F(OpenFileRwTest, OpensReadWriteSharedWithBufferOfRecordSize) {
    // open_filerw returns 1 when the table is open and 0 on failure.
    ASSERT_EQ(open_filerw(engine.database(), "FEATEN.DB", cursor, props, buffer, boxes), 1);
    EXPECT_EQ(cursor, engine.cursor());
    EXPECT_EQ(props.fieldCount, 9);
    EXPECT_EQ(props.recordBufferSize, 321);
    EXPECT_NE(buffer, nullptr);
    EXPECT_EQ(engine.openedTable, "FEATEN.DB");
    EXPECT_EQ(engine.calls,
              (std::vector<std::string>{"DbiOpenTable driver=PARADOX index=null mode=0 share=0 "
                                        "translate=1 bidirectional=1",
                                        "DbiGetCursorProps", "DbiSetToBegin"}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(OpenFileRwTest, NameIsMatchedWithoutRegardToCase) {
    QFile installed("FINGRED.DB");
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.close();
    // The file on disk is in capitals and the caller's name is not; the engine must be given the
    // spelling on disk.
    ASSERT_EQ(open_filerw(engine.database(), "fingred.db", cursor, props, buffer, boxes), 1);
    EXPECT_EQ(engine.openedTable, "FINGRED.DB");
}

TEST_F(OpenFileRwTest, OpenFailureIsReportedAndLeavesNothing) {
    engine.results["DbiOpenTable"] = DBIERR_NO_SUCH_TABLE;
    EXPECT_EQ(open_filerw(engine.database(), "NOLOG.DB", cursor, props, buffer, boxes), 0);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(buffer, nullptr);
    // Without a cursor there is nothing to ask about, so the open stops at the first failure.
    EXPECT_FALSE(called("DbiGetCursorProps"));
    EXPECT_EQ(boxes.Texts(),
              (std::vector<QString>{"        ERROR - OpenTable  Cat:Code [23h:1h]\r\n"
                                    "                No such table"}));
}

TEST_F(OpenFileRwTest, PropertiesFailureIsReportedAndClosesTheCursor) {
    engine.results["DbiGetCursorProps"] = DBIERR_INVALID_HANDLE;
    EXPECT_EQ(open_filerw(engine.database(), "FEATEN.DB", cursor, props, buffer, boxes), 0);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(buffer, nullptr);
    // The table was already open when this step failed, so open_filerw itself has to close it.
    EXPECT_TRUE(called("DbiCloseCursor"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains("GetCursorProps  Cat:Code [28h:1h]"));
}

TEST_F(OpenFileRwTest, AllocationFailureReportsAndClosesTheCursor) {
    const RecordBufferAllocator previousAllocator = SetRecordBufferAllocator(failingAllocator);
    EXPECT_EQ(open_filerw(engine.database(), "FEATEN.DB", cursor, props, buffer, boxes), 0);
    // The allocator is shared by the whole process. It is put back before any check, or later
    // opens would fail too.
    SetRecordBufferAllocator(previousAllocator);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_TRUE(called("DbiCloseCursor"));
    // The buffer is allocated before the cursor is placed, so this failure ends the open ahead of
    // that call.
    EXPECT_FALSE(called("DbiSetToBegin"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "open_filerw, allocate record buffer, Error-Out of memory");
    EXPECT_EQ(boxes.Boxes()[0].caption, "FEATEN.DB");
    EXPECT_TRUE(boxes.Boxes()[0].ofProgram);
}

// Counts the closes instead of looking for one, so that a second close of the same cursor shows.
std::ptrdiff_t closes(const FakeEngine& engine) {
    return std::count_if(engine.calls.begin(), engine.calls.end(),
                         [](const std::string& c) { return c.rfind("DbiCloseCursor", 0) == 0; });
}

TEST_F(OpenFileRwTest, TableCursorOwnsWhatOpenFilerwFillsAndClosesItOnce) {
    {
        TableCursor table = TableCursor::Open(engine.database(), "FEATEN.DB", boxes);
        ASSERT_TRUE(table);
        EXPECT_EQ(table.cursor(), engine.cursor());
        EXPECT_EQ(table.props().recordBufferSize, 321);
        EXPECT_NE(table.buffer(), nullptr);

        // Moving hands the table on: the moved-from owner closes nothing.
        TableCursor moved = std::move(table);
        EXPECT_FALSE(table); // NOLINT(bugprone-use-after-move): the moved-from state is tested
        EXPECT_EQ(moved.cursor(), engine.cursor());
        TableCursor assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned.cursor(), engine.cursor());
        // Three owners exist here but only the last holds the cursor. The single close comes when
        // the block ends and that one is destroyed.
        EXPECT_EQ(closes(engine), 0);
    }
    EXPECT_EQ(closes(engine), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(OpenFileRwTest, TableCursorThatCannotOpenIsEmptyAndReported) {
    engine.results["DbiOpenTable"] = DBIERR_NO_SUCH_TABLE;
    {
        TableCursor table = TableCursor::Open(engine.database(), "FEATEN.DB", boxes);
        EXPECT_FALSE(table);
        EXPECT_EQ(table.cursor(), nullptr);
        EXPECT_EQ(table.buffer(), nullptr);
    }
    // An empty owner has no cursor, so its destructor must not call the engine.
    EXPECT_EQ(closes(engine), 0);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(OpenFileRwTest, TableCursorClosedEarlyIsNotClosedAgain) {
    TableCursor table = TableCursor::Open(engine.database(), "FEATEN.DB", boxes);
    ASSERT_TRUE(table);
    table.Close();
    EXPECT_FALSE(table);
    EXPECT_EQ(table.buffer(), nullptr);
    // Assigning over an owner that was already closed must not close its old cursor a second time.
    table = TableCursor();
    EXPECT_EQ(closes(engine), 1);
}

} // namespace
