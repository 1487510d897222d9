/*
 * Drives the code list readers, the file writer and the editing model behind the code list
 * dialogs. The reader tests take string streams, while the file and editor tests share one scratch
 * file through a chain of fixtures. An editor test writes that file, loads it, selects or types a
 * code, changes fields and ends with Ok or Cancel. It then compares the editor's lines and the
 * file's bytes separately, because edits live in the editor until Ok writes them. The vitae tests
 * reuse the category fixture with an editor of the other kind.
 */
#include "ingredients/core/code_list_editor.h"
#include "ingredients/core/code_list_files.h"
#include "tests/support/case_printer.h"
#include "tests/support/scratch_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

ZEBA_PRINT_CASES_BY_NAME

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// --- Reading lines ---------------------------------------------------------------------------

struct LinesCase {
    // Also becomes the end of the generated test name, so it must be unique in the suite and hold
    // only letters, digits and underscores.
    const char* name;
    // A std::string and not a C string, because one case contains a zero byte.
    std::string text;
    // The most characters kept of one line; the rest up to the line end is dropped and does not
    // come back as a further line.
    std::size_t limit;
    Lines lines;
};

class ReadListLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(ReadListLinesTest, Reads) {
    std::istringstream in(GetParam().text);
    EXPECT_EQ(ReadListLines(in, GetParam().limit), GetParam().lines);
}

// The two CR cases pin both sides of the cut. After 48 x the CR is character 49 and falls to the
// limit; after 47 x it is character 48, within the limit, and must be taken off as part of the
// line end. The binary case gives its length, 5, because the leading zero byte would otherwise end
// the text at once.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadListLinesTest,
    testing::Values(
        LinesCase{"CrLf", "A,1\r\nB,2\r\n", 48, {"A,1", "B,2"}},
        LinesCase{"Lf", "A,1\nB,2\n", 48, {"A,1", "B,2"}},
        LinesCase{"LastLineWithoutEnd", "A,1\nB,2", 48, {"A,1", "B,2"}},
        LinesCase{"EmptyLinesKept", "\n\r\nA\n", 48, {"", "", "A"}},
        LinesCase{"CrInsideKept", "A\rB\n", 48, {"A\rB"}},
        LinesCase{
            "LongLineCutNotSplit", std::string(60, 'x') + "\nB\n", 48, {std::string(48, 'x'), "B"}},
        LinesCase{"CrJustBeyondLimit", std::string(48, 'x') + "\r\n", 48, {std::string(48, 'x')}},
        LinesCase{"CrAtLimit", std::string(47, 'x') + "\r\n", 48, {std::string(47, 'x')}},
        LinesCase{"Empty", "", 48, {}},
        LinesCase{"BinaryBytes",
                  std::string("\x00\xff,\x01\n", 5),
                  48,
                  {std::string("\x00\xff,\x01", 4)}}),
    [](const auto& test) { return std::string(test.param.name); });

// The surplus of the first line must be skipped up to its newline: if it were left in the stream,
// the second element would be more commas instead of FRUIT,A.
TEST(ReadListLinesTest, HugeLineNeverOverruns) {
    std::istringstream in(std::string(5'000'000, ',') + "\nFRUIT,A\n");
    const Lines lines = ReadListLines(in, kShortListLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), kShortListLine);
    EXPECT_EQ(lines[1], "FRUIT,A");
}

// The comma may be the eighth character at the latest: "1234567,A" has it at index 7 and passes,
// "12345678,A" at index 8 fails. A line starting with a comma passes too, so being a code line
// does not mean that the code is filled.
TEST(CodeLineTest, CommaWithinFirstEightCharacters) {
    EXPECT_TRUE(IsCodeLine("FRUIT,SMALL"));
    EXPECT_TRUE(IsCodeLine("1234567,A"));
    EXPECT_FALSE(IsCodeLine("12345678,A"));
    EXPECT_FALSE(IsCodeLine("NOCOMMA"));
    EXPECT_TRUE(IsCodeLine(",A"));
    EXPECT_EQ(CodeOfLine("FRUIT,SMALL"), "FRUIT");
}

// --- The readers of the other dialogs -------------------------------------------------------

const std::string kCategories =
    "FRUIT,SMALL,MEDIUM,LARGE,,\r\n"
    "no comma here\r\n"
    "TOOLONGCODE,A,B\r\n"
    "VEG,CUP,,SLICE,LEAF,BUNCH\r\n"
    "fruit,lower\r\n"
    "MANY,1,2,3,4,5,6,7\r\n"
    "LONG,123456789012345678901234567890,123456789012345678901234567890\r\n";

// The line without a comma and the one whose comma comes after eleven characters are left out.
// File order is kept and FRUIT and fruit both appear, so this reader neither sorts nor merges by
// case, unlike the editor's Codes().
TEST(CategoryReadersTest, CategoryCodesOfCategoryLinesOnly) {
    std::istringstream in(kCategories);
    EXPECT_EQ(ReadCategoryCodes(in), (Lines{"FRUIT", "VEG", "fruit", "MANY", "LONG"}));
}

struct PortionCase {
    const char* name;
    const char* category;
    // False expects an empty optional, which is how a missing category differs from a list of
    // descriptions.
    bool found;
    Lines descriptions;
};

class PortionDescriptionsTest : public testing::TestWithParam<PortionCase> {};

// The descriptions are compared only when a result exists, so in the cases with found false the
// empty list is just a filler.
TEST_P(PortionDescriptionsTest, OfMatchingCode) {
    std::istringstream in(kCategories);
    const auto result = ReadPortionDescriptions(in, GetParam().category);
    ASSERT_EQ(result.has_value(), GetParam().found);
    if (result) {
        EXPECT_EQ(*result, GetParam().descriptions);
    }
}

// In the LONG line the code and its comma take 5 of the 48 characters, and the first description
// with its comma 31 more. That leaves 12 for the second, hence "123456789012". Empty descriptions
// are dropped and the later ones close up, so a position in the result need not be the position in
// the line.
INSTANTIATE_TEST_SUITE_P(
    Codes, PortionDescriptionsTest,
    testing::Values(
        PortionCase{"EmptyDescriptionsSkipped", "FRUIT", true, {"SMALL", "MEDIUM", "LARGE"}},
        PortionCase{"EmptySecondMovesRestUp", "VEG", true, {"CUP", "SLICE", "LEAF", "BUNCH"}},
        PortionCase{"CaseMatters", "fruit", true, {"lower"}},
        PortionCase{"OtherCaseNotFound", "Veg", false, {}},
        PortionCase{"AtMostFive", "MANY", true, {"1", "2", "3", "4", "5"}},
        // Only the first 48 characters of a line are read.
        PortionCase{
            "LineCutAt48", "LONG", true, {"123456789012345678901234567890", "123456789012"}},
        PortionCase{"LongCodeIsNoCategory", "TOOLONGCODE", false, {}},
        PortionCase{"Missing", "NUTS", false, {}}, PortionCase{"BlankCategory", "", false, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// Looser than the category reader: a code may be longer than seven characters and a line needs no
// comma, in which case the whole line is the code. Codes that are empty or only blanks are
// skipped, and the last line counts without a line end.
TEST(VitaeReadersTest, CodesBeforeFirstCommaWhenNotBlank) {
    std::istringstream in("C,Vitamin C,MG\r\n"
                          ",No code,G\r\n"
                          "   ,Blank code,G\r\n"
                          "\r\n"
                          "LONGERCODE,Is kept,MG\r\n"
                          "NOCOMMA\r\n"
                          "CA,Calcium,MG");
    EXPECT_EQ(ReadVitaeCodes(in), (Lines{"C", "LONGERCODE", "NOCOMMA", "CA"}));
}

// The cut at 99 happens before the comma is looked for. The first line therefore has no comma left
// and its 99 X are the code, while the next line still starts cleanly at B1.
TEST(VitaeReadersTest, LinesReadUpTo99Characters) {
    std::istringstream in(std::string(120, 'X') + ",x\r\nB1,Thiamin,MG\r\n");
    EXPECT_EQ(ReadVitaeCodes(in), (Lines{std::string(99, 'X'), "B1"}));
}

// --- Files ---------------------------------------------------------------------------------

class CodeListFileTest : public ScratchFileTest {
protected:
    // The vitae tests inherit this file name as well; what kind of list is edited depends on the
    // editor's Kind.
    CodeListFileTest() : ScratchFileTest("FCats.lst") {}
};

// A file that does not exist is no error for the readers: it gives empty lists, and an empty
// optional for the descriptions.
TEST_F(CodeListFileTest, MissingFileReadsAsEmpty) {
    EXPECT_TRUE(ReadCategoryCodesFile(file_).empty());
    EXPECT_FALSE(ReadPortionDescriptionsFile(file_, "FRUIT").has_value());
    EXPECT_TRUE(ReadVitaeCodesFile(file_).empty());
}

// Lines are passed without ends and the writer adds CR LF to each, the last one included. Read()
// is compared first so that the bytes are checked apart from the readers, which would accept LF as
// well.
TEST_F(CodeListFileTest, WritesCrLfAndReadsBack) {
    ASSERT_TRUE(WriteCodeListFile(file_, {"FRUIT,SMALL,,,,", "VEG,CUP,,,,"}));
    EXPECT_EQ(Read(), "FRUIT,SMALL,,,,\r\nVEG,CUP,,,,\r\n");
    EXPECT_EQ(ReadCategoryCodesFile(file_), (Lines{"FRUIT", "VEG"}));
    EXPECT_EQ(*ReadPortionDescriptionsFile(file_, "VEG"), Lines{"CUP"});
}

// --- The editing model ------------------------------------------------------------------------

class CatEditorTest : public CodeListFileTest {
protected:
    // The file has to be written first, since the editor takes its lines from it at set-up.
    void SetUpEditor(const std::string& text) {
        Write(text);
        editor_.SetUpFromFile(file_);
    }
    // Sets the text and then reports it as typed. A known code is thereby selected, an unknown one
    // is appended and a blank one is ignored.
    void Type(const std::string& code) {
        editor_.SetCodeText(code);
        editor_.CodeTyped();
    }
    // SelectCode takes a position in the sorted Codes(), not a line number of the file. The
    // assertion keeps the end position from being passed on, but it only leaves this helper: the
    // calling test goes on with its former selection.
    void Select(const std::string& code) {
        const Lines& codes = editor_.Codes();
        const auto at = std::find(codes.begin(), codes.end(), code);
        ASSERT_NE(at, codes.end()) << code;
        editor_.SelectCode(static_cast<int>(at - codes.begin()));
    }
    // Asks the editor for the number of fields, so that the same helper returns five for
    // categories and two for vitae.
    Lines Fields() const {
        Lines fields;
        for (int i = 0; i < editor_.FieldCount(); ++i)
            fields.push_back(editor_.Field(i));
        return fields;
    }

    // VitEditorTest assigns another editor to this member in its constructor, before any test
    // loads a file.
    CodeListEditor editor_{CodeListEditor::Kind::Categories};
};

const std::string kTwoCategories = "FRUIT,SMALL,MEDIUM,LARGE,,\r\nVEG,CUP,,SLICE,,\r\n";

// Lines stay in file order while codes are sorted for the list. Before any selection the current
// code is a single blank, whereas after Delete or Clear it is empty, so code that checks for "no
// code" meets both values.
TEST_F(CatEditorTest, SetUpKeepsCodeLinesAndSortedCodes) {
    SetUpEditor("veg,A\r\nno comma\r\nTOOLONGCODE,X\r\nBEANS,B\nAPPLE,C\r\n");
    EXPECT_EQ(editor_.CodeLines(), (Lines{"veg,A", "BEANS,B", "APPLE,C"}));
    EXPECT_EQ(editor_.Codes(), (Lines{"APPLE", "BEANS", "veg"}));
    EXPECT_EQ(editor_.SelectedIndex(), -1);
    EXPECT_EQ(editor_.currentCode(), " ");
    EXPECT_EQ(editor_.FieldCount(), 5);
}

// The new code is sorted between FRUIT and VEG in the list, but its line goes to the end of the
// file. Ok commits the current code itself, without a separate commit. "handful" becomes HANDFUL
// in the field and HANDFU in the line, and the untouched second field keeps its empty place.
TEST_F(CatEditorTest, NewCodeIsAppendedInUpperCase) {
    SetUpEditor(kTwoCategories);
    Type("nuts");
    EXPECT_EQ(editor_.CodeText(), "NUTS");
    EXPECT_EQ(editor_.currentCode(), "NUTS");
    EXPECT_EQ(editor_.Codes(), (Lines{"FRUIT", "NUTS", "VEG"}));
    EXPECT_EQ(editor_.SelectedIndex(), 1);
    editor_.SetField(0, "handful");
    editor_.SetField(2, "bag");
    ASSERT_TRUE(editor_.Ok(file_));
    EXPECT_EQ(Read(), kTwoCategories + "NUTS,HANDFU,,BAG,,\r\n");
}

TEST_F(CatEditorTest, SelectingShowsFieldsAndShiftsAfterEmptyDescription) {
    SetUpEditor(kTwoCategories);
    Select("FRUIT");
    EXPECT_EQ(Fields(), (Lines{"SMALL", "MEDIUM", "LARGE", "", ""}));
    Select("VEG");
    // The empty second description is skipped, so SLICE moves up.
    EXPECT_EQ(Fields(), (Lines{"CUP", "SLICE", "", "", ""}));
}

// Selecting VEG is what writes HUGE into the FRUIT line, and only in memory. Cancel puts back the
// lines as they were loaded, so even committed edits are gone and the file is never touched.
TEST_F(CatEditorTest, ChangeKeptOnSelectingAnotherAndCancelDiscardsIt) {
    SetUpEditor(kTwoCategories);
    Select("FRUIT");
    editor_.SetField(2, "huge");
    Select("VEG");
    EXPECT_EQ(editor_.CodeLines()[0], "FRUIT,SMALL,MEDIUM,HUGE,,");
    EXPECT_EQ(editor_.CodeLines()[1], "VEG,CUP,,SLICE,,"); // not yet re-saved
    Select("FRUIT");
    EXPECT_EQ(Fields(), (Lines{"SMALL", "MEDIUM", "HUGE", "", ""}));
    editor_.Cancel();
    EXPECT_EQ(editor_.CodeLines(), (Lines{"FRUIT,SMALL,MEDIUM,LARGE,,", "VEG,CUP,,SLICE,,"}));
    EXPECT_EQ(Read(), kTwoCategories);
}

// Leaving a code writes the fields as shown, and showing VEG has already closed its gap.
// "VEG,CUP,,SLICE,," thus turns into "VEG,CUP,SLICE,,," although no field was edited.
TEST_F(CatEditorTest, ReadBackLineIsRewrittenShiftedWhenCommitted) {
    SetUpEditor(kTwoCategories);
    Select("VEG");
    Select("FRUIT");
    EXPECT_EQ(editor_.CodeLines()[1], "VEG,CUP,SLICE,,,");
}

// Deleting leaves no current code, so the Ok that follows has nothing to commit and the removed
// line does not return. Lines(5), with parentheses, is five empty strings.
TEST_F(CatEditorTest, DeleteRemovesLineAndCode) {
    SetUpEditor(kTwoCategories);
    Select("FRUIT");
    editor_.Delete();
    EXPECT_EQ(editor_.CodeLines(), Lines{"VEG,CUP,,SLICE,,"});
    EXPECT_EQ(editor_.Codes(), Lines{"VEG"});
    EXPECT_EQ(editor_.currentCode(), "");
    EXPECT_EQ(editor_.CodeText(), "");
    EXPECT_EQ(Fields(), Lines(5));
    ASSERT_TRUE(editor_.Ok(file_));
    EXPECT_EQ(Read(), "VEG,CUP,,SLICE,,\r\n");
}

// Clear commits the pending edit before it empties the fields, which is why BOWL reaches the file.
// The descriptions are all filled here so that no closing of gaps blurs the comparison.
TEST_F(CatEditorTest, ClearThenOkKeepsOnlyCommittedEdits) {
    SetUpEditor("FRUIT,SMALL,MEDIUM,LARGE,X,Y\r\nVEG,CUP,A,SLICE,B,C\r\n");
    Select("VEG");
    editor_.SetField(4, "bowl");
    editor_.Clear();
    EXPECT_EQ(Fields(), Lines(5));
    EXPECT_EQ(editor_.CodeText(), "");
    EXPECT_EQ(editor_.currentCode(), "");
    editor_.SetField(0, "lost"); // no code is current, so this goes nowhere
    ASSERT_TRUE(editor_.Ok(file_));
    EXPECT_EQ(Read(), "FRUIT,SMALL,MEDIUM,LARGE,X,Y\r\nVEG,CUP,A,SLICE,B,BOWL\r\n");
}

// With no code selected, the loaded lines are written as they are. Only the line that is no code
// line disappears, and LF becomes CR LF.
TEST_F(CatEditorTest, UnchangedOkRewritesOnlyDroppedLines) {
    SetUpEditor("FRUIT,SMALL,MEDIUM,LARGE,X,Y\nnot a category line\n");
    ASSERT_TRUE(editor_.Ok(file_));
    EXPECT_EQ(Read(), "FRUIT,SMALL,MEDIUM,LARGE,X,Y\r\n");
}

// Codes that differ only in case share one list entry, spelled as in the first line. Editing and
// deleting through that entry touch the first line and leave the second alone.
TEST_F(CatEditorTest, DuplicateCodesFirstIsShownUpdatedAndDeleted) {
    SetUpEditor("fruit,A,B,C,D,E\r\nFRUIT,X,,,,\r\n");
    EXPECT_EQ(editor_.Codes(), Lines{"fruit"});
    Select("fruit");
    EXPECT_EQ(Fields(), (Lines{"A", "B", "C", "D", "E"}));
    editor_.SetField(0, "Z");
    editor_.CommitCurrentCode();
    EXPECT_EQ(editor_.CodeLines(), (Lines{"fruit,Z,B,C,D,E", "FRUIT,X,,,,"}));
    editor_.Delete();
    EXPECT_EQ(editor_.CodeLines(), Lines{"FRUIT,X,,,,"});
    EXPECT_TRUE(editor_.Codes().empty());
}

// Field and line have different limits: seven characters are shown and six are saved. VEG was
// never selected, so its line keeps the empty second place.
TEST_F(CatEditorTest, SevenCharacterDescriptionIsSavedWithSix) {
    SetUpEditor(kTwoCategories);
    Select("FRUIT");
    editor_.SetField(0, "abcdefgh"); // the edit takes seven and makes them upper case
    EXPECT_EQ(editor_.Field(0), "ABCDEFG");
    ASSERT_TRUE(editor_.Ok(file_));
    EXPECT_EQ(Read(), "FRUIT,ABCDEF,MEDIUM,LARGE,,\r\nVEG,CUP,,SLICE,,\r\n");
}

// FRUIT's descriptions must not carry over into the new category; for vitae the rule is the
// opposite.
TEST_F(CatEditorTest, NewCodeEmptiesTheDescriptions) {
    SetUpEditor(kTwoCategories);
    Select("FRUIT");
    Type("nuts");
    EXPECT_EQ(Fields(), Lines(5));
}

// The lookup ignores case, so no second VEG is added, and the fields are loaded just as a
// selection from the list would load them.
TEST_F(CatEditorTest, TypingAnExistingCodeInOtherCaseSelectsIt) {
    SetUpEditor(kTwoCategories);
    Select("FRUIT");
    Type("veg");
    EXPECT_EQ(editor_.Codes(), (Lines{"FRUIT", "VEG"}));
    EXPECT_EQ(editor_.currentCode(), "VEG");
    EXPECT_EQ(Fields(), (Lines{"CUP", "SLICE", "", "", ""}));
}

// A blank code does not even commit the current one: the pending "changed" stays out of the FRUIT
// line.
TEST_F(CatEditorTest, BlankTypedCodeDoesNothing) {
    SetUpEditor(kTwoCategories);
    Select("FRUIT");
    editor_.SetField(0, "changed");
    Type("   ");
    EXPECT_EQ(editor_.CodeLines()[0], "FRUIT,SMALL,MEDIUM,LARGE,,");
    EXPECT_EQ(editor_.currentCode(), "FRUIT");
}

// Seven is the longest code that can be read back, since its comma is then the eighth character,
// the last place IsCodeLine accepts.
TEST_F(CatEditorTest, CodeTextIsCutToSevenCharacters) {
    SetUpEditor("");
    Type("abcdefghij");
    EXPECT_EQ(editor_.Codes(), Lines{"ABCDEFG"});
    ASSERT_TRUE(editor_.Ok(file_));
    EXPECT_EQ(Read(), "ABCDEFG,,,,,\r\n");
}

TEST_F(CatEditorTest, MissingFileStartsEmptyAndOkCreatesIt) {
    editor_.SetUpFromFile(file_);
    EXPECT_TRUE(editor_.CodeLines().empty());
    Type("fish");
    editor_.SetField(0, "fillet");
    ASSERT_TRUE(editor_.Ok(file_));
    EXPECT_EQ(Read(), "FISH,FILLET,,,,\r\n");
}

// A directory under the temporary file's name makes the write fail before the list itself is
// replaced, so its old contents must survive.
TEST_F(CatEditorTest, OkThatCannotWriteSaysSoAndKeepsTheFile) {
    SetUpEditor(kTwoCategories);
    Type("nuts");
    fs::create_directories(file_ + ".tmp");
    EXPECT_FALSE(editor_.Ok(file_));
    EXPECT_EQ(Read(), kTwoCategories);
}

// On POSIX, renaming over a file needs write permission only for its directory. The refusal must
// therefore come from the file's own permissions, and no temporary file may stay behind.
TEST_F(CatEditorTest, OkLeavesReadOnlyFileAlone) {
    SetUpEditor(kTwoCategories);
    Type("nuts");
    fs::permissions(file_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(editor_.Ok(file_));
    EXPECT_EQ(Read(), kTwoCategories);
    EXPECT_FALSE(fs::exists(file_ + ".tmp"));
}

// "FRUIT," takes 6 of the 48 characters, leaving 42 A. The field limit of seven applies to edits,
// not to what is loaded, so all 42 are shown. The binary line has its comma in third place and
// counts as a code line.
TEST_F(CatEditorTest, OverlongAndBinaryLinesAreCutAt48) {
    SetUpEditor("FRUIT," + std::string(100, 'A') + "\r\n" + std::string("\xff\x00,\x01\r\n", 6));
    ASSERT_EQ(editor_.CodeLines().size(), 2u);
    EXPECT_EQ(editor_.CodeLines()[0].size(), 48u);
    Select("FRUIT");
    EXPECT_EQ(Fields(), (Lines{std::string(42, 'A'), "", "", "", ""}));
}

// Inherits the helpers and the scratch file; the category tests themselves are not run again for
// it.
class VitEditorTest : public CatEditorTest {
protected:
    VitEditorTest() { editor_ = CodeListEditor(CodeListEditor::Kind::Vitae); }
};

const std::string kVitae = "C,Vitamin C,MG\r\nCA,Calcium,MG\r\nK,,UG\r\n";

TEST_F(VitEditorTest, SelectingShowsDescriptionAndUnit) {
    SetUpEditor(kVitae);
    EXPECT_EQ(editor_.FieldCount(), 2);
    Select("CA");
    EXPECT_EQ(Fields(), (Lines{"Calcium", "MG"}));
    // An empty description makes the unit show as the description.
    Select("K");
    EXPECT_EQ(Fields(), (Lines{"UG", ""}));
}

// Unlike a new category, a new vitae code starts from the fields on show. FE therefore gets its
// unit MG from CA, and only the description is typed.
TEST_F(VitEditorTest, NewCodeKeepsPreviousFieldsAndSavesThem) {
    SetUpEditor(kVitae);
    Select("CA");
    Type("fe");
    EXPECT_EQ(Fields(), (Lines{"Calcium", "MG"}));
    editor_.SetField(0, "Iron");
    ASSERT_TRUE(editor_.Ok(file_));
    EXPECT_EQ(Read(), kVitae + "FE,Iron,MG\r\n");
}

// The description keeps its case and is cut to 19 characters. The unit is made upper case and,
// like a category's description, shows seven characters but is saved with six.
TEST_F(VitEditorTest, FieldsAsTheEditsTakeThem) {
    SetUpEditor("");
    Type("b12");
    editor_.SetField(0, "Cyanocobalamin vitamin B12");
    editor_.SetField(1, "microgr");
    EXPECT_EQ(editor_.Field(0), "Cyanocobalamin vita");
    EXPECT_EQ(editor_.Field(1), "MICROGR");
    editor_.CommitCurrentCode();
    EXPECT_EQ(editor_.CodeLines(), Lines{"B12,Cyanocobalamin vita,MICROG"});
}

// Typing the code that is already current neither commits nor reloads: the line keeps its old text
// and the field keeps the edit.
TEST_F(VitEditorTest, TypingTheCurrentCodeAgainChangesNothing) {
    SetUpEditor(kVitae);
    Select("C");
    editor_.SetField(0, "Ascorbic acid");
    Type("C");
    EXPECT_EQ(editor_.CodeLines()[0], "C,Vitamin C,MG");
    EXPECT_EQ(editor_.Field(0), "Ascorbic acid");
}

// K is never selected here, so its line keeps the empty description that showing and leaving it
// would close up.
TEST_F(VitEditorTest, DeleteClearsBothFields) {
    SetUpEditor(kVitae);
    Select("C");
    editor_.Delete();
    EXPECT_EQ(Fields(), Lines(2));
    EXPECT_EQ(editor_.CodeLines(), (Lines{"CA,Calcium,MG", "K,,UG"}));
    EXPECT_EQ(editor_.Codes(), (Lines{"CA", "K"}));
}

} // namespace
