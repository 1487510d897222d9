/*
 * Recomputes the totals of a log from its records and compares them with the stored ones. One pass
 * in key order is enough, because a day or heading comes before its parts: its sum stays open
 * until the next record of its level or the end closes and compares it. Only the first mismatch is
 * kept.
 */
#include "tests/support/log_totals_check.h"

#include "base/c_format.h"
#include "base/text_fields.h"

#include <cmath>
#include <sstream>

namespace {

struct Vitae {
    std::map<std::string, double> amounts;
    // A sign of -1 takes amounts away again. An item without both a code and a number is skipped.
    void Add(const char* text, double sign) {
        for (const std::string& item : SplitAtCommas(text)) {
            std::istringstream in(item);
            std::string code;
            double amount = 0;
            if (in >> code >> amount)
                amounts[code] += sign * amount;
        }
    }
};

struct Sum {
    long grams = 0, kcal = 0;
    double fat = 0, carb = 0, protein = 0;
    Vitae vitae;
    int parts = 0;
    void Add(const LogRecord& r) {
        grams += r.grams;
        kcal += r.kcal;
        fat += r.fat;
        carb += r.carb;
        protein += r.protein;
        vitae.Add(r.vitae, 1);
        ++parts;
    }
    // Vitae are kept to two decimals: each part may be half a hundredth off.
    std::string Mismatch(const LogRecord& total, TotalsCheck check) const {
        const double tolerance = 1e-6;
        if (grams != total.grams || kcal != total.kcal || std::fabs(fat - total.fat) > tolerance ||
            std::fabs(carb - total.carb) > tolerance ||
            std::fabs(protein - total.protein) > tolerance)
            return CFormat("totals of %lld are %d g %d kcal %g/%g/%g, the sums %ld g %ld kcal "
                           "%g/%g/%g",
                           static_cast<long long>(total.FDateTime), total.grams, total.kcal,
                           total.fat, total.carb, total.protein, grams, kcal, fat, carb, protein);
        if (check == TotalsCheck::WithoutVitae)
            return {};
        // Subtracting the stored vitae leaves each code's error; a code found only in the total
        // shows up as a negative amount.
        Vitae difference = vitae;
        difference.Add(total.vitae, -1);
        for (const auto& [code, amount] : difference.amounts) {
            // The total's own rounding counts as one more part: three parts allow 0.005 * 4 =
            // 0.02.
            if (std::fabs(amount) > 0.005 * (parts + 1) + 1e-9)
                return CFormat("vitae %s of %lld are off by %g", code.c_str(),
                               static_cast<long long>(total.FDateTime), amount);
        }
        return {};
    }
};

} // namespace

std::string TotalsMismatch(const std::map<int64_t, LogRecord>& records, TotalsCheck check) {
    const LogRecord* day = nullptr;
    const LogRecord* heading = nullptr;
    Sum daySum, headingSum;
    std::string problem;
    auto closeHeading = [&] {
        if (heading && problem.empty())
            problem = headingSum.Mismatch(*heading, check);
        heading = nullptr;
        headingSum = {};
    };
    // The last heading is compared before its day, so its mismatch is the one told.
    auto closeDay = [&] {
        closeHeading();
        if (day && problem.empty())
            problem = daySum.Mismatch(*day, check);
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
            // Entries below a heading go into the heading's sum alone, so the day counts them
            // once, through these totals.
            daySum.Add(r);
        } else if (IsEntryLevel(r.level)) {
            (heading ? headingSum : daySum).Add(r);
        }
    }
    closeDay();
    return problem;
}
