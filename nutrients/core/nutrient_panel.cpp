/*
 * Turns a log line, or the mean of several days, into rows of nutrients with amounts, units and
 * targets. Both builders first gather their numbers in a LineAmounts, with AddVitae merging the
 * codes, and PanelOf then lays out the macros, the listed codes by group and the leftovers. The
 * code list from ReadVitaeCodes sets the names, units and the order within a group. Small helpers
 * format units and amounts for display, and NamedVitae uses them to write a vitae text out in
 * words.
 */
#include "nutrients/core/nutrient_panel.h"

#include "base/c_format.h"
#include "base/parse_number.h"
#include "base/text_fields.h"
#include "ingredients/core/vitae_text.h"
#include "log/core/entry_values.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

struct Grouping {
    std::string_view code;
    NutrientGroup group;
};

// The codes of the shipped list and those a user is likely to add; any other is "Other".
constexpr std::array kGroups = {
    Grouping{"VITA", NutrientGroup::Vitamins}, Grouping{"A", NutrientGroup::Vitamins},
    Grouping{"C", NutrientGroup::Vitamins},    Grouping{"B1", NutrientGroup::Vitamins},
    Grouping{"B2", NutrientGroup::Vitamins},   Grouping{"B3", NutrientGroup::Vitamins},
    Grouping{"B5", NutrientGroup::Vitamins},   Grouping{"B6", NutrientGroup::Vitamins},
    Grouping{"FOL", NutrientGroup::Vitamins},  Grouping{"B12", NutrientGroup::Vitamins},
    Grouping{"VITC", NutrientGroup::Vitamins}, Grouping{"VITD", NutrientGroup::Vitamins},
    Grouping{"VITE", NutrientGroup::Vitamins}, Grouping{"K1", NutrientGroup::Vitamins},
    Grouping{"CHLN", NutrientGroup::Vitamins}, Grouping{"CA", NutrientGroup::Minerals},
    Grouping{"FE", NutrientGroup::Minerals},   Grouping{"MG", NutrientGroup::Minerals},
    Grouping{"P", NutrientGroup::Minerals},    Grouping{"K", NutrientGroup::Minerals},
    Grouping{"NA", NutrientGroup::Minerals},   Grouping{"ZN", NutrientGroup::Minerals},
    Grouping{"CU", NutrientGroup::Minerals},   Grouping{"MN", NutrientGroup::Minerals},
    Grouping{"SE", NutrientGroup::Minerals},   Grouping{"I", NutrientGroup::Minerals},
    Grouping{"SAT", NutrientGroup::Lipids},    Grouping{"MONO", NutrientGroup::Lipids},
    Grouping{"POLY", NutrientGroup::Lipids},   Grouping{"CHOL", NutrientGroup::Lipids},
};

// Unlisted is left out because PanelOf adds those rows itself at the end. Any other group missing
// here would lose its rows, and its codes found in a line would turn up among the unlisted ones.
constexpr std::array kGroupOrder = {NutrientGroup::Vitamins, NutrientGroup::Minerals,
                                    NutrientGroup::Lipids, NutrientGroup::Other};

// A profile value of zero or less means no target, so the row shows no percentage.
std::optional<double> Positive(double value) {
    return value > 0 ? std::optional<double>(value) : std::nullopt;
}

NutrientRow Macro(std::string name, std::string unit, double amount, std::optional<double> target) {
    NutrientRow row;
    row.name = std::move(name);
    row.unit = std::move(unit);
    row.amount = amount;
    row.target = target;
    return row;
}

} // namespace

// Blank lines and lines with a blank code are skipped. A line with "FE" alone is kept, with empty
// description and unit; users of the list then show the code as the name.
std::vector<VitaeCode> ReadVitaeCodes(const std::vector<std::string>& lines) {
    std::vector<VitaeCode> codes;
    for (const std::string& line : lines) {
        const std::vector<std::string> pieces = SplitAtCommas(line);
        if (pieces.empty() || pieces[0].find_first_not_of(' ') == std::string::npos)
            continue;
        const bool seen = std::any_of(codes.begin(), codes.end(),
                                      [&](const VitaeCode& c) { return c.code == pieces[0]; });
        if (seen)
            continue; // the first line of a code counts, as in the code list dialog
        codes.push_back({pieces[0], pieces.size() > 1 ? pieces[1] : std::string(),
                         pieces.size() > 2 ? pieces[2] : std::string()});
    }
    return codes;
}

// The match is exact, including case, so "fe" falls under Other although "FE" is a mineral.
// Unlisted is never returned; it depends on the list, not on the code.
NutrientGroup GroupOfCode(std::string_view code) {
    for (const Grouping& grouping : kGroups) {
        if (grouping.code == code)
            return grouping.group;
    }
    return NutrientGroup::Other;
}

std::string_view GroupCaption(NutrientGroup group) {
    switch (group) {
    case NutrientGroup::Vitamins:
        return "Vitamins";
    case NutrientGroup::Minerals:
        return "Minerals";
    case NutrientGroup::Lipids:
        return "Lipids";
    case NutrientGroup::Other:
        return "Other";
    case NutrientGroup::Unlisted:
        return "Not in FVITS.LST";
    }
    return {};
}

std::string UnitText(std::string_view unit) {
    if (unit == "MG")
        return "mg";
    if (unit == "UG")
        return "\u00b5g";
    if (unit == "G")
        return "g";
    return std::string(unit);
}

std::string ShownAmount(double amount) {
    const double size = amount < 0 ? -amount : amount;
    return CFormat(size < 10 ? "%.2f" : size < 100 ? "%.1f" : "%.0f", amount);
}

// The check also keeps the division from meeting zero. The result isn't capped: 90 against a
// target of 60 gives 150.
std::optional<double> NutrientRow::Percent() const {
    if (!target || *target <= 0)
        return std::nullopt;
    return amount * 100.0 / *target;
}

namespace {

// What a panel shows of a line, or of the mean of days.
struct LineAmounts {
    double kcal = 0;
    double protein = 0;
    double carb = 0;
    double fat = 0;
    double fatShare = 0;
    std::vector<std::pair<std::string, double>> vitae; // in the order of the text
};

// Adds to what is already there, so it can be called once per day. With a weight of 0.5, days
// holding 10 and 6 of a code give 5 + 3 = 8. Each code ends up with one entry, placed where it was
// first met.
void AddVitae(LineAmounts& amounts, std::string_view vitae, double weight) {
    for (const VitaeItem& item : ReadVitae(vitae)) {
        const double amount = ParseNumber(item.amount) * weight;
        const auto it = std::find_if(amounts.vitae.begin(), amounts.vitae.end(),
                                     [&](const auto& entry) { return entry.first == item.code; });
        if (it == amounts.vitae.end())
            amounts.vitae.emplace_back(item.code, amount);
        else
            it->second += amount;
    }
}

NutrientPanel PanelOf(const LineAmounts& line, const std::vector<VitaeCode>& codes,
                      const GroupTargets* targets, const RdaProfile& profile) {
    NutrientPanel panel;
    panel.macros.reserve(5);
    panel.macros.push_back(Macro("Energy", "kcal", line.kcal, Positive(profile.targetKcal)));
    panel.macros.push_back(Macro("Protein", "g", line.protein, Positive(profile.proteinGrams)));
    panel.macros.push_back(Macro("Carbohydrate", "g", line.carb, Positive(profile.carbGrams)));
    panel.macros.push_back(Macro("Fat", "g", line.fat, Positive(profile.fatGrams)));
    panel.macros.push_back(
        Macro("Energy from fat", "%", line.fatShare, Positive(profile.fatPercent)));

    // Marks the entries that a listed code has claimed; what remains unmarked becomes the unlisted
    // rows below.
    std::vector<bool> used(line.vitae.size(), false);
    // Stopping at the first match is enough because AddVitae has merged repeated codes. A code the
    // line doesn't hold still gets its row, with amount 0.
    auto amountOf = [&](const std::string& code) {
        for (std::size_t k = 0; k < line.vitae.size(); ++k) {
            if (line.vitae[k].first == code) {
                used[k] = true;
                return line.vitae[k].second;
            }
        }
        return 0.0;
    };
    panel.rows.reserve(codes.size() + 4);
    for (const NutrientGroup group : kGroupOrder) {
        for (const VitaeCode& code : codes) {
            if (GroupOfCode(code.code) != group)
                continue;
            NutrientRow row;
            row.code = code.code;
            row.name = code.description.empty() ? code.code : code.description;
            row.unit = UnitText(code.unit);
            row.group = group;
            row.amount = amountOf(code.code);
            // Without a target list, or for a code it lacks, target and limit stay empty and the
            // row shows its amount alone.
            if (targets) {
                if (const auto it = targets->find(code.code); it != targets->end()) {
                    row.target = it->second.target;
                    row.upperLimit = it->second.upperLimit;
                }
            }
            panel.rows.push_back(std::move(row));
        }
    }
    for (std::size_t k = 0; k < line.vitae.size(); ++k) {
        if (used[k])
            continue;
        // The list gives neither description nor unit for such a code, so the code stands as its
        // own name, the unit stays empty and no target is looked up.
        NutrientRow row;
        row.code = row.name = line.vitae[k].first;
        row.group = NutrientGroup::Unlisted;
        row.amount = line.vitae[k].second;
        panel.rows.push_back(std::move(row));
    }
    return panel;
}

} // namespace

NutrientPanel BuildNutrientPanel(const LogRecord& line, const std::vector<VitaeCode>& codes,
                                 const GroupTargets* targets, const RdaProfile& profile) {
    LineAmounts amounts;
    amounts.kcal = line.kcal;
    amounts.protein = line.protein;
    amounts.carb = line.carb;
    amounts.fat = line.fat;
    amounts.fatShare = FatEnergyPercent(line);
    AddVitae(amounts, FieldText(line.vitae), 1.0);
    return PanelOf(amounts, codes, targets, profile);
}

NutrientPanel MeanNutrientPanel(const std::vector<LogRecord>& days,
                                const std::vector<VitaeCode>& codes, const GroupTargets* targets,
                                const RdaProfile& profile) {
    LineAmounts mean;
    // With no days the division is skipped and the panel shows zeros. Otherwise each day is
    // weighted before adding, 0.25 each for four days, and a code that a day lacks simply adds
    // nothing.
    if (!days.empty()) {
        const double weight = 1.0 / static_cast<double>(days.size());
        for (const LogRecord& day : days) {
            mean.kcal += day.kcal * weight;
            mean.protein += day.protein * weight;
            mean.carb += day.carb * weight;
            mean.fat += day.fat * weight;
            AddVitae(mean, FieldText(day.vitae), weight);
        }
        // The fat share is worked out from the mean amounts, not as the mean of daily percentages,
        // in which a day of little food would count as much as a day of plenty. It therefore has
        // to wait until all days are added.
        double alcohol = 0;
        for (const auto& [code, amount] : mean.vitae)
            alcohol += code == "ALC" ? amount : 0.0;
        mean.fatShare = FatEnergyPercent(mean.fat, mean.carb, mean.protein, alcohol);
    }
    return PanelOf(mean, codes, targets, profile);
}

// Items keep the order of the text and are not merged, so a repeated code appears twice. The
// separator is written before each item but the first, which leaves none at the end.
std::string NamedVitae(std::string_view vitae, const std::vector<VitaeCode>& codes,
                       std::string_view separator) {
    std::string text;
    for (const VitaeItem& item : ReadVitae(vitae)) {
        const auto it = std::find_if(codes.begin(), codes.end(),
                                     [&](const VitaeCode& c) { return c.code == item.code; });
        if (!text.empty())
            text += separator;
        // An unlisted item keeps its amount as stored, without parsing or rounding, since its unit
        // is unknown.
        if (it == codes.end()) {
            text += item.code + " " + item.amount;
            continue;
        }
        // With CA listed as Calcium in MG, a stored 12.345 becomes "Calcium 12.3 mg".
        text += (it->description.empty() ? it->code : it->description) + " " +
                ShownAmount(ParseNumber(item.amount));
        if (!it->unit.empty())
            text += " " + UnitText(it->unit);
    }
    return text;
}
