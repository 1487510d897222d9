/*
 * Keeps a tree of nodes and, beside it, the flat list of rows that shows its expanded part. The
 * tree owns the nodes, while the rows are plain pointers into it, so a node must lose its row
 * before it is destroyed. Adding or detaching a node changes the tree alone; the rows follow
 * through Layout, which rebuilds them all, or through Expand, Collapse, ShowNewNode and the
 * single-row calls, which touch a part. The selection is a row index, so rows put in or taken out
 * above it shift it.
 */
#include "controls/outline/core/outline_model.h"

#include <algorithm>

namespace {

TNode* attach(TNode& root, TNode* parent, std::unique_ptr<TNode> node, TNodeView* view, int index) {
    if (!node)
        return nullptr;
    if (!parent)
        parent = &root;
    if (!parent->children)
        parent->children = std::make_unique<TNode::List>();
    auto& list = *parent->children;
    // An index of -1 becomes 0, and 99 in a list of three becomes 3. Since siblings show in
    // reverse, index 0 puts the node last on screen.
    const int at = std::clamp(index, 0, int(list.size()));
    node->parent = parent;
    node->view = view;
    TNode* raw = node.get();
    list.insert(list.begin() + at, std::move(node));
    return raw;
}

} // namespace

// Layout shows the root's children at depth 0 and gives the root no row. It starts expanded
// because fillShown enters only expanded nodes.
OutlineModel::OutlineModel() {
    m_root.children = std::make_unique<TNode::List>();
    m_root.expanded = 1;
}

TNode* OutlineModel::AddBranch(TNode* parent, std::unique_ptr<TNode> node, TNodeView* view,
                               int index) {
    if (node)
        node->children = std::make_unique<TNode::List>();
    return attach(m_root, parent, std::move(node), view, index);
}

TNode* OutlineModel::AddLeaf(TNode* parent, std::unique_ptr<TNode> node, TNodeView* view,
                             int index) {
    return attach(m_root, parent, std::move(node), view, index);
}

// With a list [A, B] where B is expanded and holds [x, y], the rows come out as B, y, x, A.
void OutlineModel::appendVisible(TNode::List& list, int depth, std::vector<TNode*>& out) {
    // Inserting each sibling at the same row reverses them; walking the list backwards and
    // appending gives the same rows without shifting the list once per node.
    for (std::size_t i = list.size(); i-- > 0;) {
        // A rebuild of a long outline reads every node once, and where a node's children lie
        // is only known once the node has been read. Asking for the siblings a few places
        // ahead, one step further along that chain each time, keeps the walk from waiting.
        if (i >= 4)
            __builtin_prefetch(list[i - 4].get());
        if (i >= 2) {
            if (const TNode::List* ahead = list[i - 2]->children.get())
                __builtin_prefetch(ahead);
        }
        if (i >= 1) {
            const TNode::List* next = list[i - 1]->children.get();
            // The last child, because the backward walk visits it first.
            if (next && !next->empty())
                __builtin_prefetch(next->back().get());
        }
        appendShown(*list[i], depth, out);
    }
}

// A node goes in before its children, which gives the pre-order. Nodes inside a collapsed folder
// are not visited and keep their old depth until they are shown.
void OutlineModel::appendShown(TNode& node, int depth, std::vector<TNode*>& out) {
    // Leave unchanged nodes untouched, so a rebuild of a large tree only reads it.
    if (node.depth != depth)
        node.depth = std::int16_t(depth);
    out.push_back(&node);
    if (node.children && node.expanded)
        appendVisible(*node.children, depth + 1, out);
}

int OutlineModel::InsertRows(TNode::List* list, int depth, int row) {
    if (!list)
        return row;
    row = std::clamp(row, 0, RowCount());
    int inserted = 0;
    if (row == RowCount()) {
        // Appending, as every rebuild does: reuse the row list's storage.
        appendVisible(*list, depth, m_rows);
        inserted = RowCount() - row;
    } else {
        // Collected first, so the rows below move once instead of once per node.
        std::vector<TNode*> batch;
        batch.reserve(list->size());
        appendVisible(*list, depth, batch);
        m_rows.insert(m_rows.begin() + row, batch.begin(), batch.end());
        inserted = int(batch.size());
    }
    // With row 5 selected, three rows put in at 4 or 5 move the selection to 8, on the same node.
    if (m_selected >= row)
        m_selected += inserted;
    return row + int(list->size());
}

void OutlineModel::fillShown() {
    if (!m_filler)
        return;
    // The filler may add to any list, the one walked included: the folders are gathered first.
    std::vector<TNode*> folders;
    std::vector<TNode*> pending{&m_root};
    while (!pending.empty()) {
        TNode* node = pending.back();
        pending.pop_back();
        if (!node->children || !node->expanded)
            continue;
        if (node != &m_root)
            folders.push_back(node);
        for (const auto& child : *node->children) {
            if (child->children && child->expanded)
                pending.push_back(child.get());
        }
    }
    // Folders the filler adds during this loop are not told of in this pass, even if they are
    // expanded.
    for (TNode* folder : folders)
        m_filler(*folder);
}

void OutlineModel::Layout() {
    // ClearRows resets the top row to 0, so it is saved here; SetTopIndex then limits it to the
    // rows there are. Filling comes first because InsertRows reads the finished lists.
    const int top = m_top;
    fillShown();
    ClearRows();
    InsertRows(m_root.children.get(), 0, 0);
    SetTopIndex(top);
}

void OutlineModel::Expand(int row) {
    TNode* node = NodeOfRow(row);
    if (!node || node->expanded)
        return;
    if (m_filler) {
        const std::size_t atRoot = m_root.children->size();
        m_filler(*node);
        if (m_root.children->size() != atRoot) {
            // Lines were found that the walk shows elsewhere: every row is laid out again.
            node->expanded = 1;
            // Layout clears the selection, so the node is remembered and its new row looked up, -1
            // if it has none. Layout also runs the filler over the expanded folders, so the filler
            // must cope with being told of this one twice.
            TNode* selected = SelectedNode();
            Layout();
            const auto at = std::find(m_rows.begin(), m_rows.end(), selected);
            m_selected = selected && at != m_rows.end() ? int(at - m_rows.begin()) : -1;
            return;
        }
    }
    node->expanded = 1;
    InsertRows(node->children.get(), node->depth + 1, row + 1);
}

const TNode* OutlineModel::shownBefore(const TNode& node) const {
    const TNode* parent = node.parent;
    const int index = node.IndexInParent();
    if (!parent || index < 0)
        return nullptr;
    const auto& list = *parent->children;
    // Siblings show in reverse list order: the one before is the next in the list.
    if (std::size_t(index) + 1 == list.size())
        return parent == &m_root ? nullptr : parent;
    const TNode* last = list[std::size_t(index) + 1].get();
    // The front child shows last in its folder, so following front children through expanded
    // folders ends at the lowest row of that sibling.
    while (last->children && last->expanded && !last->children->empty())
        last = last->children->front().get();
    return last;
}

bool OutlineModel::ShowNewNode(TNode* node, int row) {
    if (!node || !node->parent || row < 0 || row > RowCount())
        return false;
    const TNode* parent = node->parent;
    if (parent != &m_root && !parent->expanded)
        return false;
    const TNode* before = shownBefore(*node);
    // Without a node before it, the new one must go to row 0. This also catches an expanded parent
    // inside a collapsed folder, since the node before then has no row.
    if (before ? row == 0 || m_rows[std::size_t(row) - 1] != before : row != 0)
        return false;
    std::vector<TNode*> batch;
    appendShown(*node, parent == &m_root ? 0 : parent->depth + 1, batch);
    m_rows.insert(m_rows.begin() + row, batch.begin(), batch.end());
    if (m_selected >= row)
        m_selected += int(batch.size());
    return true;
}

void OutlineModel::Collapse(int row) {
    TNode* node = NodeOfRow(row);
    if (!node)
        return;
    node->expanded = 0;
    int end = row + 1;
    // Descendants are the unbroken run of deeper rows. For depths 1, 2, 3, 2, 1 from row 0, end
    // stops at 4 and rows 1 to 3 go; a selection at row 5 becomes 2. Clearing each flag means a
    // later Expand opens one level.
    while (end < RowCount() && m_rows[end]->depth > node->depth) {
        m_rows[end]->expanded = 0;
        ++end;
    }
    if (end == row + 1)
        return;
    m_rows.erase(m_rows.begin() + row + 1, m_rows.begin() + end);
    if (m_selected > row && m_selected < end)
        m_selected = -1;
    else if (m_selected >= end)
        m_selected -= end - row - 1;
    SetTopIndex(m_top);
}

// Since -1 gives null, SelectedNode works with nothing selected.
TNode* OutlineModel::NodeOfRow(int row) const {
    if (row < 0 || row >= RowCount())
        return nullptr;
    return m_rows[row];
}

// Ownership passes to the caller, but the rows of the node and its shown descendants still point
// at it and them. Keep the result alive until those rows are gone.
std::unique_ptr<TNode> OutlineModel::DetachNodeOfRow(int row) {
    TNode* node = NodeOfRow(row);
    if (!node || !node->parent || !node->parent->children)
        return nullptr;
    TNode* parent = node->parent;
    auto& list = *parent->children;
    auto it =
        std::find_if(list.begin(), list.end(), [node](const auto& p) { return p.get() == node; });
    if (it == list.end())
        return nullptr;
    std::unique_ptr<TNode> detached = std::move(*it);
    list.erase(it);
    // Left set, the flag would make Expand return early once the folder has children again.
    if (list.empty())
        parent->expanded = 0;
    detached->parent = nullptr;
    return detached;
}

// Neither the tree nor the node's depth is touched; the depth must already fit the place, as
// Collapse finds descendants by it.
int OutlineModel::InsertRow(TNode* node, int index) {
    if (index < 0)
        index = RowCount();
    if (index > RowCount())
        return -1;
    m_rows.insert(m_rows.begin() + index, node);
    if (m_selected >= index)
        ++m_selected;
    return index;
}

int OutlineModel::DeleteRow(int index) {
    if (index < 0 || index >= RowCount())
        return -1;
    m_rows.erase(m_rows.begin() + index);
    // Deleting the selected row clears the selection instead of passing it to a neighbour.
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    SetTopIndex(m_top);
    return RowCount();
}

void OutlineModel::ClearRows() {
    m_rows.clear();
    m_selected = -1;
    m_top = 0;
}

bool OutlineModel::SetSelIndex(int row) {
    m_selected = (row >= 0 && row < RowCount()) ? row : -1;
    return m_selected >= 0;
}

void OutlineModel::SetTopIndex(int row) {
    // The inner max keeps the upper bound at 0 for an empty list, where clamp would otherwise get
    // a range from 0 to -1.
    m_top = std::clamp(row, 0, std::max(0, RowCount() - 1));
}
