#pragma once

#include "csv/core/csv_table.h"
#include "db/table_cursor.h"
#include "zeba_engine.h"

#include <string>
#include <vector>

// Tables as the export and import code opens them, apart from the panes' own cursors, and
// their records as values of CSV columns.

// Opens the table (read-only or read-write, shared) and checks that its fields have the kinds
// of the layout's columns, in order; `columns` then receives the layout with the table's own
// text sizes. An empty table owner, with the reason in error, when it cannot be used.
TableCursor OpenCsvTable(hDBIDb db, const std::string& name, bool readOnly,
                         const std::vector<CsvColumn>& layout, std::vector<CsvColumn>& columns,
                         std::string& error);

// The record in the table's buffer as values; a blank field is a blank value.
DBIResult GetValues(const TableCursor& table, const std::vector<CsvColumn>& columns,
                    CsvRecord& values);
// Puts the values into the table's buffer, blanks as blank fields.
DBIResult PutValues(TableCursor& table, const std::vector<CsvColumn>& columns,
                    const CsvRecord& values);

// The whole table as CSV text: the header row, then one row per record in key order.
bool TableCsvText(hDBIDb db, const std::string& table, const std::vector<CsvColumn>& layout,
                  std::string& text, std::size_t& records, std::string& error);
