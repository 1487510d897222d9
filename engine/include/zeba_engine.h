/*
 * The Zeba database engine: tables kept in SQLite files, behind a plain C interface.
 *
 * The program loads this library at run time (see db/engine_loader), so every operation
 * here is also listed in ZEBA_ENGINE_OPERATIONS, which the loader uses to resolve them.
 *
 * Conventions
 * - Every operation returns a DBIResult: 0 on success, otherwise a 16-bit code whose high
 *   byte is the category and low byte the code within it (DBIERR_* below). After a failure,
 *   DbiGetErrorInfo describes it, with context strings naming the table and field.
 * - One table is one SQLite database file named as the table ("FEATEN.DB"). A bare table
 *   name is resolved against the process's working directory; a name whose last part has
 *   no extension gets ".DB"; when no file of exactly that name exists, a file of the same
 *   name in another letter case in that directory is used.
 * - Handles are opaque. A cursor is opened before the first record. Null handles and
 *   handles of closed cursors give DBIERR_INVALID_HANDLE.
 * - Call the engine from one thread. The date and time operations, the date format, the
 *   error operations and DbiDebugLayerOptions work without DbiInit; opening databases and
 *   tables needs it.
 * - Every change is committed to the file when its operation returns, unless it is made
 *   inside a transaction (see Transactions).
 *
 * Record buffers
 *   A record buffer is DbiCursorProps.recordBufferSize bytes. Field n (from 1) occupies
 *   DbiFieldDesc.length bytes at DbiFieldDesc.offset: one flag byte (0 = blank, 1 = value)
 *   followed by the value in its native form, unaligned. Use DbiInitRecord, DbiGetField and
 *   DbiPutField rather than touching the layout.
 *
 * Native field forms (what DbiGetField writes and DbiPutField reads)
 *   ZDB_FLD_TEXT       char[size + 1]: zero-terminated UTF-8 of at most size bytes; a longer
 *                      text is cut to size bytes (never inside a character). The empty text
 *                      is stored as blank.
 *   ZDB_FLD_INT16      int16_t
 *   ZDB_FLD_INT32      int32_t
 *   ZDB_FLD_DOUBLE     double
 *   ZDB_FLD_DATE       DBIDATE: int32_t day number, 1 = 1 January of the year 1 in the
 *                      proleptic Gregorian calendar (so 1 January 1996 is 728659)
 *   ZDB_FLD_TIME       DBITIME: int32_t milliseconds since midnight, 0..86399999
 *   ZDB_FLD_TIMESTAMP  DBITIMESTAMP: int64_t date * 86400000 + time; orders by date, then time
 *   A blank field reads as zero (the empty text) with *isBlank set.
 *
 * Keys and order
 *   The first keyFieldCount fields form the primary key: unique, never blank, and the order
 *   in which DbiGetNextRecord reads. Texts order by their bytes (case matters).
 *
 * Record locks
 *   A write lock belongs to the cursor that took it and lasts until it is released, the
 *   cursor closes or its process ends. Another cursor's DbiGetRecord with dbiWRITELOCK,
 *   DbiModifyRecord or DbiDeleteRecord of that record gets DBIERR_LOCKED at once; other
 *   processes see the lock too. When another process holds the file itself for a write,
 *   an operation waits at most a few seconds and then gives DBIERR_BUSY.
 *
 * Transactions
 *   DbiBeginTran opens a transaction on the table of a read-write cursor; DbiEndTran with
 *   xendCOMMIT makes every change made inside it one durable commit, with xendABORT undoes
 *   all of them. Either way the transaction is over when DbiEndTran returns: a commit that
 *   fails has changed nothing.
 *   - Every read-write cursor of this process on the same table file joins it: its reads
 *     see the transaction's changes and its changes become part of it. A second
 *     DbiBeginTran on the table gives DBIERR_ACTIVE_TRAN. Read-only cursors and other
 *     processes see nothing of it until it is committed.
 *   - Record locks taken and released inside it cost no commit of their own; a rollback
 *     also undoes them. An operation that fails inside it (a key violation, a lock held by
 *     another user) changes nothing and leaves the transaction open.
 *   - It holds the file for writing from its beginning: another process's change waits as
 *     for any writer (DBIERR_BUSY after a few seconds), so keep it short; DbiBeginTran
 *     itself gives DBIERR_BUSY while another process writes.
 *   - A failed write inside it (a full disk, an I/O error) rolls all of it back; every
 *     later operation in it then gives DBIERR_TRAN_ROLLED_BACK until DbiEndTran ends it.
 *   - Closing the last read-write cursor of the table, or the end of the process, rolls an
 *     open transaction back; the next opening of the table removes whatever a dead
 *     process had written of it.
 *   DbiBeginReadTran opens a transaction that only reads, on a cursor of either kind: every
 *   read of the cursor (and, for a read-write cursor, of every read-write cursor of this
 *   process on the table) sees one state of the file, under one read lock taken at its
 *   beginning, until DbiEndTran ends it (xendCOMMIT and xendABORT alike). Many reads cost one
 *   lock rather than one each. Inside it, a change (a record lock too) and a second
 *   DbiBeginTran or DbiBeginReadTran give DBIERR_ACTIVE_TRAN. Other processes may read
 *   meanwhile; one that commits waits for its end as for a writer, so keep it short; it
 *   gives DBIERR_BUSY while another process commits.
 */
#ifndef ZEBA_ENGINE_H
#define ZEBA_ENGINE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define ZDB_API __declspec(dllexport)
#else
#define ZDB_API __attribute__((visibility("default")))
#endif

typedef uint16_t DBIResult;
typedef struct ZdbDatabase* hDBIDb;
typedef struct ZdbCursor* hDBICur;
typedef struct ZdbTransaction* hDBIXact;

typedef int32_t DBIDATE;
typedef int32_t DBITIME;
typedef int64_t DBITIMESTAMP;

/* Result codes. */
enum {
    DBIERR_NONE = 0x0000,

    /* 0x21: engine state */
    DBIERR_NOT_INITIALIZED = 0x2101, /* DbiInit has not been called, or DbiExit has */
    DBIERR_ALREADY_INITIALIZED = 0x2102,
    DBIERR_OPEN_CURSORS = 0x2103, /* DbiExit or DbiCloseDatabase with cursors still open */

    /* 0x22: positioning */
    DBIERR_BOF = 0x2201,
    DBIERR_EOF = 0x2202,        /* end of table: no further record */
    DBIERR_NO_CURRENT = 0x2203, /* the cursor is not on a record */
    DBIERR_REC_NOT_FOUND = 0x2204,

    /* 0x23: files */
    DBIERR_NO_SUCH_TABLE = 0x2301, /* the file does not exist */
    DBIERR_NOT_A_TABLE = 0x2302,   /* the file exists but is not a table of this engine */
    DBIERR_CORRUPT_TABLE = 0x2303, /* a table of this engine that fails its checks */
    DBIERR_TABLE_EXISTS = 0x2304,  /* copy or create without overwrite onto an existing file */
    DBIERR_IO = 0x2305,            /* the operating system refused a read or write */
    DBIERR_NAME_TOO_LONG = 0x2306, /* a name or an output buffer is too long or too short */
    DBIERR_READ_ONLY = 0x2307,     /* a change through a read-only cursor or to a read-only file */
    DBIERR_NOT_KNOWN_CLEAN = 0x2308, /* another connection wrote to the file since its check */

    /* 0x26: integrity */
    DBIERR_KEY_VIOLATION = 0x2601, /* a record with that key exists already */
    DBIERR_KEY_BLANK = 0x2602,     /* a key field is blank */

    /* 0x27: sharing */
    DBIERR_LOCKED = 0x2701,     /* another cursor or process holds a conflicting lock */
    DBIERR_NOT_LOCKED = 0x2702, /* releasing a lock that is not held */
    DBIERR_BUSY = 0x2703,       /* the file stayed busy for the whole wait */

    /* 0x28: invalid requests */
    DBIERR_INVALID_HANDLE = 0x2801,
    DBIERR_INVALID_PARAM = 0x2802,
    DBIERR_INVALID_FIELD = 0x2803, /* field number out of range */
    DBIERR_INVALID_DATE = 0x2804,
    DBIERR_INVALID_TIME = 0x2805,
    DBIERR_INVALID_DRIVER = 0x2806, /* driver type other than "PARADOX" or NULL */
    DBIERR_UNSUPPORTED = 0x2807,

    /* 0x29: resources */
    DBIERR_NO_MEMORY = 0x2901,

    /* 0x2A: transactions */
    DBIERR_ACTIVE_TRAN = 0x2A01,      /* a transaction is open on the table already */
    DBIERR_TRAN_ROLLED_BACK = 0x2A02, /* a failed write rolled the transaction back */

    /* 0x3E: the engine library itself is missing (returned by the program's loader) */
    DBIERR_NO_ENGINE = 0x3E01
};

enum { DBIMAXMSGLEN = 127, DBIMAXNAMELEN = 31, DBIMAXPATHLEN = 4095 };

/* Field types. */
enum {
    ZDB_FLD_TEXT = 1,
    ZDB_FLD_INT16 = 2,
    ZDB_FLD_INT32 = 3,
    ZDB_FLD_DOUBLE = 4,
    ZDB_FLD_DATE = 5,
    ZDB_FLD_TIME = 6,
    ZDB_FLD_TIMESTAMP = 7
};

/* Open and share modes, lock types. */
enum { dbiREADWRITE = 0, dbiREADONLY = 1 };
enum { dbiOPENSHARED = 0, dbiOPENEXCL = 1 }; /* dbiOPENEXCL gives DBIERR_UNSUPPORTED */
enum { dbiNOLOCK = 0, dbiWRITELOCK = 1 };
/* How DbiEndTran ends a transaction. */
enum { xendCOMMIT = 0, xendABORT = 2 };

/* Property of a cursor: the canonical full file name of its table (char buffer; a buffer
 * too small for the name and its terminator gives DBIERR_NAME_TOO_LONG and the empty text). */
enum { curFILENAME = 0x50004 };

/* DbiDebugLayerOptions flags. The engine remembers them but writes no trace file. */
enum { DEBUGON = 0x1, OUTPUTTOFILE = 0x2 };

typedef struct {
    uint16_t fieldCount;
    uint16_t recordBufferSize;
    uint16_t keyFieldCount; /* the first keyFieldCount fields form the primary key */
    uint32_t recordCount;
    char tableName[DBIMAXPATHLEN + 1]; /* canonical full file name */
} DbiCursorProps;

typedef struct {
    uint16_t fieldNumber; /* from 1 */
    char name[DBIMAXNAMELEN + 1];
    uint16_t type;   /* ZDB_FLD_* */
    uint16_t size;   /* characters, for ZDB_FLD_TEXT; 0 otherwise */
    uint16_t offset; /* of the flag byte in the record buffer */
    uint16_t length; /* bytes in the record buffer, flag byte included */
} DbiFieldDesc;

/* One field of DbiCreateTable. */
typedef struct {
    const char* name;
    uint16_t type;
    uint16_t size; /* characters, for ZDB_FLD_TEXT */
} DbiFieldSpec;

typedef struct {
    char separator[4];     /* up to 3 characters */
    uint8_t order;         /* 0 month-day-year, 1 day-month-year, 2 year-month-day */
    uint8_t fourDigitYear; /* boolean */
    uint8_t yearBiased;    /* boolean: two-digit years typed are taken as 19xx */
    /* Defaults: "/", order 0, two-digit year, biased, no leading zeros. */
    uint8_t monthLeadingZero;
    uint8_t dayLeadingZero;
} FMTDate;

/* What tells one state of a table file from another, for skipping the whole-file check of a
 * file that has not changed since it was last found sound (see DbiOpenTableKnown). Compare
 * and store it whole; every member counts. */
typedef struct {
    uint64_t device;
    uint64_t inode;         /* a file put in the place of another is another file */
    int64_t size;           /* bytes */
    int64_t modified;       /* modification time, nanoseconds since 1970 */
    int64_t changed;        /* status change time, nanoseconds since 1970: no program sets it */
    uint32_t changeCounter; /* SQLite's file change counter: one more at every commit */
    uint32_t reserved;      /* 0 */
} DBIFingerprint;

typedef struct {
    DBIResult code;
    char message[DBIMAXMSGLEN + 1];
    char context[4][DBIMAXMSGLEN + 1]; /* table, field, ...; empty when not applicable */
} DBIErrInfo;

/* Engine and database */
ZDB_API DBIResult DbiInit(const void* environment /* NULL: defaults */);
ZDB_API DBIResult DbiExit(void);
ZDB_API DBIResult DbiOpenDatabase(const char* name, const char* type, uint16_t openMode,
                                  uint16_t shareMode, const char* password, hDBIDb* db);
ZDB_API DBIResult DbiCloseDatabase(hDBIDb* db);

/* Tables. driver is "PARADOX" or NULL; indexName NULL means the primary index.
 * DbiOpenTable and DbiCopyTable check the whole file first, without changing it or making
 * anything beside it: damaged pages, structure or primary index give DBIERR_CORRUPT_TABLE,
 * a file of another application or of another version of the program DBIERR_NOT_A_TABLE.
 * They also remove what a copy killed midway left in the folder. */
ZDB_API DBIResult DbiOpenTable(hDBIDb db, const char* tableName, const char* driver,
                               const char* indexName, uint16_t openMode, uint16_t shareMode,
                               int translate, int bidirectional, hDBICur* cursor);
/* Known-clean files. The whole-file check of an open reads every page, so its time grows
 * with the file. A program that opens the same file again and again
 * keeps the file's fingerprint from DbiGetTableFingerprint (say, when it closes the table)
 * and gives it to the next open, which then skips the reading of the pages and the index
 * as long as nothing whatever has changed:
 * - DbiOpenTableKnown is DbiOpenTable (primary index, no translation) with knownClean. When
 *   knownClean is NULL or differs in any member from the file's fingerprint, read while the
 *   open holds the file's read lock, the whole check runs as in DbiOpenTable. When they are
 *   equal, the header, structure and field list are still checked; a journal left by a
 *   killed writer is still rolled back first (which changes the fingerprint).
 * - DbiGetTableFingerprint gives the fingerprint of the cursor's table file as it is now,
 *   with the guarantee that it is sound as far as the engine knows: the file was checked
 *   whole (or accepted by its fingerprint) when the cursor was opened, and since then no
 *   connection but this process's read-write one of the file has written to it (for a
 *   read-only cursor: none at all). Otherwise it gives DBIERR_NOT_KNOWN_CLEAN; inside a
 *   transaction on the table DBIERR_ACTIVE_TRAN. The next open then checks the file whole.
 * A fingerprint cannot see a change that keeps every member (damage by the disk itself).
 * Nothing is written anywhere: where fingerprints are kept is the program's choice. */
ZDB_API DBIResult DbiOpenTableKnown(hDBIDb db, const char* tableName, const char* driver,
                                    uint16_t openMode, uint16_t shareMode,
                                    const DBIFingerprint* knownClean, hDBICur* cursor);
ZDB_API DBIResult DbiGetTableFingerprint(hDBICur cursor, DBIFingerprint* fingerprint);
ZDB_API DBIResult DbiCloseCursor(hDBICur* cursor); /* also sets *cursor to NULL */
ZDB_API DBIResult DbiGetCursorProps(hDBICur cursor, DbiCursorProps* props);
/* descs receives props.fieldCount entries. */
ZDB_API DBIResult DbiGetFieldDescs(hDBICur cursor, DbiFieldDesc* descs);
/* Creates a table whose first keyFields fields form its primary key. Names are 1 to
 * DBIMAXNAMELEN characters and distinct; text sizes 1 to 4000; 1 to 255 fields, whose record
 * buffer takes at most 65535 bytes. The file appears complete or not at all. */
ZDB_API DBIResult DbiCreateTable(hDBIDb db, int overwrite, const char* tableName,
                                 const char* driver, uint16_t fieldCount,
                                 const DbiFieldSpec* fields, uint16_t keyFields);
/* Copies a table file through SQLite's backup, without its record locks. The destination
 * must not exist unless overwrite is set. */
ZDB_API DBIResult DbiCopyTable(hDBIDb db, int overwrite, const char* source, const char* driver,
                               const char* destination);
/* Deletes every record; fields and primary index stay. Either cursor or tableName names the
 * table. DBIERR_LOCKED while another cursor holds a record lock on it. */
ZDB_API DBIResult DbiEmptyTable(hDBIDb db, hDBICur cursor, const char* tableName,
                                const char* driver);
/* The canonical full file name of a table: the same text for every spelling of one path
 * (relative, "..", symbolic links, another letter case of an existing file). A file that
 * does not exist yet gives its canonical directory and the name as written. */
ZDB_API DBIResult DbiFormFullName(hDBIDb db, const char* tableName, const char* driver,
                                  char* fullName, uint16_t fullNameSize);
/* property curFILENAME: the cursor's full file name into buffer (size bytes). */
ZDB_API DBIResult DbiGetProp(hDBICur cursor, uint32_t property, void* buffer, uint16_t size,
                             uint16_t* length /* may be NULL */);

/* Cursor movement and records */
ZDB_API DBIResult DbiSetToBegin(hDBICur cursor);
/* recordBuffer may be NULL to move only; lock dbiWRITELOCK also locks the record.
 * DBIERR_EOF after the last record. Records are read ahead in small batches, so a scan may
 * show another process's change late; DbiGetRecord always reads the file. */
ZDB_API DBIResult DbiGetNextRecord(hDBICur cursor, uint16_t lock, void* recordBuffer,
                                   void* reserved /* NULL */);
/* Positions on the record with a key.
 * directKey == 0: key is a record buffer whose key fields hold the whole key.
 * directKey != 0: key is the first key field's native value; with fieldCount 0 and
 *   partialLength > 0 (text keys), the first record in key order whose key begins with
 *   the first partialLength characters of key.
 * directKey == 0 with 0 < fieldCount < keyFieldCount matches those first key fields only.
 * recordBuffer, when not NULL, receives the record. When nothing matches, the result is
 *   DBIERR_REC_NOT_FOUND, the cursor has no current record and DbiGetNextRecord goes on
 *   from where the key would stand. */
ZDB_API DBIResult DbiGetRecordForKey(hDBICur cursor, int directKey, uint16_t fieldCount,
                                     uint16_t partialLength, const void* key, void* recordBuffer);
/* The current record; lock dbiWRITELOCK holds a write lock until DbiRelRecordLock,
 * DbiModifyRecord with freeLock, or DbiCloseCursor. */
ZDB_API DBIResult DbiGetRecord(hDBICur cursor, uint16_t lock, void* recordBuffer,
                               void* reserved /* NULL */);
ZDB_API DBIResult DbiGetField(hDBICur cursor, uint16_t fieldNumber, const void* recordBuffer,
                              void* value, int* isBlank /* may be NULL */);
/* value NULL makes the field blank. */
ZDB_API DBIResult DbiPutField(hDBICur cursor, uint16_t fieldNumber, void* recordBuffer,
                              const void* value);
/* Clears every field of a record buffer to blank. */
ZDB_API DBIResult DbiInitRecord(hDBICur cursor, void* recordBuffer);
/* A key that exists already gives DBIERR_KEY_VIOLATION and adds nothing; the cursor is then
 * on the new record. */
ZDB_API DBIResult DbiInsertRecord(hDBICur cursor, uint16_t lock, const void* recordBuffer);
/* Replaces the current record (its key may change: a key that another record has gives
 * DBIERR_KEY_VIOLATION and changes nothing); keeps the lock unless freeLock. */
ZDB_API DBIResult DbiModifyRecord(hDBICur cursor, const void* recordBuffer, int freeLock);
/* recordBuffer, when not NULL, receives the deleted record. The cursor then has no current
 * record; DbiGetNextRecord gives the record after it. */
ZDB_API DBIResult DbiDeleteRecord(hDBICur cursor, void* recordBuffer /* may be NULL */);
/* all == 0: the lock on the current record; otherwise every lock of the cursor. */
ZDB_API DBIResult DbiRelRecordLock(hDBICur cursor, int all);

/* Transactions (see above). cursor is a read-write cursor of the table; for DbiEndTran any
 * read-write cursor of the same table file, and end is xendCOMMIT or xendABORT. A handle of
 * an ended transaction gives DBIERR_INVALID_HANDLE. */
ZDB_API DBIResult DbiBeginTran(hDBICur cursor, hDBIXact* xact);
ZDB_API DBIResult DbiBeginReadTran(hDBICur cursor, hDBIXact* xact);
ZDB_API DBIResult DbiEndTran(hDBICur cursor, hDBIXact xact, uint16_t end);

/* Dates and times. Years 1 to 9999 as written (96 is the year 96). */
ZDB_API DBIResult DbiDateEncode(uint16_t month, uint16_t day, int16_t year, DBIDATE* date);
ZDB_API DBIResult DbiDateDecode(DBIDATE date, uint16_t* month, uint16_t* day, int16_t* year);
/* milliseconds is within the minute: 0..59999 */
ZDB_API DBIResult DbiTimeEncode(uint16_t hour, uint16_t minute, uint16_t milliseconds,
                                DBITIME* time);
ZDB_API DBIResult DbiTimeDecode(DBITIME time, uint16_t* hour, uint16_t* minute,
                                uint16_t* milliseconds);
ZDB_API DBIResult DbiTimeStampEncode(DBIDATE date, DBITIME time, DBITIMESTAMP* stamp);
ZDB_API DBIResult DbiTimeStampDecode(DBITIMESTAMP stamp, DBIDATE* date, DBITIME* time);
ZDB_API DBIResult DbiGetDateFormat(FMTDate* format);
ZDB_API DBIResult DbiSetDateFormat(const FMTDate* format);

/* Errors and tracing. DbiGetErrorInfo describes the calling thread's last failure. */
ZDB_API DBIResult DbiGetErrorInfo(int full, DBIErrInfo* info);
/* message receives at most DBIMAXMSGLEN characters and a terminator. */
ZDB_API DBIResult DbiGetErrorString(DBIResult code, char* message);
ZDB_API DBIResult DbiDebugLayerOptions(uint16_t options, const char* traceFile);

/* X-macro of every operation, for the run-time loader: X(name, parameter list, arguments). */
#define ZEBA_ENGINE_OPERATIONS(X)                                                                  \
    X(DbiInit, (const void* e), (e))                                                               \
    X(DbiExit, (void), ())                                                                         \
    X(DbiOpenDatabase,                                                                             \
      (const char* n, const char* t, uint16_t m, uint16_t s, const char* p, hDBIDb* d),            \
      (n, t, m, s, p, d))                                                                          \
    X(DbiCloseDatabase, (hDBIDb * d), (d))                                                         \
    X(DbiOpenTable,                                                                                \
      (hDBIDb d, const char* n, const char* dr, const char* i, uint16_t m, uint16_t s, int t,      \
       int b, hDBICur* c),                                                                         \
      (d, n, dr, i, m, s, t, b, c))                                                                \
    X(DbiOpenTableKnown,                                                                           \
      (hDBIDb d, const char* n, const char* dr, uint16_t m, uint16_t s, const DBIFingerprint* k,   \
       hDBICur* c),                                                                                \
      (d, n, dr, m, s, k, c))                                                                      \
    X(DbiGetTableFingerprint, (hDBICur c, DBIFingerprint * f), (c, f))                             \
    X(DbiCloseCursor, (hDBICur * c), (c))                                                          \
    X(DbiGetCursorProps, (hDBICur c, DbiCursorProps * p), (c, p))                                  \
    X(DbiGetFieldDescs, (hDBICur c, DbiFieldDesc * f), (c, f))                                     \
    X(DbiCreateTable,                                                                              \
      (hDBIDb d, int o, const char* n, const char* dr, uint16_t c, const DbiFieldSpec* f,          \
       uint16_t k),                                                                                \
      (d, o, n, dr, c, f, k))                                                                      \
    X(DbiCopyTable, (hDBIDb d, int o, const char* s, const char* dr, const char* t),               \
      (d, o, s, dr, t))                                                                            \
    X(DbiEmptyTable, (hDBIDb d, hDBICur c, const char* n, const char* dr), (d, c, n, dr))          \
    X(DbiFormFullName, (hDBIDb d, const char* n, const char* dr, char* f, uint16_t s),             \
      (d, n, dr, f, s))                                                                            \
    X(DbiGetProp, (hDBICur c, uint32_t p, void* b, uint16_t s, uint16_t* l), (c, p, b, s, l))      \
    X(DbiSetToBegin, (hDBICur c), (c))                                                             \
    X(DbiGetNextRecord, (hDBICur c, uint16_t l, void* r, void* x), (c, l, r, x))                   \
    X(DbiGetRecordForKey, (hDBICur c, int d, uint16_t f, uint16_t p, const void* k, void* r),      \
      (c, d, f, p, k, r))                                                                          \
    X(DbiGetRecord, (hDBICur c, uint16_t l, void* r, void* x), (c, l, r, x))                       \
    X(DbiGetField, (hDBICur c, uint16_t f, const void* r, void* v, int* b), (c, f, r, v, b))       \
    X(DbiPutField, (hDBICur c, uint16_t f, void* r, const void* v), (c, f, r, v))                  \
    X(DbiInitRecord, (hDBICur c, void* r), (c, r))                                                 \
    X(DbiInsertRecord, (hDBICur c, uint16_t l, const void* r), (c, l, r))                          \
    X(DbiModifyRecord, (hDBICur c, const void* r, int f), (c, r, f))                               \
    X(DbiDeleteRecord, (hDBICur c, void* r), (c, r))                                               \
    X(DbiRelRecordLock, (hDBICur c, int a), (c, a))                                                \
    X(DbiBeginTran, (hDBICur c, hDBIXact * x), (c, x))                                             \
    X(DbiBeginReadTran, (hDBICur c, hDBIXact * x), (c, x))                                         \
    X(DbiEndTran, (hDBICur c, hDBIXact x, uint16_t e), (c, x, e))                                  \
    X(DbiDateEncode, (uint16_t m, uint16_t d, int16_t y, DBIDATE * o), (m, d, y, o))               \
    X(DbiDateDecode, (DBIDATE dt, uint16_t * m, uint16_t * d, int16_t * y), (dt, m, d, y))         \
    X(DbiTimeEncode, (uint16_t h, uint16_t m, uint16_t ms, DBITIME * o), (h, m, ms, o))            \
    X(DbiTimeDecode, (DBITIME t, uint16_t * h, uint16_t * m, uint16_t * ms), (t, h, m, ms))        \
    X(DbiTimeStampEncode, (DBIDATE d, DBITIME t, DBITIMESTAMP * s), (d, t, s))                     \
    X(DbiTimeStampDecode, (DBITIMESTAMP s, DBIDATE * d, DBITIME * t), (s, d, t))                   \
    X(DbiGetDateFormat, (FMTDate * f), (f))                                                        \
    X(DbiSetDateFormat, (const FMTDate* f), (f))                                                   \
    X(DbiGetErrorInfo, (int f, DBIErrInfo* i), (f, i))                                             \
    X(DbiGetErrorString, (DBIResult c, char* m), (c, m))                                           \
    X(DbiDebugLayerOptions, (uint16_t o, const char* f), (o, f))

#ifdef __cplusplus
}
#endif

#endif
