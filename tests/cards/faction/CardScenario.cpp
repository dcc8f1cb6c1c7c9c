/*
 * Plays faction cards in a two-client match and reads back what the host's player would see.
 * Building a scenario starts the match and runs it to the first turn; after that a test sets up
 * the board, plays a card and answers its choices, one call at a time. A waiting choice sits at
 * the head of the playing card's action list: Offered() runs the match until one is open, the Pick
 * methods answer it, and then the match runs until that head has gone. Setup that edits cards
 * directly repeats the edit on host and guest, since Agree() compares the two clients.
 */
#include "tests/cards/faction/CardScenario.h"

#include <algorithm>

#include "src/account/CatalogueLoader.h"
#include "src/actions/FactionFlowActions.h"
#include "src/actions/SelectionActions.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/MatchSkip.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/services/KyxAlertManager.h"
#include "tests/cards/faction/FactionWorld.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TestCards.h"

namespace kyx::test {

namespace {

// The vectors come in by value so that the constructor can move its decks through without copying
// them.
MatchConfig ScenarioConfig(std::vector<std::string> hostDeck, std::vector<std::string> guestDeck,
                           Factions hostFaction, std::vector<FactionCardData> catalogue) {
    MatchConfig config;
    config.steps = kyx::test::MatchStepsKind::Turn;
    config.turnGraphs = false;
    config.communityDeck = kyx::test::HostLeadsDeck();
    // Emptiness alone decides here, so a loaded catalogue that holds no cards also gives the test
    // cards.
    config.factionCards = catalogue.empty() ? TestFactionCards() : std::move(catalogue);
    config.localFactionDeck = std::move(hostDeck);
    config.opponentFactionDeck = std::move(guestDeck);
    config.localFaction = hostFaction;
    return config;
}

// Keeps the order of the list it is given, so tests can compare a row or an offer position by
// position. The pointers must not be null.
std::vector<std::string> Names(const std::vector<CommunityCard*>& cards) {
    std::vector<std::string> names;
    for (const CommunityCard* card : cards) names.push_back(BoardTextName(card->cardID));
    return names;
}

// The client's card of that id in a row, the staging area, the deck or the afterlife.
CommunityCard* Anywhere(CardManager& board, const std::string& id) {
    auto in = [&](const std::vector<CommunityCard*>& cards) -> CommunityCard* {
        auto it = std::find_if(cards.begin(), cards.end(), [&](CommunityCard* c) { return c->cardID == id; });
        return it == cards.end() ? nullptr : *it;
    };
    // The first hit wins, rows before the other places. A card held anywhere else gives nullptr,
    // which Reshape reports as a failure and SetSex passes over.
    for (const auto& row : board.cardsOnBoard)
        if (CommunityCard* card = in(row)) return card;
    for (const auto* place : {&board.plateauCards, &board.deckCards, &board.afterlifeCards})
        if (CommunityCard* card = in(*place)) return card;
    return nullptr;
}

}  // namespace

// The folder is read again on every call. The cards are copied out of the catalogue because it is
// a local that ends with the function.
std::vector<FactionCardData> GameFactionCards() {
    kyx::CatalogueLoader loader;
    kyx::GameCatalogue catalogue = loader.LoadFolder(std::string(KYX_SOURCE_DIR) + "/assets/data");
    std::vector<FactionCardData> cards;
    for (const auto& faction : catalogue.factions)
        if (faction)
            for (const auto& card : faction->cards)
                if (card) cards.push_back(*card);
    return cards;
}

// Only nine-character ids that start with "05-1-" are shortened. For "05-1-0123" the three digits
// "012" go through stoi, which drops the leading zero, and the last digit follows the dot: "12.3".
// A last digit of 0 is left out, so "05-1-0150" becomes "15".
std::string BoardTextName(const std::string& id) {
    if (id.size() != 9 || id.rfind("05-1-", 0) != 0) return id;
    const std::string number = std::to_string(std::stoi(id.substr(5, 3)));
    return id.back() == '0' ? number : number + "." + id.back();
}

// A hyphen marks a full id, which passes through, so callers may give either form. "7.1" splits at
// the dot into CardId(7, 1); "15" has no dot, so the whole string is the number and the second
// part is 0. Text that does not start with a number makes stoi throw.
std::string BoardTextId(const std::string& card) {
    if (card.find('-') != std::string::npos) return card;
    const size_t dot = card.find('.');
    return kyx::test::CardId(std::stoi(card.substr(0, dot)),
                             dot == std::string::npos ? 0 : std::stoi(card.substr(dot + 1)));
}

CardScenario::CardScenario(std::vector<std::string> hostDeck, std::vector<std::string> guestDeck,
                           Factions hostFaction, std::vector<FactionCardData> catalogue)
    : match(ScenarioConfig(std::move(hostDeck), std::move(guestDeck), hostFaction, std::move(catalogue))) {
    // The failures below are non-fatal: the constructor still completes and the test body runs on,
    // so the first failure in the log is the one to read.
    match.StartMatch();
    if (!match.RunUntil(MatchStep::FirstTurn)) ADD_FAILURE() << "the match did not reach its first turn";
    // A frame gives the guest, who is not on turn, its placeholder card.
    match.Tick();
    Agree("at the first turn");
}

// Settles before comparing, because a message still under way would show as a difference that the
// next ticks would remove. The text in where is appended to the failure message, so pass a phrase
// such as "after the skip".
bool CardScenario::Agree(const std::string& where) {
    if (!match.Settle()) {
        ADD_FAILURE() << "moves still in flight " << where;
        return false;
    }
    return match.AssertAgree(where);
}

void CardScenario::SetBoard(const std::string& hostView) {
    match.SetBoard(hostView);
    Agree("after the board was set");
}

void CardScenario::Play(const std::string& cardID) {
    MatchClient& h = host();
    // The faction-play step is queued and given a tick before the card is touched, so the release
    // below happens inside that step.
    match.Queue(h, std::make_shared<FactPlayAction>());
    match.Tick();
    // Counted after the step has had its tick, so HostSent() begins with what the card's release
    // sends.
    sentBeforePlay_ = h.hub.sent.size();
    FactionCard* card = nullptr;
    match.With(h, [&] { card = h.factions().FindInHand(h.name(), cardID); });
    if (!card) {
        ADD_FAILURE() << "the host holds no " << cardID;
        return;
    }
    match.With(h, [card] {
        card->transform().SetPosition({0, 0, -10});  // over the board
        card->OnReleaseDrag();
    });
    // The play reaches the host's pending cards once its echo has run there.
    match.RunUntil([&] { return Playing() != nullptr || PlayOver(); }, 400);
    Agree("after " + cardID + " was played");
}

void CardScenario::Drop(const std::string& card, int row) {
    // Aims before the drop. A card that Card() does not find gets no aim, and the drop still goes
    // ahead. Card() enters the host again from inside this call, so With must bear nesting.
    match.With(host(), [&] {
        if (CommunityCard* found = Card(card)) kyx::test::AimBlinkArrow(*found, row);
    });
    match.Drop(host(), card, row);
    Agree("after the drop of " + card + " on row " + std::to_string(row));
}

bool CardScenario::ChoiceWaits(KyXAction* head, std::vector<std::string>& offered) {
    offered.clear();
    // An action at the head that has not started yet is not open for an answer. The list was
    // cleared above, so every false return leaves it empty.
    if (!head || !head->inProcess) return false;
    if (auto* drag = dynamic_cast<CommDragConsequenceBase*>(head)) {
        offered = Names(drag->possibleDrags);
        return true;
    }
    // An answered pick stays at the head until a later tick. Without the selectionFinished test
    // Offered() would stop at a choice that already has its answer; the afterlife, hand and row
    // cases below test for an answer for the same reason.
    if (auto* pick = dynamic_cast<CommSelectAction*>(head); pick && !pick->selectionFinished) {
        offered = Names(pick->possiblePicks);
        return true;
    }
    if (auto* pick = dynamic_cast<CommDragBase*>(head)) {
        offered = Names(pick->possibleDrags);
        return true;
    }
    if (auto* dead = dynamic_cast<CommSelectAfterlife*>(head); dead && !dead->selectedCard) {
        match.With(host(), [&] { offered = Names(dead->Offered()); });
        return true;
    }
    if (auto* hand = dynamic_cast<SelectFromHand*>(head); hand && !hand->selectedCard) {
        offered = hand->IDsOfPickableCards;
        return true;
    }
    // A pickedRow of -1 means that no row has been chosen yet. Rows {1, 3} are offered as "1" and
    // "3".
    if (auto* rows = dynamic_cast<SelectRow*>(head); rows && rows->pickedRow == -1) {
        for (int row : rows->rowsToPick) offered.push_back(std::to_string(row));
        return true;
    }
    // Other actions at the head are the card's own work, so the caller keeps running the match.
    return false;
}

std::vector<std::string> CardScenario::Offered() {
    std::vector<std::string> offered;
    // Evaluated again and again, so it clears the list each time. With no card playing it holds
    // out for PlayOver(), which also waits for the guest's side; with an empty action list the
    // card is between two steps and the run goes on.
    auto waiting = [&] {
        offered.clear();
        FactionCard* card = Playing();
        if (!card) return PlayOver();
        return !card->actions.empty() && ChoiceWaits(card->actions.front().get(), offered);
    };
    if (!match.RunUntil(waiting, 4000)) ADD_FAILURE() << "the play neither waits for a choice nor ends";
    Agree("while a choice waits");
    return offered;
}

std::vector<std::string> CardScenario::Row(int row) {
    std::vector<CommunityCard*> cards;
    // The row is copied inside With and named afterwards. The index is not checked, so row must be
    // one of the board's rows; At() is the method that also knows the staging area and the
    // afterlife.
    match.With(host(), [&] { cards = host().board().cardsOnBoard[static_cast<size_t>(row)]; });
    return Names(cards);
}

// Gives the host's own object, or nullptr, which Pick, Drop and Protected each test for. The guest
// has a separate object for the same card, so a change made through this pointer reaches one
// client only.
CommunityCard* CardScenario::Card(const std::string& card) {
    CommunityCard* found = nullptr;
    match.With(host(), [&] { found = host().board().GetCommunityCardFromID(BoardTextId(card)); });
    return found;
}

std::vector<std::string> CardScenario::At(int place) {
    CardManager& board = host().board();
    // Tested before the cast to size_t: a negative place would otherwise turn into a huge index.
    if (place < 0) return Names(board.afterlifeCards);
    if (place == 7) return Names(board.plateauCards);
    return Names(board.cardsOnBoard[static_cast<size_t>(place)]);
}

// Index 0 is the end that PutOnTop fills and that KeepInDeck leaves standing.
std::string CardScenario::DeckTop(size_t i) {
    const auto& deck = host().board().deckCards;
    return i < deck.size() ? BoardTextName(deck[i]->cardID) : std::string();
}

void CardScenario::PutOnTop(const std::string& card) {
    for (MatchClient* c : {&host(), &guest()}) {
        auto& deck = c->board().deckCards;
        auto it = std::find_if(deck.begin(), deck.end(),
                               [&](CommunityCard* d) { return d->cardID == BoardTextId(card); });
        if (it == deck.end()) {
            ADD_FAILURE() << card << " is not in the deck";
            return;
        }
        // Moves the one card to the front and keeps the order of the rest: with 7 chosen, {4, 9,
        // 7, 2} becomes {7, 4, 9, 2}.
        std::rotate(deck.begin(), it, it + 1);
    }
    Agree("after " + card + " was put on top");
}

void CardScenario::DrawNext(std::vector<std::string> cards) {
    // Each PutOnTop lands above the one before, so the last card to be drawn goes first: for {"3",
    // "8", "5"} the calls are 5, 8, 3 and the deck then starts 3, 8, 5.
    std::reverse(cards.begin(), cards.end());
    for (const std::string& card : cards) PutOnTop(card);
}

void CardScenario::EmptyAfterlife() {
    for (MatchClient* c : {&host(), &guest()}) {
        CardManager& board = c->board();
        for (CommunityCard* card : board.afterlifeCards) {
            // The flag has to follow the card between the lists; KeepInDeck clears it on the way
            // back. The afterlife is cleared after the loop because the loop walks that same
            // vector.
            card->isInDeck = true;
            board.deckCards.push_back(card);
        }
        board.afterlifeCards.clear();
    }
    Agree("after the afterlife was emptied");
}

void CardScenario::KeepInDeck(size_t count) {
    for (MatchClient* c : {&host(), &guest()}) {
        auto& deck = c->board().deckCards;
        // Cards leave from the bottom. With five cards and a count of 2, those at indexes 4, 3 and
        // 2 go to the afterlife in that order; a deck that is already short enough stays as it is.
        while (deck.size() > count) {
            c->board().afterlifeCards.push_back(deck.back());
            deck.back()->isInDeck = false;
            deck.pop_back();
        }
    }
    Agree("after the deck was cut to " + std::to_string(count));
}

void CardScenario::Reshape(const std::string& card, int value, CardColors colour) {
    for (MatchClient* c : {&host(), &guest()})
        match.With(*c, [&] {
            CommunityCard* found = Anywhere(c->board(), BoardTextId(card));
            if (!found) {
                ADD_FAILURE() << "no card " << card << " to reshape";
                // Leaves the lambda only: the loop still goes on to the other client, and Agree()
                // still runs.
                return;
            }
            // The starting value and colour move along with the current ones, so the card does not
            // count as changed from its starting state.
            found->properties.value = found->properties.startingValue = value;
            found->properties.cardColor = found->properties.startingCardColor = colour;
        });
    Agree("after " + card + " was reshaped");
}

void CardScenario::PickInAfterlife(const std::string& card) {
    Offered();  // the afterlife viewer is open
    // Kept for its address alone. LeaveChoice compares it with the later heads and does not look
    // inside, so the action may be gone by then.
    const KyXAction* choice = Playing() ? Playing()->actions.front().get() : nullptr;
    match.With(host(), [&] {
        auto* viewer = dynamic_cast<CommSelectAfterlife*>(host().game().GetCurrentAction());
        CommunityCard* found = Anywhere(host().board(), BoardTextId(card));
        if (!viewer || !found) {
            ADD_FAILURE() << "no afterlife choice of " << card << " is open";
            return;
        }
        viewer->Select(found);
    });
    LeaveChoice(choice);
    Agree("after " + card + " was taken from the afterlife");
}

void CardScenario::Pick(const std::string& card) {
    Offered();  // the pick is open
    CommunityCard* found = Card(card);
    if (!found) {
        ADD_FAILURE() << "the host has no card " << card << " to pick";
        return;
    }
    // Read before the click, so that LeaveChoice waits for this very choice to go. CurrentChoice()
    // also covers a pick that is open outside a play.
    const KyXAction* choice = CurrentChoice();
    match.With(host(), [found] { found->OnClick(); });  // a click on a card on offer presses its button
    LeaveChoice(choice);
    Agree("after the pick of " + card);
}

void CardScenario::PickRow(int row) {
    Offered();  // the row choice is open
    match.With(host(), [&] {
        auto* choice = dynamic_cast<SelectRow*>(host().game().GetCurrentAction());
        if (!choice) {
            ADD_FAILURE() << "no row choice is open";
            return;
        }
        choice->Select(row);
    });
    // Read after the answer, which works because Select only records the row: the choice stays at
    // the head until the card's next tick.
    LeaveChoice(Playing() ? Playing()->actions.front().get() : nullptr);
    Agree("after the pick of row " + std::to_string(row));
}

void CardScenario::PickFromHand(const std::string& cardID) {
    Offered();  // the offer is open
    const KyXAction* choice = Playing() ? Playing()->actions.front().get() : nullptr;
    match.With(host(), [&] {
        auto* offer = dynamic_cast<SelectFromHand*>(host().game().GetCurrentAction());
        if (!offer) {
            ADD_FAILURE() << "no hand offer is open";
            return;
        }
        offer->SelectCard(cardID);
    });
    // Has its own wait instead of LeaveChoice, because taking a card may open a dialog while the
    // offer is still at the head. The run then stops so that the test can call AnswerDialog.
    match.RunUntil(
        [&] {
            FactionCard* card = Playing();
            return !card || card->actions.empty() || card->actions.front().get() != choice ||
                   DialogsShown() > 0;
        },
        50);
    Agree("after the pick of " + cardID + " from the hand");
}

size_t CardScenario::DialogsShown() {
    size_t shown = 0;
    match.With(host(), [&] { shown = kyx::KyxAlertManager::Shown().size(); });
    return shown;
}

bool CardScenario::AnswerDialog(bool confirm) {
    bool answered = false;
    match.With(host(), [&] {
        // With several dialogs in the list the last one is answered. With none, the lambda returns
        // early and the method gives false, though the tick and the check below still run.
        auto shown = kyx::KyxAlertManager::Shown();
        if (shown.empty()) return;
        answered = true;
        if (confirm)
            shown.back()->Confirm();
        else
            shown.back()->Decline();
    });
    match.Tick();  // the dialog's object goes at the end of the frame
    Agree(confirm ? "after the dialog was confirmed" : "after the dialog was declined");
    return answered;
}

const KyXAction* CardScenario::CurrentChoice() {
    // While a card is playing, its own list decides: an empty one gives nullptr and the match's
    // list is not consulted.
    if (FactionCard* card = Playing()) return card->actions.empty() ? nullptr : card->actions.front().get();
    // Out of a play: the head of the round-effect moment or of the match list.
    const KyXAction* head = nullptr;
    match.With(host(), [&] { head = host().game().GetCurrentAction(); });
    return head;
}

void CardScenario::LeaveChoice(const KyXAction* choice) {
    // The answer is read at the card's next tick; the choice then leaves the head.
    match.RunUntil([&] { return CurrentChoice() != choice; }, 50);
}

bool CardScenario::Skip() {
    bool skipped = false;
    match.With(host(), [&] { skipped = SkipCurrentAction(); });
    Agree("after the skip");
    return skipped;
}

// Unlike Reshape, this ends without Agree(), so a difference shows at the next call that checks,
// and a card found nowhere is passed over without a failure.
void CardScenario::SetSex(const std::string& card, Sex sex) {
    for (MatchClient* c : {&host(), &guest()})
        match.With(*c, [&] {
            if (CommunityCard* found = Anywhere(c->board(), BoardTextId(card))) found->properties.sex = sex;
        });
}

// A pending empty faction card is a placeholder, not a play, and counts as nothing playing.
FactionCard* CardScenario::Playing() {
    FactionCard* first = host().factions().FirstPending();
    return first && !first->IsEmptyFactionCard() ? first : nullptr;
}

// False covers both a play that does not finish and clients that differ at its end.
bool CardScenario::Ends() {
    if (!match.RunUntil([&] { return PlayOver(); }, 4000)) {
        ADD_FAILURE() << "the play does not end";
        return false;
    }
    return Agree("at the end of the play");
}

// The guest must have its inactive placeholder first in its pending list; an empty list does not
// count as over, which is why the constructor runs one more tick after the first turn is reached.
// The host must also have no match action left.
bool CardScenario::PlayOver() {
    FactionCard* placeholder = guest().factions().FirstPending();
    return !Playing() && placeholder && placeholder->IsEmptyFactionCard() &&
           !placeholder->PlaceholderActive() && host().game().pendingActions.empty();
}

std::vector<std::string> CardScenario::HostSent() {
    const auto& sent = host().hub.sent;
    // With 12 strings counted before the play and 15 now, the last 3 come back. The min keeps the
    // start within the list should it have become shorter, which gives an empty result.
    return {sent.begin() + static_cast<std::ptrdiff_t>(std::min(sentBeforePlay_, sent.size())), sent.end()};
}

std::vector<std::string> CardScenario::HostSentTypes() {
    std::vector<std::string> types;
    for (const std::string& wire : HostSent()) {
        // The type lies between the first two slashes: in "Alice/RemoveFactionCard/02-1-019/Alice"
        // they are at 5 and 23, which leaves the 17 characters of "RemoveFactionCard". Without a
        // second slash the type runs to the end of the string.
        size_t a = wire.find('/');
        size_t b = wire.find('/', a + 1);
        types.push_back(wire.substr(a + 1, b - a - 1));
    }
    return types;
}

// Id prefixes count from 1 and the Factions values from 0, so "04-2-001" gives 4 - 1 = 3. The base
// is built from cardID because the member id is not yet set at that point. The base constructor
// has reached the first turn before the leaders are moved.
GameCardScenario::GameCardScenario(const std::string& cardID, LeaderCards leaders)
    : CardScenario({cardID, cardID, cardID}, {}, static_cast<Factions>(std::stoi(cardID.substr(0, 2)) - 1),
                   GameFactionCards()),
      id(cardID) {
    if (leaders == LeaderCards::UnderTheDeck) EmptyAfterlife();
}

// Asks one copy in the hand. The answer is also false when the host holds none.
bool GameCardScenario::CanPlay() {
    bool playable = false;
    match.With(host(), [&] {
        FactionCard* card = host().factions().FindInHand(host().name(), id);
        playable = card && card->CanPlayRightNow();
    });
    return playable;
}

// Runs to the open choice first. A choice that is not a CommDragConsequenceBase gives an empty
// list.
std::vector<int> GameCardScenario::TargetRows() {
    Offered();
    std::vector<int> rows;
    match.With(host(), [&] {
        if (auto* drag = dynamic_cast<CommDragConsequenceBase*>(host().game().GetCurrentAction()))
            rows = drag->possiblePositions;
    });
    return rows;
}

// Also false when the card is not found, so a test that expects false should know by other means
// that the card is on the board.
bool GameCardScenario::Protected(const std::string& card) {
    CommunityCard* found = Card(card);
    return found && found->statusManager.allyProtected;
}

}  // namespace kyx::test
