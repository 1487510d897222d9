/*
 * Keeps the engine's one shared state and hands out new handle shells from function-local deques
 * made on first use. A shell gets its live mark before its address leaves; its other members stay
 * at their defaults, so liveCursor refuses a new cursor until its cursor member is set.
 */
#include "engine/src/handles.h"

#include <deque>

namespace zeba::engine {
namespace {

// Shells are never freed (see ZdbDatabase); a deque keeps their addresses stable.
std::deque<ZdbDatabase>& databases() {
    static std::deque<ZdbDatabase> shells;
    return shells;
}

std::deque<ZdbCursor>& cursors() {
    static std::deque<ZdbCursor> shells;
    return shells;
}

std::deque<ZdbTransaction>& transactions() {
    static std::deque<ZdbTransaction> shells;
    return shells;
}

} // namespace

EngineState& engine() {
    static EngineState state;
    return state;
}

ZdbDatabase* newDatabase() {
    ZdbDatabase& db = databases().emplace_back();
    db.magic = kLiveDatabase;
    return &db;
}

ZdbCursor* newCursor() {
    ZdbCursor& c = cursors().emplace_back();
    c.magic = kLiveCursor;
    return &c;
}

ZdbTransaction* newTransaction() {
    ZdbTransaction& x = transactions().emplace_back();
    x.magic = kLiveTransaction;
    return &x;
}

} // namespace zeba::engine
