#include "controls/browse/t_browse_list.h"

#include "controls/browse/core/column_layout.h"
#include "controls/browse/t_browse.h"
#include "platform/list_controls.h"
#include "platform/main_window.h"
#include "platform/registered_messages.h"
#include "resources/resource_images.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

TBrowseList::TBrowseList(TBrowse* browse)
    : QAbstractScrollArea(browse)
    , m_browse(browse)
    , m_dragCursor(LoadCursorResource(1))
    , m_noDropCursor(LoadCursorResource(2))
    , m_queryMessage(RegisterWindowMessage(DropQueryName())) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setRange(0, 0);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_syncing)
            return;
        m_rows.SetTopIndex(value);
        viewport()->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // The header follows the rows.
        viewport()->update();
        m_browse->update(m_browse->HeaderStripRect());
    });
}

TBrowseList::~TBrowseList() {
    if (m_shown != DragCursor::None)
        QApplication::restoreOverrideCursor();
}

void TBrowseList::SetSelectionStyle(SelectionStyle style) {
    m_rows.SetStyle(style);
    viewport()->update();
}

void TBrowseList::SetItemHeight(int pixels) {
    m_itemHeight = std::max(1, pixels);
    RowsChanged();
}

void TBrowseList::SetHorizontalExtent(int pixels) {
    m_extent = std::max(0, pixels);
    const bool needed = m_extent > viewport()->width();
    m_syncing = true;
    horizontalScrollBar()->setRange(0, needed ? 100 : 0);
    horizontalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setPageStep(10);
    m_syncing = false;
}

int TBrowseList::HorizontalPosition() const {
    return horizontalScrollBar()->value();
}

void TBrowseList::SetHorizontalPosition(int position) {
    horizontalScrollBar()->setValue(position);
}

void TBrowseList::HideHorizontalScrollBar() {
    horizontalScrollBar()->setRange(0, 0);
}

int TBrowseList::ScrollOffset() const {
    return column_layout::ScrollOffset(m_extent, viewport()->width(), HorizontalPosition());
}

int TBrowseList::rowsPerPage() const {
    return std::max(1, viewport()->height() / m_itemHeight);
}

void TBrowseList::updateScrollBars() {
    m_rowsPending = false;
    m_syncing = true;
    const int maxTop = std::max(0, m_rows.Count() - rowsPerPage());
    verticalScrollBar()->setRange(0, maxTop);
    verticalScrollBar()->setPageStep(rowsPerPage());
    if (m_rows.TopIndex() > maxTop)
        m_rows.SetTopIndex(maxTop);
    verticalScrollBar()->setValue(m_rows.TopIndex());
    m_syncing = false;
    // A vertical bar coming or going changes the width the columns must fit in.
    m_browse->update(m_browse->HeaderStripRect());
}

void TBrowseList::RowsChanged() {
    viewport()->update();
    // Owners add rows by the thousand: bring the scroll bar up to date once, afterwards.
    if (m_rowsPending)
        return;
    m_rowsPending = true;
    QMetaObject::invokeMethod(this, &TBrowseList::flushRows, Qt::QueuedConnection);
}

void TBrowseList::flushRows() {
    if (m_rowsPending)
        updateScrollBars();
}

void TBrowseList::SetTopIndex(int row) {
    m_rows.SetTopIndex(std::min(row, std::max(0, m_rows.Count() - rowsPerPage())));
    updateScrollBars();
    viewport()->update();
}

int TBrowseList::RowAt(const QPoint& point) const {
    if (point.y() < 0 || point.y() >= viewport()->height())
        return -1;
    const int row = m_rows.TopIndex() + point.y() / m_itemHeight;
    return m_rows.IsRow(row) ? row : -1;
}

QRect TBrowseList::ItemRect(int row) const {
    const int slot = row - m_rows.TopIndex();
    if (!m_rows.IsRow(row) || slot < 0 || slot * m_itemHeight >= viewport()->height())
        return {};
    return QRect(0, slot * m_itemHeight, viewport()->width(), m_itemHeight);
}

void TBrowseList::EnsureVisible(int row) {
    if (!m_rows.IsRow(row))
        return;
    int top = m_rows.TopIndex();
    if (row < top)
        top = row;
    else if (row >= top + rowsPerPage())
        top = row - rowsPerPage() + 1;
    m_rows.SetTopIndex(top);
    updateScrollBars();
}

void TBrowseList::ToggleResizeLine(const QLine& line) {
    // Inverted pixels: drawing the same line a second time takes it away.
    if (m_resizeLineShown && m_resizeLine == line) {
        m_resizeLineShown = false;
    } else {
        if (m_resizeLineShown)
            viewport()->update(QRect(m_resizeLine.p1(), m_resizeLine.p2()).adjusted(-1, 0, 1, 1));
        m_resizeLine = line;
        m_resizeLineShown = true;
    }
    viewport()->update(QRect(line.p1(), line.p2()).normalized().adjusted(-1, 0, 1, 1));
}

void TBrowseList::PaintRows(QPainter& painter, const QRect& area) {
    const int offset = ScrollOffset();
    const int width = std::max(viewport()->width() + offset, m_extent);
    const bool focus = hasFocus();
    const int caret =
        m_rows.Style() == SelectionStyle::Single ? m_rows.GetSelIndex() : m_rows.Caret();
    const int first = m_rows.TopIndex() + std::max(0, area.top()) / m_itemHeight;
    const int last = std::min(m_rows.Count() - 1, m_rows.TopIndex() + area.bottom() / m_itemHeight);
    painter.save();
    painter.translate(-offset, 0);
    for (int row = first; row <= last; ++row) {
        TBrowseItem item;
        item.row = row;
        item.rect = QRect(0, (row - m_rows.TopIndex()) * m_itemHeight, width, m_itemHeight);
        item.selected = m_rows.GetSel(row);
        item.focused = focus && row == caret;
        m_browse->DrawItem(painter, item);
    }
    painter.restore();
    if (m_resizeLineShown) {
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawLine(m_resizeLine);
        painter.restore();
    }
}

void TBrowseList::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    PaintRows(painter, event->rect());
}

void TBrowseList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    SetHorizontalExtent(m_extent);
    updateScrollBars();
}

void TBrowseList::scrollContentsBy(int, int) {
    viewport()->update();
}

void TBrowseList::selectionChangedByUser() {
    viewport()->update();
    m_browse->ListNotify(TBrowse::SelChange);
}

bool TBrowseList::event(QEvent* event) {
    if (AcceptDropQuery(event))
        return true;
    return QAbstractScrollArea::event(event);
}

QWidget* TBrowseList::WindowAt(const QPoint& globalPos) const {
    return QApplication::widgetAt(globalPos);
}

void TBrowseList::showCursor(DragCursor cursor) {
    if (cursor == m_shown)
        return;
    const QCursor* shape = cursor == DragCursor::Drag ? &m_dragCursor : &m_noDropCursor;
    if (cursor == DragCursor::None)
        QApplication::restoreOverrideCursor();
    else if (m_shown == DragCursor::None)
        QApplication::setOverrideCursor(*shape);
    else
        QApplication::changeOverrideCursor(*shape);
    m_shown = cursor;
}

void TBrowseList::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The press captures the pointer for the list (Qt grabs it until the release).
    m_tracking = true;
    if (m_overSelf) {
        const int row = RowAt(event->position().toPoint());
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        const bool control = event->modifiers() & Qt::ControlModifier;
        if (row >= 0) {
            const bool changed = m_rows.Click(row, shift, control);
            EnsureVisible(row);
            viewport()->update();
            if (changed)
                selectionChangedByUser();
        }
    }
    event->accept();
}

void TBrowseList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    QWidget* under = WindowAt(global);
    m_windowUnderPointer = under;
    m_overSelf = under && MessageTargetOf(under) == this;
    if (m_overSelf) {
        if (m_tracking) {
            showCursor(DragCursor::Drag);
            m_dropAccepted = false;
        } else {
            showCursor(DragCursor::None);
        }
        event->accept();
        return;
    }
    if (!m_tracking) {
        event->accept();
        return;
    }
    if (m_rows.GetSelIndex() < 0) {
        m_dropAccepted = false;
    } else {
        char reply = 0;
        SendRegisteredMessage(under, m_queryMessage, 0, &reply);
        m_dropAccepted = reply == DropQueryAccept;
    }
    showCursor(m_dropAccepted ? DragCursor::Drag : DragCursor::NoDrop);
    event->accept();
}

void TBrowseList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_tracking) {
        m_tracking = false;
        showCursor(DragCursor::None);
        const bool drop = m_dropAccepted;
        m_dropAccepted = false;
        if (drop && m_dropCommand != 0)
            SendCommandToMainWindow(m_dropCommand);
    }
    event->accept();
}

void TBrowseList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The second press of a double-click also starts tracking, as a press does.
    m_tracking = true;
    const int row = RowAt(event->position().toPoint());
    if (row >= 0) {
        if (m_rows.Style() == SelectionStyle::Single && m_rows.Click(row, false, false))
            selectionChangedByUser();
        m_browse->ListNotify(TBrowse::DoubleClick);
    }
    event->accept();
}

void TBrowseList::keyPressEvent(QKeyEvent* event) {
    const int count = m_rows.Count();
    const int caret =
        m_rows.Style() == SelectionStyle::Single ? m_rows.GetSelIndex() : m_rows.Caret();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int page = std::max(1, rowsPerPage() - 1);
    std::optional<int> target = ListKeyTarget(event->key(), caret, count, page);
    if (!target) {
        switch (event->key()) {
        case Qt::Key_Space:
            if (m_rows.ToggleCaret())
                selectionChangedByUser();
            event->accept();
            return;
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
    if (count == 0)
        return;
    const int row = std::clamp(*target, 0, count - 1);
    const bool changed = m_rows.MoveCaret(row, shift, control);
    EnsureVisible(row);
    viewport()->update();
    if (changed)
        selectionChangedByUser();
}

void TBrowseList::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TBrowseList::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
