// The two code list dialogs operated as a user would, writing their files.
#include "tests/ingredients/code_list_dialogs_test.h"

#include "ingredients/code_list_dialogs.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "resources/zeba_ids.h"
#include "tests/ingredients/ingredient_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

namespace cat = zeba::id::cat_dlg;
namespace vit = zeba::id::vit_dlg;

namespace {

// Gives null when the control with this id is not a T. The helpers below use the result unchecked,
// so id and type must match.
template <class T>
T* Control(QWidget* parent, int id) {
    return qobject_cast<T*>(FindControl(parent, id));
}

// Chooses a code in the code box as a click on the list would.
void Choose(QDialog& dialog, int comboId, const QString& code) {
    auto* combo = Control<QComboBox>(&dialog, comboId);
    const int index = combo->findText(code);
    // A failed check returns from this helper only; the calling script goes on with its next step.
    QVERIFY2(index >= 0, qPrintable(code));
    combo->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by hand.
    emit combo->activated(index);
}

void TypeCode(QDialog& dialog, int comboId, const QString& code) {
    auto* combo = Control<QComboBox>(&dialog, comboId);
    combo->setEditText(code);
    // setEditText only changes the text. The focus-out event, delivered at once, ends the entry as
    // leaving the box would.
    QFocusEvent event(QEvent::FocusOut);
    QApplication::sendEvent(combo->lineEdit(), &event);
}

QString Field(QDialog& dialog, int id) {
    return Control<QLineEdit>(&dialog, id)->text();
}

void SetField(QDialog& dialog, int id, const QString& text) {
    auto* edit = Control<QLineEdit>(&dialog, id);
    edit->clear();
    // Keys go in one at a time, so upper-casing and refused characters act as they do for a user;
    // setText would send no key events.
    QTest::keyClicks(edit, text);
}

// Each line is a code and five descriptions. Empty descriptions keep their commas, so FRUIT with
// three descriptions ends in two commas.
const QByteArray kCats = "FRUIT,SMALL,MEDIUM,LARGE,,\r\nVEG,CUP,TBSP,SLICE,,\r\n";

} // namespace

// Both lists are written anew before each test, so no test sees another's edits.
void CodeListDialogsTest::init() {
    m_folder = new IngredientFolder;
    QVERIFY(m_folder->Open());
    m_folder->WriteText("FCATS.LST", kCats);
    m_folder->WriteText("FVITS.LST", "C,Vitamin C,MG\r\nFE,Iron,MG\r\n");
}

void CodeListDialogsTest::cleanup() {
    m_folder->Close();
    delete m_folder;
    m_folder = nullptr;
}

void CodeListDialogsTest::catShowsEditsAndCommits() {
    DialogRecorder dialogs;
    // The script must be registered before ExecDialog, which returns only when the dialog has
    // closed.
    dialogs.Then([](QDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Maintain Categories"));
        Choose(d, cat::COMBO_CODE, "FRUIT");
        QCOMPARE(Field(d, cat::kDescriptionEdits[0]), QString("SMALL"));
        // Index 3 is the fourth description, the first empty one after LARGE.
        QCOMPARE(Field(d, cat::kDescriptionEdits[3]), QString());
        // Typed letters go to upper case; a seventh character is not saved.
        SetField(d, cat::kDescriptionEdits[3], "hugeone");
        // The field still shows all seven letters; the cut to HUGEON appears only in the saved
        // file.
        QCOMPARE(Field(d, cat::kDescriptionEdits[3]), QString("HUGEONE"));
        // Choosing another code keeps the change in the list.
        Choose(d, cat::COMBO_CODE, "VEG");
        QCOMPARE(Field(d, cat::kDescriptionEdits[2]), QString("SLICE"));
        QVERIFY(PressButton(&d, IDOK));
    });
    CatDlg dialog(nullptr);
    QCOMPARE(ExecDialog(dialog), int(QDialog::Accepted));
    QCOMPARE(m_folder->ReadText("FCATS.LST"),
             QByteArray("FRUIT,SMALL,MEDIUM,LARGE,HUGEON,\r\nVEG,CUP,TBSP,SLICE,,\r\n"));
}

void CodeListDialogsTest::catNewCodeDeleteAndClear() {
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        Choose(d, cat::COMBO_CODE, "FRUIT");
        TypeCode(d, cat::COMBO_CODE, "nuts");
        auto* combo = Control<QComboBox>(&d, cat::COMBO_CODE);
        QCOMPARE(combo->currentText(), QString("NUTS"));
        // A new category starts with five empty descriptions.
        for (int id : cat::kDescriptionEdits)
            QCOMPARE(Field(d, id), QString());
        SetField(d, cat::kDescriptionEdits[0], "HANDFL");
        Choose(d, cat::COMBO_CODE, "VEG");
        QVERIFY(PressButton(&d, cat::BTN_DELETE));
        // Deleting takes the code out of the list and also empties the box, so VEG is no longer
        // shown as chosen.
        QCOMPARE(combo->findText("VEG"), -1);
        QCOMPARE(combo->currentText(), QString());
        Choose(d, cat::COMBO_CODE, "FRUIT");
        SetField(d, cat::kDescriptionEdits[4], "XL");
        // Clear blanks the fields on screen but not the stored entry. The file checked below still
        // has SMALL, MEDIUM and LARGE, and also the XL typed just before.
        QVERIFY(PressButton(&d, cat::BTN_CLEAR));
        QCOMPARE(Field(d, cat::kDescriptionEdits[0]), QString());
        QVERIFY(PressButton(&d, IDOK));
    });
    CatDlg dialog(nullptr);
    QCOMPARE(ExecDialog(dialog), int(QDialog::Accepted));
    QCOMPARE(m_folder->ReadText("FCATS.LST"),
             QByteArray("FRUIT,SMALL,MEDIUM,LARGE,,XL\r\nNUTS,HANDFL,,,,\r\n"));
}

void CodeListDialogsTest::cancelLeavesTheFile() {
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        Choose(d, cat::COMBO_CODE, "FRUIT");
        SetField(d, cat::kDescriptionEdits[0], "TINY");
        // Leaving FRUIT moves TINY into the dialog's list, so Cancel has to drop list changes as
        // well as the text on screen.
        Choose(d, cat::COMBO_CODE, "VEG");
        QVERIFY(PressButton(&d, IDCANCEL));
    });
    CatDlg dialog(nullptr);
    QCOMPARE(ExecDialog(dialog), int(QDialog::Rejected));
    QCOMPARE(m_folder->ReadText("FCATS.LST"), kCats);
}

void CodeListDialogsTest::commasAreRefused() {
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        Choose(d, vit::COMBO_CODE, "FE");
        SetField(d, vit::EDIT_DESCRIPTION, "Iron, total");
        // The comma separates fields in the file, so it is dropped as it is typed, while the space
        // after it stays.
        QCOMPARE(Field(d, vit::EDIT_DESCRIPTION), QString("Iron total"));
        SetField(d, vit::EDIT_UNIT, "m,g");
        QCOMPARE(Field(d, vit::EDIT_UNIT), QString("MG"));
        auto* combo = Control<QComboBox>(&d, vit::COMBO_CODE);
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), "K,2");
        QCOMPARE(combo->currentText(), QString("K2"));
        // K2 was typed without leaving the box, and choosing FE replaces it. The saved file
        // therefore has no K2 line.
        Choose(d, vit::COMBO_CODE, "FE");
        QVERIFY(PressButton(&d, IDOK));
    });
    VitDlg dialog(nullptr);
    QCOMPARE(ExecDialog(dialog), int(QDialog::Accepted));
    QCOMPARE(m_folder->ReadText("FVITS.LST"), QByteArray("C,Vitamin C,MG\r\nFE,Iron total,MG\r\n"));
}

void CodeListDialogsTest::unwritableFileKeepsTheDialogOpen() {
    // Without write permission the first OK cannot save.
    QFile::setPermissions(m_folder->Path("FCATS.LST"), QFile::ReadOwner | QFile::ReadUser);
    MessageBoxRecorder boxes;
    DialogRecorder dialogs;
    // The recorder is captured by reference and outlives the script, as ExecDialog returns before
    // this function ends.
    dialogs.Then([&boxes](QDialog& d) {
        Choose(d, cat::COMBO_CODE, "FRUIT");
        SetField(d, cat::kDescriptionEdits[3], "XL");
        QVERIFY(PressButton(&d, IDOK));
        QCOMPARE(int(boxes.Boxes().size()), 1);
        QVERIFY(boxes.Texts()[0].contains("FCATS.LST"));
        // The failed save must leave the dialog open, or the edits would be lost with it.
        QVERIFY(d.isVisible());
        // Once the file can be written, OK again saves the edits kept meanwhile.
        QFile::setPermissions("FCATS.LST", QFile::ReadOwner | QFile::WriteOwner);
        // The bare file name above is looked up in the current directory, so this step relies on
        // that being the test folder.
        QVERIFY(PressButton(&d, IDOK));
    });
    CatDlg dialog(nullptr);
    QCOMPARE(ExecDialog(dialog), int(QDialog::Accepted));
    QCOMPARE(m_folder->ReadText("FCATS.LST"),
             QByteArray("FRUIT,SMALL,MEDIUM,LARGE,XL,\r\nVEG,CUP,TBSP,SLICE,,\r\n"));
}

void CodeListDialogsTest::vitNewCodeKeepsTheShownFields() {
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Maintain Vitae Codes"));
        Choose(d, vit::COMBO_CODE, "FE");
        QCOMPARE(Field(d, vit::EDIT_DESCRIPTION), QString("Iron"));
        TypeCode(d, vit::COMBO_CODE, "zn");
        // Unlike a new category, which starts empty, a new vitae code takes over the fields on
        // screen.
        QCOMPARE(Field(d, vit::EDIT_DESCRIPTION), QString("Iron"));
        // Only the description is retyped, so ZN is saved with the MG left from FE, while FE
        // itself must keep Iron.
        SetField(d, vit::EDIT_DESCRIPTION, "Zinc");
        QVERIFY(PressButton(&d, IDOK));
    });
    VitDlg dialog(nullptr);
    QCOMPARE(ExecDialog(dialog), int(QDialog::Accepted));
    QCOMPARE(m_folder->ReadText("FVITS.LST"),
             QByteArray("C,Vitamin C,MG\r\nFE,Iron,MG\r\nZN,Zinc,MG\r\n"));
}

// Widgets need a QApplication; this main creates one before it runs the tests.
QTEST_MAIN(CodeListDialogsTest)
