/*
 * Moves records between engine tables and the value lists that CSV rows are made from.
 * OpenCsvTable first matches a table's field types against a layout and yields columns sized to
 * that table; GetValues and PutValues then walk those columns, pairing column k with engine field
 * k + 1 in the cursor's record buffer. TableCsvText chains the reading half: open, fetch a record,
 * turn it into values, append a row. The value functions do not compare types themselves, so they
 * depend on columns from a successful open.
 */
#include "csv/table_values.h"

#include "db/engine_failure.h"
#include "db/engine_loader.h"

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

TableCursor OpenCsvTable(hDBIDb db, const std::string& name, bool readOnly,
                         const std::vector<CsvColumn>& layout, std::vector<CsvColumn>& columns,
                         std::string& error) {
    TableCursor table = TableCursor::OpenUnreported(db, name, readOnly, error);
    if (!table)
        return table;
    const std::vector<DbiFieldDesc>& fields = table.fields();
    // The counts are compared first, so the loop indexes fields only when both lists have the same
    // length; it stops at the first field of another type.
    bool matches = fields.size() == layout.size();
    for (std::size_t k = 0; matches && k < layout.size(); ++k)
        matches = fields[k].type == FieldTypeOf(layout[k].kind);
    if (!matches) {
        error = name + " does not have the " + std::to_string(layout.size()) +
                " fields this file needs";
        // Closing leaves an empty owner, which is how the caller learns of the refusal; columns
        // stays as it was passed in.
        table.Close();
        return table;
    }
    columns = layout;
    for (std::size_t k = 0; k < layout.size(); ++k) {
        if (layout[k].kind == CsvKind::Text)
            columns[k].textSize = fields[k].size;
    }
    return table;
}

DBIResult GetValues(const TableCursor& table, const std::vector<CsvColumn>& columns,
                    CsvRecord& values) {
    // Each value starts blank and is set only when its field reads as non-blank, so nothing of a
    // previous record survives in a reused list.
    values.assign(columns.size(), CsvValue{});
    std::vector<char> text;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const auto field = static_cast<uint16_t>(k + 1);
        int blank = 0;
        DBIResult r = DBIERR_NONE;
        switch (columns[k].kind) {
        case CsvKind::Text:
            // One char more than the field's size leaves room for the terminator: a field of size
            // 30 gets 31 zeroed chars.
            text.assign(static_cast<std::size_t>(table.fields()[k].size) + 1, '\0');
            r = zdb::DbiGetField(table.cursor(), field, table.buffer(), text.data(), &blank);
            if (!r && !blank)
                values[k] = std::string(text.data());
            break;
        case CsvKind::Int16: {
            int16_t v = 0;
            r = zdb::DbiGetField(table.cursor(), field, table.buffer(), &v, &blank);
            if (!r && !blank)
                values[k] = v;
            break;
        }
        case CsvKind::Double: {
            double v = 0;
            r = zdb::DbiGetField(table.cursor(), field, table.buffer(), &v, &blank);
            if (!r && !blank)
                values[k] = v;
            break;
        }
        case CsvKind::Timestamp: {
            DBITIMESTAMP v = 0;
            r = zdb::DbiGetField(table.cursor(), field, table.buffer(), &v, &blank);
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

DBIResult PutValues(TableCursor& table, const std::vector<CsvColumn>& columns,
                    const CsvRecord& values) {
    // Fields that get no value, because it is blank or the list ends early, stay as this fresh
    // record has them.
    if (const DBIResult r = table.InitRecord())
        return r;
    for (std::size_t k = 0; k < columns.size() && k < values.size(); ++k) {
        const auto field = static_cast<uint16_t>(k + 1);
        const CsvValue& value = values[k];
        if (std::holds_alternative<std::monostate>(value))
            continue; // the record starts blank
        DBIResult r = DBIERR_NONE;
        // The type held by the value, not the column's kind, decides which pointer the engine
        // gets, so a value must hold its column's type.
        if (const auto* text = std::get_if<std::string>(&value)) {
            r = zdb::DbiPutField(table.cursor(), field, table.buffer(), text->c_str());
        } else if (const auto* i = std::get_if<int16_t>(&value)) {
            r = zdb::DbiPutField(table.cursor(), field, table.buffer(), i);
        } else if (const auto* d = std::get_if<double>(&value)) {
            r = zdb::DbiPutField(table.cursor(), field, table.buffer(), d);
        } else if (const auto* s = std::get_if<int64_t>(&value)) {
            const DBITIMESTAMP stamp = *s;
            r = zdb::DbiPutField(table.cursor(), field, table.buffer(), &stamp);
        }
        if (r)
            return r;
    }
    return DBIERR_NONE;
}

bool TableCsvText(hDBIDb db, const std::string& table, const std::vector<CsvColumn>& layout,
                  std::string& text, std::size_t& records, std::string& error) {
    std::vector<CsvColumn> columns;
    TableCursor source = OpenCsvTable(db, table, true, layout, columns, error);
    if (!source)
        return false;
    text = CsvHeaderText(columns);
    records = 0;
    CsvRecord values;
    for (;;) {
        const DBIResult r =
            zdb::DbiGetNextRecord(source.cursor(), dbiNOLOCK, source.buffer(), nullptr);
        // End of table is the normal way out; another non-zero result returns false, with text
        // holding the rows gathered so far.
        if (r == DBIERR_EOF)
            break;
        if (r) {
            // records counts finished rows, so with 41 done a failure names record 42.
            error =
                EngineFailure("Reading record " + std::to_string(records + 1) + " of " + table, r);
            return false;
        }
        if (const DBIResult g = GetValues(source, columns, values)) {
            error =
                EngineFailure("Reading record " + std::to_string(records + 1) + " of " + table, g);
            return false;
        }
        text += CsvRecordText(columns, values);
        ++records;
    }
    return true;
}
