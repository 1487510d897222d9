#include "app/core/int16_math.h"

#include <cctype>
#include <cmath>

int16_t TruncToInt16(double value) {
    // Anything within int64 keeps its low 16 bits, which is how the 16-bit wrap behaves.
    if (!(std::fabs(value) < 9.2e18))
        return 0;
    return static_cast<int16_t>(static_cast<int64_t>(value));
}

int16_t AddInt16(int16_t a, int16_t b) {
    return static_cast<int16_t>(a + b);
}

int16_t SubInt16(int16_t a, int16_t b) {
    return static_cast<int16_t>(a - b);
}

int16_t ParseInt16(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    // Only the low 16 bits survive, so accumulating modulo 65536 gives the wrapped value
    // without ever overflowing.
    uint32_t value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = (value * 10 + static_cast<uint32_t>(text[pos] - '0')) & 0xFFFFu;
        ++pos;
    }
    if (negative)
        value = (0x10000u - value) & 0xFFFFu;
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}
