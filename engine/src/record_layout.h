#pragma once

#include "engine/src/statement.h"
#include "zeba_engine.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zeba::engine {

struct Field {
    std::string name;
    uint16_t type = 0;
    uint16_t size = 0;   // bytes of text, for ZDB_FLD_TEXT
    uint16_t offset = 0; // of the flag byte
    uint16_t length = 0; // flag byte and native value
};

// A field value as SQLite holds it: blank, integer, double or text.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

// The fields of a table and where each lies in a record buffer.
class RecordLayout {
public:
    static constexpr uint16_t kMaxFields = 255;
    static constexpr uint16_t kMaxTextSize = 4000;
    static constexpr uint32_t kMaxRecordBytes = 0xFFFF; // a buffer size is 16 bits

    RecordLayout() = default;
    // Checks the fields (names, types, sizes, key count) and places them; throws
    // DBIERR_INVALID_PARAM naming the first bad field.
    RecordLayout(std::vector<Field> fields, uint16_t keyCount);

    const std::vector<Field>& fields() const { return m_fields; }
    uint16_t fieldCount() const { return static_cast<uint16_t>(m_fields.size()); }
    uint16_t keyCount() const { return m_keyCount; }
    uint16_t bufferSize() const { return m_bufferSize; }
    const Field& field(uint16_t index) const { return m_fields[index]; }

    static bool blank(const Field& field, const uint8_t* buffer) {
        return buffer[field.offset] == 0;
    }
    // Native value <-> record buffer.
    void put(const Field& field, uint8_t* buffer, const void* value) const;
    void get(const Field& field, const uint8_t* buffer, void* value) const;

    // Copies a record buffer's values: each text up to its terminator, so that a wide text
    // field costs what its text takes, not its size. What lies beyond a terminator is never
    // read.
    void copyUsed(const uint8_t* from, uint8_t* to) const;

    // Record buffer <-> SQL. bind keeps pointers into buffer, which must outlive the step.
    void bind(Statement& statement, int index, const Field& field, const uint8_t* buffer) const;
    void read(const Statement& statement, int column, const Field& field, uint8_t* buffer) const;

    SqlValue value(const Field& field, const uint8_t* buffer) const;
    // The first count key fields of a record buffer.
    std::vector<SqlValue> key(const uint8_t* buffer, uint16_t count) const;

    // The name of the first blank key field, or empty when the key is complete.
    std::string blankKeyField(const uint8_t* buffer) const;

    static const char* sqlType(uint16_t fieldType);
    static uint16_t nativeSize(uint16_t fieldType, uint16_t size);

private:
    std::vector<Field> m_fields;
    uint16_t m_keyCount = 0;
    uint16_t m_bufferSize = 0;
};

void bindValue(Statement& statement, int index, const SqlValue& value);

} // namespace zeba::engine
