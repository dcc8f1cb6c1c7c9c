// The menus' backend answers: the owned cards of a faction, the pack answer and the shop's offers.
// Each must be read or refused; the collection's card lists, the pack's entries and the offers'
// tiles (titles, prices, art, the bound of each row) are then made of them; nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Strings.h"
#include "fuzz/FuzzSupport.h"
#include "src/menus/DeckCollection.h"
#include "src/menus/OpenPackManager.h"
#include "src/menus/StoreController.h"

namespace {

struct Shop {
    kyx::Engine engine;
    kyx::StoreController* store = nullptr;

    Shop() {
        kyx::fuzz::QuietLog();
        kyx::GameObject* root = kyx::GameObject::Create("Shop");
        root->SetActive(false);  // no load of its own: the offers come from the input
        store = root->AddComponent<kyx::StoreController>();
        store->packsPivot = kyx::GameObject::Create("Packs");
        store->creditsPivot = kyx::GameObject::Create("Credits");
        store->ShopNormalPanelTemplate = [](kyx::GameObject* parent) {
            return kyx::GameObject::Create("Tile", parent)->AddComponent<kyx::ShopNormalPanel>();
        };
    }
};

const kyx::fuzz::AnswerStep<Shop> kAnswers[] = {
    [](Shop&, std::string_view text) {
        if (auto owned = kyx::DeckCollection::ReadOwnedCards(text))
            for (const std::string* list :
                 {&owned->legendaries, &owned->epics, &owned->actions, &owned->neutrals})
                kyx::SplitList(*list, ',');
    },
    [](Shop&, std::string_view text) {
        if (auto pack = kyx::OpenPackManager::CutAnswer(text)) kyx::SplitText(pack->cards, ',');
    },
    [](Shop& s, std::string_view text) {
        if (auto offers = kyx::StoreController::ReadOffers(text)) {
            s.store->DeleteAllPanels();
            s.store->FillNormalItems(*offers);
            if (static_cast<int>(s.store->shopPanels.size()) > 2 * kyx::StoreController::kTilesPerKind)
                std::abort();
        }
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return kyx::fuzz::FeedAnswers(kAnswers, data, size);
}
