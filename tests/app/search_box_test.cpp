/*
 * Drives the quick search box by simulated keys, clicks and pastes inside a complete main window,
 * and checks what comes of it in the foods grid, the log and the dialogs opened. init() builds a
 * folder, a window and a log holding today's day for each test, then waits until the window is
 * active and the search index is built; cleanup() takes it all down. The tests read results
 * through selectedFood() and entries(), and fill the log through addEntry(). Where a dialog is to
 * open, its answer is handed to a DialogRecorder first, because the key press that opens the
 * dialog does not return until it has closed.
 */
#include "app/food_search_box.h"
#include "app/t_split_window.h"
#include "app/zeba_control_bar.h"
#include "app/zeba_main_wndw.h"
#include "app/zeba_menu.h"
#include "app/zeba_panes.h"
#include "base/cal_date.h"
#include "controls/calendar/t_calendar_edit.h"
#include "ingredients/zeba_browse_win.h"
#include "log/core/t_zeba_node.h"
#include "log/zeba_outliner.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "resources/zeba_ids.h"
#include "tests/ingredients/ingredient_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace id = zeba::id;

// The quick search box on the control bar of the real main window, on a copy of the shipped
// foods and a log of the test's own.
class SearchBoxTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void aFoodIsLoggedInFiveActions();
    void theIndexIsBuiltAfterTheFirstPaint();
    void recentFoodsWhenEmptyAndFocused();
    void ctrlEnterOnlySelectsAndEscGivesTheFocusBack();
    void aClickDoesWhatEnterDoes();
    void noLogLineSelectedOnlySelects();
    void anyInputIsSafeAndNoMatchIsSaid();
    void importedAndSortedFoodsAreFound();
    void editedAndInsertedFoodsAreFound();

private:
    QString selectedFood() const;
    QStringList entries() const;
    void addEntry(const char* food, TCalDate day);

    // Declared before m_window and so destroyed after it, which keeps the files in place as long
    // as the window may use them.
    std::unique_ptr<IngredientFolder> m_folder;
    std::unique_ptr<ZebaMainWndw> m_window;
    // These three pointers are borrowed from m_window. cleanup() does not clear them, so they are
    // valid only from init() until the window is reset.
    ZebaBrowseWin* m_foods = nullptr;
    ZebaOutliner* m_log = nullptr;
    FoodSearchBox* m_box = nullptr;
    // Starts as true so that theIndexIsBuiltAfterTheFirstPaint() can only pass on the value init()
    // reads from the box.
    bool m_builtAtSetUp = true;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
};

void SearchBoxTest::init() {
    cleanup(); // what a failed set-up left
    m_folder = std::make_unique<IngredientFolder>();
    QVERIFY(m_folder->Open());
    QVERIFY(m_folder->CopyShipped());
    QVERIFY(QFile::copy(ZEBA_SHIPPED_DIR "/FEATEN.DB", m_folder->Path("FEATEN.DB")));
    // QFile::copy() carries the permissions over as well, so a read-only shipped file would give a
    // log that cannot be written to.
    QFile::setPermissions(m_folder->Path("FEATEN.DB"), QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(QDir().mkpath(m_folder->Path("bin")));
    ZebaPanes panes = MakeZebaPanes();
    // The log is pane 1 and the ingredients pane 2, side by side, with the split at 50 per cent
    // and proportional sizing.
    auto* split = new TSplitWindow(nullptr, panes.log, panes.ingredients, 50, true, false);
    m_window = std::make_unique<ZebaMainWndw>(
        "Zeba", split, ShellPaths{m_folder->Path("bin/zeba2"), m_folder->Path("zeba2.lock")});
    // Created ahead of SetUp() so that it is already there for a message box raised while the
    // window loads its files.
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_window->SetUp();
    m_foods = m_window->BrowseWin();
    m_log = m_window->Outliner();
    m_box = m_window->ControlBar()->SearchBox();
    QVERIFY(m_foods && m_log && m_box);
    // The splash dialog is optional, hence the test for null. It is closed here so that it cannot
    // hold the focus the tests depend on.
    if (QDialog* splash = m_log->Splash())
        splash->close();
    QVERIFY(m_foods->GetRowCount() > 7000);
    // Read before show(), since by the time a test function runs the index has been built and the
    // earlier state can no longer be seen.
    m_builtAtSetUp = m_box->IndexBuilt();
    QVERIFY(m_log->IsLogOpen()); // the log zeba.ini names by default
    // Today's day gives a food chosen in the box a place in the log to go to.
    m_log->AddDay(TCalDate::Today());
    m_window->resize(1000, 700);
    m_window->show();
    // A widget has the keyboard focus only in the active window, so without this wait the
    // hasFocus() checks could fail.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Keeps the event loop running until the index is there or the macro's time is up. The tests
    // then need no waits of their own before they type.
    QTRY_VERIFY(m_box->IndexBuilt());
}

// Works from the outside in: the window is closed and destroyed before its folder goes, and
// m_boxes is dropped last so that it still exists while the window closes. Each step tolerates a
// null member, which lets init() call this before anything has been made.
void SearchBoxTest::cleanup() {
    if (m_window)
        m_window->close();
    m_window.reset();
    if (m_folder)
        m_folder->Close();
    m_folder.reset();
    m_boxes.reset();
}

QString SearchBoxTest::selectedFood() const {
    QString name;
    m_foods->GetCellText(ZebaBrowseWin::ColName, name, m_foods->GetSelIndex());
    return name;
}

// "name grams" of every entry of the log.
QStringList SearchBoxTest::entries() const {
    QStringList lines;
    // A std::function, because the lambda calls itself by name. Nodes with children are only
    // walked through; a node without children gives one line.
    std::function<void(const TNode&)> walk = [&](const TNode& node) {
        if (!node.children)
            return;
        for (const auto& child : *node.children) {
            if (child->HasChildren()) {
                walk(*child);
                continue;
            }
            // The cast is unchecked and relies on leaves being TZebaNode. Their text is split at
            // tabs: field 1 is the name and field 2 the grams with their unit, as in "Cheese,
            // cheddar 30g". value() gives an empty string for a field that is missing.
            const QStringList fields =
                QString::fromStdString(static_cast<const TZebaNode*>(child.get())->text)
                    .split('\t');
            lines << fields.value(1).trimmed() + " " + fields.value(2).trimmed();
        }
    };
    // The walk sees only nodes already in the tree, so the lines of each day are read in first.
    for (const auto& day : *m_log->Root().children)
        m_log->Book().ReadLines(*day);
    walk(m_log->Root());
    return lines;
}

// An entry of 100 g of the food under the day, added as Add Entry adds it.
void SearchBoxTest::addEntry(const char* food, TCalDate day) {
    // AddFood() is given no day, so the day has to be added just before it. A day may be added
    // again: recentFoodsWhenEmptyAndFocused() does so to put three entries under one date.
    m_log->AddDay(day);
    for (int row = 0; row < m_foods->GetRowCount(); ++row) {
        QString name;
        m_foods->GetCellText(ZebaBrowseWin::ColName, name, row);
        // The whole name must match, including case and commas. A name not in the grid ends in
        // QFAIL, which returns from this helper only; the calling test runs on with the failure
        // recorded.
        if (name == QLatin1String(food)) {
            QVERIFY(m_log->Book().AddFood(m_foods->IngRecFromRow(row), 100));
            return;
        }
    }
    QFAIL(food);
}

void SearchBoxTest::aFoodIsLoggedInFiveActions() {
    DialogRecorder dialogs;
    int focused = 0;
    // Runs while the new-entry dialog is open, inside the later press of Enter. focused is
    // captured by reference so that it can be compared once the dialog has closed.
    dialogs.Then([&](QDialog& d) {
        // Action 4: the grams, typed where the focus already is; action 5: Enter.
        focused = ControlId(d.focusWidget());
        QTest::keyClicks(d.focusWidget(), "150");
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    });
    // The starting focus matters: after the entry is made, the focus is expected to be back in the
    // log.
    m_log->setFocus();
    // Action 1: Ctrl+K.
    QTest::keyClick(m_window.get(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(m_box->hasFocus());
    QCOMPARE(m_window->statusBar()->currentMessage(), HintText(id::IDC_FOOD_SEARCH));
    // Action 2: the words; the food is first before they are all typed.
    QTest::keyClicks(m_box, "apple r");
    QVERIFY(m_box->DropDown()->isVisible());
    QCOMPARE(m_box->Listed().value(0), QString("Apples, raw, with skin"));
    QTreeWidgetItem* first = m_box->DropDown()->topLevelItem(0);
    QCOMPARE(first->text(1), QString("FRUIT"));
    QCOMPARE(first->text(2), QString("54 kcal/100 g"));
    QVERIFY(m_box->Listed().size() <= 20);
    // Action 3: Enter selects the food, in view, and opens the new-entry dialog.
    QTest::keyClick(m_box, Qt::Key_Return);
    QCOMPARE(dialogs.Runs().size(), std::size_t(1));
    QCOMPARE(dialogs.Runs()[0].className, QString("FNewIDlg"));
    QCOMPARE(focused, id::new_entry_dlg::EDIT_GRAMS);
    QCOMPARE(selectedFood(), QString("Apples, raw, with skin"));
    QCOMPARE(entries(), QStringList{"Apples, raw, with skin 150g"});
    QVERIFY(!m_box->DropDown()->isVisible());
    QVERIFY(m_log->hasFocus());

    // The next food from the entry just added: it stands for its day, as for Add Entry.
    dialogs.Then([&](QDialog& d) {
        QTest::keyClicks(d.focusWidget(), "30");
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(m_window.get(), Qt::Key_K, Qt::ControlModifier);
    QTest::keyClicks(m_box, "chedd");
    QTest::keyClick(m_box, Qt::Key_Return);
    // Sorted, so that the check does not depend on the order in which the log keeps the two
    // entries.
    QStringList both = entries();
    both.sort();
    QCOMPARE(both, (QStringList{"Apples, raw, with skin 150g", "Cheese, cheddar 30g"}));
}

void SearchBoxTest::theIndexIsBuiltAfterTheFirstPaint() {
    QVERIFY(!m_builtAtSetUp);
    // One indexed food for each row of the grid, so none is left out or taken twice.
    QCOMPARE(m_box->Index().Size(), m_foods->GetRowCount());
    QCOMPARE(m_box->maxLength(), 100);
    QCOMPARE(ControlId(m_box), id::IDC_FOOD_SEARCH);
    // On the control bar right after the date edit.
    QVERIFY(m_window->ControlBar()->widgetForAction(m_window->ControlBar()->actions().value(0)) ==
            static_cast<QWidget*>(m_window->DateEdit()));
    // Position 2, not 1: another action stands between the date edit and the box.
    QVERIFY(m_window->ControlBar()->widgetForAction(m_window->ControlBar()->actions().value(2)) ==
            m_box);
    QVERIFY(m_box->geometry().left() > m_window->DateEdit()->geometry().right());
}

void SearchBoxTest::recentFoodsWhenEmptyAndFocused() {
    const TCalDate today = TCalDate::Today();
    // The expected order follows the number of entries: bananas 3, milk 2, apples 1. By the latest
    // date alone milk, logged today, would come before the bananas.
    for (int i = 0; i < 3; ++i)
        addEntry("Bananas, raw", today - 2);
    addEntry("Milk, whole, 3.25% milkfat", today);
    // Counting today as the first, this is the last of the 30 days. The cheese below, one day
    // older, falls outside.
    addEntry("Milk, whole, 3.25% milkfat", today - 29);
    addEntry("Apples, raw, without skin", today - 1);
    // Logged most, but not in the last 30 days.
    for (int i = 0; i < 5; ++i)
        addEntry("Cheese, cheddar", today - 30);
    m_foods->setFocus();
    QVERIFY(m_window->Command(id::CM_QUICK_SEARCH));
    QVERIFY(m_box->DropDown()->isVisible());
    QCOMPARE(m_box->Listed(), (QStringList{"Bananas, raw", "Milk, whole, 3.25% milkfat",
                                           "Apples, raw, without skin"}));
    // Among foods the words rank alike, the one logged lately comes first ("with skin" comes
    // first in the grid).
    QTest::keyClicks(m_box, "apple raw");
    QCOMPARE(m_box->Listed().mid(0, 2),
             (QStringList{"Apples, raw, without skin", "Apples, raw, with skin"}));
    QTest::keyClick(m_box, Qt::Key_Escape);
    // Escape closes the list, and clear() removes the typed words, so the next check starts from
    // an empty box.
    m_box->clear();
    // A log without entries offers nothing while the box is empty.
    QVERIFY(m_log->CreateLog("OTHER.DB"));
    QVERIFY(m_window->Command(id::CM_QUICK_SEARCH));
    QVERIFY(!m_box->DropDown()->isVisible());
}

void SearchBoxTest::ctrlEnterOnlySelectsAndEscGivesTheFocusBack() {
    DialogRecorder dialogs;
    m_foods->setFocus();
    QVERIFY(m_window->Command(id::CM_QUICK_SEARCH));
    QTest::keyClicks(m_box, "banana");
    QTest::keyClick(m_box, Qt::Key_Down);
    // The first food is current without any key, as Enter in aFoodIsLoggedInFiveActions() shows,
    // so one Down moves to index 1. The name is noted before Ctrl+Enter closes the search.
    const QString second = m_box->Listed().value(1);
    QTest::keyClick(m_box, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(dialogs.Runs().empty());
    QCOMPARE(selectedFood(), second);
    QVERIFY(m_foods->hasFocus());
    QVERIFY(entries().isEmpty());

    // The focus now starts in the log instead of the grid, so Escape has to return to where the
    // search began and not to a fixed pane.
    m_log->setFocus();
    QTest::keyClick(m_window.get(), Qt::Key_K, Qt::ControlModifier);
    QTest::keyClicks(m_box, "beer");
    QTest::keyClick(m_box, Qt::Key_Escape);
    QVERIFY(m_log->hasFocus());
    QVERIFY(!m_box->DropDown()->isVisible());
    QCOMPARE(selectedFood(), second);
    QVERIFY(dialogs.Runs().empty());
    // Find and Find Next are still there as they were.
    QVERIFY(m_window->Action(id::CM_FIND_INGREDIENT));
    QVERIFY(m_window->Action(id::CM_FIND_NEXT));
}

void SearchBoxTest::aClickDoesWhatEnterDoes() {
    DialogRecorder dialogs;
    // Cancelling is enough here: the test asks only that the click selects the food and opens the
    // dialog.
    dialogs.ThenPress(id::IDCANCEL);
    m_log->setFocus();
    QVERIFY(m_window->Command(id::CM_QUICK_SEARCH));
    QTest::keyClicks(m_box, "olive oil");
    QTreeWidget* list = m_box->DropDown();
    // The second item, because Enter would take the first: a click that ignored its position would
    // select the wrong food. The name is copied before the click, after which the item may no
    // longer exist.
    QTreeWidgetItem* item = list->topLevelItem(1);
    QVERIFY(item);
    const QString name = item->text(0);
    // visualItemRect() is in the coordinates of the viewport, so the click has to be sent there
    // and not to the tree widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QCOMPARE(selectedFood(), name);
    QCOMPARE(dialogs.Runs().size(), std::size_t(1));
    QCOMPARE(dialogs.Runs()[0].className, QString("FNewIDlg"));
}

void SearchBoxTest::noLogLineSelectedOnlySelects() {
    DialogRecorder dialogs;
    MessageBoxRecorder boxes;
    // With no log open there is no line an entry could go under, so Enter is left with selecting
    // the food.
    m_log->CloseLog();
    QVERIFY(m_window->Command(id::CM_QUICK_SEARCH));
    QTest::keyClicks(m_box, "cheddar");
    QTest::keyClick(m_box, Qt::Key_Return);
    QCOMPARE(selectedFood(), QString("Cheese, cheddar"));
    QVERIFY(dialogs.Runs().empty());
}

void SearchBoxTest::anyInputIsSafeAndNoMatchIsSaid() {
    DialogRecorder dialogs;
    QVERIFY(m_window->Command(id::CM_QUICK_SEARCH));
    // "apple" alone finds foods, so the empty result shows that every word has to match.
    QTest::keyClicks(m_box, "zzqx apple");
    QCOMPARE(m_box->Listed(), QStringList{"No food matches"});
    // Enter on "No food matches" does nothing.
    QTest::keyClick(m_box, Qt::Key_Return);
    QVERIFY(dialogs.Runs().empty());
    // Texts that are awkward in different ways. The first is cut to 100 letters, so its " raw"
    // never reaches the box. In the third, the length of 10 takes in the null that ends the
    // nine-character literal. The fourth contains no word at all.
    const QString pasted[] = {
        QString(300, 'a') + " raw",
        QString::fromUtf8("\"Apples\", 'raw' ;,\t\xef\xbf\xbd\xef\xbf\xbd skin"),
        QString::fromLatin1(QByteArray("\xff\xfe\x80 apple", 10)),
        QString(100, ','),
        QString::fromUtf8("Cr\xc3\xa8me \xe2\x80\x94 br\xc3\xbbl\xc3\xa9"),
    };
    for (const QString& text : pasted) {
        // With the old text selected the paste replaces it, so each text is tried on its own.
        m_box->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keySequence(m_box, QKeySequence::Paste);
        QVERIFY(m_box->text().size() <= 100);
        QVERIFY(!m_box->Listed().isEmpty());
        QVERIFY(m_box->Listed().size() <= 20);
    }
    // Concerns the last text pasted, which is still in the box.
    QCOMPARE(m_box->Listed(), QStringList{"No food matches"});
    QVERIFY(dialogs.Runs().empty());
}

void SearchBoxTest::importedAndSortedFoodsAreFound() {
    // A food added to the grid as an import adds it, and one shown anew in its row replaces
    // the row's food.
    const int row = m_foods->AddRow();
    m_foods->SetCellText(ZebaBrowseWin::ColType, QStringLiteral("I"), row);
    m_foods->ShowIngRecInRow(row, Food("Zebra cake, frosted", 4, 60, 12, 0, "SWEETS"));
    QVERIFY(m_window->Command(id::CM_QUICK_SEARCH));
    QTest::keyClicks(m_box, "zebra");
    QCOMPARE(m_box->Listed(), QStringList{"Zebra cake, frosted"});
    QCOMPARE(m_box->DropDown()->topLevelItem(0)->text(2), QString("349 kcal/100 g"));
    // The same row gets a new name. The search below must then give the pie alone, which fails if
    // the index still holds the cake for that row.
    m_foods->ShowIngRecInRow(row, Food("Zebra pie", 4, 60, 12, 0, "SWEETS"));
    m_box->clear();
    QTest::keyClicks(m_box, "zebra");
    QCOMPARE(m_box->Listed(), QStringList{"Zebra pie"});
    QTest::keyClick(m_box, Qt::Key_Escape);

    // After a sort by protein the food chosen is still the one selected.
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        qobject_cast<QRadioButton*>(FindControl(&d, id::sort_dlg::RADIO_PROTEIN))->click();
        PressButton(&d, id::IDOK);
    });
    QVERIFY(m_window->Command(id::CM_SORT_FOODS));
    m_box->clear();
    QVERIFY(m_window->Command(id::CM_QUICK_SEARCH));
    QTest::keyClicks(m_box, "banana raw");
    QTest::keyClick(m_box, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(selectedFood(), QString("Bananas, raw"));
    // order is the food's row in the grid, so the index has to take over the new row numbers after
    // a sort; otherwise a choice would select whichever food now stands in the old row.
    QVERIFY(m_box->Index().FoodAt(m_box->Index().IdOf("Bananas, raw")).order ==
            m_foods->GetSelIndex());
}

void SearchBoxTest::editedAndInsertedFoodsAreFound() {
    DialogRecorder dialogs;
    // Makes a dialog answer that fills in the name and presses OK. Only the pointer is captured,
    // so the text must outlive the dialog; the literals passed here do.
    auto name = [](const char* text) {
        return [text](QDialog& d) {
            qobject_cast<QLineEdit*>(FindControl(&d, id::ingredient_dlg::EDIT_NAME))->setText(text);
            PressButton(&d, id::IDOK);
        };
    };
    int row = -1;
    for (int r = 0; r < m_foods->GetRowCount() && row < 0; ++r) {
        QString shown;
        m_foods->GetCellText(ZebaBrowseWin::ColName, shown, r);
        if (shown == "Bananas, raw")
            row = r;
    }
    QVERIFY(row >= 0);
    dialogs.Then(name("Bananas, ripe"));
    m_foods->EditIngredient(row);
    dialogs.Then(name("Quince paste, homemade"));
    m_foods->InsertIngredient();
    QCOMPARE(dialogs.Runs().size(), std::size_t(2));
    QVERIFY(m_window->Command(id::CM_QUICK_SEARCH));
    QTest::keyClicks(m_box, "bananas ripe");
    QCOMPARE(m_box->Listed(), QStringList{"Bananas, ripe"});
    m_box->clear();
    QTest::keyClicks(m_box, "bananas raw");
    // Renaming a food must also remove its old name from the index.
    QCOMPARE(m_box->Listed(), QStringList{"No food matches"});
    m_box->clear();
    QTest::keyClicks(m_box, "quince home");
    QCOMPARE(m_box->Listed(), QStringList{"Quince paste, homemade"});
    QTest::keyClick(m_box, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(selectedFood(), QString("Quince paste, homemade"));
}

// Supplies main() with a QApplication. The include after it is needed because a Q_OBJECT class
// defined in a .cpp file has its moc code compiled along with it.
QTEST_MAIN(SearchBoxTest)
#include "search_box_test.moc"
