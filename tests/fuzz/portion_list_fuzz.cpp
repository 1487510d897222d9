// Any text as an ingredient's portion list; the sizes read are written and read again to the
// same sizes, an empty size coming back as the one blank that holds its place.
#include "base/text_fields.h"
#include "ingredients/core/portion_list.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PortionSizes sizes =
        ReadPortionList(std::string_view(reinterpret_cast<const char*>(data), size));
    WritePortionList(sizes, PortionSeparator::Insert);
    const PortionSizes back = ReadPortionList(WritePortionList(sizes, PortionSeparator::Modify));
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const bool same = sizes[i].empty() ? IsBlank(back[i]) : back[i] == sizes[i];
        if (!same)
            std::abort(); // a list the program writes does not read back as itself
    }
    return 0;
}
