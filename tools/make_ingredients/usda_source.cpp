/*
 * Reads the release's three text files into one UsdaRelease and works out amounts from a food's
 * nutrient fields. FOOD_DES.txt must be read first: it creates the foods and the index by food
 * number against which the lines of ABBREV.txt and WEIGHT.txt are matched. Each line is split into
 * fields and checked before anything of it is stored, and the first fault ends the reading with a
 * SourceError that says where it is. Nutrient amounts stay as text in the food, so that an empty
 * field can still be told from a zero when the alcohol is worked out.
 */
#include "tools/make_ingredients/usda_source.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <unordered_map>

namespace zeba::data {

namespace {

std::string Where(const std::string& file, int line) {
    return file + ":" + std::to_string(line) + ": ";
}

// Takes digits with at most one point, so "12", ".5" and "5." pass, while a sign, an exponent, a
// lone "." or an empty text does not.
bool IsDecimal(const std::string& text) {
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// An empty text passes for length 0, so a caller that passes the text's own size must rule out the
// empty one itself.
bool IsDigits(const std::string& text, std::size_t length) {
    if (text.size() != length) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// An empty field reads as 0, the same as a written zero; callers that must tell them apart look at
// the text. std::from_chars reads a point as the decimal mark whatever the locale.
double ToDouble(const std::string& text) {
    double value = 0;
    if (!text.empty()) {
        std::from_chars(text.data(), text.data() + text.size(), value);
    }
    return value;
}

// Reads a release file line by line, handing each line's fields to `take`.
template <typename Take>
void ReadLines(const std::filesystem::path& path, std::size_t fields, Take take) {
    const std::string file = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw SourceError(file + ": cannot open the file (" + std::strerror(errno) + ")");
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The file is opened in binary, so the carriage return of a CRLF line end is still there
        // and would otherwise become part of the last field.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        take(SplitSourceLine(line, fields, file, number), number);
    }
    // std::getline also ends the loop on a failed read; without this test a file cut short by one
    // would pass as complete.
    if (in.bad()) {
        throw SourceError(file + ": read error after line " + std::to_string(number));
    }
    if (number == 0) {
        throw SourceError(file + ": the file is empty");
    }
}

// Checks the fields of one line, counted from 1 as in the messages. It keeps a reference to the
// fields, so they must outlive it and may be moved away only after the last check.
class LineChecker {
public:
    LineChecker(const std::string& file, int line, const std::vector<std::string>& fields)
        : m_file(file), m_line(line), m_fields(fields) {}

    void Number(std::size_t field, const char* name, bool required = false) const {
        const std::string& text = m_fields[field - 1];
        // An empty field fails only where a number is required; any other text must be a decimal.
        if (text.empty() ? required : !IsDecimal(text)) {
            Fail(field, name, "is not a number");
        }
    }
    void Digits(std::size_t field, const char* name, std::size_t length) const {
        if (!IsDigits(m_fields[field - 1], length)) {
            Fail(field, name, "is not a " + std::to_string(length) + "-digit code");
        }
    }
    void Text(std::size_t field, const char* name) const {
        if (m_fields[field - 1].empty()) {
            Fail(field, name, "is empty");
        }
    }
    // Never returns, so the code after a failed check may rely on what was checked, such as a food
    // number having been found.
    [[noreturn]] void Fail(std::size_t field, const char* name, const std::string& why) const {
        throw SourceError(Where(m_file, m_line) + "field " + std::to_string(field) + " (" + name +
                          ") " + why + ": \"" + m_fields[field - 1] + "\"");
    }

private:
    std::string m_file;
    int m_line;
    const std::vector<std::string>& m_fields;
};

} // namespace

// Splits at each '^' and takes the '~' marks off text fields: "~01001~^~BUTTER~^15.87" gives
// 01001, BUTTER and 15.87. A '^' at the end of the line adds an empty last field, and an empty
// line counts as one empty field.
std::vector<std::string> SplitSourceLine(const std::string& line, std::size_t expectedFields,
                                         const std::string& file, int lineNumber) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find('^', start);
        std::string field =
            line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Splitting comes before unmarking, so a '^' inside a marked text leaves a half such as
        // "~a", which is refused here. The size test keeps a lone '~' from passing as both its own
        // opening and closing mark.
        if (!field.empty() && field.front() == '~') {
            if (field.size() < 2 || field.back() != '~') {
                throw SourceError(Where(file, lineNumber) + "field " +
                                  std::to_string(fields.size() + 1) +
                                  " has an unbalanced text mark '~'");
            }
            field = field.substr(1, field.size() - 2);
        }
        if (field.find('~') != std::string::npos) {
            throw SourceError(Where(file, lineNumber) + "field " +
                              std::to_string(fields.size() + 1) + " has a stray text mark '~'");
        }
        fields.push_back(std::move(field));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    if (fields.size() != expectedFields) {
        throw SourceError(Where(file, lineNumber) + "expected " + std::to_string(expectedFields) +
                          " fields separated by '^', found " + std::to_string(fields.size()));
    }
    return fields;
}

UsdaRelease ReadUsdaRelease(const std::filesystem::path& folder) {
    UsdaRelease release;
    // Holds positions, not pointers, because release.foods may move its elements as it grows.
    std::unordered_map<std::string, std::size_t> byNdb;

    const auto descPath = folder / "FOOD_DES.txt";
    ReadLines(descPath, 14, [&](std::vector<std::string> f, int line) {
        const LineChecker check(descPath.string(), line, f);
        check.Digits(1, "NDB_No", 5);
        check.Digits(2, "FdGrp_Cd", 4);
        check.Text(3, "Long_Desc");
        check.Number(9, "Refuse");
        for (std::size_t i = 11; i <= 14; ++i) {
            check.Number(i, "conversion factor");
        }
        // The size before the push_back below is the index this food is about to get.
        if (!byNdb.emplace(f[0], release.foods.size()).second) {
            check.Fail(1, "NDB_No", "repeats an earlier food");
        }
        release.foods.push_back(UsdaFood{f[0], f[1], f[2], {}, Where(descPath.string(), line), {}});
    });

    const auto abbrevPath = folder / "ABBREV.txt";
    ReadLines(abbrevPath, abbrev::kFieldCount, [&](std::vector<std::string> f, int line) {
        const LineChecker check(abbrevPath.string(), line, f);
        check.Digits(1, "NDB_No", 5);
        for (std::size_t i = 3; i <= 47; ++i) {
            check.Number(i, "nutrient amount");
        }
        check.Number(49, "GmWt_2");
        check.Number(51, "Refuse_Pct");
        const auto found = byNdb.find(f[0]);
        if (found == byNdb.end()) {
            check.Fail(1, "NDB_No", "is not in FOOD_DES.txt");
        }
        UsdaFood& food = release.foods[found->second];
        // A stored line has all its fields, so a filled list means this food already had one.
        if (!food.abbrev.empty()) {
            check.Fail(1, "NDB_No", "repeats an earlier food");
        }
        food.abbrev = std::move(f);
        food.abbrevWhere = Where(abbrevPath.string(), line);
    });
    // After this loop every food has its nutrient fields, which AbbrevNumber and AlcoholText need
    // for their at() calls.
    for (std::size_t i = 0; i < release.foods.size(); ++i) {
        if (release.foods[i].abbrev.empty()) {
            throw SourceError(release.foods[i].descWhere + "food " + release.foods[i].ndb +
                              " has no line in ABBREV.txt");
        }
    }

    const auto weightPath = folder / "WEIGHT.txt";
    ReadLines(weightPath, 7, [&](std::vector<std::string> f, int line) {
        const LineChecker check(weightPath.string(), line, f);
        check.Digits(1, "NDB_No", 5);
        if (!byNdb.contains(f[0])) {
            check.Fail(1, "NDB_No", "is not in FOOD_DES.txt");
        }
        // At most four digits, so std::stoi below can neither fail nor overflow.
        if (f[1].empty() || f[1].size() > 4 || !IsDigits(f[1], f[1].size())) {
            check.Fail(2, "Seq", "is not a sequence number");
        }
        check.Number(3, "Amount", true);
        check.Text(4, "Msre_Desc");
        check.Number(5, "Gm_Wgt", true);
        check.Number(6, "Num_Data_Pts");
        check.Number(7, "Std_Dev");
        const double amount = ToDouble(f[2]);
        // "0" passes as a number, but a portion's grams are divided by this amount.
        if (!(amount > 0)) {
            check.Fail(3, "Amount", "is not greater than 0");
        }
        release.measures.push_back(
            UsdaMeasure{f[0], std::stoi(f[1]), amount, f[3], ToDouble(f[4])});
    });
    return release;
}

// `field` counts from 1; an empty field gives 0.
double AbbrevNumber(const UsdaFood& food, int field) {
    return ToDouble(food.abbrev.at(field - 1));
}

namespace {

// A field of at most two decimals in hundredths; no value for an empty or other field.
std::optional<long> Hundredths(const std::string& text) {
    // Whole hundredths keep the subtraction in AlcoholText exact. The fraction is padded to two
    // digits and joined on: "15.87" gives 1587, "5.1" gives 510 and "5" gives 500.
    if (text.empty()) {
        return std::nullopt;
    }
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (fraction.size() > 2) {
        return std::nullopt;
    }
    fraction.resize(2, '0');
    digits += fraction;
    long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Takes what water, protein, fat, ash and carbohydrate leave of 100 g as alcohol, if the energy
// bears it out. With 86.5, 0.07, 0, 0.28 and 2.72 g, 1043 hundredths remain; at 85 kcal, less
// 11.16 for protein and carbohydrate, that is about 7.08 kcal per gram, so the text is "10.43".
std::string AlcoholText(const UsdaFood& food) {
    long rest = 100 * 100;
    for (int field :
         {abbrev::kWater, abbrev::kProtein, abbrev::kFat, abbrev::kAsh, abbrev::kCarbohydrate}) {
        const std::optional<long> amount = Hundredths(food.abbrev.at(field - 1));
        // An amount not given cannot count as 0, since its weight would then pass for alcohol.
        if (!amount) {
            return {};
        }
        rest -= *amount;
    }
    // Less than 2 g left gives no text; this also keeps the division below from a zero or negative
    // divisor.
    if (rest < 200) {
        return {};
    }
    const double alcohol = static_cast<double>(rest) / 100;
    const double energy = AbbrevNumber(food, abbrev::kEnergy);
    const double others = 4 * AbbrevNumber(food, abbrev::kProtein) +
                          9 * AbbrevNumber(food, abbrev::kFat) +
                          4 * AbbrevNumber(food, abbrev::kCarbohydrate);
    const double perGram = (energy - others) / alcohol;
    // Alcohol gives about 7 kcal per gram, so a remainder well off that is not taken for it.
    if (perGram < 6 || perGram > 8.4) {
        return {};
    }
    std::string text = std::to_string(rest / 100) + "." + std::to_string(rest / 10 % 10) +
                       std::to_string(rest % 10);
    // The point stops the loop, so 2000 hundredths become "20.00", then "20." and at last "20",
    // keeping the zero of the whole number.
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

} // namespace zeba::data
