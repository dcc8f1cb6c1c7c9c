// The deck editor as the menu scene builds it, on the null renderer at 1280x720: its slot rules
// and counters, loading a stored deck, and the card gestures through injected pointer events.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuTestSupport.h"
#include "src/menus/DeckScreens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/match/FactionCardData.h"
#include "src/menus/DeckBuilder.h"
#include "src/menus/DeckBuilderCard.h"
#include "src/presentation/faces/FactionMiniList.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx::test {
namespace {

// Fixture for the editor tests. The hub owns the whole razorcorp catalogue before the editor is
// built, so a card that is absent from the list or refused by a slot is so because of a deck rule
// and not because the player lacks it.
class DeckEditor : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        // The computer-only cards are unlocked too. Without that, the later check that none of
        // them is offered could pass just because they were locked.
        for (const FactionCardData* card : hub->razorcorpCards()) hub->unlockedCards.push_back(card->cardID);
        Canvas* canvas = UIFactory::CreateCanvas("Canvas", {1280, 720});
        editor = BuildDeckEditor(&canvas->gameObject());
        engine.RunFrames(1);
    }

    // The unlocked razorcorp cards of a rarity, in catalogue order, that players may use.
    std::vector<std::string> Ids(Rarities rarity) {
        // Leaves out computer-only cards, so the ids returned here are ones that InList can be
        // expected to find in a razorcorp deck.
        std::vector<std::string> ids;
        for (const FactionCardData* card : hub->razorcorpCards())
            if (card->rarity == rarity && !card->notInPlayerDecks) ids.push_back(card->cardID);
        return ids;
    }
    DeckBuilderCard* InList(const std::string& id) {
        // Finds hidden cards as well: a card that is in the deck or filtered out by a tab keeps
        // its instance and merely has its Holder switched off. Null means that the editor made no
        // card for this id.
        for (DeckBuilderCard* card : editor->instantiatedCards)
            if (card->cardID == id) return card;
        return nullptr;
    }
    void Add(const std::string& id) {
        DeckBuilderCard* card = InList(id);
        // A failed ASSERT returns from this helper and not from the calling test, but it does keep
        // the null card from being dereferenced below.
        ASSERT_NE(card, nullptr) << id;
        editor->AddCardToDeck(*card);
    }
    std::vector<std::string> SlotIds(const std::vector<Image*>& slots) {
        std::vector<std::string> out;
        // An inactive slot counts as empty, so the result holds the filled slots' ids in slot
        // order and its size is the number of cards of that kind in the deck.
        for (Image* slot : slots)
            if (slot->gameObject().activeSelf())
                out.push_back(slot->gameObject().GetComponent<DeckBuilderCard>()->cardID);
        return out;
    }
    // Looks at a slot whether it is filled or not, which lets a test read what an emptied slot
    // still holds. The index is not checked against the slot count.
    DeckBuilderCard* Slot(const std::vector<Image*>& slots, size_t i) {
        return slots[i]->gameObject().GetComponent<DeckBuilderCard>();
    }
    // Press at from, move in steps to each point (a frame each), release at the last.
    void Drag(Vector2 from, std::initializer_list<Vector2> points) {
        // The pointer is moved to the start before it goes down, and a frame passes before the
        // first step, so the press is handled on its own and not merged with the movement.
        events.InjectPointerMove(from);
        events.InjectPointerDown(from);
        engine.RunFrames(1);
        Vector2 at = from;
        for (Vector2 to : points) {
            // Eight equal steps per leg, the last landing exactly on the point: a leg of 400
            // pixels moves 50 per frame. Small steps let the card notice the direction and the
            // distance as they would grow under a finger.
            for (int i = 1; i <= 8; ++i) {
                events.InjectPointerMove(at + (to - at) * (static_cast<float>(i) / 8));
                engine.RunFrames(1);
            }
            // The next leg starts where this one ended, so a path can leave the deck and return
            // within a single press.
            at = to;
        }
        events.InjectPointerUp(at);
        engine.RunFrames(1);
    }
    Vector2 At(DeckBuilderCard* card) { return card->ScreenPosition(); }
    // The card face the views show (the match's canvas face).
    static FactionCardDesignerCanvas* FaceOn(GameObject* view) {
        return view->GetComponent<FactionCardDesignerCanvas>();
    }

    // Both belong to their game objects; the fixture only borrows them and must not delete them.
    PlayerData* hub = nullptr;
    DeckBuilder* editor = nullptr;
};

TEST_F(DeckEditor, TheSlotsTakeCardsUpToTheirRarityAndTheCountersTellWhatIsMissing) {
    editor->CreateNewDeck(Factions::razorcorp);
    const std::vector<std::string> legendaries = Ids(Rarities::legendary), actions = Ids(Rarities::action);
    // The test indexes up to the third legendary and the ninth action card, so a smaller catalogue
    // has to stop it here before it reads past the end.
    ASSERT_GE(legendaries.size(), 3u);
    ASSERT_GE(actions.size(), 9u);
    for (int i = 0; i < 3; ++i) Add(legendaries[static_cast<size_t>(i)]);
    EXPECT_EQ(SlotIds(editor->legendaryCards), (std::vector<std::string>{legendaries[0], legendaries[1]}));
    EXPECT_TRUE(InList(legendaries[2])->showing) << "a third legendary card stays in the list";
    EXPECT_TRUE(InList(legendaries[2])->Holder()->activeSelf());
    EXPECT_FALSE(InList(legendaries[0])->Holder()->activeSelf()) << "a card in the deck leaves the list";
    // The refused third legendary must not be counted as equipped either.
    EXPECT_EQ(editor->equippedCards.size(), 2u);

    const std::string action = Localized("loc_txt_decks_action"),
                      extras = Localized("loc_txt_decks_actionextras");
    // The eighth action card fills the required group and ends the red colour. The ninth goes into
    // the extras, so the first counter stays at 8/8 while the second rises to 1/10.
    const struct {
        int actions;
        std::string actionText, extraText;
    } counts[] = {{7, action + " <color=#FF0000FF>(7/8)</color>", extras + " (0/10)"},
                  {8, action + " (8/8)", extras + " (0/10)"},
                  {9, action + " (8/8)", extras + " (1/10)"}};
    // Carried over from row to row: the rows add 7, 1 and 1 cards to the same deck. New rows
    // therefore have to be in rising order of actions.
    int added = 0;
    for (const auto& c : counts) {
        while (added < c.actions) Add(actions[static_cast<size_t>(added++)]);
        EXPECT_EQ(editor->actionText->text, c.actionText) << c.actions;
        EXPECT_EQ(editor->actionExtraText->text, c.extraText) << c.actions;
    }
    EXPECT_EQ(editor->legendaryText->text, Localized("loc_txt_decks_legendary") + " (2/2)");
    EXPECT_EQ(editor->epicText->text, Localized("loc_txt_decks_epic") + " <color=#FF0000FF>(0/5)</color>");

    // The total turns white at exactly 5 epic, 5 neutral, 2 legendary and 8 action cards.
    const std::vector<std::string> epics = Ids(Rarities::epic), neutrals = Ids(Rarities::neutral);
    // The deck holds 2 legendary and 9 action cards here. Five epic and four neutral cards bring
    // it to 20, yet the total stays red, because each group has to be full and the ninth action
    // card cannot stand in for the missing neutral one.
    for (size_t i = 0; i < 5; ++i) Add(epics[i]);
    for (size_t i = 0; i < 4; ++i) Add(neutrals[i]);
    EXPECT_EQ(editor->totalCardsCounter->color, (Color{1, 0, 0, 1})) << "four neutral cards";
    Add(neutrals[4]);
    EXPECT_EQ(editor->totalCardsCounter->color, Color::White());
    EXPECT_EQ(editor->totalCardsCounter->text, "21");
    // 2 legendary, 9 action, 5 epic and 5 neutral cards; the refused legendary is not among them.
    EXPECT_EQ(editor->GetCardCount(), 21);
}

TEST_F(DeckEditor, RemovingACardClosesTheGapAndOffersItAgainWhateverTabIsSelected) {
    editor->CreateNewDeck(Factions::razorcorp);
    const std::vector<std::string> epics = Ids(Rarities::epic);
    for (size_t i = 0; i < 3; ++i) Add(epics[i]);
    editor->MoveToPoint(1);  // the legendary tab: no epic card shows
    // This epic card is not in the deck, so the tab alone hides it. It serves as the control for
    // the check after the removal.
    EXPECT_FALSE(InList(epics[4])->Holder()->activeSelf());
    editor->RemoveCardFromDeck(*Slot(editor->epicCards, 0));
    EXPECT_EQ(SlotIds(editor->epicCards), (std::vector<std::string>{epics[1], epics[2]}));
    // The card from slot 2 has moved into slot 1, and the position has to match the new slot. A
    // position carried along with the card would read 2.
    EXPECT_EQ(Slot(editor->epicCards, 1)->cardPos, 1);
    EXPECT_TRUE(Slot(editor->epicCards, 2)->cardID.empty());
    // The occupancy flags have to close up together with the cards. A false left at the front
    // would mark slot 0 as free while it holds a card.
    EXPECT_EQ(editor->posEpic, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_TRUE(InList(epics[0])->Holder()->activeSelf()) << "shown again though the legendary tab is on";
    EXPECT_FALSE(InList(epics[4])->Holder()->activeSelf()) << "the filter is not applied again";
}

TEST_F(DeckEditor, AStoredDeckIsShownInIdOrderWithoutUnknownOrComputerOnlyCards) {
    std::vector<std::string> epics = Ids(Rarities::epic);
    // Out of order on purpose, with one id the catalogue does not know. The expected result is in
    // catalogue order, which for these cards is the same as rising id order.
    std::vector<std::string> stored = {epics[2], "02-9-999", epics[0], epics[1]};
    hub->KyxDecks.push_back({7, "Mine", Factions::razorcorp, stored});
    // The argument is the deck's place in KyxDecks, not the 7 stored in the deck.
    editor->OpenDeckSelector(0);
    EXPECT_TRUE(editor->editorPanel->activeSelf());
    EXPECT_EQ(SlotIds(editor->epicCards), (std::vector<std::string>{epics[0], epics[1], epics[2]}));
    EXPECT_EQ(editor->deckName->text(), "Mine");
    for (DeckBuilderCard* card : editor->instantiatedCards) {
        const FactionCardData* data = hub->GetFactionCardFromID(card->cardID);
        ASSERT_NE(data, nullptr);
        EXPECT_FALSE(data->notInPlayerDecks) << card->cardID << " is offered";
    }
    // Closing without a save keeps the stored deck as it is.
    editor->CloseDeckBuilder();
    ASSERT_EQ(hub->KyxDecks.size(), 1u);
    EXPECT_EQ(hub->KyxDecks[0].deckName, "Mine");
    // Closing discards the list's cards, so pointers obtained from InList must not be used after
    // it.
    EXPECT_TRUE(editor->instantiatedCards.empty());
}

TEST_F(DeckEditor, SavingANewEmptyDeckClosesTheEditorAndLeavesNoDeck) {
    editor->CreateNewDeck(Factions::razorcorp);
    // A new deck enters KyxDecks as soon as it is created, before any save. Saving it without
    // cards therefore has to take it out again.
    ASSERT_EQ(hub->KyxDecks.size(), 1u);
    editor->SaveDeck();
    EXPECT_TRUE(hub->KyxDecks.empty());
    EXPECT_FALSE(editor->editorPanel->activeSelf());
}

// The gestures, with the layout's deck column in the right fifth of the screen.
TEST_F(DeckEditor, ASidewaysDragAcrossTheDropLineAddsACardAndOutOfTheDeckRemovesIt) {
    editor->CreateNewDeck(Factions::razorcorp);
    engine.RunFrames(2);
    const std::vector<std::string> epics = Ids(Rarities::epic);
    DeckBuilderCard* card = InList(epics[0]);
    ASSERT_NE(card, nullptr);
    const Vector2 from = At(card);
    // The drop points are 896 and 1088 pixels for 0.7 and 0.85, so the line lies between them. The
    // rows share one starting point, which works because the first two leave the card in its
    // place; the row that adds it has to come last.
    const struct {
        const char* what;
        float toX;  // screen pixels; the screen is 1280 wide
        bool added;
    } drops[] = {{"150 pixels sideways never picks it up", from.x + 150, false},
                 {"picked up, dropped at 0.7 of the width", 0.7f * 1280, false},
                 {"dropped at 0.85", 0.85f * 1280, true}};
    for (const auto& d : drops) {
        Drag(from, {{d.toX, from.y}});
        EXPECT_EQ(SlotIds(editor->epicCards).size(), d.added ? 1u : 0u) << d.what;
        EXPECT_EQ(card->Holder()->activeSelf(), !d.added) << d.what;
        // The release has to clear both flags even when nothing was dropped, or the next row would
        // begin in the middle of a drag.
        EXPECT_FALSE(card->draggingRight || card->dragging) << d.what;
    }
    DeckBuilderCard* slot = Slot(editor->epicCards, 0);
    const Vector2 inDeck = At(slot);
    EXPECT_GT(inDeck.x, 0.8f * 1280);
    // Carried out of the deck and back: dropped at 0.9 it stays.
    Drag(inDeck, {{inDeck.x - 300, inDeck.y}, {0.9f * 1280, inDeck.y}});
    EXPECT_EQ(SlotIds(editor->epicCards).size(), 1u) << "a slot dropped at 0.9 stays in the deck";
    EXPECT_EQ(slot->slotImage->color, Color::White());
    // A slot's x is at most 1280, so 400 pixels to the left ends at 880 or less. That is left of
    // 896, which the table above has shown to be outside the deck.
    Drag(inDeck, {{inDeck.x - 400, inDeck.y}});
    EXPECT_TRUE(SlotIds(editor->epicCards).empty()) << "dragged out 400 pixels";
    EXPECT_TRUE(card->Holder()->activeSelf());
}

TEST_F(DeckEditor, ATapEnlargesACollectionCardAndALongPressASlotsCard) {
    const std::vector<std::string> epics = Ids(Rarities::epic);
    // The first epic card goes into slot 0 for the long press, while the second and third stay in
    // the list for the taps.
    hub->KyxDecks.push_back({7, "Mine", Factions::razorcorp, {epics[0]}});
    editor->OpenDeckSelector(0);
    engine.RunFrames(2);
    DeckBuilderCard* card = InList(epics[1]);
    Click(&card->gameObject());
    EXPECT_TRUE(editor->showingHighlightCollection);
    FactionCardDesignerCanvas* enlarged = FaceOn(&editor->highLightCollectionObj->gameObject());
    EXPECT_EQ(enlarged->cardID, epics[1]);
    EXPECT_FALSE(card->designerObject->activeSelf()) << "the tapped face travels to the middle";
    EXPECT_FALSE(enlarged->description->activeSelf());
    // The description appears when the face has arrived, so waiting for it also waits for the
    // enlargement to finish.
    ASSERT_TRUE(engine.RunUntil([&] { return enlarged->description->activeSelf(); }, 5));

    // A tap on another card meanwhile changes nothing; a tap on the background puts it back.
    DeckBuilderCard* other = InList(epics[2]);
    PointerEventData release;
    // The release is handed straight to the card. This tests the card's own refusal while another
    // is enlarged, and not whether something lying over the list catches the pointer.
    other->OnPointerUp(release);
    EXPECT_EQ(enlarged->cardID, epics[1]);
    Click(&editor->backgroundFade->gameObject());
    // The flag stays set while the face travels back, so the list's own face is checked once it
    // has dropped.
    ASSERT_TRUE(engine.RunUntil([&] { return !editor->showingHighlightCollection; }, 5));
    EXPECT_TRUE(card->designerObject->activeSelf());

    // A press on a slot shows its card enlarged on the 20th fixed tick.
    DeckBuilderCard* slot = Slot(editor->epicCards, 0);
    events.InjectPointerMove(At(slot));
    events.InjectPointerDown(At(slot));
    engine.RunFrames(1);
    // Stops two ticks short of the limit, which leaves room for a tick already run by the frame
    // above; with 20 ticks this runs 18 and the view must still be closed.
    engine.RunTicks(DeckBuilderCard::kLongPressTicks - 2);
    EXPECT_FALSE(editor->showingHighlightDeck);
    ASSERT_TRUE(engine.RunUntil([&] { return editor->showingHighlightDeck; }, 1));
    EXPECT_EQ(slot->counter, DeckBuilderCard::kLongPressTicks);
    EXPECT_EQ(FaceOn(&editor->highLightDeckFade->gameObject())->cardID, epics[0]);
    events.InjectPointerUp(At(slot));
    engine.RunFrames(1);
    EXPECT_FALSE(editor->showingHighlightDeck) << "the release ends it";
}

}  // namespace
}  // namespace kyx::test
