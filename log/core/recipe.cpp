/*
 * Turns a line of the log into a new food with values per 100 g. MakeRecipe scales the nutrients
 * and the vitae by one factor, cuts the vitae to the food's field and picks a portion place for
 * the line's grams. The cut codes and the chosen place travel in the Recipe, from which
 * RecipePortionText words the outcome. MakeRecipe does not run FoodNameProblem itself, so checking
 * the name is left to the caller.
 */
#include "log/core/recipe.h"

#include "base/c_format.h"
#include "base/parse_number.h"
#include "base/text_fields.h"
#include "ingredients/core/portion_list.h"
#include "ingredients/core/vitae_text.h"

#include <algorithm>

std::string FoodNameProblem(std::string_view name) {
    if (IsBlank(name))
        return "A food needs a name.";
    if (name.size() > kFoodNameMax)
        return CFormat("A food's name has at most %zu characters.", kFoodNameMax);
    if (name.find(',') != std::string_view::npos)
        return "A food's name cannot hold a comma.";
    return {};
}

std::string ScaleVitaeBy(std::string_view vitae, double factor) {
    std::string result;
    for (const VitaeItem& item : ReadVitae(vitae)) {
        const auto amount = static_cast<float>(ParseNumber(item.amount) * factor);
        const std::string written = CFormat(" %.2f,", static_cast<double>(amount));
        // The written text is tested, not the amount: 0.004 is above zero but is written as 0.00
        // and so dropped.
        if (ParseNumber(written) > 0)
            result += item.code + written;
    }
    return result;
}

DroppedVitae FitVitaeInListOrder(std::string& vitae, const std::vector<std::string>& codeOrder,
                                 std::size_t limit) {
    std::vector<VitaeItem> items = ReadVitae(vitae);
    auto rank = [&](const VitaeItem& item) {
        // A code missing from the list ranks as codeOrder.size(), behind all listed ones, and the
        // stable sort keeps such items in their old order.
        const auto found = std::find(codeOrder.begin(), codeOrder.end(), item.code);
        return std::size_t(found - codeOrder.begin());
    };
    std::stable_sort(items.begin(), items.end(),
                     [&](const VitaeItem& a, const VitaeItem& b) { return rank(a) < rank(b); });
    auto length = [](const std::vector<VitaeItem>& kept) { return WriteVitae(kept).size(); };
    DroppedVitae dropped;
    while (length(items) > limit) {
        // The last item that is not alcohol goes first.
        auto last = std::find_if(items.rbegin(), items.rend(),
                                 [](const VitaeItem& item) { return item.code != kAlcoholCode; });
        // Only alcohol is left, so it has to go as well to keep to the limit.
        if (last == items.rend())
            last = items.rbegin();
        dropped.insert(dropped.begin(), last->code);
        // The base() of a reverse iterator points one past its item, hence the step with next to
        // erase the item itself.
        items.erase(std::next(last).base());
    }
    vitae = WriteVitae(items);
    return dropped;
}

Recipe MakeRecipe(const LogRecord& line, std::string_view lineVitae, std::string_view name,
                  std::string_view category, const std::vector<std::string>& portionDescriptions,
                  const std::vector<std::string>& vitaeCodeOrder) {
    Recipe recipe;
    IngRec& food = recipe.food;
    CopyToField(food.name, name);
    CopyToField(food.category, category);
    // A line of 640 g gives 0.15625, so its 32 g of protein become 5 g. Without grams the factor
    // is 0, which leaves zero nutrients and no vitae instead of dividing by zero.
    const double per100 = line.grams > 0 ? 100.0 / line.grams : 0.0;
    food.protein = line.protein * per100;
    food.carb = line.carb * per100;
    food.fat = line.fat * per100;
    food.pencePerKcal = 0;
    std::string vitae = ScaleVitaeBy(lineVitae, per100);
    recipe.leftOut = FitVitaeInListOrder(vitae, vitaeCodeOrder, kFoodVitaeMax);
    CopyToField(food.vitae, vitae);

    const std::size_t described = std::min<std::size_t>(portionDescriptions.size(), kPortionPlaces);
    for (std::size_t i = 0; i < described && recipe.portionPlace < 0; ++i) {
        if (portionDescriptions[i] == kServingDescription) {
            recipe.portionPlace = int(i);
            recipe.portionDescription = portionDescriptions[i];
        }
    }
    // The number of descriptions is the index of the first undescribed place: three give place 3,
    // worded as portion 4. With five and no serving among them the place stays -1 and no grams are
    // stored.
    if (recipe.portionPlace < 0 && described < kPortionPlaces)
        recipe.portionPlace = int(described);
    PortionSizes sizes;
    if (recipe.portionPlace >= 0)
        sizes.at(std::size_t(recipe.portionPlace)) = std::to_string(line.grams);
    CopyToField(food.pqList, WritePortionList(sizes, PortionSeparator::Insert));
    return recipe;
}

std::string RecipePortionText(const Recipe& recipe, int16_t grams) {
    if (recipe.portionPlace < 0)
        return CFormat("no portion place of category %s is free: the %d g are not stored as a "
                       "portion",
                       std::string(FieldText(recipe.food.category)).c_str(), grams);
    if (!recipe.portionDescription.empty())
        return CFormat("1 %s = %d g", recipe.portionDescription.c_str(), grams);
    return CFormat("portion %d = %d g", recipe.portionPlace + 1, grams);
}
