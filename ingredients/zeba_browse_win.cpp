#include "ingredients/zeba_browse_win.h"

#include "base/parse_number.h"
#include "base/text_fields.h"
#include "controls/browse/t_browse_list.h"
#include "db/session.h"
#include "ingredients/core/code_list_files.h"
#include "ingredients/core/ingredient_find.h"
#include "ingredients/core/ingredient_sort.h"
#include "ingredients/core/ingredient_values.h"
#include "ingredients/core/vitae_text.h"
#include "ingredients/ing_dlg.h"
#include "platform/file_names.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "resources/zeba_ids.h"

#include <QApplication>
#include <QCursor>
#include <cstring>
#include <vector>

namespace {

constexpr int kColumnCount = 10;

// The cells of a row for a record, in column order, in the grid's formats.
void FillCells(TColumnArray& cells, const IngRec& rec, std::string_view type) {
    cells[0].text.assign(type);
    cells[1].text.assign(rec.name);
    cells[2].text.assign(rec.category);
    cells[3].text = NutrientText(rec.protein);
    cells[4].text = NutrientText(rec.carb);
    cells[5].text = NutrientText(rec.fat);
    cells[6].text = KcFatPercentText(
        KcFatPercent(rec.fat, rec.carb, rec.protein, AlcoholOf(FieldText(rec.vitae))));
    cells[7].text = GridPencePerKcalText(rec.pencePerKcal);
    cells[8].text.assign(rec.vitae);
    cells[9].text.assign(rec.pqList);
}

TColumnArray EmptyCells() {
    TColumnArray cells(kColumnCount);
    for (int i = 0; i < kColumnCount; ++i)
        cells[i].id = static_cast<std::int16_t>(i + 1);
    return cells;
}

bool SameSortKeys(const IngRec& a, const IngRec& b) {
    return std::strcmp(a.name, b.name) == 0 && a.protein == b.protein && a.carb == b.carb &&
           a.fat == b.fat && a.pencePerKcal == b.pencePerKcal;
}

} // namespace

ZebaBrowseWin::ZebaBrowseWin(QWidget* parent)
    : TBrowse(parent, zeba::id::IDC_BROWSE_WIN, 0, 0, 500, 500) {
    AddColumn(ColType, QStringLiteral("Type"), 1, false);
    AddColumn(ColName, QStringLiteral("Name"), 22, true);
    AddColumn(ColCategory, QStringLiteral("Category"), 8, true);
    AddColumn(ColProtein, QStringLiteral("Prot %"), 6, true);
    AddColumn(ColCarb, QStringLiteral("Carb %"), 6, true);
    AddColumn(ColFat, QStringLiteral(" Fat %"), 6, true);
    AddColumn(ColFatShare, QStringLiteral("%Kc Fat"), 5, true);
    AddColumn(ColPencePerKcal, QStringLiteral(" p/Cal"), 7, true);
    AddColumn(ColVitae, QStringLiteral("Vitae"), 50, true);
    AddColumn(ColPqList, QStringLiteral("PQList"), 15, true);
    // The Name column shows a whole name.
    SetColumnPixelWidth(ColName, CellTextWidth(int(sizeof IngRec::name) - 1));
    // A row dropped onto the log adds it as an entry, as the main window's Add Entry does.
    List()->SetDropCommand(zeba::id::CM_ADDENTRY);
}

ZebaBrowseWin::~ZebaBrowseWin() = default;

void ZebaBrowseWin::SetupWindow() {
    TBrowse::SetupWindow();
    // An owner that loaded the table before the grid was set up is not made to read it twice.
    if (!m_loaded)
        LoadIngredients();
}

void ZebaBrowseWin::ListNotify(int code) {
    TBrowse::ListNotify(code);
    if (code == DoubleClick)
        EditIngredient(GetSelIndex());
}

void ZebaBrowseWin::LoadIngredients() {
    m_loaded = true;
    CloseIngredients();
    ClearRows();
    if (!m_table.Open(TheDbSession().database, m_reporter)) {
        emit rowsLoaded();
        return;
    }
    BrowseRows& rows = List()->Rows();
    TColumnArray cells = EmptyCells();
    // Rows are built whole rather than cell by cell: a load fills every row of the table.
    m_table.ReadAll(
        [&](const IngRec& rec) {
            FillCells(cells, rec, "I");
            rows.AddRow(BrowseRow(cells));
        },
        m_reporter);
    List()->RowsChanged();
    SetSelIndex(0);
    emit rowsLoaded();
}

void ZebaBrowseWin::CloseIngredients() {
    m_table.Close();
}

void ZebaBrowseWin::ClearIngRec(IngRec& rec) {
    rec = IngRec();
}

std::string ZebaBrowseWin::CellText(int row, int id) const {
    const BrowseRow* cells = List()->Rows().Row(row);
    if (cells == nullptr)
        return {};
    const int cell = cells->Find(id);
    return cell < 0 ? std::string() : std::string(cells->TextAt(cell));
}

IngRec ZebaBrowseWin::IngRecFromRow(int row) const {
    IngRec rec;
    const BrowseRow* cells = List()->Rows().Row(row);
    if (cells == nullptr)
        return rec;
    auto text = [cells](int id) {
        const int cell = cells->Find(id);
        return cell < 0 ? std::string_view() : cells->TextAt(cell);
    };
    CopyToField(rec.name, text(ColName));
    CopyToField(rec.category, text(ColCategory));
    rec.fat = ParseNumber(text(ColFat));
    rec.protein = ParseNumber(text(ColProtein));
    rec.carb = ParseNumber(text(ColCarb));
    rec.pencePerKcal = ParseNumber(text(ColPencePerKcal));
    CopyToField(rec.vitae, text(ColVitae));
    CopyToField(rec.pqList, text(ColPqList));
    return rec;
}

void ZebaBrowseWin::ShowIngRecInRow(int row, const IngRec& rec) {
    BrowseRow* old = List()->Rows().Row(row);
    if (old == nullptr)
        return;
    const int typeCell = old->Find(ColType);
    const QString previousName = QString::fromStdString(CellText(row, ColName));
    TColumnArray cells = EmptyCells();
    FillCells(cells, rec, typeCell < 0 ? std::string_view() : old->TextAt(typeCell));
    *old = BrowseRow(cells);
    List()->RowsChanged();
    List()->viewport()->update();
    emit foodShown(row, previousName);
}

void ZebaBrowseWin::SortIngredients(int key) {
    if (key < 0 || key >= kSortKeyCount)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int count = GetRowCount();
    std::vector<IngRec> recs;
    recs.reserve(count);
    for (int i = 0; i < count; ++i)
        recs.push_back(IngRecFromRow(i));
    const std::vector<int> order = SortedRowOrder(recs, key);
    // The selection follows its food, not its row number: Add Entry must log what the user
    // picked.
    const int selected = GetSelIndex();
    int selectedPlace = -1;
    BrowseRows& rows = List()->Rows();
    TColumnArray cells = EmptyCells();
    std::vector<std::string> types(count);
    for (int i = 0; i < count; ++i)
        types[i] = CellText(i, ColType);
    // Each place keeps its own hidden cell 1; the visible cells come from the record sorted
    // there, written in the grid's formats.
    for (int c = 0; c < count; ++c) {
        FillCells(cells, recs[order[c]], types[c]);
        *rows.Row(c) = BrowseRow(cells);
        if (order[c] == selected)
            selectedPlace = c;
    }
    List()->RowsChanged();
    if (selectedPlace >= 0)
        SetSelIndex(selectedPlace);
    List()->viewport()->update();
    QApplication::restoreOverrideCursor();
    emit rowsReordered();
}

void ZebaBrowseWin::FindIngredient(const std::string& text) {
    findFrom(text, 0, QStringLiteral("String not found"));
}

void ZebaBrowseWin::FindNextIngredient(const std::string& text) {
    const int selected = GetSelIndex();
    findFrom(text, selected < 0 ? 0 : selected + 1, QStringLiteral("No more occurrences"));
}

void ZebaBrowseWin::findFrom(const std::string& text, int first, const QString& notFound) {
    const std::string folded = FindFolded(text);
    const BrowseRows& rows = List()->Rows();
    auto nameOf = [&rows](int row) {
        const BrowseRow* cells = rows.Row(row);
        const int cell = cells->Find(ColName);
        return cell < 0 ? std::string_view() : cells->TextAt(cell);
    };
    const int found = FindMatchingRow(nameOf, rows.Count(), first, folded);
    if (found >= 0) {
        SetSelIndex(found);
        return;
    }
    MessageBoxRequest box;
    box.owner = this;
    box.text = QString::fromUtf8(folded);
    box.caption = notFound;
    box.systemModal = true;
    ShowMessageBox(box);
}

void ZebaBrowseWin::showStored(const IngRec& stored, int row) {
    const StoredCells shown = CellsAfterStore(m_form, stored);
    UpdateCellText(ColName, QString::fromUtf8(stored.name), row);
    UpdateCellText(ColCategory, QString::fromUtf8(stored.category), row);
    UpdateCellText(ColProtein, QString::fromStdString(shown.protein), row);
    UpdateCellText(ColCarb, QString::fromStdString(shown.carb), row);
    UpdateCellText(ColFat, QString::fromStdString(shown.fat), row);
    UpdateCellText(ColFatShare, QString::fromStdString(shown.fatShare), row);
    UpdateCellText(ColPencePerKcal, QString::fromStdString(shown.pencePerKcal), row);
    UpdateCellText(ColVitae, QString::fromUtf8(stored.vitae), row);
    UpdateCellText(ColPqList, QString::fromUtf8(stored.pqList), row);
}

IngredientCells ZebaBrowseWin::CellsOfRow(int row) const {
    IngredientCells cells;
    cells.name = CellText(row, ColName);
    cells.category = CellText(row, ColCategory);
    cells.protein = CellText(row, ColProtein);
    cells.carb = CellText(row, ColCarb);
    cells.fat = CellText(row, ColFat);
    cells.pencePerKcal = CellText(row, ColPencePerKcal);
    cells.vitae = CellText(row, ColVitae);
    cells.pqList = CellText(row, ColPqList);
    return cells;
}

void ZebaBrowseWin::EditIngredient(int row) {
    const IngredientCells cells = CellsOfRow(row);
    FillFormForEdit(m_form, cells,
                    ReadCategoryCodesFile(ResolveFileName(std::string(kCategoryListFile))),
                    ReadVitaeCodesFile(ResolveFileName(std::string(kVitaeListFile))));
    IngDlg dialog(this, QString::fromUtf8(cells.name), m_form,
                  [this](const QString& caption) { return StoreIngredient(caption); });
    ExecDialog(dialog);
}

void ZebaBrowseWin::InsertIngredient() {
    FillFormForInsert(m_form,
                      ReadCategoryCodesFile(ResolveFileName(std::string(kCategoryListFile))),
                      ReadVitaeCodesFile(ResolveFileName(std::string(kVitaeListFile))));
    // The caption only names the dialog: a food that happens to bear it is not the one stored.
    IngDlg dialog(this, QString::fromUtf8(kNewItemCaption), m_form,
                  [this](const QString&) { return StoreNewIngredient(); });
    ExecDialog(dialog);
}

bool ZebaBrowseWin::StoreIngredient(const QString& caption) {
    const std::string name = caption.toStdString();
    const BrowseRows& rows = List()->Rows();
    int row = -1;
    for (int r = 0; r < rows.Count() && row < 0; ++r) {
        const BrowseRow* cells = rows.Row(r);
        const int cell = cells->Find(ColName);
        if (cell >= 0 && cells->TextAt(cell) == name)
            row = r;
    }
    if (row < 0)
        return StoreNewIngredient();
    IngRec stored;
    const IngRec before = IngRecFromRow(row);
    if (!m_table.Modify(name, RecordFromForm(m_form, PortionSeparator::Modify), stored,
                        m_reporter))
        return false;
    showStored(stored, row);
    emit foodShown(row, caption);
    if (!SameSortKeys(before, IngRecFromRow(row)))
        emit sortOrderLost();
    return true;
}

bool ZebaBrowseWin::StoreNewIngredient() {
    if (IsBlank(m_form.name))
        return true;
    IngRec stored;
    if (!m_table.Insert(RecordFromForm(m_form, PortionSeparator::Insert), stored,
                        m_reporter))
        return false;
    const int added = GetRowCount();
    if (AddRow() < 0)
        return true;
    SetCellText(ColType, QStringLiteral("I"), added);
    // A new row looks like a loaded one: the grid's formats, numbers aligned in their cells.
    ShowIngRecInRow(added, stored);
    emit foodShown(added, QString());
    emit sortOrderLost();
    return true;
}
