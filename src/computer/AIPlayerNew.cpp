/*
 * Chooses the computer's plays by giving board positions a score and taking the highest. Rows 4 to
 * 6 count for the computer, rows 0 to 2 against it, and row 3 counts as zero. A starting card is
 * rated by its landing row, the best movements its colors allow and, if it draws faction cards,
 * the best card in hand. Those movements come from splitting each color's total into parts and
 * giving every part a card. Valuing leaves the board as it is; the chosen moves are queued as
 * requests in GameManager.
 */
#include "src/computer/AIPlayerNew.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/MatchLesson.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/match/GameManager.h"
#include "src/actions/TurnActionHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/TurnControl.h"
#include "src/computer/AIMoveActions.h"

namespace {

// Cards in the end rows 0 and 6 are left out, so the computer does not plan color movements for
// them.
const std::vector<int> kMovableRows = {1, 2, 3, 4, 5};

std::string Id(const CommunityCard* card) {
    return card ? card->cardID : "none";
}

}  // namespace

void AIPlayerNew::Awake() {
    instance = this;
}

void AIPlayerNew::OnDestroy() {
    // The check matters if another AI player has already registered itself in Awake: destroying
    // the older one must not clear the newer pointer.
    if (instance == this) instance = nullptr;
}

float AIPlayerNew::RandomnessModifier() const {
    MatchHub* hub = MatchHub::Get();
    const int level = std::clamp(hub ? hub->LocalPlayerLevel() : 0, 0, 5);
    // Falls from 4 at level 0 to 0 at level 5; level 3 gives 1.6, which adds 16 to the result.
    // Without a hub the level counts as 0. The result is added once per valued part, so a split
    // into three parts carries it three times.
    const float extra = 4.0f - 4.0f * static_cast<float>(level) / 5.0f;
    // Read for every single movement valued: logged with the decision log only, not to flood the log.
    DebugLog("Random Factor: " + std::to_string(10 * aiData.randomnessFactor + 10 * extra) +
             " | Extra Random: " + std::to_string(extra));
    return 10 * aiData.randomnessFactor + 10 * extra;
}

void AIPlayerNew::DebugLog(const std::string& line) const {
    if (debugDecisionMakingProcess) kyx::Debug::Log(line);
}

// ---- Decisions

void AIPlayerNew::SelectStartingPlayer() {
    MatchHub* hub = MatchHub::Get();
    GameManager* gm = GameManager::instance;
    if (!hub || !gm) return;
    const MatchLesson& lesson = MatchLesson::Get();
    // Outside a lesson the draw decides. Within one, a starter other than Random or Player means
    // that the computer begins.
    const MatchLesson::Starter starter = lesson.Playing() ? lesson.WhoStarts() : MatchLesson::Starter::Random;
    const bool computerFirst = starter == MatchLesson::Starter::Random
                                   ? gm->random.Range(0, 2) == 0
                                   : starter != MatchLesson::Starter::Player;
    const std::string& first = computerFirst ? hub->OpponentName() : hub->LocalPlayerName();
    TurnActionHooks::Get().RecorderFirstPlayer(first);
    // Straight to the server: the echo sets the order and releases the waiting step.
    hub->SendAction(MoveWire::SelectedTurnOrder(hub->OpponentName(), first));
}

void AIPlayerNew::SelectStartingCard() {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->turnControl) return;
    float value = 0;
    CommunityCard* card = GetBestStartingCard(value);
    if (!card) {
        // Every neutral card is frozen or protected: the turn goes on without a starting card.
        kyx::Debug::LogWarning("The computer finds no starting card in the neutral row");
        return;
    }
    // The landing row is the one GetBestStartingCard valued: the neutral row 3 plus the card's own
    // offset, so an offset of 2 leads to row 5.
    gm->pendingActions.push_back(
        std::make_shared<AIMovedCardRequest>(card, 3 + static_cast<int>(card->properties.startingPosition)));
    // The turn control learns of the card at once, while the move itself still waits in the queue.
    gm->turnControl->SetStartingCard(card);
}

void AIPlayerNew::DoMovementsOfColor(CardColors color, int movement, const CommunityCard* exclude) {
    GameManager* gm = GameManager::instance;
    CardManager* board = CardManager::instance;
    if (!gm || !board) return;
    float value = 0;
    // Every request is built from the board as it is now, before any of them moves a card.
    for (const CardAndMovement& move : GetBestMovementsOfColor(color, movement, value, exclude)) {
        // The request carries a target row, not a shift. The clamp is needed because
        // GetBestMovement lets a lone candidate overshoot: row 5 moved by 3 becomes row 6.
        const int row = std::clamp(board->FindCurrentPosition(move.card) + move.movement, 0, 6);
        gm->pendingActions.push_back(std::make_shared<AIMovedCardRequest>(move.card, row));
    }
}

// ---- Valuation

float AIPlayerNew::GetValueOfCardAtPosition(CommunityCard* card, int position,
                                            bool accountForLastingEffects) {
    // A position of -1, as GetValueOfMovement passes when there is no board, ends here with a
    // logged error and a value of 0.
    if (position < 0 || position > 6) {
        kyx::Debug::LogError("INCORRECT POSITION");
        return 0;
    }
    if (!card) {
        kyx::Debug::LogError("INCORRECT CARD");
        return 0;
    }
    float v = static_cast<float>(card->AnyRowValue());
    // Rows nearer the ends weigh more. With a row value of 4 and a securityFactor of 0.5, row 4
    // gives 4, row 5 gives 6 and row 6 gives 8; rows 2, 1 and 0 give the same amounts with a minus
    // sign.
    switch (position) {
        case 0:
        case 6:
            v *= 1 + 2 * aiData.securityFactor;
            break;
        case 1:
        case 5:
            v *= 1 + aiData.securityFactor;
            break;
        case 3:
            v = 0;
            break;
        default:
            break;
    }
    if (position <= 2) v = -v;
    const int slot = BoardRows::SlotOf(position);
    // The effect comes last, so it receives the value already weighted and signed.
    if (accountForLastingEffects && slot >= 0 && FactionManager::instance)
        if (FactionCard* effect = FactionManager::instance->rowEffectsCards[static_cast<size_t>(slot)])
            v = effect->ModifyContextValueOfCard(*card, v);
    return v;
}

float AIPlayerNew::GetValueOfMovement(CommunityCard& card, int movement, bool& overshoot) {
    CardManager* board = CardManager::instance;
    const int from = board ? board->FindCurrentPosition(&card) : -1;
    int target = from + movement;
    // Has to be tested before the clamp, which would hide that rows were lost.
    overshoot = target < 0 || target > 6;
    target = std::clamp(target, 0, 6);
    // The value is the gain between the two rows. Only the target counts its lasting effect; the
    // row being left is valued without one. With the numbers above, row 2 to row 5 gives 6 - (-4)
    // = 10 before the modifier.
    const float value =
        GetValueOfCardAtPosition(&card, target, true) - GetValueOfCardAtPosition(&card, from, false);
    DebugLog("Getting value of card " + Id(&card) + " moving " + std::to_string(movement));
    return value + RandomnessModifier();
}

// Returns null with a value of -1000 if the list is empty or if several candidates all overshoot.
// Callers must check for null, since a part can remain without a card. On a tie the earlier
// candidate stays.
CommunityCard* AIPlayerNew::GetBestMovement(const std::vector<CommunityCard*>& candidates, int movement,
                                            float& value) {
    DebugLog("Getting Best movement for a list of card, moving " + std::to_string(movement));
    float best = -1000;
    CommunityCard* chosen = nullptr;
    for (CommunityCard* card : candidates) {
        bool overshoot = false;
        const float v = GetValueOfMovement(*card, movement, overshoot);
        DebugLog("Moving " + Id(card) + " gives " + std::to_string(v));
        // A move past the board's edge wastes rows: only the last card left may make it.
        if (v > best && (!overshoot || candidates.size() == 1)) {
            best = v;
            chosen = card;
        }
    }
    value = best;
    return chosen;
}

// Lists the ways to split a movement among cards, without repeating a split in another order. A
// movement of 4 gives {1,1,1,1}, {1,1,2}, {1,3}, {2,2} and {4}; -3 gives {-1,-1,-1}, {-1,-2} and
// {-3}. Zero gives no split at all. The number of splits climbs quickly with the movement, and the
// caller values each of them.
std::vector<std::vector<int>> AIPlayerNew::DivideMovement(int movement) {
    std::vector<std::vector<int>> result;
    const int n = std::abs(movement);
    if (n == 0) return result;
    std::vector<int> parts;
    // Partitions into non-decreasing parts, in lexicographic order.
    std::function<void(int, int)> fill = [&](int smallest, int remaining) {
        if (remaining == 0) {
            result.push_back(parts);
            return;
        }
        // Starting at the previous part keeps the parts in rising order, so {1,3} appears but
        // {3,1} does not. A branch whose remainder is smaller than that part ends without a
        // result.
        for (int part = smallest; part <= remaining; ++part) {
            parts.push_back(part);
            fill(part, remaining - part);
            parts.pop_back();
        }
    };
    fill(1, n);
    if (movement < 0)
        for (auto& partition : result)
            for (int& part : partition) part = -part;
    return result;
}

// Tries each split and fills its parts greedily: a part takes the best card still free, in the
// order of the split, so smaller steps choose first. The outcome is therefore the best greedy
// assignment, not necessarily the best of all pairings. Every part is valued on the unchanged
// board.
std::vector<AIPlayerNew::CardAndMovement> AIPlayerNew::GetBestMovementsOfColor(CardColors color, int movement,
                                                                               float& value,
                                                                               const CommunityCard* exclude) {
    value = 0;
    std::vector<CardAndMovement> result;
    CardManager* board = CardManager::instance;
    if (!board) return result;
    DebugLog("Started getting best movements " + std::to_string(movement) + " color " +
             std::string(CardColorName(color)));
    std::vector<CommunityCard*> candidates =
        board->GetBoardCards(std::vector<CardColors>{color}, {}, kMovableRows, false, false);
    // The starting card must not spend the movement it grants itself.
    std::erase(candidates, exclude);
    // Having no candidates costs nothing: value stays 0, unlike a split that cannot be filled.
    if (candidates.empty()) {
        DebugLog("No cards to move.");
        return result;
    }
    float best = -1000;
    for (const std::vector<int>& partition : DivideMovement(movement)) {
        std::vector<CommunityCard*> left = candidates;
        std::vector<CardAndMovement> moves;
        float sum = 0;
        for (int part : partition) {
            float partValue = 0;
            CommunityCard* card = GetBestMovement(left, part, partValue);
            if (!card) {
                // A part without a card costs 1000 but does not discard the split. With one card
                // and a movement of 3, {1,1,1} loses 2000 and {1,2} loses 1000, so {3} wins.
                sum += -1000;
                continue;
            }
            // Taking the card out keeps one split from moving it twice.
            std::erase(left, card);
            moves.push_back({card, part});
            sum += partValue;
        }
        // A split has to beat -1000, so if none does, the result is empty and value is -1000.
        // Equal sums keep the earlier split.
        if (sum > best) {
            best = sum;
            result = std::move(moves);
        }
    }
    value = best;
    std::string line = "Best movements of color " + std::string(CardColorName(color));
    for (const CardAndMovement& m : result)
        line += "\n" + Id(m.card) + " moves " + std::to_string(m.movement);
    DebugLog(line);
    return result;
}

std::vector<AIPlayerNew::CardAndMovement> AIPlayerNew::GetBestMovements(const CommunityCard& startingCard,
                                                                        float& value) {
    DebugLog("Started getting best movements for starting card " + Id(&startingCard));
    value = 0;
    std::vector<CardAndMovement> all;
    // The index into movements doubles as the CardColors value, so the order of that array has to
    // match the enum.
    for (size_t color = 0; color < startingCard.properties.movements.size(); ++color) {
        const int movement = startingCard.properties.movements[color];
        // Zero must be skipped: it has no splits, and GetBestMovementsOfColor would report -1000
        // for it whenever a card of that color could move.
        if (movement == 0) continue;
        float colorValue = 0;
        auto moves =
            GetBestMovementsOfColor(static_cast<CardColors>(color), movement, colorValue, &startingCard);
        all.insert(all.end(), moves.begin(), moves.end());
        value += colorValue;
    }
    std::string line = "Best movements for starting card " + Id(&startingCard);
    for (const CardAndMovement& m : all) line += "\n" + Id(m.card) + " moves " + std::to_string(m.movement);
    DebugLog(line);
    return all;
}

CommunityCard* AIPlayerNew::GetBestStartingCard(float& value) {
    DebugLog("Starting GetBestStartingCard");
    CardManager* board = CardManager::instance;
    float best = -10000;
    CommunityCard* chosen = nullptr;
    if (board)
        for (CommunityCard* card : board->GetBoardCards({}, {}, std::vector<int>{3}, false, false)) {
            // Row 3 is worth 0, so the value of the landing row is already the whole gain and
            // nothing has to be subtracted.
            const float base =
                GetValueOfCardAtPosition(card, 3 + static_cast<int>(card->properties.startingPosition), true);
            float movements = 0;
            // Only the score is kept. DoMovementsOfColor works out the moves again when the
            // movements are made, from the board at that time.
            GetBestMovements(*card, movements);
            float faction = 0;
            if (card->properties.factionDraws >= 1) {
                float hand = 0;
                GetBestFactionInHand(hand);
                faction = hand + FactionDrawModifier();
            }
            const float total = base + movements + faction;
            DebugLog("Value of card " + Id(card) + " is " + std::to_string(total) +
                     " composed of:" + "\nBase value of " + std::to_string(base) + "\nMovements value of " +
                     std::to_string(movements) + "\nFaction value of " + std::to_string(faction));
            if (total > best) {
                best = total;
                chosen = card;
            }
        }
    value = best;
    return chosen;
}

FactionCard* AIPlayerNew::GetBestFactionInHand(float& value) const {
    float best = -10000;
    FactionCard* chosen = nullptr;
    if (FactionManager* fm = FactionManager::instance)
        for (FactionCard* card : fm->P2Hand) {
            const float value = card->AIValue();  // a lasting effect also chooses its row here
            // ComputerCanPlay reads the row that AIValue has just chosen, so it has to come
            // second; the other way round it would judge a row from an earlier valuation.
            if (ComputerCanPlay(*card) && value > best) {
                best = value;
                chosen = card;
            }
        }
    // Without a playable card this is -10000 and the result is null.
    value = best;
    return chosen;
}

// A board card can be played at any time, a row card only as a lasting effect that found a row.
// AIPlaysFactionCardAction depends on this for its cast and its target row.
bool AIPlayerNew::ComputerCanPlay(const FactionCard& card) {
    if (card.place == Place::board) return true;
    auto* effect = dynamic_cast<const LastingEffectBase*>(&card);
    return card.place == Place::row && effect && effect->bestRowForAIPlay >= 0;
}

CommunityCard* AIPlayerNew::GetBestAfterlifeCard(float& value) {
    float best = -10000;
    CommunityCard* chosen = nullptr;
    for (CommunityCard* card : CardManager::AfterlifeCards())
        if (static_cast<float>(card->properties.value) > best) {
            best = static_cast<float>(card->properties.value);
            chosen = card;
        }
    // An empty pile reports 0 instead of the -10000 used as the starting mark.
    value = chosen ? best : 0;
    return chosen;
}

// Adds up the steps between two rows, both clamped to 0 through 6. With a cardValue of 4, going
// from row 2 to row 5 gives 4 + 4 + 1 = 9, and the way back gives -1 - 4 - 4 = -9.
int AIPlayerNew::CalculateMoveDifferenceValue(int startRow, int endRow, int cardValue) {
    int row = std::clamp(startRow, 0, 6);
    const int end = std::clamp(endRow, 0, 6);
    // What one step from a row is worth, towards the computer's side and away from it.
    const int up[7] = {0, 1, cardValue, cardValue, 1, 2, 0};
    // Both tables are indexed by the row being left. Stepping out of an end row is worth 0, while
    // stepping into one is worth 2 or -2.
    const int down[7] = {0, -2, -1, -cardValue, -cardValue, -1, 0};
    int total = 0;
    // At most one of the two loops runs, and equal rows give 0.
    for (; row < end; ++row) total += up[row];
    for (; row > end; --row) total += down[row];
    return total;
}
