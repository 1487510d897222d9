#pragma once

#include "controls/outline/core/t_node.h"

#include <QPixmap>
#include <QRect>
#include <QString>
#include <array>

class QFont;
class QPainter;
class QPalette;

// What a view needs to draw one row of an outline.
struct TDrawRequest {
    QPainter* painter = nullptr;
    const QPalette* palette = nullptr;
    QRect rect;            // the whole row
    bool selected = false; // the row is the selection
    bool focused = false;  // the row carries the focus rectangle
    QRect textRect;        // set by DrawLinesAndBitmap: what is left right of the bitmap
};

// Measures and draws the rows of the nodes that use it: tree lines, a state bitmap and text.
class TNodeView {
public:
    enum Slot { SpareBitmap, ExpandedBitmap, CollapsedBitmap, LeafBitmap };

    TNodeView() = default;
    virtual ~TNodeView();

    TNodeView(const TNodeView&) = delete;
    TNodeView& operator=(const TNodeView&) = delete;

    // Background, lines and bitmap, then the node's RowText with the selection and focus.
    virtual void Draw(TDrawRequest& request, TNode& node, const QFont& font, int indent);
    // Width and height of the row: the larger of the state bitmap's height + 2 and the font's.
    virtual void Measure(TNode& node, const QFont& font, QSize& size);
    // The text drawn right of the bitmap; tabs stop every 2 average character widths.
    virtual QString RowText(const TNode& node) const;

    void SetBitmap(Slot slot, const QPixmap& bitmap) { m_bitmaps[slot] = bitmap; }
    const QPixmap& Bitmap(Slot slot) const { return m_bitmaps[slot]; }
    // Folders show the expanded or collapsed bitmap, leaves the leaf bitmap.
    const QPixmap& StateBitmap(const TNode& node) const;

    // Fills the row with the window colour, draws the connectors to the node and its state
    // bitmap, and sets request.textRect.
    void DrawLinesAndBitmap(TDrawRequest& request, const TNode& node, int indent) const;
    // Draws text into request.textRect, highlighted when the row is selected, with the focus
    // rectangle around it when it has the focus.
    void DrawRowText(TDrawRequest& request, const QString& text, const QFont& font) const;

private:
    std::array<QPixmap, 4> m_bitmaps;
};
