/*
 * Decides for each report column whether it is right-aligned, by testing the text of its cells.
 */
#include "print/core/food_list.h"

#include <cstdlib>

namespace {

bool IsNumber(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ')
        ++begin;
    if (*begin == '\0')
        return false;
    char* end = nullptr;
    std::strtod(begin, &end);
    while (end && *end == ' ')
        ++end;
    // The number must take up the whole cell apart from blanks: " 12.5 " passes, "12 g" does not.
    return end && end != begin && *end == '\0';
}

} // namespace

void AlignNumberColumns(FoodListReport& report) {
    for (std::size_t c = 0; c < report.columns.size(); ++c) {
        bool numbers = false;
        bool others = false;
        for (const std::vector<std::string>& row : report.rows) {
            if (c >= row.size() || row[c].find_first_not_of(' ') == std::string::npos)
                continue;
            (IsNumber(row[c]) ? numbers : others) = true;
        }
        // Short rows and blank cells have no say, so a column with nothing filled in stays
        // left-aligned.
        report.columns[c].alignRight = numbers && !others;
    }
}
