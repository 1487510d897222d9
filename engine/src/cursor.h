#pragma once

#include "engine/src/connection.h"
#include "engine/src/record_layout.h"
#include "engine/src/record_locks.h"
#include "engine/src/statement.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zeba::engine {

// A cursor on one table: its own connection, a position in primary-key order, a read-ahead
// batch of records, and the record locks it holds. Operations throw Failure.
class Cursor {
public:
    // checked: the fingerprint of the file when it was found sound just before, if it was.
    Cursor(std::string fullName, RecordLayout layout, bool readOnly,
           const DBIFingerprint* checked = nullptr);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const std::string& fullName() const { return m_fullName; }
    const RecordLayout& layout() const { return m_layout; }
    uint32_t recordCount();

    void setToBegin();
    void next(uint16_t lock, uint8_t* buffer);
    void findKey(bool direct, uint16_t fieldCount, uint16_t partialLength, const void* key,
                 uint8_t* buffer);
    void getRecord(uint16_t lock, uint8_t* buffer);
    void insert(uint16_t lock, const uint8_t* buffer);
    void modify(const uint8_t* buffer, bool freeLock);
    void remove(uint8_t* buffer);
    void releaseLock(bool all);
    void empty();
    // Releases every lock of the cursor; the destructor does it too, quietly.
    void close();

    // The transaction on the table, shared by every read-write cursor of it in this process.
    void beginTransaction(const void* owner);
    void beginReadTransaction(const void* owner);
    void endTransaction(bool commit);
    const void* transaction() const { return m_connection->transaction(); }
    bool sharesFileWith(const Cursor& other) const { return m_connection == other.m_connection; }

    // The file's fingerprint now, while no connection but this one wrote to it since its
    // check; DBIERR_NOT_KNOWN_CLEAN otherwise.
    DBIFingerprint fingerprint();

private:
    enum class Where { Begin, OnRecord, BeforeKey, End };

    void removeStaleJournal();
    void syncLocks();
    std::string selectList() const;
    std::string orderBy() const;
    Statement& fromStatement(size_t n); // the first n key fields at or after values

    bool batchUsable() const;
    void dropBatch();
    void refill();
    void keepKeyOfCurrent();
    void decode(const Statement& st, uint8_t* row) const;
    void readCurrent(uint8_t* row);
    [[noreturn]] void lostCurrent();
    std::string keyFieldNames() const;
    void requireCurrent() const;
    void requireWritable() const;
    void requireCompleteKey(const uint8_t* buffer) const;
    void bindRecord(Statement& st, const uint8_t* buffer) const;
    bool updateKeepingKey(const uint8_t* buffer);

    std::string m_fullName;
    RecordLayout m_layout;
    std::shared_ptr<Connection> m_connection;
    bool m_readOnly;
    LockOwner m_owner;
    std::set<int64_t> m_locks;
    uint64_t m_locksRead = 0;  // the connection's rollbacks when m_locks was last right
    bool m_knownClean = false; // found sound, and the same file when this cursor first read it
    int64_t m_dataVersion = 0; // of the connection then: it changes when another one commits

    Where m_where = Where::Begin;
    std::vector<SqlValue> m_key; // OnRecord: its key; BeforeKey: the first fields sought
    int64_t m_id = 0;            // OnRecord: its id
    bool m_keyInBatch = false;   // OnRecord, key not yet copied out of the batch row

    std::vector<uint8_t> m_batch;
    std::vector<int64_t> m_batchIds;
    std::vector<uint8_t> m_row;
    size_t m_batchCount = 0;
    size_t m_batchNext = 0;
    size_t m_batchLimit = 0;
    bool m_batchValid = false;
    bool m_batchLast = false;
    uint64_t m_batchGeneration = 0;

    Statement m_first;
    Statement m_after;
    Statement m_exact;
    Statement m_byId;
    Statement m_insert;
    Statement m_update;
    Statement m_updateKeepingKey;
    Statement m_delete;
    std::vector<Statement> m_from; // [n]: the first n key fields at or after the values
};

} // namespace zeba::engine
