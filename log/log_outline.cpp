/*
 * Passes new nodes to the bare model and casts the pointer it returns back to their type; clearing
 * drops the rows before their nodes.
 */
#include "log/log_outline.h"

TZebaNode* ModelLogOutline::AddBranch(TNode* parent, std::unique_ptr<TZebaNode> node, int index) {
    return static_cast<TZebaNode*>(m_model.AddBranch(parent, std::move(node), nullptr, index));
}

TZebaNode* ModelLogOutline::AddLeaf(TNode* parent, std::unique_ptr<TZebaNode> node, int index) {
    return static_cast<TZebaNode*>(m_model.AddLeaf(parent, std::move(node), nullptr, index));
}

void ModelLogOutline::Clear() {
    m_model.ClearRows();
    m_model.Root().children->clear();
}
