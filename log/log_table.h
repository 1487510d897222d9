#pragma once

#include "db/table_cursor.h"
#include "log/core/log_layout.h"
#include "log/core/log_record.h"
#include "log/core/record_journal.h"
#include "zeba_engine.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

// The open log table: its cursor and record buffer, and the record operations on it. Every
// failure is reported through CheckResult under the operation's name to the table's reporter,
// except where noted.
class LogTable {
public:
    explicit LogTable(Reporter& reporter) : m_reporter(&reporter) {}
    Reporter& reporter() const { return *m_reporter; }
    // Where failures go from now on; the book turns them aside during an action.
    void SetReporter(Reporter& reporter) { m_reporter = &reporter; }

    // Opens a table that has been checked to be a log.
    bool Open(hDBIDb database, const std::string& name);
    // Opens a log for reading only, for code that words its own messages: nothing is
    // reported; false with the reason in error when it cannot be opened or its fields are not
    // of the log's kinds.
    bool OpenForReading(hDBIDb database, const std::string& name, std::string& error);
    // Takes over a table opened (and checked) already.
    void Adopt(TableCursor table) { m_table = std::move(table); }
    void Close() { m_table.Close(); }
    bool IsOpen() const { return static_cast<bool>(m_table); }
    hDBICur cursor() const { return m_table.cursor(); }
    TableCursor& table() { return m_table; }

    // The characters the open table's vitae field holds: kLogVitaeSize in the logs this
    // program makes, less in those made before; 0 when none is open.
    std::size_t VitaeSize() const {
        return m_table.fields().size() >= kLogVitaeField ? m_table.fields()[kLogVitaeField - 1].size
                                                         : 0;
    }

    // The canonical full file name of the open table; empty when none is open.
    std::string FullName() const;

    // Inserts the record, or replaces the record with the same key.
    DBIResult SaveLogRecord(const LogRecord& record);
    // Replaces the record the cursor stands on (the one read last) with a record of the same
    // key, without taking its lock: for a transaction, which holds the table for writing
    // already.
    DBIResult ReplaceCurrentLogRecord(const LogRecord& record);
    // Inserts a new record only; a record with the key already there gives
    // DBIERR_KEY_VIOLATION, unreported, and changes nothing.
    DBIResult InsertLogRecord(const LogRecord& record);
    // Reads the record of a key; on failure `out` stays cleared.
    DBIResult ReadLogRecord(DBITIMESTAMP stamp, LogRecord& out);
    // Reads the record of a key; a key that is not there gives DBIERR_REC_NOT_FOUND,
    // unreported. On failure `out` stays cleared.
    DBIResult FindLogRecord(DBITIMESTAMP stamp, LogRecord& out);
    // Reads the first record whose key is at least `stamp`; DBIERR_EOF, unreported, when
    // there is none. On failure `out` stays cleared.
    DBIResult ReadLogRecordFrom(DBITIMESTAMP stamp, LogRecord& out);
    // Deletes the record of a key; a key that is not there gives DBIERR_REC_NOT_FOUND,
    // unreported.
    DBIResult DeleteLogRecord(DBITIMESTAMP stamp);
    // Deletes every record whose key is at least `first` and below `end`; none there is no
    // failure.
    DBIResult DeleteLogRecords(DBITIMESTAMP first, DBITIMESTAMP end);
    // Every record in key order from the first. Ends at the end of the table with 0, or at the
    // first record that cannot be read with its (reported) result.
    DBIResult ForEachLogRecord(const std::function<void(const LogRecord&)>& visit);
    // The next record in key order, unreported: DBIERR_EOF after the last.
    DBIResult NextLogRecord(LogRecord& out);

    // While set, every record written or deleted is noted there as it was and as it is left.
    void SetJournal(RecordJournal* journal) { m_journal = journal; }
    RecordJournal* Journal() const { return m_journal; }

    // Durable commits made through transactions (db/transaction.h) on this table.
    int Commits() const { return m_table.Commits(); }
    // Told after every durable commit, for windows that show the log in other ways.
    void SetCommitService(std::function<void()> committed) {
        m_table.SetCommitService(std::move(committed));
    }

private:
    DBIResult putFields(const LogRecord& record);
    DBIResult getFields(LogRecord& out);

    // The record in the buffer, for the journal; nothing without one.
    DBIResult buffered(std::optional<LogRecord>& out) const;
    // Deletes the record the cursor stands on, whose fields are in the buffer.
    DBIResult deleteCurrent();

    TableCursor m_table;
    Reporter* m_reporter;
    RecordJournal* m_journal = nullptr;
};
