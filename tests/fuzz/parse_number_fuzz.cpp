// Any text as a number, as the ingredient and entry fields read them.
#include "base/parse_number.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseNumber(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
