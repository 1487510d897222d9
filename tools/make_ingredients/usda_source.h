#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zeba::data {

// A source file that is missing or malformed; the message names the file and the line.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One food of the release: its description and its row of ABBREV.txt, the nutrient
// amounts kept as the text of the source so that they can be shipped as they stand.
struct UsdaFood {
    std::string ndb;                 // 5-digit food number
    std::string group;               // 4-digit food group code
    std::string longDesc;            // mixed case
    std::vector<std::string> abbrev; // the 51 fields of ABBREV.txt, text marks removed
    std::string descWhere;           // "file:line: " of its FOOD_DES.txt line, to begin messages
    std::string abbrevWhere;         // "file:line: " of its ABBREV.txt line
};

// One household measure of WEIGHT.txt.
struct UsdaMeasure {
    std::string ndb;
    int seq = 0;
    double amount = 0; // how many of the measure
    std::string description;
    double grams = 0; // of amount times the measure
};

// The fields of ABBREV.txt used by name (numbers from 1, as the release documents them).
namespace abbrev {
constexpr int kFieldCount = 51;
constexpr int kProtein = 5;
constexpr int kFat = 6;
constexpr int kCarbohydrate = 8;
} // namespace abbrev

struct UsdaRelease {
    std::vector<UsdaFood> foods;       // in the order of FOOD_DES.txt
    std::vector<UsdaMeasure> measures; // in the order of WEIGHT.txt
};

// Splits one line of a release file into its fields: separated by '^', text fields enclosed
// in '~'. Throws SourceError naming file and line when the field count is not as expected or
// a text mark is unbalanced.
std::vector<std::string> SplitSourceLine(const std::string& line, std::size_t expectedFields,
                                         const std::string& file, int lineNumber);

// Reads ABBREV.txt, FOOD_DES.txt and WEIGHT.txt from one folder, checking every line.
UsdaRelease ReadUsdaRelease(const std::filesystem::path& folder);

// The number in field `field` (from 1) of a food's ABBREV.txt row; an empty field gives 0.
double AbbrevNumber(const UsdaFood& food, int field);

} // namespace zeba::data
