/*
 * Turns a release that has been read into the ingredient records and list lines to ship, and
 * counts along the way where the rules gave way. Categories come first, because a food's category
 * sets which units its portion list holds and in what order. Measures are then grouped by food and
 * names made for the whole list at once, before one pass over the foods fills a record each. The
 * portions read back and the summary counts are taken from the finished record where they can be.
 */
#include "tools/make_ingredients/shipped_data.h"

#include "tools/make_ingredients/food_categories.h"
#include "tools/make_ingredients/food_names.h"
#include "tools/make_ingredients/portion_list.h"
#include "tools/make_ingredients/vitae_codes.h"

#include <map>
#include <sstream>

namespace zeba::data {

ShippedData BuildShippedData(const UsdaRelease& release) {
    ShippedData shipped;
    const std::vector<FoodCategory> categories = ChooseCategories(release);
    std::map<std::string, const FoodCategory*> categoryOf;
    for (const FoodCategory& category : categories) {
        // The map points into `categories`, so that vector must stay unchanged until the last food
        // is done.
        categoryOf[category.code] = &category;
        shipped.categoryLines.push_back(CategoryLine(category));
    }
    for (const VitaminCode& code : VitaminCodes()) {
        shipped.vitaminLines.push_back(VitaminLine(code));
    }

    // Pointers into the release, kept in its order: among equally plain measures PortionsOf takes
    // the first.
    std::map<std::string, std::vector<const UsdaMeasure*>> measuresOf;
    for (const UsdaMeasure& m : release.measures) {
        measuresOf[m.ndb].push_back(&m);
    }
    shipped.portions.reserve(release.foods.size());
    std::vector<std::string> descriptions;
    std::vector<std::string> groups;
    for (const UsdaFood& food : release.foods) {
        descriptions.push_back(food.longDesc);
        groups.push_back(food.group);
    }
    // Matched to the foods by index, so both lists above must follow the order of release.foods.
    const std::vector<std::string> names = MakeFoodNames(descriptions, groups);

    for (std::size_t i = 0; i < release.foods.size(); ++i) {
        const UsdaFood& food = release.foods[i];
        const FoodCategory& category = *categoryOf.at(CategoryCodeOf(food));
        Ingredient ingredient;
        ingredient.name = names[i];
        ingredient.category = category.code;
        ingredient.fat = AbbrevNumber(food, abbrev::kFat);
        ingredient.carb = AbbrevNumber(food, abbrev::kCarbohydrate);
        ingredient.protein = AbbrevNumber(food, abbrev::kProtein);
        bool cut = false;
        ingredient.vitae = VitaeText(food, &cut);
        const FoodPortions ofFood = PortionsOf(food, measuresOf[food.ndb]);
        ingredient.pqList = PortionListText(category, ofFood);
        shipped.portions.push_back(NamePortions(category, ingredient.pqList));
        for (const std::string& unit : category.portions) {
            // Counts a weight that could be written but is too light: 0.4 g counts, while 0.001 g
            // formats to nothing and does not.
            const auto found = ofFood.grams.find(unit);
            shipped.portionsUnderOneGram += found != ofFood.grams.end() &&
                                                    !FormatGrams(found->second).empty() &&
                                                    found->second < kPortionMin
                                                ? 1
                                                : 0;
        }
        shipped.namesShortened += ingredient.name != food.longDesc ? 1 : 0;
        shipped.namesNumbered += ingredient.name.find('#') != std::string::npos &&
                                         food.longDesc.find('#') == std::string::npos
                                     ? 1
                                     : 0;
        shipped.vitaeCut += cut ? 1 : 0;
        std::size_t portions = 0;
        std::istringstream pieces(ingredient.pqList);
        // Each place ends in a comma, so " ,14.2 ,227 ," gives the pieces " ", "14.2 " and "227 ",
        // and no fourth.
        for (std::string piece; std::getline(pieces, piece, ',');) {
            portions += piece != " " ? 1 : 0; // an empty place is a lone blank
        }
        shipped.portionsFilled += portions;
        shipped.withoutPortions += portions == 0 ? 1 : 0;
        shipped.ingredients.push_back(std::move(ingredient));
    }
    return shipped;
}

std::size_t PortionsUnderOneGram(const std::string& pqList) {
    std::size_t count = 0;
    std::istringstream pieces(pqList);
    for (std::string piece; std::getline(pieces, piece, ',');) {
        // The blank test must come first, as std::stod throws on a lone blank; after a number it
        // stops at the blank.
        count += piece != " " && std::stod(piece) < kPortionMin ? 1 : 0;
    }
    return count;
}

} // namespace zeba::data
