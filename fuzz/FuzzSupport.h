#pragma once
// What the fuzz targets share: a quiet log, the input read as text, and the loop that gives one
// input to each of a screen's answers in turn.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

namespace kyx::fuzz {

// The log's terminal lines would bury the fuzzer's own report; switched off once per run.
inline void QuietLog() {
    static const bool quiet = [] {
        Debug::SetTerminalEnabled(false);
        return true;
    }();
    (void)quiet;
}

inline std::string_view TextOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One kind of answer: the input read as it, or refused, and what reads shown on the screen.
template <class Screens>
using AnswerStep = void (*)(Screens&, std::string_view);

// The screens (any type with an `engine`) are made once for the whole run; after the steps a frame
// runs, since destroyed rows and dialogs go at the end of a frame.
template <class Screens, size_t N>
int FeedAnswers(const AnswerStep<Screens> (&steps)[N], const uint8_t* data, size_t size) {
    static Screens* screens = new Screens();
    const std::string_view text = TextOf(data, size);
    for (AnswerStep<Screens> step : steps) step(*screens, text);
    screens->engine.RunFrames(1);
    return 0;
}

}  // namespace kyx::fuzz
