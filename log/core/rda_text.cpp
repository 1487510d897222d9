/*
 * Words the 16-bit difference of target and eaten kcal: target 2000, eaten 1800 is under by 200.
 */
#include "log/core/rda_text.h"

#include "base/c_format.h"
#include "base/int16.h"

#include <cstdlib>

std::string RdaText(int16_t kcal, int16_t targetKcal) {
    const int16_t diff = SubInt16(targetKcal, kcal);
    if (diff > 0)
        return CFormat("RDA under by %dkc", diff);
    return CFormat("RDA over by %dkc", std::abs(int{diff}));
}
