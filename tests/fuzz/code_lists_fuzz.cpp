// Any text as the category list (FCATS.LST) and as the vitamin list (FVITS.LST), read by
// every reader of them.
#include "ingredients/core/code_list_files.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream categories(text);
    const std::vector<std::string> codes = ReadCategoryCodes(categories);
    for (size_t i = 0; i < codes.size() && i < 3; ++i) {
        std::istringstream portions(text);
        ReadPortionDescriptions(portions, codes[i]);
    }
    std::istringstream vitamins(text);
    ReadVitaeCodes(vitamins);
    std::istringstream lines(text);
    CodeListText(ReadListLines(lines, 99));
    return 0;
}
