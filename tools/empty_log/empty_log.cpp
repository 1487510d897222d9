// Makes the first, empty food log that is shipped with the program.
#include "log/core/log_layout.h"
#include "zeba_engine.h"

#include <cstdio>

namespace {

// Prints the result as its high and low bytes, so 0x2101 would read [21:01], and returns 1 for
// main() to use as the exit code.
int report(const char* operation, DBIResult result) {
    DBIErrInfo info{};
    DbiGetErrorInfo(1, &info);
    std::fprintf(stderr, "empty_log: %s failed [%02x:%02x] %s %s\n", operation, result >> 8,
                 result & 0xFF, info.message, info.context[0]);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: empty_log <output file>\n");
        return 2;
    }
    DBIResult result = DbiInit(nullptr);
    if (result != DBIERR_NONE) {
        return report("DbiInit", result);
    }
    hDBIDb db = nullptr;
    result = DbiOpenDatabase(nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, nullptr, &db);
    if (result != DBIERR_NONE) {
        return report("DbiOpenDatabase", result);
    }
    // The fields and the key come from log_layout.h, so a change of layout there needs no edit
    // here. No records are added afterwards.
    result = DbiCreateTable(db, 1, argv[1], "PARADOX", kLogFieldCount, kLogFields, kLogKeyFields);
    if (result != DBIERR_NONE) {
        return report("DbiCreateTable", result);
    }
    // The database handle belongs to the engine session, so it is closed before DbiExit().
    DbiCloseDatabase(&db);
    DbiExit();
    return 0;
}
