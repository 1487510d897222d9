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
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdio.h>
#include <unistd.h>

namespace {

bool ReadWholeFile(const std::string& fileName, std::string& text, std::string& error) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        error = "The file " + fileName + " could not be opened: " + std::strerror(errno);
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        error = "The file " + fileName + " could not be read";
        return false;
    }
    text = std::move(content).str();
    return true;
}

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
        if (::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) !=
            0) {
            error = target.string() + " could not be made: " + std::strerror(errno);
            return false;
        }
        m_path.clear();
        if (const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
            folder >= 0) {
            ::fsync(folder);
            ::close(folder);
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
    return ExportTable(db, logTable, LogCsvColumns(), csvFile);
}

CsvOutcome ExportFoodsCsv(hDBIDb db, const std::string& foodTable, const std::string& csvFile) {
    return ExportTable(db, foodTable, FoodCsvColumns(), csvFile);
}

CsvOutcome ImportLogCsv(hDBIDb db, const std::string& openLog, const std::string& csvFile,
                        const std::string& newLog) {
    CsvOutcome outcome;
    std::string text;
    if (!ReadWholeFile(csvFile, text, outcome.error))
        return outcome;

    // The open log gives the new one its fields, their sizes and its key.
    std::vector<DbiFieldDesc> fields;
    uint16_t keyFields = 0;
    std::vector<CsvColumn> columns;
    {
        const TableCursor log =
            OpenCsvTable(db, openLog, true, LogCsvColumns(), columns, outcome.error);
        if (!log)
            return outcome;
        keyFields = log.props().keyFieldCount;
        fields = log.fields();
    }
    // A new log holds every vitae code, even one imported while a log made before is open.
    WidenLogFields(fields);
    columns[kLogVitaeField - 1].textSize = fields[kLogVitaeField - 1].size;

    const CsvRead read = ReadCsvRecords(text, columns, LogRecordCheck());
    if (read.error) {
        outcome.error = Refusal(csvFile, *read.error);
        return outcome;
    }

    char fullName[DBIMAXPATHLEN + 1] = {};
    if (const DBIResult r =
            zdb::DbiFormFullName(db, newLog.c_str(), "PARADOX", fullName, sizeof fullName)) {
        outcome.error = EngineFailure("Forming the name " + newLog, r);
        return outcome;
    }
    std::error_code ignored;
    if (std::filesystem::exists(fullName, ignored)) {
        outcome.error = std::string(fullName) + " exists already; a log is imported only into a "
                                                "new file. Nothing was imported.";
        return outcome;
    }

    std::vector<DbiFieldSpec> specs;
    specs.reserve(fields.size());
    for (const DbiFieldDesc& field : fields)
        specs.push_back({field.name, field.type, field.size});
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
        for (const CsvLine& line : read.records) {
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
        }
        if (!transaction.Commit()) {
            outcome.error = EngineFailure("Writing the new log", transaction.Result());
            outcome.error += ". Nothing was imported.";
            return outcome;
        }
    }
    if (!scratch.MoveTo(fullName, outcome.error)) {
        outcome.error += ". Nothing was imported.";
        return outcome;
    }
    outcome.records = read.records.size();
    outcome.ok = true;
    return outcome;
}

FoodImport ImportFoodsCsv(hDBIDb db, const std::string& foodTable, const std::string& csvFile,
                          const AskReplace& ask) {
    FoodImport outcome;
    std::string text;
    if (!ReadWholeFile(csvFile, text, outcome.error))
        return outcome;
    std::vector<CsvColumn> columns;
    TableCursor table =
        OpenCsvTable(db, foodTable, false, FoodCsvColumns(), columns, outcome.error);
    if (!table)
        return outcome;
    const CsvRead read = ReadCsvRecords(text, columns, FoodRecordCheck());
    if (read.error) {
        outcome.error = Refusal(csvFile, *read.error);
        return outcome;
    }

    std::vector<bool> exists(read.records.size(), false);
    std::vector<std::string> existing;
    for (std::size_t k = 0; k < read.records.size(); ++k) {
        const std::string name(TextOf(read.records[k].values[0]));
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
    ReplaceChoice choice = ReplaceChoice::Replace;
    if (!existing.empty()) {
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
    const auto releaseLocks = [&] {
        zdb::DbiRelRecordLock(table.cursor(), 1);
        transaction.Abort();
    };
    if (choice == ReplaceChoice::Replace) {
        for (const std::string& name : existing) {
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
        ++written;
        (exists[k] ? replaced : added).push_back(RecordOf<IngRec>(line.values));
    }
    zdb::DbiRelRecordLock(table.cursor(), 1);
    if (!transaction.Commit()) {
        outcome.error = EngineFailure("Writing " + foodTable, transaction.Result());
        outcome.error += ". Nothing was imported.";
        return outcome;
    }
    outcome.added = std::move(added);
    outcome.replaced = std::move(replaced);
    outcome.records = written;
    outcome.ok = true;
    return outcome;
}
