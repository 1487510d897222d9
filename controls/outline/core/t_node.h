#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TNodeView;

// One node of an outline tree. A node owns its children; a node with a children list, even an
// empty one, is a folder, a node without one a leaf.
class TNode {
public:
    using List = std::vector<std::unique_ptr<TNode>>;

    explicit TNode(std::int32_t value = 0) : data(value) {}
    virtual ~TNode();

    TNode(const TNode&) = delete;
    TNode& operator=(const TNode&) = delete;

    bool HasChildren() const { return children != nullptr; }
    // Position in the parent's children list, -1 without a parent.
    int IndexInParent() const;
    // Whether the node is at index 0 of its parent's list, i.e. the last of its siblings shown.
    bool IsFirstInParent() const;

    TNode* parent = nullptr;
    std::unique_ptr<List> children;
    TNodeView* view = nullptr; // not owned
    std::int16_t depth = 0;
    std::int16_t expanded = 0;
    std::int32_t data = 0;
};
