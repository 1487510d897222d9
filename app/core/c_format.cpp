/*
 * Formats into a stack buffer first and, when the result does not fit, a second time into a string
 * of the reported length; a formatting error gives an empty string.
 */
#include "app/core/c_format.h"

#include <cstdarg>
#include <cstdio>

std::string CFormat(const char* format, ...) {
    char buf[256];
    va_list args;
    va_start(args, format);
    // The first vsnprintf uses up args, so the second pass needs a copy taken beforehand.
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    std::string out;
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf) {
        out.assign(buf, static_cast<std::size_t>(n));
    } else if (n >= 0) {
        // One byte extra for the terminating null, cut off again below.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(again);
    return out;
}
