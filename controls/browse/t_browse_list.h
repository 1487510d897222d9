#pragma once

#include "controls/browse/core/browse_rows.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QLine>
#include <QPointer>

class TBrowse;

// The row list of a grid: scrolling, selection and keys of a list whose fixed-height rows the
// grid draws. Horizontally it scrolls over the grid's extent with a position of 0 to 100 per
// cent of the width that does not fit.
//
// Every row list is also a drag source: a row pressed and carried onto another window asks that
// window, with the drop query, whether it takes it; a release over a window that does sends
// the main window the drop command its owner set (none until then). Every row list answers
// the query positively itself.
class TBrowseList : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int ChildId = 24500;

    enum class DragCursor { None, Drag, NoDrop };

    explicit TBrowseList(TBrowse* browse);
    ~TBrowseList() override;

    BrowseRows& Rows() { return m_rows; }
    const BrowseRows& Rows() const { return m_rows; }
    void SetSelectionStyle(SelectionStyle style);

    // The command sent to the main window when a row is dropped; 0 sends nothing.
    int DropCommand() const { return m_dropCommand; }
    void SetDropCommand(int command) { m_dropCommand = command; }

    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int pixels);

    int HorizontalExtent() const { return m_extent; }
    void SetHorizontalExtent(int pixels);
    int HorizontalPosition() const;
    void SetHorizontalPosition(int position);
    void HideHorizontalScrollBar();
    // Pixels the rows are shifted left by; the grid's header uses the same.
    int ScrollOffset() const;

    int GetTopIndex() const { return m_rows.TopIndex(); }
    void SetTopIndex(int row);
    // The row at a viewport point, or -1.
    int RowAt(const QPoint& point) const;
    // Where a row lies on the viewport (unshifted x); empty when it is not on screen.
    QRect ItemRect(int row) const;
    void EnsureVisible(int row);
    // Called after every change of the rows or the selection made from code; the scroll bar
    // follows when control returns to the event loop (or at the next resize or scroll).
    void RowsChanged();

    // The dotted line of a column resize, in viewport coordinates; drawing the same line again
    // removes it.
    void ToggleResizeLine(const QLine& line);
    bool IsResizeLineShown() const { return m_resizeLineShown; }
    QLine ResizeLine() const { return m_resizeLine; }

    // Renders the rows on screen into `painter`, as a paint of the whole viewport would.
    void PaintRows(QPainter& painter, const QRect& area);

    bool IsTracking() const { return m_tracking; }
    bool IsDropAccepted() const { return m_dropAccepted; }
    DragCursor ShownCursor() const { return m_shown; }
    const QCursor& DragCursorShape() const { return m_dragCursor; }
    const QCursor& NoDropCursorShape() const { return m_noDropCursor; }
    unsigned QueryMessage() const { return m_queryMessage; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    // The window under a screen point; a seam for tests of the drag.
    virtual QWidget* WindowAt(const QPoint& globalPos) const;

private:
    int rowsPerPage() const;
    void updateScrollBars();
    void flushRows();
    void showCursor(DragCursor cursor);
    void selectionChangedByUser();

    TBrowse* m_browse;
    BrowseRows m_rows;
    int m_dropCommand = 0;
    int m_itemHeight = 16;
    int m_extent = 0;
    bool m_syncing = false;
    bool m_rowsPending = false;
    QLine m_resizeLine;
    bool m_resizeLineShown = false;

    QCursor m_dragCursor;
    QCursor m_noDropCursor;
    bool m_tracking = false;
    bool m_overSelf = true;
    bool m_dropAccepted = false;
    unsigned m_queryMessage = 0;
    QPointer<QWidget> m_windowUnderPointer;
    DragCursor m_shown = DragCursor::None;
};
