#pragma once

#include <cstddef>
#include <functional>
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

// Reads CSV a record at a time from a source of bytes, holding no more than one record and
// one chunk of the source: the fields of a record beyond maxFields, and a field beyond
// maxFieldBytes, refuse the text as soon as they are met. The rules are those of ParseCsv.
class CsvReader {
public:
    // Fills the buffer with up to size bytes: the count, 0 at the end, -1 when reading failed.
    using Source = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;

    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    explicit CsvReader(Source source, std::size_t maxFields = kNoLimit,
                       std::size_t maxFieldBytes = kNoLimit);

    // The next record; false at the end of the text or when it is refused (error() says why).
    bool Next(CsvRow& row);
    const std::optional<CsvError>& error() const { return m_error; }

private:
    int Peek();
    int Get();
    bool Fill();
    bool Fail(int line, std::string reason);
    bool ReadField(std::string& field, int rowLine);

    Source m_source;
    std::size_t m_maxFields;
    std::size_t m_maxFieldBytes;
    std::string m_chunk;
    std::size_t m_pos = 0;
    bool m_end = false;
    bool m_started = false;
    int m_line = 1;
    std::optional<CsvError> m_error;
};

// A source that reads the text from memory.
CsvReader::Source CsvTextSource(std::string_view text);

// Reads a whole CSV text. Records may end in CR LF or LF, the last one may lack its end, a
// leading UTF-8 byte order mark is skipped and empty lines are passed over. A text that is
// not UTF-8, a quote inside an unquoted field, text after a closing quote and a quoted field
// still open at the end are refused with the line of the record.
CsvParse ParseCsv(std::string_view text);

// Text cells that a spreadsheet would run as a formula (those beginning with =, +, -, @, a tab
// or a CR) are written with a leading apostrophe, and so is a text beginning with an
// apostrophe, so that reading undoes exactly what writing did.
std::string FormulaSafeText(std::string_view text);
std::string TextOfFormulaSafe(std::string_view cell);

// At most maxBytes of the text for a message: whole UTF-8 characters, control characters and
// bytes that are not UTF-8 written as \xNN (\0 for a zero byte), "..." when it was cut.
std::string SafeExcerpt(std::string_view text, std::size_t maxBytes = 40);

// Appends one field, quoted where it has to be and where it begins or ends with a blank.
void AppendCsvField(std::string& out, std::string_view field);

// Appends a record: the fields separated by commas and a CR LF.
void AppendCsvRow(std::string& out, const std::vector<std::string>& fields);

// True when the text is valid UTF-8.
bool IsUtf8(std::string_view text);
