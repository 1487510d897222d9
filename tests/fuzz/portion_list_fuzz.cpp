// Any text as an ingredient's portion list; the sizes read are written and read again to the
// same sizes.
#include "ingredients/core/portion_list.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PortionSizes sizes =
        ReadPortionList(std::string_view(reinterpret_cast<const char*>(data), size));
    WritePortionList(sizes, PortionSeparator::Insert);
    if (ReadPortionList(WritePortionList(sizes, PortionSeparator::Modify)) != sizes) {
        std::abort(); // a list the program writes does not read back as itself
    }
    return 0;
}
