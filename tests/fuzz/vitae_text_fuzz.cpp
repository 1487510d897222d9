// Any text as an ingredient's or entry's vitae text, read and written again.
#include "ingredients/core/vitae_text.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteVitae(ReadVitae(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
