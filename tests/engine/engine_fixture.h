#pragma once

#include "zeba_engine.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A started engine, an open database and a scratch directory, all gone after the test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    const std::filesystem::path& dir() const { return m_dir; }

    // The log table (timestamp key) and a small ingredient table (text key "Name").
    void createLog(const std::string& name) const;
    void createIngredients(const std::string& name) const;

    hDBICur open(const std::string& name, uint16_t openMode = dbiREADWRITE);
    void close(hDBICur& cursor);
    std::vector<uint8_t> buffer(hDBICur cursor);

    DBIResult insertLog(hDBICur cursor, DBITIMESTAMP key, const char* name, int16_t grams = 0);
    DBIResult insertIngredient(hDBICur cursor, const char* name, double fat = 0);

    // Field 1 of every record in reading order.
    std::vector<DBITIMESTAMP> logKeys(hDBICur cursor);
    std::vector<std::string> ingredientNames(hDBICur cursor);
    std::string textField(hDBICur cursor, const std::vector<uint8_t>& record, uint16_t field);

    hDBIDb m_db = nullptr;

private:
    std::filesystem::path m_dir;
    std::vector<hDBICur> m_cursors;
};

// The engine's last error, for failure messages.
std::string lastErrorText();

std::string fileBytes(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// What SQLite's own integrity check says of a file, opened read-only.
std::string integrity(const std::string& path);
