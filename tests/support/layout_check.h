#pragma once

#include "zeba_engine.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <span>
#include <string>

// One field of a table layout as its in-memory record holds it.
struct LayoutMember {
    const char* name;
    uint16_t type;
    std::size_t bytes; // sizeof the record's member
};

// The bytes a field of the layout takes in a record held in memory.
inline std::size_t MemberBytesOf(const DbiFieldSpec& field) {
    switch (field.type) {
    case ZDB_FLD_TEXT:
        return std::size_t{field.size} + 1; // the terminator
    case ZDB_FLD_INT16:
        return sizeof(int16_t);
    case ZDB_FLD_INT32:
    case ZDB_FLD_DATE:
    case ZDB_FLD_TIME:
        return sizeof(int32_t);
    case ZDB_FLD_DOUBLE:
        return sizeof(double);
    case ZDB_FLD_TIMESTAMP:
        return sizeof(int64_t);
    default:
        return 0;
    }
}

// Every field of the layout, in its order, matches the record member of that name in type
// and in size; a field added, dropped or resized on one side only fails here.
inline void ExpectLayoutMatches(std::span<const DbiFieldSpec> layout,
                                std::span<const LayoutMember> members) {
    ASSERT_EQ(layout.size(), members.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        SCOPED_TRACE(members[i].name);
        EXPECT_EQ(std::string(layout[i].name), members[i].name);
        EXPECT_EQ(layout[i].type, members[i].type);
        EXPECT_EQ(MemberBytesOf(layout[i]), members[i].bytes);
    }
}
