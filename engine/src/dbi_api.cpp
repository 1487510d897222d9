// The exported C interface: checks handles and parameters, runs the operation and turns a
// Failure into a result code with its error information.
#include "engine/src/cursor.h"
#include "engine/src/date_time.h"
#include "engine/src/error_info.h"
#include "engine/src/full_name.h"
#include "engine/src/handles.h"
#include "engine/src/table_file.h"
#include "zeba_engine.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

using namespace zeba::engine;

namespace {

// Runs body and turns what it throws into a recorded result, so that no Failure, bad_alloc or
// other std::exception crosses the C boundary. The table name is held by reference: a body that
// replaces its name with the full path changes what a later failure reports. For "orders", an
// error before formFullName names "orders", one after it names the full path. A success records
// nothing, so the last error stays as it was.
template <typename Body>
DBIResult guard(const std::string& table, Body&& body) {
    try {
        body();
        return DBIERR_NONE;
    } catch (const Failure& failure) {
        return recordError(failure, table);
    } catch (const std::bad_alloc&) {
        // This handler has to stand ahead of the one for std::exception, which would match
        // bad_alloc too and report it as DBIERR_IO.
        return recordError(DBIERR_NO_MEMORY, "Out of memory", table, {}, {});
    } catch (const std::exception& e) {
        return recordError(DBIERR_IO, "The operation failed", table, {}, e.what());
    }
}

// Records an error and returns its code without throwing, for checks made outside guard. Cursor
// handles are checked there because guard needs a table name, and a cursor can be asked for its
// name only once it is known to be live.
DBIResult refuse(DBIResult code, const char* message, const std::string& table = {},
                 const std::string& field = {}) {
    return recordError(code, message, table, field, {});
}

// No table name is passed, as a handle that is not live has no cursor to ask. Functions that work
// on a cursor can do without requireInit: a live cursor keeps its database open, which in turn
// makes DbiExit refuse, so the engine is still started.
DBIResult badCursor() {
    return refuse(DBIERR_INVALID_HANDLE, "The cursor is not open");
}

// Reports the number as the caller gave it: 7 shows up as "Field: #7" in the error information.
// The cursor must be live, since its table name is read.
DBIResult badField(const ZdbCursor* c, uint16_t number) {
    return refuse(DBIERR_INVALID_FIELD, "There is no field of that number", c->cursor->fullName(),
                  "#" + std::to_string(number));
}

// Throws through fail, like the other require functions, so it has to be called from within a
// guard body.
void requireInit() {
    if (!engine().initialized) {
        fail(DBIERR_NOT_INITIALIZED, "The database engine is not started");
    }
}

// Asks for the engine first, so that a call made before DbiInit is told so instead of getting an
// invalid handle. Once this returns, db may be dereferenced.
void requireDatabase(const ZdbDatabase* db) {
    requireInit();
    if (!liveDatabase(db)) {
        fail(DBIERR_INVALID_HANDLE, "The database is not open");
    }
}

// A null or empty driver is accepted and stands for the one supported type. Letter case is
// ignored, so "paradox" passes as well.
void requireDriver(const char* driver) {
    if (driver != nullptr && driver[0] != '\0' && strcasecmp(driver, "PARADOX") != 0) {
        fail(DBIERR_INVALID_DRIVER, std::string("Unknown driver type ") + driver);
    }
}

// A std::string cannot be built from null, so null becomes an empty name, which formFullName then
// refuses with DBIERR_INVALID_PARAM.
std::string nameOf(const char* tableName) {
    return tableName ? tableName : "";
}

// Copies the whole text or fails; unlike copyText it does not cut, as a cut path would no longer
// name the table. A 10-byte name needs size 11 for the terminator: with size 10 the buffer gets an
// empty string and the detail says "11 bytes needed". length may be null, leaves out the
// terminator and is not written on failure.
void putText(char* out, uint16_t size, const std::string& text, uint16_t* length) {
    if (out == nullptr || size == 0) {
        fail(DBIERR_INVALID_PARAM, "No buffer for the name");
    }
    if (text.size() + 1 > size) {
        out[0] = '\0';
        fail(DBIERR_NAME_TOO_LONG, "The buffer is too small for the full table name", {},
             std::to_string(text.size() + 1) + " bytes needed");
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    if (length != nullptr) {
        *length = static_cast<uint16_t>(text.size());
    }
}

// Shared by DbiOpenTable, which can pass an index name, and DbiOpenTableKnown, which can pass a
// fingerprint. The caller's handle is nulled before the other checks, so after a failure it holds
// null and not an old handle.
DBIResult openTable(hDBIDb db, const char* tableName, const char* driver, const char* indexName,
                    uint16_t openMode, uint16_t shareMode, const DBIFingerprint* knownClean,
                    hDBICur* cursor) {
    std::string table = nameOf(tableName);
    return guard(table, [&] {
        if (cursor == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No place for the cursor handle");
        }
        *cursor = nullptr;
        requireDatabase(db);
        requireDriver(driver);
        // Null and empty both mean the primary index.
        if (indexName != nullptr && indexName[0] != '\0') {
            fail(DBIERR_UNSUPPORTED, "Only the primary index can be used");
        }
        if (openMode > dbiREADONLY) {
            fail(DBIERR_INVALID_PARAM, "Unknown open mode");
        }
        // Tested ahead of the range check, so that a known but unsupported mode is told apart from
        // an unknown value, which gets DBIERR_INVALID_PARAM below.
        if (shareMode == dbiOPENEXCL) {
            fail(DBIERR_UNSUPPORTED, "Tables are always opened shared");
        }
        if (shareMode > dbiOPENEXCL) {
            fail(DBIERR_INVALID_PARAM, "Unknown share mode");
        }
        table = formFullName(table);
        // The check supplies both the record layout and the fingerprint that the cursor is built
        // from. knownClean is null when the call came through DbiOpenTable.
        TableFile::Checked checked = TableFile::check(table, knownClean);
        auto opened = std::make_unique<Cursor>(table, std::move(checked.layout),
                                               openMode == dbiREADONLY, &checked.fingerprint);
        // The handle is made only after the Cursor has been built. If the constructor throws,
        // there is no handle to take back and openCursors is unchanged; after newCursor only plain
        // assignments follow.
        ZdbCursor* shell = newCursor();
        shell->database = db;
        shell->cursor = std::move(opened);
        // DbiCloseCursor takes this back; DbiCloseDatabase refuses while the count is above zero.
        ++db->openCursors;
        *cursor = shell;
    });
}

} // namespace

extern "C" {

// Starts are not counted: a second call without DbiExit in between is an error and leaves the
// engine running. The environment argument is ignored.
DBIResult DbiInit(const void* /*environment*/) {
    if (engine().initialized) {
        return refuse(DBIERR_ALREADY_INITIALIZED, "The database engine is already started");
    }
    engine().initialized = true;
    return DBIERR_NONE;
}

// Shutdown runs from the inside out: first the cursors, then the databases, then this call.
// Counting databases is enough here, as a database with open cursors cannot be closed.
DBIResult DbiExit(void) {
    return guard({}, [&] {
        requireInit();
        if (engine().openDatabases > 0) {
            fail(DBIERR_OPEN_CURSORS, "A database is still open");
        }
        engine().initialized = false;
    });
}

// The modes are checked for range but not kept, and the password is ignored. dbiOPENEXCL passes
// here although openTable refuses it for a table.
DBIResult DbiOpenDatabase(const char* name, const char* type, uint16_t openMode, uint16_t shareMode,
                          const char* /*password*/, hDBIDb* db) {
    return guard({}, [&] {
        requireInit();
        if (db == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No place for the database handle");
        }
        *db = nullptr;
        // Null and empty select the standard database, as does the type "standard" in any letter
        // case. A name that is not empty is refused whatever it says.
        if ((name != nullptr && name[0] != '\0') ||
            (type != nullptr && type[0] != '\0' && strcasecmp(type, "STANDARD") != 0)) {
            fail(DBIERR_UNSUPPORTED, "Only the standard database can be opened");
        }
        if (openMode > dbiREADONLY || shareMode > dbiOPENEXCL) {
            fail(DBIERR_INVALID_PARAM, "Unknown open or share mode");
        }
        *db = newDatabase();
        ++engine().openDatabases;
    });
}

// The object behind the handle is marked kClosed and not freed here. Only the caller's own
// variable is nulled; for other copies of the handle the mark is what tells them from a live one.
DBIResult DbiCloseDatabase(hDBIDb* db) {
    return guard({}, [&] {
        if (db == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No database handle");
        }
        requireDatabase(*db);
        // Each open cursor keeps a pointer to this object and lowers its count on closing, so the
        // database has to outlive them.
        if ((*db)->openCursors > 0) {
            fail(DBIERR_OPEN_CURSORS, "Tables of the database are still open");
        }
        (*db)->magic = kClosed;
        --engine().openDatabases;
        *db = nullptr;
    });
}

// The translate and bidirectional arguments have no effect.
DBIResult DbiOpenTable(hDBIDb db, const char* tableName, const char* driver, const char* indexName,
                       uint16_t openMode, uint16_t shareMode, int /*translate*/,
                       int /*bidirectional*/, hDBICur* cursor) {
    return openTable(db, tableName, driver, indexName, openMode, shareMode, nullptr, cursor);
}

// Takes no index name, and hands knownClean, the type of value DbiGetTableFingerprint gives out,
// to TableFile::check.
DBIResult DbiOpenTableKnown(hDBIDb db, const char* tableName, const char* driver, uint16_t openMode,
                            uint16_t shareMode, const DBIFingerprint* knownClean, hDBICur* cursor) {
    return openTable(db, tableName, driver, nullptr, openMode, shareMode, knownClean, cursor);
}

DBIResult DbiGetTableFingerprint(hDBICur cursor, DBIFingerprint* fingerprint) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    Cursor& c = *cursor->cursor;
    return guard(c.fullName(), [&] {
        if (fingerprint == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No place for the fingerprint");
        }
        *fingerprint = c.fingerprint();
    });
}

// Gives up the handle even when Cursor::close fails: guard catches the failure, the rest is torn
// down all the same, and the error is returned last. Calling again after an error is no retry, as
// the handle is null by then and is refused.
DBIResult DbiCloseCursor(hDBICur* cursor) {
    if (cursor == nullptr || !liveCursor(*cursor)) {
        return badCursor();
    }
    ZdbCursor* c = *cursor;
    const std::string table = c->cursor->fullName();
    const DBIResult result = guard(table, [&] { c->cursor->close(); });
    c->cursor.reset();
    c->magic = kClosed;
    // Balances the increment in openTable, leaving alone a database that is no longer live.
    if (liveDatabase(c->database)) {
        --c->database->openCursors;
    }
    *cursor = nullptr;
    return result;
}

// Callers need this before they handle records: recordBufferSize tells how large a record buffer
// has to be, and fieldCount how many descriptors DbiGetFieldDescs writes.
DBIResult DbiGetCursorProps(hDBICur cursor, DbiCursorProps* props) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    const Cursor& c = *cursor->cursor;
    return guard(c.fullName(), [&] {
        if (props == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No place for the properties");
        }
        *props = DbiCursorProps{};
        props->fieldCount = c.layout().fieldCount();
        props->recordBufferSize = c.layout().bufferSize();
        props->keyFieldCount = c.layout().keyCount();
        props->recordCount = cursor->cursor->recordCount();
        // A path that does not fit is cut here without an error, whereas DbiGetProp fails with
        // DBIERR_NAME_TOO_LONG.
        copyText(props->tableName, sizeof props->tableName, c.fullName());
    });
}

// Writes one descriptor per field and has no size to check against, so descs must have room for
// the fieldCount entries that DbiGetCursorProps reports.
DBIResult DbiGetFieldDescs(hDBICur cursor, DbiFieldDesc* descs) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    const Cursor& c = *cursor->cursor;
    return guard(c.fullName(), [&] {
        if (descs == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No place for the field descriptors");
        }
        const auto& fields = c.layout().fields();
        for (size_t i = 0; i < fields.size(); ++i) {
            DbiFieldDesc& d = descs[i];
            d = DbiFieldDesc{};
            // Field numbers start at 1: the field at index 0 is number 1, and DbiGetField and
            // DbiPutField take the 1 off again.
            d.fieldNumber = static_cast<uint16_t>(i + 1);
            copyText(d.name, sizeof d.name, fields[i].name);
            d.type = fields[i].type;
            d.size = fields[i].size;
            d.offset = fields[i].offset;
            d.length = fields[i].length;
        }
    });
}

// The layout is built before the path is formed, so an error in the field list is reported under
// the table name as given, and one from creating the file under the full path.
DBIResult DbiCreateTable(hDBIDb db, int overwrite, const char* tableName, const char* driver,
                         uint16_t fieldCount, const DbiFieldSpec* fields, uint16_t keyFields) {
    std::string table = nameOf(tableName);
    return guard(table, [&] {
        requireDatabase(db);
        requireDriver(driver);
        if (fields == nullptr || fieldCount == 0) {
            fail(DBIERR_INVALID_PARAM, "A table needs fields");
        }
        std::vector<Field> list(fieldCount);
        for (uint16_t i = 0; i < fieldCount; ++i) {
            // A null name becomes an empty one, since a std::string cannot be assigned from null.
            list[i].name = fields[i].name ? fields[i].name : "";
            list[i].type = fields[i].type;
            list[i].size = fields[i].size;
        }
        // Only name, type and size come from the caller; the offset and length that
        // DbiGetFieldDescs reports are not taken from the specs.
        const RecordLayout layout(std::move(list), keyFields);
        table = formFullName(table);
        TableFile::create(table, layout, overwrite != 0);
    });
}

// Both names go through formFullName, so the destination gets the default extension too. Errors
// are recorded under the source table, even when they concern the destination.
DBIResult DbiCopyTable(hDBIDb db, int overwrite, const char* source, const char* driver,
                       const char* destination) {
    std::string table = nameOf(source);
    return guard(table, [&] {
        requireDatabase(db);
        requireDriver(driver);
        table = formFullName(table);
        const std::string target = formFullName(nameOf(destination));
        TableFile::copy(table, target, overwrite != 0);
    });
}

// With a cursor, its own table is emptied and tableName and driver are ignored; without one, the
// table is found by name.
DBIResult DbiEmptyTable(hDBIDb db, hDBICur cursor, const char* tableName, const char* driver) {
    if (cursor != nullptr) {
        if (!liveCursor(cursor)) {
            return badCursor();
        }
        return guard(cursor->cursor->fullName(), [&] {
            requireDatabase(db);
            cursor->cursor->empty();
        });
    }
    std::string table = nameOf(tableName);
    return guard(table, [&] {
        requireDatabase(db);
        requireDriver(driver);
        table = formFullName(table);
        // The false makes this cursor writable, as the argument is the read-only flag. It lives
        // until the end of the body and has no handle, so it is not counted in openCursors.
        Cursor temporary(table, TableFile::check(table).layout, false);
        temporary.empty();
    });
}

// The table need not exist, as formFullName also completes the name of a table yet to be created.
DBIResult DbiFormFullName(hDBIDb db, const char* tableName, const char* driver, char* fullName,
                          uint16_t fullNameSize) {
    const std::string table = nameOf(tableName);
    return guard(table, [&] {
        requireDatabase(db);
        requireDriver(driver);
        putText(fullName, fullNameSize, formFullName(table), nullptr);
    });
}

DBIResult DbiGetProp(hDBICur cursor, uint32_t property, void* buffer, uint16_t size,
                     uint16_t* length) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    const std::string& table = cursor->cursor->fullName();
    return guard(table, [&] {
        if (property != curFILENAME) {
            fail(DBIERR_UNSUPPORTED, "Unknown cursor property");
        }
        putText(static_cast<char*>(buffer), size, table, length);
    });
}

DBIResult DbiSetToBegin(hDBICur cursor) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    cursor->cursor->setToBegin();
    return DBIERR_NONE;
}

// Only the handle and the lock type are checked here. recordBuffer goes on to the cursor as given,
// null included, and the last argument is ignored.
DBIResult DbiGetNextRecord(hDBICur cursor, uint16_t lock, void* recordBuffer, void*) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    Cursor& c = *cursor->cursor;
    return guard(c.fullName(), [&] {
        if (lock > dbiWRITELOCK) {
            fail(DBIERR_INVALID_PARAM, "Unknown lock type");
        }
        c.next(lock, static_cast<uint8_t*>(recordBuffer));
    });
}

// The arguments reach Cursor::findKey as they are, except directKey, for which a non-zero value
// counts as true.
DBIResult DbiGetRecordForKey(hDBICur cursor, int directKey, uint16_t fieldCount,
                             uint16_t partialLength, const void* key, void* recordBuffer) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    Cursor& c = *cursor->cursor;
    return guard(c.fullName(), [&] {
        c.findKey(directKey != 0, fieldCount, partialLength, key,
                  static_cast<uint8_t*>(recordBuffer));
    });
}

DBIResult DbiGetRecord(hDBICur cursor, uint16_t lock, void* recordBuffer, void*) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    Cursor& c = *cursor->cursor;
    return guard(c.fullName(), [&] {
        if (lock > dbiWRITELOCK) {
            fail(DBIERR_INVALID_PARAM, "Unknown lock type");
        }
        c.getRecord(lock, static_cast<uint8_t*>(recordBuffer));
    });
}

// Reads from the caller's record buffer, not from the table. isBlank and value are each optional:
// with a null value the call only tells whether the field is blank. The two are independent, so a
// blank field is still fetched when value is given.
DBIResult DbiGetField(hDBICur cursor, uint16_t fieldNumber, const void* recordBuffer, void* value,
                      int* isBlank) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    const RecordLayout& layout = cursor->cursor->layout();
    // With three fields, numbers 1 to 3 pass and become indexes 0 to 2, while 0 and 4 are refused.
    // Zero needs its own test, as taking 1 off would give an index below the first field.
    if (fieldNumber == 0 || fieldNumber > layout.fieldCount()) {
        return badField(cursor, fieldNumber);
    }
    if (recordBuffer == nullptr) {
        return refuse(DBIERR_INVALID_PARAM, "No record buffer", cursor->cursor->fullName());
    }
    const Field& f = layout.field(fieldNumber - 1);
    const auto* record = static_cast<const uint8_t*>(recordBuffer);
    if (isBlank != nullptr) {
        *isBlank = RecordLayout::blank(f, record) ? 1 : 0;
    }
    if (value != nullptr) {
        layout.get(f, record, value);
    }
    return DBIERR_NONE;
}

// Changes only the caller's buffer. The table gets the value when that buffer is passed to
// DbiInsertRecord or DbiModifyRecord.
DBIResult DbiPutField(hDBICur cursor, uint16_t fieldNumber, void* recordBuffer, const void* value) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    const RecordLayout& layout = cursor->cursor->layout();
    if (fieldNumber == 0 || fieldNumber > layout.fieldCount()) {
        return badField(cursor, fieldNumber);
    }
    if (recordBuffer == nullptr) {
        return refuse(DBIERR_INVALID_PARAM, "No record buffer", cursor->cursor->fullName());
    }
    layout.put(layout.field(fieldNumber - 1), static_cast<uint8_t*>(recordBuffer), value);
    return DBIERR_NONE;
}

DBIResult DbiInitRecord(hDBICur cursor, void* recordBuffer) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    if (recordBuffer == nullptr) {
        return refuse(DBIERR_INVALID_PARAM, "No record buffer", cursor->cursor->fullName());
    }
    // The buffer must be at least recordBufferSize bytes long, as reported by DbiGetCursorProps; a
    // shorter one would be overrun.
    std::memset(recordBuffer, 0, cursor->cursor->layout().bufferSize());
    return DBIERR_NONE;
}

DBIResult DbiInsertRecord(hDBICur cursor, uint16_t lock, const void* recordBuffer) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    Cursor& c = *cursor->cursor;
    return guard(c.fullName(), [&] {
        // Unlike the calls that read a record, this one refuses a null buffer before the cursor is
        // reached.
        if (recordBuffer == nullptr || lock > dbiWRITELOCK) {
            fail(DBIERR_INVALID_PARAM, "No record buffer or unknown lock type");
        }
        c.insert(lock, static_cast<const uint8_t*>(recordBuffer));
    });
}

DBIResult DbiModifyRecord(hDBICur cursor, const void* recordBuffer, int freeLock) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    Cursor& c = *cursor->cursor;
    return guard(c.fullName(), [&] {
        if (recordBuffer == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No record buffer");
        }
        c.modify(static_cast<const uint8_t*>(recordBuffer), freeLock != 0);
    });
}

DBIResult DbiDeleteRecord(hDBICur cursor, void* recordBuffer) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    Cursor& c = *cursor->cursor;
    return guard(c.fullName(), [&] { c.remove(static_cast<uint8_t*>(recordBuffer)); });
}

DBIResult DbiRelRecordLock(hDBICur cursor, int all) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    Cursor& c = *cursor->cursor;
    return guard(c.fullName(), [&] { c.releaseLock(all != 0); });
}

namespace {

// A transaction handle for the cursor's connection, begun by `begin` (a write or a read
// transaction); a failed begin leaves no handle.
DBIResult BeginTransaction(hDBICur cursor, hDBIXact* xact,
                           void (Cursor::*begin)(const void* owner)) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    Cursor& c = *cursor->cursor;
    return guard(c.fullName(), [&] {
        if (xact == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No place for the transaction handle");
        }
        *xact = nullptr;
        // The handle object is made before the transaction, because its address is the owner that
        // begin is given. DbiEndTran later compares that address with Cursor::transaction.
        ZdbTransaction* shell = newTransaction();
        try {
            (c.*begin)(shell);
        } catch (...) {
            // The object exists but was not handed out, so it is marked closed before the failure
            // goes on to guard.
            shell->magic = kClosed;
            throw;
        }
        *xact = shell;
    });
}

} // namespace

DBIResult DbiBeginTran(hDBICur cursor, hDBIXact* xact) {
    return BeginTransaction(cursor, xact, &Cursor::beginTransaction);
}

DBIResult DbiBeginReadTran(hDBICur cursor, hDBIXact* xact) {
    return BeginTransaction(cursor, xact, &Cursor::beginReadTransaction);
}

DBIResult DbiEndTran(hDBICur cursor, hDBIXact xact, uint16_t end) {
    if (!liveCursor(cursor)) {
        return badCursor();
    }
    Cursor& c = *cursor->cursor;
    return guard(c.fullName(), [&] {
        if (end != xendCOMMIT && end != xendABORT) {
            fail(DBIERR_INVALID_PARAM, "Unknown way to end a transaction");
        }
        // A second DbiEndTran with the same handle ends here, as the first one marked it closed.
        if (!liveTransaction(xact)) {
            fail(DBIERR_INVALID_HANDLE, "The transaction is not open");
        }
        if (c.transaction() != xact) {
            // Its table's last cursor may have closed, which rolled it back.
            fail(DBIERR_INVALID_HANDLE, "The transaction is not open on the cursor's table");
        }
        // Closed before the transaction is ended, so the handle is spent even if endTransaction
        // throws; a failed commit cannot be tried again with it.
        xact->magic = kClosed;
        c.endTransaction(end == xendCOMMIT);
    });
}

// The range check is left to encodeDate, whose failure guard records while *date keeps its old
// value. As 1 January of the year 1 is day 1, 1 February of that year is day 32.
DBIResult DbiDateEncode(uint16_t month, uint16_t day, int16_t year, DBIDATE* date) {
    return guard({}, [&] {
        if (date == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No place for the date");
        }
        *date = encodeDate(month, day, year);
    });
}

DBIResult DbiDateDecode(DBIDATE date, uint16_t* month, uint16_t* day, int16_t* year) {
    return guard({}, [&] {
        if (month == nullptr || day == nullptr || year == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No place for month, day or year");
        }
        // decodeDate takes wider types than the interface has, so it fills locals first. The
        // caller's variables are thus set together or, after a failure, not at all.
        unsigned m = 0;
        unsigned d = 0;
        int y = 0;
        decodeDate(date, m, d, y);
        *month = static_cast<uint16_t>(m);
        *day = static_cast<uint16_t>(d);
        *year = static_cast<int16_t>(y);
    });
}

// There is no parameter for seconds, so they are part of milliseconds: 30.5 seconds past the
// minute is 30500. The largest such value, 59999, still fits in 16 bits.
DBIResult DbiTimeEncode(uint16_t hour, uint16_t minute, uint16_t milliseconds, DBITIME* time) {
    return guard({}, [&] {
        if (time == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No place for the time");
        }
        *time = encodeTime(hour, minute, milliseconds);
    });
}

DBIResult DbiTimeDecode(DBITIME time, uint16_t* hour, uint16_t* minute, uint16_t* milliseconds) {
    return guard({}, [&] {
        if (hour == nullptr || minute == nullptr || milliseconds == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No place for hour, minute or milliseconds");
        }
        // Locals for the same reason as in DbiDateDecode: a failure leaves the caller's three
        // variables as they were.
        unsigned h = 0;
        unsigned m = 0;
        unsigned ms = 0;
        decodeTime(time, h, m, ms);
        *hour = static_cast<uint16_t>(h);
        *minute = static_cast<uint16_t>(m);
        *milliseconds = static_cast<uint16_t>(ms);
    });
}

DBIResult DbiTimeStampEncode(DBIDATE date, DBITIME time, DBITIMESTAMP* stamp) {
    return guard({}, [&] {
        if (stamp == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No place for the time stamp");
        }
        *stamp = encodeTimeStamp(date, time);
    });
}

DBIResult DbiTimeStampDecode(DBITIMESTAMP stamp, DBIDATE* date, DBITIME* time) {
    return guard({}, [&] {
        if (date == nullptr || time == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No place for the date or time");
        }
        decodeTimeStamp(stamp, *date, *time);
    });
}

DBIResult DbiGetDateFormat(FMTDate* format) {
    if (format == nullptr) {
        return refuse(DBIERR_INVALID_PARAM, "No place for the date format");
    }
    *format = dateFormat();
    return DBIERR_NONE;
}

// The format belongs to the process and not to a database or thread, so a change reaches the other
// users of the engine in it.
DBIResult DbiSetDateFormat(const FMTDate* format) {
    return guard({}, [&] {
        if (format == nullptr) {
            fail(DBIERR_INVALID_PARAM, "No date format");
        }
        setDateFormat(*format);
    });
}

// A null info is refused without being recorded, so that the error the caller wanted to read is
// not overwritten. The information is that of the calling thread and stays until its next recorded
// failure, even across calls that succeed.
DBIResult DbiGetErrorInfo(int /*full*/, DBIErrInfo* info) {
    if (info == nullptr) {
        return DBIERR_INVALID_PARAM;
    }
    lastError(*info);
    return DBIERR_NONE;
}

// No size is passed, so the buffer must hold DBIMAXMSGLEN + 1 bytes. The text is the fixed one for
// the code, without the table, field or detail of the last error.
DBIResult DbiGetErrorString(DBIResult code, char* message) {
    if (message == nullptr) {
        return DBIERR_INVALID_PARAM;
    }
    const char* text = messageFor(code);
    if (text != nullptr) {
        copyText(message, DBIMAXMSGLEN + 1, text);
    } else {
        // Shows the high and the low byte apart: 0x7F05, if the message table lacks it, becomes
        // "Unknown result 7Fh:05h".
        std::snprintf(message, DBIMAXMSGLEN + 1, "Unknown result %02Xh:%02Xh", code >> 8,
                      code & 0xFF);
    }
    return DBIERR_NONE;
}

DBIResult DbiDebugLayerOptions(uint16_t options, const char* traceFile) {
    // Remembered only: a trace that grows without end in the user's data folder would do
    // more harm than good, and the error information already names every failure.
    engine().debugOptions = options;
    engine().traceFile = traceFile ? traceFile : "";
    return DBIERR_NONE;
}

} // extern "C"

// Every operation of the interface is defined here with exactly its declared type. The
// parameter list is spliced in as a declarator and cannot take parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ZEBA_CHECK_OPERATION(name, params, args)                                                   \
    static_assert(std::is_same_v<decltype(&name), DBIResult(*) params>);
// NOLINTEND(bugprone-macro-parentheses)
ZEBA_ENGINE_OPERATIONS(ZEBA_CHECK_OPERATION)
#undef ZEBA_CHECK_OPERATION
