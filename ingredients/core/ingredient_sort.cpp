#include "ingredients/core/ingredient_sort.h"

#include <algorithm>
#include <cstring>
#include <numeric>

const char* SortKeyName(int key) {
    static constexpr const char* kNames[kSortKeyCount] = {"Name", "Protein", "Carbohydrate", "Fat",
                                                          "Cost per Kc"};
    return key >= 0 && key < kSortKeyCount ? kNames[key] : "";
}

namespace {

double NumberKey(const IngRec& rec, SortKey key) {
    switch (key) {
    case SortKey::Protein:
        return rec.protein;
    case SortKey::Carbohydrate:
        return rec.carb;
    case SortKey::Fat:
        return rec.fat;
    default:
        return rec.pencePerKcal;
    }
}

} // namespace

std::vector<int> SortedRowOrder(const std::vector<IngRec>& rows, int key) {
    if (key < 0 || key >= kSortKeyCount)
        return {};
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    const auto sortKey = static_cast<SortKey>(key);
    if (sortKey == SortKey::Name) {
        std::stable_sort(order.begin(), order.end(), [&rows](int a, int b) {
            return std::strcmp(rows[a].name, rows[b].name) < 0;
        });
        return order;
    }
    // The keys side by side keep the comparisons in cache for large lists.
    std::vector<double> keys(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        keys[i] = NumberKey(rows[i], sortKey);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[a] < keys[b]; });
    return order;
}
