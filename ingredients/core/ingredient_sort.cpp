/*
 * Works out in which order grid rows go for a sort key, without moving any row. SortedRowOrder
 * collects one key per row, a name or a number, and StableOrder returns the row numbers in
 * ascending key order. Both kinds of key share one template, so ties behave alike.
 */
#include "ingredients/core/ingredient_sort.h"

#include <algorithm>
#include <utility>

const char* SortKeyName(int key) {
    static constexpr const char* kNames[kSortKeyCount] = {"Name", "Protein", "Carbohydrate", "Fat",
                                                          "Cost per Kc"};
    return key >= 0 && key < kSortKeyCount ? kNames[key] : "";
}

// Cost is the default case, and Name would end there too, so SortedRowOrder handles names before
// calling this.
double SortValueOf(const SortValues& values, SortKey key) {
    switch (key) {
    case SortKey::Protein:
        return values.protein;
    case SortKey::Carbohydrate:
        return values.carb;
    case SortKey::Fat:
        return values.fat;
    default:
        return values.pencePerKcal;
    }
}

namespace {

// Keys and item numbers side by side: the comparisons read no memory but the pair's, which
// keeps a sort of a large list in cache.
template <typename Key>
std::vector<int> OrderOfPairs(std::span<const Key> keys) {
    std::vector<std::pair<Key, int>> pairs;
    pairs.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        pairs.emplace_back(keys[i], static_cast<int>(i));
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Keys 3, 1, 2 give the order 1, 2, 0: item 1 goes first.
    std::vector<int> order;
    order.reserve(pairs.size());
    for (const auto& pair : pairs)
        order.push_back(pair.second);
    return order;
}

} // namespace

std::vector<int> StableOrder(std::span<const double> keys) {
    return OrderOfPairs(keys);
}

std::vector<int> StableOrder(std::span<const std::string_view> names) {
    // string_view compares its characters as unsigned char, as strcmp does.
    return OrderOfPairs(names);
}

std::vector<int> SortedRowOrder(const std::vector<IngRec>& rows, int key) {
    if (key < 0 || key >= kSortKeyCount)
        return {};
    const auto sortKey = static_cast<SortKey>(key);
    if (sortKey == SortKey::Name) {
        // The views point into the records themselves, so the loop must take each record by
        // reference and not as a copy.
        std::vector<std::string_view> names;
        names.reserve(rows.size());
        for (const IngRec& rec : rows)
            names.emplace_back(rec.name);
        return StableOrder(names);
    }
    std::vector<double> keys;
    keys.reserve(rows.size());
    // The braces follow the member order of SortValues; all are doubles, so a swap would still
    // compile.
    for (const IngRec& rec : rows)
        keys.push_back(SortValueOf({rec.protein, rec.carb, rec.fat, rec.pencePerKcal}, sortKey));
    return StableOrder(keys);
}
