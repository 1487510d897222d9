// A second process for the sharing tests.
//   engine_helper lock <table> <key>     locks the record, says "locked", holds the lock
//                                        until its input ends
//   engine_helper insert <table> <key>   inserts records from key on, printing each key
//                                        once its insert has returned, until killed
#include "zeba_engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns the exit status for main: 1 means an engine call failed, while 2 is kept for wrong
// arguments or an unknown mode.
int die(const char* what, DBIResult result) {
    std::fprintf(stderr, "engine_helper: %s failed: %04x\n", what, result);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const std::string mode = argv[1];
    const char* table = argv[2];
    DBITIMESTAMP key = std::strtoll(argv[3], nullptr, 10);
    hDBIDb db = nullptr;
    hDBICur cursor = nullptr;
    DbiInit(nullptr);
    DbiOpenDatabase(nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, nullptr, &db);
    // The result converts to true for anything but zero, so the branch is taken on failure.
    if (DBIResult r = DbiOpenTable(db, table, "PARADOX", nullptr, dbiREADWRITE, dbiOPENSHARED, 1, 1,
                                   &cursor)) {
        return die("open", r);
    }
    DbiCursorProps props{};
    DbiGetCursorProps(cursor, &props);
    std::vector<uint8_t> record(props.recordBufferSize);
    if (mode == "lock") {
        // The lock is taken on the cursor's current record, so the cursor must first be placed on
        // the key.
        if (DBIResult r = DbiGetRecordForKey(cursor, 1, 0, 0, &key, nullptr)) {
            return die("find", r);
        }
        if (DBIResult r = DbiGetRecord(cursor, dbiWRITELOCK, record.data(), nullptr)) {
            return die("lock", r);
        }
        std::printf("locked\n");
        // Output to a pipe is buffered in blocks; without the flush a waiting parent would not see
        // the word while the lock is held.
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        DbiCloseCursor(&cursor);
        DbiCloseDatabase(&db);
        DbiExit();
        return 0;
    }
    if (mode == "insert") {
        const std::string name(40, 'n');
        const std::string vitae(200, 'v');
        for (;; ++key) {
            // The one buffer serves every insert, so it is reset before the next record's fields
            // go in.
            DbiInitRecord(cursor, record.data());
            DbiPutField(cursor, 1, record.data(), &key);
            DbiPutField(cursor, 3, record.data(), name.c_str());
            DbiPutField(cursor, 9, record.data(), vitae.c_str());
            if (DBIResult r = DbiInsertRecord(cursor, dbiNOLOCK, record.data())) {
                return die("insert", r);
            }
            // A printed key therefore belongs to an insert that had returned. Started at 100 and
            // killed after printing 101, the process may or may not have stored 102.
            std::printf("%lld\n", static_cast<long long>(key));
            std::fflush(stdout);
        }
    }
    return 2;
}
