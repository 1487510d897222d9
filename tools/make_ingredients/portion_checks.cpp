/*
 * Names the portions a food is offered and checks them against its measures. NamePortions pairs a
 * category's units with a comma-separated list, and PortionsText and ReadPortionsText turn the
 * result into a line of text and back. FindPortionFaults reduces the measures to grams of one unit
 * and a grade of mismatch, then flags each kind of fault; operator+= sums the flags over foods.
 * ReadReportionedFoods stands apart and reads a tab-separated list.
 */
#include "tools/make_ingredients/portion_checks.h"

#include "tools/make_ingredients/portion_list.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace zeba::data {

namespace {

// A portion list holds one decimal: a portion is a measure's when it rounds alike.
bool SameGrams(double portion, double measure) {
    // Rounding to one decimal moves a value by up to 0.05; the rest allows a thousandth of the
    // measure, so 240 g is matched from about 239.71 to 240.29.
    return std::abs(portion - measure) <= 0.051 + 0.001 * measure;
}

bool IsSize(const std::string& unit) {
    return unit == "SMALL" || unit == "MEDIUM" || unit == "LARGE" || unit == "XLARGE" ||
           unit == "XSMALL" || unit == "MINI" || unit == "JUMBO";
}

struct Measured {
    std::string unit;
    double grams = 0; // of one unit
    double piece = 0; // of one piece of a bird: a half breast is one
    // The grade from MeasureMismatch: 0 is a plain measure, 1 is treated for volumes as another
    // state, 2 and 3 as a measure of a size.
    int mismatch = 0;
};

} // namespace

NamedPortions NamePortions(const FoodCategory& category, const std::string& pqList) {
    NamedPortions named{category.code, {}};
    std::istringstream pieces(pqList);
    std::size_t place = 0;
    // The place advances for a blank entry too, so later grams stay with their own units: "10,
    // ,30" fills the first and third. Reading stops after five entries.
    for (std::string piece; std::getline(pieces, piece, ',') && place < 5; ++place) {
        if (piece != " " && !category.portions[place].empty()) {
            named.grams.emplace_back(category.portions[place], std::stod(piece));
        }
    }
    return named;
}

std::string PortionsText(const NamedPortions& portions) {
    std::string text = portions.category + ":";
    for (std::size_t i = 0; i < portions.grams.size(); ++i) {
        text += (i == 0 ? " " : ", ") + portions.grams[i].first + " " +
                FormatGrams(portions.grams[i].second);
    }
    return text;
}

NamedPortions ReadPortionsText(const std::string& text, const std::string& where) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) {
        throw SourceError(where + "expected a category and its portions: " += text);
    }
    NamedPortions named{text.substr(0, colon), {}};
    std::istringstream parts(text.substr(colon + 1));
    for (std::string part; std::getline(parts, part, ',');) {
        const std::size_t first = part.find_first_not_of(' ');
        // The last blank splits unit from grams, so a unit may hold blanks itself: " FL OZ 30.5"
        // gives "FL OZ" and 30.5.
        const std::size_t blank = part.rfind(' ');
        if (first == std::string::npos || blank == std::string::npos || blank <= first) {
            throw SourceError(where + "expected a unit and its grams: " += part);
        }
        try {
            named.grams.emplace_back(part.substr(first, blank - first),
                                     std::stod(part.substr(blank + 1)));
        } catch (const std::exception&) {
            throw SourceError(where + "expected grams: " += part);
        }
    }
    return named;
}

// FindPortionFaults sets 0 or 1 for a food, so the sums count foods, not portions.
PortionFaults& operator+=(PortionFaults& sum, const PortionFaults& one) {
    sum.solidByLiquidVolume += one.solidByLiquidVolume;
    sum.otherState += one.otherState;
    sum.sizedForPlain += one.sizedForPlain;
    sum.notTheMedium += one.notTheMedium;
    sum.wholeMissed += one.wholeMissed;
    sum.yieldForPart += one.yieldForPart;
    return sum;
}

PortionFaults FindPortionFaults(const UsdaFood& food,
                                const std::vector<const UsdaMeasure*>& measures,
                                const NamedPortions& portions) {
    std::vector<Measured> measured;
    for (const UsdaMeasure* m : measures) {
        const std::string unit = MeasureUnit(m->description, food);
        if (!unit.empty() && m->grams > 0 && m->amount > 0) {
            // Half a breast of 86 g has the amount 0.5: grams becomes 172 for a whole one, while
            // piece stays 86, as its divisor is at least 1.
            measured.push_back({unit, m->grams / m->amount, m->grams / std::max(1.0, m->amount),
                                MeasureMismatch(m->description, unit, food)});
        }
    }
    const auto matches = [&](double grams, const auto& which) {
        return std::any_of(measured.begin(), measured.end(), [&](const Measured& m) {
            return which(m) && SameGrams(grams, m.grams);
        });
    };
    const auto exists = [&](const auto& which) {
        return std::any_of(measured.begin(), measured.end(), which);
    };
    const bool liquid = IsLiquid(food, measures);
    const auto isVolume = [](const Measured& m) { return Millilitres(m.unit) > 0; };
    const auto plainVolume = [&](const Measured& m) { return isVolume(m) && m.mismatch == 0; };

    PortionFaults faults;
    bool offersASize = false;
    bool offersPoundRaw = false;
    std::vector<double> offered;
    for (const auto& portion : portions.grams) {
        const std::string& unit = portion.first;
        const double grams = portion.second;
        offersASize = offersASize || IsSize(unit);
        offersPoundRaw = offersPoundRaw || unit == kPoundRaw;
        offered.push_back(grams);
        if (IsLiquidVolume(unit) && !liquid) {
            faults.solidByLiquidVolume = 1;
        }
        const auto ofUnit = [&](int least, int most) {
            return [&, least, most](const Measured& m) {
                return m.unit == unit && m.mismatch >= least && m.mismatch <= most;
            };
        };
        // A fault only where the food has a plain measure of the unit and the grams fit a sized
        // one instead; grams that fit both pass.
        if (!IsSize(unit) && matches(grams, ofUnit(2, 3)) && !matches(grams, ofUnit(0, 0)) &&
            exists(ofUnit(0, 0))) {
            faults.sizedForPlain = 1;
        }
        const double ml = Millilitres(unit);
        // The food's own measures of a unit, whether plain or not, decide first; the density of
        // other volumes is tried only where it has none.
        if (ml > 0 && exists(ofUnit(0, 3))) {
            // Its own measure of the unit: one of another state where the plain one is.
            if (matches(grams, ofUnit(1, 1)) && !matches(grams, ofUnit(0, 0)) &&
                exists(ofUnit(0, 0))) {
                faults.otherState = 1;
            }
        } else if (ml > 0 && exists(plainVolume)) {
            // One taken from another volume: at the density of one of another state where a
            // plain one is.
            const auto atDensity = [&](const auto& which) {
                // Grams per millilitre times the unit's volume: 120 g in 240 ml makes 7.5 g for a
                // unit of 15 ml.
                return std::any_of(measured.begin(), measured.end(), [&](const Measured& m) {
                    return which(m) && SameGrams(grams, m.grams / Millilitres(m.unit) * ml);
                });
            };
            if (atDensity([&](const Measured& m) { return isVolume(m) && m.mismatch > 0; }) &&
                !atDensity(plainVolume)) {
                faults.otherState = 1;
            }
        }
        if (unit == "MEDIUM" && !exists(ofUnit(0, 0))) {
            std::vector<double> wholes;
            for (const Measured& m : measured) {
                if (m.unit == "MEDIUM" && m.mismatch == 1) {
                    wholes.push_back(m.grams);
                }
            }
            // With fewer than three, each would be the least or the most. Of 100, 118 and 150 g,
            // 118 passes, while 100 or 150 sets the fault.
            if (wholes.size() >= 3) {
                const auto [least, most] = std::minmax_element(wholes.begin(), wholes.end());
                if (SameGrams(grams, *least) || SameGrams(grams, *most)) {
                    faults.notTheMedium = 1;
                }
            }
        }
    }
    // A measure named by the food itself and its size ("croissant, medium" of croissants).
    const auto wholeBySize = [&](const UsdaMeasure* m) {
        // Works on the measures themselves, since the reduced ones keep no description; the first
        // word ends at a blank, comma or bracket, so "croissant, medium" gives "croissant".
        const std::string unit = MeasureUnit(m->description, food);
        const std::string first = m->description.substr(0, m->description.find_first_of(" ,("));
        // One under a gram cannot be offered: an entry holds whole grams.
        return IsSize(unit) && m->grams / m->amount >= kPortionMin && FoodNamesWord(food, first);
    };
    if (!offersASize && std::any_of(measures.begin(), measures.end(), wholeBySize)) {
        faults.wholeMissed = 1;
    }
    for (const Measured& m : measured) {
        if (m.unit == kBirdPiece && offersPoundRaw &&
            std::none_of(offered.begin(), offered.end(), [&](double g) {
                // Either reading will do: for a half breast of 86 g, an offered portion of 172 g
                // or of 86 g clears it.
                return SameGrams(g, m.grams) || SameGrams(g, m.piece);
            })) {
            faults.yieldForPart = 1;
        }
    }
    return faults;
}

std::vector<ReportionedFood> ReadReportionedFoods(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw SourceError(path + ": cannot open the file");
    }
    std::vector<ReportionedFood> foods;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        // std::getline yields no piece after a final tab, so a line whose last field is empty has
        // only three and is refused. The name must be there though it is not kept.
        if (fields.size() != 4) {
            throw SourceError(path + ":" + std::to_string(number) +
                              ": expected food number, name, portions before and after");
        }
        foods.push_back({fields[0], fields[2], fields[3]});
    }
    return foods;
}

} // namespace zeba::data
