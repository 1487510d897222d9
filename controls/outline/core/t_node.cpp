/*
 * Finds a node's place among its siblings by comparing addresses in the list its parent owns, so a
 * set parent pointer must still be valid.
 */
#include "controls/outline/core/t_node.h"

TNode::~TNode() = default;

int TNode::IndexInParent() const {
    if (!parent || !parent->children)
        return -1;
    const auto& list = *parent->children;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this)
            return int(i);
    }
    return -1;
}

bool TNode::IsFirstInParent() const {
    return parent && parent->children && !parent->children->empty() &&
           parent->children->front().get() == this;
}
