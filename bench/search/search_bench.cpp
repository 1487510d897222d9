// The quick search of the food list: the matches of one keystroke while typing typical queries,
// over the 7,413 shipped foods and over 100,000 foods made from their names; building the index
// (done once after the first paint); an edit kept current; the recent foods of a long log.
#include "ingredients/core/food_search.h"
#include "tests/support/shipped_foods.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kLargeFoods = 100000;

const std::vector<ShippedFood>& Shipped() {
    static const std::vector<ShippedFood> foods = ReadFoodTable(ZEBA_SHIPPED_DIR "/FINGRED.DB");
    return foods;
}

// The shipped names again and again, each time with another maker's name after them.
const std::vector<ShippedFood>& Large() {
    static const std::vector<ShippedFood> foods = [] {
        static const char* kMakers[] = {"ACME",    "BRAVO", "CORONA", "DELTA", "EMBER",
                                        "FABLE",   "GALA",  "HALO",   "IONA",  "JUNO",
                                        "KESTREL", "LUMA",  "MIRA",   "NOVA",  "ORBIT"};
        const std::vector<ShippedFood>& shipped = Shipped();
        std::vector<ShippedFood> all;
        all.reserve(kLargeFoods);
        for (int i = 0; i < kLargeFoods && !shipped.empty(); ++i) {
            ShippedFood food = shipped[std::size_t(i) % shipped.size()];
            food.name += std::string(",") + kMakers[std::size_t(i) / shipped.size()];
            all.push_back(std::move(food));
        }
        return all;
    }();
    return foods;
}

const std::vector<ShippedFood>& FoodsOf(int which) {
    return which == 0 ? Shipped() : Large();
}

// Every prefix of every query, as the box searches them while the user types.
const std::vector<std::string>& Keystrokes() {
    static const std::vector<std::string> texts = [] {
        const char* queries[] = {
            "apple raw", "milk whole", "egg large", "bread whole wheat", "banana",
            "cheddar",   "beer",       "olive oil", "rice white cooked", "chicken breast roasted",
            "s",         "w/o skin"};
        std::vector<std::string> all;
        for (const std::string query : queries) {
            for (std::size_t n = 1; n <= query.size(); ++n)
                all.push_back(query.substr(0, n));
        }
        return all;
    }();
    return texts;
}

void BM_Keystroke(benchmark::State& state) {
    const std::vector<ShippedFood>& foods = FoodsOf(int(state.range(0)));
    if (foods.empty()) {
        state.SkipWithError("no shipped foods");
        return;
    }
    FoodSearchIndex index;
    IndexFoods(index, foods);
    const std::vector<std::string>& keys = Keystrokes();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.Find(keys[next]));
        next = (next + 1) % keys.size();
    }
    state.counters["foods"] = double(foods.size());
}
BENCHMARK(BM_Keystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The worst single keystroke: one letter that begins a word of most foods.
void BM_KeystrokeCommonLetter(benchmark::State& state) {
    FoodSearchIndex index;
    IndexFoods(index, FoodsOf(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(index.Find("c"));
}
BENCHMARK(BM_KeystrokeCommonLetter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildIndex(benchmark::State& state) {
    const std::vector<ShippedFood>& foods = FoodsOf(int(state.range(0)));
    for (auto _ : state) {
        FoodSearchIndex index;
        IndexFoods(index, foods);
        benchmark::DoNotOptimize(index.Size());
    }
}
BENCHMARK(BM_BuildIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A food edited and stored: its words leave the index and come back.
void BM_EditOneFood(benchmark::State& state) {
    FoodSearchIndex index;
    IndexFoods(index, FoodsOf(int(state.range(0))));
    const std::string name = index.FoodAt(index.Size() / 2).name;
    bool renamed = false;
    for (auto _ : state) {
        const std::string from = renamed ? name + " x" : name;
        const std::string to = renamed ? name : name + " x";
        index.Replace(from, to, "VEG", 100, index.Size() / 2);
        renamed = !renamed;
    }
}
BENCHMARK(BM_EditOneFood)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The counts of a ten-year log of 60,000 entries handed over when the box takes the focus,
// and the foods logged most lately.
void BM_RecentFoods(benchmark::State& state) {
    FoodSearchIndex index;
    const std::vector<ShippedFood>& foods = FoodsOf(int(state.range(0)));
    IndexFoods(index, foods);
    std::srand(7);
    std::vector<std::pair<std::string, int32_t>> entries;
    for (int i = 0; i < 60000; ++i)
        entries.emplace_back(foods[std::size_t(std::rand()) % 300].name, 40000 + i / 16);
    for (auto _ : state) {
        FoodUseCounts use(40000 + 60000 / 16);
        for (const auto& [name, day] : entries)
            use.Add(name, day);
        index.SetUse(use);
        benchmark::DoNotOptimize(index.MostLogged());
    }
}
BENCHMARK(BM_RecentFoods)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
