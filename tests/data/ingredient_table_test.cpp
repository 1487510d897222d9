// The ingredient table as the build ships it, read back through the engine, and the
// generator's way of writing it.
#include "ingredients/core/code_list_files.h"
#include "tools/make_ingredients/ingredient_table.h"
#include "tools/make_ingredients/output_files.h"
#include "zeba_engine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

using zeba::data::Ingredient;
using zeba::data::ShippedData;

namespace {

// Set by the build as a macro. The tests only read from this folder; what they write goes to the
// fixture's own directory.
const std::filesystem::path kShipped = ZEBA_SHIPPED_DIR;

// The fields by number, as the program's grid reads them; stated here apart from the program's
// binding, so fields swapped there are caught.
enum IngredientField : unsigned short {
    // The engine counts fields from one, while fields() counts from zero, so kFieldName is
    // fields()[0]. The rest follow by position up to 8, and moving one line renumbers those after
    // it.
    kFieldName = 1,
    kFieldCategory,
    kFieldFat,
    kFieldCarb,
    kFieldProtein,
    kFieldVitae,
    kFieldPQList,
    kFieldPencePerKcal,
};

// Built on the first call and then shared by the tests, so the release is read once per process.
// It is const: a test that needs another order sorts a copy.
const ShippedData& Expected() {
    static const ShippedData shipped =
        zeba::data::BuildShippedData(zeba::data::ReadUsdaRelease(ZEBA_USDA_DIR));
    return shipped;
}

// Binary mode keeps CR LF as it is in the file, which the list tests depend on. A file that cannot
// be opened gives an empty string, not an error.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One engine session with one table open, as the program reads it.
class OpenTable {
public:
    // A constructor cannot use ASSERT, so the outcome of opening the table is kept in m_result.
    // Each test asserts result() before it reads anything.
    explicit OpenTable(const std::filesystem::path& path) {
        EXPECT_EQ(DbiInit(nullptr), DBIERR_NONE);
        EXPECT_EQ(DbiOpenDatabase(nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, nullptr, &m_db),
                  DBIERR_NONE);
        m_result = DbiOpenTable(m_db, path.string().c_str(), "PARADOX", nullptr, dbiREADONLY,
                                dbiOPENSHARED, 0, 0, &m_cursor);
        // The properties come first because they give the sizes of the two buffers the engine then
        // fills: one descriptor per field, and a whole record. If the table did not open, both
        // stay empty.
        if (m_result == DBIERR_NONE) {
            DbiGetCursorProps(m_cursor, &m_props);
            m_fields.resize(m_props.fieldCount);
            DbiGetFieldDescs(m_cursor, m_fields.data());
            m_record.resize(m_props.recordBufferSize);
        }
    }
    ~OpenTable() {
        // Closed in the reverse order of opening: cursor, database, session. The cursor is still
        // null when the table did not open.
        if (m_cursor) {
            DbiCloseCursor(&m_cursor);
        }
        DbiCloseDatabase(&m_db);
        DbiExit();
    }
    DBIResult result() const { return m_result; }
    const DbiCursorProps& props() const { return m_props; }
    const std::vector<DbiFieldDesc>& fields() const { return m_fields; }

    std::vector<Ingredient> ReadAll() {
        std::vector<Ingredient> all;
        DbiSetToBegin(m_cursor);
        // Any result other than success ends the loop, an error as well as the end of the table,
        // so the caller has to check how many records came back.
        while (DbiGetNextRecord(m_cursor, dbiNOLOCK, m_record.data(), nullptr) == DBIERR_NONE) {
            all.push_back(Current());
        }
        return all;
    }
    std::optional<Ingredient> Find(const std::string& name) {
        // The name is passed as the key itself. Any failure gives nullopt, not only a missing
        // name. The record found replaces what m_record held.
        if (DbiGetRecordForKey(m_cursor, 1, 0, 0, name.c_str(), m_record.data()) != DBIERR_NONE) {
            return std::nullopt;
        }
        return Current();
    }

private:
    // Decodes whatever m_record holds, so it may only follow a successful read into that buffer.
    // The text sizes repeat the field sizes that the first test checks.
    Ingredient Current() {
        using namespace zeba::data;
        Ingredient i;
        i.name = Text(kFieldName, 40);
        i.category = Text(kFieldCategory, 7);
        DbiGetField(m_cursor, kFieldFat, m_record.data(), &i.fat, nullptr);
        DbiGetField(m_cursor, kFieldCarb, m_record.data(), &i.carb, nullptr);
        DbiGetField(m_cursor, kFieldProtein, m_record.data(), &i.protein, nullptr);
        i.vitae = Text(kFieldVitae, 255);
        i.pqList = Text(kFieldPQList, 49);
        DbiGetField(m_cursor, kFieldPencePerKcal, m_record.data(), &i.pencePerKcal, nullptr);
        return i;
    }
    std::string Text(uint16_t field, std::size_t size) {
        // One character more than the field, filled with zeros, so that text using the full width
        // still ends: 255 characters of vitae need 256. The return copies up to the first zero.
        std::vector<char> text(size + 1, '\0');
        DbiGetField(m_cursor, field, m_record.data(), text.data(), nullptr);
        return text.data();
    }

    hDBIDb m_db = nullptr;
    hDBICur m_cursor = nullptr;
    DBIResult m_result = DBIERR_NONE;
    DbiCursorProps m_props{};
    std::vector<DbiFieldDesc> m_fields;
    std::vector<unsigned char> m_record;
};

// Numbers are compared exactly, since the table must give back the same doubles it was given.
// Argument lookup does not reach this unnamed namespace from inside std::vector's comparison, so
// the test compares record by record.
bool operator==(const Ingredient& a, const Ingredient& b) {
    return a.name == b.name && a.category == b.category && a.fat == b.fat && a.carb == b.carb &&
           a.protein == b.protein && a.vitae == b.vitae && a.pqList == b.pqList &&
           a.pencePerKcal == b.pencePerKcal;
}

class GeneratorOutput : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("zeba-table-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed can repeat from one run to the next, so a folder left by a broken run is
        // cleared first. The tests count directory entries and need it to start empty.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

} // namespace

TEST(ShippedTable, HasTheEightFieldsInTheirOrderAndSizes) {
    OpenTable table(kShipped / "FINGRED.DB");
    ASSERT_EQ(table.result(), DBIERR_NONE);
    EXPECT_EQ(table.props().keyFieldCount, 1);
    const struct {
        uint16_t type;
        uint16_t size;
    } expected[] = {{ZDB_FLD_TEXT, 40},  {ZDB_FLD_TEXT, 7},   {ZDB_FLD_DOUBLE, 0},
                    {ZDB_FLD_DOUBLE, 0}, {ZDB_FLD_DOUBLE, 0}, {ZDB_FLD_TEXT, 255},
                    {ZDB_FLD_TEXT, 49},  {ZDB_FLD_DOUBLE, 0}};
    // The loop below indexes eight descriptors, so a wrong count has to stop the test here.
    ASSERT_EQ(table.fields().size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(table.fields()[i].type, expected[i].type) << "field " << i + 1;
        EXPECT_EQ(table.fields()[i].size, expected[i].size) << "field " << i + 1;
    }
    EXPECT_STREQ(table.fields()[0].name, "Name");
}

TEST(ShippedTable, KnownFoodsReadBackWithTheSourceValues) {
    OpenTable table(kShipped / "FINGRED.DB");
    ASSERT_EQ(table.result(), DBIERR_NONE);
    const auto butter = table.Find("Butter, salted");
    ASSERT_TRUE(butter.has_value());
    EXPECT_EQ(butter->category, "BUTTER");
    EXPECT_EQ(butter->fat, 81.11);
    EXPECT_EQ(butter->carb, 0.06);
    EXPECT_EQ(butter->protein, 0.85);
    EXPECT_EQ(butter->pencePerKcal, 0);
    const auto apple = table.Find("Apples, raw, with skin");
    ASSERT_TRUE(apple.has_value());
    EXPECT_EQ(apple->fat, 0.17);
    EXPECT_EQ(apple->carb, 13.81);
    EXPECT_EQ(apple->protein, 0.26);
    EXPECT_TRUE(table.Find("Apples, raw, without skin").has_value());
}

TEST(ShippedTable, HoldsEveryFoodAsGeneratedInKeyOrder) {
    OpenTable table(kShipped / "FINGRED.DB");
    ASSERT_EQ(table.result(), DBIERR_NONE);
    std::vector<Ingredient> expected = Expected().ingredients;
    std::sort(expected.begin(), expected.end(),
              [](const Ingredient& a, const Ingredient& b) { return a.name < b.name; });
    const std::vector<Ingredient> stored = table.ReadAll();
    // The fixed count catches foods lost from the table and from the generated list alike, which
    // comparing the two with each other would miss.
    ASSERT_EQ(stored.size(), 7413u);
    ASSERT_EQ(stored.size(), expected.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        ASSERT_TRUE(stored[i] == expected[i]) << stored[i].name << " / " << expected[i].name;
    }
}

TEST(ShippedLists, AreTheCodeListsWithCrLfLineEnds) {
    EXPECT_EQ(Bytes(kShipped / "FCATS.LST"), CodeListText(Expected().categoryLines));
    EXPECT_EQ(Bytes(kShipped / "FVITS.LST"), CodeListText(Expected().vitaminLines));
    // The same files also go through the program's own readers, so text that is right byte for
    // byte must also parse into the expected number of codes.
    EXPECT_EQ(ReadCategoryCodesFile((kShipped / "FCATS.LST").string()).size(), 42u);
    EXPECT_EQ(ReadVitaeCodesFile((kShipped / "FVITS.LST").string()).size(), 32u);
}

TEST_F(GeneratorOutput, SameBytesOnEveryRun) {
    zeba::data::WriteIngredientTable(m_dir / "FINGRED.DB", Expected().ingredients);
    // EXPECT_TRUE on the comparison keeps a failure from printing two whole binary tables.
    EXPECT_TRUE(Bytes(m_dir / "FINGRED.DB") == Bytes(kShipped / "FINGRED.DB"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
}

TEST_F(GeneratorOutput, AFailedTableLeavesTheOldOneAndNothingHalfMade) {
    const std::vector<Ingredient> old = {Ingredient{"Old food", "DAIRY", 1, 2, 3, "", "", 0}};
    zeba::data::WriteIngredientTable(m_dir / "FINGRED.DB", old);
    const std::string before = Bytes(m_dir / "FINGRED.DB");
    // The second record repeats the key of the first, so the engine refuses it.
    std::vector<Ingredient> twice = {Ingredient{"Lard", "FATS", 100, 0, 0, "", "", 0},
                                     Ingredient{"Lard", "FATS", 99, 0, 0, "", "", 0}};
    // Caught by hand because the message matters too: it has to name the engine call that refused
    // the record.
    try {
        zeba::data::WriteIngredientTable(m_dir / "FINGRED.DB", twice);
        FAIL() << "a repeated key was accepted";
    } catch (const zeba::data::OutputError& e) {
        EXPECT_NE(std::string(e.what()).find("DbiInsertRecord failed"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(Bytes(m_dir / "FINGRED.DB") == before);
    // Only the old table may be left, with no temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
    OpenTable table(m_dir / "FINGRED.DB");
    ASSERT_EQ(table.result(), DBIERR_NONE);
    EXPECT_TRUE(table.Find("Old food").has_value());
}

TEST_F(GeneratorOutput, ListFilesAreReplacedWhole) {
    zeba::data::WriteListFile(m_dir / "FCATS.LST", {"FRUIT,SMALL,MEDIUM,LARGE,,"});
    // The second text is shorter, 18 bytes against 28, so writing over the old file without
    // truncating it would leave a tail that the next line catches.
    zeba::data::WriteListFile(m_dir / "FCATS.LST", {"A,B,,,,", "C,D,,,,"});
    EXPECT_EQ(Bytes(m_dir / "FCATS.LST"), "A,B,,,,\r\nC,D,,,,\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
    EXPECT_THROW(zeba::data::WriteListFile(m_dir / "missing" / "FCATS.LST", {"A"}),
                 zeba::data::OutputError);
}
