/*
 * Shuffles, swaps and duplicates community cards in step on both clients. A request turns cards
 * and rows into one move string; a Build function reads the relayed string back into the matching
 * action. The action's Begin looks the cards up by id and writes the board record, then Step plays
 * a countdown in which fixed tick numbers trigger the changes. Random order is drawn in the
 * request and travels in the string, so the actions draw nothing themselves. Field positions in
 * the Build functions must therefore match what the encoders write.
 */
#include "src/actions/ShuffleSwapDupeActions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveType.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/MatchHub.h"

using namespace BoardActions;
using kyx::Debug;

namespace {

CardManager* Board() {
    return CardManager::instance;
}

// The board cards with the ids, in the order given; a missing one is left out (and logged).
std::vector<CommunityCard*> GatherCards(const std::vector<std::string>& ids) {
    std::vector<CommunityCard*> cards;
    for (const std::string& id : ids)
        if (CommunityCard* card = BoardCard(id)) cards.push_back(card);
    return cards;
}

void SetFaces(std::initializer_list<CommunityCard*> cards, DisplayFace face) {
    for (CommunityCard* card : cards) card->displayFace = face;
}

// Only the position is written here; the cards get their rows later, through MoveCard.
void GatherAtStaging(const std::vector<CommunityCard*>& cards) {
    if (!Board()) return;
    for (CommunityCard* card : cards) card->position = Board()->plateauPosition;
}

// The plain shuffle has one target row and passes -1 as row2; the even deal passes both of its
// rows.
BoardRecord ShuffleRecord(const std::vector<std::string>& ids, int row1, int row2) {
    BoardRecord record;
    record.kind = BoardRecord::Kind::CommShuffle;
    record.ids = ids;
    record.position = row1;
    record.swapPosition = row2;
    return record;
}

// Gives -1 for a null card or when there is no board, so the requests can be built without a check
// by the caller.
int RowOf(const CommunityCard* card) {
    return card && Board() ? Board()->FindCurrentPosition(card) : -1;
}

}  // namespace

void ShuffleCardIds(std::vector<std::string>& ids, kyx::RandomSource& random) {
    const int n = static_cast<int>(ids.size());
    // Each pass takes the id at j out and puts it back at j or later. The generator is asked 100
    // times per id, so three ids cost 300 calls and an empty list none.
    for (int pass = 0; pass < 100; ++pass)
        for (int j = 0; j < n; ++j) {
            std::string id = std::move(ids[static_cast<size_t>(j)]);
            ids.erase(ids.begin() + j);
            // Below the count after the removal; the last place draws from an empty range and
            // goes back to the end.
            int place = random.Range(j, n - 1);
            ids.insert(ids.begin() + place, std::move(id));
        }
}

// ---- CardShuffle

CardShuffleRequest::CardShuffleRequest(std::vector<std::string> ids, int row)
    : shuffleList(std::move(ids)), rowToPlaceCardsAfter(row) {
    // Shuffled once, when the request is made. The string carries the finished order and the
    // action uses it as received; drawing again there would let the clients differ.
    ShuffleCardIds(shuffleList, MatchRandom());
}

std::string CardShuffleRequest::BuildWireString() {
    if (TestMode()) Hooks().NoteTestTurnAction("SHUFFLE CARDS");
    return MoveWire::CardShuffle(HubLocalName(), origin, rowToPlaceCardsAfter, originREList, shuffleList);
}

CardShuffleAction::CardShuffleAction(std::vector<std::string> ids, int row)
    : shuffleList(std::move(ids)), rowToAddCards(row) {
    processTicks = 250;
}

bool CardShuffleAction::Begin() {
    // A card that is missing from the board is skipped in cardList, while the record below still
    // holds the full list of ids.
    cardList = GatherCards(shuffleList);
    Record(ShuffleRecord(shuffleList, rowToAddCards, -1));
    return true;
}

// The steps hang on exact tick values: gather at 245, turn face down at 244, sprite from 200 to
// 80, faces up at 26, placing at 25. Changing processTicks to less than 245 would lose the first
// of them.
bool CardShuffleAction::Step(int t) {
    switch (t) {
        case 245:
            GatherAtStaging(cardList);
            break;
        case 244:
            for (CommunityCard* card : cardList) card->displayFace = DisplayFace::back;
            break;
        case 200:
            Hooks().ShowScreenSprite("shuffle", true);
            break;
        case 80:
            Hooks().ShowScreenSprite("shuffle", false);
            break;
        case 26:
            for (CommunityCard* card : cardList) card->displayFace = DisplayFace::front;
            break;
        case 25:
            // The cards enter the row one after the other in list order, which is how the shuffled
            // order reaches the board.
            if (Board())
                for (CommunityCard* card : cardList) Board()->MoveCard(card, rowToAddCards);
            break;
        default:
            // Ticks 24 to 0 pass without a step, so the action outlasts the placing by some 25
            // ticks before it leaves at -1.
            if (t <= -1) return Leave();
            break;
    }
    return false;
}

// ---- EvenDealShuffle

EvenDealShuffleRequest::EvenDealShuffleRequest(const std::vector<CommunityCard*>& cards, int r1, int r2)
    : shuffleList(IdsOf(cards)), row1(r1), row2(r2) {
    ShuffleCardIds(shuffleList, MatchRandom());
}

std::string EvenDealShuffleRequest::BuildWireString() {
    return MoveWire::EvenDealShuffle(HubLocalName(), origin, row1, row2, shuffleList);
}

EvenDealShuffleAction::EvenDealShuffleAction(std::vector<std::string> ids, int r1, int r2)
    : shuffleList(std::move(ids)), row1(r1), row2(r2) {
    // The deal takes one interval per id plus one spare. With four ids and an interval of T, the
    // cards are turned up at 5T, 4T, 3T and 2T and placed one tick after each, so the last has
    // almost 2T left before the action leaves. Ids without a board card still count and lengthen
    // the wait at the end.
    count = timeBetweenCards * (static_cast<int>(shuffleList.size()) + 1);
    processTicks = count + initialTime;
}

bool EvenDealShuffleAction::Begin() {
    cardList = GatherCards(shuffleList);
    Record(ShuffleRecord(shuffleList, row1, row2));
    return true;
}

bool EvenDealShuffleAction::Step(int a) {
    // Above zero, d counts down the opening, whose marks are the same for any number of cards. The
    // largest mark is 195, so initialTime must not be smaller than that.
    int d = a - count;
    if (d > 0) {
        if (d == 195) GatherAtStaging(cardList);
        if (d == 194)
            for (CommunityCard* card : cardList) card->displayFace = DisplayFace::back;
        if (d == 150) Hooks().ShowScreenSprite("shuffle", true);
        if (d == 30) Hooks().ShowScreenSprite("shuffle", false);
        return false;
    }
    // Must come before the test for an empty list: once the last card is dealt the list stays
    // empty, and returning there first would keep the action from leaving.
    if (a < 1) return Leave();
    if (cardList.empty()) return false;
    // The front card shows its face on the multiple of the interval and is dealt one tick later.
    // With an interval of 10, it turns at 50 and moves at 49.
    if (a % timeBetweenCards == 0) cardList.front()->displayFace = DisplayFace::front;
    if ((a + 1) % timeBetweenCards == 0) {
        if (Board()) Board()->MoveCard(cardList.front(), goTo1 ? row1 : row2);
        // The target row alternates with each card, so five cards split three and two. A card
        // missing from the board takes no turn, because it is not in the list.
        goTo1 = !goTo1;
        cardList.erase(cardList.begin());
        GatherAtStaging(cardList);
    }
    return false;
}

// ---- SwapCommCards

SwapCommCardsRequest::SwapCommCardsRequest(CommunityCard* c1, CommunityCard* c2)
    : cardToSwap1(c1 ? c1->cardID : "null"),
      cardToSwap2(c2 ? c2->cardID : "null"),
      position1(RowOf(c1)),
      position2(RowOf(c2)),
      card1(c1),
      card2(c2) {}

// The rows were read when the request was constructed, not here, so they describe the board at
// that moment.
std::string SwapCommCardsRequest::BuildWireString() {
    if (TestMode() && card1 && card2)
        Hooks().NoteTestTurnAction("SWAP: " + card1->properties.cardName + " | " +
                                   card2->properties.cardName);
    return MoveWire::SwapCommCards(HubLocalName(), cardToSwap1, cardToSwap2, position1, position2, origin,
                                   originREList);
}

SwapCommCardsAction::SwapCommCardsAction(std::string id1, std::string id2, int row1, int row2)
    : cardID1(std::move(id1)),
      cardID2(std::move(id2)),
      position1(std::clamp(row1, 0, 6)),
      position2(std::clamp(row2, 0, 6)) {
    // The countdown starts at 550 but Step leaves at 380, so the swap lasts about 170 ticks.
    processTicks = 550;
    playerControlled = false;
}

bool SwapCommCardsAction::Begin() {
    cardAffected = BoardCard(cardID1);
    cardToSwap = BoardCard(cardID2);
    // Both cards or nothing: a swap with one card missing would only move the other.
    if (!cardAffected || !cardToSwap) return false;
    // Reported before any card moves, so the event still finds both cards in their old rows.
    if (InGameEvents::instance)
        InGameEvents::instance->SwapCommCard(LocalTurn(), cardAffected, cardToSwap, position1, position2);
    SetSelectingBackground(true);
    if (Board()) Board()->DisableAllCardParticles();
    // The card from the higher row is shown with bigRight: with rows 5 and 2, the first card gets
    // bigRight and the second big. With equal rows the first gets big.
    bool firstRight = position1 > position2;
    cardAffected->SetDisplSize(firstRight ? DisplaySize::bigRight : DisplaySize::big);
    cardToSwap->SetDisplSize(firstRight ? DisplaySize::big : DisplaySize::bigRight);
    BoardRecord record;
    record.kind = BoardRecord::Kind::CommSwap;
    record.cardID = cardID1;
    // The record has no second card field of its own in use here; fatherID carries the other card
    // of the swap.
    record.fatherID = cardID2;
    record.position = position1;
    record.swapPosition = position2;
    Record(record);
    return true;
}

bool SwapCommCardsAction::Step(int t) {
    CommunityCard* c1 = cardAffected;
    CommunityCard* c2 = cardToSwap;
    switch (t) {
        // The cards turn from half back to back before they trade places, so the exchange at 480
        // happens while neither face is showing.
        case 500:
            SetFaces({c1, c2}, DisplayFace::halfBack);
            break;
        case 495:
            SetFaces({c1, c2}, DisplayFace::back);
            break;
        case 480: {
            if (Board()) {
                // The rows cross over: with position1 = 2 and position2 = 5, c1 goes to row 5 and
                // c2 to row 2. They come from the move string, not from a new look at the board.
                Board()->MoveCard(c1, position2);
                Board()->MoveCard(c2, position1);
            }
            // The first place has to be kept before it is overwritten. Trading the transforms
            // along with the display sizes puts each card exactly where the other was shown, so it
            // looks as if the faces change while the cards stay put.
            kyx::Vector3 at1 = c1->transform().position();
            c1->transform().SetPosition(c2->transform().position());
            c2->transform().SetPosition(at1);
            bool firstRight = position1 > position2;
            c1->SetDisplSize(firstRight ? DisplaySize::big : DisplaySize::bigRight);
            c2->SetDisplSize(firstRight ? DisplaySize::bigRight : DisplaySize::big);
            // Needs the new rows, so it follows both moves.
            RefreshScore();
            SetFaces({c1, c2}, DisplayFace::halfFront);
            break;
        }
        case 475:
            SetFaces({c1, c2}, DisplayFace::front);
            break;
        // Both cards go back to normal size and the background goes down 20 ticks before the
        // action leaves.
        case 400:
            c1->SetDisplSize(DisplaySize::normal);
            c2->SetDisplSize(DisplaySize::normal);
            SetSelectingBackground(false);
            RefreshScore();
            break;
        default:
            if (t <= 380) return Leave();
            break;
    }
    return false;
}

// ---- SwapWithAfterlife

SwapWithAfterlifeRequest::SwapWithAfterlifeRequest(CommunityCard* boardCard, CommunityCard* afterlifeCard)
    : cardToKill(boardCard ? boardCard->cardID : "null"),
      cardToRevive(afterlifeCard ? afterlifeCard->cardID : "null"),
      position(RowOf(boardCard)) {}

// The row is that of the board card at construction, while it was still on the board; it is where
// the revived card will go. A null card travels as the id "null".
std::string SwapWithAfterlifeRequest::BuildWireString() {
    return MoveWire::SwapWithAfterlife(HubLocalName(), cardToKill, cardToRevive, origin, position);
}

SwapWithAfterlifeAction::SwapWithAfterlifeAction(std::string killID, std::string reviveID, int row)
    : cardToKillID(std::move(killID)), cardToReviveID(std::move(reviveID)), position(std::clamp(row, 0, 6)) {
    processTicks = 550;
    playerControlled = false;
}

bool SwapWithAfterlifeAction::Begin() {
    cardAffected = BoardCard(cardToKillID);
    cardToRevive = AfterlifeCard(cardToReviveID);
    // Nothing has been shown or recorded yet, so a missing card on either side leaves no trace.
    if (!cardAffected || !cardToRevive) return false;
    SetSelectingBackground(true);
    if (Board()) Board()->DisableAllCardParticles();
    // The card returns to the board at 540 but is to be seen only from 480, when it takes over
    // from the dying one.
    cardToRevive->MakeVisible(false);
    cardAffected->SetDisplSize(DisplaySize::big);
    if (TestMode())
        Hooks().NoteTestTurnAction("SWAP AFTERLIFE: " + cardAffected->properties.cardName + " | " +
                                   cardToRevive->properties.cardName);
    if (InGameEvents::instance)
        InGameEvents::instance->SwapCommCard(LocalTurn(), cardAffected, cardToRevive, 0, 0);
    BoardRecord record;
    record.kind = BoardRecord::Kind::CommSwap;
    record.cardID = cardToKillID;
    record.fatherID = cardToReviveID;
    // Tells this record from a swap of two board cards, which uses the same kind and the same two
    // id fields. Here fatherID is the card that comes back.
    record.swapWithAfterlife = true;
    record.position = position;
    Record(record);
    return true;
}

bool SwapWithAfterlifeAction::Step(int t) {
    CommunityCard* dying = cardAffected;
    CommunityCard* revived = cardToRevive;
    switch (t) {
        // The revived card joins the row 60 ticks before the other is killed, so for that time
        // both are on the board. It is set face down and straight, ready to be turned over.
        case 540:
            if (Board()) Board()->ReviveCard(revived, position);
            revived->displayFace = DisplayFace::back;
            revived->SetDisplSize(DisplaySize::big);
            revived->displayRotation = DisplayRotation::straight;
            break;
        case 500:
            dying->displayFace = DisplayFace::halfBack;
            break;
        case 495:
            dying->displayFace = DisplayFace::back;
            break;
        // The handover: the dying card is hidden and killed first, and the score is refreshed
        // after that, so this step does not count both cards. The revived card then appears half
        // turned and continues the flip the other began.
        case 480:
            dying->MakeVisible(false);
            if (Board()) Board()->KillCard(dying);
            RefreshScore();
            revived->displayFace = DisplayFace::halfFront;
            revived->MakeVisible(true);
            revived->DisableButton();
            break;
        case 475:
            revived->displayFace = DisplayFace::front;
            break;
        case 400:
            revived->SetDisplSize(DisplaySize::normal);
            SetSelectingBackground(false);
            RefreshScore();
            // Only the two outermost rows of the 0 to 6 range give the revived card this status;
            // in row 3, for example, it gets none. Since the constructor clamps, a row below 0 or
            // above 6 counts as an end row too.
            if (position == 0 || position == 6) {
                revived->statusManager.Add<ProtectedStatus>(nullptr);
                revived->statusManager.UpdateStatus();
            }
            break;
        default:
            if (t <= 380) return Leave();
            break;
    }
    return false;
}

// ---- DupeCommCard

DupeCommCardRequest::DupeCommCardRequest(CommunityCard* card, int row)
    : cardToDupe(card), rowToAddDupe(std::clamp(row, 0, 7)) {}

std::string DupeCommCardRequest::BuildWireString() {
    return MoveWire::DupeCommCard(HubLocalName(), origin, cardToDupe ? cardToDupe->cardID : "null",
                                  rowToAddDupe);
}

// The upper limit here is 7, one more than the swaps accept. The request applies the same clamp,
// so both ends agree on the row.
DupeCommCardAction::DupeCommCardAction(std::string id, int row)
    : ogCardID(std::move(id)), rowToPlaceDupe(std::clamp(row, 0, 7)) {
    processTicks = 100;
}

namespace {

// The catalogue entry whose copies a match card is: its id without the copy digit.
CommunityCardValues* CatalogueEntryOf(const std::string& matchID) {
    MatchHub* hub = MatchHub::Get();
    if (!hub || matchID.size() < 2) return nullptr;
    // Exactly one character is cut, so "ab3" gives "ab". This holds only while copy numbers have a
    // single digit, and an id shorter than two characters would leave no base to look for.
    std::string base = matchID.substr(0, matchID.size() - 1);
    for (CommunityCardValues& entry : hub->CommunityCards())
        if (entry.cardID == base) return &entry;
    return nullptr;
}

}  // namespace

bool DupeCommCardAction::Begin() {
    // Only a card on the board can be duplicated.
    ogCard = BoardCard(ogCardID);
    if (!ogCard) return false;
    // Refused before anything shows, on both clients alike: they count copies the same.
    const CommunityCardValues* entry = CatalogueEntryOf(ogCardID);
    if (!entry) {
        Debug::LogError("DupeCommCardAction: " + ogCardID + " has no catalogue entry; not duplicated.");
        return false;
    }
    // The count is also the number the next copy will get, so a count equal to the limit is still
    // accepted and the first one above it is refused.
    if (entry->currentNumberOfCopies > kHighestCopyNumber) {
        Debug::LogError("DupeCommCardAction: " + ogCardID + " already has " +
                        std::to_string(entry->currentNumberOfCopies) + " copies; not duplicated.");
        return false;
    }
    ogCard->SetDisplSize(DisplaySize::big);
    BoardRecord record;
    record.kind = BoardRecord::Kind::CommDupe;
    record.cardID = ogCardID;
    record.position = rowToPlaceDupe;
    Record(record);
    return true;
}

// Runs once, at tick 44. If the entry or the board is gone by then, dupCard stays null, and the
// later steps test for that.
void DupeCommCardAction::MakeCopy() {
    CommunityCardValues* entry = CatalogueEntryOf(ogCardID);
    CardManager* board = Board();
    if (!entry || !board) return;
    // The old count becomes the copy's number and the entry moves on: for "ab1" with a count of 2,
    // the copy is "ab2" and the count becomes 3. Both clients must do this for the same moves, or
    // their ids drift apart.
    int copyNumber = entry->currentNumberOfCopies++;
    dupCardID = ogCardID.substr(0, ogCardID.size() - 1) + std::to_string(copyNumber);
    // The copy starts from the source's own value and colour; its statuses follow at 43.
    CommunityCardValues values = ogCard->properties;
    values.value = values.startingValue;
    values.cardColor = values.startingCardColor;
    // Created at the source's place and with its rotation, then sent to its row, so it appears to
    // come out of the original.
    dupCard = board->CreateCommunityCard(values, dupCardID, ogCard->transform().position());
    dupCard->transform().localEulerAngles = ogCard->transform().localEulerAngles;
    board->MoveCard(dupCard, rowToPlaceDupe);
    ogCard->SetDisplSize(DisplaySize::show);
    RefreshScore();
}

bool DupeCommCardAction::Step(int t) {
    // The dust rises six ticks before the copy is made.
    if (t == 50) {
        Dust(ogCard, 0, 0);
    } else if (t == 44) {
        MakeCopy();
    } else if (t == 43 && dupCard) {
        dupCard->SetDisplSize(DisplaySize::bigRight);
        dupCard->displayFace = DisplayFace::front;
        dupCard->displayRotation = DisplayRotation::straight;
        // The copy takes over the source's statuses except AlreadyDidLECEffect, so it does not
        // start with that mark. Each goes through Duplicate instead of being shared with the
        // source.
        for (const auto& status : ogCard->statusManager.statusList)
            if (status->Kind() != StatusKind::AlreadyDidLECEffect)
                dupCard->statusManager.Add(status->Duplicate());
        // Follows the loop because the value has to reflect all the statuses added; the score is
        // refreshed last, from the finished card.
        dupCard->statusManager.ModifyCardValue();
        dupCard->statusManager.UpdateStatus();
        RefreshScore();
    } else if (t == 0) {
        SetSelectingBackground(false);
        ogCard->SetDisplSize(DisplaySize::normal);
        // The copy may not exist, unlike ogCard, which Begin has made sure of.
        if (dupCard) dupCard->SetDisplSize(DisplaySize::normal);
    } else if (t <= -20) {
        return Leave();
    }
    return false;
}

// ---- factories

namespace {

using T = WireType;

// Reads all fields first and tests the reader once at the end, so one bad field is enough to yield
// null instead of an action. The other Build functions work the same way.
ActionPtr BuildShuffle(MoveReader& r) {
    int row = BoardRow(r, 3);
    // The ids come last in the string, after the row and the round-effect field.
    std::vector<std::string> ids = CardIds(r, 5);
    return r.ok() ? std::make_shared<CardShuffleAction>(ids, row) : nullptr;
}

ActionPtr BuildEvenDeal(MoveReader& r) {
    // Both rows come before the ids, so field 4 is the second row here, where the plain shuffle
    // has its round-effect field.
    int row1 = BoardRow(r, 3), row2 = BoardRow(r, 4);
    std::vector<std::string> ids = CardIds(r, 5);
    return r.ok() ? std::make_shared<EvenDealShuffleAction>(ids, row1, row2) : nullptr;
}

ActionPtr BuildSwap(MoveReader& r) {
    // The order of the ids matters: the first belongs to row1 and the second to row2, and Step
    // crosses them.
    std::string id1 = CardId(r, 2), id2 = CardId(r, 3);
    int row1 = BoardRow(r, 4), row2 = BoardRow(r, 5);
    return r.ok() ? std::make_shared<SwapCommCardsAction>(id1, id2, row1, row2) : nullptr;
}

ActionPtr BuildSwapWithAfterlife(MoveReader& r) {
    std::string kill = CardId(r, 2), revive = CardId(r, 3);
    // Field 4 holds the origin, so the row is read from field 5.
    int row = BoardRow(r, 5);
    return r.ok() ? std::make_shared<SwapWithAfterlifeAction>(kill, revive, row) : nullptr;
}

ActionPtr BuildDupe(MoveReader& r) {
    std::string id = CardId(r, 3);
    // Read with Row instead of BoardRow, as the other moves do not share this one's range of 0 to
    // 7.
    int row = r.Row(4, true);
    return r.ok() ? std::make_shared<DupeCommCardAction>(id, row) : nullptr;
}

}  // namespace

// The records of this family's move types.
constexpr MoveType kMoveTypes[] = {
    {T::CardShuffleAction,
     "CardShuffleAction",
     5,
     {MoveEcho::Server, 2, {ToFactionCard(), ToRoundEffect(4)}, MatchStats::CommShuffles, true},
     BuildShuffle},
    {T::EvenDealShuffleAction,
     "EvenDealShuffleAction",
     5,
     {MoveEcho::Server, 2, {ToFactionCard()}, MatchStats::CommShuffles, true},
     BuildEvenDeal},
    {T::SwapCommCardsAction,
     "SwapCommCardsAction",
     8,
     {MoveEcho::Server, 6, {ToFactionCard(), ToRoundEffect(7)}},
     BuildSwap},
    {T::SwapWithAfterlifeAction,
     "SwapWithAfterlifeAction",
     6,
     {MoveEcho::Server, 4, {ToFactionCard()}},
     BuildSwapWithAfterlife},
    {T::DupeCommCardAction, "DupeCommCardAction", 5, {MoveEcho::Server, 2, {ToFactionCard()}}, BuildDupe},
};

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const MoveType> ShuffleSwapDupeMoveTypes() {
    return kMoveTypes;
}
