/*
 * Reads and writes engine table records as CSV values, and renders a whole table as CSV text. Open
 * must succeed first: it sizes the field list, the columns and the record buffer that the other
 * methods rely on. After that a record travels through the one buffer, from the engine to
 * GetValues when reading, or from PutValues to the engine when the caller writes it. TableCsvText
 * runs the reading path until the engine reports the end.
 */
#include "csv/engine_table.h"

#include "db/engine_loader.h"

#include <cstring>

namespace {

uint16_t FieldTypeOf(CsvKind kind) {
    switch (kind) {
    case CsvKind::Text:
        return ZDB_FLD_TEXT;
    case CsvKind::Int16:
        return ZDB_FLD_INT16;
    case CsvKind::Double:
        return ZDB_FLD_DOUBLE;
    case CsvKind::Timestamp:
        return ZDB_FLD_TIMESTAMP;
    }
    return 0;
}

} // namespace

std::string EngineFailure(const std::string& doing, DBIResult result) {
    DBIErrInfo info{};
    std::string message;
    // The detailed error info is used only if it belongs to this very result and has a message.
    // Otherwise it may describe some other failure, and the engine's general text for the code is
    // used.
    if (zdb::DbiGetErrorInfo(1, &info) == DBIERR_NONE && info.code == result && info.message[0]) {
        message = info.message;
        if (info.context[0][0])
            message += std::string(" (") + info.context[0] + ")";
    } else {
        char text[DBIMAXMSGLEN + 1] = {};
        zdb::DbiGetErrorString(result, text);
        message = text;
    }
    char code[16];
    std::snprintf(code, sizeof code, " [%04X]", result);
    return doing + ": " + message + code;
}

EngineTable::~EngineTable() {
    Close();
}

void EngineTable::Close() {
    if (m_cursor)
        zdb::DbiCloseCursor(&m_cursor);
    m_cursor = nullptr;
}

bool EngineTable::Open(hDBIDb db, const std::string& name, bool readOnly,
                       const std::vector<CsvColumn>& layout, std::string& error) {
    // Lets one object be opened again without leaking the cursor it had.
    Close();
    m_name = name;
    if (const DBIResult r = zdb::DbiOpenTable(db, name.c_str(), "PARADOX", nullptr,
                                              readOnly ? dbiREADONLY : dbiREADWRITE, dbiOPENSHARED,
                                              1, 0, &m_cursor)) {
        m_cursor = nullptr;
        error = EngineFailure("Opening " + name, r);
        return false;
    }
    m_props = DbiCursorProps{};
    if (const DBIResult r = zdb::DbiGetCursorProps(m_cursor, &m_props)) {
        // The message is built before Close, so that no further engine call comes between the
        // failure and the look-up of its details.
        error = EngineFailure("Reading the properties of " + name, r);
        Close();
        return false;
    }
    m_fields.assign(m_props.fieldCount, DbiFieldDesc{});
    if (const DBIResult r = zdb::DbiGetFieldDescs(m_cursor, m_fields.data())) {
        error = EngineFailure("Reading the fields of " + name, r);
        Close();
        return false;
    }
    // Only the count and the kinds by position are compared. Names and text sizes may differ, and
    // the table's sizes then replace the layout's.
    bool matches = m_fields.size() == layout.size();
    for (std::size_t k = 0; matches && k < layout.size(); ++k)
        matches = m_fields[k].type == FieldTypeOf(layout[k].kind);
    if (!matches) {
        error = name + " does not have the " + std::to_string(layout.size()) +
                " fields this file needs";
        Close();
        return false;
    }
    m_columns = layout;
    for (std::size_t k = 0; k < layout.size(); ++k) {
        if (layout[k].kind == CsvKind::Text)
            m_columns[k].textSize = m_fields[k].size;
    }
    m_buffer.assign(m_props.recordBufferSize, 0);
    return true;
}

// Expects a record already fetched into the buffer. On a failure the values before the failing
// field may be set and the rest are blank, so the result is not a usable record.
DBIResult EngineTable::GetValues(CsvRecord& values) const {
    values.assign(m_columns.size(), CsvValue{});
    std::vector<char> text;
    for (std::size_t k = 0; k < m_columns.size(); ++k) {
        // Engine fields count from 1, the vectors from 0.
        const auto field = static_cast<uint16_t>(k + 1);
        int blank = 0;
        DBIResult r = DBIERR_NONE;
        switch (m_columns[k].kind) {
        case CsvKind::Text:
            // One more than the field's size, so that the text ends in a zero even when it fills
            // the field.
            text.assign(static_cast<std::size_t>(m_fields[k].size) + 1, '\0');
            r = zdb::DbiGetField(m_cursor, field, m_buffer.data(), text.data(), &blank);
            if (!r && !blank)
                values[k] = std::string(text.data());
            break;
        case CsvKind::Int16: {
            int16_t v = 0;
            r = zdb::DbiGetField(m_cursor, field, m_buffer.data(), &v, &blank);
            if (!r && !blank)
                values[k] = v;
            break;
        }
        case CsvKind::Double: {
            double v = 0;
            r = zdb::DbiGetField(m_cursor, field, m_buffer.data(), &v, &blank);
            if (!r && !blank)
                values[k] = v;
            break;
        }
        case CsvKind::Timestamp: {
            DBITIMESTAMP v = 0;
            r = zdb::DbiGetField(m_cursor, field, m_buffer.data(), &v, &blank);
            if (!r && !blank)
                values[k] = int64_t{v};
            break;
        }
        }
        if (r)
            return r;
    }
    return DBIERR_NONE;
}

// Fills the buffer only; the caller writes the record. The type held by each value picks the form
// handed to the engine, not the column's kind, so the values must already fit the layout. A short
// list leaves the last fields blank, and values beyond the columns are ignored.
DBIResult EngineTable::PutValues(const CsvRecord& values) {
    // Clears what an earlier record left in the buffer; skipped blanks would otherwise keep old
    // contents.
    if (const DBIResult r = zdb::DbiInitRecord(m_cursor, m_buffer.data()))
        return r;
    for (std::size_t k = 0; k < m_columns.size() && k < values.size(); ++k) {
        const auto field = static_cast<uint16_t>(k + 1);
        const CsvValue& value = values[k];
        if (std::holds_alternative<std::monostate>(value))
            continue; // the record starts blank
        DBIResult r = DBIERR_NONE;
        if (const auto* text = std::get_if<std::string>(&value)) {
            r = zdb::DbiPutField(m_cursor, field, m_buffer.data(), text->c_str());
        } else if (const auto* i = std::get_if<int16_t>(&value)) {
            r = zdb::DbiPutField(m_cursor, field, m_buffer.data(), i);
        } else if (const auto* d = std::get_if<double>(&value)) {
            r = zdb::DbiPutField(m_cursor, field, m_buffer.data(), d);
        } else if (const auto* s = std::get_if<int64_t>(&value)) {
            const DBITIMESTAMP stamp = *s;
            r = zdb::DbiPutField(m_cursor, field, m_buffer.data(), &stamp);
        }
        if (r)
            return r;
    }
    return DBIERR_NONE;
}

bool TableCsvText(hDBIDb db, const std::string& table, const std::vector<CsvColumn>& layout,
                  std::string& text, std::size_t& records, std::string& error) {
    EngineTable source;
    if (!source.Open(db, table, true, layout, error))
        return false;
    text = CsvHeaderText(source.Columns());
    records = 0;
    CsvRecord values;
    for (;;) {
        const DBIResult r =
            zdb::DbiGetNextRecord(source.Cursor(), dbiNOLOCK, source.Buffer(), nullptr);
        // An end at once is no error: an empty table gives the header row alone and records 0.
        if (r == DBIERR_EOF)
            break;
        if (r) {
            // records counts those finished, so after four good ones the message names record 5.
            error =
                EngineFailure("Reading record " + std::to_string(records + 1) + " of " + table, r);
            return false;
        }
        if (const DBIResult g = source.GetValues(values)) {
            error =
                EngineFailure("Reading record " + std::to_string(records + 1) + " of " + table, g);
            return false;
        }
        text += CsvRecordText(source.Columns(), values);
        ++records;
    }
    return true;
}
