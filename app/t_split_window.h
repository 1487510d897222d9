#pragma once

#include <QPointer>
#include <QWidget>

class QRubberBand;

// The main window's client: two panes side by side with a bar between them, or one above the
// other. The bar is the split window's own surface between the panes; dragging it sets the
// split in per cent. Proportional sizing keeps pane 1's share on resize; fixed sizing pins
// pane 1 at split per cent of the parent's client extent, taken when the layout is asked for.
class TSplitWindow : public QWidget {
    Q_OBJECT
public:
    TSplitWindow(QWidget* parent, QWidget* pane1, QWidget* pane2, int split, bool sideBySide,
                 bool fixed);
    ~TSplitWindow() override;

    // Pane 1 or 2; null for any other number.
    QWidget* Pane(int number) const;

    bool SideBySide() const { return m_sideBySide; }
    bool Fixed() const { return m_fixed; }
    int Split() const { return m_split; }
    bool Dragging() const { return m_dragging; }
    // The bar's thickness between the panes.
    int BarThickness() const;
    // Pane 1's extent across the bar (its width side by side, else its height).
    int Pane1Extent() const;

    // Pane 1's share in per cent, as a drag of the bar leaves it; then the layout again.
    void SetSplit(int percent);
    // Flips between side by side and top and bottom; the split value stays.
    void ToggleOrientation();
    // Proportional or fixed sizing of pane 1, then the layout again.
    void SetFixed(bool fixed);
    // Lays the panes out for the current arrangement; fixed sizing takes its extent now.
    void LayOut();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int Across(const QPoint& p) const { return m_sideBySide ? p.x() : p.y(); }
    int Extent() const { return m_sideBySide ? width() : height(); }
    int ParentClientExtent() const;
    void ApplyGeometry();
    void ShowDragLine(int coordinate);
    void EndDrag();
    void UpdateCursor();

    QPointer<QWidget> m_pane1;
    QPointer<QWidget> m_pane2;
    bool m_sideBySide;
    bool m_fixed;
    int m_split;
    int m_fixedExtent = 0;
    bool m_dragging = false;
    bool m_outside = false;
    QPoint m_dragPoint;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    QRubberBand* m_dragLine = nullptr;
};
