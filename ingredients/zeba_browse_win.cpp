/*
 * Shows the food table as grid rows and keeps beside them, in m_keys, an entry per row with its
 * sort values and the place of its name in the shared text m_names. Loading builds rows and
 * entries together; the methods that add, delete or change rows keep the two in step by index.
 * Sorting and finding work from the entries and rebuild them first when the counts differ. An edit
 * runs from the cells into m_form, through the dialog to the table, and reaches the row only after
 * the table has accepted it.
 */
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
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kColumnCount = 10;
// Below this many bytes the names are never packed but by a sort.
constexpr int kPackedNamesFloor = 1 << 16;

// The cells of a row for a record, in column order, in the grid's formats; gives the alcohol
// its fat share counts.
double FillCells(TColumnArray& cells, const IngRec& rec, std::string_view type) {
    // Alcohol has no field of its own and is worked out from the vitae text. It is returned so
    // that keysOfLoaded can recompute the fat share without reading that text again.
    const double alcohol = AlcoholOf(FieldText(rec.vitae));
    cells[0].text.assign(type);
    cells[1].text.assign(rec.name);
    cells[2].text.assign(rec.category);
    cells[3].text = NutrientText(rec.protein);
    cells[4].text = NutrientText(rec.carb);
    cells[5].text = NutrientText(rec.fat);
    cells[6].text = KcFatPercentText(KcFatPercent(rec.fat, rec.carb, rec.protein, alcohol));
    cells[7].text = GridPencePerKcalText(rec.pencePerKcal);
    cells[8].text.assign(rec.vitae);
    cells[9].text.assign(rec.pqList);
    return alcohol;
}

// A number of the grid's own formats as ParseNumber reads it, without its copy.
double GridNumber(std::string_view text) {
    // from_chars does not skip leading blanks, and the grid pads its numbers with them: for "
    // 12.5" start is 2 and the result 12.5. A text of blanks only gives 0.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return 0;
    // Stays 0 when no number can be read.
    double value = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), value);
    return value;
}

// The cell at index i gets id i + 1, so the name FillCells writes at index 1 is looked up under id
// 2. The column ids and the order in FillCells must stay matched to this.
TColumnArray EmptyCells() {
    TColumnArray cells(kColumnCount);
    for (int i = 0; i < kColumnCount; ++i)
        cells[i].id = static_cast<std::int16_t>(i + 1);
    return cells;
}

// Only what a sort can order by is compared; a changed category or PQList leaves the rows in
// order.
bool SameSortKeys(const IngRec& a, const IngRec& b) {
    return std::strcmp(a.name, b.name) == 0 && a.protein == b.protein && a.carb == b.carb &&
           a.fat == b.fat && a.pencePerKcal == b.pencePerKcal;
}

} // namespace

// What a sort or search needs of one row without reading its cells. The name is an offset and a
// length in m_names, not a pointer, because that string moves as it grows. formatted says that
// values can be trusted for sorting and that the cells already read as a sort would write them;
// plainType says that the type cell is "I". A default entry has both false, which makes the next
// sort work everything out from the cells.
struct ZebaBrowseWin::RowKeys {
    SortValues values;
    std::uint32_t nameStart = 0;
    std::uint32_t nameSize = 0;
    bool formatted = false;
    bool plainType = false;
};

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
    // Set before the table is opened, so a failed opening counts as a load too and SetupWindow
    // does not try again.
    m_loaded = true;
    CloseIngredients();
    ClearRows();
    // Listeners are told on failure as well: the rows they knew are gone either way.
    if (!m_table.Open(TheDbSession().database, m_reporter)) {
        emit rowsLoaded();
        return;
    }
    BrowseRows& rows = List()->Rows();
    // One array serves all records, since FillCells overwrites each text and the ids never change.
    TColumnArray cells = EmptyCells();
    // Rows are built whole rather than cell by cell: a load fills every row of the table.
    m_table.ReadAll(
        [&](const IngRec& rec) {
            const double alcohol = FillCells(cells, rec, "I");
            // The row goes straight into the list's rows, past this class's AddRow, so its entry
            // is added here, and only if the row was taken. The entry is pushed before keepName
            // because packing the names updates only entries already in m_keys.
            if (rows.AddRow(BrowseRow(cells)) >= 0) {
                m_keys.push_back(keysOfLoaded(rec, alcohol, cells));
                keepName(m_keys.back(), cells[1].text);
            }
        },
        m_reporter);
    // Needed once after the batch, as the rows were added behind the list's back.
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

// A row or cell that does not exist reads as an empty text.
std::string ZebaBrowseWin::CellText(int row, int id) const {
    const BrowseRow* cells = List()->Rows().Row(row);
    if (cells == nullptr)
        return {};
    const int cell = cells->Find(id);
    return cell < 0 ? std::string() : std::string(cells->TextAt(cell));
}

// The numbers are those the cells show, not those the table holds: a value rounded for display
// comes back rounded. A row that does not exist gives a blank record.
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
    if (List()->Rows().Row(row) == nullptr)
        return;
    // Read before rewriteRow replaces the cells; listeners that know the food by its old name need
    // it.
    const QString previousName = QString::fromStdString(CellText(row, ColName));
    rewriteRow(row, rec);
    if (static_cast<std::size_t>(row) < m_keys.size()) {
        // The entry's sort values still belong to the old record. Clearing the flag makes the next
        // sort take them from the new cells. plainType stays right because rewriteRow keeps the
        // type.
        m_keys[static_cast<std::size_t>(row)].formatted = false;
        keepName(m_keys[static_cast<std::size_t>(row)], rec.name);
    }
    List()->RowsChanged();
    List()->viewport()->update();
    emit foodShown(row, previousName);
}

// The row must exist. The type is a view into the old row, so the new cells are filled completely
// before the old row is overwritten. The row's entry is left to the caller.
void ZebaBrowseWin::rewriteRow(int row, const IngRec& rec) {
    BrowseRow* old = List()->Rows().Row(row);
    const int typeCell = old->Find(ColType);
    TColumnArray cells = EmptyCells();
    FillCells(cells, rec, typeCell < 0 ? std::string_view() : old->TextAt(typeCell));
    *old = BrowseRow(cells);
}

// Works out a fresh row's entry from the record and the cells just made from it, which saves
// parsing and formatting all of them again at the first sort. The name is left for keepName.
ZebaBrowseWin::RowKeys ZebaBrowseWin::keysOfLoaded(const IngRec& rec, double alcohol,
                                                   const TColumnArray& cells) {
    RowKeys keys;
    keys.plainType = true;
    // Infinities and NaNs are left to the slower way through the cell texts.
    keys.formatted = std::isfinite(rec.protein) && std::isfinite(rec.carb) &&
                     std::isfinite(rec.fat) && std::isfinite(rec.pencePerKcal);
    // A value the cell shows rounded is the rounded value for the sort; the cells stay as a
    // sort writes them unless a rounded value would be shown otherwise.
    const auto shown = [&keys](double exact, const std::string& text, auto format) {
        // If 3.14159 is shown as 3.1, the sort value becomes 3.1, and the row stays formatted as
        // long as 3.1 is again written as that text. A value equal to the exact one needs no
        // second formatting.
        const double value = GridNumber(text);
        if (value != exact && format(value) != text)
            keys.formatted = false;
        return value;
    };
    keys.values.protein = shown(rec.protein, cells[3].text, NutrientText);
    keys.values.carb = shown(rec.carb, cells[4].text, NutrientText);
    keys.values.fat = shown(rec.fat, cells[5].text, NutrientText);
    keys.values.pencePerKcal = shown(rec.pencePerKcal, cells[7].text, GridPencePerKcalText);
    const SortValues& v = keys.values;
    // The fat share was computed from the exact numbers, but a sort would compute it from the
    // rounded ones. Only when one of its three numbers changed can the two differ; pence per kcal
    // plays no part in it.
    if (v.protein != rec.protein || v.carb != rec.carb || v.fat != rec.fat) {
        if (KcFatPercentText(KcFatPercent(v.fat, v.carb, v.protein, alcohol)) != cells[6].text)
            keys.formatted = false;
    }
    return keys;
}

// Appends the name and points the entry at it; the old text stays behind unused. Replacing "Apple"
// by "Pear" grows the block by 4 bytes while m_liveNames falls by 1. The entry must already be in
// m_keys, and name must not be a view into m_names, since packing replaces that string.
void ZebaBrowseWin::keepName(RowKeys& keys, std::string_view name) {
    // Names replaced since the last packing are dead weight; a block grown to twice what the
    // rows' names need is packed again.
    if (m_names.size() > static_cast<std::size_t>(kPackedNamesFloor) &&
        m_names.size() > 2 * m_liveNames)
        packNames();
    m_liveNames += name.size();
    m_liveNames -= keys.nameSize;
    keys.nameStart = static_cast<std::uint32_t>(m_names.size());
    keys.nameSize = static_cast<std::uint32_t>(name.size());
    m_names.append(name);
}

// The view holds until the next keepName or packNames; the row must have an entry.
std::string_view ZebaBrowseWin::nameOf(std::size_t row) const {
    return {m_names.data() + m_keys[row].nameStart, m_keys[row].nameSize};
}

void ZebaBrowseWin::packNames() {
    std::string packed;
    packed.reserve(m_names.size());
    for (std::size_t row = 0; row < m_keys.size(); ++row) {
        // Taken before nameStart is changed, while both still refer to the old block. That block
        // stays whole until all names are copied, so the entries may be in any order.
        const std::string_view name = nameOf(row);
        m_keys[row].nameStart = static_cast<std::uint32_t>(packed.size());
        packed.append(name);
    }
    m_names = std::move(packed);
    m_liveNames = m_names.size();
}

// The way back whenever rows and entries may have drifted apart. Only the names are read now; the
// blank entries are unformatted, so the numbers wait for the next sort.
void ZebaBrowseWin::resyncKeys() {
    m_keys.assign(static_cast<std::size_t>(GetRowCount()), RowKeys{});
    m_names.clear();
    m_liveNames = 0;
    for (std::size_t row = 0; row < m_keys.size(); ++row)
        keepName(m_keys[row], CellText(static_cast<int>(row), ColName));
}

// Parses the cells, writes the result out again in the grid's formats and compares: formatted
// holds only if every cell but the type comes out the same. A missing cell counts as a difference.
// The name's place is left at zero, so the caller has to supply it.
ZebaBrowseWin::RowKeys ZebaBrowseWin::keysOfRow(int row) const {
    RowKeys keys;
    const BrowseRow* cells = List()->Rows().Row(row);
    if (cells == nullptr)
        return keys;
    const IngRec rec = IngRecFromRow(row);
    keys.values = {rec.protein, rec.carb, rec.fat, rec.pencePerKcal};
    const int typeCell = cells->Find(ColType);
    const std::string_view type = typeCell < 0 ? std::string_view() : cells->TextAt(typeCell);
    keys.plainType = type == "I";
    TColumnArray written = EmptyCells();
    FillCells(written, rec, type);
    keys.formatted = true;
    for (const TColumn& cell : written) {
        const int at = cells->Find(cell.id);
        if (cell.id != ColType && (at < 0 || cells->TextAt(at) != cell.text))
            keys.formatted = false;
    }
    return keys;
}

int ZebaBrowseWin::AddRow() {
    const int row = TBrowse::AddRow();
    // An entry is added only when entries and rows matched before. Otherwise the counts stay
    // unequal, which is what makes sorting and finding call resyncKeys.
    if (row >= 0 && static_cast<std::size_t>(row) == m_keys.size())
        m_keys.emplace_back();
    return row;
}

void ZebaBrowseWin::ClearRows() {
    TBrowse::ClearRows();
    m_keys.clear();
    m_names.clear();
    m_liveNames = 0;
}

void ZebaBrowseWin::DeleteRow(int row) {
    const int count = GetRowCount();
    TBrowse::DeleteRow(row);
    // The smaller count shows that a row was really deleted, so row is a valid index here. If the
    // entries did not match the old count, they are left for resyncKeys.
    if (GetRowCount() < count && static_cast<std::size_t>(count) == m_keys.size()) {
        m_liveNames -= m_keys[static_cast<std::size_t>(row)].nameSize;
        m_keys.erase(m_keys.begin() + row);
    }
}

int ZebaBrowseWin::SetCellText(int id, const QString& text, int row) {
    const int set = TBrowse::SetCellText(id, text, row);
    // Row -1 stands for the last row. In an empty grid this turns into a huge number, which the
    // range test below rejects.
    const auto at = static_cast<std::size_t>(row == -1 ? GetRowCount() - 1 : row);
    if (set && at < m_keys.size()) {
        // The type takes no part in the sort values, so changing it leaves formatted as it was;
        // another cell's text makes the row's values doubtful.
        if (id == ColType)
            m_keys[at].plainType = text == QLatin1String("I");
        else
            m_keys[at].formatted = false;
        // Read back from the cell, so that the entry holds the name as the cell has it.
        if (id == ColName)
            keepName(m_keys[at], CellText(static_cast<int>(at), ColName));
    }
    return set;
}

int ZebaBrowseWin::Transfer(TBrowseData& content, TransferDirection direction) {
    const int size = TBrowse::Transfer(content, direction);
    // The rows' cells were written without SetCellText: each is read back from them.
    if (direction == TransferDirection::Set)
        resyncKeys();
    return size;
}

// Brings each entry up to date, works out the new order, moves rows and entries together, then
// puts the type cells and the selection right.
void ZebaBrowseWin::SortIngredients(int key) {
    if (key < 0 || key >= kSortKeyCount)
        return;
    // The wait cursor is taken off at the very end, so a return added in between would leave it
    // on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int count = GetRowCount();
    const auto size = static_cast<std::size_t>(count);
    if (m_keys.size() != size)
        resyncKeys();
    const auto sortKey = static_cast<SortKey>(key);
    const bool byName = sortKey == SortKey::Name;
    // Left empty for a sort by name, which compares the names in m_names instead.
    std::vector<double> numbers(byName ? 0 : size);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = SortValueOf(m_keys[i].values, sortKey);
    // A row whose cells a sort would write otherwise (texts as typed, a share of fat from
    // finer values) is sorted by its cell texts and written in the grid's formats from them;
    // the others are only moved.
    bool plainTypes = true;
    for (int i = 0; i < count; ++i) {
        RowKeys& keys = m_keys[static_cast<std::size_t>(i)];
        if (!keys.formatted) {
            const IngRec rec = IngRecFromRow(i);
            // Replaces the number taken from the entry above, which may be stale or zero.
            if (!byName)
                numbers[static_cast<std::size_t>(i)] =
                    SortValueOf({rec.protein, rec.carb, rec.fat, rec.pencePerKcal}, sortKey);
            rewriteRow(i, rec);
            // The new entry comes without a name, so the old place and size are carried over;
            // keepName then subtracts the right size from m_liveNames.
            RowKeys written = keysOfRow(i);
            written.nameStart = keys.nameStart;
            written.nameSize = keys.nameSize;
            keys = written;
            keepName(keys, rec.name);
        }
        plainTypes = plainTypes && keys.plainType;
    }
    BrowseRows& rows = List()->Rows();
    std::vector<int> order;
    if (byName) {
        // Views into m_names, usable because no name is added or packed until the order is known.
        std::vector<std::string_view> names(size);
        for (std::size_t i = 0; i < size; ++i)
            names[i] = nameOf(i);
        order = StableOrder(names);
    } else {
        order = StableOrder(numbers);
    }
    // Each place keeps its own hidden cell 1.
    std::vector<std::string> types(plainTypes ? 0 : size);
    // Copied before the rows move. When all types are "I" there is nothing to restore and the list
    // stays empty.
    for (int i = 0; i < static_cast<int>(types.size()); ++i)
        types[static_cast<std::size_t>(i)] = CellText(i, ColType);
    // The selection follows its food, not its row number: Add Entry must log what the user
    // picked.
    const int selected = GetSelIndex();
    int selectedPlace = -1;
    std::vector<BrowseRow> moved;
    std::vector<RowKeys> movedKeys;
    moved.reserve(size);
    movedKeys.reserve(size);
    // order gives, for each place, the old row that goes there: with 2, 0, 1 the third row moves
    // to the top. The rows are all moved out before they are put back, as writing straight into
    // place would overwrite rows not yet moved.
    for (int c = 0; c < count; ++c) {
        const int from = order[static_cast<std::size_t>(c)];
        moved.push_back(std::move(*rows.Row(from)));
        movedKeys.push_back(m_keys[static_cast<std::size_t>(from)]);
        if (from == selected)
            selectedPlace = c;
    }
    for (int c = 0; c < count; ++c)
        *rows.Row(c) = std::move(moved[static_cast<std::size_t>(c)]);
    m_keys = std::move(movedKeys);
    // Run after the entries are in their new order, so the names lie in row order and replaced
    // ones are dropped.
    packNames();
    for (int c = 0; c < static_cast<int>(types.size()); ++c) {
        BrowseRow* cells = rows.Row(c);
        const int cell = cells->Find(ColType);
        const std::string& type = types[static_cast<std::size_t>(c)];
        // The row brought along its food's type, and its entry the matching flag; both are set
        // back to those of the place.
        if (cell >= 0 && cells->TextAt(cell) != type) {
            cells->SetText(cell, type);
            m_keys[static_cast<std::size_t>(c)].plainType = type == "I";
        }
    }
    List()->RowsChanged();
    // With nothing selected no row matched, and the selection is left alone.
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
    // Starts below the selected row, so repeated calls move on; without a selection it starts at
    // the top.
    findFrom(text, selected < 0 ? 0 : selected + 1, QStringLiteral("No more occurrences"));
}

void ZebaBrowseWin::findFrom(const std::string& text, int first, const QString& notFound) {
    const std::string folded = FindFolded(text);
    // The search reads names by row number from the entries, so there must be one for each row.
    if (m_keys.size() != static_cast<std::size_t>(GetRowCount()))
        resyncKeys();
    const int found =
        FindMatchingRow([this](int row) { return nameOf(static_cast<std::size_t>(row)); },
                        static_cast<int>(m_keys.size()), first, folded);
    if (found >= 0) {
        SetSelIndex(found);
        return;
    }
    MessageBoxRequest box;
    box.owner = this;
    // The text shown is the folded one that was searched for; the caption tells which kind of
    // search failed.
    box.text = QString::fromUtf8(folded);
    box.caption = notFound;
    box.systemModal = true;
    ShowMessageBox(box);
}

// Texts come from the stored record, cut as the table holds them, while the numbers and the fat
// share come from CellsAfterStore. The type cell is not touched.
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

// Texts as shown, not parsed. The fat share is left out because it is derived from other cells.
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
    // The form is filled before the dialog is made, since the dialog works on m_form by reference.
    // Both code lists are read from their files at each opening.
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
    // The caption is the name the food had when the dialog opened, so the record is still found
    // after the user has typed another name.
    const std::string name = caption.toStdString();
    const BrowseRows& rows = List()->Rows();
    int row = -1;
    for (int r = 0; r < rows.Count() && row < 0; ++r) {
        const BrowseRow* cells = rows.Row(r);
        const int cell = cells->Find(ColName);
        if (cell >= 0 && cells->TextAt(cell) == name)
            row = r;
    }
    // No row bears that name any more, so the form is stored as a new food.
    if (row < 0)
        return StoreNewIngredient();
    IngRec stored;
    // Taken before showStored overwrites the cells.
    const IngRec before = IngRecFromRow(row);
    // On failure the row stays as it was and the dialog stays open with the user's input.
    if (!m_table.Modify(name, RecordFromForm(m_form, PortionSeparator::Modify), stored, m_reporter))
        return false;
    showStored(stored, row);
    emit foodShown(row, caption);
    // Both records are read from the cells, so rounding affects them alike. Comparing with stored
    // instead could report a lost order when no shown value had changed.
    if (!SameSortKeys(before, IngRecFromRow(row)))
        emit sortOrderLost();
    return true;
}

bool ZebaBrowseWin::StoreNewIngredient() {
    // A blank name counts as done: the dialog closes, with nothing stored and no message.
    if (IsBlank(m_form.name))
        return true;
    IngRec stored;
    if (!m_table.Insert(RecordFromForm(m_form, PortionSeparator::Insert), stored, m_reporter))
        return false;
    const int added = GetRowCount();
    // The food is in the table by now, so this is still a success. False would keep the dialog
    // open, and a second OK would be refused as a duplicate name.
    if (AddRow() < 0)
        return true;
    // The type goes in first because ShowIngRecInRow carries over the one it finds.
    SetCellText(ColType, QStringLiteral("I"), added);
    // A new row looks like a loaded one: the grid's formats, numbers aligned in their cells.
    ShowIngRecInRow(added, stored);
    emit sortOrderLost();
    return true;
}
