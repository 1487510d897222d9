#include "base/int16.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

namespace {

// The one scan of a decimal integer by C atoi rules. Only the low 16 bits and a value held
// just beyond int's range are kept, so no count of digits can overflow.
struct ScannedInteger {
    std::size_t length = 0; // characters taken, 0 when no digit follows the sign
    bool negative = false;
    uint32_t low16 = 0;
    int64_t held = 0; // at most INT_MAX + 1
};

ScannedInteger ScanInteger(std::string_view text) {
    ScannedInteger out;
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        out.negative = text[pos++] == '-';
    const std::size_t firstDigit = pos;
    constexpr int64_t kHeldMax = int64_t{INT_MAX} + 1;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        const auto digit = static_cast<uint32_t>(text[pos] - '0');
        out.low16 = (out.low16 * 10 + digit) & 0xFFFFu;
        out.held = std::min(out.held * 10 + digit, kHeldMax);
        ++pos;
    }
    out.length = pos > firstDigit ? pos : 0;
    return out;
}

} // namespace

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
    const ScannedInteger scanned = ScanInteger(text);
    uint32_t value = scanned.low16;
    if (scanned.negative)
        value = (0x10000u - value) & 0xFFFFu;
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

int ParseIntClamped(std::string_view text) {
    const ScannedInteger scanned = ScanInteger(text);
    const int64_t value = scanned.negative ? -scanned.held : scanned.held;
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

std::size_t IntegerPrefixLength(std::string_view text) {
    return ScanInteger(text).length;
}
