// The starter deck's answer of the first faction choice: it must give the deck's ids or none,
// never crash, and never an empty id.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "src/lessons/LessonRequests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kyx::fuzz::QuietLog();
    std::string_view text = kyx::fuzz::TextOf(data, size);
    if (auto ids = kyx::LessonRequests::ReadStarterDeck(text))
        for (const auto& id : *ids)
            if (id.empty()) std::abort();
    return 0;
}
