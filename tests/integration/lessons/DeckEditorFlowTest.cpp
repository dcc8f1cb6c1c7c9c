// Two players, each a whole headless client with the real main menu in its own process, through
// the stand-in server: each builds a deck in the deck editor by dragging cards with the pointer,
// saves it, picks it in the deck chooser, has it validated and queues; both enter one match and
// each side's room profile holds the deck the other saved. A deck with a card the account does
// not own is refused with the list of its cards and never reaches the room.
//
// This process is Ann; Bob is a forked peer process.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Strings.h"
#include "engine/input/EventSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "src/match/FactionCardData.h"
#include "src/menus/DeckBuilder.h"
#include "src/menus/DeckBuilderCard.h"
#include "src/menus/DecksSection.h"
#include "src/menus/UIManagerMainMenu.h"
#include "tests/integration/lessons/LessonFlowFixture.h"
#include "tests/integration/support/PeerProcess.h"

namespace kyx::test {
namespace {

class DeckEditorFlow : public LessonFlow {
  protected:
    bool PastLessons() const override { return true; }
    bool ClientInSetUp() const override { return false; }  // each process builds its own, after the fork

    void TearDown() override {
        StopScreen();
        LessonFlow::TearDown();
    }

    // The screen at 1280x720 on the null renderer, with the pointer's event system, so injected
    // presses and moves hit what a player's mouse would.
    void StartScreen() {
        render.Open({RenderMode::Null, 1280, 720});
        engine.AddSystem(&events);
        engine.AddSystem(&render);
        screenOn = true;
    }
    void StopScreen() {
        if (!screenOn) return;
        engine.RemoveSystem(&render);
        engine.RemoveSystem(&events);
        screenOn = false;
    }

    void Press(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        if (o) o->GetComponent<Button>()->Press();
        engine.RunFrames(1);
    }
    // A press on the card, eight moves across the line at 80 % of the width, a release there.
    void DragIntoTheDeck(DeckBuilderCard* card) {
        const Vector2 from = card->ScreenPosition(), to{0.9f * 1280, from.y};
        events.InjectPointerMove(from);
        events.InjectPointerDown(from);
        engine.RunFrames(1);
        for (int i = 1; i <= 8; ++i) {
            events.InjectPointerMove(from + (to - from) * (static_cast<float>(i) / 8));
            engine.RunFrames(1);
        }
        events.InjectPointerUp(to);
        engine.RunFrames(1);
    }

    // The whole way of one player, "" when it went as it should: a new deck of the starter
    // faction built by drags (each rarity's tab, its cards in order or reversed), saved under the
    // name, then picked in the chooser for a casual match; waits until the match is entered.
    std::string BuildSaveAndQueue(const std::string& player, bool reversed, bool tryARefusedDeckFirst) {
        ChooseGuestName(player);
        if (!Until([&] { return InMenu() && hub->hasLoadedDecks && !hub->KyxDecks.empty(); }))
            return player + " never reached the menu with the starter deck";
        engine.FindObjectOfType<UIManagerMainMenu>()->ChangeState(1);  // the collection area
        engine.RunFrames(2);
        Press("NewDeckButton");
        AddDeckButton* razorcorp = nullptr;
        for (AddDeckButton* b : engine.FindObjectsOfType<AddDeckButton>())
            if (b->faction == Factions::razorcorp) razorcorp = b;
        if (!razorcorp || !razorcorp->gameObject().activeInHierarchy())
            return "no faction button for a new deck";
        razorcorp->gameObject().GetComponent<Button>()->Press();
        DeckBuilder* editor = DeckBuilder::InScene();
        if (!editor || !editor->editorPanel->activeInHierarchy()) return "the editor did not open";
        engine.RunFrames(2);
        for (int tab : {1, 2, 3, 4}) {
            editor->MoveToPoint(tab);
            engine.RunFrames(2);
            std::vector<DeckBuilderCard*> shown;
            for (DeckBuilderCard* card : editor->instantiatedCards)
                if (card->Holder()->activeSelf()) shown.push_back(card);
            if (reversed) std::reverse(shown.begin(), shown.end());
            for (DeckBuilderCard* card : shown) {
                const int before = editor->GetCardCount();
                DragIntoTheDeck(card);
                engine.RunFrames(1);  // the list closes up behind the card
                if (editor->GetCardCount() != before + 1)
                    return "the drag of " + card->cardID + " added nothing";
            }
        }
        if (editor->GetCardCount() != 20)
            return "the deck holds " + std::to_string(editor->GetCardCount()) + " cards";
        editor->deckName->SetText(player + "'s deck");
        const std::vector<std::string> built = [&] {
            std::vector<std::string> ids;
            for (const FactionCardData* card : editor->equippedCards) ids.push_back(card->cardID);
            return ids;
        }();
        Press("SaveDeckButton");
        // The server stores it: the decks read back after the save hold it with its cards.
        int saved = -1;
        if (!Until([&] {
                if (editor->editorPanel->activeSelf() || hub->isGettingDecks) return false;
                for (size_t k = 0; k < hub->KyxDecks.size(); ++k)
                    if (hub->KyxDecks[k].deckName == player + "'s deck" && hub->KyxDecks[k].ID > 0)
                        saved = static_cast<int>(k);
                return saved >= 0;
            }))
            return "the saved deck never came back from the server";
        std::vector<std::string> stored = hub->KyxDecks[static_cast<size_t>(saved)].factionCardsID;
        std::vector<std::string> sortedBuilt = built, sortedStored = stored;
        std::sort(sortedBuilt.begin(), sortedBuilt.end());
        std::sort(sortedStored.begin(), sortedStored.end());
        if (sortedBuilt != sortedStored) return "the server holds other cards than the editor built";
        savedCards = stored;

        if (tryARefusedDeckFirst) {
            // The starter deck with one action card the account does not own: the chooser shows
            // the refusal and no room request goes out.
            std::vector<std::string>& starter = hub->KyxDecks[saved == 0 ? 1 : 0].factionCardsID;
            std::replace(starter.begin(), starter.end(), std::string("02-1-019"), std::string("02-1-001"));
            emitted.clear();
            if (std::string e = TapDeckForACasualMatch(saved == 0 ? 1 : 0); !e.empty()) return e;
            if (!Until([&] { return Dialog("Error") != nullptr; }))
                return "the refused deck showed no dialog";
            const std::string shown = Dialog("Error")->DescriptionShown();
            if (shown.find(hub->GetFactionCardFromID("02-1-001")->cardName) == std::string::npos)
                return "the refusal does not name the card: " + shown;
            if (!RoomRequests().empty()) return "the refused deck reached the room";
            Confirm("Error");
            DeckSelector::instance->CancelDeckSelector();
            engine.RunFrames(30);
        }
        emitted.clear();
        if (std::string e = TapDeckForACasualMatch(saved); !e.empty()) return e;
        if (!Until([&] { return !RoomRequests().empty(); })) return "the saved deck was never queued";
        if (RoomRequests().front() != std::make_pair(Joined(stored), std::string("casual")))
            return "the room request holds other cards than the saved deck";
        if (!Until([&] { return engine.activeSceneName() == "OnlineMatch" && !hub->communityDeck.empty(); }))
            return player + " never entered the match";
        return "";
    }

    // The play section's casual button, then a tap on the tile of that deck.
    std::string TapDeckForACasualMatch(int deck) {
        engine.FindObjectOfType<UIManagerMainMenu>()->ChangeState(-1);
        engine.RunFrames(1);
        Press("CasualButton");
        DeckObj* tile = nullptr;
        if (!Until([&] {
                // A tile is hit once it has turned to face the player.
                for (DeckObj* t : engine.FindObjectsOfType<DeckObj>())
                    if (!t->collections && t->deckNumber == deck && t->yRot <= 0) tile = t;
                return tile != nullptr;
            }))
            return "the chooser shows no tile for deck " + std::to_string(deck);
        Click(&tile->gameObject());
        return "";
    }
    void Click(GameObject* object) {
        const Vector2 at = [&] {
            RectTransform* rect = RectTransform::Of(object);
            Rect r = rect->CanvasRect();
            return rect->canvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
        }();
        events.InjectPointerMove(at);
        events.InjectClick(at);
        engine.RunFrames(1);
    }

    EventSystem events;
    RenderSystem render;
    bool screenOn = false;
    std::vector<std::string> savedCards;
};

TEST_F(DeckEditorFlow, EachPlayerBuildsSavesAndQueuesADeckAndBothPlayTheOtherSavedDeck) {
    auto play = [this](const std::string& player, bool reversed, bool tryARefusedDeckFirst) {
        StartScreen();
        BuildClient();
        return HasFatalFailure() ? player + "'s client did not start"
                                 : BuildSaveAndQueue(player, reversed, tryARefusedDeckFirst);
    };
    // Bob is made before any network thread exists here; he waits for the word to start, then
    // tells his saved deck, the deck he plays and his view of Ann's, and stays connected until
    // Ann is in the match too (a player who leaves while the other still loads gives it up).
    PeerProcess bob([&](PeerProcess::Parent& ann) {
        if (!ann.AwaitWord()) return std::string("no start");
        std::string error = play("Bob", true, false);
        if (!error.empty()) return error;
        ann.Tell("decks " + Joined(savedCards) + "|" + Joined(hub->localPlayer.cards) + "|" +
                 Joined(hub->oponentPlayer.cards));
        ann.AwaitWord();
        return std::string();
    });
    ASSERT_TRUE(bob.started());
    ASSERT_TRUE(bob.Say());

    ASSERT_EQ(play("Ann", false, true), "");
    const std::string line = bob.ReadLine();
    ASSERT_EQ(line.rfind("decks ", 0), 0u) << line;
    std::vector<std::string> bobDecks = SplitText(line.substr(6), '|');
    ASSERT_EQ(bobDecks.size(), 3u);
    EXPECT_NE(bobDecks[0], Joined(savedCards)) << "the two decks were built in different orders";
    // The match plays each saved deck shuffled; each side's view of the other is the other's own.
    auto sorted = [](std::vector<std::string> ids) {
        std::sort(ids.begin(), ids.end());
        return Joined(ids);
    };
    EXPECT_EQ(sorted(hub->localPlayer.cards), sorted(savedCards)) << "Ann plays her saved deck";
    EXPECT_EQ(sorted(SplitText(bobDecks[1], '/')), sorted(SplitText(bobDecks[0], '/'))) << "Bob plays his";
    EXPECT_EQ(Joined(hub->oponentPlayer.cards), bobDecks[1]) << "Ann's room profile holds Bob's deck";
    EXPECT_EQ(bobDecks[2], Joined(hub->localPlayer.cards)) << "Bob's room profile holds Ann's deck";
    ASSERT_TRUE(bob.Say());
    EXPECT_TRUE(bob.EndedWithoutError());
}

}  // namespace
}  // namespace kyx::test
