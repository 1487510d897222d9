#pragma once

#include "log/core/log_record.h"
#include "rda/core/rda_profile.h"
#include "rda/core/reference_intakes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the Nutrients pane, the report's nutrient summary and the daily nutrients export show
// of a line of the log: its energy, protein, carbohydrate and fat against the profile's
// targets, and every code of FVITS.LST, named, in its unit, against its daily target.

// A code of FVITS.LST: "code,description,unit", read as every list is read (split at commas,
// empty pieces skipped).
struct VitaeCode {
    std::string code;
    std::string description;
    std::string unit; // as the list writes it: "MG", "UG", "G"
};
std::vector<VitaeCode> ReadVitaeCodes(const std::vector<std::string>& lines);

// The groups the codes are shown in, in this order; the codes a line's vitae holds that the
// list does not name come last.
enum class NutrientGroup { Vitamins, Minerals, Lipids, Other, Unlisted };
NutrientGroup GroupOfCode(std::string_view code);
std::string_view GroupCaption(NutrientGroup group);

// A unit as it is shown: "mg", "µg" and "g" for the list's MG, UG and G; any other as written.
std::string UnitText(std::string_view unit);
// An amount as it is shown: two decimals below 10, one below 100, none above.
std::string ShownAmount(double amount);

// One row against a target, when there is one.
struct NutrientRow {
    std::string code;
    std::string name; // the description, or the code where the list has none
    std::string unit; // as shown
    double amount = 0.0;
    std::optional<double> target;
    std::optional<double> upperLimit;
    NutrientGroup group = NutrientGroup::Other;

    std::optional<double> Percent() const;
    bool OverUpperLimit() const { return upperLimit && amount > *upperLimit; }
};

struct NutrientPanel {
    // Energy, protein, carbohydrate, fat and the share of energy from fat.
    std::vector<NutrientRow> macros;
    // Every code of the list in its group, then the unlisted codes of the line.
    std::vector<NutrientRow> rows;
};

// The rows of a line of the log: targets from `targets` (none when the list of daily targets
// is missing) and the profile.
NutrientPanel BuildNutrientPanel(const LogRecord& line, const std::vector<VitaeCode>& codes,
                                 const GroupTargets* targets, const RdaProfile& profile);

// The same of the mean day of days: each amount summed and divided by the number of days, a day
// without a code counting as none of it.
NutrientPanel MeanNutrientPanel(const std::vector<LogRecord>& days,
                                const std::vector<VitaeCode>& codes, const GroupTargets* targets,
                                const RdaProfile& profile);

// The vitae text of a line with every item named and in its unit, one per line for a tooltip
// or joined by ", " for a report: "Calcium 103.34 mg". Unlisted codes keep their code.
std::string NamedVitae(std::string_view vitae, const std::vector<VitaeCode>& codes,
                       std::string_view separator);
