#pragma once

#include "zeba_engine.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

// The binding of a table's fields to the members of the record that holds one of its records
// in memory: one table per record, beside the table's layout, and every read and write of a
// record goes through it. A field added to a layout is then added to its binding only.

// One field bound to one member: the field's number (from 1), the kind of value the member
// holds (ZDB_FLD_TEXT for a character array), the member's bytes and where it lies.
template <class Record>
struct FieldBinding {
    uint16_t number;
    uint16_t type;
    std::size_t bytes;
    void* (*member)(Record&);
    const void* (*constMember)(const Record&);

    void* In(Record& record) const { return member(record); }
    const void* In(const Record& record) const { return constMember(record); }
};

namespace record_fields_detail {

template <class Member>
struct KindOf {
    static_assert(sizeof(Member) == 0, "no field kind holds a member of this type");
};
template <std::size_t N>
struct KindOf<char[N]> {
    static constexpr uint16_t type = ZDB_FLD_TEXT;
};
template <>
struct KindOf<int16_t> {
    static constexpr uint16_t type = ZDB_FLD_INT16;
};
template <>
struct KindOf<int32_t> {
    static constexpr uint16_t type = ZDB_FLD_INT32;
};
template <>
struct KindOf<double> {
    static constexpr uint16_t type = ZDB_FLD_DOUBLE;
};
template <>
struct KindOf<int64_t> {
    static constexpr uint16_t type = ZDB_FLD_TIMESTAMP;
};

template <class Pointer>
struct MemberPointer;
template <class Record, class Member>
struct MemberPointer<Member Record::*> {
    using RecordType = Record;
    using MemberType = Member;
};

// A 32-bit member holds any of the three 32-bit kinds.
constexpr bool KindHolds(uint16_t memberType, uint16_t fieldType) {
    if (memberType == ZDB_FLD_INT32)
        return fieldType == ZDB_FLD_INT32 || fieldType == ZDB_FLD_DATE || fieldType == ZDB_FLD_TIME;
    return memberType == fieldType;
}

constexpr std::size_t NativeBytes(const DbiFieldSpec& field) {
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

} // namespace record_fields_detail

// Field `number` bound to the member: Bind<&LogRecord::level>(2).
template <auto Member>
constexpr auto Bind(uint16_t number) {
    using Pointer = record_fields_detail::MemberPointer<decltype(Member)>;
    using Record = typename Pointer::RecordType;
    using Type = typename Pointer::MemberType;
    return FieldBinding<Record>{
        number,
        record_fields_detail::KindOf<Type>::type,
        sizeof(Type),
        [](Record& record) -> void* { return &(record.*Member); },
        [](const Record& record) -> const void* { return &(record.*Member); },
    };
}

// True when the bindings bind every field of the layout exactly once, each to a member of the
// field's kind and of the bytes its value takes (a text's characters and its terminator).
template <class Record>
constexpr bool BindsLayout(std::span<const FieldBinding<Record>> bindings,
                           std::span<const DbiFieldSpec> layout) {
    if (bindings.size() != layout.size())
        return false;
    for (std::size_t k = 0; k < bindings.size(); ++k) {
        const FieldBinding<Record>& binding = bindings[k];
        if (binding.number < 1 || binding.number > layout.size())
            return false;
        for (std::size_t j = 0; j < k; ++j) {
            if (bindings[j].number == binding.number)
                return false;
        }
        const DbiFieldSpec& field = layout[binding.number - 1];
        if (!record_fields_detail::KindHolds(binding.type, field.type) ||
            binding.bytes != record_fields_detail::NativeBytes(field))
            return false;
    }
    return true;
}

// The binding of each record type, specialised beside its layout.
template <class Record>
inline constexpr std::span<const FieldBinding<Record>> kRecordFields{};

// Hands every bound member of the record, in the binding's order, to put(number, value),
// which returns an engine result; stops at the first failure and returns it.
template <class Record, class Put>
DBIResult PutBoundFields(const Record& record, Put&& put) {
    static_assert(!kRecordFields<Record>.empty(), "the record has no binding");
    for (const FieldBinding<Record>& field : kRecordFields<Record>) {
        if (const DBIResult result = put(field.number, field.In(record)))
            return result;
    }
    return DBIERR_NONE;
}
