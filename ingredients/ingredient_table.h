#pragma once

#include "base/reporter.h"
#include "db/table_cursor.h"
#include "ingredients/core/ing_rec.h"

#include <functional>
#include <string>

// The ingredient table "fingred.db" as the grid pane uses it: one cursor and one record
// buffer, a pass over every record in name order, and the store of one edited or new food as
// one transaction. Failures are told to the reporter each call is given; those of a store once
// its transaction has ended.
class IngredientTable {
public:
    static constexpr const char* kFileName = "fingred.db";

    // Opens the table on the session's database. A table that cannot be opened, or whose
    // fields are not the ingredient fields, is reported and left closed. A file that cannot be
    // written is opened for reading only, with one message saying so.
    bool Open(hDBIDb database, Reporter& reporter);
    void Close();
    bool IsOpen() const { return static_cast<bool>(m_table); }
    bool IsReadOnly() const { return m_readOnly; }

    // Calls sink for every record in key order; blank fields read as empty texts and zeros.
    // A read failure other than the end of the table, or a field that cannot be taken out of
    // a record, is reported and ends the pass; the records read stay.
    void ReadAll(const std::function<void(const IngRec&)>& sink, Reporter& reporter);

    // Replaces the record whose name is exactly oldName by rec; inserts rec as a new record.
    // Both are all or nothing: on success `stored` receives what the table now holds (texts cut
    // as its fields hold them) and the result is true; on failure the user has been told why
    // and the table is unchanged.
    bool Modify(const std::string& oldName, const IngRec& rec, IngRec& stored, Reporter& reporter);
    bool Insert(const IngRec& rec, IngRec& stored, Reporter& reporter);
    // Deletes the food named like `expected` only while the table holds exactly it, as one
    // transaction; a food changed or gone since is refused with a message saying so, and
    // changedSince (when given) is set.
    bool Remove(const IngRec& expected, Reporter& reporter, bool* changedSince = nullptr);

    hDBICur cursor() const { return m_table.cursor(); }

private:
    bool CheckLayout(Reporter& reporter);
    bool PutRecord(const IngRec& rec, Reporter& reporter);
    bool BufferRecord(IngRec& rec, Reporter& reporter) const;
    bool RefuseReadOnly(const IngRec& rec, Reporter& reporter) const;
    // Positions on the food named exactly `name` (no longer than the name field holds) and
    // reads it into the record buffer under `lock`. Missing is told to no one; a failure is told to
    // the reporter.
    enum class Lookup { Found, Missing, Failed };
    Lookup ReadFoodNamed(const char* name, uint16_t lock, Reporter& reporter);

    TableCursor m_table;
    bool m_readOnly = false;
};
