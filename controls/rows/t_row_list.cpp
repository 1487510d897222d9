/*
 * Drives scrolling, painting and input for a list whose rows, top row and selection live in the
 * derived class. Geometry questions build a fresh RowSpan from the current state, so there is no
 * cached layout to invalidate. The vertical bar and the stored top row mirror each other: a move
 * of the bar stores a new top row, and UpdateScrollBars copies the top row back to the bar with
 * m_syncing set to break the loop. Changes to rows must end in UpdateRows or RowsChanged, or the
 * bars go stale.
 */
#include "controls/rows/t_row_list.h"

#include "platform/list_controls.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

TRowList::TRowList(QWidget* parent, HorizontalScroll horizontal)
    : QAbstractScrollArea(parent), m_horizontal(horizontal) {
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setRange(0, 0);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Setting a smaller range can make the bar clamp its value and signal; without this check
        // that value would overwrite the top row in the middle of an update.
        if (m_syncing)
            return;
        StoreTopRow(value);
        viewport()->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        viewport()->update();
        emit horizontallyScrolled();
    });
}

TRowList::~TRowList() = default;

RowSpan TRowList::Span() const {
    const int height = viewport()->height();
    if (m_uniformHeight > 0)
        return RowSpan(RowCount(), TopRow(), height, m_uniformHeight);
    // The lambda captures this, so the returned span must not outlive the list.
    return RowSpan(RowCount(), TopRow(), height, [this](int row) { return RowHeight(row); });
}

int TRowList::RowHeight(int) const {
    return std::max(1, m_uniformHeight);
}

void TRowList::SetUniformRowHeight(int pixels) {
    // A height of 0 switches Span to asking RowHeight for each row.
    m_uniformHeight = std::max(0, pixels);
    RowsChanged();
}

int TRowList::RowsPerPage() const {
    return Span().FittingFrom(TopRow());
}

int TRowList::RowAt(const QPoint& point) const {
    return Span().RowAt(point.y());
}

QRect TRowList::RowRect(int row) const {
    const std::optional<RowSpan::Band> band = Span().BandOf(row);
    if (!band)
        return {};
    // The rectangle starts left of the viewport once scrolled and spans the whole extent, matching
    // the one PaintRows hands out.
    return QRect(-ScrollOffset(), band->y, std::max(viewport()->width(), m_extent), band->height);
}

void TRowList::SetTopIndex(int row) {
    StoreTopRow(std::min(row, Span().MaxTop()));
    UpdateRows();
}

void TRowList::EnsureVisible(int row) {
    if (row < 0 || row >= RowCount())
        return;
    // No explicit repaint is needed: when the bar's value changes, Qt calls scrollContentsBy,
    // which updates the viewport.
    StoreTopRow(Span().TopShowing(row));
    UpdateScrollBars();
}

void TRowList::SetHorizontalExtent(int pixels) {
    m_extent = std::max(0, pixels);
    if (m_horizontal == HorizontalScroll::Percent)
        applyPercentRange();
    else
        UpdateRows();
}

void TRowList::applyPercentRange() {
    // The range is always 0 to 100 or nothing; the extent only matters again in ScrollOffset,
    // which turns the percentage into pixels.
    const bool needed = m_extent > viewport()->width();
    m_syncing = true;
    horizontalScrollBar()->setRange(0, needed ? 100 : 0);
    horizontalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setPageStep(10);
    m_syncing = false;
}

int TRowList::ScrollOffset() const {
    const int position = horizontalScrollBar()->value();
    if (m_horizontal == HorizontalScroll::Percent)
        return PercentScrollOffset(m_extent, viewport()->width(), position);
    return position;
}

int TRowList::HorizontalStep() const {
    return fontMetrics().averageCharWidth();
}

void TRowList::UpdateScrollBars() {
    // Cleared first, so a flush still queued by RowsChanged finds nothing left to do.
    m_rowsPending = false;
    m_syncing = true;
    const RowSpan span = Span();
    const int maxTop = span.MaxTop();
    verticalScrollBar()->setRange(0, maxTop);
    verticalScrollBar()->setPageStep(span.FittingFrom(TopRow()));
    verticalScrollBar()->setSingleStep(1);
    // After rows were removed the top row can lie too far down: with top 40 and a maximum of 25,
    // 25 is stored before the bar is set, so both end up equal.
    if (TopRow() > maxTop)
        StoreTopRow(maxTop);
    verticalScrollBar()->setValue(TopRow());
    // In percent mode the horizontal range is left to applyPercentRange, which runs when the
    // extent or the viewport width changes.
    if (m_horizontal == HorizontalScroll::Pixels) {
        const int width = viewport()->width();
        horizontalScrollBar()->setRange(0, std::max(0, m_extent - width));
        horizontalScrollBar()->setPageStep(std::max(1, width));
        horizontalScrollBar()->setSingleStep(HorizontalStep());
    }
    m_syncing = false;
    emit scrollBarsUpdated();
}

void TRowList::SetRedraw(bool redraw) {
    if (!redraw) {
        // Suspensions nest: after two calls with false, the first true still leaves UpdateRows
        // returning early, and the second does the refresh. Each false therefore needs its own
        // true.
        ++m_redrawOff;
        return;
    }
    if (m_redrawOff > 0)
        --m_redrawOff;
    UpdateRows();
}

void TRowList::UpdateRows() {
    if (m_redrawOff > 0)
        return;
    UpdateScrollBars();
    viewport()->update();
}

void TRowList::RowsChanged() {
    viewport()->update();
    // However many changes arrive before the event loop runs, one queued flush serves them all, so
    // heights are not measured again for each change.
    if (m_rowsPending)
        return;
    m_rowsPending = true;
    QMetaObject::invokeMethod(this, &TRowList::flushRows, Qt::QueuedConnection);
}

void TRowList::flushRows() {
    // The flag is already down when UpdateScrollBars ran in the meantime, and the work is skipped.
    if (m_rowsPending)
        UpdateScrollBars();
}

void TRowList::PaintRows(QPainter& painter, const QRect& area) {
    const RowSpan span = Span();
    const int count = span.Count();
    const int left = -ScrollOffset();
    const int width = std::max(viewport()->width(), m_extent);
    const bool focus = hasFocus();
    const int caret = CaretRow();
    // Begins at the row that crosses the top of the area, so repainting a narrow strip paints only
    // the rows it touches.
    RowSpan::Slot slot = span.FirstReaching(area.top());
    // QRect's bottom is the last pixel inside the area, so a row starting exactly there is still
    // painted.
    for (int row = slot.row, y = slot.y; row < count && y <= area.bottom(); ++row) {
        const int height = span.Height(row);
        TRowPaint item;
        item.row = row;
        item.rect = QRect(left, y, width, height);
        item.selected = IsRowSelected(row);
        item.focused = focus && row == caret;
        PaintRow(painter, item);
        y += height;
    }
    PaintOverRows(painter);
}

void TRowList::PaintOverRows(QPainter&) {}

void TRowList::paintEvent(QPaintEvent* event) {
    if (m_redrawOff > 0)
        return;
    QPainter painter(viewport());
    PaintRows(painter, event->rect());
}

void TRowList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The percent range depends on the viewport's width, so it has to be worked out again here;
    // UpdateScrollBars does not touch it.
    if (m_horizontal == HorizontalScroll::Percent)
        applyPercentRange();
    UpdateScrollBars();
}

void TRowList::scrollContentsBy(int, int) {
    // The vertical bar counts rows rather than pixels, so its delta can't be used to shift the
    // picture and everything is repainted.
    viewport()->update();
}

void TRowList::RowPressed(int, QMouseEvent*) {}

void TRowList::RowDoubleClicked(int, QMouseEvent*) {}

void TRowList::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // Any button takes the focus, but only the left one reaches the control, with row -1 when
    // pressed below the last row.
    if (event->button() == Qt::LeftButton)
        RowPressed(RowAt(event->position().toPoint()), event);
    event->accept();
}

void TRowList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    RowDoubleClicked(RowAt(event->position().toPoint()), event);
    event->accept();
}

void TRowList::keyPressEvent(QKeyEvent* event) {
    const int count = RowCount();
    // Paging moves one row less than a full page, so a page of 10 rows moves by 9 and one row
    // stays in view for orientation.
    const int page = std::max(1, RowsPerPage() - 1);
    const std::optional<int> target = ListKeyTarget(event->key(), CaretRow(), count, page);
    // Left and Right scroll sideways only when ListKeyTarget has no row to offer for the key.
    if (!target) {
        switch (event->key()) {
        case Qt::Key_Left:
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            event->accept();
            return;
        case Qt::Key_Right:
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            event->accept();
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
    }
    event->accept();
    // An empty list has no row to move to, and clamp needs an upper bound that is not below 0.
    if (count == 0)
        return;
    KeyMovedTo(std::clamp(*target, 0, count - 1), event->modifiers());
}

void TRowList::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The focus rectangle is painted only while the list has the focus, so gaining or losing it
    // needs a repaint.
    viewport()->update();
}

void TRowList::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
