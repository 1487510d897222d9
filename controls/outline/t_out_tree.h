#pragma once

#include "controls/outline/core/outline_model.h"
#include "controls/outline/t_node_view.h"
#include "controls/rows/t_row_list.h"

#include <QFont>
#include <memory>
#include <vector>

// An outline control: the expanded part of a tree of TNodes shown as a list of rows of varying
// height, each measured and drawn by its node's view. Double-clicking a folder expands or
// collapses it, as Right and Left (or + and -) do for the selected one. It owns the tree, the
// views and its font.
//
// Like a list, it tells its owner about selection changes and double-clicks the user makes
// (selectionChanged, doubleClicked); selecting a row from code does not notify.
class TOutTree : public TRowList {
    Q_OBJECT
public:
    static constexpr int DefaultIndent = 15;

    explicit TOutTree(QWidget* parent = nullptr);
    ~TOutTree() override;

    // Runs SetupWindow once; the first show does it for a control nobody created explicitly.
    void Create();
    bool IsSetUp() const { return m_setUp; }

    // The tree. A null parent means the root. See OutlineModel for the rules.
    TNode* AddBranch(TNode* parent, std::unique_ptr<TNode> node, TNodeView* view, int index);
    TNode* AddLeaf(TNode* parent, std::unique_ptr<TNode> node, TNodeView* view, int index);
    TNode& Root() { return m_model.Root(); }
    // Rebuilds every row without flicker, keeping the top row.
    void Layout();
    void Expand(int row);
    void Collapse(int row);
    // See OutlineModel.
    void SetFiller(OutlineModel::Filler filler) { m_model.SetFiller(std::move(filler)); }
    bool ShowNewNode(TNode* node, int row);
    TNode* NodeOfRow(int row) const { return m_model.NodeOfRow(row); }
    TNode* SelectedNode() const { return m_model.SelectedNode(); }
    std::unique_ptr<TNode> DetachNodeOfRow(int row);
    TNodeView* AddView(std::unique_ptr<TNodeView> view);

    // The row list.
    int InsertRow(TNode* node, int index);
    int DeleteRow(int index);
    int GetCount() const { return m_model.RowCount(); }
    int RowCount() const override { return m_model.RowCount(); }
    int GetSelIndex() const { return m_model.SelIndex(); }
    bool SetSelIndex(int row);
    void ClearRows();

    int Indent() const { return m_indent; }
    const QFont& TreeFont() const { return m_font; }
    // Replaces the control's font; rows are measured again.
    void SetTreeFont(const QFont& font);
    // Height of a row as its view measures it; the font height when it has no view.
    int RowHeight(int row) const override;

signals:
    void selectionChanged(int row);
    void doubleClicked(int row);

protected:
    // The control's own set-up (nothing yet); owners override it for theirs, calling this
    // first.
    virtual void SetupWindow() {}
    void showEvent(QShowEvent* event) override;

    // A double-click on a folder expands or collapses it; leaves ignore it.
    virtual void DoubleClick();

    int TopRow() const override { return m_model.TopIndex(); }
    void StoreTopRow(int row) override { m_model.SetTopIndex(row); }
    bool IsRowSelected(int row) const override { return row == m_model.SelIndex(); }
    int CaretRow() const override { return m_model.SelIndex(); }
    void PaintRow(QPainter& painter, const TRowPaint& row) override;
    void KeyMovedTo(int row, Qt::KeyboardModifiers modifiers) override;
    void RowPressed(int row, QMouseEvent* event) override;
    void RowDoubleClicked(int row, QMouseEvent* event) override;
    int HorizontalStep() const override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Right and + expand the selected folder, Left and - collapse it; Right on an open folder
    // goes to its first line and Left on a closed one or a leaf to its parent. Right on a leaf
    // and Left at the top scroll sideways.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectByUser(int row);
    // The row of the selected node's parent, or -1 for a node at the top.
    int parentRow() const;

    OutlineModel m_model;
    std::vector<std::unique_ptr<TNodeView>> m_views;
    QFont m_font;
    int m_fontHeight = 0; // rows are measured often: the font's height is kept
    int m_indent = DefaultIndent;
    bool m_setUp = false;
};
