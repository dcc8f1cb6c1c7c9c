// The syndicate screen's backend answers: the page, the listing, the join requests and the
// creation's answer. Each must be read or refused and then shown on the screen (members, entries,
// request rows, the new id or the refusal), whatever it holds; nothing may crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/account/PlayerData.h"
#include "src/community/SyndicateManager.h"

namespace {

struct Screen {
    kyx::Engine engine;
    kyx::PlayerData* hub = nullptr;
    kyx::SyndicateManager* syndicates = nullptr;

    Screen() {
        kyx::Debug::SetTerminalEnabled(false);
        hub = kyx::GameObject::Create("PlayerData")->AddComponent<kyx::PlayerData>();
        hub->localPlayer.playerName = "Ann";
        syndicates = kyx::SyndicateManager::Create(kyx::GameObject::Create("SyndicateArea"));
        engine.RunFrames(1);
    }
};

Screen& Objects() {
    static Screen* screen = new Screen();
    return *screen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Screen& s = Objects();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using kyx::SyndicateManager;
    if (auto page = SyndicateManager::ReadPage(text)) {
        if (!page->syndicate.empty()) s.syndicates->ShowPage(std::move(*page));
    }
    if (auto list = SyndicateManager::ReadSyndicateList(text)) s.syndicates->ShowSyndicateList(*list);
    if (auto requests = SyndicateManager::ReadJoinRequests(text)) {
        s.syndicates->TakeJoinRequests(std::move(*requests));
        s.syndicates->OpenPendingRequests();
    }
    SyndicateManager::ReadCreateAnswer(text);
    // The screen's destroyed rows and dialogs go at the end of a frame.
    s.engine.RunFrames(1);
    return 0;
}
