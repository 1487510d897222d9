/*
 * Checks how ResolveFileName turns a given name into the spelling on disk: an exact match wins,
 * then one that differs only in case, and otherwise the name stays as it was. The names are mostly
 * relative, so the fixture creates its files in a temporary directory and makes that current.
 */
#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FileNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        // The last two names differ only in case, so these tests need a file system that tells
        // them apart.
        for (const char* name : {"FINGRED.DB", "FEATEN.DB", "feaTEN.db"}) {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir().mkdir("sub"));
        QFile f("sub/FCATS.LST");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QTemporaryDir dir;
    QString previous;
};

TEST_F(FileNamesTest, MatchesWithoutRegardToCaseWhenExactNameIsAbsent) {
    EXPECT_EQ(ResolveFileName(QString("fingred.db")), "FINGRED.DB");
    EXPECT_EQ(ResolveFileName(std::string("Fingred.Db")), "FINGRED.DB");
    EXPECT_EQ(ResolveFileName(QString("sub/fcats.lst")), "sub/FCATS.LST");
    EXPECT_EQ(ResolveFileName(dir.path() + "/fingred.db"), dir.path() + "/FINGRED.DB");
}

TEST_F(FileNamesTest, ExactNameWinsAndNewNamesStayAsGiven) {
    EXPECT_EQ(ResolveFileName(QString("feaTEN.db")), "feaTEN.db");
    EXPECT_EQ(ResolveFileName(QString("FEATEN.DB")), "FEATEN.DB");
    // No exact match here, but two that differ in case. Capitals sort before small letters, so
    // FEATEN.DB comes before feaTEN.db.
    EXPECT_EQ(ResolveFileName(QString("feaTen.DB")), "FEATEN.DB") << "first in name order";
    EXPECT_EQ(ResolveFileName(QString("NewLog.db")), "NewLog.db");
    EXPECT_EQ(ResolveFileName(QString("missing/x.db")), "missing/x.db");
    EXPECT_EQ(ResolveFileName(QString()), "");
}

} // namespace
