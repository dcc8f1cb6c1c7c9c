/*
 * Plays the cards that kill community cards, by offers to the player or by direct choice for the
 * computer. Most scripts get a falling count in Step: a step filters the board for candidates,
 * then offers a kill, revives, draws or drags, and the next step works on what that left behind. A
 * card brought to the staging area needs a drag in a following step. Other scripts fix their
 * candidates in StartTick and work through them afterwards. For the computer, AIValue rates a card
 * by the same order of targets that DecideForComputer then uses, so the two have to change
 * together.
 */
#include "src/cards/faction/KillCards.h"

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/GameManager.h"
#include "src/match/TurnGraphServices.h"

namespace {

using Cards = std::vector<CommunityCard*>;

// The lowest (highest) dead card whose value holds against bound, the first of equal values;
// the afterlife's first card when none does, none when it is empty.
CommunityCard* LowestDeadOrFirst(Compare sense, int bound) {
    CommunityCard* card = CardFilter().InAfterlife().Value(sense, bound).FirstLowest();
    return card ? card : CardFilter().InAfterlife().First();
}
CommunityCard* HighestDeadOrFirst(Compare sense, int bound) {
    CommunityCard* card = CardFilter().InAfterlife().Value(sense, bound).FirstHighest();
    return card ? card : CardFilter().InAfterlife().First();
}

// The computer's kill targets of one colour in rows first to last.
CardFilter Targets(int first, int last, CardColors color) {
    return CardFilter().InRowRange(first, last).Unprotected().Colour(color);
}

// Compares addresses, not values. Lists built in StartTick are not refreshed, so a killed card has
// to be taken out by hand or it would be offered again.
void Forget(Cards& cards, const CommunityCard& card) {
    std::erase(cards, &card);
}

std::vector<int> RowsHoldingCards(const std::vector<int>& rows) {
    // Protected cards count as well, since the filter does not ask for unprotected ones; a row
    // returned here may hold no card that can be killed.
    std::vector<int> holding;
    for (int row : rows)
        if (CardFilter().InRows({row}).Any()) holding.push_back(row);
    return holding;
}

}  // namespace

// ---- Rabbit

bool Rabbit::Step(int) {
    // The candidates are gathered in the step itself, so they reflect the board as it is when the
    // offer opens.
    OfferKill(Unprotected(BoardRows::inner));
    return true;
}

// ---- BishopStrike, VirginStrike

bool BishopStrike::Step(int) {
    // The limit shrinks by what has been killed: after a victim worth 11 the next offer holds
    // cards up to 7, and the kills together cannot pass 18. OfSex takes its argument from
    // Victims(), which lets BishopStrike and VirginStrike share this step.
    OfferKill(Candidates(CardFilter().InnerRows().Unprotected().OfSex(Victims()).Value(
                  Compare::LessOrEqual, 18 - pointsKilledSoFar)),
              KillMode::Normal, false,
              [this](CommunityCard& card) { pointsKilledSoFar += card.properties.value; });
    return true;
}

// ---- DarkScar

bool DarkScar::Step(int stage) {
    switch (stage) {
        case 3:
        case 2:
            OfferKill(Unprotected(BoardRows::inner), KillMode::DarkScar);
            return true;
        case 1: {
            // Looked up after both kills, so the list shows the neutral row as they left it. With
            // nothing movable the drag is left out and the stage passes.
            Cards movable = Candidates(CardFilter().InRows({BoardRows::neutral}).Movable());
            if (!movable.empty()) DragToRows(movable, {1}, false);
            return true;
        }
        default:
            return false;
    }
}

// ---- Azrael

bool Azrael::Step(int left) {
    // Counts of 2 and more are kills, 1 brings a random dead card to the staging area and 0 drags
    // it on. The drag depends on the revive having come first.
    if (left >= 2)
        OfferKill(Unprotected(BoardRows::inner), KillMode::Azrael);
    else if (left == 1)
        Revive(RandomAfterlifeCard(), BoardRows::staging);
    else
        DragStagingCard(BoardRows::allies);
    return true;
}

// ---- Blowback

bool Blowback::Step(int left) {
    // The dead card is looked up one step after the kill, so the victim itself can be the lowest
    // one and come back.
    if (left == 2) {
        OfferKill(Unprotected({4}));
    } else if (left == 1) {
        // Nothing to revive: the drag that would follow it goes too.
        if (AfterlifeEmpty())
            stepCounter = 0;
        else
            Revive(LowestDeadOrFirst(Compare::Less, 100), BoardRows::staging);
    } else {
        DragStagingCard(BoardRows::recruits);
    }
    return true;
}

// ---- SacrificialLamb

bool SacrificialLamb::Step(int left) {
    if (left == 2) {
        OfferKill(Candidates(CardFilter().InnerRows().Unprotected().Value(Compare::LessOrEqual, 8)));
    } else if (left == 1) {
        // Setting the counter to 0 drops the drag as well, which would otherwise wait for a
        // staging card that never arrived.
        if (AfterlifeEmpty())
            stepCounter = 0;
        else
            Revive(RandomAfterlifeCard(), BoardRows::staging);
    } else {
        DragStagingCard(BoardRows::recruits);
    }
    return true;
}

// ---- LowHangingFruit

bool LowHangingFruit::Step(int left) {
    // The kill is automatic, without an offer, and considers only values below 20. The revive goes
    // straight to row 2, so no drag step is needed.
    if (left == 1)
        KillNow(CardFilter().InRows({5}).Unprotected().Value(Compare::Less, 20).FirstLowest());
    else if (!AfterlifeEmpty())
        Revive(RandomAfterlifeCard(), 2);
    return true;
}

// ---- Martyrdom

bool Martyrdom::Step(int left) {
    if (left == 4) {
        // The value -100 marks that nothing has been chosen yet. The first victim sets the value
        // once, and the counter test limits this to the first step, so later kills cannot
        // overwrite it.
        OfferKill(Unprotected({1, 2}), KillMode::Normal, false, [this](CommunityCard& card) {
            if (valueSelected == -100 && stepCounter == 4) valueSelected = card.properties.value;
        });
        return true;
    }
    // Only cards equal to the first victim qualify: after killing an own 7, the remaining steps
    // offer the 7s of rows 4 and 5.
    OfferKill(Candidates(CardFilter().InRows({4, 5}).Unprotected().Value(Compare::Equal, valueSelected)));
    return true;
}

// ---- WetJob

bool WetJob::CanPlayRightNow() const {
    // Requires a target for the opening kill. For whole numbers, at least 6 here and more than 5
    // in stage 7 are the same limit; a change to one needs the other.
    return KillScript::CanPlayRightNow() &&
           !Candidates(CardFilter().InRows({1, 2}).Unprotected().Value(Compare::GreaterOrEqual, 6)).empty();
}

bool WetJob::Step(int stage) {
    switch (stage) {
        case 7:
            OfferKill(Candidates(CardFilter().InRows({1, 2}).Unprotected().Value(Compare::Greater, 5)));
            return true;
        case 6:
        case 4:
        case 2:
            // Draws and drags alternate, 6 with 5, 4 with 3 and 2 with 1, so the staging area is
            // emptied before the next card arrives: three cards for one kill.
            DrawToStaging();
            return true;
        case 5:
        case 3:
        case 1:
            DragStagingCard(BoardRows::recruits);
            return true;
        default:
            return false;
    }
}

// ---- RussianRoulette

bool RussianRoulette::Step(int stage) {
    switch (stage) {
        case 5: {
            // Only rows with cards are offered, and with none the counter jumps to 0, so the later
            // stages never run without a chosen row.
            std::vector<int> rows = RowsHoldingCards({1, 2});
            if (rows.empty())
                stepCounter = 0;  // nothing to gamble with: the card finishes next
            else
                PickRow(rows, [this](int row) { selectedRow = row; });
            return true;
        }
        case 4: {
            // Only unprotected cards enter the shuffle, which decides the victim, so a protected
            // card in the row cannot be hit.
            std::vector<std::string> ids;
            for (CommunityCard* card : Unprotected({selectedRow})) ids.push_back(card->cardID);
            Append(std::make_shared<CardShuffleRequest>(ids, selectedRow));
            return true;
        }
        case 3:
            // The first card of the shuffled order dies. The list stays empty if AfterHeadTick
            // gathered nothing, hence the test.
            if (!shuffledCards.empty()) KillNow(shuffledCards.front());
            return true;
        case 2:
        case 1:
            // Runs at stages 2 and 1, so the row that lost at most one card gets two draws.
            Draw(selectedRow);
            return true;
        default:
            return false;
    }
}

void RussianRoulette::AfterHeadTick() {
    // The shuffled order is known once the echoed shuffle has gathered its cards.
    if (actions.empty()) return;
    // The cast picks out the running shuffle from other head actions. The tick is compared for
    // equality, so the order is taken at that one tick and not copied again afterwards.
    if (auto* shuffle = dynamic_cast<CardShuffleAction*>(actions.front().get());
        shuffle && shuffle->processTicks == 245)
        shuffledCards = shuffle->GetList();
}

// ---- SilentWave

void SilentWave::StartTick() {
    // Finds the two lowest different values of at least 4. The first pass has to finish before the
    // second, which needs the final minimum to tell a different value from an equal one.
    possibleKills = Unprotected({4, 5});
    for (CommunityCard* card : possibleKills)
        if (card->properties.value >= 4 && card->properties.value < minimumValues[0])
            minimumValues[0] = card->properties.value;
    for (CommunityCard* card : possibleKills) {
        int v = card->properties.value;
        // With 3, 4, 4, 6 and 9 on the rows, the minimums become 4 and 6: the 3 is too low, and
        // the second 4 is not taken as a new value.
        if (v >= 4 && v != minimumValues[0] && v < minimumValues[1]) minimumValues[1] = v;
    }
}

void SilentWave::NextStep() {
    // One card is taken off the list per step, and one that matches neither minimum is passed over
    // without a kill. With 3, 4, 4, 6 and 9, both 4s and the 6 die.
    if (possibleKills.empty()) return Finish();
    CommunityCard* card = possibleKills.front();
    possibleKills.erase(possibleKills.begin());
    int v = card->properties.value;
    if (v == minimumValues[0] || v == minimumValues[1]) KillNow(card);
}

// ---- HeadOfTheSnake

void HeadOfTheSnake::StartTick() {
    // The highest unprotected inner cards, or those at maxValue when none is higher.
    possibleKills =
        CardFilter().InnerRows().Unprotected().Value(Compare::GreaterOrEqual, maxValue).AllHighest();
    // Cards of equal height are all kept in the list, so the player chooses among them; maxValue
    // then records the height reached.
    if (!possibleKills.empty()) maxValue = possibleKills.front()->properties.value;
}

void HeadOfTheSnake::NextStep() {
    // Drops a selection left over from before, so it cannot be taken for an answer to this choice.
    if (CardManager::instance) CardManager::instance->selectedCard = nullptr;
    if (!alreadyKilled) {
        alreadyKilled = true;
        // Offered even when empty: such a choice ends by itself.
        PickCard(possibleKills, "KILL", false, [this](CommunityCard& card) {
            // The row is read before the kill, while the card still stands in it. Rows 1 and 2 are
            // the own ones, and only a loss there earns the draw.
            int row = Row(&card);
            killedOwnCard = row == 1 || row == 2;
            KillNow(&card);
        });
    } else if (killedOwnCard) {
        // Clearing the flag limits the reward to one draw, because the following step then reaches
        // Finish. A victim from another row leads there directly.
        killedOwnCard = false;
        Draw(0);
    } else {
        Finish();
    }
}

// ---- Hollowfall

bool Hollowfall::Step(int stage) {
    switch (stage) {
        case 6:
        case 5:
            // A skipped first choice declines the second as well.
            if (!skippedAction)
                OfferKill(Candidates(CardFilter().InnerRows().Unprotected().Changed()), KillMode::Normal,
                          true);
            return true;
        case 4:
            // The highest dead card goes through staging first. The lowest is looked up only at
            // stage 2, after that card has been dragged away at stage 3.
            Revive(HighestDeadOrFirst(Compare::Greater, -9999), BoardRows::staging);
            return true;
        case 3:
        case 1:
            DragStagingCard(BoardRows::loyalists);
            return true;
        case 2:
            Revive(LowestDeadOrFirst(Compare::Less, 9999), BoardRows::staging);
            return true;
        default:
            return false;
    }
}

// ---- KillAndAdvance

void KillAndAdvance::StartTick() {
    // Both lists are fixed before the first step, so a card that reaches these rows during the
    // play is not offered.
    possibleKills = Unprotected(BoardRows::loyalists);
    possibleMoves = Candidates(CardFilter().InRows({2}).Movable());
}

bool KillAndAdvance::Step(int stage) {
    if (stage == 2) {
        OfferKill(possibleKills, KillMode::Normal, false,
                  [this](CommunityCard& card) { Forget(possibleKills, card); });
        return true;
    }
    if (stage == 1) {
        // The drag is skipped when row 2 had nothing movable at the start, and the stage still
        // counts as done.
        if (!possibleMoves.empty()) DragToRows(possibleMoves, BoardRows::loyalists, false);
        return true;
    }
    return false;
}

// ---- KillAndRestore

bool KillAndRestore::Step(int left) {
    // The kill comes first, so its victim can be among the dead cards the revive draws from; an
    // empty afterlife ends the play without a revive.
    if (left == 1)
        OfferKill(Unprotected(BoardRows::recruits));
    else if (!AfterlifeEmpty())
        Revive(RandomAfterlifeCard(), 2);
    return true;
}

// ---- KillCard

void KillCard::ApplySettings(const std::string& text) {
    // Cleared before parsing, so unusable settings leave an empty list and not the colours of an
    // earlier call. NextStep then finishes at once.
    colorsToKill.clear();
    std::string refused;
    nlohmann::json settings = kyx::ParseOutsideJson(text, refused);
    // The pointer leads into settings, which therefore has to live until the loop is done. Text
    // that is no object, or lacks the key, gives null.
    const nlohmann::json* list =
        settings.is_object() && settings.contains("colorsToKill") ? &settings["colorsToKill"] : nullptr;
    if (!list || !list->is_array()) {
        kyx::Debug::LogError("Card " + cardID + ": no colorsToKill list in its settings; it kills nothing");
        return;
    }
    for (const nlohmann::json& entry : *list) {
        // An entry that is no string or names no known colour is logged and skipped while the rest
        // still count. Order and repeats are kept, so a colour listed twice gives the player two
        // kills.
        auto color = entry.is_string() ? CardColorFromName(entry.get<std::string>()) : std::nullopt;
        if (color)
            colorsToKill.push_back(*color);
        else
            kyx::Debug::LogError("Card " + cardID + ": unknown colour " + entry.dump() + " in colorsToKill");
    }
}

void KillCard::StartTick() {
    // Gathered once for the whole play; the kill callback in NextStep keeps the list up to date.
    possibleKills = Unprotected(BoardRows::inner);
    TurnGraphServices& lessons = TurnGraphServices::Get();
    // Each hook is tested before it is called, because an unset one cannot be called. The text
    // step is added only in lesson 2 and only while text 7 has not been shown.
    if (lessons.lessonNumber && lessons.lessonNumber() == 2 && lessons.lessonTextNotShown &&
        lessons.lessonTextNotShown(7) && lessons.lessonTextStep)
        Append(lessons.lessonTextStep(3, 7));
}

void KillCard::NextStep() {
    if (CardManager::instance) CardManager::instance->selectedCard = nullptr;
    // nextKill advances with the step and not with a kill, so a colour without a candidate uses up
    // its turn.
    if (nextKill >= colorsToKill.size()) return Finish();
    const CardColors color = colorsToKill[nextKill++];
    Cards ofColour;
    for (CommunityCard* card : possibleKills)
        if (card->properties.cardColor == color) ofColour.push_back(card);
    OfferKill(ofColour, KillMode::Normal, false,
              [this](CommunityCard& card) { Forget(possibleKills, card); });
}

// ---- KillingField

bool KillingField::Step(int left) {
    // The last step offers no choice: the highest unprotected card of row 2 dies, which is the
    // price for the kills before it.
    if (left >= 2)
        OfferKill(Unprotected(BoardRows::recruits));
    else if (left == 1)
        OfferKill(Unprotected(BoardRows::loyalists));
    else
        KillNow(CardFilter().InRows({2}).Unprotected().Value(Compare::Greater, -200).FirstHighest());
    return true;
}

// ---- The computer's versions (the computer's rows are 4 to 6 of this board)

namespace {

CardManager& Board() {
    return *CardManager::instance;
}

// The afterlife as it is now and the card about to die (it lies there when the revive runs),
// one of them at random back into the computer's row 2 (the board's row 4).
void ReviveOneOf(CommunityCard* killed, const std::function<void(CommunityCard*, int)>& revive) {
    // The victim is added by hand because its kill has not run yet. With three dead cards and one
    // victim there are four candidates, and the victim itself may return; without a victim only
    // the dead ones count.
    Cards candidates = CardManager::AfterlifeCards();
    if (killed) candidates.push_back(killed);
    GameManager* gm = GameManager::instance;
    if (candidates.empty() || !gm) return;
    revive(candidates[static_cast<size_t>(gm->random.Range(0, static_cast<int>(candidates.size())))], 2);
}

float AfterlifeAverage() {
    Cards dead = CardManager::AfterlifeCards();
    // The early return keeps the division below from meeting a count of zero. Dead cards worth 4,
    // 9 and -1 average 12 / 3 = 4.
    if (dead.empty()) return 0;
    float sum = 0;
    for (const CommunityCard* card : dead) sum += static_cast<float>(card->properties.value);
    return sum / static_cast<float>(dead.size());
}

}  // namespace

float LowHangingFruit::AIValue() const {
    if (!CardManager::instance) return 0;
    // Rates the card by its victim plus what a random revive brings on average: a lowest card of 5
    // and an afterlife average of 4 give 9. Without a victim only the average remains.
    const CommunityCard* lowest = RatedLowest(CardFilter().InRows({1}).Unprotected());
    return static_cast<float>(lowest ? lowest->properties.value : 0) + AfterlifeAverage();
}

void LowHangingFruit::DecideForComputer() {
    if (!CardManager::instance) return;
    // The same filter as in AIValue, so the card killed is the one that was rated.
    CommunityCard* target = RatedLowest(CardFilter().InRows({1}).Unprotected());
    KillNow(target);
    ReviveOneOf(target, [this](CommunityCard* card, int row) { Revive(card, row); });
}

float KillAndRestore::AIValue() const {
    if (!CardManager::instance) return 5;
    // A player's card of 9 in row 2 rates 9 + 5 = 14. Failing that, the computer must kill in its
    // own row 4, where losing a 3 rates 5 - 3 = 2; with no target at all the base of 5 stands.
    if (const CommunityCard* highest = RatedHighest(CardFilter().InRows({2}).Unprotected()))
        return static_cast<float>(highest->properties.value + 5);
    if (const CommunityCard* lowest = RatedLowest(CardFilter().InRows({4}).Unprotected()))
        return static_cast<float>(5 - lowest->properties.value);
    return 5;
}

void KillAndRestore::DecideForComputer() {
    if (!CardManager::instance) return;
    CommunityCard* target = RatedHighest(CardFilter().InRows({2}).Unprotected());
    // The own row is a last resort, and there the lowest card is taken to keep the loss small.
    if (!target) target = RatedLowest(CardFilter().InRows({4}).Unprotected());
    KillNow(target);
    ReviveOneOf(target, [this](CommunityCard* card, int row) { Revive(card, row); });
}

float KillCard::AIValue() const {
    if (!CardManager::instance) return -7;
    int sum = 0;
    for (CardColors color : colorsToKill) {
        // A victim in the player's rows adds its value, one in the neutral row adds nothing, and
        // only when both lack the colour is the computer's own lowest card subtracted. Targets of
        // 8, neutral and own 3 give 8 + 0 - 3 = 5.
        if (const CommunityCard* mine = RatedHighest(Targets(1, 2, color))) {
            sum += mine->properties.value;
        } else if (!RatedHighest(Targets(3, 3, color))) {
            if (const CommunityCard* own = RatedLowest(Targets(4, 5, color))) sum -= own->properties.value;
        }
    }
    // A sum of 0 rates -7, whether nothing matched or gains and losses cancelled out, as with 5 -
    // 5.
    return sum == 0 ? -7.0f : static_cast<float>(sum);
}

void KillCard::DecideForComputer() {
    if (!CardManager::instance) return;
    Cards chosen;
    for (CardColors color : colorsToKill) {
        // Tries the player's rows, then the neutral row, then the computer's own, in the order
        // AIValue assumes; highest from others, lowest from itself.
        CommunityCard* target = RatedHighest(Targets(1, 2, color));
        if (!target) target = RatedHighest(Targets(3, 3, color));
        if (!target) target = RatedLowest(Targets(4, 5, color));
        // The filters still see the board as it was before the kills, so a colour listed twice
        // finds the same card again. Tracking the chosen ones keeps it from being killed twice.
        if (!target || std::find(chosen.begin(), chosen.end(), target) != chosen.end()) continue;
        chosen.push_back(target);
        KillNow(target);
    }
}

// The strings are the keys by which the scripts are found, so they have to stay equal to the class
// names used in the catalogue.
void RegisterKillCards() {
    FactionCardScripts::Register<Rabbit>("Rabbit");
    FactionCardScripts::Register<BishopStrike>("BishopStrike");
    FactionCardScripts::Register<VirginStrike>("VirginStrike");
    FactionCardScripts::Register<DarkScar>("DarkScar");
    FactionCardScripts::Register<Azrael>("Azrael");
    FactionCardScripts::Register<Blowback>("Blowback");
    FactionCardScripts::Register<SacrificialLamb>("SacrificialLamb");
    FactionCardScripts::Register<LowHangingFruit>("LowHangingFruit");
    FactionCardScripts::Register<Martyrdom>("Martyrdom");
    FactionCardScripts::Register<WetJob>("WetJob");
    FactionCardScripts::Register<RussianRoulette>("RussianRoulette");
    FactionCardScripts::Register<SilentWave>("SilentWave");
    FactionCardScripts::Register<HeadOfTheSnake>("HeadOfTheSnake");
    FactionCardScripts::Register<Hollowfall>("Hollowfall");
    FactionCardScripts::Register<KillAndAdvance>("KillAndAdvance");
    FactionCardScripts::Register<KillAndRestore>("KillAndRestore");
    FactionCardScripts::Register<KillCard>("KillCard");
    FactionCardScripts::Register<KillingField>("KillingField");
}
