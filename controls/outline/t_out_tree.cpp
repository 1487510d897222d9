/*
 * Connects a tree model to the scrolling row list: the model holds rows, selection and top row,
 * the base class asks for them through overrides, and each node's view measures and draws its row.
 * Changes made from code go to the model first and then mostly through UpdateRows, which refreshes
 * scroll bars and viewport. Mouse and keyboard selection funnels through selectByUser, which also
 * notifies listeners.
 */
#include "controls/outline/t_out_tree.h"

#include "platform/list_controls.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TOutTree::TOutTree(QWidget* parent)
    : TRowList(parent)
    , m_font(CellHeightFont(QStringLiteral("Courier New"), 14, QFont::Normal))
    , m_fontHeight(QFontMetrics(m_font).height()) {
    // This can't happen in the base constructor, where RowCount and TopRow are still pure virtual.
    UpdateScrollBars();
}

TOutTree::~TOutTree() {
    // Rows refer to nodes and nodes to views: drop the rows, then the tree, then the views.
    m_model.ClearRows();
    // Left to the implicit destruction, m_views would go before m_model because it is declared
    // later, and the nodes would briefly hold dangling view pointers.
    if (m_model.Root().children)
        m_model.Root().children->clear();
}

// Does not call UpdateRows, and neither do AddLeaf and DetachNodeOfRow: after a batch of changes,
// one Layout brings scroll bars and painting up to date.
TNode* TOutTree::AddBranch(TNode* parent, std::unique_ptr<TNode> node, TNodeView* view, int index) {
    return m_model.AddBranch(parent, std::move(node), view, index);
}

TNode* TOutTree::AddLeaf(TNode* parent, std::unique_ptr<TNode> node, TNodeView* view, int index) {
    return m_model.AddLeaf(parent, std::move(node), view, index);
}

void TOutTree::Layout() {
    // While suspended, UpdateRows returns early, so the rebuild ends in a single refresh when
    // redrawing resumes.
    SetRedraw(false);
    m_model.Layout();
    SetRedraw(true);
}

void TOutTree::Expand(int row) {
    m_model.Expand(row);
    UpdateRows();
}

bool TOutTree::ShowNewNode(TNode* node, int row) {
    if (!m_model.ShowNewNode(node, row))
        return false;
    UpdateRows();
    return true;
}

void TOutTree::Collapse(int row) {
    m_model.Collapse(row);
    UpdateRows();
}

std::unique_ptr<TNode> TOutTree::DetachNodeOfRow(int row) {
    return m_model.DetachNodeOfRow(row);
}

// The returned pointer stays valid for the life of the control: growing the vector moves the
// owning pointers, not the views themselves.
TNodeView* TOutTree::AddView(std::unique_ptr<TNodeView> view) {
    if (!view)
        return nullptr;
    m_views.push_back(std::move(view));
    return m_views.back().get();
}

int TOutTree::InsertRow(TNode* node, int index) {
    const int at = m_model.InsertRow(node, index);
    UpdateRows();
    return at;
}

int TOutTree::DeleteRow(int index) {
    const int left = m_model.DeleteRow(index);
    UpdateRows();
    return left;
}

bool TOutTree::SetSelIndex(int row) {
    const bool selected = m_model.SetSelIndex(row);
    // The top row is worked out from the model's current rows, and only for an accepted selection;
    // a refused one leaves the scroll position alone.
    if (selected)
        m_model.SetTopIndex(Span().TopShowing(row));
    UpdateRows();
    return selected;
}

void TOutTree::ClearRows() {
    m_model.ClearRows();
    UpdateRows();
}

void TOutTree::SetTreeFont(const QFont& font) {
    m_font = font;
    m_fontHeight = QFontMetrics(m_font).height();
    UpdateRows();
}

int TOutTree::HorizontalStep() const {
    return QFontMetrics(m_font).averageCharWidth();
}

int TOutTree::RowHeight(int row) const {
    TNode* node = m_model.NodeOfRow(row);
    if (!node || !node->view)
        return m_fontHeight;
    // Starts at -1 so that a view which leaves the size untouched, or reports a height of 0, falls
    // back to the font height.
    QSize size(-1, -1);
    node->view->Measure(*node, m_font, size);
    return size.height() > 0 ? size.height() : m_fontHeight;
}

void TOutTree::PaintRow(QPainter& painter, const TRowPaint& row) {
    const QPalette& pal = palette();
    TNode* node = m_model.NodeOfRow(row.row);
    TDrawRequest request;
    request.painter = &painter;
    request.palette = &pal;
    request.rect = row.rect;
    request.selected = row.selected;
    request.focused = row.focused;
    // DrawLinesAndBitmap sets no pen of its own, so this is the one the tree lines are drawn with.
    painter.setPen(QPen(pal.color(QPalette::WindowText), 1));
    if (node->view)
        node->view->Draw(request, *node, m_font, m_indent);
    else
        painter.fillRect(request.rect, pal.color(QPalette::Base));
}

void TOutTree::Create() {
    if (m_setUp)
        return;
    // Set before the call, so that a SetupWindow that shows the control does not run itself again
    // through showEvent.
    m_setUp = true;
    SetupWindow();
}

void TOutTree::showEvent(QShowEvent* event) {
    Create();
    TRowList::showEvent(event);
}

// Ignores -1, which RowAt gives outside the rows, and the row already selected, so a drag within
// one row notifies once. The signal comes last, when selection, top row and scroll bars already
// agree.
void TOutTree::selectByUser(int row) {
    if (row < 0 || row == GetSelIndex())
        return;
    m_model.SetSelIndex(row);
    m_model.SetTopIndex(Span().TopShowing(row));
    UpdateRows();
    emit selectionChanged(row);
}

void TOutTree::RowPressed(int row, QMouseEvent*) {
    selectByUser(row);
}

void TOutTree::KeyMovedTo(int row, Qt::KeyboardModifiers) {
    selectByUser(row);
}

void TOutTree::mouseMoveEvent(QMouseEvent* event) {
    // A held button drags the selection along, as in a list.
    if (event->buttons() & Qt::LeftButton)
        selectByUser(RowAt(event->position().toPoint()));
    event->accept();
}

void TOutTree::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void TOutTree::RowDoubleClicked(int row, QMouseEvent*) {
    if (row < 0)
        return;
    // DoubleClick works on the selected node, so the row has to be selected first. The signal then
    // reads the index afresh, because expanding or an override may have changed it.
    selectByUser(row);
    DoubleClick();
    emit doubleClicked(GetSelIndex());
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

int TOutTree::parentRow() const {
    const TNode* node = SelectedNode();
    if (!node || node->depth == 0)
        return -1;
    // A parent's row lies above those of its children, so searching upwards is enough: from row 3
    // below a parent at row 0, it passes rows 2 and 1 and returns 0.
    for (int row = GetSelIndex() - 1; row >= 0; --row) {
        if (m_model.NodeOfRow(row) == node->parent)
            return row;
    }
    return -1;
}

void TOutTree::keyPressEvent(QKeyEvent* event) {
    const int row = GetSelIndex();
    const TNode* node = SelectedNode();
    const bool folder = node && node->HasChildren();
    const bool open = folder && node->expanded;
    switch (event->key()) {
    case Qt::Key_Plus:
        if (folder && !open)
            Expand(row);
        // Accepted even when nothing changes, so plus and minus never reach the base class.
        event->accept();
        return;
    case Qt::Key_Minus:
        if (open)
            Collapse(row);
        event->accept();
        return;
    case Qt::Key_Right:
        if (folder && !open) {
            Expand(row);
        } else if (open) {
            const TNode* next = m_model.NodeOfRow(row + 1);
            // An open folder may have an empty list; the row below it then belongs to another node
            // and must not be selected.
            if (next && next->parent == node)
                selectByUser(row + 1);
        } else {
            break; // a leaf, or nothing selected
        }
        event->accept();
        return;
    case Qt::Key_Left:
        if (open) {
            Collapse(row);
        } else if (const int parent = parentRow(); parent >= 0) {
            selectByUser(parent);
        } else {
            // With no parent row to go to, the key falls through to the base class, as it does for
            // Right on a leaf.
            break;
        }
        event->accept();
        return;
    default:
        break;
    }
    TRowList::keyPressEvent(event);
}
