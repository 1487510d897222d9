#include "ingredients/core/ing_rec.h"
#include "ingredients/core/ingredient_layout.h"
#include "tests/support/layout_check.h"

#include <gtest/gtest.h>

namespace {

TEST(IngredientLayoutTest, EveryFieldFitsItsRecordMember) {
    const LayoutMember members[] = {
        {"Name", ZDB_FLD_TEXT, sizeof IngRec::name},
        {"Category", ZDB_FLD_TEXT, sizeof IngRec::category},
        {"Fat", ZDB_FLD_DOUBLE, sizeof IngRec::fat},
        {"Carb", ZDB_FLD_DOUBLE, sizeof IngRec::carb},
        {"Protein", ZDB_FLD_DOUBLE, sizeof IngRec::protein},
        {"Vitae", ZDB_FLD_TEXT, sizeof IngRec::vitae},
        {"PQList", ZDB_FLD_TEXT, sizeof IngRec::pqList},
        {"PencePerKcal", ZDB_FLD_DOUBLE, sizeof IngRec::pencePerKcal},
    };
    ExpectLayoutMatches(kIngredientFields, members);
    EXPECT_EQ(kIngredientFieldCount, 8);
    EXPECT_EQ(kIngredientKeyFields, 1); // the name alone
}

} // namespace
