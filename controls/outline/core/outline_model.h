#pragma once

#include "controls/outline/core/t_node.h"

#include <functional>
#include <memory>
#include <vector>

// The tree of an outline control and the rows that show its expanded part.
//
// Rows are the pre-order walk of the expanded part of the tree, with the siblings of every
// list in reverse list order (the last entry first); a node's rows follow its own row. The
// model keeps the row list of a single-selection list: a selected row and a top row.
class OutlineModel {
public:
    OutlineModel();

    TNode& Root() { return m_root; }
    const TNode& Root() const { return m_root; }

    // Puts `node` into `parent`'s children list at `index` (clamped to the list), creating the
    // parent's list if it has none; a null parent means the root. A branch gets a new, empty
    // children list. The rows are not touched.
    TNode* AddBranch(TNode* parent, std::unique_ptr<TNode> node, TNodeView* view, int index);
    TNode* AddLeaf(TNode* parent, std::unique_ptr<TNode> node, TNodeView* view, int index);

    // Told of every folder whose children are about to be shown (by Expand, or by a rebuild that
    // shows an expanded folder), before they are: an owner that reads a folder's children only
    // when they are wanted puts them in then. It may add nodes anywhere in the tree, never
    // remove one.
    using Filler = std::function<void(TNode& folder)>;
    void SetFiller(Filler filler) { m_filler = std::move(filler); }

    // Inserts rows for `list` and its expanded descendants at `row`, setting their depths.
    // Gives back `row` plus the number of nodes in `list` (descendants not counted).
    int InsertRows(TNode::List* list, int depth, int row);

    // Rebuilds every row from the tree, keeping the top row. The selection is cleared.
    void Layout();
    // Shows the children of the row's node below it; nothing for an already expanded node.
    void Expand(int row);
    // Hides every row below the row's node, clearing the expanded flag of each.
    void Collapse(int row);

    // Shows a node just put into a folder whose rows are shown, with its expanded descendants,
    // at `row`, leaving every other row as it is: what a rebuild would give when `row` is where
    // the walk puts the node. False, and nothing changed, when the row above `row` is not the
    // one the walk shows before the node, or the folder is not shown.
    bool ShowNewNode(TNode* node, int row);

    TNode* NodeOfRow(int row) const;
    TNode* SelectedNode() const { return NodeOfRow(m_selected); }

    // Takes the row's node out of its parent's list; an emptied list clears the parent's
    // expanded flag. The row stays until the caller deletes it. Null for a row out of range.
    std::unique_ptr<TNode> DetachNodeOfRow(int row);

    // The row list. InsertRow gives the index used (-1 for an index beyond the end; -1 as the
    // index appends); DeleteRow gives the number of rows left, or -1 for a bad index.
    int InsertRow(TNode* node, int index);
    int DeleteRow(int index);
    int RowCount() const { return int(m_rows.size()); }
    void ClearRows();
    int SelIndex() const { return m_selected; }
    // Selects `row`; an index outside the rows clears the selection. Returns whether a row is
    // now selected.
    bool SetSelIndex(int row);
    int TopIndex() const { return m_top; }
    void SetTopIndex(int row);

private:
    void appendVisible(TNode::List& list, int depth, std::vector<TNode*>& out);
    void appendShown(TNode& node, int depth, std::vector<TNode*>& out);
    // Tells the filler of every expanded folder the rows are to show.
    void fillShown();
    // The node the walk shows last before `node`: its parent, or the last shown line of the
    // sibling before it; null for the first row.
    const TNode* shownBefore(const TNode& node) const;

    TNode m_root;
    std::vector<TNode*> m_rows;
    int m_selected = -1;
    int m_top = 0;
    Filler m_filler;
};
