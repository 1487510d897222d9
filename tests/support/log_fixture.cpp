#include "tests/support/log_fixture.h"

#include "base/c_format.h"
#include "base/text_fields.h"
#include "log/core/log_keys.h"
#include "log/core/t_zeba_node.h"

#include <cmath>
#include <cstring>

namespace {

void AddLines(const TNode& node, int depth, std::vector<std::string>& out) {
    if (!node.children)
        return;
    // Rows show a list's last entry first.
    for (auto it = node.children->rbegin(); it != node.children->rend(); ++it) {
        out.push_back(std::string(std::size_t(depth) * 2, ' ') +
                      static_cast<const TZebaNode&>(**it).text);
        AddLines(**it, depth + 1, out);
    }
}

} // namespace

std::vector<std::string> OutlineLines(const TNode& root) {
    std::vector<std::string> lines;
    AddLines(root, 0, lines);
    return lines;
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
