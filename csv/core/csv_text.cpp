/*
 * Splits CSV bytes into rows and writes rows back, with helpers for UTF-8, spreadsheet formulas
 * and message excerpts. CsvReader pulls chunks from its source through Fill, looks at them through
 * Peek and Get, and builds a row in Next by calling ReadField once per field. ReadField leaves the
 * comma or line end that stopped it for Next to consume. The chunk, the position in it, the line
 * count and the first error are shared by these methods, and once an error is set no further row
 * is returned.
 */
#include "csv/core/csv_text.h"

namespace {

// Length of the UTF-8 sequence that starts at text[i], or 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // C0 and C1 are left out because in two bytes they could only encode values below 0x80, which
    // one byte already covers. ED A0 80 fails further down, as A0 is above the 9F allowed after
    // ED.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    // Has to come before the reads below, which would otherwise run past the end of a text cut
    // inside a character.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

} // namespace

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8SequenceLength(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

CsvReader::CsvReader(Source source, std::size_t maxFields, std::size_t maxFieldBytes)
    : m_source(std::move(source)), m_maxFields(maxFields), m_maxFieldBytes(maxFieldBytes) {}

bool CsvReader::Fill() {
    if (m_end)
        return false;
    // Drops the bytes already consumed and keeps the rest, so a few unread bytes stay in front of
    // the new ones. Both the buffer and m_pos change here, so pointers into m_chunk do not survive
    // a call.
    m_chunk.erase(0, m_pos);
    m_pos = 0;
    const std::size_t kept = m_chunk.size();
    m_chunk.resize(kept + kChunkBytes);
    const std::ptrdiff_t n = m_source ? m_source(m_chunk.data() + kept, kChunkBytes) : 0;
    m_chunk.resize(kept + static_cast<std::size_t>(n > 0 ? n : 0));
    // Either outcome without bytes sets m_end, so the source is not called again after its end or
    // a failure.
    if (n < 0) {
        m_end = true;
        Fail(m_line, "the file could not be read");
        return false;
    }
    if (n == 0)
        m_end = true;
    return n > 0;
}

int CsvReader::Peek() {
    while (m_pos >= m_chunk.size()) {
        if (!Fill())
            return -1;
    }
    // The cast keeps byte 0xFF at 255, apart from the -1 that stands for the end or a failed read.
    return static_cast<unsigned char>(m_chunk[m_pos]);
}

int CsvReader::Get() {
    const int c = Peek();
    if (c >= 0)
        ++m_pos;
    return c;
}

bool CsvReader::Fail(int line, std::string reason) {
    // The first error wins, so a failed read is not hidden by a complaint that follows from it.
    if (!m_error)
        m_error = CsvError{line, std::move(reason)};
    return false;
}

bool CsvReader::ReadField(std::string& field, int rowLine) {
    field.clear();
    const auto tooLong = [&] {
        return Fail(rowLine,
                    "a field is longer than " + std::to_string(m_maxFieldBytes) + " bytes");
    };
    if (Peek() == '"') {
        Get();
        for (;;) {
            const int c = Get();
            if (c < 0)
                return m_error ? false : Fail(rowLine, "a quoted field is not closed");
            if (c == '"') {
                // A second quote means one literal quote: it is consumed and the first is appended
                // below, so "a""b" gives a"b. Otherwise the field has ended.
                if (Peek() != '"')
                    break;
                Get();
            } else if (c == '\n' || (c == '\r' && Peek() != '\n')) {
                // CR LF counts once, at its LF; a CR alone counts by itself. The bytes still go
                // into the field unchanged.
                ++m_line;
            }
            if (field.size() >= m_maxFieldBytes)
                return tooLong();
            field += static_cast<char>(c);
        }
        const int after = Peek();
        if (after >= 0 && after != ',' && after != '\r' && after != '\n')
            return Fail(rowLine, "text follows the closing quote of a field");
        // Peek also gives -1 after a failed read, which must not pass for a field that ended
        // properly.
        return !m_error;
    }
    for (;;) {
        // The run up to the next special byte is copied whole: most fields are plain.
        if (m_pos >= m_chunk.size() && Peek() < 0)
            return !m_error;
        // Taken anew on each pass, since Peek may have refilled the buffer.
        const char* begin = m_chunk.data() + m_pos;
        const char* end = m_chunk.data() + m_chunk.size();
        const char* stop = begin;
        while (stop < end && *stop != ',' && *stop != '\r' && *stop != '\n' && *stop != '"')
            ++stop;
        const auto run = static_cast<std::size_t>(stop - begin);
        if (field.size() + run > m_maxFieldBytes)
            return tooLong();
        field.append(begin, run);
        m_pos += run;
        // The run reached the end of the chunk, not of the field, so the next pass goes on with
        // the next chunk.
        if (stop == end)
            continue;
        if (*stop == '"')
            return Fail(rowLine, "a quote inside a field that does not begin with a quote");
        return true;
    }
}

bool CsvReader::Next(CsvRow& row) {
    if (m_error)
        return false;
    if (!m_started) {
        m_started = true;
        // A source may deliver a single byte at a time, so this fills until three bytes are there
        // to compare or the text ends.
        while (m_chunk.size() - m_pos < 3 && Fill()) {
        }
        if (std::string_view(m_chunk).substr(m_pos).starts_with("\xEF\xBB\xBF"))
            m_pos += 3;
    }
    // Steps over one line end (CR LF, LF or a lone CR).
    const auto skipLineEnd = [&] {
        if (Get() == '\r' && Peek() == '\n')
            Get();
        ++m_line;
    };
    for (;;) {
        const int c = Peek();
        if (c < 0)
            return false;
        if (c != '\r' && c != '\n')
            break;
        skipLineEnd(); // an empty line holds no record
    }
    // Set after the empty lines are passed, and before the fields, because a quoted field can move
    // m_line on.
    row.line = m_line;
    std::size_t count = 0;
    for (;;) {
        // Tested before the next field is read: with a limit of 9, the comma after the ninth field
        // brings count back here as 9 and the row is refused.
        if (count == m_maxFields)
            return Fail(row.line, "the row has more than " + std::to_string(m_maxFields) +
                                      " fields; it must have " + std::to_string(m_maxFields));
        if (count == row.fields.size())
            row.fields.emplace_back();
        std::string& field = row.fields[count++];
        if (!ReadField(field, row.line))
            return false;
        // Checked on the whole field, because a character may be split between two chunks.
        // Separators and quotes are ASCII and never part of a longer UTF-8 sequence, so splitting
        // first is correct.
        if (!IsUtf8(field))
            return Fail(row.line, "the text is not UTF-8");
        if (Peek() != ',')
            break;
        // A comma promises another field, even at the end of the text: "a," gives two fields, the
        // second empty.
        Get();
    }
    // The row's strings are reused from call to call; this drops those left from a longer row.
    row.fields.resize(count);
    if (Peek() >= 0)
        skipLineEnd();
    return !m_error;
}

CsvReader::Source CsvTextSource(std::string_view text) {
    // Holds a view and not a copy, so the text must outlive the source. At the end copy returns 0,
    // which the reader takes as the end.
    return [text, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
        const std::size_t n = text.copy(buffer, size, at);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
}

CsvParse ParseCsv(std::string_view text) {
    CsvParse result;
    CsvReader reader(CsvTextSource(text));
    CsvRow row;
    // The row is copied, as the next call overwrites its strings. No limits are set on fields or
    // their size.
    while (reader.Next(row))
        result.rows.push_back(row);
    result.error = reader.error();
    return result;
}

std::string FormulaSafeText(std::string_view text) {
    // "=1" becomes "'=1", and "'a" becomes "''a", so that a text's own apostrophe is not lost on
    // reading.
    if (!text.empty() && std::string_view("=+-@\t\r'").find(text.front()) != std::string_view::npos)
        return '\'' + std::string(text);
    return std::string(text);
}

std::string TextOfFormulaSafe(std::string_view cell) {
    // An apostrophe goes only when a character that writing would have guarded follows: "'=1"
    // gives "=1", while "'abc" or a lone apostrophe stays as it is.
    if (cell.size() >= 2 && cell.front() == '\'' &&
        std::string_view("=+-@\t\r'").find(cell[1]) != std::string_view::npos)
        cell.remove_prefix(1);
    return std::string(cell);
}

std::string SafeExcerpt(std::string_view text, std::size_t maxBytes) {
    std::string shown;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t n = Utf8SequenceLength(text, i);
        std::string piece;
        if (byte == 0) {
            piece = "\\0";
        } else if (n == 0 || byte < 0x20 || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            piece = {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
            // Where no sequence starts n is 0, and the loop would not move on without this.
            n = 1;
        } else {
            piece.assign(text.substr(i, n));
        }
        // A piece goes in whole or not at all: with 39 bytes shown and a limit of 40, a 3-byte
        // character is left out. The dots come on top of maxBytes.
        if (shown.size() + piece.size() > maxBytes)
            break;
        shown += piece;
        i += n;
    }
    if (i < text.size())
        shown += "...";
    return shown;
}

void AppendCsvField(std::string& out, std::string_view field) {
    // Blanks at either end are quoted too, so that a spreadsheet that trims unquoted fields
    // keeps them.
    const bool edgeBlank = !field.empty() && (field.front() == ' ' || field.front() == '\t' ||
                                              field.back() == ' ' || field.back() == '\t');
    if (!edgeBlank && field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    // Each inner quote is doubled, which ReadField undoes: a"b is written as "a""b".
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendCsvRow(std::string& out, const std::vector<std::string>& fields) {
    // Empty fields still get their commas, so three empty fields give ",," and are read back as
    // three.
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            out += ',';
        AppendCsvField(out, fields[k]);
    }
    out += "\r\n";
}
