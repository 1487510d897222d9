/*
 * Drives the RDA settings dialog through its radios, bars and buttons, and checks what it shows,
 * what it writes back to the profile and what lands in the file. init() gives each test a fresh
 * default profile and no saved file. Most tests build the dialog and act on its controls directly;
 * those that need it running queue a lambda with DialogRecorder before ExecDialog. A
 * MessageBoxRecorder has to be in place before the step that opens a box. Edits stay in the
 * dialog, where Values() shows them, until OK copies them to m_profile and saves.
 */
#include "tests/rda/rda_dialog_test.h"

#include "platform/control_id.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "rda/core/rda_profile.h"
#include "rda/f_rda_dlg.h"
#include "resources/zeba_ids.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <sstream>

// Qt Test calls this before each test function. The folder outlives the single test, so a file
// saved by an earlier one has to go, and the fresh default undoes that test's changes to
// m_profile.
void RdaDialogTest::init() {
    QVERIFY(m_dir.isValid());
    QFile::remove(fileName());
    m_profile = DefaultRdaProfile();
}

void RdaDialogTest::setUpShowsProfileAndMaleCaptions() {
    FRDADlg dialog(nullptr, m_profile, fileName());
    QCOMPARE(dialog.windowTitle(), QString("R.D.A. Settings"));
    QCOMPARE(control<QLineEdit>(dialog, rda::EDIT_DESCRIPTION)->text(),
             QString("Male 18-34 Sedentary"));
    // 2511 is the profile's own figure, not the 2510 of the standard targets: opening the dialog
    // shows the profile as it stands and looks nothing up.
    QCOMPARE(control<QLineEdit>(dialog, rda::EDIT_ENERGY)->text(), QString("2511"));
    QCOMPARE(control<QScrollBar>(dialog, rda::SCROLL_ENERGY)->value(), 2511);
    QCOMPARE(control<QScrollBar>(dialog, rda::SCROLL_ENERGY)->minimum(), 500);
    QCOMPARE(control<QScrollBar>(dialog, rda::SCROLL_ENERGY)->maximum(), 5000);
    QCOMPARE(control<QScrollBar>(dialog, rda::SCROLL_FAT_SHARE)->singleStep(), 5);
    QCOMPARE(control<QLineEdit>(dialog, rda::EDIT_PROTEIN)->text(), QString("62"));
    QVERIFY(control<QRadioButton>(dialog, rda::kSexRadios[0])->isChecked());
    QVERIFY(control<QRadioButton>(dialog, 155)->isChecked()); // lifestyle 0
    QCOMPARE(control<QRadioButton>(dialog, 155)->text(), QString("Sedentary"));
    QCOMPARE(control<QRadioButton>(dialog, 149)->text(), QString("Mod. Active"));
    QVERIFY(control<QRadioButton>(dialog, 162)->isChecked()); // age band 9
    QCOMPARE(control<QRadioButton>(dialog, 162)->text(), QString("18-34 yrs"));
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for every
    // control here, as the dialog has not been shown yet.
    QVERIFY(control<QRadioButton>(dialog, 151)->isHidden());
    QVERIFY(!control<QRadioButton>(dialog, 165)->isHidden());
    // ZEBA_TEST_PICTURES names a folder for pictures of the windows, to look at them.
    if (const QString dir = qEnvironmentVariable("ZEBA_TEST_PICTURES"); !dir.isEmpty()) {
        dialog.show();
        dialog.grab().save(dir + "/rda-dialog.png");
    }
}

// Band 12 exists for men only; the women's bands end at 11. The switch therefore has to uncheck
// radio 165 as well as hide it, or a choice no longer on view would stay selected.
void RdaDialogTest::femaleCaptionsHideTheOldestAgeShowLactating() {
    m_profile.ageBand = 12;
    FRDADlg dialog(nullptr, m_profile, fileName());
    control<QRadioButton>(dialog, rda::kSexRadios[1])->click();
    QCOMPARE(dialog.Values().sex, int16_t(1));
    QCOMPARE(control<QRadioButton>(dialog, 150)->text(), QString("Pregnant"));
    QCOMPARE(control<QRadioButton>(dialog, 163)->text(), QString("55-74 yrs"));
    QVERIFY(!control<QRadioButton>(dialog, 151)->isHidden());
    QVERIFY(control<QRadioButton>(dialog, 165)->isHidden());
    QVERIFY(!control<QRadioButton>(dialog, 165)->isChecked());
}

void RdaDialogTest::defaultForMaleAdultSedentary() {
    MessageBoxRecorder boxes;
    FRDADlg dialog(nullptr, m_profile, fileName());
    // Moved off 30 first, so that the 30 checked at the end can only come from Default.
    control<QScrollBar>(dialog, rda::SCROLL_FAT_SHARE)->setValue(40);
    QVERIFY(PressButton(&dialog, rda::BTN_DEFAULT));
    QVERIFY(boxes.Boxes().empty());
    QCOMPARE(control<QLineEdit>(dialog, rda::EDIT_DESCRIPTION)->text(),
             QString("Male 18-34 years Sedentary"));
    // The standard entry for sex 0, lifestyle 0 and band 9 has 2510 kcal, while the profile
    // started at 2511, so the bar shows that the entry was applied.
    QCOMPARE(control<QScrollBar>(dialog, rda::SCROLL_ENERGY)->value(), 2510);
    QCOMPARE(control<QLineEdit>(dialog, rda::EDIT_ENERGY)->text(), QString("2510"));
    QCOMPARE(control<QScrollBar>(dialog, rda::SCROLL_PROTEIN)->value(), 62);
    QCOMPARE(control<QScrollBar>(dialog, rda::SCROLL_FAT_SHARE)->value(), 30);
}

void RdaDialogTest::defaultWithLactatingHiddenReportsNoLifestyle() {
    m_profile.sex = 1;
    FRDADlg dialog(nullptr, m_profile, fileName());
    control<QRadioButton>(dialog, 151)->click(); // Lactating
    control<QRadioButton>(dialog, rda::kSexRadios[0])->click();
    QVERIFY(control<QRadioButton>(dialog, 151)->isHidden());
    // Hiding the radio does not clear the choice. Lifestyle 3 stays set, and the male table has no
    // entry for it at band 9, so Default can only report that.
    QCOMPARE(dialog.Values().lifestyle, int16_t(3));
    MessageBoxRecorder boxes;
    QVERIFY(PressButton(&dialog, rda::BTN_DEFAULT));
    QCOMPARE(boxes.Texts(), std::vector<QString>{"No Lifestyle Set"});
    // A failed lookup leaves the targets as they were.
    QCOMPARE(control<QScrollBar>(dialog, rda::SCROLL_ENERGY)->value(), 2511);
}

void RdaDialogTest::proteinUpTenGramsRaisesEnergyByForty() {
    m_profile.targetKcal = 2510;
    FRDADlg dialog(nullptr, m_profile, fileName());
    // From 62 to 72 g is 10 g more, and at 4 kcal per gram energy follows from 2510 to 2550.
    control<QScrollBar>(dialog, rda::SCROLL_PROTEIN)->setValue(72);
    QCOMPARE(control<QScrollBar>(dialog, rda::SCROLL_ENERGY)->value(), 2550);
    QCOMPARE(control<QLineEdit>(dialog, rda::EDIT_ENERGY)->text(), QString("2550"));
    QCOMPARE(control<QLineEdit>(dialog, rda::EDIT_PROTEIN)->text(), QString("72"));
    // The arrow moves protein by its step of 5 g: 20 kcal more.
    control<QScrollBar>(dialog, rda::SCROLL_PROTEIN)
        ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(control<QScrollBar>(dialog, rda::SCROLL_ENERGY)->value(), 2570);
}

void RdaDialogTest::proteinCannotPushEnergyPastItsRange() {
    m_profile.targetKcal = 4900;
    m_profile.proteinGrams = 5;
    FRDADlg dialog(nullptr, m_profile, fileName());
    // 495 g more would add 1980 kcal and take 4900 to 6880. Energy stops at the top of its bar
    // instead, and the field says so with "max".
    control<QScrollBar>(dialog, rda::SCROLL_PROTEIN)->setValue(500);
    QCOMPARE(control<QScrollBar>(dialog, rda::SCROLL_ENERGY)->value(), 5000);
    QCOMPARE(dialog.Values().targetKcal, int16_t(5000));
    QCOMPARE(control<QLineEdit>(dialog, rda::EDIT_ENERGY)->text(), QString("5000 max"));
}

void RdaDialogTest::okSavesBarsCutDescriptionAndDerivedGrams() {
    DialogRecorder dialogs;
    // ExecDialog returns only once the dialog is closed, so the steps are queued beforehand and
    // end with the button that closes it.
    dialogs.Then([this](QDialog& d) {
        // One character more than the 29 a profile's description holds; the last one is dropped.
        control<QLineEdit>(d, rda::EDIT_DESCRIPTION)->setText(QString(30, 'D'));
        control<QScrollBar>(d, rda::SCROLL_ENERGY)->setValue(2510);
        control<QScrollBar>(d, rda::SCROLL_FAT_SHARE)->setValue(30);
        PressButton(&d, IDOK);
    });
    FRDADlg dialog(nullptr, m_profile, fileName());
    QCOMPARE(ExecDialog(dialog), int(QDialog::Accepted));
    QCOMPARE(QString(m_profile.description), QString(29, 'D'));
    QCOMPARE(m_profile.targetKcal, int16_t(2510));
    // The grams have no bar of their own and are worked out on OK: 62 g of protein is 248 kcal,
    // and the 2262 kcal left are split into 82 g of fat and 404 g of carbohydrate.
    QCOMPARE(m_profile.fatGrams, int16_t(82));
    QCOMPARE(m_profile.carbGrams, int16_t(404));

    // Binary mode keeps the \r\n line ends as written, so the bytes can be compared with
    // RdaProfileText().
    std::ifstream in(fileName().toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    QCOMPARE(text.str(), RdaProfileText(m_profile));
}

void RdaDialogTest::okWhenFileCannotBeWrittenSaysSoAndKeepsValues() {
    // A folder where the file should be: nothing can replace it.
    QVERIFY(QDir(m_dir.path()).mkdir("zeba.rda"));
    MessageBoxRecorder boxes;
    FRDADlg dialog(nullptr, m_profile, fileName());
    control<QScrollBar>(dialog, rda::SCROLL_ENERGY)->setValue(3000);
    QVERIFY(PressButton(&dialog, IDOK));
    // A failed save does not keep the dialog open: it is accepted, the profile holds the new
    // values, and one message box names the file.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_profile.targetKcal, int16_t(3000));
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QVERIFY(boxes.Texts()[0].contains(QDir::toNativeSeparators(fileName())));
    QCOMPARE(boxes.Captions()[0], QString("R.D.A. Settings"));
    // init() removes a file but not a folder, so the test takes its own folder away for the tests
    // that follow.
    QDir(m_dir.path()).rmdir("zeba.rda");
}

void RdaDialogTest::cancelChangesNothing() {
    // The dialog was given m_profile itself, so the comparison needs a copy made before it opens.
    const RdaProfile before = m_profile;
    FRDADlg dialog(nullptr, m_profile, fileName());
    control<QScrollBar>(dialog, rda::SCROLL_ENERGY)->setValue(4000);
    QVERIFY(PressButton(&dialog, IDCANCEL));
    QCOMPARE(m_profile.targetKcal, before.targetKcal);
    QVERIFY(!QFile::exists(fileName()));
}

void RdaDialogTest::valueFieldsLookReadOnly() {
    FRDADlg dialog(nullptr, m_profile, fileName());
    const QColor face = dialog.palette().color(QPalette::Window);
    // These three follow the bars and are not typed into, so they take the window's colour as
    // background and stay out of the tab order.
    for (int id : {rda::EDIT_ENERGY, rda::EDIT_FAT_SHARE, rda::EDIT_PROTEIN}) {
        auto* edit = control<QLineEdit>(dialog, id);
        QVERIFY(edit->isReadOnly());
        QCOMPARE(edit->focusPolicy(), Qt::NoFocus);
        QCOMPARE(edit->palette().color(QPalette::Base), face);
    }
    // The description is typed into, and looks it.
    QVERIFY(control<QLineEdit>(dialog, rda::EDIT_DESCRIPTION)->palette().color(QPalette::Base) !=
            face);
}

void RdaDialogTest::changedChoiceSaysDefaultAppliesItsTargets() {
    DialogRecorder dialogs;
    MessageBoxRecorder boxes;
    // The hint is checked with isVisible(), which is true only while the dialog itself is shown,
    // so the steps run inside ExecDialog.
    dialogs.Then([this, &boxes](QDialog& d) {
        auto* hint = control<QLabel>(d, rda::TEXT_DEFAULT_HINT);
        QVERIFY(hint);
        // The hint goes by the choice and not by the numbers: 2511 differs from the standard 2510,
        // yet there is nothing to say at the start.
        QVERIFY(!hint->isVisible());
        auto* energy = control<QLineEdit>(d, rda::EDIT_ENERGY);
        // Another band: nothing changes yet, and the dialog says what will.
        control<QRadioButton>(d, 163)->click(); // 35-64 yrs
        QVERIFY(hint->isVisible());
        QVERIFY(hint->text().contains("Default"));
        QVERIFY(hint->text().contains("standard targets"));
        QCOMPARE(energy->text(), QString("2511"));
        // Back to the choice whose targets are shown: nothing to say.
        control<QRadioButton>(d, 162)->click();
        QVERIFY(!hint->isVisible());
        control<QRadioButton>(d, rda::kSexRadios[1])->click();
        QVERIFY(hint->isVisible());
        control<QRadioButton>(d, 155)->click(); // Average
        // Sex 1, lifestyle 0 and band 9 have a standard entry, Female 18-54 years Average with
        // 2150 kcal. Applying it makes this choice the one whose targets are shown, which takes
        // the hint down.
        QVERIFY(PressButton(&d, rda::BTN_DEFAULT));
        QVERIFY(boxes.Boxes().empty());
        QVERIFY(energy->text() != QString("2511"));
        QVERIFY(!hint->isVisible());
        // A choice Default has no targets for keeps the hint up.
        control<QRadioButton>(d, 151)->click(); // Lactating
        control<QRadioButton>(d, rda::kSexRadios[0])->click();
        QVERIFY(PressButton(&d, rda::BTN_DEFAULT));
        QCOMPARE(boxes.Texts(), std::vector<QString>{"No Lifestyle Set"});
        QVERIFY(hint->isVisible());
        if (const QString dir = qEnvironmentVariable("ZEBA_TEST_PICTURES"); !dir.isEmpty())
            d.grab().save(dir + "/rda-dialog-hint.png");
        PressButton(&d, IDCANCEL);
    });
    FRDADlg dialog(nullptr, m_profile, fileName());
    QCOMPARE(ExecDialog(dialog), int(QDialog::Rejected));
    // The checks in the lambda count only if it was run, so the number of runs is checked too.
    QCOMPARE(dialogs.Runs().size(), std::size_t(1));
}

// Supplies main() with the application object that widgets need, and runs the test slots in the
// order they are declared.
QTEST_MAIN(RdaDialogTest)
