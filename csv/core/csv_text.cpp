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

CsvParse ParseCsv(std::string_view text) {
    CsvParse result;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    int line = 1;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            line += text[i] == '\n';
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(text, i);
        if (n == 0) {
            result.error = CsvError{line, "the text is not UTF-8"};
            return result;
        }
        if (text[i] == '\n')
            ++line;
        i += n;
    }

    line = 1;
    std::size_t i = 0;
    const auto atLineEnd = [&](std::size_t k) {
        return k < text.size() && (text[k] == '\n' || text[k] == '\r');
    };
    // Steps over one line end at i (CR LF, LF or a lone CR).
    const auto skipLineEnd = [&] {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        ++i;
        ++line;
    };

    while (i < text.size()) {
        if (atLineEnd(i)) {
            skipLineEnd(); // an empty line holds no record
            continue;
        }
        CsvRow row;
        row.line = line;
        for (;;) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                ++i;
                for (;;) {
                    const std::size_t quote = text.find('"', i);
                    if (quote == std::string_view::npos) {
                        result.error = CsvError{row.line, "a quoted field is not closed"};
                        return result;
                    }
                    const std::string_view run = text.substr(i, quote - i);
                    for (std::size_t k = 0; k < run.size(); ++k) {
                        if (run[k] == '\n' ||
                            (run[k] == '\r' && (k + 1 >= run.size() || run[k + 1] != '\n')))
                            ++line;
                    }
                    field += run;
                    i = quote + 1;
                    if (i < text.size() && text[i] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (i < text.size() && text[i] != ',' && !atLineEnd(i)) {
                    result.error = CsvError{row.line, "text follows the closing quote of a field"};
                    return result;
                }
            } else {
                std::size_t end = text.find_first_of(",\r\n\"", i);
                if (end == std::string_view::npos)
                    end = text.size();
                if (end < text.size() && text[end] == '"') {
                    result.error = CsvError{row.line, "a quote inside a field that does not "
                                                      "begin with a quote"};
                    return result;
                }
                field.assign(text.substr(i, end - i));
                i = end;
            }
            row.fields.push_back(std::move(field));
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        result.rows.push_back(std::move(row));
        if (i < text.size())
            skipLineEnd();
    }
    return result;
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
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendCsvRow(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            out += ',';
        AppendCsvField(out, fields[k]);
    }
    out += "\r\n";
}
