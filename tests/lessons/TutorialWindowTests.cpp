// The first faction choice as its dialogs name the factions: by the names the buttons show.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "src/lessons/TutorialWindow.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx::test {
namespace {

// Opens the introduction of each of the four factions, confirms it and reads the deck dialog that
// follows. Both titles must carry the faction's display name in place of the star in the localized
// text. The texts are filled and marked ready by hand before the window is created, and the window
// runs one frame before its decks are set.
TEST(TutorialWindow, TheFactionDialogsNameTheFactionAsItsButtonDoes) {
    Engine engine;
    engine.RegisterScene("Menu", [](Scene&) {});
    engine.LoadScene("Menu");
    auto* texts = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    texts->FillGeneralTable(R"({"items": [{"key": "loc_tlt_tutorial_factioninfo", "value": "* FACTION"},
        {"key": "loc_tit_store_starterdecktitle", "value": "* STARTER DECK"}]})",
                            "test");
    texts->isReady = true;
    auto* window = GameObject::Create("TutorialWindow")->AddComponent<TutorialWindow>();
    engine.RunFrames(1);                                                  // started
    for (auto& deck : window->starterDecks) deck.assign(20, "01-1-001");  // whole first decks
    const char* const names[4] = {"VERAVUDARE", "RAZORCORP", "SHADOWCELL", "DAWNLIGHT"};
    for (int faction = 0; faction < 4; ++faction) {
        window->OpenFactionIntroduction(faction);
        ASSERT_FALSE(KyxAlertManager::Shown().empty());
        // The newest dialog is the last in the list.
        KyxAlert* introduction = KyxAlertManager::Shown().back();
        EXPECT_EQ(introduction->TitleShown(), std::string(names[faction]) + " FACTION");
        introduction->Confirm();
        // The deck is shown as its cards.
        GameObject* deck = GameObject::Find("ConfirmDeckAlert");
        ASSERT_TRUE(deck);
        auto* list = deck->GetComponent<CardListShow>();
        EXPECT_EQ(list->titleText, std::string(names[faction]) + " STARTER DECK");
        // The list must hold this faction's twenty ids unchanged.
        EXPECT_EQ(list->cardIds, window->starterDecks[size_t(faction)]);
        list->Close();
        // These frames let the closed list go before the next pass looks up the same object name.
        engine.RunFrames(30);
    }
}

}  // namespace
}  // namespace kyx::test
