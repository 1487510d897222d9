#pragma once

#include <QWidget>

class TBrowse;
class TOutTree;
class TNodeView;

// An outline of days, meals and foods beside a grid of foods. Dragging a food onto the outline
// adds it under the selected day or meal, as the add-entry command does.
class DemoWindow : public QWidget {
    Q_OBJECT
public:
    explicit DemoWindow(int foods, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void fillOutline();
    void fillGrid(int foods);
    void addSelectedFood();

    TOutTree* m_outline = nullptr;
    TBrowse* m_grid = nullptr;
    TNodeView* m_view = nullptr;
};
