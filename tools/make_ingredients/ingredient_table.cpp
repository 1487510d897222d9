#include "tools/make_ingredients/ingredient_table.h"

#include "base/text_fields.h"
#include "ingredients/core/ingredient_layout.h"
#include "tools/make_ingredients/output_files.h"
#include "zeba_engine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdlib.h>
#include <system_error>

namespace zeba::data {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& table, const char* operation,
                       DBIResult result) {
    DBIErrInfo info{};
    std::string message;
    if (DbiGetErrorInfo(0, &info) == DBIERR_NONE && info.code == result && info.message[0]) {
        message = info.message;
    } else {
        char text[DBIMAXMSGLEN + 1] = {};
        DbiGetErrorString(result, text);
        message = text;
    }
    char code[8];
    std::snprintf(code, sizeof code, "%04X", result);
    throw OutputError(table.string() + ": " + operation + " failed: " + message + " (0x" + code +
                      ")");
}

// The engine session of one run, ended on every way out.
class EngineSession {
public:
    explicit EngineSession(const std::filesystem::path& table) : m_table(table) {
        if (const DBIResult r = DbiInit(nullptr)) {
            Fail(m_table, "DbiInit", r);
        }
        if (const DBIResult r =
                DbiOpenDatabase(nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, nullptr, &m_db)) {
            DbiExit();
            Fail(m_table, "DbiOpenDatabase", r);
        }
    }
    ~EngineSession() {
        if (m_cursor) {
            DbiCloseCursor(&m_cursor);
        }
        DbiCloseDatabase(&m_db);
        DbiExit();
    }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    void Check(const char* operation, DBIResult result) const {
        if (result != DBIERR_NONE) {
            Fail(m_table, operation, result);
        }
    }
    hDBIDb db() const { return m_db; }
    hDBICur& cursor() { return m_cursor; }

private:
    std::filesystem::path m_table;
    hDBIDb m_db = nullptr;
    hDBICur m_cursor = nullptr;
};

// A folder of its own for the scratch table, in memory where the system offers it, removed
// with everything in it on every way out.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error)) {
            base = std::filesystem::temp_directory_path();
        }
        std::string pattern = (base / "zeba-ingredients-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw OutputError(pattern + ": cannot make a scratch folder (" + std::strerror(errno) +
                              ")");
        }
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The record the program reads: the texts fit their fields, as the transformation checked.
IngRec IngRecOf(const Ingredient& food) {
    IngRec rec;
    CopyToField(rec.name, food.name);
    CopyToField(rec.category, food.category);
    rec.fat = food.fat;
    rec.carb = food.carb;
    rec.protein = food.protein;
    CopyToField(rec.vitae, food.vitae);
    CopyToField(rec.pqList, food.pqList);
    rec.pencePerKcal = food.pencePerKcal;
    return rec;
}

// Every insert is durable on its own, which on a disk costs a flush each; so the records go
// into a scratch table in memory, and the file is written by one copy of it.
void FillTable(const std::filesystem::path& temporary, const std::vector<Ingredient>& ingredients) {
    const ScratchFolder scratch;
    const std::string name = (scratch.path() / temporary.filename()).string();
    EngineSession session(temporary);
    session.Check("DbiCreateTable",
                  DbiCreateTable(session.db(), 1, name.c_str(), "PARADOX", kIngredientFieldCount,
                                 kIngredientFields, kIngredientKeyFields));
    session.Check("DbiOpenTable",
                  DbiOpenTable(session.db(), name.c_str(), "PARADOX", nullptr, dbiREADWRITE,
                               dbiOPENSHARED, 0, 0, &session.cursor()));
    DbiCursorProps props{};
    session.Check("DbiGetCursorProps", DbiGetCursorProps(session.cursor(), &props));
    std::vector<unsigned char> record(props.recordBufferSize);
    hDBICur cursor = session.cursor();
    for (const Ingredient& food : ingredients) {
        void* buffer = record.data();
        session.Check("DbiInitRecord", DbiInitRecord(cursor, buffer));
        session.Check("DbiPutField",
                      PutBoundFields(IngRecOf(food), [&](uint16_t field, const void* value) {
                          return DbiPutField(cursor, field, buffer, value);
                      }));
        session.Check("DbiInsertRecord", DbiInsertRecord(cursor, dbiNOLOCK, buffer));
    }
    session.Check("DbiCloseCursor", DbiCloseCursor(&session.cursor()));
    session.Check("DbiCopyTable", DbiCopyTable(session.db(), 1, name.c_str(), "PARADOX",
                                               temporary.string().c_str()));
}

} // namespace

void WriteIngredientTable(const std::filesystem::path& path,
                          const std::vector<Ingredient>& ingredients) {
    const std::filesystem::path temporary = TemporaryPathFor(path);
    // The engine keeps a table in an SQLite file, which may leave its journal beside it.
    const auto removeTemporary = [&] {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        std::filesystem::remove(temporary.string() + "-journal", ignored);
    };
    removeTemporary(); // left by a run that was killed
    try {
        FillTable(temporary, ingredients);
    } catch (...) {
        removeTemporary();
        throw;
    }
    MoveIntoPlace(temporary, path);
}

} // namespace zeba::data
