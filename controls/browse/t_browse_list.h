#pragma once

#include "controls/browse/core/browse_rows.h"
#include "controls/rows/t_row_list.h"

#include <QCursor>
#include <QLine>
#include <QPointer>

// What a grid draws for one row: its rectangle in unscrolled column coordinates.
using TBrowseItem = TRowPaint;

// The row list of a grid: the selection and keys of a list whose fixed-height rows its grid
// draws. Horizontally it scrolls over the grid's extent with a position of 0 to 100 per cent of
// the width that does not fit. It tells its grid what to draw and what the user did through
// its signals.
//
// Every row list is also a drag source: a row pressed and carried onto another window asks that
// window, with the drop query, whether it takes it; a release over a window that does sends
// the main window the drop command its owner set (none until then). Every row list answers
// the query positively itself.
class TBrowseList : public TRowList {
    Q_OBJECT
public:
    static constexpr int ChildId = 24500;

    enum class DragCursor { None, Drag, NoDrop };

    explicit TBrowseList(QWidget* parent);
    ~TBrowseList() override;

    BrowseRows& Rows() { return m_rows; }
    const BrowseRows& Rows() const { return m_rows; }
    int RowCount() const override { return m_rows.Count(); }
    void SetSelectionStyle(SelectionStyle style);

    // The command sent to the main window when a row is dropped; 0 sends nothing.
    int DropCommand() const { return m_dropCommand; }
    void SetDropCommand(int command) { m_dropCommand = command; }

    int ItemHeight() const { return UniformRowHeight(); }
    void SetItemHeight(int pixels);

    int HorizontalPosition() const;
    void SetHorizontalPosition(int position);
    void HideHorizontalScrollBar();

    // Where a row lies on the viewport (unshifted x, the viewport's width); empty when it is
    // not on screen.
    QRect ItemRect(int row) const;

    // The dotted line of a column resize, in viewport coordinates; drawing the same line again
    // removes it.
    void ToggleResizeLine(const QLine& line);
    bool IsResizeLineShown() const { return m_resizeLineShown; }
    QLine ResizeLine() const { return m_resizeLine; }

    bool IsTracking() const { return m_tracking; }
    bool IsDropAccepted() const { return m_dropAccepted; }
    DragCursor ShownCursor() const { return m_shown; }
    const QCursor& DragCursorShape() const { return m_dragCursor; }
    const QCursor& NoDropCursorShape() const { return m_noDropCursor; }
    unsigned QueryMessage() const { return m_queryMessage; }

signals:
    // Draw one row; the painter is shifted by the horizontal scroll.
    void drawItem(QPainter& painter, const TBrowseItem& item);
    // The user changed the selection.
    void selectionChangedByUser();
    // The user double-clicked a row.
    void rowDoubleClicked();

protected:
    int TopRow() const override { return m_rows.TopIndex(); }
    void StoreTopRow(int row) override { m_rows.SetTopIndex(row); }
    bool IsRowSelected(int row) const override { return m_rows.GetSel(row); }
    int CaretRow() const override;
    void PaintRow(QPainter& painter, const TRowPaint& row) override;
    void PaintOverRows(QPainter& painter) override;
    void KeyMovedTo(int row, Qt::KeyboardModifiers modifiers) override;
    void RowPressed(int row, QMouseEvent* event) override;
    void RowDoubleClicked(int row, QMouseEvent* event) override;

    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The window under a screen point; a seam for tests of the drag.
    virtual QWidget* WindowAt(const QPoint& globalPos) const;

private:
    void showCursor(DragCursor cursor);
    void userChangedSelection();

    BrowseRows m_rows;
    int m_dropCommand = 0;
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
