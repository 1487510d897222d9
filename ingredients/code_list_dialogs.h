#pragma once

#include "ingredients/core/code_list_editor.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;

// The dialog of one code list: a code box and the fields of the current code, mirroring a
// CodeListEditor, which decides everything; OK writes the list file. A file that cannot be
// written is reported, naming it, and the dialog stays open so the user can retry or cancel.
class CodeListDialog : public QDialog {
    Q_OBJECT
public:
    const CodeListEditor& Editor() const { return m_editor; }
    const std::string& FileName() const { return m_fileName; }

    // The code box lost the focus after a code was typed (also run by the focus event).
    void CodeTyped();

protected:
    struct Ids {
        int dialog;
        int code;
        std::vector<int> fields;
        int deleteButton;
        int clearButton;
    };
    CodeListDialog(QWidget* parent, CodeListEditor::Kind kind, const std::string& fileName,
                   const Ids& ids);

    // Places the code box, the field edits and the buttons; the kinds differ in labels only.
    void Build(const QStringList& fieldLabels, const std::vector<int>& fieldChars,
               const std::vector<bool>& fieldUpper);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadFields();
    void Show();
    void CodeSelected(int index);
    void Ok();

    CodeListEditor m_editor;
    std::string m_fileName;
    Ids m_ids;
    QComboBox* m_code = nullptr;
    std::vector<QLineEdit*> m_fields;
};

// "Maintain Categories" (dialog 231): a code and its five portion descriptions, in FCats.lst.
class CatDlg : public CodeListDialog {
    Q_OBJECT
public:
    explicit CatDlg(QWidget* parent, const std::string& fileName = std::string());
};

// "Maintain Vitae Codes" (dialog 233): a code, its description and unit, in FVits.lst.
class VitDlg : public CodeListDialog {
    Q_OBJECT
public:
    explicit VitDlg(QWidget* parent, const std::string& fileName = std::string());
};
