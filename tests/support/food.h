#pragma once

#include "base/text_fields.h"
#include "ingredients/core/ing_rec.h"

// A food for a test: grams of protein, carbohydrate and fat per 100 g, then what the grid
// shows beside them.
inline IngRec Food(const char* name, double protein = 0, double carb = 0, double fat = 0,
                   double pence = 0, const char* category = "", const char* vitae = "",
                   const char* pqList = "") {
    IngRec rec;
    CopyToField(rec.name, name);
    CopyToField(rec.category, category);
    rec.protein = protein;
    rec.carb = carb;
    rec.fat = fat;
    rec.pencePerKcal = pence;
    CopyToField(rec.vitae, vitae);
    CopyToField(rec.pqList, pqList);
    return rec;
}
