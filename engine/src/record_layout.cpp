/*
 * Places the fields of a table in a flat record buffer and moves values between that buffer,
 * native variables and SQLite. A field is one flag byte, 0 for blank, and behind it the native
 * value without alignment. The constructor checks the fields and computes the offsets; the buffer
 * methods rely on them and check no bounds themselves. Toward SQL an empty text counts as blank
 * even when its flag is set.
 */
#include "engine/src/record_layout.h"

#include "engine/src/error_info.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace zeba::engine {
namespace {

// Values start one byte behind an arbitrary offset, so they are copied out; reading through a cast
// pointer would break the alignment rules.
template <typename T>
T load(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T>
void store(uint8_t* p, T value) {
    std::memcpy(p, &value, sizeof value);
}

} // namespace

// The size matters for text alone, which takes one byte more for its terminator. A result of 0
// means an unknown type, and the constructor tests for it that way.
uint16_t RecordLayout::nativeSize(uint16_t fieldType, uint16_t size) {
    switch (fieldType) {
    case ZDB_FLD_TEXT:
        return static_cast<uint16_t>(size + 1);
    case ZDB_FLD_INT16:
        return 2;
    case ZDB_FLD_INT32:
    case ZDB_FLD_DATE:
    case ZDB_FLD_TIME:
        return 4;
    case ZDB_FLD_DOUBLE:
    case ZDB_FLD_TIMESTAMP:
        return 8;
    default:
        return 0;
    }
}

// checkSchema compares these words with the column types found in a file, so a changed word makes
// existing tables count as damaged.
const char* RecordLayout::sqlType(uint16_t fieldType) {
    switch (fieldType) {
    case ZDB_FLD_TEXT:
        return "TEXT";
    case ZDB_FLD_DOUBLE:
        return "REAL";
    default:
        return "INTEGER";
    }
}

// An INT32, a TEXT of size 10 and a DOUBLE get the lengths 1+4=5, 1+11=12 and 1+8=9, so the
// offsets are 0, 5 and 17 and the buffer takes 26 bytes.
RecordLayout::RecordLayout(std::vector<Field> fields, uint16_t keyCount)
    : m_fields(std::move(fields)), m_keyCount(keyCount) {
    if (m_fields.empty() || m_fields.size() > kMaxFields) {
        fail(DBIERR_INVALID_PARAM, "A table has 1 to 255 fields");
    }
    if (keyCount < 1 || keyCount > m_fields.size()) {
        fail(DBIERR_INVALID_PARAM, "The primary key needs 1 to all of the fields");
    }
    uint32_t offset = 0;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        Field& f = m_fields[i];
        // A field without a name is reported by its position, such as "#3".
        const std::string label = f.name.empty() ? "#" + std::to_string(i + 1) : f.name;
        if (f.name.empty() || f.name.size() > DBIMAXNAMELEN) {
            fail(DBIERR_INVALID_PARAM, "A field name has 1 to 31 characters", label);
        }
        // The comparison ignores letter case: "Id" and "ID" are the same name.
        for (size_t j = 0; j < i; ++j) {
            if (strcasecmp(m_fields[j].name.c_str(), f.name.c_str()) == 0) {
                fail(DBIERR_INVALID_PARAM, "Two fields have the same name", label);
            }
        }
        // The 1 only keeps the result for text above 0; the other types ignore it.
        if (nativeSize(f.type, 1) == 0) {
            fail(DBIERR_INVALID_PARAM, "Unknown field type", label);
        }
        if (f.type == ZDB_FLD_TEXT) {
            if (f.size < 1 || f.size > kMaxTextSize) {
                fail(DBIERR_INVALID_PARAM, "A text field holds 1 to 4000 characters", label);
            }
        } else {
            f.size = 0;
        }
        // The cast loses nothing, as the check below has held the sum of the earlier fields to
        // 65535. The running sum has 32 bits so that an overflow is seen before it is narrowed.
        f.offset = static_cast<uint16_t>(offset);
        f.length = static_cast<uint16_t>(1 + nativeSize(f.type, f.size));
        offset += f.length;
        if (offset > kMaxRecordBytes) {
            fail(DBIERR_INVALID_PARAM, "A record takes at most 65535 bytes", label);
        }
    }
    m_bufferSize = static_cast<uint16_t>(offset);
}

// Clearing the whole field first makes a null value blank and leaves no rest of a longer earlier
// text behind a shorter new one.
void RecordLayout::put(const Field& f, uint8_t* buffer, const void* value) const {
    uint8_t* p = buffer + f.offset;
    std::memset(p, 0, f.length);
    if (value == nullptr) {
        return;
    }
    switch (f.type) {
    case ZDB_FLD_TEXT: {
        const auto* text = static_cast<const char*>(value);
        // At most one byte more than fits is looked at: enough to show that the text is too long,
        // without searching a long one for its end.
        const std::string_view all(text, strnlen(text, f.size + 1u));
        const size_t n = utf8Cut(all, f.size);
        if (n == 0) {
            return; // the empty text is blank
        }
        std::memcpy(p + 1, text, n);
        break;
    }
    case ZDB_FLD_INT16:
        std::memcpy(p + 1, value, 2);
        break;
    case ZDB_FLD_INT32:
    case ZDB_FLD_DATE:
    case ZDB_FLD_TIME:
        std::memcpy(p + 1, value, 4);
        break;
    default:
        std::memcpy(p + 1, value, 8);
        break;
    }
    p[0] = 1;
}

// In a text field of size 10, "abc" costs 2+3=5 bytes instead of 12. The target keeps its old
// bytes behind the terminator, so two buffers with equal values may still differ byte by byte.
void RecordLayout::copyUsed(const uint8_t* from, uint8_t* to) const {
    for (const Field& f : m_fields) {
        const uint8_t* p = from + f.offset;
        std::size_t n = f.length;
        if (f.type == ZDB_FLD_TEXT) {
            // The flag, the text and its terminator; a blank text is its flag and a zero.
            n = p[0] ? 2 + strnlen(reinterpret_cast<const char*>(p + 1), f.size) : 2;
            n = std::min<std::size_t>(n, f.length);
        }
        std::memcpy(to + f.offset, p, n);
    }
}

// For text the caller's memory must hold size + 1 bytes. A blank number comes out as 0, so only
// blank() tells it from a stored 0.
void RecordLayout::get(const Field& f, const uint8_t* buffer, void* value) const {
    const uint8_t* p = buffer + f.offset;
    if (f.type == ZDB_FLD_TEXT) {
        const size_t n = p[0] ? strnlen(reinterpret_cast<const char*>(p + 1), f.size) : 0;
        std::memcpy(value, p + 1, n);
        static_cast<char*>(value)[n] = '\0';
        return;
    }
    if (p[0]) {
        std::memcpy(value, p + 1, f.length - 1u);
    } else {
        std::memset(value, 0, f.length - 1u);
    }
}

// Parameters count from 1. A blank field becomes NULL, which the NOT NULL key columns of the
// record table refuse.
void RecordLayout::bind(Statement& st, int index, const Field& f, const uint8_t* buffer) const {
    const uint8_t* p = buffer + f.offset;
    if (p[0] == 0) {
        st.bindNull(index);
        return;
    }
    switch (f.type) {
    case ZDB_FLD_TEXT: {
        const auto* text = reinterpret_cast<const char*>(p + 1);
        const size_t n = strnlen(text, f.size);
        // A set flag with an empty text can come from read, which keeps an empty text of the file
        // as it is; it is bound as NULL like in value().
        if (n == 0) {
            st.bindNull(index);
        } else {
            st.bind(index, std::string_view(text, n));
        }
        break;
    }
    case ZDB_FLD_INT16:
        st.bind(index, static_cast<int64_t>(load<int16_t>(p + 1)));
        break;
    case ZDB_FLD_INT32:
    case ZDB_FLD_DATE:
    case ZDB_FLD_TIME:
        st.bind(index, static_cast<int64_t>(load<int32_t>(p + 1)));
        break;
    case ZDB_FLD_DOUBLE:
        st.bind(index, load<double>(p + 1));
        break;
    default:
        st.bind(index, load<int64_t>(p + 1));
        break;
    }
}

// Columns count from 0, unlike the parameters of bind.
void RecordLayout::read(const Statement& st, int column, const Field& f, uint8_t* buffer) const {
    uint8_t* p = buffer + f.offset;
    // One value object per column instead of a type call and a value call: the scan reads
    // every column of every record through here. Used on this thread only.
    sqlite3_value* v = sqlite3_column_value(st.handle(), column);
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        std::memset(p, 0, f.length);
        return;
    }
    p[0] = 1;
    switch (f.type) {
    case ZDB_FLD_TEXT: {
        // The text is fetched before its byte count, since fetching may convert the value and the
        // count must be that of the converted form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const std::string_view all(text ? text : "", sqlite3_value_bytes(v));
        const size_t n = utf8Cut(all, f.size);
        std::memcpy(p + 1, all.data(), n);
        // Only the terminator is written; older bytes may remain behind it, and the other methods
        // stop before them.
        p[1 + n] = '\0';
        break;
    }
    case ZDB_FLD_INT16:
        store(p + 1, static_cast<int16_t>(sqlite3_value_int(v)));
        break;
    case ZDB_FLD_INT32:
    case ZDB_FLD_DATE:
    case ZDB_FLD_TIME:
        store(p + 1, static_cast<int32_t>(sqlite3_value_int(v)));
        break;
    case ZDB_FLD_DOUBLE:
        store(p + 1, sqlite3_value_double(v));
        break;
    default:
        store(p + 1, static_cast<int64_t>(sqlite3_value_int64(v)));
        break;
    }
}

// Follows the same blank rules as bind but copies the text, so the result may outlive the buffer.
SqlValue RecordLayout::value(const Field& f, const uint8_t* buffer) const {
    const uint8_t* p = buffer + f.offset;
    if (p[0] == 0) {
        return {};
    }
    switch (f.type) {
    case ZDB_FLD_TEXT: {
        const auto* text = reinterpret_cast<const char*>(p + 1);
        const size_t n = strnlen(text, f.size);
        if (n == 0) {
            return {};
        }
        return std::string(text, n);
    }
    case ZDB_FLD_INT16:
        return static_cast<int64_t>(load<int16_t>(p + 1));
    case ZDB_FLD_INT32:
    case ZDB_FLD_DATE:
    case ZDB_FLD_TIME:
        return static_cast<int64_t>(load<int32_t>(p + 1));
    case ZDB_FLD_DOUBLE:
        return load<double>(p + 1);
    default:
        return load<int64_t>(p + 1);
    }
}

// Key fields are the first fields of a table, so the position in the key is also the field index.
// The count must not exceed the number of fields.
std::vector<SqlValue> RecordLayout::key(const uint8_t* buffer, uint16_t count) const {
    std::vector<SqlValue> values;
    values.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        values.push_back(value(m_fields[i], buffer));
    }
    return values;
}

// Asking value() instead of the flag also catches an empty text whose flag is set. The constructor
// refuses empty names, so an empty result can only mean a complete key.
std::string RecordLayout::blankKeyField(const uint8_t* buffer) const {
    for (uint16_t i = 0; i < m_keyCount; ++i) {
        if (std::holds_alternative<std::monostate>(value(m_fields[i], buffer))) {
            return m_fields[i].name;
        }
    }
    return {};
}

// A text is bound without a copy: the value must stay unchanged until the statement has been
// stepped. The empty alternative becomes NULL.
void bindValue(Statement& st, int index, const SqlValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) {
        st.bind(index, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        st.bind(index, *d);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        st.bind(index, std::string_view(*s));
    } else {
        st.bindNull(index);
    }
}

} // namespace zeba::engine
