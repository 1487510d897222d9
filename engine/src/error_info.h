#pragma once

#include "zeba_engine.h"

#include <string>

namespace zeba::engine {

// A failed operation. Thrown inside the engine; the interface turns it into a result and
// records it for DbiGetErrorInfo.
struct Failure {
    DBIResult code;
    std::string message;
    std::string field = {};
    std::string detail = {};
};

[[noreturn]] void fail(DBIResult code, std::string message, std::string field = {},
                       std::string detail = {});

// Records the calling thread's last error and gives back its code.
DBIResult recordError(DBIResult code, const std::string& message, const std::string& table,
                      const std::string& field, const std::string& detail);
DBIResult recordError(const Failure& failure, const std::string& table);

void lastError(DBIErrInfo& info);

// The fixed text of a result code; nullptr for a code the engine does not know.
const char* messageFor(DBIResult code);

// Copies text into a buffer of size bytes (size > 0), cut to fit, never inside a UTF-8
// character, always terminated.
void copyText(char* out, size_t size, std::string_view text);

// The length of the longest prefix of text of at most limit bytes that ends on a UTF-8
// character boundary.
size_t utf8Cut(std::string_view text, size_t limit);

} // namespace zeba::engine
