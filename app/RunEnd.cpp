/*
 * Quits the engine with code 0 from a component's per-frame update, once unscaled time reaches a
 * limit or the wanted log texts have all been counted. A log sink raises the counts on whichever
 * thread logs, and the update reads them under the same mutex.
 */
#include "app/RunEnd.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace kyx {

void RunTimer::Update() {
    if (Time::unscaledTime() >= seconds_) Engine::Current()->Quit(0);
}

struct LoggedTexts::Tally {
    struct Want {
        std::string text;
        int times = 0;
        int seen = 0;
    };
    mutable std::mutex mutex;
    std::vector<Want> wants;

    void Count(std::string_view message) {
        std::lock_guard lock(mutex);
        // The search resumes behind each hit, so overlaps are not counted: "aa" in "aaaa" adds 2,
        // not 3.
        for (Want& want : wants)
            for (size_t at = message.find(want.text); at != std::string_view::npos;
                 at = message.find(want.text, at + want.text.size()))
                ++want.seen;
    }
};

LoggedTexts::LoggedTexts(const std::vector<std::string>& wanted) : tally_(std::make_shared<Tally>()) {
    for (const std::string& text : wanted) {
        // A text listed twice becomes one entry with times 2.
        auto same = std::find_if(tally_->wants.begin(), tally_->wants.end(),
                                 [&](const Tally::Want& w) { return w.text == text; });
        if (same != tally_->wants.end())
            ++same->times;
        else
            tally_->wants.push_back({text, 1, 0});
    }
    // Added last, because the list above is filled without the lock.
    sink_ = Debug::AddSink([tally = tally_](LogLevel, std::string_view message) { tally->Count(message); });
}

LoggedTexts::~LoggedTexts() {
    Debug::RemoveSink(sink_);
}

bool LoggedTexts::AllSeen() const {
    std::lock_guard lock(tally_->mutex);
    return std::all_of(tally_->wants.begin(), tally_->wants.end(),
                       [](const Tally::Want& w) { return w.seen >= w.times; });
}

void RunUntilLogged::Update() {
    if (texts_->AllSeen()) Engine::Current()->Quit(0);
}

}  // namespace kyx
