/*
 * Checks how stored decks become tiles in the deck chooser and what a tap on an incomplete one
 * does. The fixture fills the hub with three decks and prepares an inactive section with its own
 * tile factory and editor callback; a test then activates the section, which lists the decks. A
 * tap on a tile reaches editorOpenedOn through that callback. The other tests parse the
 * validator's answer and build the report of refused cards, without making a tile.
 */
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/text/RichText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/menus/DecksSection.h"

namespace kyx::test {
namespace {

// A complete deck of 20 ids: two starting with 02-3, five each with 02-2 and 02-4, and eight with
// 02-1. The order matters, because the fixture drops the first id to lose a legendary card and the
// last to lose an action card.
const std::vector<std::string> kStarter = {"02-3-004", "02-3-002", "02-2-005", "02-2-006", "02-2-008",
                                           "02-2-009", "02-2-012", "02-4-001", "02-4-007", "02-4-010",
                                           "02-4-019", "02-4-022", "02-1-002", "02-1-003", "02-1-004",
                                           "02-1-006", "02-1-011", "02-1-015", "02-1-016", "02-1-019"};

class DeckTiles : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        // Both shortened decks have 19 cards and lack one in a single group, so each shows that
        // one gap is enough to make a deck incomplete.
        std::vector<std::string> sevenActions(kStarter.begin(), kStarter.end() - 1);
        std::vector<std::string> oneLegendary(kStarter.begin() + 1, kStarter.end());
        hub->KyxDecks = {{1, "Full", Factions::razorcorp, kStarter},
                         {2, "Seven", Factions::razorcorp, sevenActions},
                         {3, "Single <b>star</b>", Factions::razorcorp, oneLegendary}};
        Canvas* canvas = UIFactory::CreateCanvas("Canvas", {1280, 720});
        GameObject* o = &UIFactory::Stretched(&canvas->gameObject(), "Chooser")->gameObject();
        // Switched off before the component is added. Enabling the section lists the decks, and
        // that needs the callbacks set below.
        o->SetActive(false);
        section = o->AddComponent<DecksSection>();
        section->isCollection = false;
        section->openEditor = [this](int deck) { editorOpenedOn.push_back(deck); };
        // Supplies the parts of a tile that the tests read. Both images start out clear, so the
        // white and black found later must have been set by the tile's own code.
        section->deckObj = [](GameObject* parent) {
            GameObject* tile = &UIFactory::CreateRect(parent, "DeckObj", {})->gameObject();
            auto* deck = tile->AddComponent<DeckObj>();
            deck->text = UIFactory::CreateText(tile, "Name", "", 12, {});
            deck->splashArtImage1 = UIFactory::CreateImage(tile, "Splash1", Color::Clear(), {});
            deck->splashArtImage2 = UIFactory::CreateImage(tile, "Splash2", Color::Clear(), {});
            deck->notEnoughCardsAlert = &UIFactory::CreateRect(tile, "Alert", {})->gameObject();
            return deck;
        };
    }
    PlayerData* hub = nullptr;
    DecksSection* section = nullptr;
    std::vector<int> editorOpenedOn;
};

TEST_F(DeckTiles, EachDeckIsATileThatTellsACompleteDeckAndShowsItsLegendaryArt) {
    section->gameObject().SetActive(true);  // enabling the section lists the decks
    ASSERT_EQ(section->decks.size(), 3u);
    std::vector<int> delays;
    for (DeckObj* tile : section->decks) delays.push_back(tile->delay);
    // The delay is the start value plus 3 for each tile up to and including this one: from 20 that
    // gives 23, 26 and 29. Starting from 3, as in the reload below, it gives 6, 9 and 12.
    EXPECT_EQ(delays, (std::vector<int>{23, 26, 29}));
    EXPECT_EQ(section->decks[2]->text->text, RichText::Escape("Single <b>star</b>")) << "shown as typed";

    const bool complete[] = {true, false, false};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(section->decks[k]->enoughCards, complete[k]) << k;
        EXPECT_EQ(section->decks[k]->notEnoughCardsAlert->activeSelf(), !complete[k]) << k;
        EXPECT_EQ(section->decks[k]->deckNumber, static_cast<int>(k));
    }
    // One legendary card: its art in white, the second image black and empty.
    EXPECT_EQ(section->decks[2]->splashArtImage1->color, Color::White());
    EXPECT_EQ(section->decks[2]->splashArtImage2->color, Color::Black());
    EXPECT_EQ(section->decks[2]->splashArtImage2->sprite, nullptr);

    section->LoadAllDecks(3);  // as the editor's close rebuilds them
    delays.clear();
    for (DeckObj* tile : section->decks) delays.push_back(tile->delay);
    // Three entries also show that a reload replaces the old tiles instead of adding to them.
    EXPECT_EQ(delays, (std::vector<int>{6, 9, 12}));
}

TEST_F(DeckTiles, ATapOnAnIncompleteDeckOpensTheEditorInsteadOfTheQueue) {
    section->gameObject().SetActive(true);
    // Gives the tap a match type it could queue for, so that the missing card is what sends it to
    // the editor.
    hub->currentMatch.type = TypeOfMatch::casual;
    section->decks[1]->ButtonDown();
    // The editor receives the deck's place in the list, which is 1, and not the number 2 stored in
    // the deck.
    EXPECT_EQ(editorOpenedOn, std::vector<int>{1});
    EXPECT_TRUE(hub->localPlayer.cards.empty()) << "nothing was chosen or sent";
}

TEST(DeckValidation, TheAnswerAndTheReportOfRefusedCards) {
    auto valid = CardsValidatorData::FromJson(R"({"valid":1,"disabled_cards":["02-1-001"]})");
    ASSERT_TRUE(valid);
    EXPECT_EQ(valid->valid, 1) << "a valid deck queues whatever else the answer lists";
    // A field of the wrong type is refused like text that is not JSON: a string for the number, an
    // array at the root, a string for the card list.
    for (const char* bad : {R"({"valid":"1"})", "[]", "not json", R"({"valid":0,"disabled_cards":"x"})"})
        EXPECT_FALSE(CardsValidatorData::FromJson(bad)) << bad;
}

TEST_F(DeckTiles, TheReportNamesEachRefusedCardAndShowsAnUnknownIdAsItIs) {
    CardsValidatorData data{0, {"02-3-004", "09-9-999"}};
    const FactionCardData* card = hub->GetFactionCardFromID("02-3-004");
    ASSERT_NE(card, nullptr);
    // One name or id per line between the two localised sentences. The unknown id has no card to
    // take a name from, so it appears unchanged and does not drop out of the report.
    EXPECT_EQ(DeckObj::CreateDisabledCardsReport(data), Localized("loc_txt_decks_disabled1") + ":\n" +
                                                            card->cardName + "\n09-9-999\n" +
                                                            Localized("loc_txt_decks_disabled2"));
}

}  // namespace
}  // namespace kyx::test
