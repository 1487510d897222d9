// Any bytes as a table file: opened, and when the open takes them, scanned and written.
#include "tests/fuzz/fuzz_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = zeba::fuzz::scratchPath("T.DB");
    zeba::fuzz::writeBytes(path, data, size);
    zeba::fuzz::exercise(path);
    return 0;
}
