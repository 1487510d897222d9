#pragma once

#include "base/reporter.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "log/core/log_layout.h"
#include "log/core/log_record.h"
#include "log/log_book.h"
#include "log/log_table.h"
#include "platform/file_names.h"
#include "tests/support/log_totals_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// A scratch data folder with an empty log "FEATEN.DB", the real engine library, and the
// helpers to look at the table behind the actions' backs.
class LogEngineFixture {
public:
    static bool EngineBuilt() {
        return QFileInfo::exists(QDir(ProgramDirectory()).filePath("libzebaengine.so"));
    }

    // False when the engine is missing (the test is then skipped).
    bool Start() {
        if (!EngineBuilt() || !zdb::LoadEngineFrom(ProgramDirectory()) || !dir.isValid())
            return false;
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QFile ini(dir.filePath("win.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        ini.write("[intl]\r\nsShortDate=M/d/yy\r\n");
        ini.close();
        ::setenv("ZEBA_WIN_INI", qPrintable(dir.filePath("win.ini")), 1);
        if (open_database(session, *reporter) != 0)
            return false;
        return CreateLogFile("FEATEN.DB");
    }

    void Stop() {
        if (previous.isEmpty())
            return;
        close_database(session, *reporter);
        ::unsetenv("ZEBA_WIN_INI");
        QDir::setCurrent(previous);
        zdb::UnloadEngine();
    }

    bool CreateLogFile(const std::string& name) {
        return zdb::DbiCreateTable(session.database, 0, name.c_str(), "PARADOX", kLogFieldCount,
                                   kLogFields, kLogKeyFields) == 0;
    }

    // A log as the program made them before, whose vitae field holds 255 characters.
    bool CreateNarrowLogFile(const std::string& name) {
        DbiFieldSpec fields[kLogFieldCount];
        std::copy(std::begin(kLogFields), std::end(kLogFields), fields);
        fields[kLogVitaeField - 1].size = kNarrowLogVitaeSize;
        return zdb::DbiCreateTable(session.database, 0, name.c_str(), "PARADOX", kLogFieldCount,
                                   fields, kLogKeyFields) == 0;
    }

    std::string Path(const std::string& name) const {
        return QDir(dir.path()).filePath(QString::fromStdString(name)).toStdString();
    }

    // Every record of a log file, by key, read through a cursor of its own.
    std::map<int64_t, LogRecord> Records(const std::string& name = "FEATEN.DB") {
        std::map<int64_t, LogRecord> records;
        LogTable reader(*reporter);
        if (!reader.Open(session.database, name))
            return records;
        reader.ForEachLogRecord([&](const LogRecord& r) { records[r.FDateTime] = r; });
        return records;
    }

    // Writes records straight into a log file, as another copy of the program would.
    bool Put(const std::vector<LogRecord>& records, const std::string& name = "FEATEN.DB") {
        LogTable writer(*reporter);
        if (!writer.Open(session.database, name))
            return false;
        for (const LogRecord& r : records) {
            if (writer.SaveLogRecord(r) != 0)
                return false;
        }
        return true;
    }

    QTemporaryDir dir;
    QString previous;
    DbSession& session = TheDbSession();
    // Where the engine's failures in the fixture's own calls go; a test points it at its
    // recorder.
    StderrReporter stderrReporter;
    Reporter* reporter = &stderrReporter;
};

// The whole tree of the book's outline as lines, every day read: each node's row text after
// two blanks per level.
std::vector<std::string> OutlineLines(LogBook& book);

// Expands every line of the outline and lays it out, again until no day is left to read:
// a day reads its lines when it is first shown, and they come in folded.
void ExpandAllNodes(TNode& node);
template <typename Outline>
void ShowAllLines(Outline& outline) {
    for (std::size_t rows = 0;;) {
        ExpandAllNodes(outline.Root());
        outline.Layout();
        const auto count = std::size_t(outline.RowCount());
        if (count == rows)
            return;
        rows = count;
    }
}

LogRecord Line(int64_t stamp, int16_t level, const char* name, int16_t grams = 0, int16_t kcal = 0,
               double fat = 0, double carb = 0, double protein = 0, const char* vitae = "");
