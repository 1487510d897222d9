/*
 * Checks the rules behind the ingredient grid and its details dialog on plain values, without
 * opening a window. Fast code is held against a slow model: the sort against an insertion from the
 * end, the number texts against printf. The form tests follow the path of an edit: cells fill the
 * form, vitae entries are added, the numbers are checked, a record is built and the grid's cells
 * are made from both. Random rows and values use fixed seeds, so a failure can be repeated with
 * the same library.
 */
#include "base/c_format.h"
#include "base/text_fields.h"
#include "ingredients/core/ingredient_find.h"
#include "ingredients/core/ingredient_form.h"
#include "ingredients/core/ingredient_sort.h"
#include "ingredients/core/ingredient_values.h"
#include "tests/support/case_printer.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

ZEBA_PRINT_CASES_BY_NAME

IngRec Rec(const char* name, double protein = 0, double carb = 0, double fat = 0,
           double pence = 0) {
    // The numbers are passed in the order of sort keys 1 to 4, after the name as key 0. The name
    // is a fixed character field, so it is copied in and cannot be assigned.
    IngRec rec;
    CopyToField(rec.name, name);
    rec.protein = protein;
    rec.carb = carb;
    rec.fat = fat;
    rec.pencePerKcal = pence;
    return rec;
}

// The sort returns row numbers and leaves the rows where they are; this turns the numbers into
// names for easy comparison.
std::vector<std::string> NamesInOrder(const std::vector<IngRec>& rows, int key) {
    std::vector<std::string> names;
    for (int index : SortedRowOrder(rows, key))
        names.emplace_back(rows[index].name);
    return names;
}

// The collection the sort once filled: each record inserted after the last one, from the end,
// that is not greater than it.
std::vector<int> InsertionOrder(const std::vector<IngRec>& rows, int key) {
    // Strictly less, so equal records never pass each other. The names are wrapped in views
    // because comparing the character arrays directly would compare addresses.
    auto less = [&](const IngRec& a, const IngRec& b) {
        switch (key) {
        case 0:
            return std::string_view(a.name) < std::string_view(b.name);
        case 1:
            return a.protein < b.protein;
        case 2:
            return a.carb < b.carb;
        case 3:
            return a.fat < b.fat;
        default:
            return a.pencePerKcal < b.pencePerKcal;
        }
    };
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // For the keys 5, 1, 5, 1 the order grows as 0, then 1 0, then 1 0 2, then 1 3 0 2: each
        // row stops behind its equals. The position is taken anew for each row, since an insertion
        // invalidates the iterator.
        auto at = order.end();
        // The start is tested first, because the element before it must not be read.
        while (at != order.begin() && less(rows[i], rows[*(at - 1)]))
            --at;
        order.insert(at, i);
    }
    return order;
}

// --- Sorting ---------------------------------------------------------------------------------

TEST(SortTest, NamesInByteOrderWithShorterFirst) {
    // Capitals have lower byte values than small letters, so Banana comes before apple, and APPLE
    // before Apple at the second letter. A name that begins another one sorts ahead of it.
    const std::vector<IngRec> rows = {Rec("Apple pie"), Rec("apple"), Rec("Apple"), Rec("APPLE"),
                                      Rec("Banana")};
    EXPECT_EQ(NamesInOrder(rows, 0),
              (std::vector<std::string>{"APPLE", "Apple", "Apple pie", "Banana", "apple"}));
}

// Sorting by protein gives A and B before D and C: within 1 and within 5 the earlier row stays
// first, so sorting again does not shuffle equal foods.
TEST(SortTest, EqualKeysKeepTheirRowOrder) {
    const std::vector<IngRec> rows = {Rec("D", 5), Rec("A", 1), Rec("C", 5), Rec("B", 1)};
    EXPECT_EQ(NamesInOrder(rows, 1), (std::vector<std::string>{"A", "B", "D", "C"}));
}

// A missing cost is stored as 0 and is therefore the lowest; B and D tie on it and keep their row
// order.
TEST(SortTest, CostPutsFoodsWithoutACostFirst) {
    const std::vector<IngRec> rows = {Rec("A", 0, 0, 0, 0.02), Rec("B"), Rec("C", 0, 0, 0, 0.01),
                                      Rec("D")};
    EXPECT_EQ(NamesInOrder(rows, 4), (std::vector<std::string>{"B", "D", "C", "A"}));
}

// Valid keys are 0 to 4. Any other gives an empty result and not the unchanged order, so a caller
// must not take the result to have one entry for each row.
TEST(SortTest, KeyOutOfRangeGivesNoOrderAndEmptyListSortsToEmpty) {
    EXPECT_TRUE(SortedRowOrder({Rec("A")}, 5).empty());
    EXPECT_TRUE(SortedRowOrder({Rec("A")}, -1).empty());
    EXPECT_TRUE(SortedRowOrder({}, 0).empty());
}

// Many equal keys, names that differ in case, and every key: the stable sort must give row for
// row what the insertion from the end gave.
TEST(SortTest, SameRowsAsInsertionFromTheEnd) {
    std::mt19937 random(11);
    // Seven values over 600 rows leave about 86 rows to each value, so an unstable sort would
    // hardly go unnoticed.
    std::uniform_int_distribution<int> small(0, 6);
    const char* stems[] = {"apple", "Apple", "APPLE", "Apple pie", "b", "B", "", "zz"};
    // The upper bound is the last index of the eight stems and has to follow when one is added or
    // removed.
    std::uniform_int_distribution<int> stem(0, 7);
    std::vector<IngRec> rows;
    rows.reserve(600);
    for (int i = 0; i < 600; ++i)
        rows.push_back(Rec(stems[stem(random)], small(random) * 0.5, small(random), small(random),
                           small(random) * 0.001));
    for (int key = 0; key < kSortKeyCount; ++key)
        EXPECT_EQ(SortedRowOrder(rows, key), InsertionOrder(rows, key)) << "key " << key;
}

// A key out of range gives an empty text and not a null pointer, so it can go straight into a
// message.
TEST(SortTest, KeyNamesOfTheMessages) {
    EXPECT_STREQ(SortKeyName(0), "Name");
    EXPECT_STREQ(SortKeyName(2), "Carbohydrate");
    EXPECT_STREQ(SortKeyName(4), "Cost per Kc");
    EXPECT_STREQ(SortKeyName(5), "");
}

// --- Grid formats ----------------------------------------------------------------------------

// The grid's number texts are made without printf for speed; they must be printf's texts.
TEST(GridFormatTest, SameTextsAsPrintf) {
    // Values on which a shortcut easily differs from printf. 2.675 is stored slightly below its
    // written value and prints as 2.67, though multiplying by 100 gives exactly 267.5 and would
    // round up. -0.001 keeps its sign as -0.00, and 1e6 outgrows the width of six.
    std::vector<double> values = {0,      -0.0, 0.005,   0.015, 0.125, 2.675,     1.005, 99.995,
                                  -0.001, 1e-7, 123.456, 1e6,   -12.5, 0.0123456, 100,   0.04999};
    std::mt19937 random(3);
    std::uniform_real_distribution<double> any(-200, 200);
    values.reserve(values.size() + 4000);
    for (int i = 0; i < 2000; ++i)
        values.push_back(any(random));
    for (int i = 0; i < 2000; ++i)
        values.push_back(static_cast<double>(random() % 100000) / 1000); // ties of three decimals
    for (double v : values) {
        EXPECT_EQ(NutrientText(v), CFormat("%6.2f", v)) << v;
        EXPECT_EQ(KcFatPercentText(v), CFormat("%5.1f", v)) << v;
        // The cost text is empty for zero and for negative values, so a food without a cost shows
        // a blank cell.
        EXPECT_EQ(GridPencePerKcalText(v), v > 0 ? CFormat("%6.5f", v) : std::string()) << v;
    }
}

// --- Finding ---------------------------------------------------------------------------------

struct MatchCase {
    const char* name;
    const char* food;
    const char* text;
    bool matches;
};

class MatchTest : public testing::TestWithParam<MatchCase> {};

// Only the typed text is folded beforehand. The name is passed as it stands, so the matching
// itself must ignore its case.
TEST_P(MatchTest, Matches) {
    EXPECT_EQ(NameMatches(GetParam().food, FindFolded(GetParam().text)), GetParam().matches);
}

// Only a to z are folded. The small è ends in byte a8 and the capital in 88, so they differ, while
// the letters around them still match in either case. Blanks count as characters, which is why
// "applepie" is not found in "Apple pie".
INSTANTIATE_TEST_SUITE_P(
    Rule, MatchTest,
    testing::Values(MatchCase{"AnywhereAnyCase", "Baked Apple Pie", "apple", true},
                    MatchCase{"WholeName", "Apple", "APPLE", true},
                    MatchCase{"NotContiguous", "Apple pie", "applepie", false},
                    MatchCase{"Digits", "Milk 2%", "k 2%", true},
                    // Letters beyond a to z are compared as they are.
                    MatchCase{"AccentSameCase", "Cr\xc3\xa8me", "cr\xc3\xa8me", true},
                    MatchCase{"AccentOtherCase", "CR\xc3\x88ME", "cr\xc3\xa8me", false},
                    MatchCase{"LongerThanName", "Fig", "figs", false}),
    [](const auto& test) { return std::string(test.param.name); });

// The start row is itself searched, so going on after a hit in row 0 means starting at 1, which
// gives row 2. From row 3 the answer is -1 although earlier rows match, and a negative start
// counts as 0.
TEST(FindTest, FromAStartRowWithoutWrapping) {
    const std::vector<std::string> names = {"Apple", "Pear", "Apple pie", "Plum"};
    auto nameOf = [&](int row) { return std::string_view(names[row]); };
    const std::string text = FindFolded("apple");
    EXPECT_EQ(text, "APPLE");
    EXPECT_EQ(FindMatchingRow(nameOf, 4, 0, text), 0);
    EXPECT_EQ(FindMatchingRow(nameOf, 4, 1, text), 2);
    EXPECT_EQ(FindMatchingRow(nameOf, 4, 3, text), -1);
    EXPECT_EQ(FindMatchingRow(nameOf, 4, -1, text), 0);
}

// --- The details dialog's form ---------------------------------------------------------------

TEST(FormTest, EditSelectsTheCategoryAppendingAMissingOne) {
    IngredientForm form;
    IngredientCells cells;
    cells.name = "Apple";
    cells.category = "ZZFRUIT";
    cells.vitae = "C 5,B1 0.1,";
    cells.pqList = "100 ,  ,50 , , ,";
    // The repeated FRUIT is merged first, so the missing ZZFRUIT is appended at index 2. The vitae
    // text is split at its commas and sorted, whereas the portions keep their order and blanks,
    // since their position has a meaning.
    FillFormForEdit(form, cells, {"FRUIT", "VEG", "FRUIT"}, {"C", "B1"});
    EXPECT_EQ(form.categories, (std::vector<std::string>{"FRUIT", "VEG", "ZZFRUIT"}));
    EXPECT_EQ(form.categorySelected, 2);
    EXPECT_EQ(form.vitae, (std::vector<std::string>{"B1 0.1", "C 5"}));
    EXPECT_EQ(form.portions[0], "100 ");
    EXPECT_EQ(form.portions[1], "  ");
    EXPECT_EQ(form.portions[2], "50 ");

    // The same form is filled again to show that the former category does not linger.
    FillFormForEdit(form, IngredientCells{}, {"FRUIT"}, {});
    EXPECT_EQ(form.categorySelected, -1);
    EXPECT_EQ(form.categoryText, "");
}

TEST(FormTest, InsertStartsWithZeros) {
    IngredientForm form;
    // Leftovers from an earlier use of the form, which the fill has to clear; a fresh form would
    // not show that.
    form.name = "left over";
    form.vitae = {"C 1"};
    FillFormForInsert(form, {"FRUIT"}, {"C"});
    EXPECT_EQ(form.name, "");
    EXPECT_EQ(form.fat, "0.00");
    EXPECT_EQ(form.pencePerKcal, "0.00");
    EXPECT_TRUE(form.vitae.empty());
    EXPECT_EQ(form.categorySelected, -1);
}

struct AddCase {
    const char* name;
    const char* code;
    const char* amount;
    // Ignored, Repeated and NotANumber must all leave the list as it was; the entry is empty in
    // those cases.
    VitaeAdd result;
    const char* entry; // what the list holds afterwards besides "C 5"
};

class VitaeAddTest : public testing::TestWithParam<AddCase> {};

// The list is compared as a whole after each attempt, so a refused entry that still changed it
// would be noticed.
TEST_P(VitaeAddTest, Adds) {
    std::vector<std::string> entries = {"C 5"};
    EXPECT_EQ(AddVitaeEntry(entries, GetParam().code, GetParam().amount), GetParam().result);
    std::vector<std::string> expected = {"C 5"};
    if (*GetParam().entry != '\0') {
        expected.emplace_back(GetParam().entry);
        // New entries are put in sorted order and not at the end, so the expected list is sorted
        // too.
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(entries, expected);
}

// Code and amount are cut to four and six characters before they are stored: VITB12 becomes VITB,
// and 1.23456789 becomes 1.2345. 1e309 fits the six characters but is beyond the largest double,
// about 1.8e308, so it is refused as no number.
INSTANTIATE_TEST_SUITE_P(
    Entries, VitaeAddTest,
    testing::Values(AddCase{"Added", "FE", "1.5", VitaeAdd::Added, "FE 1.5"},
                    AddCase{"CodeCutToFour", "VITB12", "2", VitaeAdd::Added, "VITB 2"},
                    AddCase{"AmountCutToSix", "FE", "1.23456789", VitaeAdd::Added, "FE 1.2345"},
                    AddCase{"ZeroAmount", "FE", "0", VitaeAdd::Ignored, ""},
                    AddCase{"NegativeAmount", "FE", "-1", VitaeAdd::Ignored, ""},
                    AddCase{"BlankCode", "  ", "1", VitaeAdd::Ignored, ""},
                    AddCase{"Repeated", "C", "7", VitaeAdd::Repeated, ""},
                    AddCase{"Overflow", "FE", "1e309", VitaeAdd::NotANumber, ""},
                    AddCase{"TwoSigns", "FE", "+-5", VitaeAdd::NotANumber, ""},
                    AddCase{"NotANumberAtAll", "FE", "nan", VitaeAdd::NotANumber, ""},
                    // A repeat is the same code, not one that begins like it.
                    AddCase{"CodeBeginningLikeAnother", "CALCIUM", "7", VitaeAdd::Added, "CALC 7"}),
    [](const auto& test) { return std::string(test.param.name); });

struct FormNumberCase {
    const char* name;
    const char* protein;
    const char* carb;
    const char* fat;
    const char* cost;
    // The field the message must name, or no value when the whole form is acceptable.
    std::optional<FormNumberProblem::Field> refused;
};

class FormNumbersTest : public testing::TestWithParam<FormNumberCase> {};

// What the six-character fields can hold is checked before a store: an infinity would be
// stored, exported as "inf" and refused by every import after.
TEST_P(FormNumbersTest, AreRefusedUnlessFiniteAndInTheFieldsRange) {
    IngredientForm form;
    form.protein = GetParam().protein;
    form.carb = GetParam().carb;
    form.fat = GetParam().fat;
    form.costPerKilo = GetParam().cost;
    const std::optional<FormNumberProblem> problem = CheckFormNumbers(form);
    // Ends the test when one side has a problem and the other has none, before either optional is
    // read.
    ASSERT_EQ(problem.has_value(), GetParam().refused.has_value());
    if (problem) {
        EXPECT_EQ(problem->field, *GetParam().refused);
        EXPECT_NE(problem->message.find("is not a number from"), std::string::npos);
    }
}

// Blank fields count as zero and a negative zero passes. "9e99" is finite and only four characters
// long, yet outside the field's range. When both protein and carb are bad, protein is reported
// because it comes first in the dialog.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormNumbersTest,
    testing::Values(
        FormNumberCase{"Plain", "12.5", "0.00", "3", "1.20", std::nullopt},
        FormNumberCase{"BlankIsZero", "", " ", "0", "", std::nullopt},
        FormNumberCase{"NegativeZero", "-0", "0", "0", "0", std::nullopt},
        FormNumberCase{"Overflow", "1", "2", "1e309", "", FormNumberProblem::Field::Fat},
        FormNumberCase{"BeyondTheField", "9e99", "2", "3", "", FormNumberProblem::Field::Protein},
        FormNumberCase{"TwoSigns", "1", "+-5", "3", "", FormNumberProblem::Field::Carb},
        FormNumberCase{"TextAfter", "1", "2", "3", "4 pounds",
                       FormNumberProblem::Field::CostPerKilo},
        FormNumberCase{"FirstInTheDialogsOrder", "inf", "nan", "3", "",
                       FormNumberProblem::Field::Protein}),
    [](const auto& test) { return std::string(test.param.name); });

// C0 to C9 give entries of 10 characters with their comma, the later ones 11. Ten and fourteen of
// them make 254, and one more would make 265, past the 255 allowed.
TEST(VitaeAddTest, RefusesWhatWouldPassTheStoredLength) {
    std::vector<std::string> entries;
    int added = 0;
    // A hundred is only a bound for the loop, far more than fit; the refusal is what ends it.
    for (int i = 0; i < 100; ++i) {
        const std::string code = "C" + std::to_string(i);
        const VitaeAdd result = AddVitaeEntry(entries, code, "123456");
        if (result != VitaeAdd::Added) {
            EXPECT_EQ(result, VitaeAdd::TooLong);
            break;
        }
        ++added;
    }
    EXPECT_LE(VitaeTextOf(entries).size(), 255u);
    // Each entry is at most "Cnn 123456," (11 characters): the list fills up to the limit.
    EXPECT_GT(VitaeTextOf(entries).size(), 255u - 11u);
    // The entry that was refused must not have been left in the list.
    EXPECT_EQ(static_cast<int>(entries.size()), added);
}

// Follows one form into a record and on to the grid's cells. Texts are cut to their fields, the
// name to 40 and the category to 7 characters. A number is read as far as it goes, so "12.5g"
// gives 12.5 and "abc" gives 0, and a negative cost is stored as 0.
TEST(StoreValuesTest, RecordOfTheForm) {
    IngredientForm form;
    form.name = std::string(45, 'N');
    form.categoryText = "VEGETABLE";
    form.protein = "12.5g";
    form.carb = "abc";
    form.fat = "3.5";
    form.pencePerKcal = "-0.2";
    form.vitae = {"B1 0.12", "C 25"};
    form.portions = {"240", "", "30", "", ""};
    const IngRec modified = RecordFromForm(form, PortionSeparator::Modify);
    EXPECT_EQ(std::string(modified.name), std::string(40, 'N'));
    EXPECT_STREQ(modified.category, "VEGETAB");
    EXPECT_EQ(modified.protein, 12.5);
    EXPECT_EQ(modified.carb, 0.0);
    EXPECT_EQ(modified.fat, 3.5);
    EXPECT_EQ(modified.pencePerKcal, 0.0);
    EXPECT_STREQ(modified.vitae, "B1 0.12,C 25,");
    // A cleared portion keeps its place: SLICE 30 stays the third size.
    EXPECT_STREQ(modified.pqList, "240, ,30, , ,");
    EXPECT_EQ(ReadPortionList(modified.pqList)[2], "30");
    // A filled portion gets a blank before its comma on insert and none on modify; an empty one is
    // a single blank in both.
    EXPECT_STREQ(RecordFromForm(form, PortionSeparator::Insert).pqList, "240 , ,30 , , ,");

    // The protein cell repeats the typed text, not the stored number. The fat share fits 9 kcal
    // for a gram of fat and 4 for protein: 31.5 of 81.5 is 38.65 percent, shown as " 38.7". A cost
    // of 0 leaves its cell empty.
    const StoredCells cells = CellsAfterStore(form, modified);
    EXPECT_EQ(cells.protein, "12.5g");
    EXPECT_EQ(cells.fatShare, " 38.7");
    EXPECT_EQ(cells.pencePerKcal, "");
    form.pencePerKcal = "0.17167";
    EXPECT_EQ(CellsAfterStore(form, RecordFromForm(form, PortionSeparator::Modify)).pencePerKcal,
              "0.17167");
}

// The limit counts bytes, and é takes two. With 4 only its first byte would fit, so the whole
// character is dropped; with 5 the text fits exactly.
TEST(StoreValuesTest, CutNeverSplitsACharacter) {
    EXPECT_EQ(CutToField("abc\xc3\xa9", 4), "abc");
    EXPECT_EQ(CutToField("abc\xc3\xa9", 5), "abc\xc3\xa9");
    EXPECT_EQ(CutToField("ab", 4), "ab");
}

} // namespace
