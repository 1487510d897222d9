/*
 * Exports a log or the food table to a CSV file, and imports such a file into a new log or into
 * the food table. An export builds the full text in memory before it replaces the target file. A
 * log import writes each row as it is read, into a scratch table that gets the new log's name only
 * after the commit. A food import reads and checks the whole file, asks about foods that exist,
 * takes its locks and then writes in one transaction. The outer functions turn a lack of memory
 * into an ordinary failed outcome.
 */
#include "csv/table_csv.h"

#include "base/replace_file.h"
#include "csv/core/csv_checks.h"
#include "csv/table_values.h"
#include "db/engine_failure.h"
#include "db/engine_loader.h"
#include "db/transaction.h"
#include "ingredients/core/ingredient_layout.h"
#include "log/core/log_layout.h"
#include "log/core/log_limits.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <new>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A CSV file opened for a reader, once its size is within the limit.
class CsvFile {
public:
    bool Open(const std::string& fileName, std::uintmax_t maxBytes, const char* what,
              std::string& error) {
        m_file.reset(std::fopen(fileName.c_str(), "rb"));
        if (!m_file) {
            error = "The file " + fileName + " could not be opened: " + std::strerror(errno);
            return false;
        }
        struct stat info {};
        // The size is taken from the open file, not from its name, so it belongs to the same file
        // that is read afterwards.
        if (::fstat(::fileno(m_file.get()), &info) != 0) {
            error = "The file " + fileName + " could not be read: " + std::strerror(errno);
            return false;
        }
        if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
            constexpr std::uintmax_t kMiB = 1024 * 1024;
            // The size is rounded up: with a limit of 16 MB, a file one byte larger is reported as
            // 17 MB, not as 16.
            error = "The file " + fileName + " holds " +
                    std::to_string((static_cast<std::uintmax_t>(info.st_size) + kMiB - 1) / kMiB) +
                    " MB; " + what + " reads files of at most " + std::to_string(maxBytes / kMiB) +
                    " MB. Nothing was imported.";
            return false;
        }
        return true;
    }

    // The function keeps a pointer to this object, so the CsvFile must outlive the reader it is
    // given to. It gives the number of bytes read, 0 at the end and -1 on an error.
    CsvReader::Source Source() {
        return [this](char* buffer, std::size_t size) -> std::ptrdiff_t {
            const std::size_t n = std::fread(buffer, 1, size, m_file.get());
            if (n == 0 && std::ferror(m_file.get()))
                return -1;
            return static_cast<std::ptrdiff_t>(n);
        };
    }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
};

std::string OutOfMemory(const std::string& what) {
    return "There was not enough memory for " + what + ". Nothing was written.";
}

// The CSV file is not touched until the whole table has been read, so an engine failure half-way
// leaves an earlier export as it was.
CsvOutcome ExportTable(hDBIDb db, const std::string& table, const std::vector<CsvColumn>& layout,
                       const std::string& csvFile) {
    CsvOutcome outcome;
    std::string text;
    if (!TableCsvText(db, table, layout, text, outcome.records, outcome.error))
        return outcome;
    if (const ReplaceResult written = ReplaceFileContents(csvFile, text); !written) {
        outcome.error = written.error;
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

// "<what was being done> \"<name>\" <where>".
std::string Doing(std::string what, const std::string& name, const std::string& where) {
    // For example, "Looking up", "Rice" and "in fingred.db" give: Looking up "Rice" in fingred.db.
    // An empty where adds no blank.
    what += " \"";
    what += name;
    what += '"';
    if (!where.empty()) {
        what += ' ';
        what += where;
    }
    return what;
}

std::string Refusal(const std::string& csvFile, const CsvError& error) {
    return csvFile + ", line " + std::to_string(error.line) + ": " + error.reason +
           ". Nothing was imported.";
}

// A table file being made beside its final name, removed (with its journal) unless it is
// moved into place.
class ScratchTable {
public:
    // A name in the folder of target that no file has.
    bool Make(hDBIDb db, const std::filesystem::path& target,
              const std::vector<DbiFieldSpec>& specs, uint16_t keyFields, std::string& error) {
        // A name that is taken is no failure; the next number is tried. For "LUNCH.DB" and process
        // 4242 the first name is ".LUNCH.DB.import-4242-0.DB". The scratch lies in the target's
        // own folder because a rename cannot cross file systems.
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_path = target.parent_path() /
                     ("." + target.filename().string() + ".import-" + std::to_string(::getpid()) +
                      "-" + std::to_string(attempt) + ".DB");
            const DBIResult r =
                zdb::DbiCreateTable(db, 0, m_path.c_str(), "PARADOX",
                                    static_cast<uint16_t>(specs.size()), specs.data(), keyFields);
            if (r == DBIERR_NONE)
                return true;
            if (r != DBIERR_TABLE_EXISTS) {
                error = EngineFailure("Making the new log in " + target.parent_path().string(), r);
                // The path is forgotten because this object made no file there, and the destructor
                // removes whatever the path names.
                m_path.clear();
                return false;
            }
        }
        error = "No free name for the new log's scratch table in " + target.parent_path().string();
        m_path.clear();
        return false;
    }

    // Gives the finished table the target's name, unless a file has that name by now; the
    // folder's entry is flushed so the new name survives a power cut.
    bool MoveTo(const std::filesystem::path& target, std::string& error) {
        // Nothing may fail once the file has its name, not even for want of memory.
        const std::filesystem::path folder = target.parent_path();
        // RENAME_NOREPLACE makes the test for an existing file and the rename one step, so a file
        // that appeared since ImportLog's own check is not overwritten.
        if (::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) !=
            0) {
            error = target.string() + " could not be made: " + std::strerror(errno);
            return false;
        }
        m_path.clear();
        // A folder that cannot be opened or flushed does not turn the result into a failure, as
        // the log already has its name.
        if (const int entry = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); entry >= 0) {
            ::fsync(entry);
            ::close(entry);
        }
        return true;
    }

    ~ScratchTable() {
        if (m_path.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        std::filesystem::remove(m_path.string() + "-journal", ignored);
    }

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace

CsvOutcome ExportLogCsv(hDBIDb db, const std::string& logTable, const std::string& csvFile) {
    try {
        return ExportTable(db, logTable, LogCsvColumns(), csvFile);
    } catch (const std::bad_alloc&) {
        return CsvOutcome{false, OutOfMemory("the export of " + logTable), 0};
    }
}

CsvOutcome ExportFoodsCsv(hDBIDb db, const std::string& foodTable, const std::string& csvFile) {
    try {
        return ExportTable(db, foodTable, FoodCsvColumns(), csvFile);
    } catch (const std::bad_alloc&) {
        return CsvOutcome{false, OutOfMemory("the export of " + foodTable), 0};
    }
}

namespace {

// Each early return leaves the scratch table to its destructor, so the new log's name appears only
// when every row was written.
CsvOutcome ImportLog(hDBIDb db, const std::string& openLog, const std::string& csvFile,
                     const std::string& newLog) {
    CsvOutcome outcome;
    CsvFile file;
    if (!file.Open(csvFile, kMaxLogCsvBytes, "Import Log", outcome.error))
        return outcome;

    // The open log gives the new one its fields, their sizes and its key.
    std::vector<DbiFieldDesc> fields;
    uint16_t keyFields = 0;
    std::vector<CsvColumn> columns;
    {
        // The block ends this cursor's life before the new table is made; only copies of the open
        // log's description are kept.
        const TableCursor log =
            OpenCsvTable(db, openLog, true, LogCsvColumns(), columns, outcome.error);
        if (!log)
            return outcome;
        keyFields = log.props().keyFieldCount;
        fields = log.fields();
    }
    // A new log holds every vitae code, even one imported while a log made before is open.
    WidenLogFields(fields);
    // Field numbers count from 1. The column follows the widened field, so that the reader below
    // gets the new log's size and not the open log's.
    columns[kLogVitaeField - 1].textSize = fields[kLogVitaeField - 1].size;

    char fullName[DBIMAXPATHLEN + 1] = {};
    if (const DBIResult r =
            zdb::DbiFormFullName(db, newLog.c_str(), "PARADOX", fullName, sizeof fullName)) {
        outcome.error = EngineFailure("Forming the name " + newLog, r);
        return outcome;
    }
    std::error_code ignored;
    // An early answer that spares the user a long import; MoveTo makes the binding test at the
    // end.
    if (std::filesystem::exists(fullName, ignored)) {
        outcome.error = std::string(fullName) + " exists already; a log is imported only into a "
                                                "new file. Nothing was imported.";
        return outcome;
    }

    std::vector<DbiFieldSpec> specs;
    specs.reserve(fields.size());
    for (const DbiFieldDesc& field : fields)
        specs.push_back({field.name, field.type, field.size});
    // Declared outside the block below, so the cursor and the transaction are gone before the file
    // is moved or removed.
    ScratchTable scratch;
    if (!scratch.Make(db, fullName, specs, keyFields, outcome.error))
        return outcome;
    {
        std::vector<CsvColumn> scratchColumns;
        TableCursor table = OpenCsvTable(db, scratch.Path().string(), false, columns,
                                         scratchColumns, outcome.error);
        if (!table)
            return outcome;
        // One commit for all the records, not one each.
        Transaction transaction(table, nullptr);
        if (!transaction.Begun()) {
            outcome.error = EngineFailure("Starting to write the new log", transaction.Result());
            return outcome;
        }
        // Each row is checked and written as it is read: the file is never held whole.
        CsvRecordReader reader(file.Source(), columns, LogRecordCheck());
        CsvLine line;
        while (reader.Next(line)) {
            DBIResult r = PutValues(table, scratchColumns, line.values);
            if (!r)
                r = zdb::DbiInsertRecord(table.cursor(), dbiNOLOCK, table.buffer());
            if (r) {
                outcome.error = EngineFailure(
                    csvFile + ", line " + std::to_string(line.line) + ": writing the record", r);
                outcome.error += ". Nothing was imported.";
                transaction.Abort();
                return outcome;
            }
            ++outcome.records;
        }
        // Next also gives false at a bad row, not only at the end of the file. Without this test,
        // the rows before the bad one would be committed as a complete log.
        if (reader.error()) {
            outcome.error = Refusal(csvFile, *reader.error());
            outcome.records = 0;
            transaction.Abort();
            return outcome;
        }
        // The commit comes before the move, so the new name never stands for a half-written log.
        if (!transaction.Commit()) {
            outcome.error = EngineFailure("Writing the new log", transaction.Result());
            outcome.error += ". Nothing was imported.";
            return outcome;
        }
    }
    if (!scratch.MoveTo(fullName, outcome.error)) {
        outcome.error += ". Nothing was imported.";
        outcome.records = 0;
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

// Runs in four stages: read, look up and ask, lock, write. Up to the first write a failure or
// Cancel leaves the table unchanged, and after it a failing row aborts the transaction.
FoodImport ImportFoods(hDBIDb db, const std::string& foodTable, const std::string& csvFile,
                       const AskReplace& ask) {
    FoodImport outcome;
    CsvFile file;
    if (!file.Open(csvFile, kMaxFoodCsvBytes, "Import Foods", outcome.error))
        return outcome;
    std::vector<CsvColumn> columns;
    TableCursor table =
        OpenCsvTable(db, foodTable, false, FoodCsvColumns(), columns, outcome.error);
    if (!table)
        return outcome;
    // The whole file is checked before the question is asked, and before any write.
    CsvRead read;
    {
        CsvRecordReader reader(file.Source(), columns, FoodRecordCheck());
        CsvLine line;
        while (reader.Next(line))
            read.records.push_back(std::move(line));
        if (reader.error()) {
            outcome.error = Refusal(csvFile, *reader.error());
            return outcome;
        }
    }

    std::vector<bool> exists(read.records.size(), false);
    std::vector<std::string> existing;
    for (std::size_t k = 0; k < read.records.size(); ++k) {
        const std::string name(TextOf(read.records[k].values[0]));
        // Not found is an ordinary answer and means a new food; any other error stops the import.
        const DBIResult r = zdb::DbiGetRecordForKey(table.cursor(), 1, 0, 0, name.c_str(), nullptr);
        if (r == DBIERR_NONE) {
            exists[k] = true;
            existing.push_back(name);
        } else if (r != DBIERR_REC_NOT_FOUND) {
            outcome.error = EngineFailure(Doing("Looking up", name, "in " + foodTable), r);
            outcome.error += ". Nothing was imported.";
            return outcome;
        }
    }
    // With no food in common nothing is asked, and Replace then has nothing to act on.
    ReplaceChoice choice = ReplaceChoice::Replace;
    if (!existing.empty()) {
        // With no question function given, a clash cancels the import rather than replacing
        // anything unasked.
        choice = ask ? ask(existing) : ReplaceChoice::Cancel;
        if (choice == ReplaceChoice::Cancel) {
            outcome.cancelled = true;
            return outcome;
        }
    }

    // All of it in one transaction: one commit, and nothing written unless all is. The locks
    // come first, so a food being changed elsewhere stops the import before any write.
    Transaction transaction(table, nullptr);
    if (!transaction.Begun()) {
        outcome.error = EngineFailure("Starting to write " + foodTable, transaction.Result());
        outcome.error += ". Nothing was imported.";
        return outcome;
    }
    // For failures after the transaction has begun: frees the cursor's record locks and then
    // undoes the writes.
    const auto releaseLocks = [&] {
        zdb::DbiRelRecordLock(table.cursor(), 1);
        transaction.Abort();
    };
    if (choice == ReplaceChoice::Replace) {
        for (const std::string& name : existing) {
            // The look-up is repeated because the table may have changed while the user was
            // answering. A food deleted meanwhile fails here, before any write.
            DBIResult r = zdb::DbiGetRecordForKey(table.cursor(), 1, 0, 0, name.c_str(), nullptr);
            if (!r)
                r = zdb::DbiGetRecord(table.cursor(), dbiWRITELOCK, table.buffer(), nullptr);
            if (r) {
                outcome.error = EngineFailure(Doing("Locking", name, "in " + foodTable), r);
                outcome.error += ". Nothing was imported.";
                releaseLocks();
                return outcome;
            }
        }
    }

    std::size_t written = 0;
    std::vector<IngRec> added, replaced;
    for (std::size_t k = 0; k < read.records.size(); ++k) {
        const CsvLine& line = read.records[k];
        const std::string name(TextOf(line.values[0]));
        if (exists[k] && choice == ReplaceChoice::KeepExisting) {
            outcome.kept.push_back(name);
            continue;
        }
        DBIResult r = DBIERR_NONE;
        const char* doing = "adding";
        if (exists[k]) {
            doing = "replacing";
            // The cursor must stand on the old record, as DbiModifyRecord acts on the current one.
            // Each step runs only if the one before it worked, so r holds the first failure.
            r = zdb::DbiGetRecordForKey(table.cursor(), 1, 0, 0, name.c_str(), nullptr);
            if (!r)
                r = PutValues(table, columns, line.values);
            if (!r)
                r = zdb::DbiModifyRecord(table.cursor(), table.buffer(), 1);
        } else {
            r = PutValues(table, columns, line.values);
            if (!r)
                r = zdb::DbiInsertRecord(table.cursor(), dbiNOLOCK, table.buffer());
        }
        if (r) {
            outcome.error = EngineFailure(
                Doing(csvFile + ", line " + std::to_string(line.line) + ": " + doing, name, ""), r);
            outcome.error += ". Nothing was imported.";
            releaseLocks();
            return outcome;
        }
        // Counts added and replaced foods but not kept ones: ten foods in the file with three kept
        // give 7.
        ++written;
        (exists[k] ? replaced : added).push_back(RecordOf<IngRec>(line.values));
    }
    zdb::DbiRelRecordLock(table.cursor(), 1);
    if (!transaction.Commit()) {
        outcome.error = EngineFailure("Writing " + foodTable, transaction.Result());
        outcome.error += ". Nothing was imported.";
        return outcome;
    }
    // The lists reach the outcome only after the commit, so a failed import never tells the grid
    // of rows the table does not have. The moves need no memory, so bad_alloc cannot turn a
    // finished import into a failure.
    outcome.added = std::move(added);
    outcome.replaced = std::move(replaced);
    outcome.records = written;
    outcome.ok = true;
    return outcome;
}

} // namespace

CsvOutcome ImportLogCsv(hDBIDb db, const std::string& openLog, const std::string& csvFile,
                        const std::string& newLog) {
    // Unwinding removes the scratch table before the message is made. MoveTo asks for no memory
    // after the rename, so this failure means that the new log was not made.
    try {
        return ImportLog(db, openLog, csvFile, newLog);
    } catch (const std::bad_alloc&) {
        return CsvOutcome{false, OutOfMemory("the import of " + csvFile), 0};
    }
}

FoodImport ImportFoodsCsv(hDBIDb db, const std::string& foodTable, const std::string& csvFile,
                          const AskReplace& ask) {
    try {
        return ImportFoods(db, foodTable, csvFile, ask);
    } catch (const std::bad_alloc&) {
        FoodImport outcome;
        outcome.error = OutOfMemory("the import of " + csvFile);
        return outcome;
    }
}
