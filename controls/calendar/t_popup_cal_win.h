#pragma once

#include "base/cal_date.h"

#include <QFont>
#include <QRect>
#include <QWidget>

class TCalendarEdit;

// The popup month below the date edit: a title with the month and year between two arrow
// bitmaps, the weekday header and a grid of seven columns and six rows of days. Keys move its
// date; Enter, Space or a click on a day give that date to the edit.
class TPopupCalWin : public QWidget {
    Q_OBJECT
public:
    explicit TPopupCalWin(TCalendarEdit* edit);
    ~TPopupCalWin() override;

    TCalDate Date() const { return m_date; }
    void SetDate(TCalDate date);

    // Places the popup with its top left at the point (screen coordinates), kept on the
    // desktop, reads the edit's date and shows it.
    void Open(const QPoint& topLeft);

    // The layout, measured from the font's "Abc".
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    int GridLeft() const { return 4; }
    int GridTop() const { return 2 * m_cellHeight + 4; }
    int HeaderTop() const { return m_cellHeight; }
    QRect PreviousRect() const;
    QRect NextRect() const;
    // The cell rectangle at column c and row r, both from 1.
    QRect CellRect(int column, int row) const;
    // The cell under a point of the grid, or nothing outside the grid's seven by six cells.
    bool CellAt(const QPoint& p, int& column, int& row) const;
    // The cell drawn as selected: the one under the pointer while tracking over a day, else
    // the date's own.
    QRect SelectionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Choose(TCalDate date);
    void CloseToEdit();
    void Move(TCalDate date);
    void TrackAt(const QPoint& p);

    TCalendarEdit* m_edit;
    TCalDate m_date;
    QFont m_font;
    QFont m_boldFont;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    bool m_tracking = false;
    // Selection drawn while tracking, in place of the date's own cell.
    QRect m_trackRect;
};

// The framework's fixed colours, as the grid uses them.
inline constexpr QRgb kLightGray = 0xC0C0C0;
inline constexpr QRgb kDarkGray = 0x808080;
