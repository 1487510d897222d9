/*
 * Replaces the database engine with lambdas that keep a log and return scripted results, so code
 * above the engine can be tested without a database. The constructor installs the function table
 * and the destructor unloads it; in between, each engine call goes through answer(), which logs
 * the name and looks up the result. On success the lambdas fill their outputs from the object's
 * public settings, such as props or dateFormat. They capture this, so the object must stay alive
 * and in place while installed.
 */
#include "tests/support/fake_engine.h"

#include <cstring>

namespace {
// Handles are never dereferenced, only compared.
int databaseToken, cursorToken;
} // namespace

// The handles are the addresses of two separate ints, which makes them non-null and different from
// each other.
FakeEngine::FakeEngine()
    : m_database(reinterpret_cast<hDBIDb>(&databaseToken))
    , m_cursor(reinterpret_cast<hDBICur>(&cursorToken)) {
    zdb::InstallEngineFunctions(functions());
}

FakeEngine::~FakeEngine() {
    zdb::UnloadEngine();
}

// Logs the call even when it is to fail, then returns the result scripted under that name. A name
// without an entry gives 0, which the lambdas treat as success. Using find() keeps the lookup from
// adding entries to results.
DBIResult FakeEngine::answer(const std::string& name) {
    calls.push_back(name);
    auto it = results.find(name);
    return it == results.end() ? 0 : it->second;
}

zdb::EngineFunctions FakeEngine::functions() {
    zdb::EngineFunctions f;
    f.DbiInit = [this](const void*) { return answer("DbiInit"); };
    f.DbiExit = [this] { return answer("DbiExit"); };
    f.DbiOpenDatabase = [this](const char*, const char*, uint16_t mode, uint16_t share, const char*,
                               hDBIDb* db) {
        const DBIResult r = answer("DbiOpenDatabase");
        // Extends the entry that answer() has just pushed, so it must come after that call. With
        // mode 1 and share 2 the entry reads "DbiOpenDatabase mode=1 share=2".
        calls.back() += " mode=" + std::to_string(mode) + " share=" + std::to_string(share);
        *db = r == 0 ? m_database : nullptr;
        return r;
    };
    f.DbiCloseDatabase = [this](hDBIDb* db) {
        const DBIResult r = answer("DbiCloseDatabase");
        // A foreign handle is marked in the log instead of failing the call. As the handle is
        // nulled below whatever the result, closing the same variable twice leaves this mark on
        // the second entry.
        if (db && *db != m_database)
            calls.back() += " (not the open database)";
        if (db)
            *db = nullptr;
        return r;
    };
    f.DbiOpenTable = [this](hDBIDb db, const char* name, const char* driver, const char* index,
                            uint16_t mode, uint16_t share, int translate, int bidirectional,
                            hDBICur* cursor) {
        const DBIResult r = answer("DbiOpenTable");
        // Kept even when the open is scripted to fail; a null name becomes an empty string.
        openedTable = name ? name : "";
        calls.back() += std::string(" driver=") + (driver ? driver : "null") +
                        " index=" + (index ? index : "null") + " mode=" + std::to_string(mode) +
                        " share=" + std::to_string(share) +
                        " translate=" + std::to_string(translate) +
                        " bidirectional=" + std::to_string(bidirectional) +
                        (db == m_database ? "" : " (other database)");
        *cursor = r == 0 ? m_cursor : nullptr;
        return r;
    };
    f.DbiCloseCursor = [this](hDBICur* cursor) {
        const DBIResult r = answer("DbiCloseCursor");
        // Cleared whatever the result, and without checking which cursor was passed.
        if (cursor)
            *cursor = nullptr;
        return r;
    };
    f.DbiGetCursorProps = [this](hDBICur, DbiCursorProps* p) {
        const DBIResult r = answer("DbiGetCursorProps");
        if (r == 0)
            *p = props;
        return r;
    };
    f.DbiGetFieldDescs = [this](hDBICur, DbiFieldDesc* descs) {
        const DBIResult r = answer("DbiGetFieldDescs");
        // Writes nothing on failure. Otherwise fields are numbered from 1, so a fieldCount of 3
        // gives 1, 2 and 3; the caller's array must have room for props.fieldCount entries.
        for (uint16_t k = 0; r == 0 && k < props.fieldCount; ++k)
            descs[k] = DbiFieldDesc{static_cast<uint16_t>(k + 1), {}, 0, 0, 0, 0};
        return r;
    };
    f.DbiSetToBegin = [this](hDBICur) { return answer("DbiSetToBegin"); };
    f.DbiGetDateFormat = [this](FMTDate* format) {
        const DBIResult r = answer("DbiGetDateFormat");
        if (r == 0)
            *format = dateFormat;
        return r;
    };
    f.DbiSetDateFormat = [this](const FMTDate* format) {
        // Stored before the result is looked up, so a write scripted to fail is still visible
        // here.
        writtenFormat = *format;
        return answer("DbiSetDateFormat");
    };
    f.DbiDateDecode = [this](DBIDATE date, uint16_t* m, uint16_t* d, int16_t* y) {
        // The date is recorded but not decoded: the parts returned are the preset month, day and
        // year.
        decodedDate = date;
        const DBIResult r = answer("DbiDateDecode");
        if (r == 0) {
            *m = month;
            *d = day;
            *y = year;
        }
        return r;
    };
    f.DbiTimeStampDecode = [this](DBITIMESTAMP stamp, DBIDATE* date, DBITIME* time) {
        const DBIResult r = answer("DbiTimeStampDecode");
        // Splits milliseconds into whole days and the rest of the day. For example 176400000 gives
        // date 2 and time 3600000, which is one hour.
        if (r == 0) {
            *date = static_cast<DBIDATE>(stamp / 86400000);
            *time = static_cast<DBITIME>(stamp % 86400000);
        }
        return r;
    };
    f.DbiGetErrorInfo = [this](int, DBIErrInfo* info) {
        *info = lastError;
        return answer("DbiGetErrorInfo");
    };
    f.DbiGetErrorString = [this](DBIResult, char* message) {
        // strncpy adds no terminator when the text fills the limit, so the next line sets one. The
        // caller's buffer must hold DBIMAXMSGLEN + 1 characters.
        std::strncpy(message, errorString.c_str(), DBIMAXMSGLEN);
        message[DBIMAXMSGLEN] = '\0';
        return answer("DbiGetErrorString");
    };
    f.DbiDebugLayerOptions = [this](uint16_t options, const char* file) {
        const DBIResult r = answer("DbiDebugLayerOptions");
        calls.back() += " " + std::to_string(options) + " " + (file ? file : "null");
        return r;
    };
    return f;
}
