#pragma once

#include "controls/outline/core/t_node.h"

#include <cstdint>
#include <string>
#include <utility>

// A line of the log outline: the key of its record and its row text. Two nodes are the same
// line when their keys are equal.
//
// The row text is made when it is first wanted (LogBook::RowText), so a day nobody looked at
// holds none; an empty text means not made yet. A day whose headings and entries have not
// been read yet is `unread` and has an empty children list until it is shown or an action
// needs what lies under it.
class TZebaNode : public TNode {
public:
    TZebaNode(std::string rowText, int64_t stamp) : text(std::move(rowText)), FDateTime(stamp) {}

    bool operator==(const TZebaNode& other) const { return FDateTime == other.FDateTime; }

    mutable std::string text;
    int64_t FDateTime = 0;
    bool unread = false;
};
