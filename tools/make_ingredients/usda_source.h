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
constexpr int kShortDescription = 2; // the release's own name, at most 60 characters
constexpr int kWater = 3;
constexpr int kEnergy = 4;
constexpr int kProtein = 5;
constexpr int kFat = 6;
constexpr int kAsh = 7;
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

// The grams of alcohol per 100 g as text ("33.4"), or the empty text for a food without. The
// release's ABBREV.txt has no field of its own for it: its carbohydrate is "by difference",
// 100 g less water, protein, fat, ash and alcohol, so alcohol is what the five leave of 100 g,
// where that is at least 2 g and the food's energy has room for it at about 7 kcal a gram
// (other foods leave up to 2 g to rounding, or fibre and acids that carry no such energy).
std::string AlcoholText(const UsdaFood& food);

} // namespace zeba::data
