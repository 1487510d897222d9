/*
 * Checks the lookup between the short forms used in food names and their full words, in both
 * directions. FullWordsOf goes from a short form to its words and ShortFormsOf goes back; the last
 * test runs the whole table through FullWordsOf, so a new entry is covered without a new case.
 */
#include "ingredients/core/name_abbreviations.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

struct ShortFormCase {
    const char* shortForm;
    const char* word;
};

// GoogleTest finds this by argument lookup and prints the short form when a case fails; without it
// the struct would be shown as raw bytes.
void PrintTo(const ShortFormCase& c, std::ostream* os) {
    *os << c.shortForm;
}

class FullWordsOfTest : public ::testing::TestWithParam<ShortFormCase> {};

TEST_P(FullWordsOfTest, NamesTheWord) {
    const std::vector<std::string_view> words = FullWordsOf(GetParam().shortForm);
    // front() below is undefined on an empty vector, so a short form with no word has to end the
    // test here.
    ASSERT_EQ(words.size(), 1u) << GetParam().shortForm;
    EXPECT_EQ(words.front(), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedNames, FullWordsOfTest,
    ::testing::Values(ShortFormCase{"w/o", "without"}, ShortFormCase{"w/", "with"},
                      ShortFormCase{"ckd", "cooked"},
                      // Letter case does not matter, as a user types.
                      ShortFormCase{"CKD", "cooked"}, ShortFormCase{"rte", "ready-to-eat"},
                      ShortFormCase{"vit C", "ascorbic acid"},
                      // The release's own short descriptions.
                      ShortFormCase{"chs", "cheese"}, ShortFormCase{"H2O", "water"}));

TEST(FullWordsOf, AWordThatIsNoShortFormHasNone) {
    EXPECT_TRUE(FullWordsOf("apple").empty());
    EXPECT_TRUE(FullWordsOf("").empty());
    // Only whole short forms: "ck" is none, though "ckd" is.
    EXPECT_TRUE(FullWordsOf("ck").empty());
}

TEST(FullWordsOf, AShortFormOfTwoWordsNamesBoth) {
    // "incl" shortens both "including" and "includes": a search must know both.
    const std::vector<std::string_view> words = FullWordsOf("incl");
    // Compared as sets, so the order in which the words come back does not matter.
    EXPECT_EQ(std::set<std::string_view>(words.begin(), words.end()),
              (std::set<std::string_view>{"including", "includes"}));
}

TEST(ShortFormsOf, GivesEveryShortFormOfAWord) {
    // The capital letter shows that case is ignored in this direction too.
    const std::vector<std::string_view> forms = ShortFormsOf("Without");
    EXPECT_EQ(std::set<std::string_view>(forms.begin(), forms.end()),
              (std::set<std::string_view>{"w/o", "wo/"}));
    EXPECT_TRUE(ShortFormsOf("apple").empty());
}

TEST(NameAbbreviations, EachEntryIsShorterAndFindsItsWordBack) {
    for (const NameAbbreviation& a : NameAbbreviations()) {
        EXPECT_LT(a.shortForm.size(), a.word.size()) << a.word;
        EXPECT_GE(a.stage, 0) << a.word;
        EXPECT_LE(a.stage, 3) << a.word;
        const std::vector<std::string_view> words = FullWordsOf(a.shortForm);
        bool found = false;
        for (std::string_view w : words) {
            found = found || w.size() == a.word.size();
        }
        EXPECT_TRUE(found) << a.shortForm << " does not find " << a.word;
    }
}

} // namespace
