#pragma once

class QWidget;

// The two panes of the window tree, made with no parent: the split window adopts them.
struct ZebaPanes {
    QWidget* log = nullptr;
    QWidget* ingredients = nullptr;
};

// Pane 2, the ingredient browse window, first; then pane 1, the log outline (control 194).
ZebaPanes MakeZebaPanes();
