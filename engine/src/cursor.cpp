/*
 * Gives a program a position in a table kept as SQLite rows and lets it read, lock and change
 * records from there. Sequential reading is served from a batch of decoded rows, while searches,
 * locked reads and changes go to the database through prepared statements. The position is m_where
 * together with m_key and m_id, so a batch can be dropped at any time and refilled from the key. A
 * change checks its preconditions, brings m_locks up to date, drops the batch and works inside a
 * WriteTransaction. The state in memory (m_locks, g_generation, the position) follows only after
 * the commit, so a failure leaves it matching the file.
 */
#include "engine/src/cursor.h"

#include "engine/src/error_info.h"
#include "engine/src/table_file.h"
#include "engine/src/write_transaction.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace zeba::engine {
namespace {

// Counts every change made through any cursor of this process, so that a cursor's
// read-ahead batch is thrown away as soon as it may be stale.
uint64_t g_generation = 0;

// Batches grow from 32 through 64, 128 and so on to 1024 rows: a short look decodes few rows, and
// a long scan runs few queries.
constexpr size_t kFirstBatch = 32;
constexpr size_t kMaxBatch = 1024;

// The parameter list for count values: 3 gives "?, ?, ?", and 0 gives an empty string.
std::string placeholders(size_t count) {
    std::string list;
    for (size_t i = 0; i < count; ++i) {
        list += i ? ", ?" : "?";
    }
    return list;
}

// A read-only cursor gets a connection of its own, so fresh stays true for it; read-write cursors
// get the shared one, and fresh then tells whether this call made it.
std::shared_ptr<Connection> connect(const std::string& fullName, bool readOnly, bool& fresh) {
    fresh = true;
    if (readOnly) {
        return std::make_shared<Connection>(fullName, Connection::Mode::ReadOnly);
    }
    return Connection::shared(fullName, fresh);
}

} // namespace

Cursor::Cursor(std::string fullName, RecordLayout layout, bool readOnly,
               const DBIFingerprint* checked)
    : m_fullName(std::move(fullName))
    , m_layout(std::move(layout))
    , m_readOnly(readOnly)
    , m_owner(RecordLocks::newOwner())
    , m_row(m_layout.bufferSize()) {
    // The destructor does not run when a constructor throws, so the owner made in the initialiser
    // list has to be forgotten here.
    try {
        bool fresh = false;
        m_connection = connect(m_fullName, readOnly, fresh);
        // A file that could only be opened for reading makes the cursor read-only too, whatever
        // the caller asked for.
        m_readOnly = readOnly || m_connection->readOnly();
        m_locksRead = m_connection->rollbacks();
        // Only the cursor that made the connection sets up the journal; later ones find that done,
        // perhaps with a transaction already open on the connection.
        if (!m_readOnly && fresh) {
            m_connection->exec("PRAGMA journal_mode=DELETE");
            removeStaleJournal();
        }
        // One read lock for all the statements rather than one each: another process that
        // commits again and again leaves the file free only for moments.
        sqlite3* db = m_connection->handle();
        const bool reading =
            sqlite3_get_autocommit(db) != 0 && sqlite3_exec(db, "BEGIN; PRAGMA schema_version",
                                                            nullptr, nullptr, nullptr) == SQLITE_OK;
        // Ends the read transaction on each way out, exceptions included. The autocommit test
        // avoids a COMMIT when SQLite has already ended the transaction.
        struct EndRead {
            sqlite3* db;
            bool reading;
            ~EndRead() {
                if (reading && sqlite3_get_autocommit(db) == 0) {
                    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
                }
            }
        } endRead{db, reading};
        // Without a read transaction of its own the cursor cannot tie the check to one state of
        // the file: m_knownClean stays false and fingerprint() refuses.
        if (reading && checked != nullptr) {
            // A commit between the check and this read shows in the change counter.
            CachedStatement version(*m_connection, "PRAGMA data_version");
            m_dataVersion = version->step() ? version->int64At(0) : -1;
            m_knownClean =
                TableFile::fingerprint(*m_connection).changeCounter == checked->changeCounter;
        }
        // The id comes first in each select list, so it is column 0 and field i is column i + 1;
        // decode relies on this.
        const std::string select = "SELECT " + selectList() + " FROM zeba_records";
        const uint16_t k = m_layout.keyCount();
        const std::string keys = "(" + TableFile::columnList(k) + ")";
        m_first = Statement(*m_connection, select + orderBy() + " LIMIT ?");
        // SQLite compares row values from left to right: after the key (2, 5) come (2, 6) and (3,
        // 1), but not (1, 9).
        m_after = Statement(*m_connection, select + " WHERE " + keys + " > (" + placeholders(k) +
                                               ")" + orderBy() + " LIMIT ?");
        std::string exact = select + " WHERE ";
        for (uint16_t i = 1; i <= k; ++i) {
            exact += (i > 1 ? " AND f" : "f") + std::to_string(i) + " = ?";
        }
        m_exact = Statement(*m_connection, exact);
        m_byId = Statement(*m_connection, select + " WHERE id = ?");
        // Indexed by the number of key fields compared, 1 to k, hence the extra slot. The
        // statements are prepared on first use by fromStatement.
        m_from.resize(k + 1u);
    } catch (...) {
        RecordLocks::forget(m_owner);
        throw;
    }
}

// Tries to remove the locks from the file, then forgets the owner whether or not that worked; a
// Failure must not leave a destructor.
Cursor::~Cursor() {
    try {
        close();
    } catch (const Failure&) {
        // Locks that could not be removed count as released once this owner is forgotten.
    }
    RecordLocks::forget(m_owner);
}

void Cursor::removeStaleJournal() {
    const std::string journal = m_fullName + "-journal";
    if (::access(journal.c_str(), F_OK) != 0) {
        return;
    }
    // Taking the write lock rolls back a journal that holds an unfinished change. One that is
    // still there is the empty start of a journal of a writer that was killed: no one owns
    // it, and the table would not be self-contained while it lies beside it.
    // A writer that holds the file owns its journal: no need to wait for it.
    m_connection->waitForLocks(false);
    // Waiting for locks is switched back on along each path. A busy file is no error, as its
    // writer looks after the journal; other failures go on to the constructor's caller.
    try {
        WriteTransaction transaction(*m_connection);
        ::unlink(journal.c_str());
        transaction.commit();
    } catch (const Failure& failure) {
        if (failure.code != DBIERR_BUSY) {
            m_connection->waitForLocks(true);
            throw;
        }
    }
    m_connection->waitForLocks(true);
}

// m_locks is a copy of what the file holds for this owner. It can be wrong only after a rollback
// on the connection, perhaps one caused through another cursor, so comparing the counters spares a
// query in the usual case.
void Cursor::syncLocks() {
    if (m_locksRead == m_connection->rollbacks()) {
        return;
    }
    // A rollback took back the locks taken inside the transaction and gave back those
    // released in it: the file says which this cursor holds.
    m_locks.clear();
    Statement st(*m_connection,
                 "SELECT record FROM zeba_locks WHERE pid = ? AND started = ? AND cursor = ?");
    st.bind(1, m_owner.pid);
    st.bind(2, m_owner.started);
    st.bind(3, m_owner.cursor);
    while (st.step()) {
        m_locks.insert(st.int64At(0));
    }
    // Set last: if the query fails, the counters still differ and the next call reads the locks
    // again.
    m_locksRead = m_connection->rollbacks();
}

void Cursor::beginTransaction(const void* owner) {
    requireWritable();
    m_connection->beginTransaction(owner);
}

void Cursor::beginReadTransaction(const void* owner) {
    m_connection->beginReadTransaction(owner);
}

// Whether the transaction only reads must be asked before it ends, since ending it clears that
// state.
void Cursor::endTransaction(bool commit) {
    if (m_connection->readTransaction()) {
        // Nothing changed: read-ahead batches stay as good as they were.
        m_connection->endTransaction(commit);
        return;
    }
    // Done before the end is tried, because a failed commit rolls back and changes the rows as
    // well. The new generation also makes the batches of the other cursors in this process stale.
    dropBatch();
    ++g_generation;
    m_connection->endTransaction(commit);
}

DBIFingerprint Cursor::fingerprint() {
    if (m_connection->transaction() != nullptr) {
        fail(DBIERR_ACTIVE_TRAN,
             "A transaction is open on the table: its file is not settled until it ends");
    }
    // The read lock holds the file still from the version test to the fingerprint, so that both
    // describe the same state.
    sqlite3* db = m_connection->handle();
    const int rc = sqlite3_exec(db, "BEGIN; PRAGMA schema_version", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        m_connection->raise(rc, "fingerprint");
    }
    struct EndRead {
        sqlite3* db;
        ~EndRead() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    } endRead{db};
    int64_t now = -1;
    {
        CachedStatement version(*m_connection, "PRAGMA data_version");
        now = version->step() ? version->int64At(0) : -1;
    }
    if (!m_knownClean || now != m_dataVersion) {
        fail(DBIERR_NOT_KNOWN_CLEAN, "The table file may have changed since it was checked: "
                                     "another program or process wrote to it");
    }
    return TableFile::fingerprint(*m_connection);
}

std::string Cursor::selectList() const {
    return "id, " + TableFile::columnList(m_layout.fieldCount());
}

std::string Cursor::orderBy() const {
    return " ORDER BY " + TableFile::columnList(m_layout.keyCount());
}

// Finds rows whose first n key fields are at or after the given values, ordered by the whole key.
// With n = 1 and the value 4, the first row is the lowest key that starts with 4 or more.
Statement& Cursor::fromStatement(size_t n) {
    Statement& st = m_from[n];
    if (!st.prepared()) {
        st =
            Statement(*m_connection, "SELECT " + selectList() + " FROM zeba_records WHERE (" +
                                         TableFile::columnList(static_cast<uint16_t>(n)) +
                                         ") >= (" + placeholders(n) + ")" + orderBy() + " LIMIT ?");
    }
    return st;
}

// SQLite stores no row count, so the query walks the table or an index, and its cost grows with
// the table.
uint32_t Cursor::recordCount() {
    CachedStatement st(*m_connection, "SELECT count(*) FROM zeba_records");
    st->step();
    return static_cast<uint32_t>(st->int64At(0));
}

// Fills a record buffer from a row of selectList(); the offset of 1 skips the id.
void Cursor::decode(const Statement& st, uint8_t* row) const {
    const auto& fields = m_layout.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        m_layout.read(st, static_cast<int>(i + 1), fields[i], row);
    }
}

// Binds all fields in layout order; SQLite numbers parameters from 1. A further parameter, such as
// the id in modify, follows at fieldCount + 1.
void Cursor::bindRecord(Statement& st, const uint8_t* buffer) const {
    const auto& fields = m_layout.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        m_layout.bind(st, static_cast<int>(i + 1), fields[i], buffer);
    }
}

// A batch read to its end still counts as usable: next needs that to tell the end of the table
// from stale rows.
bool Cursor::batchUsable() const {
    return m_batchValid && m_batchGeneration == g_generation;
}

// next leaves the key in the batch row, to spare building it for each record read. It has to be
// copied out before the batch is overwritten or the position changes. m_batchNext is already one
// past the current row, hence the - 1.
void Cursor::keepKeyOfCurrent() {
    if (m_where == Where::OnRecord && m_keyInBatch) {
        m_key =
            m_layout.key(&m_batch[(m_batchNext - 1) * m_layout.bufferSize()], m_layout.keyCount());
        m_keyInBatch = false;
    }
}

// The key is saved first, as the position must outlive the batch. The size starts again at 32,
// since reading may not go on in sequence.
void Cursor::dropBatch() {
    keepKeyOfCurrent();
    m_batchValid = false;
    m_batchLimit = kFirstBatch;
}

// Reads the rows that follow the position: from the start, strictly after the key of the current
// record, or at or after the fields sought. In the last case m_key may hold only some of the key
// fields, and its size picks the statement.
void Cursor::refill() {
    keepKeyOfCurrent();
    if (m_batchLimit == 0) {
        m_batchLimit = kFirstBatch;
    }
    Statement* st = &m_first;
    int index = 1;
    if (m_where == Where::OnRecord) {
        st = &m_after;
    } else if (m_where == Where::BeforeKey) {
        st = &fromStatement(m_key.size());
    }
    if (m_where != Where::Begin) {
        // The values may be bound without copies, so m_key must stay unchanged until the statement
        // is reset.
        for (const SqlValue& v : m_key) {
            bindValue(*st, index++, v);
        }
    }
    st->bind(index, static_cast<int64_t>(m_batchLimit));
    const size_t size = m_layout.bufferSize();
    m_batch.resize(m_batchLimit * size);
    m_batchIds.resize(m_batchLimit);
    size_t count = 0;
    try {
        while (count < m_batchLimit && st->step()) {
            m_batchIds[count] = st->int64At(0);
            decode(*st, &m_batch[count * size]);
            ++count;
        }
    } catch (...) {
        // Some rows may already be overwritten, so the old batch cannot be used either.
        m_batchValid = false;
        throw;
    }
    // An unfinished statement would keep its read lock on the file and hold up writers.
    st->reset();
    // Fewer rows than asked for means the table ends here: 20 of 32 sets the flag. Exactly 32 does
    // not, and the next refill then finds no rows.
    m_batchLast = count < m_batchLimit;
    m_batchCount = count;
    m_batchNext = 0;
    m_batchValid = true;
    m_batchGeneration = g_generation;
    m_batchLimit = std::min(m_batchLimit * 2, kMaxBatch);
}

// The batch goes too, so that the next read takes the first records from the file anew.
void Cursor::setToBegin() {
    dropBatch();
    m_where = Where::Begin;
    m_key.clear();
}

// Moves to the following record and fails with DBIERR_EOF past the last one; the cursor then stays
// at the end until something else positions it. A record read without a write lock comes from the
// batch and may be older than another process's latest commit.
void Cursor::next(uint16_t lock, uint8_t* buffer) {
    if (m_where == Where::End) {
        fail(DBIERR_EOF, "At the end of the table");
    }
    if (!batchUsable() || m_batchNext >= m_batchCount) {
        // Only a batch that is still current can prove the end. After a change in this process,
        // rows may have been added behind the position, so the table is read again.
        if (batchUsable() && m_batchLast) {
            m_where = Where::End;
            fail(DBIERR_EOF, "At the end of the table");
        }
        refill();
        if (m_batchCount == 0) {
            m_where = Where::End;
            fail(DBIERR_EOF, "At the end of the table");
        }
    }
    const size_t size = m_layout.bufferSize();
    m_id = m_batchIds[m_batchNext];
    const uint8_t* row = &m_batch[m_batchNext * size];
    ++m_batchNext;
    m_where = Where::OnRecord;
    m_keyInBatch = true;
    // The position has already moved here, so a refused lock leaves the cursor on this record.
    // getRecord reads the row again under the lock, as the batch copy may be out of date.
    if (lock == dbiWRITELOCK) {
        getRecord(lock, buffer);
    } else if (buffer != nullptr) {
        m_layout.copyUsed(row, buffer);
    }
}

// With direct set, key points to a value of the first key field; otherwise it points to a whole
// record buffer. On success the cursor is on the record; if none matches, it stands where the key
// would be. Among the keys 3 and 7, a search for 5 fails, and next then returns 7.
void Cursor::findKey(bool direct, uint16_t fieldCount, uint16_t partialLength, const void* key,
                     uint8_t* buffer) {
    if (key == nullptr) {
        fail(DBIERR_INVALID_PARAM, "No key was given");
    }
    dropBatch();
    const uint16_t keyCount = m_layout.keyCount();
    std::vector<SqlValue> sought;
    uint16_t complete = 0;
    std::string prefix;
    bool partial = false;
    if (direct) {
        const Field& first = m_layout.field(0);
        if (fieldCount == 0 && partialLength > 0) {
            partial = true;
        } else {
            std::vector<uint8_t> scratch(m_layout.bufferSize());
            m_layout.put(first, scratch.data(), key);
            sought.push_back(m_layout.value(first, scratch.data()));
            complete = 1;
        }
    } else {
        const auto* record = static_cast<const uint8_t*>(key);
        // With a partial length, fieldCount counts the complete fields before the partial one: 1
        // means that the first must be equal and the second must start with the prefix. Without
        // one, 0 or too large a count means the whole key.
        complete = partialLength > 0                            ? std::min(fieldCount, keyCount)
                   : (fieldCount == 0 || fieldCount > keyCount) ? keyCount
                                                                : fieldCount;
        partial = partialLength > 0 && complete < keyCount;
        sought = m_layout.key(record, complete);
    }
    // A failure in these checks leaves the cursor's position as it was.
    for (uint16_t i = 0; i < complete; ++i) {
        if (std::holds_alternative<std::monostate>(sought[i])) {
            fail(DBIERR_KEY_BLANK, "A key field of the key sought is blank",
                 m_layout.field(i).name);
        }
    }
    if (partial) {
        const Field& f = m_layout.field(complete);
        if (f.type != ZDB_FLD_TEXT) {
            fail(DBIERR_INVALID_PARAM, "A partial key needs a text field", f.name);
        }
        std::string text;
        if (direct) {
            const auto* chars = static_cast<const char*>(key);
            // A text may fill its field with no terminating zero, so the length is bounded by the
            // field size.
            text.assign(chars, strnlen(chars, f.size));
        } else {
            const SqlValue v = m_layout.value(f, static_cast<const uint8_t*>(key));
            if (const auto* s = std::get_if<std::string>(&v)) {
                text = *s;
            }
        }
        prefix = text.substr(0, utf8Cut(text, partialLength));
    }

    Statement* st = &m_exact;
    std::vector<SqlValue> from; // bound without copies: lives until the statement is reset
    // An incomplete key takes the first row at or after the values, which may lie beyond them. For
    // the prefix "Sm" that row may be "Smith", a match, or "Snow", which the test below rejects.
    if (complete < keyCount || partial) {
        from = sought;
        if (partial) {
            from.push_back(prefix);
        }
        st = &fromStatement(from.size());
        int index = 1;
        for (const SqlValue& v : from) {
            bindValue(*st, index++, v);
        }
        st->bind(index, int64_t{1});
    } else {
        int index = 1;
        for (const SqlValue& v : sought) {
            bindValue(*st, index++, v);
        }
    }
    bool found = st->step();
    int64_t id = 0;
    if (found) {
        id = st->int64At(0);
        decode(*st, m_row.data());
    }
    // The row is already decoded into m_row, so the statement can give up its read lock and the
    // bound values.
    st->reset();
    if (found) {
        const std::vector<SqlValue> rowKey = m_layout.key(m_row.data(), keyCount);
        found = std::equal(sought.begin(), sought.end(), rowKey.begin());
        if (found && partial) {
            const auto* s = std::get_if<std::string>(&rowKey[complete]);
            found = s != nullptr && s->starts_with(prefix);
        }
        if (found) {
            m_where = Where::OnRecord;
            m_id = id;
            // The position keeps the whole key of the record found, even when only part of it was
            // sought, so that next goes on strictly after this record.
            m_key = rowKey;
            m_keyInBatch = false;
            if (buffer != nullptr) {
                std::memcpy(buffer, m_row.data(), m_row.size());
            }
            return;
        }
    }
    // Keeps just the fields sought, with the prefix last; refill starts at the first row at or
    // after them.
    m_where = Where::BeforeKey;
    m_key = std::move(sought);
    if (partial) {
        m_key.push_back(prefix);
    }
    if (m_key.empty()) {
        m_where = Where::Begin;
    }
    fail(DBIERR_REC_NOT_FOUND, "No record has the key sought");
}

std::string Cursor::keyFieldNames() const {
    std::string names;
    for (uint16_t i = 0; i < m_layout.keyCount(); ++i) {
        names += (i ? ", " : "") + m_layout.field(i).name;
    }
    return names;
}

// After a failed search, a removal or the end of the table there is no current record, though next
// may still have a position to go on from.
void Cursor::requireCurrent() const {
    if (m_where != Where::OnRecord) {
        fail(DBIERR_NO_CURRENT, "The cursor is not on a record");
    }
}

void Cursor::requireWritable() const {
    if (m_readOnly) {
        fail(DBIERR_READ_ONLY, "The table is open read-only or its file cannot be written");
    }
}

void Cursor::requireCompleteKey(const uint8_t* buffer) const {
    const std::string blank = m_layout.blankKeyField(buffer);
    if (!blank.empty()) {
        fail(DBIERR_KEY_BLANK, "A key field is blank", blank);
    }
}

// The key is saved while m_where is still OnRecord, as keepKeyOfCurrent does nothing in other
// states. next then goes on with the record that follows the lost one.
void Cursor::lostCurrent() {
    keepKeyOfCurrent();
    m_where = Where::BeforeKey;
    fail(DBIERR_REC_NOT_FOUND, "The record was deleted by another user");
}

// Reads by id, so a record whose key another process changed is still found. m_key takes the key
// just read, and reading continues from the record's new place. Saving the old key first clears
// m_keyInBatch; otherwise a later save would put the batch's old key back.
void Cursor::readCurrent(uint8_t* row) {
    keepKeyOfCurrent();
    m_byId.bind(1, m_id);
    const bool found = m_byId.step();
    if (found) {
        decode(m_byId, row);
    }
    m_byId.reset();
    if (!found) {
        lostCurrent();
    }
    m_key = m_layout.key(row, m_layout.keyCount());
}

void Cursor::getRecord(uint16_t lock, uint8_t* buffer) {
    requireCurrent();
    syncLocks();
    // A lock this cursor already holds needs no write transaction; the record is just read.
    if (lock == dbiWRITELOCK && !m_locks.contains(m_id)) {
        requireWritable();
        WriteTransaction transaction(*m_connection);
        // Test, read and lock share one write transaction, so no other writer can change the
        // record between them, and the caller gets the state that was locked.
        RecordLocks::checkFree(*m_connection, m_id, m_owner);
        readCurrent(m_row.data());
        RecordLocks::take(*m_connection, m_id, m_owner);
        transaction.commit();
        m_locks.insert(m_id);
    } else {
        readCurrent(m_row.data());
    }
    if (buffer != nullptr) {
        std::memcpy(buffer, m_row.data(), m_row.size());
    }
}

// Adds the record and makes it current, so next goes on after its key. If the insert fails, the
// cursor keeps its former position.
void Cursor::insert(uint16_t lock, const uint8_t* buffer) {
    requireWritable();
    syncLocks();
    requireCompleteKey(buffer);
    dropBatch();
    if (!m_insert.prepared()) {
        m_insert =
            Statement(*m_connection, "INSERT INTO zeba_records(" +
                                         TableFile::columnList(m_layout.fieldCount()) +
                                         ") VALUES (" + placeholders(m_layout.fieldCount()) + ")");
    }
    // With a lock there are two writes, the record and its lock row, which must succeed or fail
    // together.
    WriteTransaction transaction(*m_connection, lock == dbiWRITELOCK
                                                    ? WriteTransaction::Size::Statements
                                                    : WriteTransaction::Size::OneStatement);
    bindRecord(m_insert, buffer);
    try {
        m_insert.step();
    } catch (Failure& failure) {
        if (failure.code == DBIERR_KEY_VIOLATION) {
            failure.field = keyFieldNames();
            failure.message = "Key violation: a record with this key exists already";
        }
        throw;
    }
    m_insert.reset();
    // Read before the lock is taken, since inserting a lock row may change the connection's last
    // row id.
    const int64_t id = sqlite3_last_insert_rowid(m_connection->handle());
    if (lock == dbiWRITELOCK) {
        RecordLocks::take(*m_connection, id, m_owner);
    }
    transaction.commit();
    ++g_generation;
    if (lock == dbiWRITELOCK) {
        m_locks.insert(id);
    }
    m_where = Where::OnRecord;
    m_id = id;
    m_key = m_layout.key(buffer, m_layout.keyCount());
    m_keyInBatch = false;
}

// Returns false when there are only key fields, so nothing to set, or when no row has both the id
// and this key. modify then runs the full update, which handles a changed key and finds out
// whether the record is gone.
bool Cursor::updateKeepingKey(const uint8_t* buffer) {
    const uint16_t n = m_layout.fieldCount();
    const uint16_t k = m_layout.keyCount();
    if (n == k) {
        return false;
    }
    // Leaving the key columns out of the SET list spares the index its rewrite; the key in
    // the WHERE clause makes sure the stored key really is the new one.
    if (!m_updateKeepingKey.prepared()) {
        std::string sql = "UPDATE zeba_records SET ";
        for (uint16_t i = k + 1; i <= n; ++i) {
            sql += (i > k + 1 ? ", f" : "f") + std::to_string(i) + " = ?";
        }
        sql += " WHERE id = ?";
        for (uint16_t i = 1; i <= k; ++i) {
            sql += " AND f" + std::to_string(i) + " = ?";
        }
        m_updateKeepingKey = Statement(*m_connection, sql);
    }
    const auto& fields = m_layout.fields();
    // The binding order follows the SQL text. With 4 fields and 2 in the key, parameters 1 and 2
    // are f3 and f4, 3 is the id, and 4 and 5 are f1 and f2.
    int index = 1;
    for (uint16_t i = k; i < n; ++i) {
        m_layout.bind(m_updateKeepingKey, index++, fields[i], buffer);
    }
    m_updateKeepingKey.bind(index++, m_id);
    for (uint16_t i = 0; i < k; ++i) {
        m_layout.bind(m_updateKeepingKey, index++, fields[i], buffer);
    }
    m_updateKeepingKey.step();
    m_updateKeepingKey.reset();
    // SQLite counts matched rows even when the values are the same, so 0 means that no row
    // matched.
    return sqlite3_changes(m_connection->handle()) != 0;
}

// Replaces the current record and, with freeLock, gives up its lock in the same transaction.
// Asking to free a lock that the cursor does not hold is no error.
void Cursor::modify(const uint8_t* buffer, bool freeLock) {
    requireCurrent();
    syncLocks();
    requireWritable();
    requireCompleteKey(buffer);
    dropBatch();
    const bool release = freeLock && m_locks.contains(m_id);
    // The update is the only write unless a lock is released after it (the removal of a dead
    // owner's lock before it changes nothing anyone can see): inside the program's
    // transaction, SQLite undoes a failed statement by itself, so no savepoint is needed.
    WriteTransaction transaction(*m_connection, release ? WriteTransaction::Size::Statements
                                                        : WriteTransaction::Size::OneStatement);
    RecordLocks::checkFree(*m_connection, m_id, m_owner);
    if (!updateKeepingKey(buffer)) {
        if (!m_update.prepared()) {
            std::string sql = "UPDATE zeba_records SET ";
            for (uint16_t i = 1; i <= m_layout.fieldCount(); ++i) {
                sql += (i > 1 ? ", f" : "f") + std::to_string(i) + " = ?";
            }
            m_update = Statement(*m_connection, sql + " WHERE id = ?");
        }
        bindRecord(m_update, buffer);
        m_update.bind(m_layout.fieldCount() + 1, m_id);
        try {
            m_update.step();
        } catch (Failure& failure) {
            if (failure.code == DBIERR_KEY_VIOLATION) {
                failure.field = keyFieldNames();
                failure.message = "Key violation: another record has this key";
            }
            throw;
        }
        m_update.reset();
        // This update looks for the id alone, so no change means that the record no longer exists.
        if (sqlite3_changes(m_connection->handle()) == 0) {
            lostCurrent();
        }
    }
    if (release) {
        RecordLocks::release(*m_connection, m_id);
    }
    transaction.commit();
    ++g_generation;
    if (release) {
        m_locks.erase(m_id);
    }
    // The position follows the record: if its key changes from 3 to 9, next continues after 9.
    m_key = m_layout.key(buffer, m_layout.keyCount());
}

void Cursor::remove(uint8_t* buffer) {
    requireCurrent();
    syncLocks();
    requireWritable();
    dropBatch();
    if (!m_delete.prepared()) {
        m_delete = Statement(*m_connection, "DELETE FROM zeba_records WHERE id = ?");
    }
    WriteTransaction transaction(*m_connection);
    RecordLocks::checkFree(*m_connection, m_id, m_owner);
    // Fetches the record as it was for the caller's buffer, renews m_key and fails if the record
    // has already gone.
    readCurrent(m_row.data());
    m_delete.bind(1, m_id);
    m_delete.step();
    m_delete.reset();
    RecordLocks::release(*m_connection, m_id);
    transaction.commit();
    ++g_generation;
    m_locks.erase(m_id);
    // m_key still holds the whole key, so next returns the record that followed, or one inserted
    // since with the same key.
    m_where = Where::BeforeKey;
    if (buffer != nullptr) {
        std::memcpy(buffer, m_row.data(), m_row.size());
    }
}

// Releasing all locks needs no current record and leaves the cursor usable; releasing one requires
// that this cursor holds it.
void Cursor::releaseLock(bool all) {
    syncLocks();
    if (all) {
        close();
        return;
    }
    requireCurrent();
    if (!m_locks.contains(m_id)) {
        fail(DBIERR_NOT_LOCKED, "The current record is not locked by this cursor");
    }
    WriteTransaction transaction(*m_connection);
    RecordLocks::release(*m_connection, m_id);
    transaction.commit();
    m_locks.erase(m_id);
}

// Refused while another owner holds a lock. Records and lock rows go in one transaction, so the
// cursor's own locks end as well.
void Cursor::empty() {
    requireWritable();
    syncLocks();
    dropBatch();
    WriteTransaction transaction(*m_connection);
    RecordLocks::checkNoneHeld(*m_connection, m_owner);
    m_connection->exec("DELETE FROM zeba_records; DELETE FROM zeba_locks;");
    transaction.commit();
    ++g_generation;
    m_locks.clear();
    m_where = Where::Begin;
    m_key.clear();
}

// Without locks nothing is written, so this also works for a read-only cursor, which cannot take
// any. m_locks is cleared after the commit, so a failed call can be repeated.
void Cursor::close() {
    syncLocks();
    if (m_locks.empty()) {
        return;
    }
    WriteTransaction transaction(*m_connection);
    RecordLocks::releaseAll(*m_connection, m_owner);
    transaction.commit();
    m_locks.clear();
}

} // namespace zeba::engine
