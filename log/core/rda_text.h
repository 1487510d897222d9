#pragma once

#include <cstdint>
#include <string>

// "RDA under by %dkc" or "RDA over by %dkc" for a day's kcal against the profile's target;
// exactly on target is over by 0.
std::string RdaText(int16_t kcal, int16_t targetKcal);
