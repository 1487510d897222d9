// The ingredient pane against the real engine: loading, the row conversions, sorting, finding,
// the details dialog with its store, and the bad tables it meets.
#include "tests/ingredients/browse_win_test.h"

#include "controls/browse/t_browse_list.h"
#include "ingredients/core/ingredient_sort.h"
#include "ingredients/core/ingredient_values.h"
#include "ingredients/core/vitae_text.h"
#include "ingredients/find_dialog.h"
#include "ingredients/fsrt_dlg.h"
#include "ingredients/ing_dlg.h"
#include "ingredients/zeba_browse_win.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "resources/zeba_ids.h"
#include "tests/ingredients/ingredient_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <random>

namespace ids = zeba::id::ingredient_dlg;
using Col = ZebaBrowseWin::Column;

namespace {

// Finds a control by its id and casts it. The result is null both when the id is absent and when
// the control is of another class, so a wrong id shows up at the first use.
template <class T>
T* Control(QWidget* parent, int id) {
    return qobject_cast<T*>(FindControl(parent, id));
}

// Delivers the event directly, so the code that runs when a field is left runs before this
// returns, whether or not the window really has the focus.
void FocusOut(QWidget* widget) {
    QFocusEvent event(QEvent::FocusOut);
    QApplication::sendEvent(widget, &event);
}

QString Cell(const ZebaBrowseWin& pane, int id, int row) {
    QString text;
    pane.GetCellText(id, text, row);
    return text;
}

// Compares whole names, case included, and gives the first match or -1. Tests use it after a
// reload, when a food may be in another row.
int RowOf(const ZebaBrowseWin& pane, const QString& name) {
    for (int row = 0; row < pane.GetRowCount(); ++row) {
        if (Cell(pane, Col::ColName, row) == name)
            return row;
    }
    return -1;
}

// The visible cells of a row, Name to PQList.
QStringList RowCells(const ZebaBrowseWin& pane, int row) {
    // The column ids run on without a gap, from 2 for Name to 10 for PQList, so the list has nine
    // cells: index 0 is the name, 2 the protein and 6 the cost.
    QStringList cells;
    for (int id = Col::ColName; id <= Col::ColPqList; ++id)
        cells << Cell(pane, id, row);
    return cells;
}

QStringList Names(const ZebaBrowseWin& pane) {
    QStringList names;
    for (int row = 0; row < pane.GetRowCount(); ++row)
        names << Cell(pane, Col::ColName, row);
    return names;
}

// Type to PQList.
QStringList AllCells(const ZebaBrowseWin& pane, int row) {
    return QStringList{Cell(pane, Col::ColType, row)} + RowCells(pane, row);
}

// The rows a sort gives, made the long way: every row read back from its cells, sorted, and
// written in the grid's formats; the hidden cell stays at its place.
std::vector<QStringList> SortedTheLongWay(const ZebaBrowseWin& pane, int key) {
    // Has to be called before the sort it checks, since it reads the rows as they stand. Equal
    // values keep their present order, so the result depends on the sorts made earlier.
    std::vector<IngRec> recs;
    recs.reserve(static_cast<std::size_t>(pane.GetRowCount()));
    for (int row = 0; row < pane.GetRowCount(); ++row)
        recs.push_back(pane.IngRecFromRow(row));
    std::vector<QStringList> rows;
    rows.reserve(recs.size());
    const std::vector<int> order = SortedRowOrder(recs, key);
    for (std::size_t place = 0; place < order.size(); ++place) {
        const IngRec& rec = recs[static_cast<std::size_t>(order[place])];
        // The share is worked out again from the values read back, which carry only the digits the
        // cells show, and from the alcohol in the vitae text.
        const double share =
            KcFatPercent(rec.fat, rec.carb, rec.protein, AlcoholOf(FieldText(rec.vitae)));
        // order[place] names the old row that moves to place; only the type is read from place
        // itself.
        rows.push_back({Cell(pane, Col::ColType, static_cast<int>(place)), rec.name, rec.category,
                        QString::fromStdString(NutrientText(rec.protein)),
                        QString::fromStdString(NutrientText(rec.carb)),
                        QString::fromStdString(NutrientText(rec.fat)),
                        QString::fromStdString(KcFatPercentText(share)),
                        QString::fromStdString(GridPencePerKcalText(rec.pencePerKcal)), rec.vitae,
                        rec.pqList});
    }
    return rows;
}

// Only on a table held by the caller: the pointer points into it.
const IngRec* FindFood(std::vector<IngRec>&& foods, const char* name) = delete;
const IngRec* FindFood(const std::vector<IngRec>& foods, const char* name) {
    // An exact comparison: Apple does not match Apple pie. The result is null when the name is
    // missing, which the rename test relies on.
    for (const IngRec& food : foods) {
        if (std::strcmp(food.name, name) == 0)
            return &food;
    }
    return nullptr;
}

void SetText(QDialog& dialog, int id, const QString& text) {
    auto* edit = Control<QLineEdit>(&dialog, id);
    QVERIFY2(edit, qPrintable(QString::number(id)));
    edit->setText(text);
}

// Each line is a category followed by its portion descriptions in order; SLICE is the third for
// VEG, and two adjacent commas leave a description empty.
const QByteArray kCategories = "FRUIT,SMALL,MEDIUM,LARGE,,\r\nVEG,CUP,TBSP,SLICE,,\r\n";
// The part before the first comma is the code the dialog offers and writes into the vitae text, as
// in FE 15.
const QByteArray kVitae = "C,Vitamin C,MG\r\nFE,Iron,MG\r\nB1,Thiamin,MG\r\n";

} // namespace

void BrowseWinTest::init() {
    // Qt Test calls this before every test function and every data row, so each starts with a new
    // folder object. The recorder is in place before a pane exists, so a message during loading is
    // recorded instead of waiting for a click.
    m_folder = new IngredientFolder;
    QVERIFY(m_folder->Open());
    m_boxes = new MessageBoxRecorder;
}

void BrowseWinTest::cleanup() {
    // The pane goes first, while the folder with its table is still open. This runs after a failed
    // test too, and deleting a pointer that is already null does nothing.
    delete m_pane;
    m_pane = nullptr;
    delete m_boxes;
    m_boxes = nullptr;
    m_folder->Close();
    delete m_folder;
    m_folder = nullptr;
}

void BrowseWinTest::Pane(const std::vector<IngRec>& foods) {
    // The files are in the folder before Create, which loads the table by itself; callers can look
    // at the rows as soon as this returns.
    QVERIFY(m_folder->MakeTable(foods));
    m_folder->WriteText("FCATS.LST", kCategories);
    m_folder->WriteText("FVITS.LST", kVitae);
    m_pane = new ZebaBrowseWin(nullptr);
    m_pane->Create();
}

void BrowseWinTest::loadsTheShippedFoods() {
    QVERIFY(m_folder->CopyShipped());
    m_pane = new ZebaBrowseWin(nullptr);
    m_pane->Create();
    QCOMPARE(m_pane->GetRowCount(), 7413);
    QCOMPARE(m_pane->GetSelIndex(), 0);
    QVERIFY(m_boxes->Boxes().empty());
    const QStringList names = Names(*m_pane);
    // Strictly ascending by bytes, which also shows that no name comes twice.
    for (int i = 1; i < names.size(); ++i)
        QVERIFY2(std::strcmp(names[i - 1].toUtf8().constData(), names[i].toUtf8().constData()) < 0,
                 qPrintable(names[i]));
    QCOMPARE(m_pane->Id(), zeba::id::IDC_BROWSE_WIN);
    QCOMPARE(m_pane->List()->DropCommand(), zeba::id::CM_ADDENTRY);
    QStringList captions;
    for (const THeader& header : m_pane->Headers())
        captions << QString::fromStdString(header.title);
    QCOMPARE(captions, QStringList({"Type", "Name", "Category", "Prot %", "Carb %", " Fat %",
                                    "%Kc Fat", " p/Cal", "Vitae", "PQList"}));
    QCOMPARE(m_pane->IsColumnVisible(Col::ColType), 0);
    QCOMPARE(Cell(*m_pane, Col::ColType, 0), QString("I"));
    // Nothing selected, or a row past the end, gives the empty record.
    for (int row : {-1, 7413, 7414}) {
        // Rows run from 0 to 7412, so 7413 is the first past the end; -1 is what GetSelIndex gives
        // with nothing selected.
        const IngRec rec = m_pane->IngRecFromRow(row);
        QCOMPARE(rec.name[0], '\0');
        QCOMPARE(rec.fat, 0.0);
        QCOMPARE(rec.pencePerKcal, 0.0);
    }
    const IngRec first = m_pane->IngRecFromRow(0);
    QCOMPARE(QString::fromUtf8(first.name), names[0]);
}

void BrowseWinTest::rowCellsAndRecords() {
    // Food takes protein, carbohydrate and fat in that order, then the cost per kcal, category,
    // vitae text and portion list.
    Pane({Food("Bread", 2.5, 20, 3.5, 0.0123456, "VEG", "B1 0.12,C 25,", "30 , ,60 , , ,"),
          Food("Oil", 0, 0, 100), Food("Water")});
    QCOMPARE(m_pane->GetRowCount(), 3);
    const QStringList bread = {Cell(*m_pane, 2, 0), Cell(*m_pane, 3, 0), Cell(*m_pane, 4, 0),
                               Cell(*m_pane, 5, 0), Cell(*m_pane, 6, 0), Cell(*m_pane, 7, 0),
                               Cell(*m_pane, 8, 0), Cell(*m_pane, 9, 0), Cell(*m_pane, 10, 0)};
    // Nutrients are padded to six characters with two decimals, the share to five with one, and
    // the cost is rounded to five decimals. Bread's share at 9 kcal a gram of fat, 4 of protein
    // and 3.75 of carbohydrate is 31.5 of 116.5 kcal, or 27.0 percent.
    QCOMPARE(bread, QStringList({"Bread", "VEG", "  2.50", " 20.00", "  3.50", " 27.0", "0.01235",
                                 "B1 0.12,C 25,", "30 , ,60 , , ,"}));
    QCOMPARE(Cell(*m_pane, Col::ColFatShare, 1), QString("100.0"));
    // Blank numbers and a blank cost.
    QCOMPARE(Cell(*m_pane, Col::ColFat, 2), QString("  0.00"));
    // Water has no energy at all, so its share is shown as zero instead of the result of a
    // division by zero.
    QCOMPARE(Cell(*m_pane, Col::ColFatShare, 2), QString("  0.0"));
    // A cost of zero gives an empty cell, while a nutrient of zero gives digits.
    QCOMPARE(Cell(*m_pane, Col::ColPencePerKcal, 2), QString());
    QCOMPARE(Cell(*m_pane, Col::ColCategory, 2), QString());

    IngRec rec = m_pane->IngRecFromRow(0);
    QCOMPARE(rec.fat, 3.5);
    QCOMPARE(rec.carb, 20.0);
    QCOMPARE(rec.protein, 2.5);
    QCOMPARE(rec.pencePerKcal, 0.01235); // the precision of the cell
    QCOMPARE(QByteArray(rec.pqList), QByteArray("30 , ,60 , , ,"));
    // A text as typed in the dialog reads back to its number.
    m_pane->SetCellText(Col::ColProtein, "12.5", 0);
    QCOMPARE(m_pane->IngRecFromRow(0).protein, 12.5);

    rec.protein = 7;
    // Row 2 held Water. The whole record replaces it, name included, so two rows are now called
    // Bread.
    m_pane->ShowIngRecInRow(2, rec);
    QCOMPARE(Cell(*m_pane, Col::ColName, 2), QString("Bread"));
    QCOMPARE(Cell(*m_pane, Col::ColProtein, 2), QString("  7.00"));
    QCOMPARE(Cell(*m_pane, Col::ColType, 2), QString("I"));
}

void BrowseWinTest::emptyTable() {
    Pane({});
    QCOMPARE(m_pane->GetRowCount(), 0);
    QCOMPARE(m_pane->GetSelIndex(), -1);
    // An empty table is open and usable, unlike the refused ones in badTables, which also show no
    // rows.
    QVERIFY(m_pane->IsTableOpen());
    QVERIFY(m_boxes->Boxes().empty());
    m_pane->SortIngredients(0);
    QCOMPARE(m_pane->GetRowCount(), 0);
}

void BrowseWinTest::badTables_data() {
    QTest::addColumn<QByteArray>("kind");
    // No branch in badTables answers to this kind, so the table file is simply never made.
    QTest::newRow("missing") << QByteArray("missing");
    QTest::newRow("not a table") << QByteArray("text");
    QTest::newRow("another layout") << QByteArray("layout");
}

void BrowseWinTest::badTables() {
    QFETCH(QByteArray, kind);
    if (kind == "text")
        m_folder->WriteText("FINGRED.DB", "Name,Category\r\nApple,FRUIT\r\n");
    if (kind == "layout") {
        // The engine accepts this table, so only the pane's own check of the fields can refuse it.
        const DbiFieldSpec fields[] = {{"Name", ZDB_FLD_TEXT, 40}, {"Grams", ZDB_FLD_INT16, 0}};
        QCOMPARE(
            zdb::DbiCreateTable(TheDbSession().database, 1, "FINGRED.DB", "PARADOX", 2, fields, 1),
            DBIResult(0));
    }
    // Kept to show at the end that neither loading nor the refused store changed the file.
    const QByteArray before = m_folder->ReadText("FINGRED.DB");
    m_pane = new ZebaBrowseWin(nullptr);
    // Loaded by its owner first, the grid's set-up does not read (and report) it again.
    m_pane->LoadIngredients();
    m_pane->Create();
    QCOMPARE(m_pane->GetRowCount(), 0);
    QVERIFY(!m_pane->IsTableOpen());
    QCOMPARE(int(m_boxes->Boxes().size()), 1);
    if (kind == "layout")
        QVERIFY(m_boxes->Texts()[0].contains("not an ingredient table"));
    // Nothing to store into: a new food is refused with a message, and nothing is written.
    m_boxes->Clear();
    // Fills the form as the dialog would, then stores with the caption that marks a new food.
    m_pane->Form().name = "Apple";
    QVERIFY(!m_pane->StoreIngredient(kNewItemCaption));
    QCOMPARE(int(m_boxes->Boxes().size()), 1);
    QCOMPARE(m_pane->GetRowCount(), 0);
    QCOMPARE(m_folder->ReadText("FINGRED.DB"), before);
}

void BrowseWinTest::readOnlyTable() {
    QVERIFY(m_folder->MakeTable({Food("Apple", 1)}));
    // Write permission is taken away after the table is made and before the pane opens it; the
    // foods still load, with one warning.
    QFile::setPermissions(m_folder->Path("FINGRED.DB"), QFile::ReadOwner | QFile::ReadUser);
    m_pane = new ZebaBrowseWin(nullptr);
    m_pane->Create();
    QCOMPARE(m_pane->GetRowCount(), 1);
    QCOMPARE(int(m_boxes->Boxes().size()), 1);
    QVERIFY(m_boxes->Texts()[0].contains("cannot be written"));
    m_boxes->Clear();
    DialogRecorder dialogs;
    // Then queues the steps for the next dialog to open; they run while EditIngredient waits for
    // it to close.
    dialogs.Then([](QDialog& d) {
        SetText(d, ids::EDIT_PROTEIN, "9");
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->EditIngredient(0);
    QCOMPARE(int(m_boxes->Boxes().size()), 1);
    QVERIFY(m_boxes->Texts()[0].contains("was not stored"));
    // The dialog stays open for Cancel; the grid keeps what the table holds.
    QVERIFY(!dialogs.Runs()[0].finishedByStep);
    // This is the loaded format, not the typed 9: a store the table refuses leaves the row alone.
    QCOMPARE(Cell(*m_pane, Col::ColProtein, 0), QString("  1.00"));
    QFile::setPermissions(m_folder->Path("FINGRED.DB"), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(m_folder->ReadTable()[0].protein, 1.0);
}

void BrowseWinTest::sortsByEveryKey() {
    // The table gives its foods in byte order: APPLE, Apple, Apple pie, Banana, apple. Each sort
    // starts from the order the one before left and keeps it among equal values.
    Pane({Food("APPLE", 5, 1, 3, 0.02), Food("Apple", 1, 2, 3), Food("Apple pie", 5, 3, 1, 0.01),
          Food("Banana", 1, 2, 2), Food("apple", 2, 9, 9, 0.03)});
    QSignalSpy lost(m_pane, &ZebaBrowseWin::sortOrderLost);
    m_pane->SortIngredients(1);
    // The proteins are 1, 1, 2, 5, 5: Apple and Banana tie, as do APPLE and Apple pie, and both
    // pairs stay in name order.
    QCOMPARE(Names(*m_pane), QStringList({"Apple", "Banana", "apple", "APPLE", "Apple pie"}));
    // Equal fat keeps the protein order: Apple before APPLE.
    m_pane->SortIngredients(3);
    QCOMPARE(Names(*m_pane), QStringList({"Apple pie", "Banana", "Apple", "APPLE", "apple"}));
    m_pane->SortIngredients(2);
    // Banana and Apple both have 2 g of carbohydrate and stay as the fat sort left them, Banana
    // first.
    QCOMPARE(Names(*m_pane), QStringList({"APPLE", "Banana", "Apple", "Apple pie", "apple"}));
    // Foods without a cost (empty cells) come first.
    m_pane->SortIngredients(4);
    QCOMPARE(Names(*m_pane), QStringList({"Banana", "Apple", "Apple pie", "APPLE", "apple"}));
    QCOMPARE(Cell(*m_pane, Col::ColPencePerKcal, 0), QString());
    // Upper case first, and a name before a longer one that begins with it.
    m_pane->SetCellText(Col::ColProtein, "12.5", 0);
    m_pane->SortIngredients(0);
    QCOMPARE(Names(*m_pane), QStringList({"APPLE", "Apple", "Apple pie", "Banana", "apple"}));
    // Every row is rewritten in the grid's formats; the values move with their names.
    QCOMPARE(Cell(*m_pane, Col::ColProtein, 3), QString(" 12.50"));
    QCOMPARE(Cell(*m_pane, Col::ColPencePerKcal, 0), QString("0.02000"));
    QCOMPARE(Cell(*m_pane, Col::ColType, 4), QString("I"));
    // Key 5 belongs to none of the columns and leaves the rows as they are.
    m_pane->SortIngredients(5);
    QCOMPARE(Names(*m_pane), QStringList({"APPLE", "Apple", "Apple pie", "Banana", "apple"}));
    // Neither a sort nor a direct change of a cell reports a lost order; storing a renamed or new
    // food does.
    QCOMPARE(lost.count(), 0);
}

void BrowseWinTest::sortKeepsTheSelectedFoodInView() {
    // Names in one order, protein in the other: a sort by protein turns the list round.
    std::vector<IngRec> foods;
    foods.reserve(60);
    for (int i = 0; i < 60; ++i)
        foods.push_back(Food(qPrintable(QString("Food %1").arg(i, 2, 10, QChar('0'))), 60 - i));
    Pane(foods);
    // At this height only some of the 60 rows fit, so row 57 has a rectangle only if the list has
    // scrolled to it.
    m_pane->resize(400, 200);
    m_pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pane));
    m_pane->SetSelIndex(2);
    m_pane->SortIngredients(1);
    // Food 02 has protein 58, and the 57 foods with less, 1 to 57, come before it.
    QCOMPARE(Cell(*m_pane, Col::ColName, 57), QString("Food 02"));
    QCOMPARE(m_pane->GetSelIndex(), 57);
    QVERIFY(!m_pane->List()->ItemRect(57).isEmpty());
    QCOMPARE(QString(m_pane->IngRecFromRow(m_pane->GetSelIndex()).name), QString("Food 02"));
    // And back, by name.
    m_pane->SortIngredients(0);
    QCOMPARE(m_pane->GetSelIndex(), 2);
    QVERIFY(!m_pane->List()->ItemRect(2).isEmpty());
    // Nothing selected stays so.
    m_pane->SetSelIndex(-1);
    m_pane->SortIngredients(1);
    QVERIFY(m_pane->GetSelIndex() < 0);
}

// Values finer than the cells (ties among the shown values, a share of fat that the shown
// values give otherwise, a cost too small to show), and rows changed every way a grid row can
// be: the sort orders by what the cells show and writes every row as it always has.
void BrowseWinTest::sortIsTheSortOfTheCellTexts() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> thousandths(0, 40);
    std::vector<IngRec> foods;
    foods.reserve(120);
    for (int i = 0; i < 120; ++i) {
        // i * 7 % 500 is taken first and does not repeat for i below 120, so the names differ.
        // Food 1000, from i = 0, is the first in byte order and so becomes row 0.
        const std::string name = "Food " + std::to_string(1000 - i * 7 % 500);
        // Protein lies between 1.000 and 1.040 but is shown with two decimals, so 120 foods share
        // at most five texts. The sort has to treat those as ties although the stored values
        // differ.
        foods.push_back(Food(name.c_str(), thousandths(random) * 0.001 + 1,
                             thousandths(random) * 0.0007, thousandths(random) * 0.013,
                             i % 7 == 0 ? 1e-7 : thousandths(random) * 0.0000031, "VEG",
                             i % 5 == 0 ? "ALC 3.456,C 2," : "C 2,", "30 , , , , ,"));
    }
    Pane(foods);
    // From here rows differ from the table in ways a cell allows: too many digits, no number at
    // all, a name too long for a record and a name used twice.
    m_pane->SetCellText(Col::ColProtein, "12.345", 3);
    m_pane->SetCellText(Col::ColFat, "abc", 4);
    m_pane->SetCellText(Col::ColPencePerKcal, "0.1234567", 5);
    m_pane->SetCellText(Col::ColName, "A name longer than the forty characters of a name", 6);
    m_pane->SetCellText(Col::ColName, "Food 1000", 7); // the same name as row 0
    m_pane->SetCellText(Col::ColType, "X", 8);
    m_pane->DeleteRow(9);
    // This test fills in only the carbohydrate cell of the new row.
    const int added = m_pane->AddRow();
    m_pane->SetCellText(Col::ColCarb, "7", added);
    IngRec shown = m_pane->IngRecFromRow(10);
    shown.fat = 1.23456;
    m_pane->ShowIngRecInRow(10, shown);
    m_pane->SetSelIndex(11);
    const QStringList selected = AllCells(*m_pane, 11);
    for (int key : {1, 3, 0, 2, 4, 1, 0, 4, 3}) {
        const std::vector<QStringList> expected = SortedTheLongWay(*m_pane, key);
        m_pane->SortIngredients(key);
        QCOMPARE(m_pane->GetRowCount(), static_cast<int>(expected.size()));
        for (int row = 0; row < m_pane->GetRowCount(); ++row)
            QCOMPARE(AllCells(*m_pane, row), expected[static_cast<std::size_t>(row)]);
        // The selected food's visible cells may have been written in the grid's formats.
        QCOMPARE(Cell(*m_pane, Col::ColName, m_pane->GetSelIndex()), selected[1]);
        // Key 3 comes second and last, so these edits are met by the sort by name in the loop and
        // by the sorts after the transfer.
        if (key == 3) {
            // Changed between sorts, the rows are read back from their cells again.
            m_pane->SetCellText(Col::ColCarb, "0.005", 0);
            m_pane->SetCellText(Col::ColType, "Y", 1);
        }
    }
    // Rows given whole through the grid's transfer record are sorted by their cells too.
    TBrowseData data;
    m_pane->Transfer(data, TransferDirection::Get);
    // Two whole rows change places outside the grid, so values remembered by row number would now
    // be wrong.
    std::swap(data.rows[0], data.rows[5]);
    data.rows[2][2].text = "  0.50";
    m_pane->Transfer(data, TransferDirection::Set);
    for (int key : {2, 0}) {
        const std::vector<QStringList> expected = SortedTheLongWay(*m_pane, key);
        m_pane->SortIngredients(key);
        for (int row = 0; row < m_pane->GetRowCount(); ++row)
            QCOMPARE(AllCells(*m_pane, row), expected[static_cast<std::size_t>(row)]);
    }
}

// Find goes by the names the rows hold however they came there.
void BrowseWinTest::findSeesRowsChangedEveryWay() {
    Pane({Food("Apple"), Food("Pear"), Food("Plum"), Food("Quince")});
    m_pane->SetCellText(Col::ColName, "Greengage", 1);
    // Any part of a name matches, so gage finds Greengage; the name Pear it replaced must no
    // longer be found.
    m_pane->FindIngredient("gage");
    QCOMPARE(m_pane->GetSelIndex(), 1);
    m_pane->FindIngredient("pear");
    QCOMPARE(m_boxes->Captions(), std::vector<QString>{"String not found"});
    m_pane->DeleteRow(0);
    // With row 0 gone, Plum has moved up from row 2 to row 1.
    m_pane->FindIngredient("plum");
    QCOMPARE(m_pane->GetSelIndex(), 1);
    const int added = m_pane->AddRow();
    // Row -1 means the row just added here, not the selected Plum: the find below ends on added.
    m_pane->SetCellText(Col::ColName, "Damson", -1);
    m_pane->FindIngredient("damson");
    QCOMPARE(m_pane->GetSelIndex(), added);
    IngRec rec = m_pane->IngRecFromRow(2);
    CopyToField(rec.name, "Sloe");
    m_pane->ShowIngRecInRow(2, rec);
    m_pane->FindIngredient("sloe");
    QCOMPARE(m_pane->GetSelIndex(), 2);
    TBrowseData data;
    m_pane->Transfer(data, TransferDirection::Get);
    // Cells of a transferred row count from 0 while column ids count from 1, so index 1 is the
    // name.
    data.rows[0][1].text = "Medlar";
    m_pane->Transfer(data, TransferDirection::Set);
    m_pane->FindIngredient("medlar");
    QCOMPARE(m_pane->GetSelIndex(), 0);
    // Many renames, then a sort: the names stay those of their rows.
    for (int k = 0; k < 5000; ++k)
        m_pane->SetCellText(Col::ColName, QString("Renamed %1").arg(k), k % 4);
    // The last four renames, 4996 to 4999, fell on rows 0 to 3. The proteins are equal, so the
    // sort leaves that order.
    m_pane->SortIngredients(1);
    QCOMPARE(Names(*m_pane),
             QStringList({"Renamed 4996", "Renamed 4997", "Renamed 4998", "Renamed 4999"}));
    m_pane->FindIngredient("renamed 4998");
    QCOMPARE(m_pane->GetSelIndex(), 2);
    m_boxes->Clear();
    m_pane->ClearRows();
    // No name may be remembered once its row is gone.
    m_pane->FindIngredient("renamed");
    QCOMPARE(m_boxes->Captions(), std::vector<QString>{"String not found"});
}

void BrowseWinTest::findsFirstAndNext() {
    Pane({Food("Apple"), Food("Baked Apple Pie"), Food("Cr\xc3\xa8me"), Food("Pear"),
          Food("Toffee apple")});
    m_pane->SetSelIndex(-1);
    // With nothing selected, the next match is looked for from the first row.
    m_pane->FindNextIngredient("apple");
    QCOMPARE(m_pane->GetSelIndex(), 0);
    m_pane->FindIngredient("pie");
    QCOMPARE(m_pane->GetSelIndex(), 1);
    // The selection is on row 1, yet the result is row 0: this search starts at the top, while
    // Find Next starts below the selection.
    m_pane->FindIngredient("apple");
    QCOMPARE(m_pane->GetSelIndex(), 0);
    m_pane->FindNextIngredient("apple");
    QCOMPARE(m_pane->GetSelIndex(), 1);
    m_pane->FindNextIngredient("apple");
    QCOMPARE(m_pane->GetSelIndex(), 4);
    QVERIFY(m_boxes->Boxes().empty());
    // After the last match: no wrap-around, the last match stays selected, every time.
    m_pane->FindNextIngredient("apple");
    m_pane->FindNextIngredient("apple");
    QCOMPARE(m_pane->GetSelIndex(), 4);
    QCOMPARE(m_boxes->Captions(), std::vector<QString>(2, "No more occurrences"));
    QCOMPARE(m_boxes->Texts()[0], QString("APPLE"));
    QVERIFY(m_boxes->Boxes()[0].systemModal);
    m_boxes->Clear();
    m_pane->FindIngredient("kiwi fruit");
    QCOMPARE(m_boxes->Captions(), std::vector<QString>{"String not found"});
    QCOMPARE(m_boxes->Texts()[0], QString("KIWI FRUIT"));
    // A search that fails leaves the selection where it was.
    QCOMPARE(m_pane->GetSelIndex(), 4);
    // Letters beyond a to z match in their own case only.
    m_boxes->Clear();
    m_pane->FindIngredient("CR\xc3\x88ME");
    QCOMPARE(int(m_boxes->Boxes().size()), 1);
    m_pane->FindIngredient("cr\xc3\xa8me");
    QCOMPARE(m_pane->GetSelIndex(), 2);
}

void BrowseWinTest::findDialog() {
    std::string findText;
    // The dialog keeps working with the caller's string: what is typed appears in findText at
    // once, and what is put into findText is shown at the next opening.
    FindDialog dialog(nullptr, findText);
    QList<int> commands;
    connect(&dialog, &FindDialog::command, this, [&](int id) { commands << id; });
    dialog.show();
    auto* edit = Control<QLineEdit>(&dialog, zeba::id::find_dlg::EDIT_TEXT);
    auto* next = Control<QPushButton>(&dialog, zeba::id::find_dlg::BTN_FIND_NEXT);
    QVERIFY(edit && next);
    QCOMPARE(edit->maxLength(), 254);
    // Find Next is enabled by Find, not by typing.
    QVERIFY(!next->isEnabled());
    QTest::keyClicks(edit, "apple");
    QCOMPARE(findText, std::string("apple"));
    QVERIFY(PressButton(&dialog, zeba::id::find_dlg::BTN_FIND));
    QVERIFY(next->isEnabled());
    QVERIFY(PressButton(&dialog, zeba::id::find_dlg::BTN_FIND_NEXT));
    QCOMPARE(commands, QList<int>({zeba::id::CM_FIND_FIRST, zeba::id::CM_FIND_NEXT}));
    QVERIFY(PressButton(&dialog, IDCANCEL));
    QVERIFY(!dialog.isVisible());
    // Reopened, it shows the find text and Find Next still enabled.
    findText = "APPLE";
    // Only the case differs from the text last searched for, and Find Next stays enabled; with
    // pear below it does not.
    dialog.show();
    QCOMPARE(edit->text(), QString("APPLE"));
    QVERIFY(next->isEnabled());
    // A new text without Find: the next opening has Find Next disabled.
    edit->clear();
    QTest::keyClicks(edit, "pear");
    // The button is brought up to date on opening, not while typing.
    QVERIFY(next->isEnabled());
    dialog.hide();
    dialog.show();
    QVERIFY(!next->isEnabled());
    QCOMPARE(findText, std::string("pear"));
}

void BrowseWinTest::findDialogKeysFocusAndPlace() {
    std::string findText = "apple";
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    FindDialog dialog(&owner, findText);
    QList<int> commands;
    connect(&dialog, &FindDialog::command, this, [&](int id) { commands << id; });
    auto* edit = Control<QLineEdit>(&dialog, zeba::id::find_dlg::EDIT_TEXT);
    dialog.Bring();
    // A widget has the focus only in the active window, so the checks below have to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), QString("apple"));
    // F3 in the dialog is Find Next, as in the main window.
    QTest::keyClick(edit, Qt::Key_F3);
    QCOMPARE(commands, QList<int>({zeba::id::CM_FIND_NEXT}));
    // Brought again after the focus went elsewhere: the text focused and selected again.
    Control<QPushButton>(&dialog, zeba::id::find_dlg::BTN_FIND)->setFocus();
    edit->deselect();
    dialog.Bring();
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), QString("apple"));
    // Moved, closed and opened again: where it was left.
    // Dragged by its title bar: the window system moves it, not the program.
    dialog.windowHandle()->setFramePosition(dialog.pos() + QPoint(37, 23));
    const QPoint place = dialog.pos();
    QVERIFY(PressButton(&dialog, IDCANCEL));
    QVERIFY(!dialog.isVisible());
    dialog.Bring();
    QCOMPARE(dialog.pos(), place);
    dialog.hide();
    dialog.Bring();
    QCOMPARE(dialog.pos(), place);
}

void BrowseWinTest::noMoreOccurrencesBoxFitsItsCaption() {
    // Apple, in row 0, is selected after loading. Find Next looks only below it, so the search for
    // apple ends in the message box.
    Pane({Food("Apple"), Food("Pear")});
    // The real box, looked at while it is up.
    delete m_boxes;
    // Without the recorder the real box appears; the null pointer keeps cleanup from deleting the
    // recorder twice.
    m_boxes = nullptr;
    int width = 0;
    QString caption;
    QString text;
    // FindNextIngredient does not return while the box is open. The timer is therefore set first
    // and fires in the box's own event loop, where the click on Ok ends it.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        width = box->width();
        caption = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    m_pane->FindNextIngredient("apple");
    QCOMPARE(caption, QString("No more occurrences"));
    QCOMPARE(text, QString("APPLE"));
    // Room for the whole caption in a bold title font, beside a title bar's icon and buttons.
    QFont bold = QApplication::font();
    bold.setBold(true);
    QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(caption) + 100,
             qPrintable(QString::number(width)));
}

void BrowseWinTest::sortDialog() {
    FSrtDlg dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Sort Ingredients List"));
    dialog.SetSortKey(3);
    QVERIFY(Control<QRadioButton>(&dialog, zeba::id::sort_dlg::RADIO_FAT)->isChecked());
    QCOMPARE(dialog.SortKey(), 3);
    // Key 5 has no radio button: the dialog shows none as chosen, yet hands the key back
    // unchanged.
    dialog.SetSortKey(5);
    for (int id : zeba::id::sort_dlg::kRadios)
        QVERIFY(!Control<QRadioButton>(&dialog, id)->isChecked());
    QCOMPARE(dialog.SortKey(), 5);

    // The steps are used up in order: the first set for dialog, the second for second.
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        QVERIFY(PressButton(&d, zeba::id::sort_dlg::RADIO_COST));
        QVERIFY(PressButton(&d, IDOK));
    });
    dialogs.Then([](QDialog& d) {
        QVERIFY(PressButton(&d, zeba::id::sort_dlg::RADIO_PROTEIN));
        QVERIFY(PressButton(&d, IDCANCEL));
    });
    // Key 0 is set first so that the 4 below can only come from the button pressed.
    dialog.SetSortKey(0);
    QCOMPARE(ExecDialog(dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.SortKey(), 4);
    FSrtDlg second(nullptr);
    second.SetSortKey(2);
    QCOMPARE(ExecDialog(second), int(QDialog::Rejected));
}

void BrowseWinTest::doubleClickEditsTheRow() {
    Pane({Food("Apple", 1), Food("Pear", 2)});
    m_pane->resize(400, 300);
    m_pane->show();
    DialogRecorder dialogs;
    dialogs.ThenPress(IDCANCEL);
    TBrowseList* list = m_pane->List();
    const QRect second = list->ItemRect(1);
    QVERIFY(!second.isEmpty());
    // Mouse events of a scrolling view go to its viewport, and the click uses the centre of the
    // rectangle ItemRect gives for Pear.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(int(dialogs.Runs().size()), 1);
    QCOMPARE(dialogs.Runs()[0].title, QString("Pear"));
    QCOMPARE(dialogs.Runs()[0].result, int(QDialog::Rejected));
    QCOMPARE(m_folder->ReadTable()[1].protein, 2.0);
}

void BrowseWinTest::renamesByCaption() {
    Pane({Food("Apple", 1, 2, 3, 0, "FRUIT"), Food("Pear", 1)});
    QSignalSpy lost(m_pane, &ZebaBrowseWin::sortOrderLost);
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        // The caption is the name the food had when the dialog opened. StoreIngredient finds the
        // record by it, which is what allows the name field to change.
        QCOMPARE(d.windowTitle(), QString("Apple"));
        SetText(d, ids::EDIT_NAME, "Green apple");
        SetText(d, ids::EDIT_CARB, "12.5");
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->EditIngredient(0);
    QCOMPARE(dialogs.Runs()[0].result, int(QDialog::Accepted));
    QVERIFY(m_boxes->Boxes().empty());
    QCOMPARE(Cell(*m_pane, Col::ColName, 0), QString("Green apple"));
    // An edited row shows the text as typed, where a loaded one would show 12.50 padded to six
    // characters.
    QCOMPARE(Cell(*m_pane, Col::ColCarb, 0), QString("12.5"));
    QCOMPARE(lost.count(), 1);
    const std::vector<IngRec> table = m_folder->ReadTable();
    QCOMPARE(int(table.size()), 2);
    // The record was renamed, not copied: the old key is gone and the count is still two.
    QVERIFY(!FindFood(table, "Apple"));
    QVERIFY(FindFood(table, "Green apple"));
    QCOMPARE(FindFood(table, "Green apple")->carb, 12.5);
    QCOMPARE(QByteArray(FindFood(table, "Green apple")->category), QByteArray("FRUIT"));

    // Storing the same values again changes no key: the order stays valid.
    dialogs.ThenPress(IDOK);
    m_pane->EditIngredient(0);
    QCOMPARE(lost.count(), 1);
}

void BrowseWinTest::renameOntoAnotherFoodIsRefused() {
    Pane({Food("Apple", 1), Food("Apple pie", 2)});
    QSignalSpy lost(m_pane, &ZebaBrowseWin::sortOrderLost);
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        SetText(d, ids::EDIT_NAME, "Apple pie");
        SetText(d, ids::EDIT_PROTEIN, "7");
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->EditIngredient(0);
    QCOMPARE(int(m_boxes->Boxes().size()), 1);
    QVERIFY(m_boxes->Texts()[0].contains("a food of that name already exists"));
    // The new name is another food's key. The whole edit is refused, so the protein typed with it
    // must not reach either food.
    QCOMPARE(Names(*m_pane), QStringList({"Apple", "Apple pie"}));
    QCOMPARE(Cell(*m_pane, Col::ColProtein, 0), QString("  1.00"));
    QCOMPARE(lost.count(), 0);
    const std::vector<IngRec> table = m_folder->ReadTable();
    QCOMPARE(FindFood(table, "Apple")->protein, 1.0);
    QCOMPARE(FindFood(table, "Apple pie")->protein, 2.0);
}

void BrowseWinTest::editOfAFoodGoneElsewhereChangesNothing() {
    Pane({Food("Apple", 1), Food("Apple pie", 2)});
    // Deletes the food behind the pane's back, so the grid still offers a row whose key is gone.
    // Apple pie is the next key, where an inexact search would end up.
    QVERIFY(m_folder->DeleteFood("Apple"));
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        SetText(d, ids::EDIT_PROTEIN, "7");
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->EditIngredient(0);
    QCOMPARE(int(m_boxes->Boxes().size()), 1);
    QVERIFY(m_boxes->Texts()[0].contains("no longer in the food list"));
    // The food beginning with the same name is untouched, in the table and the grid.
    const std::vector<IngRec> table = m_folder->ReadTable();
    QCOMPARE(int(table.size()), 1);
    QCOMPARE(QByteArray(table[0].name), QByteArray("Apple pie"));
    QCOMPARE(table[0].protein, 2.0);
    QCOMPARE(Cell(*m_pane, Col::ColProtein, 0), QString("  1.00"));
    QCOMPARE(Cell(*m_pane, Col::ColProtein, 1), QString("  2.00"));
}

void BrowseWinTest::firstOfTwoRowsOfOneName() {
    Pane({Food("Apple", 1)});
    // The second Apple exists only in the grid, since the table's key allows a name once.
    m_pane->AddRow();
    m_pane->SetCellText(Col::ColName, "Apple", 1);
    m_pane->SetCellText(Col::ColProtein, "  1.00", 1);
    m_pane->Form().name = "Apple";
    m_pane->Form().protein = "4";
    QVERIFY(m_pane->StoreIngredient("Apple"));
    // Rows are matched by name from the top, so the first takes the typed 4 and the second keeps
    // its text.
    QCOMPARE(Cell(*m_pane, Col::ColProtein, 0), QString("4"));
    QCOMPARE(Cell(*m_pane, Col::ColProtein, 1), QString("  1.00"));
    QCOMPARE(m_folder->ReadTable()[0].protein, 4.0);
}

void BrowseWinTest::clearedPortionKeepsItsPlace() {
    Pane({Food("Milk", 3, 5, 4, 0, "VEG", "", "240,15,30,,,")});
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        QCOMPARE(Control<QLineEdit>(&d, ids::kPortionEdits[1])->text(), QString("15"));
        SetText(d, ids::kPortionEdits[1], "");
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->EditIngredient(0);
    // There are five sizes, each ended by a comma. An empty one is written as a single blank, so
    // 30 stays third after the second is cleared.
    QCOMPARE(QByteArray(m_folder->ReadTable()[0].pqList), QByteArray("240, ,30, , ,"));
    QCOMPARE(Cell(*m_pane, Col::ColPqList, 0), QString("240, ,30, , ,"));
    // Read back, the slice is still the third size, and the tablespoon is empty.
    dialogs.Then([](QDialog& d) {
        QCOMPARE(Control<QLineEdit>(&d, ids::kPortionEdits[1])->text().trimmed(), QString());
        QCOMPARE(Control<QLineEdit>(&d, ids::kPortionEdits[2])->text(), QString("30"));
    });
    m_pane->EditIngredient(0);
}

void BrowseWinTest::insertsANewFood() {
    Pane({Food("Apple", 1)});
    QSignalSpy lost(m_pane, &ZebaBrowseWin::sortOrderLost);
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Add new Item"));
        QCOMPARE(Control<QLineEdit>(&d, ids::EDIT_FAT)->text(), QString("0.00"));
        SetText(d, ids::EDIT_NAME, "Aardvark stew with a name that is far too long to keep");
        SetText(d, ids::EDIT_PROTEIN, "8");
        SetText(d, ids::EDIT_CARB, "64");
        SetText(d, ids::EDIT_FAT, "3.5");
        SetText(d, ids::EDIT_COST_PER_KILO, "2.00");
        // The pence per kcal are worked out when the cost field loses the focus, which setText
        // does not cause.
        FocusOut(Control<QLineEdit>(&d, ids::EDIT_COST_PER_KILO));
        SetText(d, ids::kPortionEdits[0], "30");
        SetText(d, ids::kPortionEdits[2], "60");
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->InsertIngredient();
    QVERIFY(m_boxes->Boxes().empty());
    QCOMPARE(m_pane->GetRowCount(), 2);
    // Appended, not sorted in; the name as the table holds it.
    const QString stored = Cell(*m_pane, Col::ColName, 1);
    // The name is cut to its first 40 characters, the length of the key field, and the look-ups
    // below have to use the cut name.
    QCOMPARE(stored, QString("Aardvark stew with a name that is far to"));
    // In the grid's formats, as a loaded row shows it, not as typed.
    const QStringList shown = RowCells(*m_pane, 1);
    // 8 g of protein, 64 of carbohydrate and 3.5 of fat give 32 + 240 + 31.5 = 303.5 kcal per 100
    // g. Fat is 10.4 percent of that, and 200 pence for the 3035 kcal of a kilo are 0.06590 each.
    QCOMPARE(shown.mid(2, 5), QStringList({"  8.00", " 64.00", "  3.50", " 10.4", "0.06590"}));
    QCOMPARE(lost.count(), 1);
    const std::vector<IngRec> table = m_folder->ReadTable();
    const IngRec* food = FindFood(table, stored.toUtf8().constData());
    QVERIFY(food);
    // An insert writes a blank after a filled size, before the comma, where an edit writes the
    // comma directly, as in clearedPortionKeepsItsPlace.
    QCOMPARE(QByteArray(food->pqList), QByteArray("30 , ,60 , , ,"));
    // The same name again is a key violation: reported, nothing added.
    dialogs.Then([](QDialog& d) {
        SetText(d, ids::EDIT_NAME, "Apple");
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->InsertIngredient();
    QCOMPARE(int(m_boxes->Boxes().size()), 1);
    QVERIFY(m_boxes->Texts()[0].contains("a food of that name already exists"));
    QCOMPARE(m_pane->GetRowCount(), 2);
    QCOMPARE(int(m_folder->ReadTable().size()), 2);
    // The appended row moves to its place with the next sort.
    m_pane->SortIngredients(0);
    QCOMPARE(Cell(*m_pane, Col::ColName, 0), stored);
    // Read afresh from the table, the food shows exactly as it did when it was added.
    m_pane->LoadIngredients();
    QCOMPARE(RowCells(*m_pane, RowOf(*m_pane, stored)), shown);
}

void BrowseWinTest::insertNeverChangesAFoodNamedLikeItsCaption() {
    // This food's name equals the caption of the dialog for new foods, so a store that went by the
    // caption's text alone would overwrite it.
    Pane({Food("Add new Item", 1, 2, 3), Food("Pear", 2)});
    const QStringList before = RowCells(*m_pane, 0);
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Add new Item"));
        SetText(d, ids::EDIT_NAME, "Quince");
        SetText(d, ids::EDIT_PROTEIN, "7");
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->InsertIngredient();
    QVERIFY(m_boxes->Boxes().empty());
    QCOMPARE(Names(*m_pane), QStringList({"Add new Item", "Pear", "Quince"}));
    QCOMPARE(RowCells(*m_pane, 0), before);
    std::vector<IngRec> table = m_folder->ReadTable();
    QCOMPARE(int(table.size()), 3);
    QCOMPARE(FindFood(table, "Add new Item")->protein, 1.0);
    QCOMPARE(FindFood(table, "Quince")->protein, 7.0);
    // A new food of that very name is a name taken: refused, the food there unchanged.
    dialogs.Then([](QDialog& d) {
        SetText(d, ids::EDIT_NAME, "Add new Item");
        SetText(d, ids::EDIT_PROTEIN, "9");
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->InsertIngredient();
    QCOMPARE(int(m_boxes->Boxes().size()), 1);
    QVERIFY(m_boxes->Texts()[0].contains("a food of that name already exists"));
    QCOMPARE(m_pane->GetRowCount(), 3);
    QCOMPARE(RowCells(*m_pane, 0), before);
    table = m_folder->ReadTable();
    QCOMPARE(FindFood(table, "Add new Item")->protein, 1.0);
    // Edited, the food of that name is still modified in place.
    m_boxes->Clear();
    dialogs.Then([](QDialog& d) {
        SetText(d, ids::EDIT_PROTEIN, "5");
        QVERIFY(PressButton(&d, IDOK));
    });
    // Here the same caption means an edit, and the food is to be found and changed.
    m_pane->EditIngredient(0);
    QVERIFY(m_boxes->Boxes().empty());
    QCOMPARE(m_pane->GetRowCount(), 3);
    table = m_folder->ReadTable();
    QCOMPARE(FindFood(table, "Add new Item")->protein, 5.0);
}

void BrowseWinTest::emptyNewNameIsNotStored() {
    Pane({Food("Apple", 1)});
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        // A name of blanks counts as empty. The dialog closes as accepted, but the store is
        // skipped without a message.
        SetText(d, ids::EDIT_NAME, "   ");
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->InsertIngredient();
    QCOMPARE(dialogs.Runs()[0].result, int(QDialog::Accepted));
    QVERIFY(m_boxes->Boxes().empty());
    QCOMPARE(m_pane->GetRowCount(), 1);
    QCOMPARE(int(m_folder->ReadTable().size()), 1);
    // No row selected: an empty name and caption, and nothing stored either.
    m_pane->SetSelIndex(-1);
    dialogs.Then([](QDialog& d) {
        QCOMPARE(d.windowTitle(), QString());
        QCOMPARE(Control<QLineEdit>(&d, ids::EDIT_NAME)->text(), QString());
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->EditIngredient(m_pane->GetSelIndex());
    QCOMPARE(int(m_folder->ReadTable().size()), 1);
    QVERIFY(m_boxes->Boxes().empty());
}

void BrowseWinTest::dialogRules() {
    // NUTS is used by a food but missing from the category list, so it has no portion descriptions
    // to show.
    Pane({Food("Bread", 2.5, 20, 3.5, 0, "FRUIT", "C 5,", ""), Food("Nut", 1, 1, 1, 0, "NUTS")});
    DialogRecorder dialogs;
    MessageBoxRecorder& boxes = *m_boxes;
    dialogs.Then([&boxes](QDialog& d) {
        auto* category = Control<QComboBox>(&d, ids::COMBO_CATEGORY);
        auto* description = Control<QLabel>(&d, ids::kPortionTexts[0]);
        QCOMPARE(category->currentText(), QString("FRUIT"));
        QCOMPARE(description->text(), QString("SMALL"));
        QCOMPARE(Control<QLabel>(&d, ids::kPortionTexts[3])->text(), QString());
        // Another category shows its descriptions at once.
        category->setCurrentIndex(category->findText("VEG"));
        QCOMPARE(description->text(), QString("CUP"));
        QCOMPARE(Control<QLabel>(&d, ids::kPortionTexts[2])->text(), QString("SLICE"));
        // A category typed in lower case is put in upper case and added; the descriptions
        // stay.
        category->setEditText("nuts");
        // The event goes to the combo box's inner line edit, which is what holds the focus while a
        // category is typed.
        FocusOut(category->lineEdit());
        QCOMPARE(category->currentText(), QString("NUTS"));
        QVERIFY(category->findText("NUTS") >= 0);
        QCOMPARE(description->text(), QString("CUP"));

        // The cost turns into pence per kcal when the field is left.
        auto* cost = Control<QLineEdit>(&d, ids::EDIT_COST_PER_KILO);
        auto* pence = Control<QLineEdit>(&d, ids::EDIT_PENCE_PER_KCAL);
        QVERIFY(!pence->isEnabled());
        QCOMPARE(cost->text(), QString("0.00 "));
        cost->setText("2.00");
        FocusOut(cost);
        // This is 200 pence over 1165 kcal a kilo: 10 from protein, 75 from carbohydrate and 31.5
        // from fat make 116.5 kcal per 100 g.
        QCOMPARE(pence->text(), QString("0.17167"));
        cost->setText("0");
        FocusOut(cost);
        QCOMPARE(pence->text(), QString("0.00000"));
        // Set once more, because the zero just tried would otherwise be what is stored.
        cost->setText("2.00");
        FocusOut(cost);

        // Commas are refused wherever the text goes into a comma-separated list.
        auto* amount = Control<QLineEdit>(&d, ids::EDIT_AMOUNT);
        // Only the comma is dropped, so 15 remains and goes into the list as FE 15 below.
        QTest::keyClicks(amount, "1,5");
        QCOMPARE(amount->text(), QString("15"));
        auto* portion = Control<QLineEdit>(&d, ids::kPortionEdits[0]);
        QTest::keyClicks(portion, "2,4");
        QCOMPARE(portion->text(), QString("24"));
        QTest::keyClicks(category->lineEdit(), ",");
        QCOMPARE(category->currentText(), QString("NUTS"));

        // The vitamin list: a code once only.
        auto* codes = Control<QComboBox>(&d, ids::LIST_VITAE_CODES);
        auto* list = Control<QListWidget>(&d, ids::LIST_VITAE);
        QCOMPARE(list->count(), 1);
        codes->setCurrentIndex(codes->findText("FE"));
        QVERIFY(PressButton(&d, ids::BTN_ADD));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QString("FE 15"));
        // Another amount for a code that is listed is still refused; it does not replace the
        // first.
        amount->setText("2");
        QVERIFY(PressButton(&d, ids::BTN_ADD));
        QCOMPARE(list->count(), 2);
        QCOMPARE(int(boxes.Boxes().size()), 1);
        QVERIFY(boxes.Texts()[0].contains("in the list already"));
        codes->setCurrentIndex(codes->findText("C"));
        amount->setText("0");
        // An amount of 0 adds nothing: the list still has two entries, and deleting C, the first,
        // leaves one.
        QVERIFY(PressButton(&d, ids::BTN_ADD));
        list->setCurrentRow(0);
        QVERIFY(PressButton(&d, ids::BTN_DELETE));
        QCOMPARE(list->count(), 1);
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->EditIngredient(0);
    const IngRec stored = m_folder->ReadTable()[0];
    QCOMPARE(QByteArray(stored.category), QByteArray("NUTS"));
    QCOMPARE(QByteArray(stored.vitae), QByteArray("FE 15,"));
    // Only the first size was typed, as 24; the other four are held by blanks.
    QCOMPARE(QByteArray(stored.pqList), QByteArray("24, , , , ,"));
    QCOMPARE(stored.pencePerKcal, 0.17167);
    QCOMPARE(Cell(*m_pane, Col::ColPencePerKcal, 0), QString("0.17167"));
}

// A user's afternoon with the shipped foods: sort, find, edit, insert, and all of it there
// again when the table is read afresh.
void BrowseWinTest::userSessionOnTheShippedTable() {
    QVERIFY(m_folder->CopyShipped());
    m_pane = new ZebaBrowseWin(nullptr);
    m_pane->Create();
    QCOMPARE(m_pane->GetRowCount(), 7413);

    m_pane->SortIngredients(1);
    for (int row = 1; row < m_pane->GetRowCount(); ++row)
        QVERIFY(m_pane->IngRecFromRow(row - 1).protein <= m_pane->IngRecFromRow(row).protein);
    // Back in name order before the search and the edits, which use row numbers from here on.
    m_pane->SortIngredients(0);

    m_pane->FindIngredient("apple");
    const int first = m_pane->GetSelIndex();
    QVERIFY(Cell(*m_pane, Col::ColName, first).toUpper().contains("APPLE"));
    m_pane->FindNextIngredient("apple");
    const int next = m_pane->GetSelIndex();
    QVERIFY(next > first);
    QVERIFY(Cell(*m_pane, Col::ColName, next).toUpper().contains("APPLE"));
    QVERIFY(m_boxes->Boxes().empty());

    // The name is kept because row numbers need not survive the reload below.
    const QString name = Cell(*m_pane, Col::ColName, next);
    DialogRecorder dialogs;
    dialogs.Then([](QDialog& d) {
        auto* category = Control<QComboBox>(&d, ids::COMBO_CATEGORY);
        QVERIFY(category->count() > 1);
        category->setCurrentIndex(category->count() - 1);
        QVERIFY(!Control<QLabel>(&d, ids::kPortionTexts[0])->text().isEmpty());
        SetText(d, ids::EDIT_PROTEIN, "1.25");
        SetText(d, ids::EDIT_CARB, "20");
        SetText(d, ids::EDIT_FAT, "3.5");
        SetText(d, ids::EDIT_COST_PER_KILO, "2.00");
        FocusOut(Control<QLineEdit>(&d, ids::EDIT_COST_PER_KILO));
        SetText(d, ids::kPortionEdits[0], "150");
        auto* codes = Control<QComboBox>(&d, ids::LIST_VITAE_CODES);
        QVERIFY(codes->count() > 0);
        auto* list = Control<QListWidget>(&d, ids::LIST_VITAE);
        // Each press removes the selected first entry, so the loop ends when the list is empty and
        // the 4.5 added next is the only vitae value.
        while (list->count() > 0) {
            list->setCurrentRow(0);
            QVERIFY(PressButton(&d, ids::BTN_DELETE));
        }
        codes->setCurrentIndex(0);
        SetText(d, ids::EDIT_AMOUNT, "4.5");
        QVERIFY(PressButton(&d, ids::BTN_ADD));
        QCOMPARE(list->count(), 1);
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->EditIngredient(next);
    dialogs.Then([](QDialog& d) {
        SetText(d, ids::EDIT_NAME, "Zeba test food");
        SetText(d, ids::EDIT_PROTEIN, "10");
        QVERIFY(PressButton(&d, IDOK));
    });
    m_pane->InsertIngredient();
    QVERIFY(m_boxes->Boxes().empty());
    // Read while the row is still next: the new food was appended and moved nothing.
    const IngRec edited = m_pane->IngRecFromRow(next);

    // Closing first makes the load read the table afresh, so what follows comes from the file and
    // not from the grid.
    m_pane->CloseIngredients();
    m_pane->LoadIngredients();
    QCOMPARE(m_pane->GetRowCount(), 7414);
    const int row = RowOf(*m_pane, name);
    QVERIFY(row >= 0);
    const IngRec again = m_pane->IngRecFromRow(row);
    QCOMPARE(again.protein, 1.25);
    QCOMPARE(again.fat, 3.5);
    QCOMPARE(QByteArray(again.category), QByteArray(edited.category));
    // Protein gives 5 kcal per 100 g, carbohydrate 75 and fat 31.5, together 111.5.
    QCOMPARE(again.pencePerKcal, 0.17937); // 2.00 a kilo of 1115 kcal
    QCOMPARE(QByteArray(again.vitae), QByteArray(edited.vitae));
    QVERIFY(QByteArray(again.vitae).endsWith(" 4.5,"));
    QVERIFY(QByteArray(again.pqList).startsWith("150,"));
    m_pane->FindIngredient("zeba test");
    QCOMPARE(Cell(*m_pane, Col::ColProtein, m_pane->GetSelIndex()), QString(" 10.00"));
}

void BrowseWinTest::nameColumnShowsAWholeName() {
    const char* longest = "Cheese, cheddar, mature, reduced fat, uk"; // 40 characters
    // The array also holds the terminating zero, so one is taken off: the sample is exactly as
    // long as the longest name a record can hold.
    QCOMPARE(std::strlen(longest), sizeof IngRec::name - 1);
    Pane({Food(longest, 25, 0.1, 21)});
    m_pane->LayoutColumns();
    const THeader* name = nullptr;
    for (const THeader& h : m_pane->Headers()) {
        if (h.id == Col::ColName)
            name = &h;
    }
    QVERIFY(name);
    // Cells are drawn from a pixel right of the column's left edge to two left of its right.
    const int textArea = name->rect.right - name->rect.left - 2;
    const QFontMetrics cell(m_pane->CellFont());
    QVERIFY(cell.horizontalAdvance(QString::fromLatin1(longest)) <= textArea);
    // The upper bound keeps the column from simply being very wide: it must stay narrower than 42
    // letters x.
    QVERIFY(textArea < cell.horizontalAdvance(QString(42, QLatin1Char('x'))));
}

// Supplies main with the QApplication the widgets need and runs the test functions one after
// another.
QTEST_MAIN(BrowseWinTest)
