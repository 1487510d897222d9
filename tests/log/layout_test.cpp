/*
 * Checks the nine stored fields of a log record, by name, type and text width, against the list
 * written out here, and then that each is bound to a fitting member of LogRecord.
 */
#include "log/core/log_layout.h"
#include "log/core/log_record.h"
#include "tests/support/layout_check.h"

#include <gtest/gtest.h>

namespace {

TEST(LogLayoutTest, EveryFieldFitsItsRecordMember) {
    const StoredField stored[] = {
        {"FDateTime", ZDB_FLD_TIMESTAMP}, {"Level", ZDB_FLD_INT16},
        {"Name", ZDB_FLD_TEXT, 40},       {"Grams", ZDB_FLD_INT16},
        {"Kcal", ZDB_FLD_INT16},          {"Fat", ZDB_FLD_DOUBLE},
        {"Carb", ZDB_FLD_DOUBLE},         {"Protein", ZDB_FLD_DOUBLE},
        {"Vitae", ZDB_FLD_TEXT, 1000},
    };
    ExpectStoredLayout(kLogFields, stored);
    ExpectBindingMatches<LogRecord>(kLogFields, kLogRecordFields);
    EXPECT_EQ(kLogFieldCount, 9);
    EXPECT_EQ(kLogKeyFields, 1); // the time stamp alone
}

} // namespace
