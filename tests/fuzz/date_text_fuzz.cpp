// Any text read as a date by any short date pattern: the first byte gives the pattern's
// length, the pattern follows, the rest is the text. A date read is written by the same
// pattern.
#include "base/cal_date.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view pattern = all.substr(0, data[0] % 32);
    const std::string_view text = all.substr(pattern.size());
    const TCalDate date = DateFromText(text, pattern);
    DateToText(date, pattern);
    return 0;
}
