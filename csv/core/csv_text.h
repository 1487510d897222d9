#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// CSV text as RFC 4180 writes it: fields separated by commas, records ended by CR LF, a field
// quoted when it holds a comma, a quote, a CR or an LF, a quote inside a quoted field doubled.

// Why a text or a row was refused, and the line of the file where that row begins (from 1).
struct CsvError {
    int line = 0;
    std::string reason;
};

// One record and the line it begins on; a quoted field may run over several lines.
struct CsvRow {
    std::vector<std::string> fields;
    int line = 0;
};

struct CsvParse {
    std::vector<CsvRow> rows;
    std::optional<CsvError> error; // set when the text is not CSV; rows are then incomplete
};

// Reads a whole CSV text. Records may end in CR LF or LF, the last one may lack its end, a
// leading UTF-8 byte order mark is skipped and empty lines are passed over. A text that is
// not UTF-8, a quote inside an unquoted field, text after a closing quote and a quoted field
// still open at the end are refused with the line of the record.
CsvParse ParseCsv(std::string_view text);

// Appends one field, quoted where it has to be and where it begins or ends with a blank.
void AppendCsvField(std::string& out, std::string_view field);

// Appends a record: the fields separated by commas and a CR LF.
void AppendCsvRow(std::string& out, const std::vector<std::string>& fields);

// True when the text is valid UTF-8.
bool IsUtf8(std::string_view text);
