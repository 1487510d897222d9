// Makes the shipped ingredient table and code lists from the USDA release files:
//   make_ingredients <folder of the USDA files> <output folder>
#include "tools/make_ingredients/ingredient_table.h"
#include "tools/make_ingredients/output_files.h"
#include "tools/make_ingredients/shipped_data.h"
#include "tools/make_ingredients/usda_source.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <USDA folder> <output folder>\n", argv[0]);
        return 2;
    }
    try {
        // All of the source is read and checked before anything is written.
        const zeba::data::ShippedData shipped =
            zeba::data::BuildShippedData(zeba::data::ReadUsdaRelease(argv[1]));
        const std::filesystem::path out = argv[2];
        std::filesystem::create_directories(out);
        zeba::data::WriteListFile(out / "FCATS.LST", shipped.categoryLines);
        zeba::data::WriteListFile(out / "FVITS.LST", shipped.vitaminLines);
        zeba::data::WriteIngredientTable(out / "FINGRED.DB", shipped.ingredients);
        std::printf("make_ingredients: %zu foods, %zu categories, %zu vitae codes; %zu names "
                    "shortened, %zu numbered; %zu vitae texts cut; %zu foods without "
                    "portions, %.2f portions a food\n",
                    shipped.ingredients.size(), shipped.categoryLines.size(),
                    shipped.vitaminLines.size(), shipped.namesShortened, shipped.namesNumbered,
                    shipped.vitaeCut, shipped.withoutPortions,
                    static_cast<double>(shipped.portionsFilled) /
                        static_cast<double>(shipped.ingredients.size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_ingredients: %s\n", e.what());
        return 1;
    }
    return 0;
}
