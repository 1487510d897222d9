#include "platform/short_date_pattern.h"

#include <cstdlib>
#include <gtest/gtest.h>

// Run with LC_TIME set and no WIN.INI; ZEBA_EXPECTED_PATTERN holds what the locale must give.
TEST(SystemLocale, ShortDatePatternFollowsLcTime) {
    const char* expected = std::getenv("ZEBA_EXPECTED_PATTERN");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(ShortDatePattern(), expected);
}
