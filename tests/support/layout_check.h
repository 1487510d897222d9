#pragma once

#include "base/record_fields.h"
#include "zeba_engine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

// One field of a stored table layout: its name, kind and text size, which files already
// written hold.
struct StoredField {
    const char* name;
    uint16_t type;
    uint16_t size = 0; // characters, for a text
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

// The layout has the stored fields, in their order.
inline void ExpectStoredLayout(std::span<const DbiFieldSpec> layout,
                               std::span<const StoredField> stored) {
    ASSERT_EQ(layout.size(), stored.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        SCOPED_TRACE(stored[i].name);
        EXPECT_EQ(std::string(layout[i].name), stored[i].name);
        EXPECT_EQ(layout[i].type, stored[i].type);
        EXPECT_EQ(layout[i].size, stored[i].size);
    }
}

// Every field of the layout is bound exactly once, to a member of its kind and of the bytes
// its value takes, and no two fields share or overlap a member of the record: a field added,
// dropped or resized on one side only, or two fields bound to one member, fails here.
template <class Record>
void ExpectBindingMatches(std::span<const DbiFieldSpec> layout,
                          std::span<const FieldBinding<Record>> binding) {
    ASSERT_EQ(binding.size(), layout.size());
    Record record{};
    const auto* first = reinterpret_cast<const unsigned char*>(&record);
    std::vector<std::pair<std::size_t, std::size_t>> spans; // offset and bytes of each member
    for (std::size_t i = 0; i < layout.size(); ++i) {
        SCOPED_TRACE(layout[i].name);
        const auto field = static_cast<uint16_t>(i + 1);
        const auto count = std::count_if(binding.begin(), binding.end(),
                                         [&](const auto& b) { return b.number == field; });
        ASSERT_EQ(count, 1);
        const auto& bound = *std::find_if(binding.begin(), binding.end(),
                                          [&](const auto& b) { return b.number == field; });
        const bool kindHolds = bound.type == layout[i].type ||
                               (bound.type == ZDB_FLD_INT32 && MemberBytesOf(layout[i]) == 4);
        EXPECT_TRUE(kindHolds) << "member kind " << bound.type;
        EXPECT_EQ(bound.bytes, MemberBytesOf(layout[i]));
        const auto* member = static_cast<const unsigned char*>(bound.In(record));
        ASSERT_GE(member, first);
        const auto offset = static_cast<std::size_t>(member - first);
        ASSERT_LE(offset + bound.bytes, sizeof(Record));
        spans.emplace_back(offset, bound.bytes);
    }
    std::sort(spans.begin(), spans.end());
    for (std::size_t k = 1; k < spans.size(); ++k)
        EXPECT_LE(spans[k - 1].first + spans[k - 1].second, spans[k].first)
            << "two fields share a member";
}
