#pragma once

#include "controls/outline/core/t_node.h"

#include <cstdint>
#include <string>
#include <utility>

// A line of the log outline: its row text and the key of its record. Two nodes are the same
// line when their keys are equal.
class TZebaNode : public TNode {
public:
    TZebaNode(std::string rowText, int64_t stamp) : text(std::move(rowText)), FDateTime(stamp) {}

    bool operator==(const TZebaNode& other) const { return FDateTime == other.FDateTime; }

    std::string text;
    int64_t FDateTime = 0;
};
