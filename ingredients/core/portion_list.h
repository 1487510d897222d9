#pragma once

#include <array>
#include <string>
#include <string_view>

// The five portion sizes of an ingredient, in the order of its category's descriptions.
using PortionSizes = std::array<std::string, 5>;

// How the sizes are separated when written: "," when an ingredient is modified, " ," when
// one is inserted. Both occur in stored data. A modify writes an empty size as one blank
// before its comma, as an insert does, since readers skip empty pieces and the sizes after it
// would otherwise move up a place.
enum class PortionSeparator { Modify, Insert };

// The sizes of a portion list text: pieces between commas, empty pieces skipped, given in
// order to portions 1 to 5; further pieces are ignored and missing ones stay empty. As no
// piece is empty, an empty size means the list has no piece for that portion.
PortionSizes ReadPortionList(std::string_view text);

// The portion list text of five sizes, each followed by the separator.
std::string WritePortionList(const PortionSizes& sizes, PortionSeparator separator);
