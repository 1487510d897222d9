#pragma once

#include "base/record_fields.h"
#include "csv/core/csv_text.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Records of a table as rows of CSV: one column per field, each of a kind that fixes how its
// value is written and read. An empty CSV field is a blank field of the table.

enum class CsvKind { Text, Int16, Double, Timestamp };

struct CsvColumn {
    std::string name; // the header's text for it
    CsvKind kind;     //
    int textSize = 0; // bytes a text field holds (Text only)
    bool key = false; // part of the primary key: never blank
};

// A field's value: blank, a text, a 16-bit integer, a double or a time stamp.
using CsvValue = std::variant<std::monostate, std::string, int16_t, double, int64_t>;
using CsvRecord = std::vector<CsvValue>;

// A record and the line of the file it was read from.
struct CsvLine {
    CsvRecord values;
    int line = 0;
};

// The nine columns of a log and the eight of the food table, from their table layouts: the
// field names, kinds and text sizes of the tables the program makes.
std::vector<CsvColumn> LogCsvColumns();
std::vector<CsvColumn> FoodCsvColumns();

// The header row and one row per record, as RFC 4180 text.
std::string CsvHeaderText(const std::vector<CsvColumn>& columns);
std::string CsvRecordText(const std::vector<CsvColumn>& columns, const CsvRecord& record);

// A check of each record in turn, after the records before it: the reason it is refused, or
// nothing.
using CsvRecordCheck = std::function<std::optional<std::string>(const CsvLine&)>;

// The records of a whole CSV text whose first row names the columns (letter case aside).
// Every field is read by the kind of its column; the first row that has another number of
// fields, a number that is not one or out of its range, a text longer than its field, a text
// with a zero byte or a blank key, or that the check refuses, refuses the whole text, with
// its line and the reason.
struct CsvRead {
    std::vector<CsvLine> records;
    std::optional<CsvError> error;
};
CsvRead ReadCsvRecords(std::string_view text, const std::vector<CsvColumn>& columns,
                       const CsvRecordCheck& check = {});

// The same checks a record at a time, from a source of bytes: the header at the first call,
// then each row as it is read, so that no more than one row is held. A row is refused as
// soon as it has more fields than the columns.
class CsvRecordReader {
public:
    CsvRecordReader(CsvReader::Source source, const std::vector<CsvColumn>& columns,
                    CsvRecordCheck check = {});

    // The next record; false at the end of the text or when it is refused (error() says why).
    bool Next(CsvLine& record);
    const std::optional<CsvError>& error() const { return m_error; }

private:
    bool Fail(CsvError error);

    CsvReader m_reader;
    std::vector<CsvColumn> m_columns;
    CsvRecordCheck m_check;
    CsvRow m_row;
    bool m_headerRead = false;
    std::optional<CsvError> m_error;
};

// Accessors that give the zero of a kind for a blank value.
std::string_view TextOf(const CsvValue& value);
int16_t Int16Of(const CsvValue& value);
double DoubleOf(const CsvValue& value);
int64_t TimestampOf(const CsvValue& value);

// Puts a value into a record's member of the given field kind and bytes: the zero of its kind
// for a blank value, a text cut to the member.
void StoreValue(const CsvValue& value, uint16_t type, std::size_t bytes, void* member);

// The record a row holds, field by field through the record's binding.
template <class Record>
Record RecordOf(const CsvRecord& values) {
    Record record{};
    for (const FieldBinding<Record>& field : kRecordFields<Record>) {
        if (field.number <= values.size())
            StoreValue(values[field.number - 1], field.type, field.bytes, field.In(record));
    }
    return record;
}
