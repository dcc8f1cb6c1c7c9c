// The cards that bring community cards back from the afterlife, chosen by the player or at
// random on the owner's client (the revive carries the card's id, so both clients agree).
#include "src/cards/faction/ReviveCards.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/actions/MoveDispatcher.h"
#include "src/cards/faction/CardScript.h"
#include "src/match/CardFilter.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/GameManager.h"
#include "src/computer/AIPlayerNew.h"

namespace {

using Cards = std::vector<CommunityCard*>;

bool Holds(const std::vector<const CommunityCard*>& cards, const CommunityCard* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// 04-2-001 The Agitator: Revive a card into row 2; afterlife cards of its colour or value follow into row 1.
// The chosen card into row 2, then every afterlife card of its colour or value into row 1.
class TheProvocateur : public CardScript {
  public:
    int actionsLeft = 1;
    CommunityCard* revivedCard = nullptr;

  protected:
    void NextStep() override {
        if (actionsLeft > 0) {
            --actionsLeft;
            PickAfterlifeCard("REVIVE", [this](CommunityCard& card) {
                Revive(&card, 2);
                revivedCard = &card;
                revived_.push_back(&card);
            });
            return;
        }
        if (!revivedCard) return Finish();
        const CommunityCardValues& chosen = revivedCard->properties;
        for (CommunityCard* card : CardManager::CurrentAfterlife()) {
            // A revive the board refused leaves its card behind: never offered twice.
            if (Holds(revived_, card)) continue;
            if (card->properties.cardColor == chosen.cardColor || card->properties.value == chosen.value) {
                Revive(card, 1);
                revived_.push_back(card);
                return;
            }
        }
        revivedCard = nullptr;
    }

  private:
    std::vector<const CommunityCard*> revived_;
};

// 02-3-004 Third Eye: Revive a card of the afterlife into your row 1, draw into row 1 and bring a neutral
// card along; then move one of them into row 0.
// Up to three allies into row 1 under smoke (a chosen dead card, the top deck card and a
// neutral card), then one of them on into row 0.
class ThirdEye : public CardScript {
  public:
    ThirdEye() {
        form = StepForm::Stages;
        stepCounter = 4;
    }
    Cards originalNeutrals, possibleAllies;

    void CardStart() override { CardHooks::Get().SetEffectMode(EffectMode::ThirdEyeEffect); }
    float AIValue() const override;

  protected:
    bool HasComputerVersion() const override { return true; }
    void DecideForComputer() override;
    void BeforeLeavingComputerPlay() override;
    void StartTick() override {
        originalNeutrals = MovableIn({BoardRows::neutral});
        BeginBoardEffect(EffectMode::ThirdEyeEffect);
    }
    bool Step(int stage) override {
        switch (stage) {
            case 4:
                if (!AfterlifeEmpty())
                    PickAfterlifeCard("REVIVE", [this](CommunityCard& card) {
                        possibleAllies.push_back(&card);
                        Revive(&card, 1);
                    });
                return true;
            case 3:
                // An empty deck draws no card, and no card joins the allies.
                if (CommunityCard* top = DeckCard(0)) {
                    possibleAllies.push_back(top);
                    Draw(1);
                }
                return true;
            case 2:
                OfferDrag(MovableIn({BoardRows::neutral}), {1}, false);
                return true;
            case 1: {
                auto moved =
                    std::find_if(originalNeutrals.begin(), originalNeutrals.end(),
                                 [](CommunityCard* card) { return RowOf(card) != BoardRows::neutral; });
                if (moved != originalNeutrals.end()) possibleAllies.push_back(*moved);
                OfferDrag(possibleAllies, {0}, false);
                return true;
            }
            default:
                EndBoardEffect(EffectMode::ThirdEyeEffect);
                return false;
        }
    }
};

// 04-2-002 Last Rites: Revive one chosen afterlife card through the staging area into your row 1 or the
// opponent's row 5.
// One chosen dead card through the staging area into the own row 1 or the opponent's row 5.
class LastRites : public CardScript {
  public:
    int actionsLeft = 2;

  protected:
    void NextStep() override {
        if (actionsLeft >= 2) {
            --actionsLeft;
            if (AfterlifeEmpty()) {
                --actionsLeft;
                return;
            }
            PickAfterlifeCard("REVIVE", [this](CommunityCard& card) { Revive(&card, BoardRows::staging); });
            return;
        }
        if (actionsLeft == 1) {
            actionsLeft = 0;
            DragStagingCard({1, 5});
            return;
        }
        Finish();
    }
};

// 03-4-003 Backdoor: Send a card back to the neutral row, then revive a random afterlife card into your row
// 2.
// A recruit of either side back to the neutral row, then a random dead card into row 2.
class NetworkPenetration : public CardScript {
  public:
    NetworkPenetration() { stepCounter = 2; }

  protected:
    bool Step(int left) override {
        if (left == 1) OfferDrag(MovableIn({2, 4}), {BoardRows::neutral}, false);
        if (left == 0) Revive(RandomAfterlifeCard(), 2);
        return true;
    }
};

// 03-3-003 Puppet Strings: Show the top deck card and a random afterlife card: place one into row 2 or 4, the
// other goes on top of the deck.
// The top deck card and a random dead card to the staging area: one is placed into row 2 or 4,
// the other goes face down on top of the deck.
class MindControl : public CardScript {
  public:
    int stuffLeft = 4;
    CommunityCard* drawnCard = nullptr;
    CommunityCard* revivedCard = nullptr;

    bool CanPlayRightNow() const override { return CardScript::CanPlayRightNow() && AfterlifeCount() >= 1; }

  protected:
    void NextStep() override {
        switch (stuffLeft--) {
            case 4:
                // Past the end of the deck there is no card to show.
                drawnCard = DeckCard(0);
                if (drawnCard) DrawToStaging();
                return;
            case 3:
                revivedCard = RandomAfterlifeCard();
                Revive(revivedCard, BoardRows::staging);
                return;
            case 2: {
                Cards staged;
                for (CommunityCard* card : {drawnCard, revivedCard})
                    if (card && RowOf(card) == BoardRows::staging) staged.push_back(card);
                OfferDrag(staged, {2, 4}, false);
                return;
            }
            case 1:
                if (drawnCard && RowOf(drawnCard) == BoardRows::staging)
                    PlaceOnTopOfDeck(drawnCard);
                else if (revivedCard && RowOf(revivedCard) == BoardRows::staging)
                    PlaceOnTopOfDeck(revivedCard);
                return;
            default:
                stuffLeft = 0;
                Finish();
        }
    }
};

// 02-2-005 Smiling Knife: Revive three random afterlife cards, each into your row of its starting position.
// Three random dead cards, each into the own row of its starting position.
class ViolentDeceiver : public CardScript {
  public:
    ViolentDeceiver() { stepCounter = 3; }
    float AIValue() const override;

  protected:
    bool HasComputerVersion() const override { return true; }
    void DecideForComputer() override;

  protected:
    bool Step(int) override {
        CommunityCard* card = RandomAfterlifeCard();
        if (!card) return true;
        const int position = static_cast<int>(card->properties.startingPosition);
        if (position >= 1 && position <= 3) Revive(card, HomeRow(*card, BoardSide::Own));
        return true;
    }
};

// 04-3-001 Risen Master: Revive a random afterlife card into row 2 or 4; then cards that stood still since
// the play move toward your back row.
// A random dead card through the staging area into row 2 or 4; its parity decides between two
// one-row moves and one two-row move of the cards that stood still since the play.
class AscendedMaster : public CardScript {
  public:
    int actionsLeft = 4;
    bool movesTwoCards = false;
    std::vector<CardAndPosition> positions;
    Cards movableCards;

    bool CanPlayRightNow() const override { return CardScript::CanPlayRightNow() && AfterlifeCount() >= 1; }

  protected:
    void StartTick() override {
        movableCards = MovableIn(BoardRows::inner);
        positions = PositionSnapshot(movableCards);
    }
    void NextStep() override {
        if (actionsLeft > 3) {
            --actionsLeft;
            if (CommunityCard* card = RandomAfterlifeCard()) {
                Revive(card, BoardRows::staging);
                movesTwoCards = (card->properties.value & 1) == 0;
            }
            return;
        }
        if (actionsLeft == 3) {
            kyx::Debug::Log("Entro acá siendo 3");
            actionsLeft = 2;
            DragStagingCard({2, 4});
            return;
        }
        if (actionsLeft <= 0) return Finish();
        actionsLeft -= movesTwoCards ? 1 : 2;
        for (const CardAndPosition& p : positions)
            if (HasMoved(p)) std::erase(movableCards, p.card);
        if (!movableCards.empty()) DragByRows(movableCards, movesTwoCards ? 1 : 2, false, true, false);
    }
};

// 03-1-006 Safe House: Revive a card into your protected row 0, or into the neutral row with a second revival
// into row 0.
// A random dead card into the protected row 0, or into the neutral row with a second one
// straight into row 0.
class SafeHouse : public CardScript {
  public:
    int stuffLeft = 3;
    CommunityCard* revivedCard = nullptr;
    bool doNothing = false;

  protected:
    void NextStep() override {
        switch (stuffLeft--) {
            case 3:
                revivedCard = RandomAfterlifeCard();
                doNothing = !revivedCard;
                Revive(revivedCard, BoardRows::staging);
                return;
            case 2:
                // Only a card the revive brought up can be dragged; anything else would wait forever.
                if (!doNothing && RowOf(revivedCard) == BoardRows::staging)
                    DragToRows({revivedCard}, AfterlifeEmpty() ? std::vector<int>{0} : std::vector<int>{0, 3},
                               false);
                return;
            case 1:
                if (!doNothing && RowOf(revivedCard) == BoardRows::neutral) {
                    revivedCard = RandomAfterlifeCard();
                    Revive(revivedCard, 0);
                }
                return;
            default:
                stuffLeft = 0;
                Finish();
        }
    }
};

// 03-4-004 Double Face: Gather every gray 5 of the deck, the afterlife and rows 2 to 5 into your row 1.
// Every gray 5 of the deck, the afterlife and rows 2 to 5 gathers in the own row 1.
class Doppleganger : public CardScript {
  public:
    Cards cardsToDraw, cardsToRevive, cardsToMove;

  protected:
    static bool GrayFive(const CommunityCard* card) {
        return card->properties.cardColor == CardColors::gray && card->properties.value == 5;
    }
    void StartTick() override {
        CardManager* board = CardManager::instance;
        if (!board) return;
        std::copy_if(board->deckCards.begin(), board->deckCards.end(), std::back_inserter(cardsToDraw),
                     GrayFive);
        std::copy_if(board->afterlifeCards.begin(), board->afterlifeCards.end(),
                     std::back_inserter(cardsToRevive), GrayFive);
        cardsToMove = Candidates(
            CardFilter().InRows({2, 3, 4, 5}).Movable().Colour(CardColors::gray).Value(Compare::Equal, 5));
    }
    void NextStep() override {
        if (!cardsToDraw.empty()) {
            CommunityCard* card = cardsToDraw.front();
            cardsToDraw.erase(cardsToDraw.begin());
            Draw(1, card->cardID);
            return;
        }
        if (!cardsToRevive.empty()) {
            CommunityCard* card = cardsToRevive.front();
            cardsToRevive.erase(cardsToRevive.begin());
            Revive(card, 1);
            return;
        }
        if (cardsToMove.empty()) return Finish();
        std::erase_if(cardsToMove, [](CommunityCard* card) {
            const int row = RowOf(card);
            return !IsMovable(*card) || row < 2 || row > 5;
        });
        if (!cardsToMove.empty()) DragToRows(cardsToMove, {1}, false);
    }
};

// 04-2-003 Pilgrimage: Revive three random afterlife cards into your row 0, your row 2 and the opponent's row
// 5.
// Three random dead cards into the own row 0, the own row 2 and the opponent's row 5.
class Pilgrimage : public CardScript {
  public:
    Pilgrimage() { stepCounter = 3; }

    bool CanPlayRightNow() const override { return CardScript::CanPlayRightNow() && AfterlifeCount() >= 3; }

  protected:
    bool Step(int left) override {
        static constexpr int rows[] = {5, 2, 0};  // by the count left after the step
        Revive(RandomAfterlifeCard(), rows[left]);
        return true;
    }
};

// ---- The computer's versions (the computer's rows are 4 to 6 of this board)

float ThirdEye::AIValue() const {
    float best = 0;
    AIPlayerNew::GetBestAfterlifeCard(best);
    const CommunityCard* neutral = RatedHighest(CardFilter().InRows({3}).Movable());
    return best + 6 + (neutral ? static_cast<float>(neutral->properties.value) : 0);
}

void ThirdEye::DecideForComputer() {
    MoveDispatcher::Hooks().CastSmokeContainer();
    // The highest dead card worth more than 0, else the first.
    CommunityCard* revived = CardFilter().InAfterlife().Value(Compare::Greater, 0).FirstHighest();
    if (!revived) revived = CardFilter().InAfterlife().First();
    ReviveForComputer(revived, 5);
    DrawForComputer(5);
    if (CommunityCard* neutral = RatedHighest(CardFilter().InRows({3}).Movable())) {
        MoveForComputer(neutral, neutral->properties.value, 2);
        MoveForComputer(neutral, neutral->properties.value, 1);
    }
}

void ThirdEye::BeforeLeavingComputerPlay() {
    MoveDispatcher::Hooks().DestroySmokeContainer();
}

float ViolentDeceiver::AIValue() const {
    const Cards dead = CardManager::AfterlifeCards();
    if (dead.size() >= 4) return 20;
    int sum = 0;
    for (const CommunityCard* card : dead) sum += card->properties.value;
    return static_cast<float>(sum);
}

void ViolentDeceiver::DecideForComputer() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    Cards candidates = CardManager::AfterlifeCards();
    for (int i = 0; i < 3 && !candidates.empty(); ++i) {
        const size_t at = static_cast<size_t>(gm->random.Range(0, static_cast<int>(candidates.size())));
        CommunityCard* card = candidates[at];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
        ReviveForComputer(card, 3 + static_cast<int>(card->properties.startingPosition));
    }
}

}  // namespace

void RegisterReviveCards() {
    FactionCardScripts::Register<TheProvocateur>("TheProvocateur");
    FactionCardScripts::Register<ThirdEye>("ThirdEye");
    FactionCardScripts::Register<LastRites>("LastRites");
    FactionCardScripts::Register<NetworkPenetration>("NetworkPenetration");
    FactionCardScripts::Register<MindControl>("MindControl");
    FactionCardScripts::Register<ViolentDeceiver>("ViolentDeceiver");
    FactionCardScripts::Register<AscendedMaster>("AscendedMaster");
    FactionCardScripts::Register<SafeHouse>("SafeHouse");
    FactionCardScripts::Register<Doppleganger>("Doppleganger");
    FactionCardScripts::Register<Pilgrimage>("Pilgrimage");
}
