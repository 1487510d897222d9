#include "controls/outline/t_out_tree.h"

#include "platform/list_controls.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

TOutTree::TOutTree(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_font(CellHeightFont(QStringLiteral("Courier New"), 14, QFont::Normal)) {
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_syncing)
            return;
        m_model.SetTopIndex(value);
        viewport()->update();
    });
    updateScrollBars();
}

TOutTree::~TOutTree() {
    // Rows refer to nodes and nodes to views: drop the rows, then the tree, then the views.
    m_model.ClearRows();
    if (m_model.Root().children)
        m_model.Root().children->clear();
}

TNode* TOutTree::AddBranch(TNode* parent, std::unique_ptr<TNode> node, TNodeView* view, int index) {
    return m_model.AddBranch(parent, std::move(node), view, index);
}

TNode* TOutTree::AddLeaf(TNode* parent, std::unique_ptr<TNode> node, TNodeView* view, int index) {
    return m_model.AddLeaf(parent, std::move(node), view, index);
}

void TOutTree::Layout() {
    SetRedraw(false);
    m_model.Layout();
    SetRedraw(true);
}

void TOutTree::Expand(int row) {
    m_model.Expand(row);
    changed();
}

void TOutTree::Collapse(int row) {
    m_model.Collapse(row);
    changed();
}

std::unique_ptr<TNode> TOutTree::DetachNodeOfRow(int row) {
    return m_model.DetachNodeOfRow(row);
}

TNodeView* TOutTree::AddView(std::unique_ptr<TNodeView> view) {
    if (!view)
        return nullptr;
    m_views.push_back(std::move(view));
    return m_views.back().get();
}

int TOutTree::InsertRow(TNode* node, int index) {
    const int at = m_model.InsertRow(node, index);
    changed();
    return at;
}

int TOutTree::DeleteRow(int index) {
    const int left = m_model.DeleteRow(index);
    changed();
    return left;
}

bool TOutTree::SetSelIndex(int row) {
    const bool selected = m_model.SetSelIndex(row);
    if (selected)
        ensureVisible(row);
    changed();
    return selected;
}

void TOutTree::ClearRows() {
    m_model.ClearRows();
    changed();
}

void TOutTree::SetTopIndex(int row) {
    m_model.SetTopIndex(std::min(row, maxTop()));
    changed();
}

void TOutTree::SetRedraw(bool redraw) {
    if (!redraw) {
        ++m_redrawOff;
        return;
    }
    if (m_redrawOff > 0)
        --m_redrawOff;
    changed();
}

void TOutTree::SetHorizontalExtent(int pixels) {
    m_extent = std::max(0, pixels);
    changed();
}

void TOutTree::SetTreeFont(const QFont& font) {
    m_font = font;
    changed();
}

void TOutTree::changed() {
    if (m_redrawOff > 0)
        return;
    updateScrollBars();
    viewport()->update();
}

int TOutTree::RowHeight(int row) const {
    TNode* node = m_model.NodeOfRow(row);
    const int fallback = QFontMetrics(m_font).height();
    if (!node || !node->view)
        return fallback;
    QSize size(-1, -1);
    node->view->Measure(*node, m_font, size);
    return size.height() > 0 ? size.height() : fallback;
}

int TOutTree::rowsFittingFrom(int top) const {
    const int height = viewport()->height();
    int y = 0;
    int n = 0;
    for (int row = top; row < GetCount(); ++row) {
        y += RowHeight(row);
        if (y > height)
            break;
        ++n;
    }
    return std::max(1, n);
}

int TOutTree::maxTop() const {
    // The smallest top row from which the last rows fill the viewport.
    const int height = viewport()->height();
    int y = 0;
    int row = GetCount() - 1;
    for (; row >= 0; --row) {
        y += RowHeight(row);
        if (y > height)
            return std::min(GetCount() - 1, row + 1);
    }
    return 0;
}

void TOutTree::updateScrollBars() {
    m_syncing = true;
    const int top = maxTop();
    verticalScrollBar()->setRange(0, top);
    verticalScrollBar()->setPageStep(rowsFittingFrom(GetTopIndex()));
    verticalScrollBar()->setSingleStep(1);
    if (GetTopIndex() > top)
        m_model.SetTopIndex(top);
    verticalScrollBar()->setValue(GetTopIndex());
    horizontalScrollBar()->setRange(0, std::max(0, m_extent - viewport()->width()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    horizontalScrollBar()->setSingleStep(QFontMetrics(m_font).averageCharWidth());
    m_syncing = false;
}

void TOutTree::ensureVisible(int row) {
    if (row < 0 || row >= GetCount())
        return;
    int top = GetTopIndex();
    if (row < top) {
        top = row;
    } else if (row >= top + rowsFittingFrom(top)) {
        // The lowest top row that still shows the whole row, found upwards from it, so a jump
        // to the end of a long outline measures only the rows that end up on screen.
        const int height = viewport()->height();
        int first = row;
        int y = RowHeight(row);
        while (first > top && y + RowHeight(first - 1) <= height) {
            --first;
            y += RowHeight(first);
        }
        top = first;
    }
    m_model.SetTopIndex(top);
}

QRect TOutTree::RowRect(int row) const {
    if (row < GetTopIndex() || row >= GetCount())
        return {};
    const int width = std::max(viewport()->width(), m_extent);
    const int left = -horizontalScrollBar()->value();
    int y = 0;
    for (int r = GetTopIndex(); r < row; ++r) {
        y += RowHeight(r);
        if (y >= viewport()->height())
            return {};
    }
    return QRect(left, y, width, RowHeight(row));
}

int TOutTree::RowAt(const QPoint& point) const {
    if (point.y() < 0)
        return -1;
    int y = 0;
    for (int row = GetTopIndex(); row < GetCount(); ++row) {
        y += RowHeight(row);
        if (point.y() < y)
            return row;
        if (y >= viewport()->height())
            break;
    }
    return -1;
}

void TOutTree::PaintRows(QPainter& painter, const QRect& area) {
    const QPalette& pal = palette();
    const int width = std::max(viewport()->width(), m_extent);
    const int left = -horizontalScrollBar()->value();
    int y = 0;
    for (int row = GetTopIndex(); row < GetCount() && y <= area.bottom(); ++row) {
        TNode* node = m_model.NodeOfRow(row);
        const int h = RowHeight(row);
        if (y + h > area.top()) {
            TDrawRequest request;
            request.painter = &painter;
            request.palette = &pal;
            request.rect = QRect(left, y, width, h);
            request.selected = row == GetSelIndex();
            request.focused = request.selected && hasFocus();
            painter.setPen(QPen(pal.color(QPalette::WindowText), 1));
            if (node->view) {
                node->view->Draw(request, *node, m_font, m_indent);
            } else {
                painter.fillRect(request.rect, pal.color(QPalette::Base));
            }
        }
        y += h;
    }
}

void TOutTree::paintEvent(QPaintEvent* event) {
    if (m_redrawOff > 0)
        return;
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    PaintRows(painter, event->rect());
}

void TOutTree::Create() {
    if (m_setUp)
        return;
    m_setUp = true;
    SetupWindow();
}

void TOutTree::showEvent(QShowEvent* event) {
    Create();
    QAbstractScrollArea::showEvent(event);
}

void TOutTree::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TOutTree::selectByUser(int row) {
    if (row < 0 || row == GetSelIndex())
        return;
    m_model.SetSelIndex(row);
    ensureVisible(row);
    changed();
    emit selectionChanged(row);
}

void TOutTree::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        selectByUser(RowAt(event->position().toPoint()));
    event->accept();
}

void TOutTree::mouseMoveEvent(QMouseEvent* event) {
    // A held button drags the selection along, as in a list.
    if (event->buttons() & Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        if (p.y() >= 0 && p.y() < viewport()->height())
            selectByUser(RowAt(p));
    }
    event->accept();
}

void TOutTree::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void TOutTree::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int row = RowAt(event->position().toPoint());
    if (row < 0)
        return;
    selectByUser(row);
    DoubleClick();
    emit doubleClicked(GetSelIndex());
    event->accept();
}

void TOutTree::DoubleClick() {
    TNode* node = SelectedNode();
    if (!node || !node->HasChildren())
        return;
    if (node->expanded)
        Collapse(GetSelIndex());
    else
        Expand(GetSelIndex());
    viewport()->update();
}

void TOutTree::keyPressEvent(QKeyEvent* event) {
    const int count = GetCount();
    const int current = GetSelIndex();
    const int page = std::max(1, rowsFittingFrom(GetTopIndex()) - 1);
    const std::optional<int> target = ListKeyTarget(event->key(), current, count, page);
    if (!target) {
        switch (event->key()) {
        case Qt::Key_Left:
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return;
        case Qt::Key_Right:
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
    }
    if (count == 0)
        return;
    selectByUser(std::clamp(*target, 0, count - 1));
    event->accept();
}

void TOutTree::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TOutTree::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TOutTree::scrollContentsBy(int, int) {
    viewport()->update();
}
