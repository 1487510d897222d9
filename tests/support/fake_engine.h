#pragma once

#include "db/engine_loader.h"

#include <map>
#include <string>
#include <vector>

// A scripted stand-in for the engine library: installed for its lifetime, it logs every call
// by name (with the details tests check) and answers from its fields.
class FakeEngine {
public:
    FakeEngine();
    ~FakeEngine();
    FakeEngine(const FakeEngine&) = delete;
    FakeEngine& operator=(const FakeEngine&) = delete;

    // Results by operation name; an operation not listed succeeds.
    std::map<std::string, DBIResult> results;
    // What DbiGetErrorInfo reports as the last error.
    DBIErrInfo lastError{};
    // What DbiGetErrorString gives for any code.
    std::string errorString = "engine message";

    FMTDate dateFormat{"/", 0, 0, 0, 0, 0};
    DbiCursorProps props{};
    // DbiDateDecode's answer and DbiTimeStampDecode's date for any input.
    uint16_t month = 3, day = 5;
    int16_t year = 1996;

    // Every call, in order: the operation's name, and for some the arguments that matter.
    std::vector<std::string> calls;
    std::string openedTable;
    FMTDate writtenFormat{};
    DBIDATE decodedDate = 0;

    hDBIDb database() const { return m_database; }
    hDBICur cursor() const { return m_cursor; }

private:
    DBIResult answer(const std::string& name);
    zdb::EngineFunctions functions();

    hDBIDb m_database;
    hDBICur m_cursor;
};
