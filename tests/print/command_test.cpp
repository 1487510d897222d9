/*
 * Runs the print command from its choice dialog to a PDF, a preview or a printer with nobody at
 * the screen. A test queues its answers in recorders for dialogs, file questions and message
 * boxes, then calls the command, and afterwards checks what the recorders saw and what file was
 * left. The answers have to be queued before the call, because the command asks its questions
 * while it runs. The recorders are local to a test, while the reporter passed to the command is
 * shared, and the reports come from the common fixture.
 */
#include "platform/control_id.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "print/print_choice_dialog.h"
#include "print/print_command.h"
#include "tests/print/report_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The commands' boxes, answered by each test's recorder.
MessageBoxReporter g_reporter;
} // namespace

namespace {

// The selected day is an index into the fixture's seven days, 0 to 6. The days already carry their
// lines, so no function to read them later is set.
PrintSources Sources(std::optional<std::size_t> selected) {
    PrintSources sources;
    sources.log = FixtureLogReport();
    sources.selectedDay = selected;
    sources.foods = FixtureFoodList();
    return sources;
}

// A file that can't be opened reads as empty, so a missing PDF shows up as a failed comparison in
// the test.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the page objects in the raw bytes. The character after "Page" has to be a newline, a
// blank or a slash, so that "/Type /Pages", the node of the page tree, is not counted as a page.
int PagesInPdf(const QByteArray& pdf) {
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") +
                            pdf.count("/Type /Page/"));
}

// The result is null when the control with this id is not a T.
template <typename T>
T* Control(QDialog& dialog, int id) {
    return qobject_cast<T*>(FindControl(&dialog, id));
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table of rows for the
// slot it is named after.
class PrintCommandTest : public QObject {
    Q_OBJECT

private slots:
    void rangeDefaultsToTheLastSevenDays_data();
    void rangeDefaultsToTheLastSevenDays();
    void noLogOffersTheFoodListOnly();
    void logRangeToPdf();
    void existingPdfIsKeptWhenTheUserSaysNo();
    void unwritablePdfIsReported();
    void previewShowsTheReport();
    void printDialogPrintsWhenConfirmed();
};

// The fixture has seven days, so the default range starts at day 0 whichever day is selected, and
// the count is the selected index plus one: index 3 gives "4 days".
void PrintCommandTest::rangeDefaultsToTheLastSevenDays_data() {
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("count");
    QTest::newRow("none selected: the last day") << -1 << 0 << "7 days";
    QTest::newRow("the last day") << 6 << 0 << "7 days";
    QTest::newRow("the fourth day") << 3 << 0 << "4 days";
    QTest::newRow("the first day") << 0 << 0 << "1 day";
}

void PrintCommandTest::rangeDefaultsToTheLastSevenDays() {
    QFETCH(int, selected);
    QFETCH(int, to);
    QFETCH(QString, count);
    const LogReport log = FixtureLogReport();
    // The table's column is a plain int, so -1 stands for no selection and becomes nullopt here.
    PrintChoiceDialog dialog(nullptr, log.days,
                             selected < 0 ? std::nullopt
                                          : std::optional<std::size_t>(std::size_t(selected)));
    QVERIFY(Control<QRadioButton>(dialog, zeba::id::print_dlg::RADIO_LOG)->isChecked());
    QCOMPARE(Control<QComboBox>(dialog, zeba::id::print_dlg::COMBO_TO)->currentIndex(), to);
    // A picture of the dialog to look at, when asked for.
    if (const QString shot = qEnvironmentVariable("ZEBA_SHOT_DIR"); !shot.isEmpty() && selected < 0)
        dialog.grab().save(shot + "/print-choice.png");
    QCOMPARE(Control<QLabel>(dialog, zeba::id::print_dlg::TEXT_COUNT)->text(), count);
    // The dialog's fixed end is the selected day. With none selected it is the last one, index 6.
    QCOMPARE(Control<QLabel>(dialog, zeba::id::print_dlg::TEXT_FROM)->text(),
             QString::fromStdString(log.days[selected < 0 ? 6 : std::size_t(selected)].dateText));
    // A day picked after the selected one turns the range round.
    if (selected == 3) {
        Control<QComboBox>(dialog, zeba::id::print_dlg::COMBO_TO)->setCurrentIndex(5);
        // With the box at 0 the first day was 0. Now the box is at 5 and the selected day 3 is the
        // earlier end, so the range is 3 to 5, both included: three days.
        QCOMPARE(dialog.FirstDay(), std::size_t{3});
        QCOMPARE(dialog.DayCount(), std::size_t{3});
        QCOMPARE(Control<QLabel>(dialog, zeba::id::print_dlg::TEXT_COUNT)->text(),
                 QString("3 days"));
    }
}

// With no days the log's button is disabled, so the food list has to be checked from the start or
// the dialog would open on a choice that can't be made.
void PrintCommandTest::noLogOffersTheFoodListOnly() {
    PrintChoiceDialog dialog(nullptr, {}, std::nullopt);
    QVERIFY(!Control<QRadioButton>(dialog, zeba::id::print_dlg::RADIO_LOG)->isEnabled());
    QVERIFY(Control<QRadioButton>(dialog, zeba::id::print_dlg::RADIO_FOODS)->isChecked());
    QVERIFY(!dialog.LogChosen());
}

void PrintCommandTest::logRangeToPdf() {
    QTemporaryDir dir;
    // The name has no suffix on purpose: the file is looked for below as "week.pdf".
    const QString path = dir.filePath("week");
    DialogRecorder dialogs;
    SaveFileRecorder files;
    MessageBoxRecorder boxes;
    dialogs.Then([](QDialog& dialog) {
        Control<QComboBox>(dialog, zeba::id::print_dlg::COMBO_TO)
            ->setCurrentIndex(4); // days 5 to 7
        PressButton(&dialog, zeba::id::print_dlg::BTN_PDF);
    });
    files.Answer(path);
    // Day 6 is selected and the box is set to index 4, so the range runs from 4 to 6.
    PrintLogOrIngredients(nullptr, g_reporter, Sources(6));
    QCOMPARE(dialogs.Runs().size(), std::size_t{1});
    QCOMPARE(dialogs.Runs()[0].result, int(PrintChoiceDialog::Pdf));
    QCOMPARE(files.Requests().size(), std::size_t{1});
    // The proposed name is the log's own, FEATEN.DB without its folder and with the suffix
    // changed.
    QCOMPARE(files.Requests()[0].fileName, QString("FEATEN.pdf"));
    QCOMPARE(files.Requests()[0].defaultSuffix, QString("pdf"));
    QVERIFY(boxes.Boxes().empty());
    // The suffix is added; the file is the three days' report.
    const QByteArray pdf = Read(path + ".pdf");
    QVERIFY(pdf.startsWith("%PDF"));
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    // First index and count: 4 and 3 take indexes 4, 5 and 6, which are 5 to 7 January.
    const LogReport days = LogReportOfDays(FixtureLogReport(), 4, 3);
    QCOMPARE(days.days.front().dateText, std::string("01/05/96"));
    // The lists that name the vitae and give the targets go with the days.
    LogReport named = FixtureLogReport();
    named.codes = ReadVitaeCodes({"CA,Calcium,MG"});
    named.targets = GroupTargets{{"CA", CodeTarget{1000, 2500}}};
    const LogReport namedDays = LogReportOfDays(named, 4, 3);
    QCOMPARE(namedDays.codes.size(), std::size_t{1});
    QVERIFY(namedDays.targets && namedDays.targets->count("CA") == 1);
    QVERIFY(WriteReportPdf(days, dir.filePath("expected.pdf")));
    // Page counts are compared and not bytes, since a PDF records when it was made and two files
    // of the same report can differ.
    QCOMPARE(PagesInPdf(pdf), PagesInPdf(Read(dir.filePath("expected.pdf"))));
    QVERIFY(PagesInPdf(pdf) >= 1);
}

void PrintCommandTest::existingPdfIsKeptWhenTheUserSaysNo() {
    QTemporaryDir dir;
    const QString path = dir.filePath("foods.pdf");
    {
        // The block closes the file at its end, so "mine" is on disk before the command looks for
        // it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    DialogRecorder dialogs;
    SaveFileRecorder files;
    MessageBoxRecorder boxes;
    // With a log present the dialog opens on the log, so the food list is chosen before the PDF
    // button is pressed.
    dialogs.Then([](QDialog& dialog) {
        PressButton(&dialog, zeba::id::print_dlg::RADIO_FOODS);
        PressButton(&dialog, zeba::id::print_dlg::BTN_PDF);
    });
    files.Answer(path);
    boxes.Answer(MsgButton::No);
    PrintLogOrIngredients(nullptr, g_reporter, Sources(6));
    QCOMPARE(boxes.Texts(), std::vector<QString>{path + " exists already. Replace it?"});
    QCOMPARE(Read(path), QByteArray("mine"));
    // No went back to the dialog, at that name, where the user cancelled.
    QCOMPARE(files.Requests().size(), std::size_t{2});
    QCOMPARE(files.Requests()[1].fileName, path);

    // Yes replaces it with the food list.
    dialogs.Then([](QDialog& dialog) {
        PressButton(&dialog, zeba::id::print_dlg::RADIO_FOODS);
        PressButton(&dialog, zeba::id::print_dlg::BTN_PDF);
    });
    files.Answer(path);
    boxes.Answer(MsgButton::Yes);
    PrintLogOrIngredients(nullptr, g_reporter, Sources(6));
    // The recorder still holds the two requests of the first run, so this run's request is the
    // third. It proposes the default name again and not the path refused before.
    QCOMPARE(files.Requests()[2].fileName, QString("ingredients.pdf"));
    // The old content "mine" would count as no pages, so one page shows that the file was
    // replaced.
    QCOMPARE(PagesInPdf(Read(path)), 1);
}

void PrintCommandTest::unwritablePdfIsReported() {
    QTemporaryDir dir;
    // A missing folder makes the save fail even for a user whom file permissions don't stop.
    const QString path = dir.filePath("no such folder/report.pdf");
    MessageBoxRecorder boxes;
    SaveFileRecorder files;
    files.Answer(path);
    // The save is called directly, without the choice dialog. "x.pdf" is the proposed name; the
    // message has to give the path that was answered.
    QVERIFY(!SaveReportAsPdf(nullptr, g_reporter, FixtureFoodList(), "x.pdf"));
    QCOMPARE(boxes.Boxes().size(), std::size_t{1});
    QVERIFY2(boxes.Texts()[0].startsWith("The report could not be saved as " + path + ": "),
             qPrintable(boxes.Texts()[0]));
    QCOMPARE(boxes.Boxes()[0].icon, MsgIcon::Stop);
    QVERIFY(!QFile::exists(path));
}

void PrintCommandTest::previewShowsTheReport() {
    DialogRecorder dialogs;
    MessageBoxRecorder boxes;
    // Stays -1 if the second step never runs, and the check at the end then fails.
    int previewPages = -1;
    dialogs.ThenPress(zeba::id::print_dlg::BTN_PREVIEW);
    dialogs.Then([&](QDialog& dialog) {
        auto* widget = dialog.findChild<QPrintPreviewWidget*>();
        QVERIFY(widget);
        // The preview gets its pages when it is asked to update. The events are then processed so
        // that pending work is done before the pages are counted.
        widget->updatePreview();
        QCoreApplication::processEvents();
        previewPages = widget->pageCount();
        // The preview is modal, so the command returns only after it has been closed.
        dialog.accept();
    });
    PrintLogOrIngredients(nullptr, g_reporter, Sources(6));
    QCOMPARE(dialogs.Runs().size(), std::size_t{2});
    QCOMPARE(dialogs.Runs()[1].className, QString("QPrintPreviewDialog"));
    QVERIFY(boxes.Boxes().empty());
    // The selected range is the whole week, whose long day alone takes more than one page.
    QVERIFY2(previewPages >= 3, qPrintable(QString::number(previewPages)));
}

void PrintCommandTest::printDialogPrintsWhenConfirmed() {
    QTemporaryDir dir;
    const QString path = dir.filePath("printed.pdf");
    DialogRecorder dialogs;
    MessageBoxRecorder boxes;
    // Cancelled: nothing is printed.
    dialogs.ThenPress(zeba::id::print_dlg::BTN_PRINT);
    dialogs.Then([&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        QVERIFY(print);
        // The printer is given a file name even though the dialog is cancelled, so that a print
        // started by mistake would leave a file for the check below to find.
        print->printer()->setOutputFileName(path);
        dialog.reject();
    });
    PrintLogOrIngredients(nullptr, g_reporter, Sources(6));
    QVERIFY(!QFile::exists(path));
    // Confirmed with a printer that writes a file.
    dialogs.ThenPress(zeba::id::print_dlg::BTN_PRINT);
    dialogs.Then([&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        // The dialog is finished first and the printer set afterwards, so these settings are the
        // last ones made before the command prints.
        print->done(QDialog::Accepted);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path);
    });
    PrintLogOrIngredients(nullptr, g_reporter, Sources(6));
    // Each command runs two dialogs, the choice and the print dialog, so index 3 is the print
    // dialog of the second command.
    QCOMPARE(dialogs.Runs()[3].result, int(QDialog::Accepted));
    QVERIFY(boxes.Boxes().empty());
    QVERIFY2(PagesInPdf(Read(path)) >= 3, qPrintable(QString::number(Read(path).size())));
}

// The tests open widgets, so the main function made here sets up a QApplication. The moc file is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(PrintCommandTest)
#include "command_test.moc"
