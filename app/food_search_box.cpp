/*
 * A line edit that finds foods as the user types, lists them in a drop-down over the window and
 * selects the chosen one in the food list, with a request for a log entry if wanted. The index is
 * filled from the food list's rows, in slices after painting or all at once when a search needs
 * it; m_built and m_builtRows hold the progress. Each indexed food carries its row, so a reload
 * rebuilds the index, a new sort renumbers it and a shown food updates it. Attach has to supply
 * the food list before anything can be found.
 */
#include "app/food_search_box.h"

#include "app/zeba_menu.h"
#include "base/text_fields.h"
#include "ingredients/core/ingredient_values.h"
#include "ingredients/core/vitae_text.h"
#include "ingredients/zeba_browse_win.h"
#include "log/core/log_record.h"
#include "log/core/t_zeba_node.h"
#include "log/log_dates.h"
#include "log/zeba_outliner.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "resources/zeba_ids.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QTimer>
#include <QTreeWidget>
#include <limits>

namespace {

constexpr int kDropDownColumns = 3;

// A kilo is ten times 100 g. The cast comes before the division, so 525 gives 52.5.
double KcalPer100g(const IngRec& rec) {
    return static_cast<double>(
               KcalPerKilo(rec.carb, rec.fat, rec.protein, AlcoholOf(FieldText(rec.vitae)))) /
           10;
}

// The food name of an entry as its row shows it: up to a tab, without the blanks that pad it.
std::string_view EntryName(std::string_view name) {
    name = name.substr(0, name.find('\t'));
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

} // namespace

FoodSearchBox::FoodSearchBox(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("FoodSearchBox"));
    SetControlId(this, zeba::id::IDC_FOOD_SEARCH);
    setMaxLength(kTextLimit);
    setPlaceholderText(QStringLiteral("Find food (Ctrl+K)"));
    setStatusTip(HintText(zeba::id::IDC_FOOD_SEARCH));
    setToolTip(HintText(zeba::id::IDC_FOOD_SEARCH));

    m_dropDown = new QTreeWidget(this);
    m_dropDown->setObjectName(QStringLiteral("FoodSearchDropDown"));
    m_dropDown->setColumnCount(kDropDownColumns);
    m_dropDown->setHeaderHidden(true);
    m_dropDown->setRootIsDecorated(false);
    m_dropDown->setUniformRowHeights(true);
    m_dropDown->setSelectionMode(QAbstractItemView::SingleSelection);
    // Keys have to keep reaching the edit while the list is open, since keyPressEvent moves the
    // current row itself.
    m_dropDown->setFocusPolicy(Qt::NoFocus);
    m_dropDown->viewport()->setFocusPolicy(Qt::NoFocus);
    m_dropDown->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Otherwise the kcal column would take spare width that is meant for the names.
    m_dropDown->header()->setStretchLastSection(false);
    m_dropDown->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_dropDown->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_dropDown->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_dropDown->hide();
    connect(m_dropDown, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Ctrl with a click only selects the food, as Ctrl with Enter does; a plain click also
        // asks for an entry.
        const bool onlySelect = QApplication::keyboardModifiers() & Qt::ControlModifier;
        choose(m_dropDown->indexOfTopLevelItem(item), !onlySelect);
    });
    connect(this, &QLineEdit::textEdited, this, &FoodSearchBox::refresh);
    // Notes which widget of the same window had the focus before the box, for giveFocusBack to
    // return to.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == this && old && old != this && old->window() == window())
            m_returnTo = old;
    });
}

FoodSearchBox::~FoodSearchBox() = default;

void FoodSearchBox::Attach(ZebaBrowseWin* foods, ZebaOutliner* log) {
    m_foods = foods;
    m_log = log;
    // A changed log only marks the counts as stale; they are taken again when the box next gets
    // the focus.
    if (log)
        connect(log, &ZebaOutliner::logChanged, this, [this] { m_useCounted = false; });
    restartBuild();
    if (!foods)
        return;
    connect(foods, &ZebaBrowseWin::rowsLoaded, this, &FoodSearchBox::restartBuild);
    connect(foods, &ZebaBrowseWin::rowsReordered, this, &FoodSearchBox::sortChanged);
    connect(foods, &ZebaBrowseWin::foodShown, this, &FoodSearchBox::foodShown);
}

void FoodSearchBox::Activate() {
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
    // If the box already has the focus, setFocus brings no focusInEvent, so the list has to be
    // opened from here.
    refresh();
}

// Finishes whatever the slices have left, so a search never runs on half an index.
void FoodSearchBox::BuildIndex() {
    while (!m_built && m_foods)
        buildSome(std::numeric_limits<int>::max());
}

void FoodSearchBox::buildSome(int rows) {
    if (m_built || !m_foods)
        return;
    const int count = m_foods->GetRowCount();
    // No rows read means a fresh build; foods from an earlier one are cleared only at this point.
    if (m_builtRows == 0) {
        m_index.Clear();
        m_index.Reserve(std::size_t(std::max(count, 0)));
    }
    // Compared by subtraction because m_builtRows + rows could overflow with the maximum int that
    // BuildIndex passes. With 5000 rows, 2000 read and a slice of 2000, end is 4000.
    const int end = count - m_builtRows <= rows ? count : m_builtRows + rows;
    for (; m_builtRows < end; ++m_builtRows) {
        const IngRec rec = m_foods->IngRecFromRow(m_builtRows);
        m_index.Add(std::string(FieldText(rec.name)), std::string(FieldText(rec.category)),
                    KcalPer100g(rec), m_builtRows);
    }
    // An empty food list counts as built at once, which also ends the loop in BuildIndex.
    m_built = m_builtRows >= count;
}

void FoodSearchBox::restartBuild() {
    m_built = false;
    m_builtRows = 0;
    // The repaint matters: paintEvent is what queues the first slice.
    update();
}

QStringList FoodSearchBox::Listed() const {
    QStringList names;
    for (int i = 0; i < m_dropDown->topLevelItemCount(); ++i)
        names << m_dropDown->topLevelItem(i)->text(0);
    return names;
}

void FoodSearchBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // The index is built once the window has been painted, not before the first frame, a
    // slice at a time so that a large food list does not hold the window up.
    if (!m_built && !m_buildQueued && m_foods) {
        // Keeps further repaints from queueing a second timer while one is pending.
        m_buildQueued = true;
        QTimer::singleShot(0, this, &FoodSearchBox::buildNextSlice);
    }
}

void FoodSearchBox::buildNextSlice() {
    m_buildQueued = false;
    constexpr int kSliceRows = 2000;
    // BuildIndex may have finished the work since the timer was set; then this returns at once and
    // no further slice is queued.
    buildSome(kSliceRows);
    if (!m_built && m_foods) {
        m_buildQueued = true;
        QTimer::singleShot(0, this, &FoodSearchBox::buildNextSlice);
    }
}

void FoodSearchBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Focus from the keyboard brings no hover, so the hint is sent by hand; focusOutEvent clears
    // it with an empty tip.
    QStatusTipEvent tip(HintText(zeba::id::IDC_FOOD_SEARCH));
    QCoreApplication::sendEvent(window(), &tip);
    // The order matters: countUse gives up while the index is unfinished, and refresh needs the
    // counts to list the most logged foods.
    BuildIndex();
    countUse();
    refresh();
}

void FoodSearchBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A click on the drop-down takes no focus; any other move of the focus closes it.
    hideDropDown();
    QStatusTipEvent tip{QString()};
    QCoreApplication::sendEvent(window(), &tip);
}

bool FoodSearchBox::eventFilter(QObject* watched, QEvent* event) {
    // The drop-down follows the window it lies on.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        hideDropDown();
    return QLineEdit::eventFilter(watched, event);
}

void FoodSearchBox::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Down:
        moveCurrent(1);
        return;
    case Qt::Key_Up:
        moveCurrent(-1);
        return;
    case Qt::Key_PageDown:
        moveCurrent(10);
        return;
    case Qt::Key_PageUp:
        moveCurrent(-10);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No current row gives -1, which is raised to the first row. When only the "No food
        // matches" row shows, choose finds m_listed empty and does nothing.
        if (m_dropDown->isVisible())
            choose(std::max(0, m_dropDown->indexOfTopLevelItem(m_dropDown->currentItem())), !ctrl);
        return;
    case Qt::Key_Escape:
        hideDropDown();
        giveFocusBack();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void FoodSearchBox::countUse() {
    if (!m_log || !m_built)
        return;
    // The pass over the whole table is not repeated until logChanged clears the flag. A closed log
    // leaves it unset, so the next focus tries again.
    if (m_useCounted || !m_log->IsLogOpen())
        return;
    MessageBoxReporter reporter(window());
    FoodUseCounts use(EngineDateOf(TCalDate::Today(), reporter));
    // From the table: the outline reads a day's entries only once the day is shown.
    m_log->Book().Table().ForEachLogRecord([&use](const LogRecord& record) {
        if (IsEntryLevel(record.level))
            use.Add(EntryName(FieldText(record.name)), TimestampDate(record.FDateTime));
    });
    m_index.SetUse(use);
    m_useCounted = true;
}

void FoodSearchBox::refresh() {
    BuildIndex();
    const QByteArray typed = text().toUtf8();
    // Blank text lists the most logged foods, or nothing if there are none; typed text without a
    // match still opens the list, with a notice.
    if (typed.trimmed().isEmpty()) {
        const std::vector<int> recent = m_index.MostLogged();
        if (recent.empty())
            hideDropDown();
        else
            showFoods(recent, false);
        return;
    }
    // The view points into typed, which has to outlive the call. The text goes in untrimmed.
    const std::vector<int> found =
        m_index.Find(std::string_view(typed.constData(), std::size_t(typed.size())));
    showFoods(found, found.empty());
}

void FoodSearchBox::showFoods(const std::vector<int>& foods, bool nothingMatches) {
    // Row i of the drop-down stands for m_listed[i]; choose and moveCurrent depend on the two
    // staying in step. The notice row has no counterpart here.
    m_listed = foods;
    m_dropDown->clear();
    QList<QTreeWidgetItem*> items;
    for (const int food : foods) {
        const FoodSearchIndex::Food& f = m_index.FoodAt(food);
        items << new QTreeWidgetItem(
            QStringList{QString::fromUtf8(f.name.data(), qsizetype(f.name.size())),
                        QString::fromUtf8(f.category.data(), qsizetype(f.category.size())),
                        QStringLiteral("%1 kcal/100 g").arg(f.kcalPer100g, 0, 'f', 0)});
    }
    if (nothingMatches) {
        auto* none = new QTreeWidgetItem(QStringList{QStringLiteral("No food matches")});
        none->setFlags(Qt::NoItemFlags);
        items << none;
    }
    m_dropDown->addTopLevelItems(items);
    for (QTreeWidgetItem* item : items)
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    // A current first row lets Enter take the first food without an arrow key.
    if (!foods.empty())
        m_dropDown->setCurrentItem(m_dropDown->topLevelItem(0));
    placeDropDown();
}

void FoodSearchBox::placeDropDown() {
    QWidget* top = window();
    // A child widget is clipped to its parent, so the list has to move from the box to the
    // top-level window to show below it.
    if (m_dropDown->parentWidget() != top) {
        m_dropDown->setParent(top);
        m_dropDown->setFocusPolicy(Qt::NoFocus);
        top->installEventFilter(this);
    }
    const int rows = std::max(1, m_dropDown->topLevelItemCount());
    const int rowHeight = std::max(m_dropDown->sizeHintForRow(0), fontMetrics().height());
    const QPoint at = mapTo(top, QPoint(0, height()));
    const int width =
        std::min(std::max(this->width(), fontMetrics().averageCharWidth() * 64), top->width());
    const int height =
        std::min(rows * rowHeight + 2 * m_dropDown->frameWidth(), top->height() - at.y());
    // Shifted left when it would pass the right edge: at x 700 in a window 1000 wide, a list 500
    // wide goes to x 500.
    m_dropDown->setGeometry(std::min(at.x(), top->width() - width), at.y(), width, height);
    m_dropDown->show();
    m_dropDown->raise();
}

void FoodSearchBox::hideDropDown() {
    m_dropDown->hide();
}

void FoodSearchBox::moveCurrent(int step) {
    // With no list open, the key opens one and does not move the row.
    if (!m_dropDown->isVisible() || m_listed.empty()) {
        refresh();
        return;
    }
    const int current = m_dropDown->indexOfTopLevelItem(m_dropDown->currentItem());
    // Stops at the ends without wrapping: from row 3 of 8, Page Down asks for 13 and gets 7.
    const int next = std::clamp(current + step, 0, int(m_listed.size()) - 1);
    m_dropDown->setCurrentItem(m_dropDown->topLevelItem(next));
    m_dropDown->scrollToItem(m_dropDown->currentItem());
}

void FoodSearchBox::choose(int item, bool addEntry) {
    if (item < 0 || std::size_t(item) >= m_listed.size() || !m_foods)
        return;
    const FoodSearchIndex::Food& food = m_index.FoodAt(m_listed[std::size_t(item)]);
    const QString name = QString::fromUtf8(food.name.data(), qsizetype(food.name.size()));
    int row = food.order;
    QString shown;
    m_foods->GetCellText(ZebaBrowseWin::ColName, shown, row);
    // The indexed row is only a first guess, checked by name. On a mismatch the first row with
    // that name is taken, and if there is none the list closes with nothing selected.
    if (shown != name) {
        row = -1;
        for (int r = 0; r < m_foods->GetRowCount() && row < 0; ++r) {
            m_foods->GetCellText(ZebaBrowseWin::ColName, shown, r);
            if (shown == name)
                row = r;
        }
    }
    hideDropDown();
    if (row < 0)
        return;
    m_foods->SetSelIndex(row);
    {
        // With signals blocked, no slot connected to the edit runs on the cleared text.
        const QSignalBlocker quiet(this);
        clear();
    }
    // Comes before the request, so a directly connected slot that sets the focus elsewhere has the
    // last word.
    giveFocusBack();
    // A selected entry stands for its day or heading, as it does for Add Entry.
    if (addEntry && m_log && m_log->IsLogOpen() && m_log->SelectedZebaNode())
        emit addEntryRequested();
}

void FoodSearchBox::giveFocusBack() {
    // A widget that is hidden or disabled by now cannot take the focus; the food list gets it
    // instead.
    if (m_returnTo && m_returnTo->isVisible() && m_returnTo->isEnabled())
        m_returnTo->setFocus(Qt::OtherFocusReason);
    else if (m_foods)
        m_foods->setFocus(Qt::OtherFocusReason);
}

void FoodSearchBox::foodShown(int row, const QString& previousName) {
    // A row the index has not reached yet is read when it gets there.
    if (!m_foods || (!m_built && row >= m_builtRows))
        return;
    m_builtRows = std::max(m_builtRows, row + 1);
    const IngRec rec = m_foods->IngRecFromRow(row);
    const std::string name(FieldText(rec.name));
    const std::string category(FieldText(rec.category));
    // An empty previous name means a new food. Otherwise the old name tells the index which food
    // to replace, since the row may already carry a new one.
    if (previousName.isEmpty())
        m_index.Add(name, category, KcalPer100g(rec), row);
    else
        m_index.Replace(previousName.toStdString(), name, category, KcalPer100g(rec), row);
}

void FoodSearchBox::sortChanged() {
    if (!m_foods)
        return;
    // After a sort, the rows past m_builtRows are no longer the unread ones: going on would index
    // some foods twice and miss others, so a partial build starts again. A finished index keeps
    // its foods and only gets new row numbers.
    if (!m_built) {
        restartBuild();
        return;
    }
    std::vector<QString> names(std::size_t(std::max(0, m_foods->GetRowCount())));
    for (std::size_t row = 0; row < names.size(); ++row)
        m_foods->GetCellText(ZebaBrowseWin::ColName, names[row], int(row));
    // Declared outside the callback, which returns a view into it; each call overwrites it, so a
    // view holds only until the next call.
    std::string current;
    m_index.SetOrder(
        [&](int row) {
            current = names[std::size_t(row)].toStdString();
            return std::string_view(current);
        },
        int(names.size()));
}
