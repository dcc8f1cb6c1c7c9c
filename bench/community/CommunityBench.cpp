// The friends side panel's list: 500 friends added, sorted and arranged under their separators.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "src/community/FriendList.h"

namespace {

std::vector<std::string> Names(size_t count) {
    // The fixed seed gives the same names on every run, so timings can be compared.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 51);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        std::string name;
        for (int c = 0; c < 10; ++c) {
            int l = letter(random);
            // 0 to 25 give a to z and 26 to 51 give A to Z: 27 becomes B.
            name += static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26);
        }
        names.push_back(name);
    }
    return names;
}

void BM_FriendList500(benchmark::State& state) {
    const std::vector<std::string> names = Names(500);
    for (auto _ : state) {
        // A new list each iteration keeps the size at 500; its construction and destruction are
        // timed too.
        kyx::FriendList list;
        // The flag is true for 167 of the 500 names, and the number runs from 0 to 19.
        for (size_t i = 0; i < names.size(); ++i) list.AddFriendPanel(names[i], i % 3 == 0, int(i % 20));
        benchmark::DoNotOptimize(list.arranged().data());
    }
}
BENCHMARK(BM_FriendList500)->Unit(benchmark::kMillisecond);

}  // namespace
