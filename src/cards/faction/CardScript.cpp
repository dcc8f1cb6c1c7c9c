/*
 * Runs a card's play as a series of steps, each queuing actions that must leave the list before
 * the next step starts. CustomUpdate drives a person's play and CustomAIUpdate the computer's.
 * Picks are queued with AddChoice, which stores how to tell that the action was answered and what
 * to do then; Harvest checks this before the head action ticks. Spawn and ShufflePick work alike
 * but read their result at a fixed tick of the running action. The remaining methods queue moves
 * and draws or look up cards on the board.
 */
#include "src/cards/faction/CardScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/actions/KillReviveActions.h"
#include "src/actions/FactionFlowActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveEncoders.h"
#include "src/actions/SelectionActions.h"
#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/computer/AIMoveActions.h"

namespace {

CardManager* Board() {
    return CardManager::instance;
}

}  // namespace

void CardScript::ClearHighlights() {
    if (CardManager::instance) CardManager::instance->DisableAllCardParticles();
}

void CardScript::CustomUpdate() {
    CardManager* board = CardManager::instance;
    if (!inProcess) {
        ClearHighlights();
        if (board) board->selectedCard = nullptr;
        inProcess = true;
        StartTick();
        return;
    }
    // While actions are queued no step is made, so a step may rely on the actions of the step
    // before having left the list.
    if (!actions.empty()) {
        TickBusyList();
        AfterHeadTick();
        return;
    }
    // After Finish an empty list must not start another step.
    if (finishing_) return;
    ForgetChoices();
    ClearHighlights();
    NextStep();
}

void CardScript::TickBusyList() {
    ActionList& list = ScriptList();
    if (list.empty()) return;
    // The three reads come before the head's own tick, because the head may remove itself there
    // and its result could no longer be read from the list.
    ReadShuffle();
    ReadSpawn();
    Harvest();
    // Tested again because a harvested choice may have removed the last action.
    if (!list.empty()) {
        ActionPtr head = list.front();  // keeps a head alive that removes itself
        head->CustomUpdate();
    }
}

void CardScript::ForgetChoices() {
    // The stored functions hold shared pointers to their actions, so clearing them also releases
    // those actions.
    choices_.clear();  // every choice of the list has gone
    shuffleRead_ = nullptr;
    spawnRead_ = nullptr;
}

void CardScript::CustomAIUpdate() {
    if (!HasComputerVersion()) return FactionCard::CustomAIUpdate();
    if (!inProcess) {
        // Set before deciding, so the decision is made once; if it queues nothing, the card leaves
        // in this same tick.
        inProcess = true;
        DecideForComputer();
    }
    if (actions.empty()) return LeaveComputerPlay();
    ActionPtr head = actions.front();  // keeps a head alive that removes itself
    head->CustomUpdate();
}

void CardScript::LeaveComputerPlay() {
    BeforeLeavingComputerPlay();
    FactionCard::CustomAIUpdate();  // out of the pending cards
}

void CardScript::MoveForComputer(CommunityCard* card, int score, int movement) {
    if (card) Append(std::make_shared<AINewCommMove>(card, score, movement));
}

void CardScript::RequestMoveForComputer(CommunityCard* card, int score, int movement) {
    if (card) Append(std::make_shared<AINewCommMoveRequest>(card, score, movement));
}

void CardScript::DrawForComputer(int row) {
    Append(std::make_shared<CommDrawAction>(row, "null"));
}

void CardScript::ReviveForComputer(const CommunityCard* card, int row) {
    if (card) Append(std::make_shared<CardReviveAction>(card->cardID, row));
}

void CardScript::NextStep() {
    // The two forms count differently. From 3, the countdown form passes 2, 1 and 0 to Step,
    // ignores its result and finishes on the fourth call. The other form passes 3, 2, 1 and so on
    // until Step returns false, and then finishes.
    if (form == StepForm::Countdown) {
        if (stepCounter <= 0) return Finish();
        stepCounter -= 1;
        Step(stepCounter);
        return;
    }
    if (!Step(stepCounter)) return Finish();
    stepCounter -= 1;
}

void CardScript::Finish() {
    // A card may call this more than once; the end actions are to be queued a single time.
    if (finishing_) return;
    finishing_ = true;
    FinishAllCardActions();
}

void CardScript::Append(ActionPtr action) {
    if (action) ScriptList().push_back(std::move(action));
}

void CardScript::AddChoice(const ActionPtr& action, std::function<bool()> answered,
                           std::function<void()> harvest, bool reopens) {
    // The raw pointer serves as the key by which Harvest finds the entry when the action reaches
    // the head of the list.
    choices_.push_back({action.get(), std::move(answered), std::move(harvest), reopens});
    Append(action);
}

// Looks at the head action alone, so a choice queued behind others waits its turn. The list must
// not be empty, which TickBusyList checks first.
void CardScript::Harvest() {
    const KyXAction* head = ScriptList().front().get();
    auto it =
        std::find_if(choices_.begin(), choices_.end(), [head](const Choice& c) { return c.action == head; });
    if (it == choices_.end() || !it->answered()) return;
    // Moved out and erased before the call, since the harvest may queue another choice, and
    // growing choices_ would invalidate the iterator.
    Choice choice = std::move(*it);
    choices_.erase(it);
    choice.harvest();
    // A refused answer has been cleared by the harvest, so the choice is no longer answered and
    // goes back for another try. An accepted one still holds its card and stays out.
    if (choice.reopens && !choice.answered()) choices_.push_back(std::move(choice));
}

void CardScript::PickCard(std::vector<CommunityCard*> candidates, const std::string& prompt, bool skippable,
                          std::function<void(CommunityCard&)> then) {
    auto choice = std::make_shared<CommSelectAction>(std::move(candidates), prompt, skippable);
    // The answer lies on the board and not in the action; a selected object that is not a
    // community card counts as no answer.
    auto selected = [] {
        CardManager* board = CardManager::instance;
        return board ? dynamic_cast<CommunityCard*>(board->selectedCard) : nullptr;
    };
    AddChoice(
        choice, [selected] { return selected() != nullptr; },
        [choice, selected, then = std::move(then)] {
            CommunityCard* card = selected();
            ClearHighlights();
            CardManager::instance->cardButtonOn = false;
            choice->FinishSelection();
            then(*card);
            // Cleared after the callback, because a selection left on the board would answer the
            // next pick at once.
            CardManager::instance->selectedCard = nullptr;
        });
}

void CardScript::PickAfterlifeCard(const std::string& prompt, std::function<void(CommunityCard&)> then) {
    PickAfterlifeCard(prompt, {}, std::move(then));
}

void CardScript::PickAfterlifeCard(const std::string& prompt, std::vector<CommunityCard*> excluded,
                                   std::function<void(CommunityCard&)> then) {
    auto choice = std::make_shared<CommSelectAfterlife>(prompt, std::move(excluded));
    AddChoice(
        choice, [choice] { return choice->selectedCard != nullptr; },
        [choice, then = std::move(then)] {
            CommunityCard* card = choice->selectedCard;
            choice->FinishSelection();
            then(*card);
        });
}

void CardScript::PickRow(std::vector<int> rows, std::function<void(int)> then) {
    auto choice = std::make_shared<SelectRow>(std::move(rows));
    AddChoice(
        choice, [choice] { return choice->pickedRow != -1; },
        [choice, then = std::move(then)] {
            // Copied before the selection is finished; -1 is the mark for no row picked yet.
            const int row = choice->pickedRow;
            choice->FinishSelection();
            then(row);
        });
}

void CardScript::PickFromHand(const std::string& handOwner, std::vector<std::string> ids,
                              const std::string& prompt, std::function<void(FactionCard&)> then) {
    // Wraps the callback so that it accepts whichever card is picked; callers that may refuse one
    // use OfferFromHand directly.
    OfferFromHand(handOwner, std::move(ids), prompt, [then = std::move(then)](FactionCard& card) {
        then(card);
        return true;
    });
}

std::shared_ptr<SelectFromHand> CardScript::OfferFromHand(const std::string& handOwner,
                                                          std::vector<std::string> ids,
                                                          const std::string& prompt,
                                                          std::function<bool(FactionCard&)> then) {
    // Without a pickable card the offer has no answer, no skip and no time-out: it is not made.
    if (ids.empty()) {
        kyx::Debug::Log(cardName + ": no card of " + handOwner + "'s hand to offer; the step is lost");
        return nullptr;
    }
    auto choice = std::make_shared<SelectFromHand>(handOwner, std::move(ids), prompt);
    AddChoice(
        choice, [choice] { return choice->selectedCard != nullptr; },
        [choice, then = std::move(then)] {
            // False from the callback refuses the card: the selection is cleared and the action
            // stays on the list, so the player can pick again.
            if (!then(*choice->selectedCard)) {
                choice->selectedCard = nullptr;
                return;
            }
            choice->FinishSelection();
        },
        true);
    return choice;
}

void CardScript::Spawn(const std::string& cardID, const std::string& owner,
                       std::function<void(FactionCard&)> then) {
    // There is one slot for the callback: a second Spawn before the first copy has been read
    // replaces it.
    spawnRead_ = std::move(then);
    Append(std::make_shared<SpawnFactionCardRequest>(cardID, owner));
}

void CardScript::ReadSpawn() {
    if (!spawnRead_) return;
    // The copy is read near the end of the spawn, once it has been drawn into the hand.
    auto* spawn = dynamic_cast<const SpawnFactionCardAction*>(ScriptList().front().get());
    // The callback runs on the tick where processTicks is exactly 5, and is skipped if there is no
    // copy by then.
    if (!spawn || !spawn->inProcess || spawn->processTicks != 5 || !spawn->spawnedCopy) return;
    auto read = std::move(spawnRead_);
    // Emptied before the call, so the callback may itself spawn another card without its new
    // reader being wiped afterwards.
    spawnRead_ = nullptr;
    read(*spawn->spawnedCopy);
}

void CardScript::DragByRows(std::vector<CommunityCard*> candidates, int rows, bool eitherWay, bool oneCard,
                            bool skippable) {
    Append(std::make_shared<CommDragConsequence>(std::move(candidates), rows, eitherWay, oneCard, skippable));
}

void CardScript::DragToRows(std::vector<CommunityCard*> candidates, std::vector<int> rows, bool skippable) {
    Append(std::make_shared<CommDragConsequence>(std::move(candidates), std::move(rows), skippable));
}

void CardScript::OfferDrag(std::vector<CommunityCard*> candidates, std::vector<int> rows, bool skippable) {
    // Unlike DragToRows, which queues a drag even without candidates, this queues nothing for an
    // empty list.
    if (!candidates.empty()) DragToRows(std::move(candidates), std::move(rows), skippable);
}

void CardScript::OfferPick(std::vector<CommunityCard*> candidates, const std::string& prompt, bool skippable,
                           std::function<void(CommunityCard&)> then) {
    if (!candidates.empty()) PickCard(std::move(candidates), prompt, skippable, std::move(then));
}

void CardScript::ShufflePick(const std::vector<CommunityCard*>& cards, int row,
                             std::function<void(const std::vector<CommunityCard*>&)> then) {
    std::vector<std::string> ids;
    for (const CommunityCard* card : cards) ids.push_back(card->cardID);
    // As with Spawn, one callback is held at a time. It is given the shuffle's list and not the
    // order of the cards passed in.
    shuffleRead_ = std::move(then);
    Append(std::make_shared<CardShuffleRequest>(std::move(ids), row));
}

void CardScript::ReadShuffle() {
    if (!shuffleRead_) return;
    auto* shuffle = dynamic_cast<const CardShuffleAction*>(ScriptList().front().get());
    // Read on tick 245 of the running shuffle exactly; the slot is then emptied before the call,
    // so the callback may start another shuffle.
    if (!shuffle || !shuffle->inProcess || shuffle->processTicks != 245) return;
    auto read = std::move(shuffleRead_);
    shuffleRead_ = nullptr;
    read(shuffle->GetList());
}

// Gives -1 for a null card or when there is no board, so callers should check the range before
// using the result as a row.
int CardScript::RowOf(const CommunityCard* card) {
    CardManager* board = Board();
    return board && card ? board->FindCurrentPosition(card) : -1;
}

bool CardScript::IsMovable(const CommunityCard& card) {
    return !card.statusManager.allyProtected && !card.statusManager.frozen;
}

std::vector<CardAndPosition> CardScript::PositionSnapshot(const std::vector<CommunityCard*>& cards) {
    std::vector<CardAndPosition> positions;
    // Rows are stored as they are at this moment, which lets HasMoved compare them with later
    // positions.
    for (CommunityCard* card : cards) positions.emplace_back(card, RowOf(card));
    return positions;
}

void CardScript::Revive(CommunityCard* card, int row) {
    if (card) Append(std::make_shared<CardReviveRequest>(card, row));
}

void CardScript::Draw(int row, const std::string& cardID) {
    Append(std::make_shared<CommDrawRequestAction>(row, cardID));
}

bool CardScript::DrawTopCard(int row) {
    // An empty deck queues nothing and returns false, so the caller can tell that no draw will
    // come.
    if (!DeckCard(0)) return false;
    Draw(row);
    return true;
}

bool CardScript::DrawToStaging() {
    if (!DeckCard(0)) return false;
    Append(std::make_shared<CommDrawRequestAction>(true, true, "null"));
    return true;
}

void CardScript::PlaceOnTopOfDeck(const CommunityCard* card) {
    if (card) Append(std::make_shared<CommPlaceOnTopDeckRequest>(card->cardID));
}

void CardScript::DragStagingCard(std::vector<int> rows) {
    // The staging card is looked up at the call, not when the drag starts, so a draw to staging
    // has to be completed in an earlier step.
    if (CommunityCard* card = StagingCard()) DragToRows({card}, std::move(rows), false);
}

void CardScript::BeginBoardEffect(EffectMode mode) {
    // The smoke is started on this client directly, even without a hub; the message goes out when
    // there is one. EndBoardEffect with the same mode undoes both.
    if (mode == EffectMode::ThirdEyeEffect) MoveDispatcher::Hooks().CastSmokeContainer();
    if (MatchHub* hub = MatchHub::Get())
        hub->SendAction(MoveWire::BeginParticleEffects(hub->LocalPlayerName(), currentOwner, int(mode)));
}

void CardScript::EndBoardEffect(EffectMode mode) {
    if (mode == EffectMode::ThirdEyeEffect) MoveDispatcher::Hooks().DestroySmokeContainer();
    if (MatchHub* hub = MatchHub::Get())
        hub->SendAction(MoveWire::EndParticleEffects(hub->LocalPlayerName(), currentOwner, int(mode)));
}

CommunityCard* CardScript::StagingCard() {
    CardManager* board = Board();
    return board && !board->plateauCards.empty() ? board->plateauCards.front() : nullptr;
}

std::vector<CommunityCard*> CardScript::StagingCards() {
    CardManager* board = Board();
    return board ? board->plateauCards : std::vector<CommunityCard*>{};
}

CommunityCard* CardScript::DeckCard(size_t i) {
    CardManager* board = Board();
    return board && i < board->deckCards.size() ? board->deckCards[i] : nullptr;
}

// Returns fewer cards than asked when the deck is short: three asked of a deck of two gives two.
std::vector<CommunityCard*> CardScript::LookAhead(size_t count) {
    std::vector<CommunityCard*> cards;
    for (size_t i = 0; i < count; ++i)
        if (CommunityCard* card = DeckCard(i)) cards.push_back(card);
    return cards;
}

void CardScript::KeepOnlyIn(std::vector<CommunityCard*>& cards, int row) {
    // Cards with no position, for which RowOf gives -1, are dropped too when a real row is asked
    // for.
    std::erase_if(cards, [row](CommunityCard* card) { return RowOf(card) != row; });
}

bool CardScript::AfterlifeEmpty() {
    return AfterlifeCount() == 0;
}

size_t CardScript::AfterlifeCount() {
    return Board() ? Board()->afterlifeCards.size() : 0;
}

CommunityCard* CardScript::RandomAfterlifeCard() {
    // Covers a missing board as well, since the count is then 0; the lookups below rely on that.
    if (AfterlifeEmpty()) return nullptr;
    const auto& dead = Board()->afterlifeCards;
    GameManager* gm = GameManager::instance;
    // Without a game manager there is no random source, and the first card is taken.
    int i = gm ? gm->random.Range(0, static_cast<int>(dead.size())) : 0;
    return dead[static_cast<size_t>(i)];
}
