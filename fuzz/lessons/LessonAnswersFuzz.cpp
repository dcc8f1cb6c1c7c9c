// The starter deck's answer of the first faction choice: it must give the deck's ids or none,
// never crash, and never an empty id.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "src/lessons/LessonRequests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        kyx::Debug::SetTerminalEnabled(false);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto ids = kyx::LessonRequests::ReadStarterDeck(text))
        for (const auto& id : *ids)
            if (id.empty()) std::abort();
    return 0;
}
