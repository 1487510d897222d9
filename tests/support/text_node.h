#pragma once

#include "controls/outline/core/t_node.h"
#include "controls/outline/t_node_view.h"

#include <QString>
#include <utility>

// An outline node that is nothing but its row text, and the view that shows it.
class TextNode : public TNode {
public:
    explicit TextNode(QString nodeText) : text(std::move(nodeText)) {}
    QString text;
};

class TextView : public TNodeView {
public:
    QString RowText(const TNode& node) const override {
        return static_cast<const TextNode&>(node).text;
    }
};
