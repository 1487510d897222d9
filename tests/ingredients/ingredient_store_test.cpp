// The food table's changes of one food by its exact name, against the engine library: a change
// or a deletion reaches that food alone, and one that finds it gone or changed by another
// copy of the program is refused, said, and leaves the table as it was.
#include "ingredients/core/ingredient_layout.h"
#include "ingredients/ingredient_table.h"
#include "tests/support/case_printer.h"
#include "tests/support/food.h"
#include "tests/support/log_fixture.h"
#include "tests/support/report_recorder.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

ZEBA_PRINT_CASES_BY_NAME

// Every food by name with its protein, which each case changes.
using Proteins = std::map<std::string, double>;

// One row of the test: `before` runs on the second table, `change` on the first, and the remaining
// fields are what must then be true of the result, the flag, the message and the table.
struct StoreCase {
    const char* name;
    // What another copy of the program does first, through a table of its own.
    std::function<bool(IngredientTable& other, Reporter& reporter)> before;
    // The change of "Apple" this copy then makes.
    std::function<bool(IngredientTable& table, Reporter& reporter, bool& changedSince)> change;
    // The expected result of `change`. For a modify, true also requires that the record handed
    // back holds the new name and protein.
    bool stored;
    // Can be true only in removal rows, since the modify rows never pass the flag on.
    bool changedSince;
    const char* said; // a part of the one message, or nullptr for none
    Proteins after;
};

bool Nothing(IngredientTable&, Reporter&) {
    return true;
}

// Remove is given the whole record and not just a name, so this must equal the "Apple" with
// protein 1 that SetUp inserts.
bool RemoveAppleElsewhere(IngredientTable& other, Reporter& reporter) {
    return other.Remove(Food("Apple", 1), reporter);
}

bool ChangeAppleElsewhere(IngredientTable& other, Reporter& reporter) {
    IngRec stored;
    // Raises the protein from 1 to 5, which makes the record that RemoveAppleAsStored offers out
    // of date.
    return other.Modify("Apple", Food("Apple", 5), stored, reporter);
}

// Builds a change that always looks up "Apple"; a different newName makes it a rename. The lambda
// copies the pointer and not the characters, so newName must outlive it, as a string literal does.
std::function<bool(IngredientTable&, Reporter&, bool&)> ModifyApple(const char* newName,
                                                                    double protein) {
    return [=](IngredientTable& table, Reporter& reporter, bool&) {
        IngRec stored;
        const bool ok = table.Modify("Apple", Food(newName, protein), stored, reporter);
        // Checks the record handed back as well as the result; after a refusal the && leaves
        // `stored` unread.
        return ok && std::string(stored.name) == newName && stored.protein == protein;
    };
}

bool RemoveAppleAsStored(IngredientTable& table, Reporter& reporter, bool& changedSince) {
    // Offers the food as SetUp stored it. If the other table has since set the protein to 5, the
    // offered 1 no longer matches and the removal is refused.
    return table.Remove(Food("Apple", 1), reporter, &changedSince);
}

// Two tables open on one database stand for two running copies of the program. Their messages go
// to separate recorders, so those of the change under test can be counted alone.
class IngredientStoreTest : public testing::TestWithParam<StoreCase> {
public:
    void SetUp() override {
        engine.reporter = &setUpBoxes;
        // Skipping in SetUp keeps the test body from running, but TearDown still follows.
        if (!engine.Start())
            GTEST_SKIP() << "the engine library has not been built";
        ASSERT_EQ(zdb::DbiCreateTable(engine.session.database, 0, IngredientTable::kFileName,
                                      "PARADOX", kIngredientFieldCount, kIngredientFields,
                                      kIngredientKeyFields),
                  0);
        ASSERT_TRUE(table.Open(engine.session.database, setUpBoxes));
        // Both tables are open before any food exists, so `other` must find rows that were added
        // through `table`.
        ASSERT_TRUE(other.Open(engine.session.database, setUpBoxes));
        // "Apple pie" begins with "Apple": a search on the name's beginning would find it.
        for (const IngRec& food : {Food("Apple", 1), Food("Apple pie", 2), Food("Banana", 3)}) {
            IngRec stored;
            ASSERT_TRUE(table.Insert(food, stored, setUpBoxes));
        }
        ASSERT_TRUE(setUpBoxes.Boxes().empty());
    }
    // Also runs after a skipped or failed SetUp. The tables close before the engine stops.
    void TearDown() override {
        other.Close();
        table.Close();
        engine.Stop();
    }

    // The whole table through a cursor of its own, from its first record.
    Proteins Read() {
        // A new reader sees what is in the table itself and not what `table` or `other` may hold.
        // If it cannot open, the map stays empty, which no case expects, so the comparison fails.
        Proteins foods;
        IngredientTable reader;
        if (reader.Open(engine.session.database, boxes))
            reader.ReadAll([&](const IngRec& food) { foods[food.name] = food.protein; }, boxes);
        return foods;
    }

    LogEngineFixture engine;
    // Takes the messages of SetUp and of the other copy's step, and must stay empty.
    ReportRecorder setUpBoxes;
    ReportRecorder boxes;
    IngredientTable table;
    IngredientTable other;
};

TEST_P(IngredientStoreTest, ReachesTheFoodOfThatNameAloneOrRefuses) {
    const StoreCase& c = GetParam();
    ASSERT_TRUE(c.before(other, setUpBoxes));
    ASSERT_TRUE(setUpBoxes.Boxes().empty());
    // Starts as false, so a change that never touches the flag reports false.
    bool changedSince = false;
    EXPECT_EQ(c.change(table, boxes, changedSince), c.stored);
    EXPECT_EQ(changedSince, c.changedSince);
    if (c.said) {
        // Has to be an ASSERT, as the next line reads the first text.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Texts()[0].contains(QString::fromUtf8(c.said)))
            << boxes.Texts()[0].toStdString();
    } else {
        // The streamed text is evaluated only when the check fails, and then there is at least one
        // message to index.
        EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts()[0].toStdString();
    }
    // Comparing the whole map also shows that "Apple pie" and "Banana" were left alone.
    EXPECT_EQ(Read(), c.after);
}

// Each row starts from Apple 1, Apple pie 2 and Banana 3. In RemoveOfAFoodChangedKeepsIt, for
// example, the other copy sets Apple to 5, this copy offers Apple 1, the removal is refused with
// the flag set, and Apple 5 remains. Row names become test names, so they must be unique and free
// of blanks.
INSTANTIATE_TEST_SUITE_P(
    ByExactName, IngredientStoreTest,
    testing::Values(StoreCase{"ModifyChangesThatFood",
                              Nothing,
                              ModifyApple("Apple", 7),
                              true,
                              false,
                              nullptr,
                              {{"Apple", 7}, {"Apple pie", 2}, {"Banana", 3}}},
                    StoreCase{"ModifyRenames",
                              Nothing,
                              ModifyApple("Apricot", 7),
                              true,
                              false,
                              nullptr,
                              {{"Apricot", 7}, {"Apple pie", 2}, {"Banana", 3}}},
                    StoreCase{"ModifyOfAFoodGoneTouchesNoOther",
                              RemoveAppleElsewhere,
                              ModifyApple("Apple", 7),
                              false,
                              false,
                              "\"Apple\" is no longer in the food list",
                              {{"Apple pie", 2}, {"Banana", 3}}},
                    StoreCase{"ModifyOntoAnotherNameIsRefused",
                              Nothing,
                              ModifyApple("Banana", 7),
                              false,
                              false,
                              "a food of that name already exists",
                              {{"Apple", 1}, {"Apple pie", 2}, {"Banana", 3}}},
                    StoreCase{"RemoveDeletesThatFood",
                              Nothing,
                              RemoveAppleAsStored,
                              true,
                              false,
                              nullptr,
                              {{"Apple pie", 2}, {"Banana", 3}}},
                    StoreCase{"RemoveOfAFoodGoneTouchesNoOther",
                              RemoveAppleElsewhere,
                              RemoveAppleAsStored,
                              false,
                              true,
                              "\"Apple\" has been changed or deleted since",
                              {{"Apple pie", 2}, {"Banana", 3}}},
                    StoreCase{"RemoveOfAFoodChangedKeepsIt",
                              ChangeAppleElsewhere,
                              RemoveAppleAsStored,
                              false,
                              true,
                              "\"Apple\" has been changed or deleted since",
                              {{"Apple", 5}, {"Apple pie", 2}, {"Banana", 3}}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
