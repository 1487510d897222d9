/*
 * Turns a log's outline into text lines for tests to compare, and builds the records that go into
 * a log. OutlineLines first has the book read the lines of every day, then walks the tree from the
 * root, parents before their children.
 */
#include "tests/support/log_fixture.h"

#include "base/c_format.h"
#include "base/text_fields.h"
#include "log/core/log_keys.h"
#include "log/core/t_zeba_node.h"

#include <cmath>
#include <cstring>

namespace {

// The node passed in gets no line of its own, so the root stays out of the text and the days start
// without indent; at depth 2 a row has four blanks before it.
void AddLines(LogBook& book, const TNode& node, int depth, std::vector<std::string>& out) {
    if (!node.children)
        return;
    // Rows show a list's last entry first.
    for (auto it = node.children->rbegin(); it != node.children->rend(); ++it) {
        out.push_back(std::string(std::size_t(depth) * 2, ' ') +
                      book.RowText(static_cast<const TZebaNode&>(**it)));
        AddLines(book, **it, depth + 1, out);
    }
}

} // namespace

std::vector<std::string> OutlineLines(LogBook& book) {
    TNode& root = book.Outline().Root();
    for (const auto& day : *root.children)
        book.ReadLines(*day);
    std::vector<std::string> lines;
    AddLines(book, root, 0, lines);
    return lines;
}

void ExpandAllNodes(TNode& node) {
    if (!node.children)
        return;
    node.expanded = 1;
    for (auto& child : *node.children)
        ExpandAllNodes(*child);
}

LogRecord Line(int64_t stamp, int16_t level, const char* name, int16_t grams, int16_t kcal,
               double fat, double carb, double protein, const char* vitae) {
    LogRecord r;
    r.FDateTime = stamp;
    r.level = level;
    CopyToField(r.name, name);
    r.grams = grams;
    r.kcal = kcal;
    r.fat = fat;
    r.carb = carb;
    r.protein = protein;
    CopyToField(r.vitae, vitae);
    return r;
}
