/*
 * Lets the user edit a file of codes, each with a few text fields, through a combo box and a row
 * of line edits. The CodeListEditor holds the working state and the widgets only mirror it: a
 * handler copies the fields in with ReadFields, calls the editor, then redraws with Show. The file
 * is read in the constructor and written only by Ok. CatDlg and VitDlg supply the control ids,
 * labels and lengths, and must call Build to create the widgets.
 */
#include "ingredients/code_list_dialogs.h"

#include "base/replace_file.h"
#include "ingredients/core/code_list_files.h"
#include "ingredients/field_validator.h"
#include "platform/control_id.h"
#include "platform/file_names.h"
#include "platform/message_box.h"
#include "resources/zeba_ids.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An empty name falls back to the standard one; either way the result goes through
// ResolveFileName.
std::string ListFile(const std::string& given, const char* standard) {
    return ResolveFileName(given.empty() ? std::string(standard) : given);
}

} // namespace

// Loads the list before any widget exists, because Build ends with a Show that draws from the
// editor.
CodeListDialog::CodeListDialog(QWidget* parent, CodeListEditor::Kind kind,
                               const std::string& fileName, const Ids& ids)
    : QDialog(parent), m_editor(kind), m_fileName(fileName), m_ids(ids) {
    SetControlId(this, ids.dialog);
    m_editor.SetUpFromFile(m_fileName);
}

// m_ids.fields sets the number of edits. fieldChars and fieldUpper are indexed without a check, so
// each needs at least that many entries, in the same order. fieldLabels may be shorter: with one
// label and five edits, the label stands on row 1 and rows 2 to 5 have none.
void CodeListDialog::Build(const QStringList& fieldLabels, const std::vector<int>& fieldChars,
                           const std::vector<bool>& fieldUpper) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_code = new QComboBox(this);
    SetControlId(m_code, m_ids.code);
    m_code->setEditable(true);
    // Otherwise pressing Enter would add the typed text as an item, and the box would no longer
    // match the editor's codes, whose positions CodeSelected relies on.
    m_code->setInsertPolicy(QComboBox::NoInsert);
    m_code->lineEdit()->setMaxLength(7);
    m_code->lineEdit()->setValidator(new ListFieldValidator(false, m_code));
    grid->addWidget(new QLabel(QStringLiteral("Code:"), this), 0, 0);
    grid->addWidget(m_code, 0, 1);
    int row = 1;
    for (std::size_t i = 0; i < m_ids.fields.size(); ++i) {
        auto* edit = new QLineEdit(this);
        SetControlId(edit, m_ids.fields[i]);
        edit->setMaxLength(fieldChars[i]);
        edit->setValidator(new ListFieldValidator(fieldUpper[i], edit));
        m_fields.push_back(edit);
        const QString label =
            i < static_cast<std::size_t>(fieldLabels.size()) ? fieldLabels[i] : QString();
        if (!label.isEmpty())
            grid->addWidget(new QLabel(label, this), row, 0);
        // Only the edit advances the row, so a label shares the row of its edit and a missing
        // label leaves no gap.
        grid->addWidget(edit, row++, 1);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = MakeButton(this, zeba::id::IDOK, QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(this, zeba::id::IDCANCEL, QStringLiteral("Cancel"));
    QPushButton* remove = MakeButton(this, m_ids.deleteButton, QStringLiteral("&Delete"));
    QPushButton* clear = MakeButton(this, m_ids.clearButton, QStringLiteral("&Clear"));
    for (QPushButton* button : {ok, cancel, remove, clear})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CodeListDialog::Ok);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_editor.Cancel();
        reject();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        ReadFields();
        m_editor.Delete();
        Show();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        ReadFields();
        m_editor.Clear();
        Show();
    });
    connect(m_code, &QComboBox::activated, this, &CodeListDialog::CodeSelected);
    // Focus can leave by way of the box or its inner line edit, so both are watched.
    m_code->installEventFilter(this);
    m_code->lineEdit()->installEventFilter(this);
    Show();
}

// Only looks at the event and passes it on, so the widgets still handle their loss of focus as
// usual.
bool CodeListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == m_code || watched == m_code->lineEdit()))
        CodeTyped();
    return QDialog::eventFilter(watched, event);
}

void CodeListDialog::ReadFields() {
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_editor.SetField(static_cast<int>(i), m_fields[i]->text().toStdString());
}

void CodeListDialog::Show() {
    // Refilling the box would otherwise emit its index and text change signals for half-built
    // states; the block lasts until the function returns.
    const QSignalBlocker block(m_code);
    m_code->clear();
    for (const std::string& code : m_editor.Codes())
        m_code->addItem(QString::fromStdString(code));
    m_code->setCurrentIndex(m_editor.SelectedIndex());
    // Must follow setCurrentIndex, which replaces the edit text with that of the chosen item, or
    // empties it for index -1. This way a code that is not in the list stays visible.
    m_code->setEditText(QString::fromStdString(m_editor.CodeText()));
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(QString::fromStdString(m_editor.Field(static_cast<int>(i))));
}

// The index counts items in the order Show added them from Codes(). The fields are read first,
// while the former code is still the editor's current one; Show then overwrites the edits.
void CodeListDialog::CodeSelected(int index) {
    ReadFields();
    m_editor.SelectCode(index);
    Show();
}

void CodeListDialog::CodeTyped() {
    const std::string typed = m_code->currentText().toStdString();
    // Nothing typed since the last look: the focus only passed through the box.
    if (typed == m_editor.CodeText() && m_editor.SelectedIndex() >= 0)
        return;
    // Reached when the text differs from the editor's, or when it is the same but no list entry is
    // selected. The fields go in first, since Show replaces whatever the edits hold.
    ReadFields();
    m_editor.SetCodeText(typed);
    m_editor.CodeTyped();
    Show();
    // Setting the text leaves the cursor at its end, so it is moved back to the start.
    m_code->lineEdit()->setCursorPosition(0);
}

// The fields on screen are read and committed before CodeLines is asked for the text to save. If
// writing fails, the dialog stays open with the editor's state kept, so another press of OK runs
// the whole sequence again.
void CodeListDialog::Ok() {
    ReadFields();
    m_editor.CommitCurrentCode();
    const ReplaceResult written =
        ReplaceFileContents(m_fileName, CodeListText(m_editor.CodeLines()));
    if (!written) {
        ShowMessageBox(this,
                       QStringLiteral("The codes could not be saved: %1\n\nCorrect the cause and "
                                      "press OK again, or Cancel to give up the changes.")
                           .arg(QString::fromStdString(written.error)),
                       windowTitle(), MsgIcon::Stop);
        return;
    }
    accept();
}

CatDlg::CatDlg(QWidget* parent, const std::string& fileName)
    : CodeListDialog(parent, CodeListEditor::Kind::Categories,
                     ListFile(fileName, kCategoryListFile),
                     {zeba::id::DLG_CATEGORIES,
                      zeba::id::cat_dlg::COMBO_CODE,
                      {std::begin(zeba::id::cat_dlg::kDescriptionEdits),
                       std::end(zeba::id::cat_dlg::kDescriptionEdits)},
                      zeba::id::cat_dlg::BTN_DELETE,
                      zeba::id::cat_dlg::BTN_CLEAR}) {
    setWindowTitle(QStringLiteral("Maintain Categories"));
    // Five edits of 7 characters share a single label, which lands beside the first.
    Build({QStringLiteral("Portion Descriptions 1-5")}, {7, 7, 7, 7, 7},
          {true, true, true, true, true});
}

VitDlg::VitDlg(QWidget* parent, const std::string& fileName)
    : CodeListDialog(parent, CodeListEditor::Kind::Vitae, ListFile(fileName, kVitaeListFile),
                     {zeba::id::DLG_VITAE_CODES,
                      zeba::id::vit_dlg::COMBO_CODE,
                      {zeba::id::vit_dlg::EDIT_DESCRIPTION, zeba::id::vit_dlg::EDIT_UNIT},
                      zeba::id::vit_dlg::BTN_DELETE,
                      zeba::id::vit_dlg::BTN_CLEAR}) {
    setWindowTitle(QStringLiteral("Maintain Vitae Codes"));
    // The entries pair up by position with the two ids above: 19 characters and false for the
    // description, 7 and true for the unit.
    Build({QStringLiteral("Description:"), QStringLiteral("Unit of\nMeasure")}, {19, 7},
          {false, true});
}
