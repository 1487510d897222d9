/*
 * Gives each test its own folder under the system's temporary directory, and whole-text access to
 * one file in it. SetUp makes the paths, so Write and Read come after it; the file does not exist
 * until the first Write, and each Write replaces the text.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

// A test with a private folder holding one file of the given name, removed afterwards.
class ScratchFileTest : public testing::Test {
protected:
    explicit ScratchFileTest(std::string fileName) : fileName_(std::move(fileName)) {}

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zeba-" + fileName_ + "-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process number may have left.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        file_ = (dir_ / fileName_).string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void Write(const std::string& text) {
        std::ofstream out(file_, std::ios::binary);
        out << text;
    }
    std::string Read() const {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir_;
    std::string file_;

private:
    std::string fileName_;
};
