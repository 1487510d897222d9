#pragma once

#include "controls/rows/core/row_span.h"

#include <QAbstractScrollArea>
#include <QRect>

// What a row list asks its control to paint: one row, its rectangle on the viewport (shifted
// left by the horizontal scroll, as wide as the extent or the viewport), and its state.
struct TRowPaint {
    int row = -1;
    QRect rect;
    bool selected = false;
    bool focused = false;
};

// A scrolling list of rows on a viewport, the machinery both controls share: the scroll bars,
// the rows that fit a page, the hit tests, the paint loop over the rows on screen, scrolling a
// row into view, the navigation keys and the focus. The control holds the rows, the top row
// and the selection; it supplies row heights, paints rows and moves its selection.
//
// The vertical bar runs over top rows; the horizontal one over an extent in pixels, either
// pixel by pixel or from 0 to 100 per cent of the width that does not fit.
class TRowList : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class HorizontalScroll { Pixels, Percent };

    explicit TRowList(QWidget* parent, HorizontalScroll horizontal = HorizontalScroll::Pixels);
    ~TRowList() override;

    virtual int RowCount() const = 0;
    int GetTopIndex() const { return TopRow(); }
    // Scrolls `row` to the top, as far as the last rows still fill the viewport.
    void SetTopIndex(int row);
    // Scrolls as little as needed to show the row whole, and the vertical bar follows.
    void EnsureVisible(int row);

    // Height of a row; every row is UniformRowHeight() high unless a control measures each.
    virtual int RowHeight(int row) const;
    int UniformRowHeight() const { return m_uniformHeight; }
    // Rows wholly shown from the top row, at least 1.
    int RowsPerPage() const;
    // The row at a viewport point, -1 outside the viewport or below the last row.
    int RowAt(const QPoint& point) const;
    // The rectangle of a row on the viewport, or an empty one when it is not on screen.
    QRect RowRect(int row) const;

    // The width the rows can be scrolled over; 0 scrolls nothing.
    int HorizontalExtent() const { return m_extent; }
    void SetHorizontalExtent(int pixels);
    // Pixels the rows are shifted left by.
    int ScrollOffset() const;

    // Suspends (false) and resumes (true) redrawing; resuming repaints once.
    void SetRedraw(bool redraw);
    // After a change of rows, heights or selection made from code: the scroll bars and the
    // rows on screen follow now.
    void UpdateRows();
    // The same for changes that come by the thousand: the rows are repainted, and the scroll
    // bars follow when control returns to the event loop (or at the next resize or scroll).
    void RowsChanged();

    // Renders the rows on screen into `painter`, as a paint of `area` of the viewport would.
    void PaintRows(QPainter& painter, const QRect& area);

signals:
    // The horizontal scroll position changed.
    void horizontallyScrolled();
    // The scroll bars were brought up to date (one may have come or gone).
    void scrollBarsUpdated();

protected:
    virtual int TopRow() const = 0;
    // Stores a top row the list has already fitted to the rows.
    virtual void StoreTopRow(int row) = 0;
    virtual bool IsRowSelected(int row) const = 0;
    // The row the keys move from and the focus rectangle is drawn on; -1 for none.
    virtual int CaretRow() const = 0;
    virtual void PaintRow(QPainter& painter, const TRowPaint& row) = 0;
    // Drawn over the rows after they are painted; nothing by default.
    virtual void PaintOverRows(QPainter& painter);
    // A navigation key (arrows, pages, Home, End) moved to `row`, a row of the list.
    virtual void KeyMovedTo(int row, Qt::KeyboardModifiers modifiers) = 0;
    // A left-button press or double-click at a viewport point over `row` (-1: no row there).
    virtual void RowPressed(int row, QMouseEvent* event);
    virtual void RowDoubleClicked(int row, QMouseEvent* event);
    // The horizontal bar's single step in pixels mode.
    virtual int HorizontalStep() const;

    // Every row UniformRowHeight() pixels high (at least 1), or 0: the control measures each.
    void SetUniformRowHeight(int pixels);
    // The geometry of the rows as they stand.
    RowSpan Span() const;
    bool IsRedrawSuspended() const { return m_redrawOff > 0; }
    void UpdateScrollBars();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void applyPercentRange();
    void flushRows();

    HorizontalScroll m_horizontal;
    int m_uniformHeight = 0;
    int m_extent = 0;
    int m_redrawOff = 0;
    bool m_syncing = false;
    bool m_rowsPending = false;
};
