#pragma once

#include "controls/outline/core/outline_model.h"
#include "log/core/t_zeba_node.h"

#include <memory>

// The outline the log's actions work on: the tree of TZebaNodes and the rows that show it.
// The log window gives its outline control; code without windows (benchmarks, trials) gives
// a bare OutlineModel through ModelLogOutline.
class LogOutline {
public:
    virtual ~LogOutline() = default;

    virtual TNode& Root() = 0;
    virtual TZebaNode* AddBranch(TNode* parent, std::unique_ptr<TZebaNode> node, int index) = 0;
    virtual TZebaNode* AddLeaf(TNode* parent, std::unique_ptr<TZebaNode> node, int index) = 0;
    // Rebuilds every row from the tree; the selection is cleared.
    virtual void Layout() = 0;
    // See OutlineModel::SetFiller and ShowNewNode.
    virtual void SetFiller(OutlineModel::Filler filler) = 0;
    virtual bool ShowNewNode(TNode* node, int row) = 0;
    virtual void Expand(int row) = 0;
    virtual void Collapse(int row) = 0;
    virtual TNode* NodeOfRow(int row) const = 0;
    virtual std::unique_ptr<TNode> DetachNodeOfRow(int row) = 0;
    virtual int DeleteRow(int row) = 0;
    virtual int RowCount() const = 0;
    virtual int SelIndex() const = 0;
    virtual bool SetSelIndex(int row) = 0;
    // Removes every row and every node.
    virtual void Clear() = 0;
    // Row texts changed in place.
    virtual void Repaint() {}
};

class ModelLogOutline : public LogOutline {
public:
    OutlineModel& Model() { return m_model; }

    TNode& Root() override { return m_model.Root(); }
    TZebaNode* AddBranch(TNode* parent, std::unique_ptr<TZebaNode> node, int index) override;
    TZebaNode* AddLeaf(TNode* parent, std::unique_ptr<TZebaNode> node, int index) override;
    void Layout() override { m_model.Layout(); }
    void SetFiller(OutlineModel::Filler filler) override { m_model.SetFiller(std::move(filler)); }
    bool ShowNewNode(TNode* node, int row) override { return m_model.ShowNewNode(node, row); }
    void Expand(int row) override { m_model.Expand(row); }
    void Collapse(int row) override { m_model.Collapse(row); }
    TNode* NodeOfRow(int row) const override { return m_model.NodeOfRow(row); }
    std::unique_ptr<TNode> DetachNodeOfRow(int row) override {
        return m_model.DetachNodeOfRow(row);
    }
    int DeleteRow(int row) override { return m_model.DeleteRow(row); }
    int RowCount() const override { return m_model.RowCount(); }
    int SelIndex() const override { return m_model.SelIndex(); }
    bool SetSelIndex(int row) override { return m_model.SetSelIndex(row); }
    void Clear() override;

private:
    OutlineModel m_model;
};
