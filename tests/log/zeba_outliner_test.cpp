/*
 * Drives the log window with keys, mouse events and dialog steps, then compares the rows on screen
 * with the records the engine holds. Before each test init() starts an engine and writes the
 * portion list, and cleanup() takes the engine down again. A step for a dialog has to be queued
 * with Then() before the call that opens the dialog, because that call does not return until the
 * dialog has ended. The executable also has a second role: started with --other-copy, it changes
 * the same log from a second process, for the test of shared use.
 */
#include "tests/log/zeba_outliner_test.h"

#include "log/core/log_keys.h"
#include "log/log_dates.h"
#include "log/zeba_outliner.h"
#include "platform/control_id.h"
#include "platform/modal_dialog.h"
#include "platform/registered_messages.h"
#include "resources/zeba_ids.h"
#include "tests/support/log_fixture.h"
#include "tests/support/report_recorder.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QRadioButton>
#include <QtTest>
#include <cstring>

namespace ids = zeba::id::new_entry_dlg;

namespace {

// The grams in pqList pair by position with the portion names of the VEG line that init() writes:
// 28 is "1 oz", 61 is "1 cup chopped" and 128 is "1 large". Changing either list alone breaks the
// tests that choose a portion.
IngRec Carrots() {
    IngRec food;
    std::strcpy(food.name, "Carrots, raw");
    std::strcpy(food.category, "VEG");
    food.fat = 0.2;
    food.carb = 9.6;
    food.protein = 0.9;
    std::strcpy(food.vitae, "A 835.00,K 320.00,");
    std::strcpy(food.pqList, "28,61,128,");
    return food;
}

// The cast gives null for a control of another class, and callers use the result unchecked, so T
// must be the control's own class or a base of it.
template <typename T>
T* Control(QDialog& dialog, int id) {
    return qobject_cast<T*>(FindControl(&dialog, id));
}

// With ZEBA_LOG_PICTURES naming a folder, the windows are saved there as pictures to look at.
void SavePicture(QWidget& widget, const char* name) {
    // The folder must already exist: save() does not create it, and its result is dropped, so a
    // picture that can't be written does not fail the test.
    if (const char* folder = std::getenv("ZEBA_LOG_PICTURES"))
        widget.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
}

} // namespace

// QtTest calls this before each test function, so every test begins with a new recorder and a new
// engine. A skip here keeps the test function from running at all.
void ZebaOutlinerTest::init() {
    boxes = new MessageBoxRecorder;
    engine = new LogEngineFixture;
    engine->reporter = &reporter;
    if (!engine->Start())
        QSKIP("the engine library has not been built");
    // The path is relative, so the file lands in whatever folder is current once Start() has
    // returned. Each line is a category followed by its portion names; a food finds its line
    // through its category field.
    QFile cats("FCATS.LST");
    QVERIFY(cats.open(QIODevice::WriteOnly));
    cats.write("FRUIT,1 apple,1 cup\r\nVEG,1 oz,1 cup chopped,1 large\r\n");
}

// Takes things down in the reverse order of init(), so the recorder is still there while the
// engine stops.
void ZebaOutlinerTest::cleanup() {
    engine->Stop();
    delete engine;
    delete boxes;
}

// A failed QVERIFY here returns only from this helper. The failure is recorded, but the calling
// test goes on with the earlier selection, so later failures in the same test may be mere
// consequences.
void ZebaOutlinerTest::selectStamp(ZebaOutliner& window, int64_t stamp) {
    const int row = window.RowOfTimestamp(stamp);
    QVERIFY(row >= 0);
    window.SetSelIndex(row);
}

// One long session whose steps build on each other: two days, a food under the day, a Lunch
// heading, a food under it, a move by key, a deletion and a reload. The keys expected later depend
// on the order of the additions before them.
void ZebaOutlinerTest::aDiaryKeptThroughTheWindowIsFoundAgainAfterAReload() {
    std::vector<std::string> captions;
    std::vector<TCalDate> dates;
    auto window = std::make_unique<ZebaOutliner>();
    window->resize(900, 400);
    // The three callbacks receive, in order, the path of the opened log, the date of the day moved
    // to, and a notice for the user. The last is left empty since no notice is expected here.
    window->SetServices({[&](const std::string& name) { captions.push_back(name); },
                         [&](TCalDate date) { dates.push_back(date); },
                         {}});
    // This target appears again in the text of the empty day, "RDA under by 2511kc", since nothing
    // eaten leaves the whole 2511 missing.
    window->Book().SetTargetKcal([] { return int16_t{2511}; });
    window->show();
    QVERIFY(window->OpenLog("FEATEN.DB"));
    QCOMPARE(captions, std::vector<std::string>{engine->Path("FEATEN.DB")});

    // The later date is added first on purpose: the outline sorts by date, so 12/31/99 is still
    // the first line checked below.
    window->AddDay(TCalDate(5, 3, 2026));
    window->AddDay(TCalDate(31, 12, 1999));
    QCOMPARE(window->GetCount(), 2);
    // Time part 0 is the key of the day row itself. The first food directly under the day takes
    // the next key, dayStamp + 1.
    const DBIDATE day = EngineDateOf(TCalDate(5, 3, 2026), reporter);
    const int64_t dayStamp = MakeTimestamp(day, 0);

    // A food directly under the day, its grams from the second portion of its category.
    DialogRecorder dialogs;
    // Filled inside the step and compared after AddEntry() has returned, by which time the step
    // has run.
    QStringList captionsSeen;
    dialogs.Then([&](QDialog& dialog) {
        QVERIFY(Control<QRadioButton>(dialog, ids::RADIO_FOOD)->isChecked());
        QCOMPARE(Control<QLabel>(dialog, ids::TEXT_FOOD)->text(), QString("Carrots, raw"));
        // The dialog has more radios than a category may need, and the spare ones are hidden. VEG
        // has three portions, so three captions are gathered.
        for (const int id : ids::kHeadingRadios) {
            auto* radio = Control<QRadioButton>(dialog, id);
            if (radio->isVisibleTo(&dialog))
                captionsSeen << radio->text();
        }
        // Index 1 is the second portion, and the second number of "28,61,128," is 61.
        QVERIFY(PressButton(&dialog, ids::kHeadingRadios[1]));
        QCOMPARE(Control<QLineEdit>(dialog, ids::EDIT_GRAMS)->text(), QString("61"));
        SavePicture(dialog, "new_entry_food.png");
        QVERIFY(PressButton(&dialog, zeba::id::IDOK));
    });
    selectStamp(*window, dayStamp);
    window->AddEntry(Carrots());
    QCOMPARE(captionsSeen, QStringList({"1 oz", "1 cup chopped", "1 large"}));
    QVERIFY(window->RowOfTimestamp(dayStamp + 1) >= 0);

    // A Lunch heading: with no food selected the dialog opens in heading mode.
    dialogs.Then([&](QDialog& dialog) {
        QVERIFY(!Control<QRadioButton>(dialog, ids::RADIO_FOOD)->isEnabled());
        QVERIFY(Control<QRadioButton>(dialog, ids::RADIO_HEADING)->isChecked());
        QVERIFY(!Control<QLineEdit>(dialog, ids::EDIT_GRAMS)->isVisibleTo(&dialog));
        // The same radios serve as heading kinds in this mode. Index 1 is Lunch, the kind also
        // passed to HeadingStamp() below.
        QVERIFY(PressButton(&dialog, ids::kHeadingRadios[1]));
        SavePicture(dialog, "new_entry_heading.png");
        QVERIFY(PressButton(&dialog, zeba::id::IDOK));
    });
    selectStamp(*window, dayStamp);
    window->AddEntry(IngRec{});
    const int64_t lunch = HeadingStamp(day, 1);
    QCOMPARE(window->SelectedZebaNode()->FDateTime, lunch);

    // Typed grams under Lunch.
    dialogs.Then([&](QDialog& dialog) {
        Control<QLineEdit>(dialog, ids::EDIT_GRAMS)->setText("150");
        QVERIFY(PressButton(&dialog, zeba::id::IDOK));
    });
    // The new heading is still selected, so the food goes under it and takes the key after it,
    // lunch + 1.
    window->AddEntry(Carrots());
    QCOMPARE(window->SelectedZebaNode()->FDateTime, lunch + 1);
    QVERIFY(QString::fromStdString(window->Book().RowText(*window->SelectedZebaNode()))
                .contains("Carrots, raw"));

    // The user moves to the day row: the date edit gets the day's date, not 1926.
    window->setFocus();
    const int dayRow = window->RowOfTimestamp(dayStamp);
    // Starts one row below the day so that the Up key really changes the selection; selecting the
    // day row directly would not test the key.
    window->SetSelIndex(dayRow + 1);
    QTest::keyClick(window.get(), Qt::Key_Up);
    QCOMPARE(window->GetSelIndex(), dayRow);
    QVERIFY(!dates.empty());
    QCOMPARE(dates.back(), TCalDate(5, 3, 2026));

    // Delete the first food with the Delete key.
    selectStamp(*window, dayStamp + 1);
    // The answer must be waiting before the key is sent, because the Delete key raises its
    // question at once. The row is gone only after Ok.
    boxes->Answer(MsgButton::Ok);
    QTest::keyClick(window.get(), Qt::Key_Delete);
    QCOMPARE(window->RowOfTimestamp(dayStamp + 1), -1);
    // An empty string means that the stored totals agree with the entries that remain, so the
    // deletion has also taken its amounts out of the day.
    QCOMPARE(TotalsMismatch(engine->Records()), std::string());

    if (std::getenv("ZEBA_LOG_PICTURES")) {
        ShowAllLines(*window);
        SavePicture(*window, "outline.png");
        if (QDialog* splash = window->Splash())
            SavePicture(*splash, "splash.png");
    }

    // The lines are copied out first because the book goes with the window, and the window is
    // destroyed before a second one opens the same log.
    const std::vector<std::string> lines = OutlineLines(window->Book());
    window.reset();
    // This window is given no target, so the 2511 in its first line comes from what the log stored
    // and is not worked out anew.
    ZebaOutliner reread;
    QVERIFY(reread.OpenLog("FEATEN.DB"));
    std::vector<std::string> reloaded = OutlineLines(reread.Book());
    // A day added by date shows its RDA text last until it is read again or its totals change.
    QCOMPARE(
        QString::fromStdString(lines.front()),
        QString("12/31/99\t                    \t   0g\t  0g\t   0kc\t  0%\tRDA under by 2511kc"));
    QCOMPARE(QString::fromStdString(reloaded.front()),
             QString("12/31/99\tRDA under by 2511kc \t   0g\t  0g\t   0kc\t  0%\t"));
    // With the one known difference evened out, the remaining lines must match exactly.
    reloaded.front() = lines.front();
    QCOMPARE(reloaded, lines);
    // Two days, the Lunch heading and its 150 g of food; the 61 g entry was deleted.
    QCOMPARE(engine->Records().size(), std::size_t{4});
    for (const MessageBoxRequest& box : boxes->Boxes())
        QCOMPARE(box.text, QString("    Delete Selected Item and Children"));
}

// Pressing OK in heading mode with no kind chosen must warn, keep the dialog open and add nothing,
// so the day stays the only record.
void ZebaOutlinerTest::headingModeWithoutAKindStaysOpen() {
    ZebaOutliner window;
    QVERIFY(window.OpenLog("FEATEN.DB"));
    window.AddDay(TCalDate(1, 1, 2000));
    DialogRecorder dialogs;
    bool stayedOpen = false;
    dialogs.Then([&](QDialog& dialog) {
        QVERIFY(PressButton(&dialog, ids::RADIO_HEADING));
        QCOMPARE(Control<QLabel>(dialog, ids::TEXT_FOOD)->text(), QString("Select Heading Type"));
        QVERIFY(PressButton(&dialog, zeba::id::IDOK));
        // A cancelled dialog also has result 0, so the visibility is what shows that this one is
        // still waiting. The step then returns without ending it, which leaves that to the
        // recorder.
        stayedOpen = dialog.isVisible() && dialog.result() == 0;
    });
    window.AddEntry(Carrots());
    QVERIFY(stayedOpen);
    QCOMPARE(boxes->Texts(), std::vector<QString>{"Select a Heading Type or Cancel"});
    QCOMPARE(boxes->Captions(), std::vector<QString>{"Add new Log Entry"});
    QCOMPARE(boxes->Boxes().front().icon, MsgIcon::Warning);
    QCOMPARE(engine->Records().size(), std::size_t{1});
}

// Types through the widget that has the focus instead of setting the text, so a wrong initial
// focus or a missing default button makes the test fail.
void ZebaOutlinerTest::typedGramsGoToTheFocusedQuantity() {
    ZebaOutliner window;
    window.Book().SetTargetKcal([] { return int16_t{2000}; });
    QVERIFY(window.OpenLog("FEATEN.DB"));
    window.AddDay(TCalDate(1, 1, 2000));
    const int64_t dayStamp = MakeTimestamp(EngineDateOf(TCalDate(1, 1, 2000), reporter), 0);
    DialogRecorder dialogs;
    dialogs.Then([&](QDialog& dialog) {
        auto* quantity = Control<QLineEdit>(dialog, ids::EDIT_GRAMS);
        QCOMPARE(dialog.focusWidget(), quantity);
        // The user types the grams and presses Enter, as into any dialog.
        QTest::keyClicks(dialog.focusWidget(), "150");
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    });
    window.AddEntry(Carrots());
    QCOMPARE(dialogs.Runs().size(), std::size_t{1});
    // Tells that the Return key closed the dialog within the step, and that the recorder did not
    // have to end it afterwards.
    QVERIFY(dialogs.Runs().front().finishedByStep);
    const std::map<int64_t, LogRecord> records = engine->Records();
    QCOMPARE(records.size(), std::size_t{2});
    // The map is ordered by key, so its last element is the newest food under the only day.
    QCOMPARE(records.rbegin()->first, dayStamp + 1);
    QCOMPARE(records.rbegin()->second.grams, int16_t{150});

    // After a portion is chosen the quantity has the keyboard again, its text selected, so
    // what is typed replaces it.
    dialogs.Then([&](QDialog& dialog) {
        QVERIFY(PressButton(&dialog, ids::kHeadingRadios[0]));
        auto* quantity = Control<QLineEdit>(dialog, ids::EDIT_GRAMS);
        QCOMPARE(dialog.focusWidget(), quantity);
        QCOMPARE(quantity->selectedText(), QString("28"));
        // Were the selected "28" not replaced, the typed digits would join it and the record would
        // not hold 40.
        QTest::keyClicks(quantity, "40");
        QTest::keyClick(quantity, Qt::Key_Return);
    });
    window.AddEntry(Carrots());
    QCOMPARE(engine->Records().rbegin()->second.grams, int16_t{40});

    // In heading mode the first kind has the keyboard.
    dialogs.Then([&](QDialog& dialog) {
        QCOMPARE(dialog.focusWidget(), FindControl(&dialog, ids::kHeadingRadios[0]));
    });
    window.AddEntry(IngRec{});
    QCOMPARE(boxes->Texts(), std::vector<QString>{});
}

// The upper bound is the largest value an int16_t holds, the type the grams are compared in. The
// samples cover empty text, a word, both sides of zero, a fraction and a number too large.
void ZebaOutlinerTest::onlyWholeGramsFromOneTo32767AreTaken() {
    ZebaOutliner window;
    QVERIFY(window.OpenLog("FEATEN.DB"));
    window.AddDay(TCalDate(1, 1, 2000));
    const QStringList refused = {"", "abc", "0", "-5", "12.5", "40000"};
    DialogRecorder dialogs;
    QStringList stayedOpen;
    dialogs.Then([&](QDialog& dialog) {
        auto* quantity = Control<QLineEdit>(dialog, ids::EDIT_GRAMS);
        // All the texts go through one dialog, which works only because each refusal leaves it
        // open. Each one must add exactly one warning, so the boxes can be matched to the texts by
        // index afterwards.
        for (const QString& text : refused) {
            quantity->setText(text);
            QVERIFY(PressButton(&dialog, zeba::id::IDOK));
            if (dialog.isVisible() && dialog.result() == 0)
                stayedOpen << text;
        }
    });
    window.AddEntry(Carrots());
    QCOMPARE(stayedOpen, refused);
    QCOMPARE(boxes->Texts().size(), std::size_t(refused.size()));
    for (std::size_t i = 0; i < boxes->Texts().size(); ++i) {
        QCOMPARE(boxes->Texts()[i],
                 QString("The quantity eaten must be a whole number of grams from 1 to 32767; "
                         "\"%1\" is not one.")
                     .arg(refused[qsizetype(i)]));
        QCOMPARE(boxes->Captions()[i], QString("Add new Log Entry"));
    }
    QCOMPARE(engine->Records().size(), std::size_t{1});
}

// Both modes share one group box, and its title must follow each switch while the dialog is open.
// It begins as "Portion" because a food is passed in.
void ZebaOutlinerTest::thePortionGroupIsCaptionedByItsMode() {
    ZebaOutliner window;
    QVERIFY(window.OpenLog("FEATEN.DB"));
    window.AddDay(TCalDate(1, 1, 2000));
    DialogRecorder dialogs;
    QStringList titles;
    dialogs.Then([&](QDialog& dialog) {
        auto* group = Control<QGroupBox>(dialog, ids::GROUP_HEADING);
        titles << group->title();
        QVERIFY(PressButton(&dialog, ids::RADIO_HEADING));
        titles << group->title();
        QVERIFY(PressButton(&dialog, ids::RADIO_FOOD));
        titles << group->title();
    });
    window.AddEntry(Carrots());
    QCOMPARE(titles, QStringList({"Portion", "Heading Type", "Portion"}));
}

// The reply comes back through the pointer sent with the message, not through the return value,
// which stays 0. The cell starts at 0, so a 'K' in it can only have been written by the receiver.
// The message goes to the viewport.
void ZebaOutlinerTest::theDropQueryIsAnswered() {
    ZebaOutliner window;
    char cell = 0;
    const long result = SendRegisteredMessage(
        window.viewport(), RegisterWindowMessage(QStringLiteral("TBRQR")), 0, &cell);
    QCOMPARE(cell, 'K');
    QCOMPARE(result, 0L);
}

void ZebaOutlinerTest::theSplashIsModelessAndClosesItself() {
    ZebaOutliner window;
    window.show();
    // A QPointer turns null when its object is deleted, so the wait below proves that the splash
    // is destroyed and not just hidden. A plain pointer would dangle by then.
    QPointer<QDialog> splash = window.Splash();
    QVERIFY(splash);
    QCOMPARE(ControlId(splash), zeba::id::DLG_SPLASH);
    QVERIFY(splash->isVisible());
    QVERIFY(!splash->isModal());
    // Its own timer ends it; nothing the test does closes it.
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 6000);
}

// While this window has the log open, a second process adds one day and deletes another. The
// window must pick up both changes by itself, keep its selection and its expanded day, and say so
// once.
void ZebaOutlinerTest::anotherCopysCommitIsReadAgainKeepingTheSelection() {
    ZebaOutliner window;
    std::vector<std::string> said;
    window.SetServices({{}, {}, [&](const std::string& text) { said.push_back(text); }});
    QVERIFY(window.OpenLog("FEATEN.DB"));
    for (int day = 20; day <= 23; ++day)
        window.AddDay(TCalDate(day, 12, 2026));
    const auto stampOf = [&](int day) {
        return MakeTimestamp(EngineDateOf(TCalDate(day, 12, 2026), reporter), 0);
    };
    selectStamp(window, stampOf(20));
    QVERIFY(window.Book().AddHeading(1));
    const int64_t lunch = HeadingStamp(TimestampDate(stampOf(20)), 1);
    QVERIFY(window.RowOfTimestamp(lunch) >= 0); // the day of 12/20 is expanded
    // The selected day lies just before the one to be deleted, so the row numbers after it shift
    // while the selection must stay on the same key.
    selectStamp(window, stampOf(21));

    // Another copy of the program adds the day of 12/24 and deletes that of 12/22.
    QProcess other;
    // Starts this same executable. With the program name these make the five arguments that main()
    // tests for, and the stamps travel as decimal text.
    other.start(QCoreApplication::applicationFilePath(),
                {"--other-copy", QDir::currentPath(), QString::number(stampOf(24)),
                 QString::number(stampOf(22))});
    // Once the process has ended, both of its changes are made. The next check then runs the event
    // loop, which gives the window the chance to notice them.
    QVERIFY(other.waitForFinished(20000));
    QCOMPARE(other.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(window.RowOfTimestamp(stampOf(24)) >= 0, 5000);
    QCOMPARE(window.RowOfTimestamp(stampOf(22)), -1);
    QCOMPARE(window.SelectedZebaNode()->FDateTime, stampOf(21));
    QVERIFY(window.RowOfTimestamp(lunch) >= 0);
    QCOMPARE(said, std::vector<std::string>{
                       "The log was changed in another copy of Zeba and has been read again."});
    // This copy's own actions are not taken for another's.
    window.AddDay(TCalDate(25, 12, 2026));
    // Gives a mistaken notice time to arrive; checking at once would pass even if one were on its
    // way.
    QTest::qWait(1500);
    QCOMPARE(said.size(), std::size_t{1});
    QVERIFY(boxes->Texts().empty());
}

namespace {

// The other copy: opens the log of a folder, adds the day of one key and deletes the day of
// another, each as the user would.
int OtherCopy(const QString& folder, int64_t add, int64_t remove) {
    ReportRecorder boxes;
    // Must come before the log is opened, since "FEATEN.DB" is a relative name and has to mean the
    // file the test window is using.
    QDir::setCurrent(folder);
    ::setenv("ZEBA_WIN_INI", qPrintable(QDir(folder).filePath("win.ini")), 1);
    if (!zdb::LoadEngineFrom(ProgramDirectory()))
        return 2;
    DbSession session;
    if (open_database(session, boxes) != 0)
        return 2;
    // An outline without a window, so this process needs no widgets and a QCoreApplication is
    // enough for it.
    ModelLogOutline outline;
    LogBook book(outline, boxes);
    book.SetDatabase(session.database);
    if (!book.OpenLog("FEATEN.DB"))
        return 3;
    book.AddDay(DateOfStamp(add, boxes));
    if (!outline.SetSelIndex(book.RowOfTimestamp(remove)) || !book.DeleteSelected())
        return 4;
    // The log is closed before the database session it was opened through.
    book.CloseLog();
    outline.Clear();
    close_database(session, boxes);
    return boxes.Boxes().size() == 1 ? 0 : 5; // the question of the delete
}

// A log window with 61 g of Carrots directly under 5 March and an empty 6 March.
std::unique_ptr<ZebaOutliner> TwoDays(Reporter& reporter, int64_t& carrots, int64_t& day2) {
    auto window = std::make_unique<ZebaOutliner>();
    window->Book().SetDatabase(TheDbSession().database);
    window->Book().SetTargetKcal([] { return int16_t{2511}; });
    window->resize(600, 300);
    window->show();
    if (!window->OpenLog("FEATEN.DB"))
        return nullptr;
    const int64_t day1 = MakeTimestamp(EngineDateOf(TCalDate(5, 3, 2026), reporter), 0);
    day2 = MakeTimestamp(EngineDateOf(TCalDate(6, 3, 2026), reporter), 0);
    window->AddDay(TCalDate(5, 3, 2026));
    window->AddDay(TCalDate(6, 3, 2026));
    window->SetSelIndex(window->RowOfTimestamp(day1));
    if (!window->Book().AddFood(Carrots(), 61))
        return nullptr;
    carrots = day1 + 1;
    // Expands the days so that the food has a row of its own, which the drag test needs to find
    // its place on screen.
    ShowAllLines(*window);
    return window;
}

} // namespace

// Changing an amount reuses the new-entry dialog with its type group hidden. The record keeps its
// key, so the entry stays where it was and stays selected while 61 g becomes 128 g.
void ZebaOutlinerTest::anEntrysGramsChangeInTheNewEntryDialogsFoodMode() {
    int64_t carrots = 0, day2 = 0;
    std::unique_ptr<ZebaOutliner> window = TwoDays(reporter, carrots, day2);
    QVERIFY(window);
    selectStamp(*window, carrots);
    DialogRecorder dialogs;
    QStringList portions;
    dialogs.Then([&](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Change Quantity"));
        QVERIFY(!FindControl(&dialog, ids::GROUP_TYPE)->isVisibleTo(&dialog));
        auto* grams = Control<QLineEdit>(dialog, ids::EDIT_GRAMS);
        QCOMPARE(grams->text(), QString("61"));
        QCOMPARE(grams->selectedText(), QString("61"));
        QCOMPARE(dialog.focusWidget(), grams);
        for (const int id : ids::kHeadingRadios) {
            auto* radio = Control<QRadioButton>(dialog, id);
            if (radio->isVisibleTo(&dialog))
                portions << radio->text();
        }
        SavePicture(dialog, "change_quantity.png");
        QVERIFY(PressButton(&dialog, ids::kHeadingRadios[2])); // 1 large: 128 g
        QVERIFY(PressButton(&dialog, zeba::id::IDOK));
    });
    // The function finds a food by name, which supplies the portions offered in the dialog. A name
    // it does not know gives an empty record.
    window->ChangeQuantity(
        [](const std::string& name) { return name == "Carrots, raw" ? Carrots() : IngRec{}; });
    QCOMPARE(portions, QStringList({"1 oz", "1 cup chopped", "1 large"}));
    QCOMPARE(engine->Records().at(carrots).grams, int16_t{128});
    QCOMPARE(window->SelectedZebaNode()->FDateTime, carrots);
    QVERIFY(QString::fromStdString(window->Book().RowText(*window->SelectedZebaNode()))
                .contains("128g"));
}

// The same drag is made twice, first without and then with Ctrl. The first adds no row, so both
// points still lie on the same rows for the second.
void ZebaOutlinerTest::aCtrlDragCopiesAnEntryOntoAnotherDay() {
    int64_t carrots = 0, day2 = 0;
    std::unique_ptr<ZebaOutliner> window = TwoDays(reporter, carrots, day2);
    QVERIFY(window);
    QWidget* viewport = window->viewport();
    const QPoint from = window->RowRect(window->RowOfTimestamp(carrots)).center();
    const QPoint to = window->RowRect(window->RowOfTimestamp(day2)).center();
    // Without Ctrl a drag only moves the selection.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(engine->Records().count(day2 + 1), std::size_t{0});
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ControlModifier, from);
    // QTest::mouseMove() can't carry a modifier, so the event is built by hand. A move names no
    // button of its own, but lists the left one as held.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, to);
    const std::map<int64_t, LogRecord> records = engine->Records();
    QVERIFY(records.contains(day2 + 1));
    QCOMPARE(records.at(day2 + 1).grams, int16_t{61});
    // The empty day now totals the 61 g copied into it, so the copy also went through the day's
    // sums.
    QCOMPARE(records.at(day2).grams, int16_t{61});
    QCOMPARE(window->SelectedZebaNode()->FDateTime, day2 + 1);
}

// Run with exactly --other-copy, a folder and two stamps, this acts as the second process; its
// exit code is what the test reads. Any other arguments go on to QtTest.
int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--other-copy") == 0) {
        QCoreApplication app(argc, argv);
        return OtherCopy(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]), std::atoll(argv[4]));
    }
    QApplication app(argc, argv);
    ZebaOutlinerTest test;
    return QTest::qExec(&test, argc, argv);
}
