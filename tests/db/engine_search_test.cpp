#include "db/engine_loader.h"

#include <cstdlib>
#include <gtest/gtest.h>

// Run with the engine copies laid out by CMake; ZEBA_EXPECTED_INIT names the result the picked
// copy's DbiInit gives (DBIERR_NO_ENGINE when none should be found).
TEST(EngineSearch, PicksTheFirstPlaceInOrder) {
    const char* expected = std::getenv("ZEBA_EXPECTED_INIT");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(zdb::DbiInit(nullptr), std::strtoul(expected, nullptr, 0));
}
