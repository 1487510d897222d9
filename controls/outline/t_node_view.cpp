/*
 * Turns one node into a painted row. Draw first lays down the background, the tree lines and the
 * state bitmap, which leaves request.textRect set, and then paints text, selection and focus into
 * that rectangle, so the two steps can't be swapped. Measuring and drawing pick the bitmap through
 * the same StateBitmap and so agree on its size.
 */
#include "controls/outline/t_node_view.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QTextOption>

TNodeView::~TNodeView() = default;

const QPixmap& TNodeView::StateBitmap(const TNode& node) const {
    if (!node.HasChildren())
        return m_bitmaps[LeafBitmap];
    return m_bitmaps[node.expanded ? ExpandedBitmap : CollapsedBitmap];
}

void TNodeView::Measure(TNode& node, const QFont& font, QSize& size) {
    const QPixmap& bitmap = StateBitmap(node);
    const int textHeight = QFontMetrics(font).height();
    size.setWidth(bitmap.width());
    // A 16 pixel bitmap with a 15 pixel font gives a row of 18, a 20 pixel font one of 20.
    size.setHeight(std::max(bitmap.height() + 2, textHeight));
}

QString TNodeView::RowText(const TNode&) const {
    return {};
}

void TNodeView::Draw(TDrawRequest& request, TNode& node, const QFont& font, int indent) {
    DrawLinesAndBitmap(request, node, indent);
    DrawRowText(request, RowText(node), font);
}

void TNodeView::DrawLinesAndBitmap(TDrawRequest& request, const TNode& node, int indent) const {
    QPainter& p = *request.painter;
    const QRect& r = request.rect;
    p.fillRect(r, request.palette->color(QPalette::Base));

    const QPixmap& bitmap = StateBitmap(node);
    // Row edges as half-open ranges: lines end one pixel short of their end point.
    const int top = r.top();
    const int bottom = r.top() + r.height();
    const int middle = (top + bottom) / 2;
    const TNode* p_node = &node;
    // Walks from the node up through its ancestors, one column each. At depth 2 with indent 15 and
    // a 16 pixel bitmap, i = 1 is the node's own connector at x = 23 and i = 0 its parent's line
    // at x = 8. An ancestor shown last among its siblings leaves its column blank, since nothing
    // further down connects to it.
    for (int i = node.depth - 1; i >= 0 && p_node; --i, p_node = p_node->parent) {
        const int x = r.left() + bitmap.width() / 2 + indent * i;
        const bool lastShown = p_node->IsFirstInParent();
        if (!lastShown) {
            p.drawLine(x, top, x, bottom - 1);
            if (i == node.depth - 1)
                p.drawLine(x, middle, x + indent - 1, middle);
        } else if (i == node.depth - 1) {
            p.drawLine(x, top, x, middle);
            p.drawLine(x, middle, x + indent - 1, middle);
        }
    }

    int left = r.left() + node.depth * indent;
    if (!bitmap.isNull())
        p.drawPixmap(left, top + (r.height() - bitmap.height()) / 2, bitmap);
    left += bitmap.width() + 1;
    // Both corners are inclusive; the max keeps the rectangle at least one pixel wide when the
    // indent pushes past the row's right edge.
    request.textRect = QRect(QPoint(left, top), QPoint(std::max(left, r.right()), r.bottom()));
}

void TNodeView::DrawRowText(TDrawRequest& request, const QString& text, const QFont& font) const {
    QPainter& p = *request.painter;
    const QPalette& palette = *request.palette;
    // The same painter goes on to the next row, so font, pen and brush must be put back.
    p.save();
    p.setFont(font);
    QColor textColour = palette.color(QPalette::Text);
    if (request.selected) {
        p.fillRect(request.textRect, palette.color(QPalette::Highlight));
        textColour = palette.color(QPalette::HighlightedText);
    }
    p.setPen(textColour);
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(2 * QFontMetrics(font).averageCharWidth());
    p.drawText(QRectF(request.textRect), text, option);
    if (request.focused) {
        QPen dotted(textColour, 1, Qt::DotLine);
        p.setPen(dotted);
        p.setBrush(Qt::NoBrush);
        // A one pixel pen draws one pixel beyond the rectangle's width and height, hence the -1.
        p.drawRect(request.textRect.adjusted(0, 0, -1, -1));
    }
    p.restore();
}
