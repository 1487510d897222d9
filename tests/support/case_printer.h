#pragma once

#include <ostream>

// Lets GoogleTest show a table row by its name instead of its bytes. Declared inside each
// test file's namespace through the macro, so that lookup by argument finds it.
#define ZEBA_PRINT_CASES_BY_NAME                                                                   \
    template <typename Case>                                                                       \
    requires requires(const Case& c) {                                                             \
        c.name;                                                                                    \
    }                                                                                              \
    void PrintTo(const Case& c, std::ostream* os) {                                                \
        *os << c.name;                                                                             \
    }
