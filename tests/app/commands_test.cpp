/*
 * Drives the real main window through menu items, key strokes and command calls, and checks the
 * dialogs, boxes, status texts, files and settings that result. Before each test, init makes a
 * five-food table and opens a fresh window on a folder of its own; cleanup closes both again.
 * Recorder objects stand in for dialogs, message boxes and file choosers, so each must exist
 * before the action it is to answer. Effects that arrive through the event loop are awaited with
 * the QTRY checks. The tests of remembered settings close and reopen window and folder halfway,
 * which makes every pointer into the old window stale.
 */
#include "app/t_split_window.h"
#include "app/zeba_main_wndw.h"
#include "app/zeba_panes.h"
#include "controls/calendar/t_calendar_edit.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "ingredients/zeba_browse_win.h"
#include "log/core/log_layout.h"
#include "log/core/t_zeba_node.h"
#include "log/zeba_outliner.h"
#include "nutrients/nutrients_pane.h"
#include "platform/control_id.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/profile_file.h"
#include "resources/zeba_ids.h"
#include "tests/ingredients/ingredient_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QtTest>
#include <memory>

namespace id = zeba::id;

// The main window's commands on the real window tree, with the engine and a food table of the
// test's own in a scratch folder.
class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before and cleanup after each test function, and again for each data row,
    // so no row sees the window of another.
    void init();
    void cleanup();

    void everyCommandReachesItsHandler_data();
    void everyCommandReachesItsHandler();
    void shortcutsRunTheirCommands_data();
    void shortcutsRunTheirCommands();
    void tabStartsInsertNewIngredientButMovesFocusInDialogs();
    void editingKeysStayWithTheDateEdit();
    void ctrlAInTheDateEditAddsTheEntry_data();
    void ctrlAInTheDateEditAddsTheEntry();
    void sortTwiceByOneKeyOnlySaysAlreadySorted();
    void firstSortByNameIsAlreadySorted();
    void sortAfterTheOrderWasLostSortsAgain();
    void findNextBeforeAnySearchWarns();
    void findFirstWithoutTextDoesNothing();
    void findDialogFindsFirstAndNextAndIsKept();
    void openNewLogWithoutLogOpenCreatesNothing();
    void openNewLogCutsTheFileNameNotTheFolders();
    void dateChangeWithNoLogOpenAsksTheLog();
    void csvItemsFollowPrintAndExportFoodsWritesTheTable();
    void aDayThatCannotBeWrittenIsToldOnceAndStartsNoSecondAction();
    void aLogMadeBeforeIsOfferedItsWideCopyOnce();
    void theNutrientsCommandHidesAndShowsThePaneAndRemembersIt();
    void theNutrientsPaneComesBackWhereAndAsLargeAsItWas_data();
    void theNutrientsPaneComesBackWhereAndAsLargeAsItWas();

private:
    // openWindow, closeWindow and reopenWindow keep m_window and m_foods in step; a test that
    // replaces the window goes through them.
    void openWindow();
    void closeWindow();
    void reopenWindow();
    QString gridName(int row) const;
    int rowOf(const char* name) const;

    // Declared before m_window, so it is destroyed after it and the folder outlives the window.
    IngredientFolder m_folder;
    std::unique_ptr<ZebaMainWndw> m_window;
    // Borrowed from m_window: it is valid only while that window lives, and openWindow fetches it
    // anew.
    ZebaBrowseWin* m_foods = nullptr;
};

// The foods are given in name order, which the sort tests rely on: a new window counts as sorted
// by name, key 0. Two names contain "butter", so a search has both a first and a next match.
void CommandsTest::init() {
    QVERIFY(m_folder.Open());
    QVERIFY(m_folder.MakeTable({Food("Apple, raw", 0.3, 13.8, 0.2), Food("Butter", 0.9, 0.1, 81),
                                Food("Cheese, cheddar", 24.9, 1.3, 33.1),
                                Food("Milk, whole", 3.2, 4.8, 3.3),
                                Food("Peanut butter", 25.1, 20, 50.4)}));
    // mkpath also succeeds when the folder is already there, so this holds for every test after
    // the first.
    QVERIFY(QDir().mkpath(m_folder.Path("bin")));
    // Settings left by an earlier test, such as a hidden nutrients pane, must not reach this one.
    // It has to happen before the window is opened, which reads them.
    QFile::remove(m_folder.Path("bin/zeba.ini"));
    openWindow();
}

// Builds the window as a program start would and leaves it shown, active and with m_foods set. It
// expects the folder to be open and the food table made, and it does not touch zeba.ini, so
// reopenWindow can use it to see what was remembered.
void CommandsTest::openWindow() {
    ZebaPanes panes = MakeZebaPanes();
    auto* split = new TSplitWindow(nullptr, panes.log, panes.ingredients, 50, true, false);
    m_window = std::make_unique<ZebaMainWndw>(
        "Zeba", split, ShellPaths{m_folder.Path("bin/zeba2"), m_folder.Path("zeba2.lock")});
    MessageBoxRecorder boxes; // the log of zeba.ini may not be there
    m_window->SetUp();
    m_foods = m_window->BrowseWin();
    QVERIFY(m_foods);
    // The log's splash closes itself after a while; the tests do not wait for it.
    if (QDialog* splash = m_window->Outliner()->Splash())
        splash->close();
    // Five is the number of foods init puts in the table; a reopened window must find the same
    // ones.
    QCOMPARE(m_foods->GetRowCount(), 5);
    m_window->show();
    // Focus and shortcuts work only in an active window, so the key strokes of the tests would be
    // lost without this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// The next run of the program, with the zeba.ini this one leaves.
void CommandsTest::reopenWindow() {
    {
        // The folder's own closing may report that the session has ended, so this recorder spans
        // both calls. init is not run again here, as it would remove the very zeba.ini the next
        // window is to read.
        MessageBoxRecorder boxes;
        closeWindow();
        m_folder.Close();
    }
    QVERIFY(m_folder.Open());
    openWindow();
}

// Needs an open window, since m_window is used without a check. close() comes first because it
// delivers the close event, which destroying the widget alone would not. Afterwards m_window is
// null and m_foods must not be used until openWindow has run.
void CommandsTest::closeWindow() {
    MessageBoxRecorder boxes;
    m_window->close();
    m_window.reset();
}

void CommandsTest::cleanup() {
    // Closing the window ends the session; the fixture's own end of it then only reports
    // that there is none.
    MessageBoxRecorder boxes;
    closeWindow();
    m_folder.Close();
}

// Gives the name shown in the given grid row, so the tests see the order of the grid and not that
// of the table.
QString CommandsTest::gridName(int row) const {
    QString text;
    m_foods->GetCellText(ZebaBrowseWin::ColName, text, row);
    return text;
}

// Compares the whole name with its case, so "Butter" does not match "Peanut butter". Gives the
// first matching row, or -1 when there is none; looking the row up keeps the tests free of fixed
// positions.
int CommandsTest::rowOf(const char* name) const {
    for (int row = 0; row < m_foods->GetRowCount(); ++row) {
        if (gridName(row) == QLatin1String(name))
            return row;
    }
    return -1;
}

// Each row fills just one of the two text columns: a command here either runs a dialog or shows a
// box. The commands are bare numbers, so renumbering one makes its row fail.
void CommandsTest::everyCommandReachesItsHandler_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("dialog"); // the class of the dialog it runs, if any
    QTest::addColumn<QString>("box");    // the caption of the box it shows, if any
    QTest::newRow("91 Insert New Ingredient") << 91 << "IngDlg"
                                              << "";
    QTest::newRow("117 RDA Settings") << 117 << "FRDADlg"
                                      << "";
    QTest::newRow("50 Vitae Codes") << 50 << "VitDlg"
                                    << "";
    QTest::newRow("51 Cat Codes") << 51 << "CatDlg"
                                  << "";
    QTest::newRow("80 Sort Foods Database") << 80 << "FSrtDlg"
                                            << "";
    QTest::newRow("83 Print") << 83 << "PrintChoiceDialog"
                              << "";
    // The window is fresh for this row, so nothing has been searched for yet and the command can
    // only warn.
    QTest::newRow("90 Find Next") << 90 << ""
                                  << "Find Next";
    QTest::newRow("8 Help Index") << 8 << ""
                                  << "Zeba Help"; // no help file in the folder
    QTest::newRow("3 About") << 3 << "AboutDlg"
                             << "";
}

void CommandsTest::everyCommandReachesItsHandler() {
    QFETCH(int, command);
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    // Both recorders are in place before the item is triggered; otherwise a modal dialog or box
    // would wait for a user.
    DialogRecorder dialogs;
    MessageBoxRecorder boxes;
    // Through the menu item, as the user picks it.
    QAction* action = m_window->Action(command);
    QVERIFY(action);
    action->trigger();
    // Row 91 expects one run, of class IngDlg, and no box; row 90 expects no run and the single
    // caption "Find Next".
    QCOMPARE(dialogs.Runs().size(), std::size_t(dialog.isEmpty() ? 0 : 1));
    if (!dialog.isEmpty())
        QCOMPARE(dialogs.Runs()[0].className, dialog);
    // The whole list is compared, so an extra box fails a row even when its dialog was right.
    QCOMPARE(boxes.Captions(), box.isEmpty() ? std::vector<QString>{} : std::vector<QString>{box});
}

// Ctrl+C and Ctrl+V start commands here and do not copy or paste; that holds while the food grid
// has the focus, and editingKeysStayWithTheDateEdit checks the other side for Ctrl+C.
void CommandsTest::shortcutsRunTheirCommands_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Ctrl+I") << QKeySequence("Ctrl+I") << "IngDlg";
    QTest::newRow("Ctrl+Shift+I") << QKeySequence("Ctrl+Shift+I") << "IngDlg";
    QTest::newRow("Ctrl+R") << QKeySequence("Ctrl+R") << "FRDADlg";
    QTest::newRow("Ctrl+V") << QKeySequence("Ctrl+V") << "VitDlg";
    QTest::newRow("Ctrl+C") << QKeySequence("Ctrl+C") << "CatDlg";
    QTest::newRow("Ctrl+S") << QKeySequence("Ctrl+S") << "FSrtDlg";
}

void CommandsTest::shortcutsRunTheirCommands() {
    QFETCH(QKeySequence, keys);
    QFETCH(QString, dialog);
    DialogRecorder dialogs;
    // The focus decides who gets the keys: in the date edit Ctrl+C would copy text and run no
    // dialog.
    m_foods->setFocus();
    QTest::keySequence(m_window.get(), keys);
    QCOMPARE(dialogs.Runs().size(), std::size_t(1));
    QCOMPARE(dialogs.Runs()[0].className, dialog);
}

// Tab is a command key in the main window but must stay an ordinary focus key inside a dialog. The
// test presses it in both places and counts the dialog runs to tell them apart.
void CommandsTest::tabStartsInsertNewIngredientButMovesFocusInDialogs() {
    DialogRecorder dialogs;
    QWidget* focusInDialogBefore = nullptr;
    QWidget* focusInDialogAfter = nullptr;
    // Without a line edit the callback leaves both pointers null, and the check on
    // focusInDialogBefore after the run fails.
    dialogs.Then([&](QDialog& d) {
        // The first field of the details dialog takes the focus, as when it opens.
        auto* first = d.findChild<QLineEdit*>();
        if (!first)
            return;
        first->setFocus();
        // The dialog's own focusWidget is asked, not the application's, because it names the
        // focused child even when the dialog is not the active window.
        focusInDialogBefore = d.focusWidget();
        QTest::keyClick(focusInDialogBefore, Qt::Key_Tab);
        focusInDialogAfter = d.focusWidget();
    });
    m_foods->setFocus();
    // Sent to whichever widget holds the focus, since that can be a child of the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // One run: the Tab inside the dialog moved the focus and started nothing.
    QCOMPARE(dialogs.Runs().size(), std::size_t(1));
    QCOMPARE(dialogs.Runs()[0].className, QString("IngDlg"));
    QVERIFY(focusInDialogBefore);
    QVERIFY(focusInDialogAfter != focusInDialogBefore);
    // From the date edit too, which a Tab would otherwise leave.
    m_window->DateEdit()->setFocus();
    QTest::keyClick(m_window->DateEdit(), Qt::Key_Tab);
    QCOMPARE(dialogs.Runs().size(), std::size_t(2));
    // The Tab was taken as the command and not as a focus change, so the user is still in the date
    // edit.
    QCOMPARE(QApplication::focusWidget(), m_window->DateEdit());
}

void CommandsTest::editingKeysStayWithTheDateEdit() {
    DialogRecorder dialogs;
    TCalendarEdit* edit = m_window->DateEdit();
    edit->setFocus();
    edit->setText("12/21/26");
    // Copying needs a selection, and the clipboard is emptied next so that text found there can
    // only come from this key stroke.
    edit->selectAll();
    QApplication::clipboard()->clear();
    QTest::keySequence(edit, QKeySequence("Ctrl+C"));
    QVERIFY(dialogs.Runs().empty());
    QCOMPARE(QApplication::clipboard()->text(), QString("12/21/26"));
}

// The selected day is 05/03/25 in all rows. Typing 06/03/25 must move the entry to that day, while
// 31/02/25 must stop the command before its dialog opens.
void CommandsTest::ctrlAInTheDateEditAddsTheEntry_data() {
    QTest::addColumn<QString>("typed"); // empty: the edit keeps the selected day's text
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("day"); // of the entry, as the pattern writes it; empty for none
    QTest::addColumn<QString>("status");
    QTest::newRow("the selected day") << "" << 1 << "05/03/25"
                                      << "";
    QTest::newRow("a typed day is taken first") << "06/03/25" << 1 << "06/03/25"
                                                << "";
    QTest::newRow("a typed text that is no date adds nothing") << "31/02/25" << 0 << ""
                                                               << "\"31/02/25\" is not a date";
}

void CommandsTest::ctrlAInTheDateEditAddsTheEntry() {
    QFETCH(QString, typed);
    QFETCH(int, dialogs);
    QFETCH(QString, day);
    QFETCH(QString, status);
    const QString path = m_folder.Path("DIARY.DB");
    // The log table is made directly through the engine and starts empty, so the one day and the
    // one entry expected below are those this test causes. A result of 0 means success.
    QCOMPARE(zdb::DbiCreateTable(TheDbSession().database, 0, qPrintable(path), "PARADOX",
                                 kLogFieldCount, kLogFields, kLogKeyFields),
             DBIResult{0});
    ZebaOutliner* log = m_window->Outliner();
    // The next case, and the tests after, start without this log.
    const auto removeLog = qScopeGuard([&] {
        // The guard runs at every way out, failed checks included. The recorders declared further
        // down are destroyed before it runs, so it needs one of its own. The log is closed before
        // its file is removed, and the settings stop naming the removed file.
        MessageBoxRecorder quiet;
        log->CloseLog();
        QFile::remove(path);
        ProfileFile(m_window->SettingsFile()).WriteString("FILE", "Current", "FEATEN.DB");
    });
    {
        MessageBoxRecorder quiet;
        QVERIFY(log->OpenLog(path.toStdString()));
    }
    m_window->ShowDate(TCalDate(5, 3, 2025));
    // The day reaches the log through the event loop, so the count is polled. The log was empty,
    // and the one node is the day just shown.
    QTRY_COMPARE(log->GetCount(), 1);
    // The new entry is made from the selected food, which is why its text is later searched for
    // "Butter".
    m_foods->SetSelIndex(rowOf("Butter"));

    MessageBoxRecorder boxes;
    DialogRecorder recorder;
    // Plays the user in the entry dialog: 50 grams, then OK. In the row with the impossible date
    // it is never called, as no dialog runs.
    recorder.Then([](QDialog& d) {
        qobject_cast<QLineEdit*>(FindControl(&d, id::new_entry_dlg::EDIT_GRAMS))->setText("50");
        PressButton(&d, id::IDOK);
    });
    TCalendarEdit* edit = m_window->DateEdit();
    edit->setFocus();
    if (!typed.isEmpty()) {
        // Selecting the old text first makes the typed date replace it and not extend it.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    }
    QTest::keySequence(edit, QKeySequence("Ctrl+A"));
    QCoreApplication::processEvents(); // any report of the date edit still queued
    QCOMPARE(int(recorder.Runs().size()), dialogs);
    QVERIFY(boxes.Boxes().empty());
    const QString said = m_window->statusBar()->currentMessage();
    // Where no message is expected, other status texts may stand; only a complaint about the date
    // fails the row.
    QVERIFY2(status.isEmpty() ? !said.contains("not a date") : said.startsWith(status),
             qPrintable(said));
    const TZebaNode* entry = log->SelectedZebaNode();
    QVERIFY(entry);
    if (day.isEmpty()) {
        QCOMPARE(entry->parent, &log->Root()); // still the day, with nothing under it
        QVERIFY(!entry->HasChildren() || entry->children->empty());
        return;
    }
    // The new entry stays selected, under the day it was meant for.
    QVERIFY(entry->parent);
    // The tree is root, day, entry: the entry's grandparent is the root, and its parent is the day
    // whose text must hold the expected date.
    QCOMPARE(entry->parent->parent, &log->Root());
    QVERIFY(QString::fromStdString(entry->text).contains("Butter"));
    const auto* parent = static_cast<const TZebaNode*>(entry->parent);
    QVERIFY(QString::fromStdString(parent->text).contains(day));
}

// Choosing the key that is already current, with the order still intact, gives only a message. The
// first run changes the key from 0 to 1, the second finds it unchanged.
void CommandsTest::sortTwiceByOneKeyOnlySaysAlreadySorted() {
    DialogRecorder dialogs;
    auto chooseProtein = [](QDialog& d) {
        qobject_cast<QRadioButton*>(FindControl(&d, id::sort_dlg::RADIO_PROTEIN))->click();
        PressButton(&d, id::IDOK);
    };
    dialogs.Then(chooseProtein);
    QVERIFY(m_window->Command(id::CM_SORT_FOODS));
    QCOMPARE(m_window->statusBar()->currentMessage(), QString("Sorted Ingredients by Protein"));
    QCOMPARE(m_window->SortKey(), 1);
    QCOMPARE(gridName(0), QString("Apple, raw"));
    QCOMPARE(gridName(4), QString("Peanut butter"));
    // The pointer must be back to the arrow once the sort is done.
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);

    // Rows moved by hand are not put back: the second sort does not run.
    m_foods->SetSelIndex(4);
    dialogs.Then(chooseProtein);
    QVERIFY(m_window->Command(id::CM_SORT_FOODS));
    QCOMPARE(m_window->statusBar()->currentMessage(), QString("Already Sorted by Protein"));
    QCOMPARE(gridName(4), QString("Peanut butter"));
}

void CommandsTest::firstSortByNameIsAlreadySorted() {
    DialogRecorder dialogs;
    // OK is pressed without choosing a key, so the preset one is asked for again.
    dialogs.ThenPress(id::IDOK); // preset to the current key, 0
    QVERIFY(m_window->Command(id::CM_SORT_FOODS));
    QCOMPARE(m_window->statusBar()->currentMessage(), QString("Already Sorted by Name"));
    dialogs.ThenPress(id::IDCANCEL);
    // Cleared so that a message left from the first run cannot hide what cancelling does: the
    // command still counts as handled, but says nothing.
    m_window->statusBar()->clearMessage();
    QVERIFY(m_window->Command(id::CM_SORT_FOODS));
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());
}

// The same key press as in firstSortByNameIsAlreadySorted, with the opposite result: once the
// order is reported lost, the window is stale and sorts by the unchanged key again. The sort
// clears the stale mark.
void CommandsTest::sortAfterTheOrderWasLostSortsAgain() {
    DialogRecorder dialogs;
    dialogs.ThenPress(id::IDOK);
    emit m_foods->sortOrderLost(); // an ingredient was inserted at the end
    QVERIFY(m_window->SortStale());
    QVERIFY(m_window->Command(id::CM_SORT_FOODS));
    QCOMPARE(m_window->statusBar()->currentMessage(), QString("Sorted Ingredients by Name"));
    QVERIFY(!m_window->SortStale());
}

// The warning must belong to the main window and be system modal, and the selected row must stay
// where it was.
void CommandsTest::findNextBeforeAnySearchWarns() {
    MessageBoxRecorder boxes;
    const int selected = m_foods->GetSelIndex();
    QVERIFY(m_window->Command(id::CM_FIND_NEXT));
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    const MessageBoxRequest& box = boxes.Boxes()[0];
    QCOMPARE(box.text, QString("Use the Find Button to enter a string First!"));
    QCOMPARE(box.caption, QString("Find Next"));
    QVERIFY(box.systemModal);
    QCOMPARE(box.owner, static_cast<QWidget*>(m_window.get()));
    QCOMPARE(m_foods->GetSelIndex(), selected);
}

// Unlike Find Next, this command keeps silent when there is no text, and the selection stays on
// row 2.
void CommandsTest::findFirstWithoutTextDoesNothing() {
    MessageBoxRecorder boxes;
    m_foods->SetSelIndex(2);
    QVERIFY(m_window->Command(id::CM_FIND_FIRST));
    QVERIFY(boxes.Boxes().empty());
    QCOMPARE(m_foods->GetSelIndex(), 2);
}

void CommandsTest::findDialogFindsFirstAndNextAndIsKept() {
    MessageBoxRecorder boxes;
    QVERIFY(m_window->Command(id::CM_FIND_INGREDIENT));
    // The find dialog is not modal: the command has returned and the dialog is still up, so the
    // test operates it directly without a recorder.
    QDialog* find = m_window->FindDlg();
    QVERIFY(find && find->isVisible());
    auto* text = qobject_cast<QLineEdit*>(FindControl(find, id::find_dlg::EDIT_TEXT));
    QVERIFY(text);
    // Lower case on purpose of the match: "butter" must find "Butter" first and then "Peanut
    // butter", so neither case nor the place in the name matters.
    text->setText("butter");
    QVERIFY(PressButton(find, id::find_dlg::BTN_FIND));
    QCOMPARE(m_foods->GetSelIndex(), rowOf("Butter"));
    QCOMPARE(QApplication::focusWidget() == m_foods ||
                 m_foods->isAncestorOf(QApplication::focusWidget()),
             true);
    // F3 goes on from the selected row, after the dialog has gone.
    find->hide();
    QTest::keySequence(m_window.get(), QKeySequence("F3"));
    QCOMPARE(m_foods->GetSelIndex(), rowOf("Peanut butter"));
    QVERIFY(boxes.Boxes().empty());
    // The same dialog comes back, with the text it had.
    QVERIFY(m_window->Command(id::CM_FIND_INGREDIENT));
    // The same object, not a new one with the text copied, which also keeps the text pointer
    // valid.
    QCOMPARE(m_window->FindDlg(), find);
    QCOMPARE(text->text(), QString("butter"));
}

// The file name is asked for before the command finds that no log is open. Neither the name as
// typed, MAY.96.DB, nor the cut one, MAY.DB, may then appear on disk.
void CommandsTest::openNewLogWithoutLogOpenCreatesNothing() {
    QVERIFY(!m_window->Outliner()->IsLogOpen()); // no FEATEN.DB in the folder
    OpenFileRecorder files;
    files.Answer(m_folder.Path("MAY.96.DB"));
    MessageBoxRecorder boxes;
    QVERIFY(m_window->Command(id::CM_OPEN_NEW_LOG));
    QCOMPARE(files.Requests().size(), std::size_t(1));
    QCOMPARE(files.Requests()[0].defaultSuffix, QString("db"));
    // The chooser has to accept names of files that do not exist yet, since the command can also
    // create a log.
    QVERIFY(!files.Requests()[0].mustExist);
    QCOMPARE(boxes.Texts(), std::vector<QString>{"Need to have a Log already open to do this...."});
    QVERIFY(!QFile::exists(m_folder.Path("MAY.DB")));
    QVERIFY(!QFile::exists(m_folder.Path("MAY.96.DB")));
}

// A new log's name is cut at the first dot of the file name and gets .DB: MAY.96.DB becomes
// MAY.DB. Dots in folders do not count, so diet.2026/log.db becomes diet.2026/log.DB and not
// diet.DB.
void CommandsTest::openNewLogCutsTheFileNameNotTheFolders() {
    QVERIFY(QFile::copy(QDir(ZEBA_SHIPPED_DIR).filePath("FEATEN.DB"), m_folder.Path("FEATEN.DB")));
    // QFile::copy carries the permissions over, and a read-only source would give a log that
    // cannot be written.
    QFile::setPermissions(m_folder.Path("FEATEN.DB"), QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(QDir(m_folder.Path("")).mkpath("diet.2026"));
    OpenFileRecorder files;
    // The four answers are used up in this order, one for each Open New Log command below. The
    // existing log comes first because creating one needs a log already open.
    files.Answer(m_folder.Path("FEATEN.DB"));
    files.Answer(m_folder.Path("MAY.96.DB"));
    files.Answer(m_folder.Path("diet.2026/log.db"));
    files.Answer(std::nullopt);
    MessageBoxRecorder boxes;
    QVERIFY(m_window->Command(id::CM_OPEN_NEW_LOG)); // an existing log is opened
    QVERIFY(m_window->Outliner()->IsLogOpen());
    QVERIFY(m_window->windowTitle().endsWith("FEATEN.DB"));
    QVERIFY(m_window->Command(id::CM_OPEN_NEW_LOG)); // MAY.96.DB: MAY.DB is created
    QVERIFY(QFile::exists(m_folder.Path("MAY.DB")));
    QVERIFY(m_window->windowTitle().endsWith("MAY.DB"));
    QVERIFY(m_window->Command(id::CM_OPEN_NEW_LOG)); // a dot in a folder stays
    QVERIFY(QFile::exists(m_folder.Path("diet.2026/log.DB")));
    QVERIFY(!QFile::exists(m_folder.Path("diet.DB")));
    const QString title = m_window->windowTitle();
    QVERIFY(m_window->Command(id::CM_OPEN_NEW_LOG)); // cancelled: nothing changes
    QCOMPARE(m_window->windowTitle(), title);
    QVERIFY(boxes.Boxes().empty());
}

void CommandsTest::dateChangeWithNoLogOpenAsksTheLog() {
    MessageBoxRecorder boxes;
    m_window->ShowDate(TCalDate(5, 3, 1996));
    QTRY_COMPARE(m_window->LastDate(), TCalDate(5, 3, 1996));
    // The log was asked for the day; without a log it decides what that means (it shows the
    // day) and nothing breaks.
    QCOMPARE(m_window->Outliner()->GetCount(), 1);
}

void CommandsTest::aLogMadeBeforeIsOfferedItsWideCopyOnce() {
    DbiFieldSpec fields[kLogFieldCount];
    std::copy(std::begin(kLogFields), std::end(kLogFields), fields);
    // Field numbers of the log count from 1 and the array from 0. Only the local copy is narrowed;
    // the shared kLogFields stays as it is.
    fields[kLogVitaeField - 1].size = kNarrowLogVitaeSize;
    const QString old = m_folder.Path("OLD.DB");
    QCOMPARE(zdb::DbiCreateTable(TheDbSession().database, 0, qPrintable(old), "PARADOX",
                                 kLogFieldCount, fields, kLogKeyFields),
             DBIResult{0});
    {
        MessageBoxRecorder quiet;
        QVERIFY(m_window->Outliner()->OpenLog(old.toStdString()));
        // Gives the old log one day, so the wide copy can be checked for its contents and not only
        // for its field size.
        m_window->Outliner()->AddDay(TCalDate(5, 3, 2025));
    }
    m_window->Outliner()->CloseLog();
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes are taken while the log is closed and compared after the offer: making the copy
    // must leave the old file untouched.
    const QByteArray before = file.readAll();
    file.close();
    {
        MessageBoxRecorder quiet;
        QVERIFY(m_window->Outliner()->OpenLog(old.toStdString()));
    }
    MessageBoxRecorder boxes;
    boxes.Answer(MsgButton::Yes);
    m_window->OfferWideCopy();
    QCOMPARE(boxes.Texts().size(), std::size_t{1});
    QVERIFY(boxes.Texts()[0].contains(QStringLiteral("earlier Zeba")));
    QVERIFY(boxes.Texts()[0].contains(QStringLiteral("OLD-WIDE.DB")));
    // After Yes the window works on the copy, no longer on the old log.
    QVERIFY(QString::fromStdString(m_window->Outliner()->LogFileName()).endsWith("OLD-WIDE.DB"));
    QCOMPARE(m_window->Outliner()->Book().Table().VitaeSize(), std::size_t{kLogVitaeSize});
    QCOMPARE(m_window->Outliner()->GetCount(), 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();

    // Asked once for each log: opening the old one again asks nothing.
    {
        MessageBoxRecorder quiet;
        QVERIFY(m_window->Outliner()->OpenLog(old.toStdString()));
    }
    // Without this the question of the first offer would still be in the list and look like a
    // second one.
    boxes.Clear();
    m_window->OfferWideCopy();
    QVERIFY(boxes.Texts().empty());
    QVERIFY(QString::fromStdString(m_window->Outliner()->LogFileName()).endsWith("OLD.DB"));
}

// The menu item and Ctrl+N switch the same state, and each change is in the settings at once,
// without closing the window.
void CommandsTest::theNutrientsCommandHidesAndShowsThePaneAndRemembersIt() {
    QVERIFY(m_window->NutrientsShown());
    QVERIFY(m_window->Nutrients());
    const ProfileFile ini(m_window->SettingsFile());
    m_window->Action(id::CM_NUTRIENTS)->trigger();
    QVERIFY(!m_window->NutrientsShown());
    // The default given is the opposite of the expected value, here and after Ctrl+N, so a missing
    // key fails the check.
    QCOMPARE(ini.GetInt("NUTRIENTS", "Shown", 1), 0);
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(m_window->NutrientsShown());
    QCOMPARE(ini.GetInt("NUTRIENTS", "Shown", 0), 1);
}

// The size is the height for a pane above or below and the width for one at a side.
void CommandsTest::theNutrientsPaneComesBackWhereAndAsLargeAsItWas_data() {
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("hiddenAtClose");
    QTest::newRow("under the panes") << int(Qt::BottomDockWidgetArea) << "Bottom" << 150 << false;
    QTest::newRow("above") << int(Qt::TopDockWidgetArea) << "Top" << 260 << false;
    QTest::newRow("beside, left") << int(Qt::LeftDockWidgetArea) << "Left" << 230 << false;
    QTest::newRow("beside, right, hidden at close")
        << int(Qt::RightDockWidgetArea) << "Right" << 310 << true;
}

void CommandsTest::theNutrientsPaneComesBackWhereAndAsLargeAsItWas() {
    QFETCH(int, area);
    QFETCH(QString, side);
    QFETCH(int, size);
    QFETCH(bool, hiddenAtClose);
    // Large enough for every size in the table, so the layout can grant the pane what is asked
    // for.
    m_window->resize(900, 700);
    auto* dock = FindControl(m_window.get(), id::nutrients_pane::DOCK);
    auto* nutrients = qobject_cast<QDockWidget*>(dock);
    QVERIFY(nutrients);
    const auto dockArea = Qt::DockWidgetArea(area);
    const bool beside = dockArea == Qt::LeftDockWidgetArea || dockArea == Qt::RightDockWidgetArea;
    const auto extent = [&](QWidget* d) { return beside ? d->width() : d->height(); };
    // Where and how large the user made it, as a drag of its title and of its edge would.
    m_window->addDockWidget(dockArea, nutrients);
    m_window->resizeDocks({nutrients}, {size}, beside ? Qt::Horizontal : Qt::Vertical);
    // The layout settles in the event loop, and the next step must not close the window before the
    // size is real.
    QTRY_COMPARE(extent(nutrients), size);
    if (hiddenAtClose) {
        // Shown at one size, then hidden: the size it was shown at is kept.
        reopenWindow();
        QVERIFY(m_window->Action(id::CM_NUTRIENTS));
        m_window->Action(id::CM_NUTRIENTS)->trigger();
        QVERIFY(!m_window->NutrientsShown());
    }
    reopenWindow();
    const ProfileFile ini(m_folder.Path("bin/zeba.ini"));
    QCOMPARE(ini.GetString("NUTRIENTS", "Area", ""), side);
    QCOMPARE(ini.GetInt("NUTRIENTS", "Size", 0), size);
    // The old dock went with the old window, so it is looked up again before it is used.
    nutrients = qobject_cast<QDockWidget*>(FindControl(m_window.get(), id::nutrients_pane::DOCK));
    QCOMPARE(m_window->dockWidgetArea(nutrients), dockArea);
    if (hiddenAtClose) {
        QVERIFY(!m_window->NutrientsShown());
        m_window->Action(id::CM_NUTRIENTS)->trigger();
    }
    QTRY_COMPARE(extent(nutrients), size);
}

// Supplies the QApplication that the window needs and runs the private slots. The two tests
// defined below it run as well, because the class declaration lists them.
QTEST_MAIN(CommandsTest)
#include "commands_test.moc"

void CommandsTest::csvItemsFollowPrintAndExportFoodsWritesTheTable() {
    const QList<QAction*> items = m_window->menuBar()->actions()[0]->menu()->actions();
    QStringList texts;
    for (QAction* item : items)
        texts << item->text();
    const int print = int(texts.indexOf("&Print\t{Ctrl+P}"));
    // The six items must follow Print directly; a separator would show up among them as an empty
    // text.
    QCOMPARE(texts.mid(print + 1, 6),
             QStringList({"&Export Log", "Export &Foods", "Export &Daily Nutrients", "I&mport Log",
                          "Impor&t Foods", "E&xit\t{Ctrl+X}"}));

    SaveFileRecorder files;
    // The name is answered without an extension, and the file read below is foods.csv.
    files.Answer(m_folder.Path("foods"));
    MessageBoxRecorder boxes;
    m_window->Action(id::CM_EXPORT_FOODS)->trigger();
    QCOMPARE(boxes.Captions(), std::vector<QString>{});
    QFile csv(m_folder.Path("foods.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    QVERIFY(text.startsWith("Name,"));
    QVERIFY(text.contains("Peanut butter"));
    QVERIFY(m_window->statusBar()->currentMessage().startsWith("Exported"));
}

void CommandsTest::aDayThatCannotBeWrittenIsToldOnceAndStartsNoSecondAction() {
    QVERIFY(QFile::copy(QDir(ZEBA_SHIPPED_DIR).filePath("FEATEN.DB"), m_folder.Path("FULL.DB")));
    QFile::setPermissions(m_folder.Path("FULL.DB"), QFile::ReadOwner | QFile::WriteOwner);
    {
        MessageBoxRecorder quiet;
        QVERIFY(m_window->Outliner()->OpenLog("FULL.DB"));
    }
    // The engine itself, but every insert is refused as in a folder that cannot be written
    // (the tests run as root, whom file modes do not stop).
    zdb::EngineFunctions engine;
// Expands to one assignment for each engine operation, pointing it at the real global function of
// that name; only the insert is then replaced.
#define ZEBA_DIRECT_OPERATION(name, params, args) engine.name = ::name;
    ZEBA_ENGINE_OPERATIONS(ZEBA_DIRECT_OPERATION)
#undef ZEBA_DIRECT_OPERATION
    engine.DbiInsertRecord = [](hDBICur, uint16_t, const void*) {
        return DBIResult{DBIERR_READ_ONLY};
    };
    zdb::InstallEngineFunctions(engine);

    TCalendarEdit* edit = m_window->DateEdit();
    edit->setFocus();
    edit->SetDate(TCalDate(5, 3, 2025));
    MessageBoxRecorder boxes;
    // Only the first box triggers another Enter. Were the second to do so too, each box would
    // bring up the next without end.
    int nested = 0;
    // While the box is up its event loop runs: the user presses Enter again (or the edit loses
    // the focus to the box), and the date edit's message for it is delivered.
    boxes.OnBox([&](const MessageBoxRequest&) {
        if (nested++ > 0)
            return;
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    });
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!boxes.Boxes().empty());
    QCoreApplication::processEvents();
    // The real insert goes back in before the retry below, and it takes effect only through
    // installing the table again.
    engine.DbiInsertRecord = ::DbiInsertRecord;
    zdb::InstallEngineFunctions(engine);

    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QVERIFY2(boxes.Texts()[0].contains("InsertRecord"), qPrintable(boxes.Texts()[0]));
    QCOMPARE(boxes.Captions()[0], QString("CheckResult Unhandled Error"));
    // The refused day must not stay in the outline either, where it would show something the table
    // does not hold.
    QCOMPARE(m_window->Outliner()->GetCount(), 0);
    // No transaction was left open: the day is added once the disk takes it.
    boxes.Clear();
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(m_window->Outliner()->GetCount(), 1);
    QCOMPARE(boxes.Texts(), std::vector<QString>{});
}
