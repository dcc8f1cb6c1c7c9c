// The syndicate screen's backend answers: the page, the listing, the join requests and the
// creation's answer. Each must be read or refused and then shown on the screen (members, entries,
// request rows, the new id or the refusal), whatever it holds; nothing may crash.
#include <cstdint>
#include <string_view>

#include "fuzz/community/ScreenAnswers.h"
#include "src/community/SyndicateManager.h"

namespace {

using kyx::SyndicateManager;

struct Screen : kyx::fuzz::ScreenObjects {
    SyndicateManager* syndicates = nullptr;

    Screen() {
        syndicates = SyndicateManager::Create(kyx::GameObject::Create("SyndicateArea"));
        engine.RunFrames(1);
    }
};

const kyx::fuzz::AnswerStep<Screen> kAnswers[] = {
    [](Screen& s, std::string_view text) {
        if (auto page = SyndicateManager::ReadPage(text))
            if (!page->syndicate.empty()) s.syndicates->ShowPage(std::move(*page));
    },
    [](Screen& s, std::string_view text) {
        if (auto list = SyndicateManager::ReadSyndicateList(text)) s.syndicates->ShowSyndicateList(*list);
    },
    [](Screen& s, std::string_view text) {
        if (auto requests = SyndicateManager::ReadJoinRequests(text)) {
            s.syndicates->TakeJoinRequests(std::move(*requests));
            s.syndicates->OpenPendingRequests();
        }
    },
    [](Screen&, std::string_view text) { SyndicateManager::ReadCreateAnswer(text); },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return kyx::fuzz::FeedAnswers(kAnswers, data, size);
}
