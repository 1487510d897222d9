#pragma once

#include "base/record_fields.h"
#include "ingredients/core/ing_rec.h"
#include "zeba_engine.h"

#include <cstdint>

// The fields of the ingredient table, in the order the grid reads them by number; IngRec
// holds one record of it in memory.
inline constexpr DbiFieldSpec kIngredientFields[] = {
    {"Name", ZDB_FLD_TEXT, 40},   {"Category", ZDB_FLD_TEXT, 7},       {"Fat", ZDB_FLD_DOUBLE, 0},
    {"Carb", ZDB_FLD_DOUBLE, 0},  {"Protein", ZDB_FLD_DOUBLE, 0},      {"Vitae", ZDB_FLD_TEXT, 255},
    {"PQList", ZDB_FLD_TEXT, 49}, {"PencePerKcal", ZDB_FLD_DOUBLE, 0},
};
inline constexpr uint16_t kIngredientFieldCount =
    sizeof kIngredientFields / sizeof kIngredientFields[0];
inline constexpr uint16_t kIngredientKeyFields = 1;

// Which member of IngRec holds each field. Every read and write of an ingredient record goes
// through it.
inline constexpr FieldBinding<IngRec> kIngredientRecordFields[] = {
    Bind<&IngRec::name>(1),   Bind<&IngRec::category>(2),     Bind<&IngRec::fat>(3),
    Bind<&IngRec::carb>(4),   Bind<&IngRec::protein>(5),      Bind<&IngRec::vitae>(6),
    Bind<&IngRec::pqList>(7), Bind<&IngRec::pencePerKcal>(8),
};
static_assert(BindsLayout<IngRec>(kIngredientRecordFields, kIngredientFields),
              "every ingredient field is bound once, to a member of its kind and size");

template <>
inline constexpr std::span<const FieldBinding<IngRec>> kRecordFields<IngRec> =
    kIngredientRecordFields;
