// The grid, Find and the keys between the panes, used through the real main window as a user
// does: a sort keeps the chosen food, Ctrl+F and F3 work from the Find dialog, F6 moves the
// focus, and imported foods look like loaded ones.
#include "controls/calendar/t_calendar_edit.h"
#include "app/t_split_window.h"
#include "app/zeba_main_wndw.h"
#include "app/zeba_panes.h"
#include "ingredients/zeba_browse_win.h"
#include "log/zeba_outliner.h"
#include "platform/control_id.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "resources/zeba_ids.h"
#include "tests/ingredients/ingredient_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace id = zeba::id;

// Every test gets its own main window over the same five foods, made by init and taken down by
// cleanup, so a sort, a selection or an import in one test is not carried into the next.
class GridKeysTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sortKeepsTheSelectedFoodForAddEntry();
    void everyCtrlFFocusesAndSelectsTheText();
    void f3InTheFindDialogFindsNext();
    void findDialogReopensWhereItWas();
    void f6AndShiftF6MoveBetweenDateLogAndGrid_data();
    void f6AndShiftF6MoveBetweenDateLogAndGrid();
    void importedFoodsLookLikeLoadedOnes();

private:
    QString cell(int column, int row) const;
    int rowOf(const char* name) const;
    QLineEdit* findText() const;
    void activateMainWindow();

    IngredientFolder m_folder;
    std::unique_ptr<ZebaMainWndw> m_window;
    ZebaBrowseWin* m_foods = nullptr;
};

void GridKeysTest::init() {
    QVERIFY(m_folder.Open());
    // The tests count on these rows: apple 0, butter 1, cheddar 2, milk 3, peanut butter 4. The
    // first number is the protein the sort goes by, and two names hold "butter" so that Find has a
    // next hit.
    QVERIFY(m_folder.MakeTable({Food("Apple, raw", 0.3, 13.8, 0.2), Food("Butter", 0.9, 0.1, 81),
                                Food("Cheese, cheddar", 24.9, 1.3, 33.1),
                                Food("Milk, whole", 3.2, 4.8, 3.3),
                                Food("Peanut butter", 25.1, 20, 50.4)}));
    QVERIFY(QDir().mkpath(m_folder.Path("bin")));
    ZebaPanes panes = MakeZebaPanes();
    auto* split = new TSplitWindow(nullptr, panes.log, panes.ingredients, 50, true, false);
    m_window = std::make_unique<ZebaMainWndw>(
        "Zeba", split, ShellPaths{m_folder.Path("bin/zeba2"), m_folder.Path("zeba2.lock")});
    MessageBoxRecorder boxes; // the log of zeba.ini may not be there
    m_window->SetUp();
    m_foods = m_window->BrowseWin();
    QVERIFY(m_foods);
    if (QDialog* splash = m_window->Outliner()->Splash())
        splash->close();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void GridKeysTest::cleanup() {
    MessageBoxRecorder boxes;
    m_window->close();
    // The window goes while its folder is still open, as its destructor writes zeba.ini there.
    m_window.reset();
    m_folder.Close();
}

// GetCellText hands the text back through its second argument as the grid formats it, leading
// spaces included.
QString GridKeysTest::cell(int column, int row) const {
    QString text;
    m_foods->GetCellText(column, text, row);
    return text;
}

// Compares whole names, case included, so "Butter" does not match "Peanut butter". The first match
// wins, and -1 means that no row has the name.
int GridKeysTest::rowOf(const char* name) const {
    for (int row = 0; row < m_foods->GetRowCount(); ++row) {
        if (cell(ZebaBrowseWin::ColName, row) == QLatin1String(name))
            return row;
    }
    return -1;
}

// Null when the main window has no Find dialog, so the tests check the result before they type
// into it.
QLineEdit* GridKeysTest::findText() const {
    QDialog* find = m_window->FindDlg();
    return find ? qobject_cast<QLineEdit*>(FindControl(find, id::find_dlg::EDIT_TEXT)) : nullptr;
}

// Activation is granted by the window system and arrives through the event loop, so this waits
// until the main window really is the active one before the caller sends keys.
void GridKeysTest::activateMainWindow() {
    m_window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(m_window.get()));
}

// Sorted by protein, the cheddar with 24.9 goes behind the milk with 3.2, so the same food gets a
// new row number. A selection kept by row would stay on 2, and Add Entry would log milk.
void GridKeysTest::sortKeepsTheSelectedFoodForAddEntry() {
    m_foods->SetSelIndex(rowOf("Cheese, cheddar"));
    QCOMPARE(m_foods->GetSelIndex(), 2);
    DialogRecorder dialogs;
    // Queued before the keys are sent, because the sort dialog has already run to its end when
    // keySequence returns.
    dialogs.Then([](QDialog& d) {
        qobject_cast<QRadioButton*>(FindControl(&d, id::sort_dlg::RADIO_PROTEIN))->click();
        PressButton(&d, id::IDOK);
    });
    QTest::keySequence(m_window.get(), QKeySequence("Ctrl+S"));
    QCOMPARE(dialogs.Runs().size(), std::size_t(1));
    // Milk moved up into row 2; the highlight went with the cheese to row 3.
    QCOMPARE(cell(ZebaBrowseWin::ColName, 2), QString("Milk, whole"));
    QCOMPARE(m_foods->GetSelIndex(), 3);
    // What Add Entry hands the log.
    QCOMPARE(QString(m_foods->IngRecFromRow(m_foods->GetSelIndex()).name),
             QString("Cheese, cheddar"));
}

// Ctrl+F is tried three ways: with no dialog open, with the dialog left open behind the main
// window, and with the dialog hidden. Text from the last search must come up selected, so that
// typing replaces it.
void GridKeysTest::everyCtrlFFocusesAndSelectsTheText() {
    MessageBoxRecorder boxes;
    QTest::keySequence(m_window.get(), QKeySequence("Ctrl+F"));
    QLineEdit* text = findText();
    QVERIFY(text);
    QVERIFY(QTest::qWaitForWindowActive(m_window->FindDlg()));
    QTRY_VERIFY(text->hasFocus());
    QTest::keyClicks(text, "butter");
    QTest::keyClick(text, Qt::Key_Return); // Find, the default button
    QCOMPARE(m_foods->GetSelIndex(), rowOf("Butter"));
    // Back in the main window, with the dialog still up behind it.
    activateMainWindow();
    QVERIFY(m_window->FindDlg()->isVisible());
    QTest::keySequence(m_window.get(), QKeySequence("Ctrl+F"));
    QVERIFY(QTest::qWaitForWindowActive(m_window->FindDlg()));
    QTRY_VERIFY(text->hasFocus());
    QCOMPARE(text->selectedText(), QString("butter"));
    // What is typed now replaces the old text.
    QTest::keyClicks(text, "milk");
    QCOMPARE(text->text(), QString("milk"));
    // Closed and opened again: the same.
    m_window->FindDlg()->hide();
    activateMainWindow();
    QTest::keySequence(m_window.get(), QKeySequence("Ctrl+F"));
    QTRY_VERIFY(text->hasFocus());
    QCOMPARE(text->selectedText(), QString("milk"));
    QVERIFY(boxes.Boxes().empty());
}

// Find stops at row 1 and F3 goes on to row 4, the only other name with "butter". The key goes to
// the dialog's text field, so the shortcut has to work there and not just in the main window.
void GridKeysTest::f3InTheFindDialogFindsNext() {
    MessageBoxRecorder boxes;
    QVERIFY(m_window->Command(id::CM_FIND_INGREDIENT));
    QLineEdit* text = findText();
    QVERIFY(text);
    text->setText("butter");
    QVERIFY(PressButton(m_window->FindDlg(), id::find_dlg::BTN_FIND));
    QCOMPARE(m_foods->GetSelIndex(), rowOf("Butter"));
    m_window->FindDlg()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(m_window->FindDlg()));
    text->setFocus();
    QTest::keyClick(text, Qt::Key_F3);
    QCOMPARE(m_foods->GetSelIndex(), rowOf("Peanut butter"));
    QVERIFY(boxes.Boxes().empty());
    // Past the last one: the box says so, the selection stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(boxes.Captions(), std::vector<QString>{"No more occurrences"});
    QCOMPARE(m_foods->GetSelIndex(), rowOf("Peanut butter"));
}

void GridKeysTest::findDialogReopensWhereItWas() {
    QVERIFY(m_window->Command(id::CM_FIND_INGREDIENT));
    QDialog* find = m_window->FindDlg();
    QVERIFY(QTest::qWaitForWindowExposed(find));
    // Dragged by its title bar: the window system moves it, not the program.
    const QPoint place = find->pos() + QPoint(-41, 29);
    find->windowHandle()->setFramePosition(place);
    QTRY_COMPARE(find->pos(), place);
    // Cancel hides the dialog without destroying it, so the same pointer is used for the second
    // opening.
    QVERIFY(PressButton(find, id::IDCANCEL));
    QVERIFY(!find->isVisible());
    QVERIFY(m_window->Command(id::CM_FIND_INGREDIENT));
    QVERIFY(find->isVisible());
    QCOMPARE(find->pos(), place);
}

void GridKeysTest::f6AndShiftF6MoveBetweenDateLogAndGrid_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QList<int>>("panes"); // 0 the date edit, 1 the log, 2 the grid
    // Four presses from the date edit: three to come round and a fourth to show that the cycle
    // goes on. F6 ends in the log, Shift+F6 in the grid.
    QTest::newRow("F6") << QKeySequence("F6") << QList<int>({1, 2, 0, 1});
    QTest::newRow("Shift+F6") << QKeySequence("Shift+F6") << QList<int>({2, 1, 0, 2});
}

void GridKeysTest::f6AndShiftF6MoveBetweenDateLogAndGrid() {
    QFETCH(QKeySequence, keys);
    QFETCH(QList<int>, panes);
    DialogRecorder dialogs;
    const std::array<QWidget*, 3> stops = {m_window->DateEdit(), m_window->Pane(1),
                                           m_window->Pane(2)};
    m_window->DateEdit()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_window->DateEdit()));
    for (int pane : panes) {
        QTest::keySequence(QApplication::focusWidget(), keys);
        QWidget* focus = QApplication::focusWidget();
        // The focus may sit on a child widget inside a pane, so an ancestor match counts too.
        QVERIFY2(focus == stops[pane] || stops[pane]->isAncestorOf(focus),
                 qPrintable(QString("pane %1").arg(pane)));
    }
    // Tab still starts Insert New Ingredient.
    QVERIFY(dialogs.Runs().empty());
    // Sent from where the cycle ended, so one data row tries Tab in the log and the other in the
    // grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(dialogs.Runs().size(), std::size_t(1));
    QCOMPARE(dialogs.Runs()[0].className, QString("IngDlg"));
    QCOMPARE(m_window->Action(id::CM_NEXT_PANE)->text(), QString("Next &Pane\t{F6}"));
}

// Compares the cells of a food just imported with the cells after the table is read again, so a
// value that the import shows differently from the loader fails.
void GridKeysTest::importedFoodsLookLikeLoadedOnes() {
    QFile csv(m_folder.Path("more.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("Name,Category,Fat,Carb,Protein,Vitae,PQList,PencePerKcal\r\n"
              "Oatcake,,18,64,8,,,0.0125\r\n");
    csv.close();
    OpenFileRecorder files;
    files.Answer(m_folder.Path("more.csv"));
    MessageBoxRecorder boxes;
    m_window->Action(id::CM_IMPORT_FOODS)->trigger();
    QVERIFY(boxes.Boxes().empty());
    const int row = rowOf("Oatcake");
    // Appended behind the five foods already there, rows 0 to 4.
    QCOMPARE(row, 5);
    QStringList shown;
    for (int column = ZebaBrowseWin::ColProtein; column <= ZebaBrowseWin::ColPencePerKcal; ++column)
        shown << cell(column, row);
    // The CSV row gives 8, 64, 18 and 0.0125; the 37.3 is not in it and has to be worked out by
    // the program. The leading spaces are part of the comparison.
    QCOMPARE(shown, QStringList({"  8.00", " 64.00", " 18.00", " 37.3", "0.01250"}));
    // As the table gives it back at the next start.
    m_foods->LoadIngredients();
    // The row is looked up by name again, so the check does not depend on where loading puts it.
    QStringList loaded;
    for (int column = ZebaBrowseWin::ColProtein; column <= ZebaBrowseWin::ColPencePerKcal; ++column)
        loaded << cell(column, rowOf("Oatcake"));
    QCOMPARE(loaded, shown);
}

QTEST_MAIN(GridKeysTest)
#include "grid_keys_test.moc"
