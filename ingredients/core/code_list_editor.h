#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

// The editing model behind the two code list dialogs: CatDlg edits the category list (five
// portion descriptions per code), VitDlg the vitamin list (a description and a unit). The
// dialog mirrors the code box and the field edits and forwards its events here; everything
// the dialogs decide is decided by this class.
class CodeListEditor {
public:
    enum class Kind { Categories, Vitae };

    explicit CodeListEditor(Kind kind);

    Kind kind() const { return kind_; }

    // Set-up: keeps every line with a comma within its first eight characters (read up to 48
    // characters) and puts each new code into the code box.
    void SetUp(std::istream& in);
    // Set-up from a file; a file that cannot be opened gives an empty list.
    void SetUpFromFile(const std::string& fileName);

    // The lines that OK writes, in file order.
    const std::vector<std::string>& CodeLines() const { return codeLines_; }
    // The code whose fields are being edited; blank when none.
    const std::string& currentCode() const { return currentCode_; }

    // The code box: its entries, kept sorted without regard to case, its selected entry
    // (-1 for none) and the text of its edit field (at most seven characters).
    const std::vector<std::string>& Codes() const { return codes_; }
    int SelectedIndex() const { return selected_; }
    const std::string& CodeText() const { return codeText_; }
    void SetCodeText(std::string_view text);

    // The field edits: five descriptions, or the description and the unit. Setting a field
    // behaves as typing into its edit: letters go to upper case where the edit converts them,
    // and the text is cut to what the edit accepts.
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const std::string& Field(int index) const { return fields_.at(index); }
    void SetField(int index, std::string_view text);

    // Selection change in the code box: the entry at index becomes selected and shown.
    void SelectCode(int index);
    // The code box lost the focus after a code was typed into it.
    void CodeTyped();
    void Delete();
    void Clear();
    // Commits the current code and replaces the file with CodeLines(). False when the file
    // could not be written; the old file is then left as it was.
    bool Ok(const std::string& fileName);
    // Discards every change made since set-up; the file is not touched.
    void Cancel();

    // Saves the fields under currentCode(), then makes the selected entry current.
    void CommitCurrentCode();
    // Commits, then shows the fields of the (new) current code.
    void ShowCodeEntry();

private:
    std::string BuildLine() const;
    int FindLine(std::string_view code) const;
    int FindCode(std::string_view code) const;
    int AddCode(const std::string& code);
    void ClearFields();

    Kind kind_;
    std::vector<std::string> codeLines_;
    std::vector<std::string> linesAtSetUp_;
    std::vector<std::string> codesAtSetUp_;
    std::string currentCode_ = " ";
    std::vector<std::string> codes_;
    int selected_ = -1;
    std::string codeText_;
    std::vector<std::string> fields_;
};
