/*
 * Turns a portion list text into five strings, filled from the front, and back into a text of five
 * pieces.
 */
#include "ingredients/core/portion_list.h"

#include "base/text_fields.h"

PortionSizes ReadPortionList(std::string_view text) {
    PortionSizes sizes;
    const std::vector<std::string> pieces = SplitAtCommas(text);
    for (std::size_t i = 0; i < sizes.size() && i < pieces.size(); ++i)
        sizes[i] = pieces[i];
    return sizes;
}

std::string WritePortionList(const PortionSizes& sizes, PortionSeparator separator) {
    const char* sep = separator == PortionSeparator::Modify ? "," : " ,";
    std::string text;
    // With Modify, the sizes 50, empty and 100 start the text "50, ,100,".
    for (const std::string& size : sizes)
        text += size.empty() ? std::string(" ,") : size + sep;
    return text;
}
