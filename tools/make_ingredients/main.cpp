// Makes the shipped ingredient table and code lists from the USDA release files:
//   make_ingredients <folder of the USDA files> <output folder> [<list of renamed foods>
//                    [<list of reportioned foods>]]
// Given the lists of renamed and reportioned foods, the summary compares the names and the
// portions with those before.
#include "tools/make_ingredients/ingredient_table.h"
#include "tools/make_ingredients/name_checks.h"
#include "tools/make_ingredients/output_files.h"
#include "tools/make_ingredients/portion_checks.h"
#include "tools/make_ingredients/shipped_data.h"
#include "tools/make_ingredients/usda_source.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>

// Returns 2 for a wrong number of arguments, 1 for any std::exception and 0 when all is done. The
// list of renamed foods is read before the first output file is written, so an error in it leaves
// the folder as it was. The list of reportioned foods is read afterwards, so an error there still
// returns 1, but with the new files already in place.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr,
                     "usage: %s <USDA folder> <output folder> [<renamed foods> [<reportioned "
                     "foods>]]\n",
                     argv[0]);
        return 2;
    }
    try {
        // All of the source is read and checked before anything is written.
        const zeba::data::UsdaRelease release = zeba::data::ReadUsdaRelease(argv[1]);
        const zeba::data::ShippedData shipped = zeba::data::BuildShippedData(release);
        std::vector<std::string> names;
        std::vector<std::string> descriptions;
        std::vector<std::string> shortDescriptions;
        // Everything below pairs foods by index: shipped.ingredients and shipped.portions must
        // have one entry for each of release.foods, in the same order.
        for (std::size_t i = 0; i < release.foods.size(); ++i) {
            names.push_back(shipped.ingredients[i].name);
            descriptions.push_back(release.foods[i].longDesc);
            shortDescriptions.push_back(
                release.foods[i].abbrev.at(zeba::data::abbrev::kShortDescription - 1));
        }
        // Starts as a copy of the new names, so a food the list does not mention adds the same to
        // both sides of the summary. Without a list the two sides are equal.
        std::vector<std::string> before = names;
        if (argc >= 4) {
            std::map<std::string, std::string> former;
            for (const zeba::data::RenamedFood& food : zeba::data::ReadRenamedFoods(argv[3])) {
                // A food number listed twice keeps its last line; one that the release does not
                // have is never looked up.
                former[food.ndb] = food.before;
            }
            for (std::size_t i = 0; i < release.foods.size(); ++i) {
                if (const auto found = former.find(release.foods[i].ndb); found != former.end()) {
                    before[i] = found->second;
                }
            }
        }
        const std::filesystem::path out = argv[2];
        // Makes missing parent folders too, and an existing folder is no error.
        std::filesystem::create_directories(out);
        // Each file is written on its own, the table last. A failure part way leaves the lists
        // already written.
        zeba::data::WriteListFile(out / "FCATS.LST", shipped.categoryLines);
        zeba::data::WriteListFile(out / "FVITS.LST", shipped.vitaminLines);
        zeba::data::WriteIngredientTable(out / "FINGRED.DB", shipped.ingredients);
        // The average is divided as floating point, so 500 portions over 200 foods print as 2.50.
        std::printf("make_ingredients: %zu foods, %zu categories, %zu vitae codes; %zu names "
                    "shortened, %zu numbered; %zu vitae texts cut; %zu foods without "
                    "portions, %.2f portions a food\n",
                    shipped.ingredients.size(), shipped.categoryLines.size(),
                    shipped.vitaminLines.size(), shipped.namesShortened, shipped.namesNumbered,
                    shipped.vitaeCut, shipped.withoutPortions,
                    static_cast<double>(shipped.portionsFilled) /
                        static_cast<double>(shipped.ingredients.size()));
        const zeba::data::NameFaults was =
            zeba::data::CountNameFaults(before, descriptions, shortDescriptions);
        const zeba::data::NameFaults is =
            zeba::data::CountNameFaults(names, descriptions, shortDescriptions);
        // Counted in the shipped portion texts. The figure "before" is this plus
        // shipped.portionsUnderOneGram, so it does not depend on the lists given on the command
        // line.
        std::size_t underOneGram = 0;
        for (const zeba::data::Ingredient& ingredient : shipped.ingredients) {
            underOneGram += zeba::data::PortionsUnderOneGram(ingredient.pqList);
        }
        std::printf("make_ingredients: before -> after: %zu -> %zu look-alike pairs, %zu -> %zu "
                    "inverted, %zu -> %zu dangling, %zu -> %zu cut mid-word, %zu -> %zu "
                    "numbered, %zu -> %zu lost kind, %zu -> %zu portions under 1 g, %zu -> %zu "
                    "hiding an opposite, %zu -> %zu cut phrases\n",
                    was.lookAlikePairs, is.lookAlikePairs, was.inverted, is.inverted, was.dangling,
                    is.dangling, was.midWord, is.midWord, was.numbered, is.numbered, was.lostKind,
                    is.lostKind, underOneGram + shipped.portionsUnderOneGram, underOneGram,
                    was.hiddenOpposite, is.hiddenOpposite, was.cutPhrase, is.cutPhrase);
        // As with the names, foods without a former text keep their new portions and so count
        // alike on both sides.
        std::vector<zeba::data::NamedPortions> portionsBefore = shipped.portions;
        if (argc == 5) {
            std::map<std::string, std::string> former;
            for (const auto& food : zeba::data::ReadReportionedFoods(argv[4])) {
                former[food.ndb] = food.before;
            }
            for (std::size_t i = 0; i < release.foods.size(); ++i) {
                if (const auto found = former.find(release.foods[i].ndb); found != former.end()) {
                    // The second argument carries the list's path and the food number, which the
                    // text alone does not hold.
                    portionsBefore[i] = zeba::data::ReadPortionsText(
                        found->second, std::string(argv[4]) + ": " + found->first + ": ");
                }
            }
        }
        // Holds pointers into release.measures, which is const and outlives the map, so they stay
        // valid.
        std::map<std::string, std::vector<const zeba::data::UsdaMeasure*>> measuresOf;
        for (const zeba::data::UsdaMeasure& m : release.measures) {
            measuresOf[m.ndb].push_back(&m);
        }
        zeba::data::PortionFaults faultsWas;
        zeba::data::PortionFaults faultsIs;
        for (std::size_t i = 0; i < release.foods.size(); ++i) {
            // The lookup with [] gives a food without measures an empty list, so it is still
            // checked on both sides.
            const auto& measures = measuresOf[release.foods[i].ndb];
            // Both calls get the same food and measures; only the portions differ, so a change in
            // the counts comes from the portions alone.
            faultsWas +=
                zeba::data::FindPortionFaults(release.foods[i], measures, portionsBefore[i]);
            faultsIs +=
                zeba::data::FindPortionFaults(release.foods[i], measures, shipped.portions[i]);
        }
        std::printf("make_ingredients: foods before -> after: %zu -> %zu solid by a liquid's "
                    "volume, %zu -> %zu volume of another state, %zu -> %zu large or small for "
                    "plain, %zu -> %zu smallest or largest as medium, %zu -> %zu whole by size "
                    "not offered, %zu -> %zu bird part by a pound's yield\n",
                    faultsWas.solidByLiquidVolume, faultsIs.solidByLiquidVolume,
                    faultsWas.otherState, faultsIs.otherState, faultsWas.sizedForPlain,
                    faultsIs.sizedForPlain, faultsWas.notTheMedium, faultsIs.notTheMedium,
                    faultsWas.wholeMissed, faultsIs.wholeMissed, faultsWas.yieldForPart,
                    faultsIs.yieldForPart);
    } catch (const std::exception& e) {
        // Also reached by the standard library's own exceptions, such as a failed at() or a folder
        // that cannot be made.
        std::fprintf(stderr, "make_ingredients: %s\n", e.what());
        return 1;
    }
    return 0;
}
