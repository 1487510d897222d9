/*
 * Keeps a code list in memory as lines plus sorted box entries and edits one entry at a time.
 * Set-up fills both and stores the copies that Cancel puts back. The selected entry and the
 * current code are separate: a switch first saves the fields under the old current code, then
 * makes the selected entry current, then loads its fields. Delete, Clear and Ok begin with the
 * same commit, and only Ok writes the file.
 */
#include "ingredients/core/code_list_editor.h"

#include "base/text_fields.h"
#include "ingredients/core/code_list_files.h"

#include <algorithm>
#include <fstream>

namespace {

// A code of seven characters puts the comma of its line at index 7, the last place where
// IsCodeLine still accepts it.
constexpr std::size_t kCodeMax = 7;

// What each field edit accepts, whether it converts letters to upper case, and how much of
// it a saved line takes.
struct FieldRule {
    std::size_t accepts;
    bool upper;
    // BuildLine cuts to this length, so a seven-character category description stays whole in its
    // field but is saved with six.
    std::size_t saved;
};

constexpr FieldRule kDescriptionRule = {7, true, 6};
// Text loaded from a line is not cut to accepts, so the limit of 28 can still apply; the longest
// line is then 7 + 1 + 28 + 1 + 6 = 43 characters, within the 48 that set-up reads.
constexpr FieldRule kVitaeDescriptionRule = {19, false, 28};
constexpr FieldRule kUnitRule = {7, true, 6};

const FieldRule& RuleOf(CodeListEditor::Kind kind, int index) {
    if (kind == CodeListEditor::Kind::Categories)
        return kDescriptionRule;
    return index == 0 ? kVitaeDescriptionRule : kUnitRule;
}

bool LessNoCase(const std::string& a, const std::string& b) {
    const std::string ua = ToUpperAscii(a);
    const std::string ub = ToUpperAscii(b);
    return ua != ub ? ua < ub : a < b;
}

bool StartsWithCodeNoCase(std::string_view line, std::string_view code) {
    // The length check keeps the comma lookup in range; the comma itself keeps code "AB" from
    // matching the line "ABC,CUP".
    const std::size_t n = code.size() + 1;
    return line.size() >= n && EqualsNoCase(line.substr(0, code.size()), code) &&
           line[code.size()] == ',';
}

} // namespace

CodeListEditor::CodeListEditor(Kind kind)
    : kind_(kind), fields_(kind == Kind::Categories ? 5 : 2) {}

void CodeListEditor::SetUp(std::istream& in) {
    for (const std::string& line : ReadListLines(in, kShortListLine)) {
        if (!IsCodeLine(line))
            continue;
        // A line is kept even when its code is blank or already in the box; FindLine then uses the
        // first line of a repeated code.
        codeLines_.push_back(line);
        const std::string code(CodeOfLine(line));
        // A blank code can never be current, so it is not offered in the code box.
        if (!IsBlank(code) && FindCode(code) < 0)
            AddCode(code);
    }
    linesAtSetUp_ = codeLines_;
    codesAtSetUp_ = codes_;
}

void CodeListEditor::SetUpFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (in)
        SetUp(in);
}

void CodeListEditor::SetCodeText(std::string_view text) {
    codeText_ = std::string(text.substr(0, kCodeMax));
}

void CodeListEditor::SetField(int index, std::string_view text) {
    const FieldRule& rule = RuleOf(kind_, index);
    std::string value(text.substr(0, rule.accepts));
    fields_.at(index) = rule.upper ? ToUpperAscii(value) : value;
}

void CodeListEditor::SelectCode(int index) {
    if (index < 0 || index >= static_cast<int>(codes_.size()))
        return;
    selected_ = index;
    codeText_ = codes_[index];
    ShowCodeEntry();
}

void CodeListEditor::CodeTyped() {
    codeText_ = ToUpperAscii(codeText_);
    if (IsBlank(codeText_))
        return;
    // For categories the same code goes on to be saved and shown again, which cuts the fields to
    // their saved length.
    if (kind_ == Kind::Vitae && codeText_ == currentCode_)
        return;
    const int found = FindCode(codeText_);
    // A code that is already in the box is selected too, so that its own fields are shown.
    selected_ = found >= 0 ? found : AddCode(codeText_);
    ShowCodeEntry();
}

void CodeListEditor::Delete() {
    // The commit makes the selected entry current, so the removal below hits the entry that the
    // box shows.
    CommitCurrentCode();
    if (!IsBlank(currentCode_)) {
        const int line = FindLine(currentCode_);
        if (line >= 0)
            codeLines_.erase(codeLines_.begin() + line);
        const int code = FindCode(currentCode_);
        if (code >= 0)
            codes_.erase(codes_.begin() + code);
    }
    ClearFields();
}

void CodeListEditor::Clear() {
    CommitCurrentCode();
    ClearFields();
}

bool CodeListEditor::Ok(const std::string& fileName) {
    CommitCurrentCode();
    return WriteCodeListFile(fileName, codeLines_);
}

void CodeListEditor::Cancel() {
    codeLines_ = linesAtSetUp_;
    codes_ = codesAtSetUp_;
    currentCode_.assign(1, ' ');
    selected_ = -1;
    codeText_.clear();
    for (std::string& field : fields_)
        field.clear();
}

// Saves under the old code before switching: its line is replaced in place, or appended when it
// has none. After a switch the fields still hold the old entry's text, so they must be loaded or
// cleared before the next commit.
void CodeListEditor::CommitCurrentCode() {
    if (!IsBlank(currentCode_)) {
        const std::string line = BuildLine();
        const int found = FindLine(currentCode_);
        if (found >= 0)
            codeLines_[found] = line;
        else
            codeLines_.push_back(line);
    }
    if (selected_ >= 0)
        currentCode_ = codes_[selected_];
}

void CodeListEditor::ShowCodeEntry() {
    CommitCurrentCode();
    const int found = IsBlank(currentCode_) ? -1 : FindLine(currentCode_);
    if (kind_ == Kind::Categories) {
        std::vector<std::string> pieces;
        if (found >= 0)
            pieces = SplitAtCommas(codeLines_[found]);
        // Piece 0 is the code, so "AB,CUP,OZ" fills two fields and empties the other three.
        for (std::size_t i = 0; i < fields_.size(); ++i)
            fields_[i] = i + 1 < pieces.size() ? pieces[i + 1] : std::string();
        return;
    }
    // A new vitamin code keeps the fields shown for the previous one.
    if (found < 0)
        return;
    const std::vector<std::string> pieces = SplitAtCommas(codeLines_[found]);
    fields_[0] = pieces.size() > 1 ? pieces[1] : std::string();
    fields_[1] = pieces.size() > 2 ? pieces[2] : std::string();
}

// An empty field still gets its comma: category "AB" with CUP and OZ becomes "AB,CUP,OZ,,,".
std::string CodeListEditor::BuildLine() const {
    std::string line = currentCode_;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        line += ',' + fields_[i].substr(0, RuleOf(kind_, static_cast<int>(i)).saved);
    return line;
}

int CodeListEditor::FindLine(std::string_view code) const {
    for (std::size_t i = 0; i < codeLines_.size(); ++i) {
        if (StartsWithCodeNoCase(codeLines_[i], code))
            return static_cast<int>(i);
    }
    return -1;
}

int CodeListEditor::FindCode(std::string_view code) const {
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        if (EqualsNoCase(codes_[i], code))
            return static_cast<int>(i);
    }
    return -1;
}

int CodeListEditor::AddCode(const std::string& code) {
    const auto at = std::upper_bound(codes_.begin(), codes_.end(), code, LessNoCase);
    const int index = static_cast<int>(at - codes_.begin());
    codes_.insert(at, code);
    // An insertion at or before the selected entry moves it up: with A and C in the box and C
    // selected, adding B takes the selection from 1 to 2.
    if (selected_ >= index)
        ++selected_;
    return index;
}

void CodeListEditor::ClearFields() {
    for (std::string& field : fields_)
        field.clear();
    codeText_.clear();
    currentCode_.clear();
    selected_ = -1;
}
