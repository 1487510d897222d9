#pragma once

#include "csv/core/csv_table.h"
#include "zeba_engine.h"

#include <string>
#include <vector>

// A table opened by the export and import code, apart from the panes' own cursors, closed on
// every way out. Its fields are checked against the columns of a CSV layout, so records pass
// between the two by field number and kind.
class EngineTable {
public:
    EngineTable() = default;
    ~EngineTable();
    EngineTable(const EngineTable&) = delete;
    EngineTable& operator=(const EngineTable&) = delete;

    // Opens the table (read-only or read-write, shared) and checks that its fields have the
    // kinds of the layout's columns, in order; the columns then carry the table's own text
    // sizes. False with the reason in error.
    bool Open(hDBIDb db, const std::string& name, bool readOnly,
              const std::vector<CsvColumn>& layout, std::string& error);
    void Close();

    const std::vector<CsvColumn>& Columns() const { return m_columns; }
    hDBICur Cursor() const { return m_cursor; }
    void* Buffer() { return m_buffer.data(); }
    const std::string& Name() const { return m_name; }
    uint32_t RecordCount() const { return m_props.recordCount; }

    // The record in the buffer as values; a blank field is a blank value.
    DBIResult GetValues(CsvRecord& values) const;
    // Puts the values into the buffer, blanks as blank fields.
    DBIResult PutValues(const CsvRecord& values);

private:
    hDBICur m_cursor = nullptr;
    DbiCursorProps m_props{};
    std::vector<DbiFieldDesc> m_fields;
    std::vector<unsigned char> m_buffer;
    std::vector<CsvColumn> m_columns;
    std::string m_name;
};

// The engine's account of a failed operation, for a message: what was being done, the
// engine's message and the table it names.
std::string EngineFailure(const std::string& doing, DBIResult result);

// The whole table as CSV text: the header row, then one row per record in key order.
bool TableCsvText(hDBIDb db, const std::string& table, const std::vector<CsvColumn>& layout,
                  std::string& text, std::size_t& records, std::string& error);
