/*
 * Turns rows of CSV text into typed table records and back, with the columns taken from the table
 * layouts. Reading runs from a byte source through CsvReader into CsvRecordReader::Next, which
 * matches the header once, then turns each row's fields into values by column kind and hands the
 * finished record to the check. The first refusal is stored and ends the reading for good. Writing
 * goes the other way, through FieldText and AppendCsvRow. StoreValue copies single values into the
 * members of a record struct.
 */
#include "csv/core/csv_table.h"

#include "csv/core/csv_values.h"
#include "ingredients/core/ingredient_layout.h"
#include "log/core/log_layout.h"

#include <cctype>
#include <cstring>

namespace {

bool SameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        // tolower needs a value in the range of unsigned char, and a plain char above 0x7F may be
        // negative, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[k])) !=
            std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    }
    return true;
}

std::string Quoted(std::string_view text) {
    // The excerpt's default limit applies, so a value of 50 letters shows as its first 40 and
    // "...".
    return "\"" + SafeExcerpt(text) + "\"";
}

// Far more than any field of a table holds, so that a field is refused by its column's rule
// with its own message first; it only bounds what one row can take.
constexpr std::size_t kMaxFieldBytes = 64 * 1024;

// The value of one field, or the reason it is none.
std::variant<CsvValue, std::string> ReadField(const CsvColumn& column, std::string&& text) {
    if (text.empty()) {
        if (column.key)
            return column.name + " is empty; it is the key and must have a value";
        return CsvValue{};
    }
    switch (column.kind) {
    case CsvKind::Text:
        // Undone before the length test, so the apostrophe that writing added does not count: in a
        // 3-byte column "'=A1" becomes "=A1" and fits.
        text = TextOfFormulaSafe(text);
        if (text.empty())
            return column.key ? column.name + " is empty; it is the key and must have a value"
                              : CsvValue{};
        // StoreValue ends a text with a zero byte, so one inside the text would cut it short for
        // code that reads the member as a C string.
        if (text.find('\0') != std::string::npos)
            return column.name + " holds a zero byte";
        if (static_cast<int>(text.size()) > column.textSize)
            return column.name + " " + Quoted(text) + " is " + std::to_string(text.size()) +
                   " bytes long; the field holds " + std::to_string(column.textSize);
        return CsvValue{std::move(text)};
    case CsvKind::Int16:
        if (const auto value = ReadInt16(text))
            return CsvValue{*value};
        return column.name + " " + Quoted(text) + " is not a whole number from -32768 to 32767";
    case CsvKind::Double:
        if (const auto value = ReadDouble(text))
            return CsvValue{*value};
        return column.name + " " + Quoted(text) + " is not a number";
    case CsvKind::Timestamp:
        if (const auto value = ReadTimestamp(text))
            return CsvValue{*value};
        return column.name + " " + Quoted(text) +
               " is not a date and time of the form YYYY-MM-DD HH:MM:SS.mmm";
    }
    return column.name + " has a column kind this program does not know";
}

std::string FieldText(const CsvColumn& column, const CsvValue& value) {
    // Tested before the accessors are used, because they give zero for a blank: a blank number
    // would otherwise be written as a zero and read back as a value.
    if (std::holds_alternative<std::monostate>(value))
        return {};
    switch (column.kind) {
    case CsvKind::Text:
        return FormulaSafeText(TextOf(value));
    case CsvKind::Int16:
        return std::to_string(Int16Of(value));
    case CsvKind::Double:
        return DoubleText(DoubleOf(value));
    case CsvKind::Timestamp:
        return TimestampText(TimestampOf(value));
    }
    return {};
}

} // namespace

namespace {

// The columns of a table layout: one per field, of the field's kind, the first keyFields
// fields the key.
template <std::size_t N>
std::vector<CsvColumn> ColumnsOfLayout(const DbiFieldSpec (&fields)[N], uint16_t keyFields) {
    std::vector<CsvColumn> columns;
    columns.reserve(N);
    for (std::size_t k = 0; k < N; ++k) {
        // Text is the fallback: a field type without a case below becomes a text column.
        CsvKind kind = CsvKind::Text;
        switch (fields[k].type) {
        case ZDB_FLD_INT16:
            kind = CsvKind::Int16;
            break;
        case ZDB_FLD_DOUBLE:
            kind = CsvKind::Double;
            break;
        case ZDB_FLD_TIMESTAMP:
            kind = CsvKind::Timestamp;
            break;
        default:
            break;
        }
        // The key is a prefix of the layout: with keyFields 1 only the column at k = 0 refuses a
        // blank.
        columns.push_back({fields[k].name, kind, fields[k].size, k < keyFields});
    }
    return columns;
}

} // namespace

std::vector<CsvColumn> LogCsvColumns() {
    // LogRecordCheck takes values[0] as the time stamp key and values[1] as the level, so it
    // depends on the order of the fields in this layout.
    return ColumnsOfLayout(kLogFields, kLogKeyFields);
}

std::vector<CsvColumn> FoodCsvColumns() {
    return ColumnsOfLayout(kIngredientFields, kIngredientKeyFields);
}

std::string CsvHeaderText(const std::vector<CsvColumn>& columns) {
    std::vector<std::string> names;
    names.reserve(columns.size());
    for (const CsvColumn& column : columns)
        names.push_back(column.name);
    std::string out;
    AppendCsvRow(out, names);
    return out;
}

std::string CsvRecordText(const std::vector<CsvColumn>& columns, const CsvRecord& record) {
    std::vector<std::string> fields;
    // A record shorter than the columns is filled up with empty fields, so the row has the field
    // count that Next demands; values beyond the last column are left out.
    for (std::size_t k = 0; k < columns.size(); ++k)
        fields.push_back(k < record.size() ? FieldText(columns[k], record[k]) : std::string());
    std::string out;
    AppendCsvRow(out, fields);
    return out;
}

// m_reader is initialised before m_columns, so its field limit has to come from the parameter. The
// check is copied, but copies of a LogRecordCheck or FoodRecordCheck share what they have seen, so
// each text needs a newly made one.
CsvRecordReader::CsvRecordReader(CsvReader::Source source, const std::vector<CsvColumn>& columns,
                                 CsvRecordCheck check)
    : m_reader(std::move(source), columns.size(), kMaxFieldBytes)
    , m_columns(columns)
    , m_check(std::move(check)) {}

bool CsvRecordReader::Fail(CsvError error) {
    if (!m_error)
        m_error = std::move(error);
    return false;
}

bool CsvRecordReader::Next(CsvLine& record) {
    if (m_error)
        return false;
    if (!m_headerRead) {
        m_headerRead = true;
        const bool read = m_reader.Next(m_row);
        // The reader stops at the first surplus field, so a header with too many columns arrives
        // as an error and not as a row. It is recognised by the opening words of the message
        // CsvReader::Next builds; change both together, or such a file gets the message about the
        // field count instead of the one naming the columns.
        if (m_reader.error() && m_reader.error()->reason.starts_with("the row has more")) {
            // Not a header of these columns, whatever else it holds.
        } else if (!read) {
            if (m_reader.error())
                return Fail(*m_reader.error());
            // A text of nothing but empty lines ends here too, since the reader passes over them.
            return Fail(CsvError{1, "the file is empty; its first row must name the columns"});
        }
        // After a surplus field m_row already holds as many fields as there are columns, so
        // without read a header of the right names plus one more would match.
        bool matches = read && m_row.fields.size() == m_columns.size();
        for (std::size_t k = 0; matches && k < m_columns.size(); ++k)
            matches = SameNameNoCase(m_row.fields[k], m_columns[k].name);
        if (!matches) {
            std::string names;
            for (const CsvColumn& column : m_columns)
                names += (names.empty() ? "" : ",") + column.name;
            return Fail(CsvError{m_row.line, "the first row must name the columns " + names});
        }
    }
    if (!m_reader.Next(m_row)) {
        if (m_reader.error())
            return Fail(*m_reader.error());
        return false;
    }
    // Surplus fields were refused by the reader, so only a short row gets here, such as 8 fields
    // for 9 columns.
    if (m_row.fields.size() != m_columns.size())
        return Fail(CsvError{m_row.line, "the row has " + std::to_string(m_row.fields.size()) +
                                             " fields; it must have " +
                                             std::to_string(m_columns.size())});
    record.line = m_row.line;
    record.values.clear();
    record.values.reserve(m_columns.size());
    for (std::size_t k = 0; k < m_columns.size(); ++k) {
        // Moving the text out of m_row is fine because CsvReader clears each field before it fills
        // it again.
        auto value = ReadField(m_columns[k], std::move(m_row.fields[k]));
        if (auto* reason = std::get_if<std::string>(&value))
            return Fail(CsvError{m_row.line, std::move(*reason)});
        record.values.push_back(std::move(std::get<CsvValue>(value)));
    }
    // Runs last, so the check can index the values by column and find each one blank or of its
    // column's kind.
    if (m_check) {
        if (auto reason = m_check(record))
            return Fail(CsvError{m_row.line, std::move(*reason)});
    }
    return true;
}

CsvRead ReadCsvRecords(std::string_view text, const std::vector<CsvColumn>& columns,
                       const CsvRecordCheck& check) {
    CsvRead result;
    CsvRecordReader reader(CsvTextSource(text), columns, check);
    CsvLine line;
    // Records read before a refusal stay in the result, so a caller has to look at error before
    // using them.
    while (reader.Next(line))
        result.records.push_back(std::move(line));
    result.error = reader.error();
    return result;
}

// The view points into the value and must not outlive it. A value of another kind gives an empty
// view, as a blank does.
std::string_view TextOf(const CsvValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? std::string_view(*text) : std::string_view();
}
int16_t Int16Of(const CsvValue& value) {
    const auto* number = std::get_if<int16_t>(&value);
    return number ? *number : int16_t{0};
}
double DoubleOf(const CsvValue& value) {
    const auto* number = std::get_if<double>(&value);
    return number ? *number : 0.0;
}
int64_t TimestampOf(const CsvValue& value) {
    const auto* stamp = std::get_if<int64_t>(&value);
    return stamp ? *stamp : int64_t{0};
}

void StoreValue(const CsvValue& value, uint16_t type, std::size_t bytes, void* member) {
    switch (type) {
    case ZDB_FLD_TEXT: {
        const std::string_view text = TextOf(value);
        // bytes includes the terminator: a 26-byte member takes a 25-byte text whole, while a
        // 30-byte text is cut to 25 and the zero goes to index 25.
        const std::size_t n = text.size() < bytes ? text.size() : bytes - 1;
        text.copy(static_cast<char*>(member), n); // a blank's view has no data to copy from
        static_cast<char*>(member)[n] = '\0';
        return;
    }
    case ZDB_FLD_INT16: {
        const int16_t number = Int16Of(value);
        // memcpy works whatever the alignment of member. For the number kinds bytes is not
        // consulted, so member must have room for the whole type.
        std::memcpy(member, &number, sizeof number);
        return;
    }
    case ZDB_FLD_DOUBLE: {
        const double number = DoubleOf(value);
        std::memcpy(member, &number, sizeof number);
        return;
    }
    case ZDB_FLD_TIMESTAMP: {
        const int64_t stamp = TimestampOf(value);
        std::memcpy(member, &stamp, sizeof stamp);
        return;
    }
    // The member keeps what it held; in RecordOf that is the zero the record started with.
    default:
        return;
    }
}
