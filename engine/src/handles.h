#pragma once

#include "engine/src/cursor.h"
#include "zeba_engine.h"

#include <cstdint>
#include <memory>

// The objects behind the opaque handles. A closed handle keeps its (small) shell with a
// dead mark, so that a stale handle is refused instead of read after being freed.
struct ZdbDatabase {
    uint32_t magic = 0;
    int openCursors = 0;
};

struct ZdbCursor {
    uint32_t magic = 0;
    ZdbDatabase* database = nullptr;
    std::unique_ptr<zeba::engine::Cursor> cursor;
};

// A transaction of DbiBeginTran; the connection it was opened on knows it by its address.
struct ZdbTransaction {
    uint32_t magic = 0;
};

namespace zeba::engine {

constexpr uint32_t kLiveTransaction = 0x5A444258; // "ZDBX"
constexpr uint32_t kLiveDatabase = 0x5A444244;    // "ZDBD"
constexpr uint32_t kLiveCursor = 0x5A444243;      // "ZDBC"
constexpr uint32_t kClosed = 0xDEADDEAD;

struct EngineState {
    bool initialized = false;
    int openDatabases = 0;
    uint16_t debugOptions = 0;
    std::string traceFile;
};

EngineState& engine();

ZdbDatabase* newDatabase();
ZdbCursor* newCursor();
ZdbTransaction* newTransaction();

inline bool liveDatabase(const ZdbDatabase* db) {
    return db != nullptr && db->magic == kLiveDatabase;
}
inline bool liveTransaction(const ZdbTransaction* x) {
    return x != nullptr && x->magic == kLiveTransaction;
}
inline bool liveCursor(const ZdbCursor* c) {
    return c != nullptr && c->magic == kLiveCursor && c->cursor != nullptr;
}

} // namespace zeba::engine
