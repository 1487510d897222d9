// The log's editing actions on the real engine: recipes, copies to another date, changes of
// quantity and undo, each one transaction, each refusal said and nothing written.
#include "base/parse_number.h"
#include "base/text_fields.h"
#include "ingredients/core/ingredient_layout.h"
#include "ingredients/core/portion_list.h"
#include "ingredients/core/vitae_text.h"
#include "ingredients/ingredient_table.h"
#include "log/core/entry_values.h"
#include "log/core/log_keys.h"
#include "log/log_dates.h"
#include "log/log_editor.h"
#include "tests/support/case_printer.h"
#include "tests/support/food.h"
#include "tests/support/log_fixture.h"
#include "tests/support/report_recorder.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

ZEBA_PRINT_CASES_BY_NAME

const IngRec kTestFood = Food("Test food", 20, 30, 10, 0, "", "CA 120.00,FE 2.00,");
// The three numbers are grams per 100 g, the third being fat: at 9 kcal a gram, 360 g of Oil are
// 3240 kcal, the figure the totals limit test counts on.
const IngRec kOil = Food("Oil", 0, 0, 100);
// The one food here with an ALC item, so a meal holding it shows whether alcohol survives being
// turned into a recipe.
const IngRec kBeer = Food("Beer", 0.5, 3.6, 0, 0, "", "ALC 4.00,K 27.00,");

// Compares two snapshots of the log table by key and content. With the sizes equal, finding each
// key of a in b with the same record is enough, so b needs no loop of its own.
bool SameRecords(const std::map<int64_t, LogRecord>& a, const std::map<int64_t, LogRecord>& b) {
    if (a.size() != b.size())
        return false;
    for (const auto& [key, record] : a) {
        const auto found = b.find(key);
        if (found == b.end() || !SameRecord(record, found->second))
            return false;
    }
    return true;
}

class LogEditorTest : public testing::Test {
public:
    // Builds the whole chain on an empty database: engine, log book, food table, editor, then the
    // log itself. A failed Start skips the test, but googletest still calls TearDown afterwards,
    // so the closing calls there must also bear tables that were never opened.
    void SetUp() override {
        engine.reporter = &boxes;
        if (!engine.Start())
            GTEST_SKIP() << "the engine library has not been built";
        book.SetDatabase(engine.session.database);
        book.SetTargetKcal([] { return int16_t{2511}; });
        // The food table has to exist before foods can open it on the next statement. The engine
        // call returns 0 for success.
        ASSERT_EQ(zdb::DbiCreateTable(engine.session.database, 0, IngredientTable::kFileName,
                                      "PARADOX", kIngredientFieldCount, kIngredientFields,
                                      kIngredientKeyFields),
                  0);
        ASSERT_TRUE(foods.Open(engine.session.database, boxes));
        // The editor gets the food table together with three callbacks: is this name taken, a food
        // was added, a food was removed. The names map plays the food list behind them, which lets
        // a test check separately that the table was written and that the list was told.
        editor.SetFoodStore({&foods, [this](const std::string& name) { return names.count(name); },
                             [this](const IngRec& food) { names[food.name] = food; },
                             [this](const std::string& name) { names.erase(name); }});
        // The first callback gives the nutrient codes in list order, the second the portion names
        // of a category. Only MEAL has any; for another category the answer is nullopt, not an
        // empty list.
        editor.SetCodeLists(
            [] {
                return std::vector<std::string>{"CA", "FE", "ALC", "K"};
            },
            [](std::string_view category) {
                return category == "MEAL"
                           ? std::optional<std::vector<std::string>>({"PLATE", "SERVNG"})
                           : std::nullopt;
            });
        ASSERT_TRUE(book.OpenLog("FEATEN.DB"));
        day1 = Day(2026, 3, 2);
        day2 = Day(2026, 3, 3);
    }
    // The food table and the log are closed while the session still exists; the engine stops last.
    void TearDown() override {
        foods.Close();
        book.CloseLog();
        outline.Clear();
        engine.Stop();
    }

    // DbiDateEncode takes month, day, year, while this helper takes year, month, day. TCalDate
    // differs again with day, month, year, so TCalDate(9, 3, 2026) is Day(2026, 3, 9).
    static DBIDATE Date(int year, int month, int day) {
        DBIDATE date = 0;
        zdb::DbiDateEncode(uint16_t(month), uint16_t(day), int16_t(year), &date);
        return date;
    }
    static int64_t Day(int year, int month, int day) {
        return MakeTimestamp(Date(year, month, day), 0);
    }
    // Builds a record's key from its day's midnight, the hour of its heading and its place under
    // that heading. At(day1, 5) is the Breakfast, and At(day1, 5, 2) its second entry, 18,000,002
    // ms after midnight. With hour 0, ms counts the entries lying directly under the day.
    static int64_t At(int64_t day, int hour, int ms = 0) {
        return day + int64_t{hour} * kMsPerHour + ms;
    }
    TCalDate CalDate(int64_t stamp) { return DateOfStamp(stamp, boxes); }

    // Expands the outline first, so that the wanted line has a row to select. An ASSERT here
    // leaves only this helper, not the calling test, which then runs on with the old selection.
    void Select(int64_t stamp) {
        ShowAllLines(outline);
        ASSERT_TRUE(outline.SetSelIndex(book.RowOfTimestamp(stamp))) << stamp;
    }
    // The parent is the key of a day or of a heading. The book adds under the selected line, which
    // is why selecting comes first.
    void AddFood(int64_t parent, const IngRec& food, long grams) {
        Select(parent);
        ASSERT_TRUE(book.AddFood(food, grams));
    }
    // day1: 100 g of Oil directly under it, a Breakfast of Test food and Beer; day2: a Lunch of
    // Oil.
    void TwoDays() {
        book.AddDay(CalDate(day1));
        book.AddDay(CalDate(day2));
        AddFood(day1, kOil, 10);
        Select(day1);
        ASSERT_TRUE(book.AddHeading(0));
        AddFood(At(day1, 5), kTestFood, 150);
        AddFood(At(day1, 5), kBeer, 330);
        Select(day2);
        ASSERT_TRUE(book.AddHeading(1));
        AddFood(At(day2, 10), kOil, 20);
        // Drops whatever building the data reported, so a test can count its own messages from
        // zero. The undo list is not cleared: the actions above stay on it below those of the
        // test.
        boxes.Clear();
    }
    // The outline as a fresh load of the table shows it, every line expanded.
    std::vector<std::string> LoadedLines() {
        ModelLogOutline fresh;
        LogBook reader(fresh, boxes);
        reader.SetDatabase(engine.session.database);
        reader.OpenLog("FEATEN.DB");
        ShowAllLines(fresh);
        std::vector<std::string> lines = OutlineLines(reader);
        reader.CloseLog();
        return lines;
    }
    std::vector<std::string> ShownLines() { return OutlineLines(book); }
    std::map<std::string, IngRec> StoredFoods() {
        std::map<std::string, IngRec> stored;
        // This cursor is the one the editor's food store works with, so it may stand anywhere
        // after a save. It goes back to the start before the foods are read.
        zdb::DbiSetToBegin(foods.cursor());
        foods.ReadAll([&](const IngRec& food) { stored[food.name] = food; }, boxes);
        return stored;
    }
    // Deletes records as another copy of the program would.
    void DeleteBehindTheBack(int64_t first, int64_t end) {
        // Writes through a table object of its own, past the book. The outline therefore still
        // shows the deleted lines, and the undo list knows nothing of the change, which is the
        // state the refusal tests need.
        LogTable other(boxes);
        ASSERT_TRUE(other.Open(engine.session.database, "FEATEN.DB"));
        ASSERT_EQ(other.DeleteLogRecords(first, end), 0);
    }

    ReportRecorder boxes;
    LogEngineFixture engine;
    ModelLogOutline outline;
    // Declaration order matters: the book holds on to outline and boxes, and the editor to the
    // book, so each must be constructed before its user and destroyed after it.
    LogBook book{outline, boxes};
    LogEditor editor{book};
    IngredientTable foods;
    std::map<std::string, IngRec> names;
    int64_t day1 = 0, day2 = 0;
};

// --- Undo ------------------------------------------------------------------------------------

class UndoTest;
// UndoTest is declared ahead because the two types need each other: the case's function takes the
// fixture, and the fixture is parameterised by the case.
struct UndoCase {
    const char* name;
    std::function<bool(UndoTest&)> act;
};

class UndoTest : public LogEditorTest, public testing::WithParamInterface<UndoCase> {
public:
    bool Act() { return GetParam().act(*this); }
    // Makes "select a line, then act on it" a single expression, so that a case's lambda can
    // return the action's own result to Act.
    bool SelectAnd(int64_t stamp, const std::function<bool()>& then) {
        Select(stamp);
        return then();
    }
};

TEST_P(UndoTest, RestoresExactlyTheRecordsTheActionChanged) {
    TwoDays();
    const std::map<int64_t, LogRecord> before = engine.Records();
    const std::vector<std::string> lines = LoadedLines();
    ASSERT_TRUE(Act());
    // Without this check an action that did nothing would pass, since undoing nothing also leaves
    // the records as they were.
    ASSERT_FALSE(SameRecords(engine.Records(), before)) << "the action changed nothing";
    boxes.Clear();
    ASSERT_TRUE(editor.CanUndo());
    // The count must drop by exactly one. An undo that recorded itself as a new action would leave
    // it unchanged, and a second undo would then bring the action back.
    const std::size_t steps = book.History().Size();
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(book.History().Size(), steps - 1) << "an undo was itself recorded";
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{});
    EXPECT_TRUE(SameRecords(engine.Records(), before));
    ShowAllLines(outline);
    // The lines were read from the table before the action, so this checks that the shown outline
    // followed the undo and not just the records.
    EXPECT_EQ(ShownLines(), lines);
}

// Each case runs as a test of its own on the data of TwoDays. The names become part of the test
// names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, UndoTest,
    testing::Values(UndoCase{"add_day",
                             [](LogEditorTest& fixture) {
                                 // The lambdas take the base fixture and cast down. That is valid
                                 // because Act passes *this, which is an UndoTest in each case.
                                 auto& u = static_cast<UndoTest&>(fixture);
                                 u.book.AddDay(TCalDate(9, 3, 2026));
                                 return u.book.RowOfTimestamp(UndoTest::Day(2026, 3, 9)) >= 0;
                             }},
                    UndoCase{"add_heading",
                             [](LogEditorTest& fixture) {
                                 auto& u = static_cast<UndoTest&>(fixture);
                                 return u.SelectAnd(u.day2, [&] { return u.book.AddHeading(3); });
                             }},
                    UndoCase{"add_entry",
                             [](LogEditorTest& fixture) {
                                 auto& u = static_cast<UndoTest&>(fixture);
                                 return u.SelectAnd(u.At(u.day1, 5),
                                                    [&] { return u.book.AddFood(kTestFood, 75); });
                             }},
                    UndoCase{"delete_entry",
                             [](LogEditorTest& fixture) {
                                 auto& u = static_cast<UndoTest&>(fixture);
                                 return u.SelectAnd(u.At(u.day1, 5, 2),
                                                    [&] { return u.book.DeleteSelected(); });
                             }},
                    UndoCase{"delete_heading",
                             [](LogEditorTest& fixture) {
                                 auto& u = static_cast<UndoTest&>(fixture);
                                 // Takes the Breakfast with both its entries and lowers the totals
                                 // of day1, so the undo has to put back three records and correct
                                 // a fourth.
                                 return u.SelectAnd(u.At(u.day1, 5),
                                                    [&] { return u.book.DeleteSelected(); });
                             }},
                    UndoCase{"delete_day",
                             [](LogEditorTest& fixture) {
                                 auto& u = static_cast<UndoTest&>(fixture);
                                 // Removes five records at once: the day, its Oil, the Breakfast
                                 // and the two foods in it.
                                 return u.SelectAnd(u.day1,
                                                    [&] { return u.book.DeleteSelected(); });
                             }},
                    UndoCase{"copy_heading",
                             [](LogEditorTest& fixture) {
                                 auto& u = static_cast<UndoTest&>(fixture);
                                 // day2 has only a Lunch, so the copy creates the Breakfast there
                                 // as well as its entries, and the undo must remove all of them
                                 // and restore the day's totals.
                                 return u.SelectAnd(u.At(u.day1, 5), [&] {
                                     return u.editor.CopyToDate(u.CalDate(u.day2));
                                 });
                             }},
                    UndoCase{"copy_day_to_a_new_day",
                             [](LogEditorTest& fixture) {
                                 auto& u = static_cast<UndoTest&>(fixture);
                                 // Nothing is logged on 20 March, so the day's own record is part
                                 // of what must be undone.
                                 return u.SelectAnd(u.day1, [&] {
                                     return u.editor.CopyToDate(TCalDate(20, 3, 2026));
                                 });
                             }},
                    UndoCase{"change_quantity",
                             [](LogEditorTest& fixture) {
                                 auto& u = static_cast<UndoTest&>(fixture);
                                 return u.SelectAnd(u.At(u.day1, 5, 1),
                                                    [&] { return u.editor.ChangeQuantity(40); });
                             }}),
    [](const auto& test) { return std::string(test.param.name); });

// Two different actions are undone in reverse order, each step checked against the snapshot taken
// at that point: first the state after the change of quantity, then the state before it.
TEST_F(LogEditorTest, UndoGoesBackMoreThanOneAction) {
    TwoDays();
    const std::map<int64_t, LogRecord> before = engine.Records();
    Select(At(day1, 5, 1));
    ASSERT_TRUE(editor.ChangeQuantity(300));
    const std::map<int64_t, LogRecord> changed = engine.Records();
    Select(day1);
    ASSERT_TRUE(book.DeleteSelected());
    EXPECT_EQ(editor.UndoName(), "Delete");
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(SameRecords(engine.Records(), changed));
    EXPECT_EQ(editor.UndoName(), "Change Quantity");
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(SameRecords(engine.Records(), before));
}

// An undo may go ahead only while the records are still as the action left them. Restoring the old
// Lunch here would wipe out the other copy's 5 g.
TEST_F(LogEditorTest, UndoIsRefusedWhenAnotherCopyChangedTheRecordsSince) {
    TwoDays();
    AddFood(At(day2, 10), kTestFood, 50);
    // The other copy adds to the same Lunch: its total is no longer the one the add left.
    std::map<int64_t, LogRecord> records = engine.Records();
    LogRecord lunch = records.at(At(day2, 10));
    lunch.grams = int16_t(lunch.grams + 5);
    // Written straight to the table, past the book, as another copy would. The Lunch held 20 g and
    // 50 g, so its total goes from 70 to 75.
    ASSERT_TRUE(engine.Put({lunch}));
    const std::map<int64_t, LogRecord> before = engine.Records();
    boxes.Clear();
    EXPECT_FALSE(editor.Undo());
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(boxes.Texts().front().contains("another copy of the program has changed Lunch"))
        << boxes.Texts().front().toStdString();
    EXPECT_TRUE(SameRecords(engine.Records(), before));
    // The refused action is off the list; the one before it is next.
    EXPECT_EQ(editor.UndoName(), "Add Entry");
}

// The day's own record is untouched here, so comparing that record alone would not reveal the
// change. The undo must also notice the Snack beneath it, which would be left without a day.
TEST_F(LogEditorTest, UndoOfAnAddedDayIsRefusedWhenAnotherCopyAddedUnderIt) {
    book.AddDay(CalDate(day1));
    LogRecord snack = Line(At(day1, 22), kLevelHeading, "Snack");
    ASSERT_TRUE(engine.Put({snack}));
    const std::map<int64_t, LogRecord> before = engine.Records();
    boxes.Clear();
    EXPECT_FALSE(editor.Undo());
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(SameRecords(engine.Records(), before));
}

TEST_F(LogEditorTest, UndoWithNothingToUndoSaysSo) {
    EXPECT_FALSE(editor.Undo());
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{"There is nothing to undo."});
}

// --- Save as Food ----------------------------------------------------------------------------

TEST_F(LogEditorTest, ARecipeOfThreeFoodsLoggedByWeightHasTheMealsValuesPerGram) {
    TwoDays();
    Select(At(day1, 5));
    ASSERT_TRUE(book.AddFood(kOil, 15)); // the third food of the Breakfast
    // The Breakfast now weighs 150 + 330 + 15 = 495 g. Its record is kept as the yardstick for the
    // recipe.
    const LogRecord meal = engine.Records().at(At(day1, 5));
    Select(At(day1, 5));
    ASSERT_TRUE(editor.SaveAsFood("Sunday breakfast", "MEAL"));
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{});
    const std::map<std::string, IngRec> stored = StoredFoods();
    ASSERT_EQ(stored.count("Sunday breakfast"), 1u);
    const IngRec& recipe = stored.at("Sunday breakfast");
    EXPECT_STREQ(recipe.category, "MEAL");
    EXPECT_EQ(names.count("Sunday breakfast"), 1u) << "the food list was not told";
    // The second item of the stored portion list must read back as the weight of the whole meal,
    // 495.
    EXPECT_EQ(ParseNumber(ReadPortionList(FieldText(recipe.pqList)).at(1)), meal.grams);
    EXPECT_GT(AlcoholOf(FieldText(recipe.vitae)), 0);

    // Logged the next day by weight.
    AddFood(At(day2, 10), recipe, meal.grams);
    LogRecord logged;
    for (const auto& [key, r] : engine.Records())
        if (IsEntryLevel(r.level) && std::string_view(r.name) == "Sunday breakfast")
            logged = r;
    ASSERT_EQ(logged.grams, meal.grams);
    // Energy is kept in whole kcal and rounded for each entry, so the sum of three entries may
    // differ by a few from one entry of the same weight. The other values must agree almost
    // exactly.
    EXPECT_NEAR(logged.kcal, meal.kcal, 4);
    EXPECT_NEAR(logged.fat, meal.fat, 1e-9);
    EXPECT_NEAR(logged.protein, meal.protein, 1e-9);
    EXPECT_NEAR(logged.carb, meal.carb, 1e-9);
    const std::vector<VitaeItem> mealItems = ReadVitae(FieldText(meal.vitae));
    std::map<std::string, double> loggedItems;
    for (const VitaeItem& item : ReadVitae(FieldText(logged.vitae)))
        loggedItems[item.code] = ParseNumber(item.amount);
    // The sizes are compared first because the lookup below uses operator[], which would quietly
    // give 0 for a code that is not there.
    ASSERT_EQ(loggedItems.size(), mealItems.size());
    // Amounts are text with two decimals. A rounding error of up to 0.005 per 100 g grows to about
    // 0.025 at 495 g, and the logged text is rounded once more, hence the 0.05.
    for (const VitaeItem& item : mealItems)
        EXPECT_NEAR(loggedItems[item.code], ParseNumber(item.amount), 0.05) << item.code;
}

// Saving a food changes the food table and the name list, not the log, yet it goes on the same
// undo list. Undoing it must take the food out of both places.
TEST_F(LogEditorTest, UndoOfARecipeTakesTheFoodOutAgain) {
    TwoDays();
    Select(day1);
    ASSERT_TRUE(editor.SaveAsFood("Whole day", ""));
    ASSERT_EQ(StoredFoods().count("Whole day"), 1u);
    EXPECT_EQ(editor.UndoName(), "Save as Food");
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(StoredFoods().count("Whole day"), 0u);
    EXPECT_EQ(names.count("Whole day"), 0u);
}

TEST_F(LogEditorTest, ARecipesLongVitaeTextKeepsListOrderAndTellsWhatIsLeftOut) {
    book.AddDay(CalDate(day1));
    // Three foods of twelve codes each: the day's record holds all 36, a food's 255 characters
    // cannot.
    std::vector<std::string> order;
    for (int part = 0; part < 3; ++part) {
        std::string vitae;
        for (int i = 0; i < 12; ++i) {
            // Numbering from 10 gives V10 to V45, all three characters long, so each item takes
            // the same room in the text.
            order.push_back("V" + std::to_string(part * 12 + i + 10));
            vitae += order.back() + " 12.34,";
        }
        AddFood(day1, Food("Rich", 1, 1, 1, 0, "", vitae.c_str()), 100);
    }
    ASSERT_EQ(ReadVitae(FieldText(engine.Records().at(day1).vitae)).size(), 36u);
    // The code list is replaced by these 36 codes in their order. The lambda holds a copy of the
    // vector, since the editor is a member of the fixture and outlives this local.
    editor.SetCodeLists([order] { return order; }, [](std::string_view) { return std::nullopt; });
    Select(day1);
    const std::optional<LogEditor::RecipeSource> line = editor.RecipeLine();
    ASSERT_TRUE(line);
    // PlanRecipe returns the finished food and the codes left out without going through
    // SaveAsFood, so the test can look at both directly.
    const Recipe recipe = editor.PlanRecipe(*line, "Rich day", "");
    // Per 100 g each code is "Vnn 4.11,": 28 of them fit, from the entries, not the day's text.
    EXPECT_EQ(recipe.leftOut,
              (DroppedVitae{"V38", "V39", "V40", "V41", "V42", "V43", "V44", "V45"}));
    // Each code comes from one of three 100 g entries, so per 100 g it is 12.34 / 3 = 4.11. An
    // item such as "V10 4.11," takes 9 characters: 28 make 252, and a 29th would need 261, more
    // than 255.
    EXPECT_LE(FieldText(recipe.food.vitae).size(), kFoodVitaeMax);
    const std::vector<VitaeItem> kept = ReadVitae(FieldText(recipe.food.vitae));
    ASSERT_EQ(kept.size(), 28u);
    EXPECT_EQ(kept.front().code, "V10");
    EXPECT_EQ(kept.front().amount, "4.11");
}

TEST_F(LogEditorTest, RecipeRefusals) {
    TwoDays();
    Select(day1);
    ASSERT_TRUE(editor.SaveAsFood("Taken", ""));
    const std::map<std::string, IngRec> before = StoredFoods();
    boxes.Clear();
    // Three refusals, one message each: a name already in use, a name with a comma, and a name of
    // 41 characters.
    EXPECT_FALSE(editor.SaveAsFood("Taken", ""));
    EXPECT_FALSE(editor.SaveAsFood("With, comma", ""));
    EXPECT_FALSE(editor.SaveAsFood(std::string(41, 'x'), ""));
    EXPECT_EQ(boxes.Texts().size(), 3u);
    EXPECT_TRUE(boxes.Texts().front().contains("exists already"));
    EXPECT_EQ(StoredFoods().size(), before.size());
    // A heading without grams.
    Select(day2);
    // A new heading has no entries and so weighs nothing; values per gram cannot be worked out
    // from it.
    ASSERT_TRUE(book.AddHeading(4));
    boxes.Clear();
    EXPECT_FALSE(editor.RecipeLine());
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

// --- Copy to Date ----------------------------------------------------------------------------

TEST_F(LogEditorTest, AHeadingCopiedIntoAFullDayLandsUnderItsKindAfterItsEntries) {
    TwoDays();
    Select(day2);
    // day2 gets a Breakfast with one entry, Oil at ms 1, before the copy. The copied foods must
    // join this heading at ms 2 and 3 instead of overwriting the Oil or making a second Breakfast.
    ASSERT_TRUE(book.AddHeading(0));
    AddFood(At(day2, 5), kOil, 5);
    Select(At(day1, 5));
    ASSERT_TRUE(editor.CopyToDate(CalDate(day2)));
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{});
    const std::map<int64_t, LogRecord> records = engine.Records();
    // An empty text means that the totals of the headings and days agree with their entries, the
    // nutrient text included.
    EXPECT_EQ(TotalsMismatch(records, TotalsCheck::WithVitae), "");
    ASSERT_EQ(records.count(At(day2, 5, 3)), 1u);
    EXPECT_STREQ(records.at(At(day2, 5, 2)).name, "Test food");
    EXPECT_STREQ(records.at(At(day2, 5, 3)).name, "Beer");
    EXPECT_EQ(records.count(At(day2, 5, 4)), 0u);
    // The copy is shown and selected, and the outline is what the table holds.
    EXPECT_EQ(book.SelectedZebaNode()->FDateTime, At(day2, 5));
    ShowAllLines(outline);
    // Ties the outline the book updated during the copy to what a new reader builds from the
    // table.
    EXPECT_EQ(ShownLines(), LoadedLines());
}

TEST_F(LogEditorTest, ADayCopiedIntoAnEmptyDateMakesTheDay) {
    TwoDays();
    Select(day1);
    // 1 March lies before both days and has no record yet, so the copy has to create the day.
    ASSERT_TRUE(editor.CopyToDate(TCalDate(1, 3, 2026)));
    const int64_t day0 = Day(2026, 3, 1);
    const std::map<int64_t, LogRecord> records = engine.Records();
    EXPECT_EQ(TotalsMismatch(records, TotalsCheck::WithVitae), "");
    std::vector<int64_t> keys;
    for (const auto& [key, r] : records)
        if (TimestampDate(key) == TimestampDate(day0))
            keys.push_back(key);
    // The copy keeps each record's offset within the day, the Oil directly under it at +1
    // included. The map is sorted by key, so the keys arrive in the order listed.
    EXPECT_EQ(keys,
              (std::vector<int64_t>{day0, day0 + 1, At(day0, 5), At(day0, 5, 1), At(day0, 5, 2)}));
    EXPECT_EQ(records.at(day0).kcal, records.at(day1).kcal);
    // Shown first, as the oldest day.
    EXPECT_EQ(static_cast<TZebaNode*>(outline.NodeOfRow(0))->FDateTime, day0);
}

TEST_F(LogEditorTest, ACopyPastTheTotalsLimitsWritesNothing) {
    TwoDays();
    Select(day2);
    ASSERT_TRUE(book.AddHeading(0));
    for (int i = 0; i < 10; ++i)
        AddFood(At(day2, 5), kOil, 360); // 3240 kcal each: the day at 32580 kcal
    const std::map<int64_t, LogRecord> before = engine.Records();
    Select(At(day1, 5));
    boxes.Clear();
    // day2 has 10 × 3240 kcal and 180 from the Lunch, 32580 in all, which leaves 187. The 150 g of
    // Test food in the copied Breakfast alone bring 435, so the copy must fail as a whole.
    EXPECT_FALSE(editor.CopyToDate(CalDate(day2)));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(boxes.Texts().front().contains("beyond 32767 kcal"))
        << boxes.Texts().front().toStdString();
    EXPECT_TRUE(SameRecords(engine.Records(), before));
}

TEST_F(LogEditorTest, CopyRefusals) {
    TwoDays();
    const std::map<int64_t, LogRecord> before = engine.Records();
    Select(At(day1, 5, 1));
    EXPECT_FALSE(editor.CopyToDate(CalDate(day2))); // an entry
    Select(At(day1, 5));
    EXPECT_FALSE(editor.CopyToDate(CalDate(day1))); // its own day
    EXPECT_EQ(boxes.Texts().size(), 2u);
    EXPECT_TRUE(SameRecords(engine.Records(), before));
    // The day deleted by another copy meanwhile.
    DeleteBehindTheBack(day1, day1 + kMsPerDay);
    const std::map<int64_t, LogRecord> gone = engine.Records();
    boxes.Clear();
    // The outline has not been reloaded, so the deleted Breakfast can still be selected. The copy
    // has to find out from the table that it is gone.
    Select(At(day1, 5));
    EXPECT_FALSE(editor.CopyToDate(CalDate(day2)));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(boxes.Texts().front().contains("another copy of the program has deleted it"));
    EXPECT_TRUE(SameRecords(engine.Records(), gone));
}

TEST_F(LogEditorTest, ADraggedEntryLandsUnderTheHeadingItIsDroppedOn) {
    TwoDays();
    Select(At(day1, 5, 1));
    // CopyOnto takes the keys of the source and of the target. Oil already has ms 1 under the
    // Lunch, so the copy lands at ms 2.
    ASSERT_TRUE(editor.CopyOnto(At(day1, 5, 1), At(day2, 10)));
    const std::map<int64_t, LogRecord> records = engine.Records();
    EXPECT_STREQ(records.at(At(day2, 10, 2)).name, "Test food");
    EXPECT_EQ(TotalsMismatch(records, TotalsCheck::WithVitae), "");
    // Dropped on its own day: nothing.
    EXPECT_FALSE(editor.CopyOnto(At(day1, 5, 1), day1));
    EXPECT_EQ(engine.Records().size(), records.size());
}

// --- Change Quantity -------------------------------------------------------------------------

struct GramsCase {
    const char* name;
    long grams;
};

class ChangeQuantityTest : public LogEditorTest, public testing::WithParamInterface<GramsCase> {};

// Changes the 150 g of Test food in the Breakfast and checks the entry, the totals above it, the
// selection and the outline.
TEST_P(ChangeQuantityTest, TheEntryAndItsTotalsFollowTheNewGrams) {
    TwoDays();
    Select(At(day1, 5, 1));
    ASSERT_TRUE(editor.ChangeQuantity(GetParam().grams));
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{});
    const std::map<int64_t, LogRecord> records = engine.Records();
    const LogRecord& entry = records.at(At(day1, 5, 1));
    EXPECT_EQ(entry.grams, GetParam().grams);
    LogRecord fresh;
    // Works out the values afresh from the food for the new weight, as if the entry had just been
    // added.
    EntryValues(kTestFood, int16_t(GetParam().grams), fresh);
    // Whole kcal can round either way: 25 g of Test food are 72.5 kcal, so a difference of 1 is
    // accepted. The nutrient text must match exactly.
    EXPECT_NEAR(entry.kcal, fresh.kcal, 1);
    EXPECT_NEAR(entry.fat, fresh.fat, 1e-9);
    EXPECT_STREQ(entry.vitae, fresh.vitae);
    EXPECT_EQ(TotalsMismatch(records, TotalsCheck::WithVitae), "");
    EXPECT_EQ(book.SelectedZebaNode()->FDateTime, At(day1, 5, 1));
    ShowAllLines(outline);
    EXPECT_EQ(ShownLines(), LoadedLines());
}

// Both directions are tried from 150 g, as the totals must shrink as correctly as they grow.
INSTANTIATE_TEST_SUITE_P(Grams, ChangeQuantityTest,
                         testing::Values(GramsCase{"up", 450}, GramsCase{"down", 25}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LogEditorTest, ChangeQuantityRefusals) {
    TwoDays();
    const std::map<int64_t, LogRecord> before = engine.Records();
    Select(At(day1, 5));
    EXPECT_FALSE(editor.QuantityEntry()); // a heading
    Select(At(day1, 5, 1));
    // 40000 does not fit the 16-bit grams of a record. The 12000 g further down do fit, but at 290
    // kcal per 100 g they make 34800 kcal and are refused for their energy.
    EXPECT_FALSE(editor.ChangeQuantity(40000));
    EXPECT_FALSE(editor.ChangeQuantity(0));
    EXPECT_FALSE(editor.ChangeQuantity(12000)); // 12000 g of it pass 32767 kcal
    // One message from QuantityEntry on the heading and one from each of the three refused
    // weights.
    EXPECT_EQ(boxes.Texts().size(), 4u);
    EXPECT_TRUE(SameRecords(engine.Records(), before));
    // Deleted by another copy meanwhile.
    DeleteBehindTheBack(At(day1, 5, 1), At(day1, 5, 2));
    boxes.Clear();
    // The entry is still selected in the outline although its record is gone. A valid weight is
    // used, so the missing record is the only reason left to refuse.
    EXPECT_FALSE(editor.ChangeQuantity(60));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(boxes.Texts().front().contains("another copy of the program has deleted it"));
}

} // namespace
