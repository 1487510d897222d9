/*
 * Checks the stored layout of the ingredient table against eight fields written out here, by name,
 * type and text width, and then that each is bound to a fitting member of IngRec.
 */
#include "ingredients/core/ing_rec.h"
#include "ingredients/core/ingredient_layout.h"
#include "tests/support/layout_check.h"

#include <gtest/gtest.h>

namespace {

TEST(IngredientLayoutTest, EveryFieldFitsItsRecordMember) {
    const StoredField stored[] = {
        {"Name", ZDB_FLD_TEXT, 40},   {"Category", ZDB_FLD_TEXT, 7},
        {"Fat", ZDB_FLD_DOUBLE},      {"Carb", ZDB_FLD_DOUBLE},
        {"Protein", ZDB_FLD_DOUBLE},  {"Vitae", ZDB_FLD_TEXT, 255},
        {"PQList", ZDB_FLD_TEXT, 49}, {"PencePerKcal", ZDB_FLD_DOUBLE},
    };
    ExpectStoredLayout(kIngredientFields, stored);
    ExpectBindingMatches<IngRec>(kIngredientFields, kIngredientRecordFields);
    EXPECT_EQ(kIngredientFieldCount, 8);
    EXPECT_EQ(kIngredientKeyFields, 1); // the name alone
}

} // namespace
