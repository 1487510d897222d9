#include "log/core/log_layout.h"
#include "log/core/log_record.h"
#include "tests/support/layout_check.h"

#include <gtest/gtest.h>

namespace {

TEST(LogLayoutTest, EveryFieldFitsItsRecordMember) {
    const LayoutMember members[] = {
        {"FDateTime", ZDB_FLD_TIMESTAMP, sizeof LogRecord::FDateTime},
        {"Level", ZDB_FLD_INT16, sizeof LogRecord::level},
        {"Name", ZDB_FLD_TEXT, sizeof LogRecord::name},
        {"Grams", ZDB_FLD_INT16, sizeof LogRecord::grams},
        {"Kcal", ZDB_FLD_INT16, sizeof LogRecord::kcal},
        {"Fat", ZDB_FLD_DOUBLE, sizeof LogRecord::fat},
        {"Carb", ZDB_FLD_DOUBLE, sizeof LogRecord::carb},
        {"Protein", ZDB_FLD_DOUBLE, sizeof LogRecord::protein},
        {"Vitae", ZDB_FLD_TEXT, sizeof LogRecord::vitae},
    };
    ExpectLayoutMatches(kLogFields, members);
    EXPECT_EQ(kLogFieldCount, 9);
    EXPECT_EQ(kLogKeyFields, 1); // the time stamp alone
}

} // namespace
