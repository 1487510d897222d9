// Makes a food log of many years (by default ten, 60,000 records) for benchmarks and trials.
#include "db/engine_loader.h"
#include "tools/make_log/log_generator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "usage: make_log <output file> [first year] [days] [records]\n");
        return 2;
    }
    // Arguments not given keep the defaults of SampleLog, 3650 days and 60000 records.
    SampleLog shape;
    const int year = argc > 2 ? std::atoi(argv[2]) : 2016;
    if (argc > 3)
        shape.days = std::atoi(argv[3]);
    if (argc > 4)
        shape.records = std::atol(argv[4]);
    // Must come before the other engine calls, the one in FirstOfJanuary included, since it loads
    // the library they need.
    if (!zdb::LoadEngine()) {
        std::fprintf(stderr, "make_log: the engine library %s was not found\n",
                     zdb::EngineLibraryName);
        return 1;
    }
    shape.firstDay = FirstOfJanuary(year);
    hDBIDb db = nullptr;
    DBIResult result = zdb::DbiInit(nullptr);
    if (result == 0)
        result = zdb::DbiOpenDatabase(nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, nullptr, &db);
    if (result == 0)
        result = WriteSampleLog(db, argv[1], shape);
    if (result != 0) {
        DBIErrInfo info{};
        // Fetched before the database is closed, so that a later engine call can't replace the
        // error's details. The two bytes of the result are printed apart: 0x2728 shows as [27:28].
        zdb::DbiGetErrorInfo(1, &info);
        std::fprintf(stderr, "make_log: failed [%02x:%02x] %s %s\n", result >> 8, result & 0xFF,
                     info.message, info.context[0]);
    }
    // Still null when DbiInit or the opening failed.
    if (db != nullptr)
        zdb::DbiCloseDatabase(&db);
    zdb::DbiExit();
    return result == 0 ? 0 : 1;
}
