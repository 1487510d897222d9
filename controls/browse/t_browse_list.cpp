/*
 * Turns mouse and key input into changes of a row selection model, and runs a drag from the list
 * to other windows. The selection handlers change m_rows, scroll the row into view and signal only
 * when the model reports a change. A press sets m_tracking; each later move decides the cursor and
 * m_dropAccepted, and the release acts on the last decision. Painting goes the other way: each row
 * is handed to the grid through drawItem, and the resize line is laid over the rows.
 */
#include "controls/browse/t_browse_list.h"

#include "platform/main_window.h"
#include "platform/registered_messages.h"
#include "resources/resource_images.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

TBrowseList::TBrowseList(QWidget* parent)
    : TRowList(parent, HorizontalScroll::Percent)
    , m_dragCursor(LoadCursorResource(1))
    , m_noDropCursor(LoadCursorResource(2))
    , m_queryMessage(RegisterWindowMessage(DropQueryName())) {
    setFrameShape(QFrame::NoFrame);
    // Moves must arrive with no button down too: they keep m_overSelf current, and RowPressed
    // ignores the row when it is false.
    viewport()->setMouseTracking(true);
    SetUniformRowHeight(16);
}

TBrowseList::~TBrowseList() {
    // An override cursor belongs to the whole application, so a list destroyed during a drag has
    // to take its own off again.
    if (m_shown != DragCursor::None)
        QApplication::restoreOverrideCursor();
}

void TBrowseList::SetSelectionStyle(SelectionStyle style) {
    m_rows.SetStyle(style);
    viewport()->update();
}

void TBrowseList::SetItemHeight(int pixels) {
    SetUniformRowHeight(std::max(1, pixels));
}

int TBrowseList::HorizontalPosition() const {
    return horizontalScrollBar()->value();
}

void TBrowseList::SetHorizontalPosition(int position) {
    horizontalScrollBar()->setValue(position);
}

void TBrowseList::HideHorizontalScrollBar() {
    // Qt clamps the value to the range, so this also puts the position back to 0.
    horizontalScrollBar()->setRange(0, 0);
}

QRect TBrowseList::ItemRect(int row) const {
    const QRect rect = RowRect(row);
    if (rect.isEmpty())
        return {};
    return QRect(0, rect.top(), viewport()->width(), rect.height());
}

int TBrowseList::CaretRow() const {
    // In single selection the selected row doubles as the caret; the other styles keep a separate
    // one.
    return m_rows.Style() == SelectionStyle::Single ? m_rows.GetSelIndex() : m_rows.Caret();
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
    // This runs for removal as well: the repaint without the line is what erases it. The extra
    // pixels cover the pen's width and the end points.
    viewport()->update(QRect(line.p1(), line.p2()).normalized().adjusted(-1, 0, 1, 1));
}

// A row whose rectangle starts at -30 gives an offset of 30: the item moves to x 0 and the painter
// by -30, so column position 50 lands at viewport position 20.
void TBrowseList::PaintRow(QPainter& painter, const TRowPaint& row) {
    // The grid draws in column coordinates: the scroll moves the painter, not the row.
    const int offset = -row.rect.left();
    TBrowseItem item = row;
    item.rect.moveLeft(0);
    painter.translate(-offset, 0);
    emit drawItem(painter, item);
    // Only the shift is undone here; a pen or font set by the slot stays on the painter.
    painter.translate(offset, 0);
}

void TBrowseList::PaintOverRows(QPainter& painter) {
    if (!m_resizeLineShown)
        return;
    painter.save();
    // White combined by exclusive-or inverts what lies below, so the line shows on light and dark
    // cells alike.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.drawLine(m_resizeLine);
    painter.restore();
}

// Called from the input handlers only, so changes made through Rows() emit nothing.
void TBrowseList::userChangedSelection() {
    viewport()->update();
    emit selectionChangedByUser();
}

bool TBrowseList::event(QEvent* event) {
    if (AcceptDropQuery(event))
        return true;
    return TRowList::event(event);
}

QWidget* TBrowseList::WindowAt(const QPoint& globalPos) const {
    // Qt finds only this application's widgets and returns null elsewhere.
    return QApplication::widgetAt(globalPos);
}

// Qt stacks override cursors. One is pushed on leaving None, replaced while the drag goes on and
// popped on the return to None, so the list never has more than one on the stack.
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

void TBrowseList::RowPressed(int row, QMouseEvent* event) {
    // The press captures the pointer for the list (Qt grabs it until the release).
    m_tracking = true;
    // Tracking has already started, so a press below the last row can still carry the existing
    // selection away.
    if (!m_overSelf || row < 0)
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool changed = m_rows.Click(row, shift, control);
    EnsureVisible(row);
    viewport()->update();
    if (changed)
        userChangedSelection();
}

void TBrowseList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    QWidget* under = WindowAt(global);
    m_windowUnderPointer = under;
    m_overSelf = under && MessageTargetOf(under) == this;
    if (m_overSelf) {
        if (m_tracking) {
            showCursor(DragCursor::Drag);
            // Clears an answer from a window passed earlier, so a release back over the list sends
            // no command.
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
        // The reply starts afresh on each move, and anything but DropQueryAccept counts as a
        // refusal.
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
        // Tracking, cursor and answer are reset before the command goes out, so whatever it
        // triggers finds the list idle.
        const bool drop = m_dropAccepted;
        m_dropAccepted = false;
        if (drop && m_dropCommand != 0)
            SendCommandToMainWindow(m_dropCommand);
    }
    event->accept();
}

void TBrowseList::RowDoubleClicked(int row, QMouseEvent*) {
    // The second press of a double-click also starts tracking, as a press does.
    m_tracking = true;
    if (row < 0)
        return;
    // Only single selection selects here; the change is signalled before the double-click, so a
    // listener to both hears of the new selection first.
    if (m_rows.Style() == SelectionStyle::Single && m_rows.Click(row, false, false))
        userChangedSelection();
    emit rowDoubleClicked();
}

void TBrowseList::KeyMovedTo(int row, Qt::KeyboardModifiers modifiers) {
    const bool changed =
        m_rows.MoveCaret(row, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier);
    EnsureVisible(row);
    viewport()->update();
    if (changed)
        userChangedSelection();
}

void TBrowseList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        if (m_rows.ToggleCaret())
            userChangedSelection();
        event->accept();
        return;
    }
    TRowList::keyPressEvent(event);
}
