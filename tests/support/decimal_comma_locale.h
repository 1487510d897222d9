#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <unistd.h>

// Switches the process to a German locale, whose decimal separator is a comma, as the
// application object would from the environment. The locale is made into a private folder
// when the machine has none; the tests are skipped only when it cannot be had at all.
class DecimalCommaLocale : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) != nullptr)
                return;
        }
        if (std::system("command -v localedef >/dev/null 2>&1") != 0) {
            missing_ = "localedef is not installed, so no decimal-comma locale can be made";
            return;
        }
        folder_ =
            std::filesystem::temp_directory_path() / ("zeba-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        const std::string command = "localedef -i de_DE -f UTF-8 '" +
                                    (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // localedef warns (and exits non-zero) over small faults in the source it still
        // compiles, so the locale itself is what counts.
        [[maybe_unused]] const int made = std::system(command.c_str());
        ::setenv("LOCPATH", folder_.c_str(), 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
            missing_ = "localedef could not make de_DE.UTF-8";
    }
    static void TearDownTestSuite() {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    void SetUp() override {
        if (!missing_.empty())
            GTEST_SKIP() << missing_;
        // Without a comma here the tests could not fail.
        char plain[16];
        std::snprintf(plain, sizeof plain, "%.1f", 0.5);
        ASSERT_STREQ(plain, "0,5");
    }

    static inline std::filesystem::path folder_;
    static inline std::string missing_;
};
