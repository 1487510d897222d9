/*
 * Helpers that other log tests share: a check of stored totals, a text outline of a node tree and
 * a quick way to build a record. The totals check makes one pass over the records in key order and
 * keeps a running sum for the open day and one for the open heading. It compares a sum with its
 * record once a later record, or the end of the map, shows that nothing more belongs to it.
 */
#include "tests/log/log_fixture.h"

#include "base/c_format.h"
#include "base/text_fields.h"
#include "log/core/log_keys.h"
#include "log/core/t_zeba_node.h"

#include <cmath>
#include <cstring>

namespace {

// The sums are long, so adding many 16-bit grams and kcal values doesn't wrap the way a record's
// own field would.
struct Sum {
    long grams = 0;
    long kcal = 0;
    double fat = 0, carb = 0, protein = 0;
    void Add(const LogRecord& r) {
        grams += r.grams;
        kcal += r.kcal;
        fat += r.fat;
        carb += r.carb;
        protein += r.protein;
    }
    // Whole numbers must agree exactly. Fat, carb and protein may differ by less than 1e-6, since
    // repeated additions in floating point leave small errors.
    bool Matches(const LogRecord& r) const {
        return grams == r.grams && kcal == r.kcal && std::fabs(fat - r.fat) < 1e-6 &&
               std::fabs(carb - r.carb) < 1e-6 && std::fabs(protein - r.protein) < 1e-6;
    }
};

void AddLines(const TNode& node, int depth, std::vector<std::string>& out) {
    // A null child list marks a leaf and ends the recursion.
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

// Returns an empty text when all totals agree, otherwise the first mismatch found. It relies on
// the map's ascending stamps: a day comes before its headings, and a heading before its entries.
std::string TotalsMismatch(const std::map<int64_t, LogRecord>& records) {
    const LogRecord* day = nullptr;
    const LogRecord* heading = nullptr;
    Sum daySum, headingSum;
    std::string problem;
    auto closeHeading = [&] {
        if (heading && problem.empty() && !headingSum.Matches(*heading))
            problem = CFormat("heading %lld", static_cast<long long>(heading->FDateTime));
        heading = nullptr;
        headingSum = {};
    };
    auto closeDay = [&] {
        // The heading still open belongs to this day, so it is checked first and its mismatch is
        // the one reported.
        closeHeading();
        if (day && problem.empty() && !daySum.Matches(*day))
            problem = CFormat("day %lld", static_cast<long long>(day->FDateTime));
        day = nullptr;
        daySum = {};
    };
    for (const auto& [stamp, r] : records) {
        if (r.level == kLevelDay) {
            closeDay();
            day = &r;
        } else if (r.level == kLevelHeading) {
            closeHeading();
            heading = &r;
            // The day counts the heading's own total, so entries below the heading must not be
            // added to the day again.
            daySum.Add(r);
        } else if (IsEntryLevel(r.level)) {
            // An entry that comes before the day's first heading lies directly under the day.
            if (heading)
                headingSum.Add(r);
            else
                daySum.Add(r);
        }
    }
    // No later record closes the last day, so it is closed here.
    closeDay();
    return problem;
}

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
