#pragma once

#include "ingredients/core/food_search.h"
#include "ingredients/core/ingredient_values.h"
#include "ingredients/core/vitae_text.h"
#include "zeba_engine.h"

#include <string>
#include <vector>

// The foods of an ingredient table as the quick search holds them, read through the engine
// (linked, not loaded) in key order, which is the grid's order after a load. Empty when the
// table cannot be opened.
struct ShippedFood {
    std::string name;
    std::string category;
    double kcalPer100g = 0.0;
};

inline std::vector<ShippedFood> ReadFoodTable(const std::string& path) {
    std::vector<ShippedFood> foods;
    if (DbiInit(nullptr) != DBIERR_NONE)
        return foods;
    hDBIDb db = nullptr;
    hDBICur cursor = nullptr;
    if (DbiOpenDatabase(nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, nullptr, &db) ==
            DBIERR_NONE &&
        DbiOpenTable(db, path.c_str(), "PARADOX", nullptr, dbiREADONLY, dbiOPENSHARED, 0, 0,
                     &cursor) == DBIERR_NONE) {
        DbiCursorProps props{};
        DbiGetCursorProps(cursor, &props);
        std::vector<unsigned char> record(props.recordBufferSize);
        auto text = [&](unsigned short field) {
            char buffer[256] = {};
            DbiGetField(cursor, field, record.data(), buffer, nullptr);
            return std::string(buffer);
        };
        auto number = [&](unsigned short field) {
            double value = 0;
            DbiGetField(cursor, field, record.data(), &value, nullptr);
            return value;
        };
        DbiSetToBegin(cursor);
        while (DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr) == DBIERR_NONE) {
            // Fields: name, category, fat, carbohydrate, protein, vitae.
            const double kcal = static_cast<double>(KcalPerKilo(number(4), number(3), number(5),
                                                                AlcoholOf(text(6)))) /
                                10;
            foods.push_back({text(1), text(2), kcal});
        }
        DbiCloseCursor(&cursor);
    }
    if (db)
        DbiCloseDatabase(&db);
    DbiExit();
    return foods;
}

inline void IndexFoods(FoodSearchIndex& index, const std::vector<ShippedFood>& foods) {
    index.Clear();
    index.Reserve(foods.size());
    for (std::size_t i = 0; i < foods.size(); ++i)
        index.Add(foods[i].name, foods[i].category, foods[i].kcalPer100g, static_cast<int>(i));
}
