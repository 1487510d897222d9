// A valid log or ingredient table (the first byte chooses) with bytes changed: the rest of the
// input is a list of changes of three bytes each, a 16-bit offset into the file and the new
// byte. The result is opened, scanned and written.
#include "tests/fuzz/fuzz_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string bytes = zeba::fuzz::validTable(data[0] & 1);
    for (size_t i = 1; i + 3 <= size; i += 3) {
        const size_t offset = (size_t{data[i]} << 8 | data[i + 1]) % bytes.size();
        bytes[offset] = static_cast<char>(data[i + 2]);
    }
    const std::string path = zeba::fuzz::scratchPath("T.DB");
    zeba::fuzz::writeBytes(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    zeba::fuzz::exercise(path);
    return 0;
}
