#pragma once

#include "base/record_fields.h"
#include "log/core/log_record.h"
#include "zeba_engine.h"

#include <cstdint>

// The fields of a food log table, in the order the log reads them by number; LogRecord holds
// one record of it in memory.
inline constexpr DbiFieldSpec kLogFields[] = {
    {"FDateTime", ZDB_FLD_TIMESTAMP, 0}, // primary key
    {"Level", ZDB_FLD_INT16, 0},         {"Name", ZDB_FLD_TEXT, 40},
    {"Grams", ZDB_FLD_INT16, 0},         {"Kcal", ZDB_FLD_INT16, 0},
    {"Fat", ZDB_FLD_DOUBLE, 0},          {"Carb", ZDB_FLD_DOUBLE, 0},
    {"Protein", ZDB_FLD_DOUBLE, 0},      {"Vitae", ZDB_FLD_TEXT, kLogVitaeSize},
};
inline constexpr uint16_t kLogFieldCount = sizeof kLogFields / sizeof kLogFields[0];
inline constexpr uint16_t kLogKeyFields = 1;
// The field numbers (from 1) of the two texts.
inline constexpr uint16_t kLogNameField = 3;
inline constexpr uint16_t kLogVitaeField = 9;

// Which member of LogRecord holds each field. Every read and write of a log record goes
// through it.
inline constexpr FieldBinding<LogRecord> kLogRecordFields[] = {
    Bind<&LogRecord::FDateTime>(1), Bind<&LogRecord::level>(2),   Bind<&LogRecord::name>(3),
    Bind<&LogRecord::grams>(4),     Bind<&LogRecord::kcal>(5),    Bind<&LogRecord::fat>(6),
    Bind<&LogRecord::carb>(7),      Bind<&LogRecord::protein>(8), Bind<&LogRecord::vitae>(9),
};
static_assert(BindsLayout<LogRecord>(kLogRecordFields, kLogFields),
              "every log field is bound once, to a member of its kind and size");

template <>
inline constexpr std::span<const FieldBinding<LogRecord>> kRecordFields<LogRecord> =
    kLogRecordFields;
