/*
 * Drives the print, import and export commands of the log outline and the food grid against a live
 * database session. Qt Test calls init and cleanup around each test function, so every test gets
 * its own temporary folder, tables and panes. A test first queues the answers for the dialogs and
 * boxes it expects, then calls the command, then checks the returned status, the files written and
 * what the panes now show. A test that expects a box must clear it from the recorder, because
 * cleanup fails on one that is left.
 */
#include "app/pane_csv.h"
#include "app/pane_print.h"
#include "csv/core/csv_values.h"
#include "csv/table_csv.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "ingredients/zeba_browse_win.h"
#include "log/core/log_layout.h"
#include "log/zeba_outliner.h"
#include "platform/control_id.h"
#include "platform/file_dialog.h"
#include "platform/file_names.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "print/print_choice_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <fstream>

namespace {

// Five records: a level 0 record for each of three days, and two more under 1 March. The day texts
// fit the 2511 target that init sets: 2511 - 711 = 1800 on the first day, and the full 2511 on the
// two empty ones.
const char kLog[] = "FDateTime,Level,Name,Grams,Kcal,Fat,Carb,Protein,Vitae\r\n"
                    "1996-03-01 00:00:00.000,0,RDA under by 1800kc,200,711,20,80,40,\r\n"
                    "1996-03-01 05:00:00.000,1,Breakfast,200,711,20,80,40,\r\n"
                    "1996-03-01 05:00:00.001,32767,Porridge,200,711,20,80,40,\r\n"
                    "1996-03-02 00:00:00.000,0,RDA under by 2511kc,0,0,0,0,0,\r\n"
                    "1996-03-03 00:00:00.000,0,RDA under by 2511kc,0,0,0,0,0,\r\n";

const char kFoodHeader[] = "Name,Category,Fat,Carb,Protein,Vitae,PQList,PencePerKcal\r\n";

// A relative name lands in the current folder, which init has made the temporary one. Binary mode
// keeps the \r\n endings as written, and the stream closes at the end of the statement, so the
// file can be read straight away.
void Write(const char* name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

} // namespace

// The commands from real panes: a log window on a log of three days and the grid on the
// shipped food table, the dialogs and boxes answered by the recorders.
class PanesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void printSourcesComeFromThePanes();
    void printToPdfFromThePanes();
    void importedFoodsAppearInTheGrid();
    void importedLogOpensInTheOutline();

private:
    std::unique_ptr<QTemporaryDir> dir;
    // Empty until an init has got as far as changing the folder. While it is empty, cleanup leaves
    // the session, folder and engine alone and does not touch boxes, which may still be null.
    QString previous;
    std::unique_ptr<MessageBoxRecorder> boxes;
    MessageBoxReporter reporter;
    std::unique_ptr<ZebaOutliner> outliner;
    std::unique_ptr<ZebaBrowseWin> grid;
};

void PanesTest::init() {
    if (!QFileInfo::exists(QDir(ProgramDirectory()).filePath("libzebaengine.so")))
        QSKIP("the engine library has not been built");
    QVERIFY(zdb::LoadEngineFrom(ProgramDirectory()));
    dir = std::make_unique<QTemporaryDir>();
    previous = QDir::currentPath();
    QDir::setCurrent(dir->path());
    Write("win.ini", "[intl]\r\nsShortDate=MM/dd/yy\r\n");
    ::setenv("ZEBA_WIN_INI", qPrintable(dir->filePath("win.ini")), 1);
    boxes = std::make_unique<MessageBoxRecorder>();
    QCOMPARE(open_database(TheDbSession(), reporter), DBIResult{0});
    hDBIDb db = TheDbSession().database;
    // The tests work on a copy, so importing foods leaves the shipped table as it was.
    QCOMPARE(zdb::DbiCopyTable(db, 0, ZEBA_SHIPPED_DIR "/FINGRED.DB", "PARADOX", "FINGRED.DB"),
             DBIResult{0});
    QCOMPARE(zdb::DbiCreateTable(db, 0, "FEATEN.DB", "PARADOX", kLogFieldCount, kLogFields,
                                 kLogKeyFields),
             DBIResult{0});
    Write("log.csv", kLog);
    QVERIFY(ImportLogCsv(db, "FEATEN.DB", "log.csv", "WEEK.DB").ok);

    outliner = std::make_unique<ZebaOutliner>();
    outliner->Book().SetTargetKcal([] { return int16_t{2511}; });
    outliner->show();
    QVERIFY(outliner->OpenLog("WEEK.DB"));
    grid = std::make_unique<ZebaBrowseWin>(nullptr);
    grid->LoadIngredients();
    // Guards the tests below against passing on an empty or partly loaded grid.
    QVERIFY(grid->GetRowCount() > 7000);
}

void PanesTest::cleanup() {
    // The panes go first, while the session and the engine they were filled from still exist.
    grid.reset();
    outliner.reset();
    if (!previous.isEmpty()) {
        if (!boxes->Boxes().empty())
            QFAIL(qPrintable("unexpected box: " + boxes->Texts().front()));
        close_database(TheDbSession(), reporter);
        ::unsetenv("ZEBA_WIN_INI");
        // The process leaves the temporary folder before dir.reset() deletes it.
        QDir::setCurrent(previous);
        zdb::UnloadEngine();
    }
    boxes.reset();
    dir.reset();
}

void PanesTest::printSourcesComeFromThePanes() {
    // The second day selected, the grid sorted by protein: both as the user sees them.
    outliner->SetSelIndex(outliner->RowOfTimestamp(MakeTimestamp(DayNumberOf(1996, 3, 2), 0)));
    grid->SortIngredients(1);
    const PrintSources sources =
        PrintSourcesOfPanes(reporter, outliner.get(), grid.get(), DefaultRdaProfile());
    QCOMPARE(sources.log.fileName, outliner->LogFileName());
    QCOMPARE(sources.log.days.size(), std::size_t{3});
    // The days come without their lines; the lines are read for the days chosen.
    QVERIFY(sources.log.days[0].lines.empty());
    QVERIFY(sources.readLines);
    // A copy of the first two days, so readLines fills these and not the days held in sources.
    std::vector<ReportDay> chosen(sources.log.days.begin(), sources.log.days.begin() + 2);
    std::string error;
    QVERIFY2(sources.readLines(chosen, error), error.c_str());
    QCOMPARE(chosen.size(), std::size_t{2});
    // Breakfast and Porridge; the level 0 record is the day itself and does not count as a line.
    QCOMPARE(chosen[0].lines.size(), std::size_t{2});
    QCOMPARE(chosen[1].day.FDateTime, sources.log.days[1].day.FDateTime);
    // The index counts from zero, so 1 is 2 March, the day selected above.
    QCOMPARE(sources.selectedDay, std::optional<std::size_t>(1));
    QCOMPARE(sources.log.profile.targetKcal, int16_t{2511});

    QCOMPARE(sources.foods.rows.size(), std::size_t(grid->GetRowCount()));
    QCOMPARE(sources.foods.columns.size(), std::size_t{9}); // the hidden type column left out
    QCOMPARE(sources.foods.columns[0].caption, std::string("Name"));
    QString name, protein;
    // The first two rows and the last stand for the whole order: print rows must follow the grid's
    // sorted order, not that of the table. Protein is column 2 of the print data, whatever its
    // number in the grid.
    for (const int row : {0, 1, grid->GetRowCount() - 1}) {
        grid->GetCellText(ZebaBrowseWin::ColName, name, row);
        grid->GetCellText(ZebaBrowseWin::ColProtein, protein, row);
        QCOMPARE(QString::fromStdString(sources.foods.rows[std::size_t(row)][0]), name);
        QCOMPARE(QString::fromStdString(sources.foods.rows[std::size_t(row)][2]), protein);
    }
}

void PanesTest::printToPdfFromThePanes() {
    outliner->SetSelIndex(outliner->RowOfTimestamp(MakeTimestamp(DayNumberOf(1996, 3, 3), 0)));
    DialogRecorder dialogs;
    SaveFileRecorder files;
    QString days;
    // Runs while the print dialog is open inside PrintFromPanes. The label has to be read here,
    // before the button press, and days is checked once the command has returned.
    dialogs.Then([&](QDialog& dialog) {
        days = qobject_cast<QLabel*>(FindControl(&dialog, zeba::id::print_dlg::TEXT_COUNT))->text();
        PressButton(&dialog, zeba::id::print_dlg::BTN_PDF);
    });
    const QString pdf = dir->filePath("week.pdf");
    files.Answer(pdf);
    PrintFromPanes(nullptr, reporter, outliner.get(), grid.get(), DefaultRdaProfile());
    QCOMPARE(days, QString("3 days"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Checks only the signature at the start of a PDF file, not the pages.
    QVERIFY(file.readAll().startsWith("%PDF"));
}

void PanesTest::importedFoodsAppearInTheGrid() {
    const int rows = grid->GetRowCount();
    QString first;
    grid->GetCellText(ZebaBrowseWin::ColName, first, 0);
    // Two foods: one named like row 0, which must replace that row's values, and one with a new
    // name, which must be added. The name from the grid is quoted so that a comma in it does not
    // split the field, and "C 1," is quoted for the same reason.
    Write("foods.csv", std::string(kFoodHeader) + "\"" + first.toStdString() +
                           "\",,1,2,33.25,,,0\r\nZeba test food,VEG,3,4,5,\"C 1,\",,0\r\n");
    OpenFileRecorder files;
    files.Answer(dir->filePath("foods.csv"));
    boxes->Answer(MsgButton::Yes);
    int lost = 0;
    // Connected before the import, so that a signal sent during it is counted.
    connect(grid.get(), &ZebaBrowseWin::sortOrderLost, this, [&] { ++lost; });
    const QString status = ImportFoodsIntoGrid(nullptr, reporter, *grid);
    QCOMPARE(status,
             "Imported foods from " + dir->filePath("foods.csv") + ": 1 added, 1 replaced, 0 kept");
    QCOMPARE(boxes->Boxes().size(), std::size_t{1});
    boxes->Clear();
    QCOMPARE(grid->GetRowCount(), rows + 1);
    QString text;
    // Rows count from zero, so the old row count is the index of the added row, at the end of the
    // grid.
    grid->GetCellText(ZebaBrowseWin::ColName, text, rows);
    QCOMPARE(text, QString("Zeba test food"));
    grid->GetCellText(ZebaBrowseWin::ColType, text, rows);
    QCOMPARE(text, QString("I"));
    // The replaced food is still in row 0. Its protein text is padded on the left: 33.25 has five
    // characters and the cell shows six.
    grid->GetCellText(ZebaBrowseWin::ColProtein, text, 0);
    QCOMPARE(text, QString(" 33.25"));
    // One signal for the whole import, although two foods changed.
    QCOMPARE(lost, 1);
    // The grid's record of the new row is the imported one.
    const IngRec added = grid->IngRecFromRow(rows);
    QCOMPARE(added.protein, 5.0);
    QCOMPARE(QString(added.vitae), QString("C 1,"));
}

void PanesTest::importedLogOpensInTheOutline() {
    const int lines = outliner->GetCount();
    OpenFileRecorder files;
    SaveFileRecorder saves;
    // The save recorder is used twice: here for the exported CSV file, and below for the table
    // that the import creates.
    saves.Answer(dir->filePath("week.csv"));
    QVERIFY(ExportLogOfOutliner(nullptr, reporter, *outliner).startsWith("Exported 5 records"));
    files.Answer(dir->filePath("week.csv"));
    // The answer has no extension, yet the log opened afterwards must end in /COPY.DB.
    saves.Answer(dir->filePath("COPY"));
    boxes->Answer(MsgButton::Yes);
    const QString status = ImportLogForOutliner(nullptr, reporter, *outliner);
    QVERIFY2(status.startsWith("Imported 5 records"), qPrintable(status));
    boxes->Clear();
    QVERIFY(QString::fromStdString(outliner->LogFileName()).endsWith("/COPY.DB"));
    // The copy went out to CSV and back, so the outline must show as many lines as before.
    QCOMPARE(outliner->GetCount(), lines);
}

// The panes are widgets, so this main creates a full application object before running the tests.
QTEST_MAIN(PanesTest)
#include "panes_test.moc"
