// The data files the client reads at start (catalogue, turn graphs, lessons) may be replaced by a
// player or a bundle: each must load or be refused with a reason, never crash. The first byte
// picks the reader, the rest is the file.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "fuzz/FuzzSupport.h"
#include "src/account/CatalogueLoader.h"
#include "src/match/TurnGraph.h"
#include "src/match/TurnGraphLoader.h"
#include "src/lessons/TutorialData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kyx::TutorialData* lessons = [] {
        kyx::fuzz::QuietLog();
        static kyx::Engine engine;
        return kyx::GameObject::Create("TutorialData")->AddComponent<kyx::TutorialData>();
    }();
    if (size == 0) return 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    kyx::CatalogueLoader loader;
    switch (data[0] % 6) {
        case 0: {
            kyx::FactionArrays factions;
            loader.ReadFactionCards(text, "fuzz", factions);
            std::vector<std::string> deck;
            loader.ReadMachineDeck(text, "fuzz", factions, deck);
            break;
        }
        case 1: {
            std::vector<CommunityCardValues> cards;
            loader.ReadCommunityCards(text, "fuzz", cards);
            lessons->LoadFromText(text, cards, "fuzz");
            break;
        }
        case 2:
            LoadTurnGraph(text, TurnGraphKind::Turn, "fuzz");
            break;
        case 3:
            LoadTurnGraph(text, TurnGraphKind::GameEnd, "fuzz");
            break;
        case 4:
            LoadTurnGraph(text, TurnGraphKind::Lesson, "fuzz");
            break;
        default:
            lessons->LoadFromText(text, {}, "fuzz");
            break;
    }
    return 0;
}
