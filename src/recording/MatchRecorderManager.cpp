/*
 * Turns the events of a running match into a list of timed steps plus decks, scores and
 * statistics, and hands the finished record to the record store when this side is the host. Start
 * picks one of three modes: stopped in a lesson, playing for a replay, recording otherwise. While
 * recording, the public calls build a step, stamp it with round, turn and seconds into the turn,
 * and append it; Tick keeps the seconds count. In a replay the calls forward to a driver that
 * reads the record instead. OnEndMatch must run before SaveRecord, because it adds the last step,
 * the end data and the statistics the file needs.
 */
#include "src/recording/MatchRecorderManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/account/PlayerData.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/match/MatchLesson.h"
#include "src/recording/MatchRecorder.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

// Divides tick counts into whole seconds, both in Tick and for turn lengths, so it has to agree
// with the rate at which the engine's fixed ticks run.
constexpr int kTicksPerSecond = 50;
constexpr int kTurnLengthRounds = 9;         // the default round limit of 8 and the game-end turn
constexpr size_t kStepsOfAWholeMatch = 256;  // a whole match records about 230 steps

// The position of a name is the numeric value of its MatchStats entry, because StatByName casts
// the index. A new or moved enum entry needs its name moved to the same place.
constexpr const char* kStatNames[kMatchStatCount] = {
    "CommMoves",    "CommKills",        "FactPlays",     "LECKilled",        "RevivedCards", "RERevealed",
    "CommFrozen",   "CommRevived",      "CommProtected", "CommAllied",       "CommModded",   "CommShuffles",
    "LongestRound", "LongestRoundTime", "ShortestRound", "ShortestRoundTime"};

// Linear search with an exact, case-sensitive match; an unknown name gives nullopt, which the
// caller logs.
std::optional<MatchStats> StatByName(const std::string& name) {
    for (int i = 0; i < kMatchStatCount; ++i)
        if (name == kStatNames[i]) return static_cast<MatchStats>(i);
    return std::nullopt;
}

// The switch has no default, so a compiler can warn when a new FactionRecordType lacks its action.
// The return after it only serves a value outside the listed entries.
RecordActionType ActionOf(FactionRecordType type) {
    switch (type) {
        case FactionRecordType::FactPlay:
            return RecordActionType::FactPlay;
        case FactionRecordType::FactDiscard:
            return RecordActionType::FactDiscard;
        case FactionRecordType::FactDraw:
            return RecordActionType::FactDraw;
        case FactionRecordType::FactSpawn:
            return RecordActionType::FactSpawn;
        case FactionRecordType::FactRemoveFromHand:
            return RecordActionType::FactRemoveFromHand;
        case FactionRecordType::LECPlay:
            return RecordActionType::LECPlay;
        case FactionRecordType::LECDiscard:
            return RecordActionType::LECDiscard;
        case FactionRecordType::REAdd:
            return RecordActionType::REAdd;
        case FactionRecordType::REPlay:
            return RecordActionType::REPlay;
        case FactionRecordType::RERemove:
            return RecordActionType::RERemove;
        case FactionRecordType::REDestroy:
            return RecordActionType::REDestroy;
        case FactionRecordType::RENextCard:
            return RecordActionType::RENextCard;
    }
    return RecordActionType::FactPlay;
}

// The faction of the opponent's deck: card ids begin with the faction number plus one.
Factions FactionOfDeck(const std::vector<std::string>& deck) {
    // An empty deck has no card to read a faction from, so the fallback faction stands in.
    if (deck.empty()) return Factions::alphaguard;
    const std::string& id = deck.front();
    int number = 0;
    size_t i = 0;
    // Reads at most three leading digits, which also keeps the number from overflowing. An id
    // starting "3-" gives 3 and so the faction with value 2; one starting "3017" gives 301, is out
    // of range and falls back. The number must therefore be followed by a non-digit.
    for (; i < id.size() && i < 3 && id[i] >= '0' && id[i] <= '9'; ++i) number = number * 10 + (id[i] - '0');
    // No leading digit, or a number outside 1 to 4, would cast to a value that is no faction of a
    // deck, so it falls back as well.
    if (i == 0 || number < 1 || number > 4) return Factions::alphaguard;
    return static_cast<Factions>(number - 1);
}

// Keeps the deck's order and skips null entries, so the result can be shorter than the deck.
std::vector<std::string> Ids(const std::vector<FactionCard*>& deck) {
    std::vector<std::string> ids;
    ids.reserve(deck.size());
    for (const FactionCard* card : deck)
        if (card) ids.push_back(card->cardID);
    return ids;
}

}  // namespace

// The newest recorder becomes the current one, replacing an earlier one that may still exist.
MatchRecorderManager::MatchRecorderManager() {
    INS = this;
}

MatchRecorderManager::~MatchRecorderManager() {
    // Clears the pointer only if it still names this object; a newer recorder that took over
    // before this one was destroyed stays reachable.
    if (INS == this) INS = nullptr;
}

// Resets the per-match state, then chooses the mode. The lesson check comes first, so a lesson is
// neither recorded nor treated as a replay.
void MatchRecorderManager::Start() {
    const MatchHub* matchHub = Hub();
    recordSaved = false;
    recordTime = 0;
    if (MatchLesson::Get().Playing() || (matchHub && matchHub->LessonNumber() >= 0)) {
        recorderState = RecorderState::stop;
        return;
    }
    if (matchHub && matchHub->ReplayingRecord()) {
        recorderState = RecorderState::playing;  // the replay driver reads the record; nothing is recorded
        StartReplay();
        return;
    }
    recorderState = RecorderState::recording;
    // Without this reset the first turn's length could be counted from a tick of the previous
    // match.
    turnClockFrom.reset();
    p1MatchStats = {};
    p2MatchStats = {};
    CreateRecord();
}

// Needs the record to be set before Start runs. If it or either player's data is missing, the
// player gets a dialog and no driver is made, so the replay calls below do nothing.
void MatchRecorderManager::StartReplay() {
    if (!record || !record->LocalPlayerData || !record->OpponentPlayerData) {
        Debug::LogError("NULL Record, how do you even get here?");
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     "You are trying to play a record...\n but the record is NULL");
        return;
    }
    // The tables and scores are filled from the record up front, so the getters answer with the
    // match's recorded totals from the beginning of a replay.
    p1MatchStats = StatsFromStored(record->LocalPlayerData->matchStats);
    p2MatchStats = StatsFromStored(record->OpponentPlayerData->matchStats);
    Debug::Log("Playing Match: " + record->LocalPlayerData->playerName + " vs " +
               record->OpponentPlayerData->playerName + " - " +
               std::to_string(static_cast<int>(record->matchType)));
    playersScore = {record->LocalPlayerData->totalScore, record->OpponentPlayerData->totalScore};
    // The driver is built from this object's own record and the stored speed index. From here on,
    // its existence is what switches Tick and the forwarding calls to replay behaviour.
    replay_ = std::make_unique<ReplayDriver>(*record, storedSpeedIndex);
    replay_->Start();
}

// This call and the next two only pass the match's events on to the replay driver; outside a
// replay they have no effect, so callers need not check the mode.
void MatchRecorderManager::SetFactionDecksFromRecord() {
    if (replay_) replay_->SetFactionDecks();
}

void MatchRecorderManager::NewRound(int turn) {
    if (replay_) replay_->StartNewRound(turn);
}

void MatchRecorderManager::ReplayTurnEnded(int newTurn) {
    if (replay_) replay_->EndTurn(newTurn);
}

// Builds the empty record with both players' data. Without a hub it leaves the record as it was;
// without the player data the profiles keep their default values and only the names are filled in.
void MatchRecorderManager::CreateRecord() {
    // The names, the kind and the host come from the match's hub; the profiles from the player
    // data when the app has it.
    const MatchHub* matchHub = Hub();
    if (!matchHub) return;
    const PlayerData* data = PlayerData::instance;
    KyxPlayer local, opponent;
    if (data) {
        local = data->localPlayer;
        opponent = data->oponentPlayer;
    }
    // Overwrites the names copied from the profiles. The statistics and the first-player flags are
    // later matched by name, so the record has to carry the names the match itself uses.
    local.playerName = matchHub->LocalPlayerName();
    opponent.playerName = matchHub->OpponentName();
    // The decks' factions as the match plays them: a replay looks the recorded decks up by them.
    const Factions localFaction = matchHub->LocalDeckFaction();
    // An AI opponent is recorded as razorcorp without looking at its deck; for a human the faction
    // is read from the first card id.
    Factions opponentFaction =
        matchHub->OpponentIsAI() ? Factions::razorcorp : FactionOfDeck(matchHub->OpponentFactionDeck());
    RecordPlayerData localData(local.playerName, localFaction, local.playerAvatar, local.level, local.mmr,
                               local.experience, local.communitySkins);
    RecordPlayerData opponentData(opponent.playerName, opponentFaction, opponent.playerAvatar, opponent.level,
                                  opponent.mmr, opponent.experience, opponent.communitySkins);
    record.emplace(std::move(localData), std::move(opponentData), matchHub->CurrentMatchType());
    // Reserves room once so that appending steps during play rarely has to move the whole list.
    record->matchActionsList.reserve(kStepsOfAWholeMatch);
    Debug::Log("Recorder Ready, Starting Recording");
}

void MatchRecorderManager::OnDestroy() {
    // A match left before its end is the local player's surrender: closed with the opponent as
    // winner, and saved by the host. (The controller's result still holds its first value then.)
    if (!recordSaved && Recording())
        OnEndMatch(GameResults::SurrenderDefeat,
                   record->OpponentPlayerData ? record->OpponentPlayerData->playerName : std::string());
    // Unregisters only if this object is still the active recorder, so a successor that has
    // already registered keeps receiving events. It comes after OnEndMatch, which still records
    // the closing step.
    if (&ActionRecording::Get() == this) {
        ActionRecording::Set(nullptr);
        MatchRecording::Set(nullptr);
    }
}

// A hub set on this object takes precedence over the global one. The result can be null, and
// callers check for that.
const MatchHub* MatchRecorderManager::Hub() const {
    return hub ? hub : MatchHub::Get();
}

// Gives 0 when no game manager exists. The recording methods treat turn 0 as "no turn yet" and
// drop the step.
int MatchRecorderManager::MatchTurn() const {
    return GameManager::instance ? GameManager::instance->turn : 0;
}

int MatchRecorderManager::MatchRound() const {
    return GameManager::instance ? GameManager::instance->round : 0;
}

// Whole seconds since the last TurnStart, whose floored time is kept in turnTime. A turn started
// at 125.7 stores 125, so a step at 131.2 gets 131 - 125 = 6.
int MatchRecorderManager::TimeIntoTurn() const {
    return static_cast<int>(std::floor(Time::time())) - turnTime;
}

// One call per fixed tick. A replay hands the tick to its driver and leaves the recording counters
// alone.
void MatchRecorderManager::Tick() {
    if (replay_) return replay_->CustomUpdate();
    if (!Recording()) return;
    GameManager* gm = GameManager::instance;
    // Keeps the last valid round for the closing step. With a limit of 8, round 9 (the game-end
    // turn) is still taken, while 10 is ignored.
    if (gm && gm->round != maxRound && gm->round <= gm->RoundLimit() + 1) maxRound = gm->round;
    // Counts down the ticks of one second; each time it runs out, recordTime grows by one and the
    // countdown starts again at 50.
    if (--ticksLeft <= 0) {
        ++recordTime;
        ticksLeft = kTicksPerSecond;
    }
}

// Dereferences the record without a check, so each caller tests Recording() first.
void MatchRecorderManager::Append(RecordMatchAction step) {
    record->matchActionsList.push_back(std::move(step));
}

// The common path for steps with an optional community card. TurnStart and TurnEnd also drive the
// clocks: the first sets the zero point for the waits that follow, the second works out the turn's
// length and stores the round score.
void MatchRecorderManager::Record(RecordActionType action, int turn, std::optional<RecordCardData> cardData) {
    if (!Recording() || turn == 0) return;
    RecordMatchAction step;
    step.playerTurn = turn;
    step.action = action;
    step.cardData = std::move(cardData);
    step.round = MatchRound();
    if (action == RecordActionType::TurnStart) {
        // Two starting points are kept: recordTime for the fallback turn length, and the engine's
        // time for the waits. The start step itself is the zero point, so its wait is 0.
        turnTimeStart = recordTime;
        turnTime = static_cast<int>(std::floor(Time::time()));
        step.timeToWait = 0;
        return Append(std::move(step));
    }
    step.timeToWait = TimeIntoTurn();
    if (action != RecordActionType::TurnEnd) return Append(std::move(step));
    // The length comes from ticks when a clock start is known: from tick 3000 to 4274 is 1274 / 50
    // = 25 seconds, the rest dropped. Otherwise the recorder's own second count since TurnStart is
    // used.
    const int64_t now = Time::fixedTickCount();
    step.turnTime = turnClockFrom ? static_cast<int>((now - *turnClockFrom) / kTicksPerSecond)
                                  : recordTime - turnTimeStart;
    turnClockFrom = now;  // the next turn runs from here unless its owner's clock start comes
    turnTimeStart = 0;
    Append(std::move(step));
    // Adds the score as it stands at the end of the turn to the player whose turn ended: index 0
    // belongs to turn 1, index 1 to turn 2.
    if (turn == 1 && record->LocalPlayerData) record->LocalPlayerData->AddRoundScore(playersScore[0]);
    if (turn == 2 && record->OpponentPlayerData) record->OpponentPlayerData->AddRoundScore(playersScore[1]);
}

// Counterpart of Record for steps that carry a faction card. It takes the turn from the caller and
// never touches the turn clocks.
void MatchRecorderManager::RecordFactionStep(RecordActionType action, int turn, RecordFactionCardData data) {
    if (!Recording() || turn == 0) return;
    RecordMatchAction step;
    step.playerTurn = turn;
    step.action = action;
    step.factionCardData = std::move(data);
    step.round = MatchRound();
    step.timeToWait = TimeIntoTurn();
    Append(std::move(step));
}

void MatchRecorderManager::RecordShuffle(const std::vector<std::string>& ids, int row1, int row2) {
    const int turn = MatchTurn();
    if (!Recording() || turn == 0) return;
    Append(RecordMatchAction(MatchRound(), turn, ids, row1, row2, TimeIntoTurn()));
}

// Stores a timer order with its text as a step. StartBubbleTimer is left out of the record, as is
// anything before the first turn.
void MatchRecorderManager::RecordTimerAction(LocalTimerOrder order, const std::string& data) {
    const int turn = MatchTurn();
    if (!Recording() || turn == 0 || order == LocalTimerOrder::StartBubbleTimer) return;
    RecordMatchAction step;
    step.playerTurn = turn;
    step.action = RecordActionType::TimerAction;
    step.round = MatchRound();
    step.timerOrder = order;
    step.timerData = data;
    // StartTimer begins the owner's clock, so it gets no wait and also restarts the tick count
    // from which TurnEnd measures. A turn's recorded length therefore excludes the time before its
    // timer started.
    step.timeToWait = order == LocalTimerOrder::StartTimer ? 0 : TimeIntoTurn();
    if (order == LocalTimerOrder::StartTimer) turnClockFrom = Time::fixedTickCount();
    Append(std::move(step));
}

// Takes the order as a plain number. Values outside 0 to SetTimers are dropped silently, before
// the cast could produce an invalid order.
void MatchRecorderManager::RecordTimerAction(int order, const std::string& data) {
    if (order < 0 || order > static_cast<int>(LocalTimerOrder::SetTimers)) return;
    RecordTimerAction(static_cast<LocalTimerOrder>(order), data);
}

// Checks the match's current turn, not the turn passed in, so a caller may record a step for
// either player once the match has a turn.
void MatchRecorderManager::RecordPhaseStep(RecordActionType action, int turn, int phase, int drawIndex,
                                           int drawNumber) {
    if (!Recording() || MatchTurn() == 0) return;
    Append(RecordMatchAction(MatchRound(), turn, action, phase, drawIndex, drawNumber, TimeIntoTurn()));
}

// The step carries two cards: the community card whose value changes, and the faction card that
// causes it. The turn is the match's current one.
void MatchRecorderManager::RecordValueLECAction(RecordCardData cardData,
                                                RecordFactionCardData factionCardData) {
    const int turn = MatchTurn();
    if (!Recording() || turn == 0) return;
    RecordMatchAction step;
    step.playerTurn = turn;
    step.action = RecordActionType::LECValue;
    step.cardData = std::move(cardData);
    step.factionCardData = std::move(factionCardData);
    step.round = MatchRound();
    step.timeToWait = TimeIntoTurn();
    Append(std::move(step));
}

// Picks the table by player name, testing the local player first. A name that fits neither player
// is logged and counts for nobody.
void MatchRecorderManager::IncrementMatchStat(MatchStats stat, const std::string& playerName) {
    if (!Recording()) return;
    if (record->LocalPlayerData && playerName == record->LocalPlayerData->playerName)
        ++p1MatchStats[static_cast<size_t>(stat)];
    else if (record->OpponentPlayerData && playerName == record->OpponentPlayerData->playerName)
        ++p2MatchStats[static_cast<size_t>(stat)];
    else
        Debug::LogError("Unknow Player Name");
}

// Variant for callers that know the statistic's text name and the side; an unknown name is logged
// and nothing is counted.
void MatchRecorderManager::IncrementMatchStat(const std::string& stat, bool local) {
    if (!Recording()) return;
    auto which = StatByName(stat);
    if (!which) return Debug::LogError("Unknown match statistic " + stat);
    ++(local ? p1MatchStats : p2MatchStats)[static_cast<size_t>(*which)];
}

// Variant for a plain number; out-of-range values are ignored, which protects the array index
// behind it.
void MatchRecorderManager::IncrementMatchStatFor(int stat, const std::string& playerName) {
    if (stat < 0 || stat >= kMatchStatCount) return;
    IncrementMatchStat(static_cast<MatchStats>(stat), playerName);
}

// Sets both flags together so that exactly one player is the picker. Turns other than 1 and 2
// leave the flags untouched.
void MatchRecorderManager::SetPicker(int playerTurn) {
    if (!record || !record->LocalPlayerData || !record->OpponentPlayerData) return;
    if (playerTurn != 1 && playerTurn != 2) return;
    record->LocalPlayerData->SetPicker(playerTurn == 1);
    record->OpponentPlayerData->SetPicker(playerTurn == 2);
}

// Stores the index in the record; it returns nothing and is ignored while no record exists.
void MatchRecorderManager::GetRandomBoard(int index) {
    if (record) record->randomBoard = index;
}

void MatchRecorderManager::RecordCommMove(const std::string& cardID, int row) {
    RecordCardData card;
    card.cardID = cardID;
    card.position = row;
    Record(RecordActionType::CommMove, MatchTurn(), std::move(card));
}

// Besides the row, the step keeps whether the card goes to the plateau and whether it is visible
// there.
void MatchRecorderManager::RecordCommDraw(const std::string& cardID, int row, bool plateau, bool visible) {
    RecordCardData card;
    card.cardID = cardID;
    card.position = row;
    card.drawToPlateau = plateau;
    card.plateauVisibility = visible;
    Record(RecordActionType::CommDraw, MatchTurn(), std::move(card));
}

// Copies the event field by field into the stored form and translates its type through ActionOf.
void MatchRecorderManager::RecordFaction(FactionRecordType type, int turn, const FactionRecord& data) {
    RecordFactionCardData step;
    step.cardID = data.cardID;
    step.cardOwner = data.cardOwner;
    step.originalOwner = data.originalOwner;
    step.insertFromOpponent = data.insertFromOpponent;
    // A negative row means none, so the stored field keeps its default instead of receiving the
    // negative number.
    if (data.lecRow >= 0) step.lecRow = data.lecRow;
    step.face = data.face;
    step.reModeList = data.reModeList;
    step.reRound = data.reRound;
    step.cardToGetRarity = data.cardToGetRarity;
    step.getCardFromOppHand = data.getCardFromOppHand;
    RecordFactionStep(ActionOf(type), turn, std::move(step));
}

// Translates a board change into a card step. Each kind fills only the fields that have a meaning
// for it, and all but two kinds leave through the Record call at the end; the shuffle and LECValue
// build steps of a different shape and return early.
void MatchRecorderManager::Record(const BoardRecord& change) {
    using Kind = BoardRecord::Kind;
    // A shuffle concerns a list of ids and two rows, not one card, so it is appended directly and
    // has to repeat the checks that Record would make.
    if (change.kind == Kind::CommShuffle) {
        if (!Recording() || change.turn == 0) return;
        Append(RecordMatchAction(MatchRound(), change.turn, change.ids, change.position, change.swapPosition,
                                 TimeIntoTurn()));
        return;
    }
    RecordCardData card;
    card.cardID = change.cardID;
    // Notes which card caused the change and who owns it, for the kinds that have such a source.
    auto fathered = [&] {
        card.fatherID = change.fatherID;
        card.fatherOwner = change.fatherOwner;
    };
    // CommKill is the starting value, which is why the kill case sets no action of its own.
    RecordActionType action = RecordActionType::CommKill;
    switch (change.kind) {
        case Kind::CommKill:
            card.killMode = static_cast<KillMode>(change.killMode);
            card.position = change.lecPosition;
            break;
        case Kind::CommRevive:
            action = RecordActionType::CommRevive;
            card.position = change.position;
            break;
        case Kind::CommSwap:
            action = RecordActionType::CommSwap;
            card.fatherID = change.fatherID;
            card.position = change.position;
            // A swap with the afterlife has no second board position, so -1 is stored and the flag
            // tells the two forms apart.
            card.swapPosition = change.swapWithAfterlife ? -1 : change.swapPosition;
            card.swapWithAfterlife = change.swapWithAfterlife;
            break;
        case Kind::CommDupe:
            action = RecordActionType::CommDupe;
            card.position = change.position;
            break;
        case Kind::CommFreeze:
            action = RecordActionType::CommFreeze;
            fathered();
            break;
        case Kind::CommProtect:
            action = RecordActionType::CommProtect;
            fathered();
            break;
        case Kind::CommColor:
            action = RecordActionType::CommColor;
            fathered();
            card.color = change.color;
            // A position of 0 or more marks the colour change as coming from a LEC; only then is
            // the position stored.
            card.isLECAction = change.lecPosition >= 0;
            if (card.isLECAction) card.lecActionPosition = change.lecPosition;
            break;
        case Kind::CommValueAdd:
        case Kind::CommValueChange:
            action = change.kind == Kind::CommValueAdd ? RecordActionType::CommValueAdd
                                                       : RecordActionType::CommValueChange;
            fathered();
            card.score = change.score;
            card.showPointAction = change.showPointAction;
            break;
        // Here the source card goes into a faction card of its own instead of the father fields.
        // The step gets the match's current turn, since change.turn is not passed on.
        case Kind::LECValue: {
            card.position = change.position;
            card.score = change.score;
            RecordFactionCardData effect;
            effect.cardID = change.fatherID;
            effect.cardOwner = change.fatherOwner;
            return RecordValueLECAction(std::move(card), std::move(effect));
        }
        // Handled before the switch; the case is listed so that the switch covers this kind too.
        case Kind::CommShuffle:
            return;
    }
    Record(action, change.turn, std::move(card));
}

// Replaces the stored deck as a whole, so the last call while recording decides. Order is kept and
// null cards are skipped.
void MatchRecorderManager::SetCommunityDeck(const std::vector<CommunityCard*>& deck) {
    if (!Recording()) return;
    std::vector<std::string> ids;
    ids.reserve(deck.size());
    for (const CommunityCard* card : deck)
        if (card) ids.push_back(card->cardID);
    record->communityDeck = std::move(ids);
}

// Takes both decks as they are at the time of the call, replacing those stored earlier; a call
// after a redraw therefore records the redrawn decks.
void MatchRecorderManager::SetFactionDecks() {
    FactionManager* factions = FactionManager::instance;
    if (!Recording() || !factions) return;
    if (record->LocalPlayerData) record->LocalPlayerData->SetFactionDeck(Ids(factions->P1FactionDeck));
    if (record->OpponentPlayerData) record->OpponentPlayerData->SetFactionDeck(Ids(factions->P2FactionDeck));
    Debug::Log("Set Faction Decks with redraw action!");
}

// A turn of 0 stands for "the current one" and is replaced by the match's turn; the phase is fixed
// at 0 for this step.
void MatchRecorderManager::UIUpdateDraw(int turn, int drawIndex, int drawNumber) {
    RecordPhaseStep(RecordActionType::UIUpdateDraw, turn != 0 ? turn : MatchTurn(), 0, drawIndex, drawNumber);
}

// Accepts only the four codes that need nothing beyond the turn. Any other code is logged instead
// of cast, because its step would lack the data it should carry.
void MatchRecorderManager::RecordPhaseAction(int code, int turn) {
    switch (code) {
        case static_cast<int>(RecordActionType::TurnStart):
        case static_cast<int>(RecordActionType::OvertimeStart):
        case static_cast<int>(RecordActionType::UIFactPlay):
        case static_cast<int>(RecordActionType::UIUpdateRound):
            return Record(static_cast<RecordActionType>(code), turn);
        default:
            Debug::LogError("Unknown recorder phase step " + std::to_string(code));
    }
}

// Records the end of the time bank as a MatchEnd step. It neither closes nor saves the record;
// that is OnEndMatch's work, which appends a MatchEnd step itself.
void MatchRecorderManager::TimeBankOut() {
    Record(RecordActionType::MatchEnd, MatchTurn());
}

// Reuses the faction card fields: the text travels in cardID and the sender in cardOwner. Whoever
// reads a UIMessage step has to take them from there.
void MatchRecorderManager::RecordMessage(int turn, const std::string& text, const std::string& sender) {
    RecordFactionCardData data;
    data.cardID = text;
    data.cardOwner = sender;
    RecordFactionStep(RecordActionType::UIMessage, turn, std::move(data));
}

void MatchRecorderManager::RecordFactOnTop(int turn, const std::string& cardName) {
    RecordFactionCardData data;
    data.cardID = cardName;
    RecordFactionStep(RecordActionType::FactOnTop, turn, std::move(data));
}

// Closes the record in a fixed order: first-player flags, last step, end data, statistics, save.
// It requires both players' data, which CreateRecord supplies, and does nothing when not
// recording.
void MatchRecorderManager::OnEndMatch(GameResults result, const std::string& winnerName) {
    if (!Recording()) return;
    RecordPlayerData& local = *record->LocalPlayerData;
    RecordPlayerData& opponent = *record->OpponentPlayerData;
    if (firstPlayerName == local.playerName) {
        local.SetFirst(true);
        opponent.SetFirst(false);
    } else if (firstPlayerName == opponent.playerName) {
        local.SetFirst(false);
        opponent.SetFirst(true);
    } else if (firstPlayerName.empty()) {
        // Left before the turn order was chosen (a surrender at the redraw, a refused deck): nobody
        // went first, which is no fault; the test mode would count an error as a failure.
        Debug::LogWarning("No first player yet; both first-player flags stay unset");
    } else {
        Debug::LogError("Wrong Player Name");
    }
    RecordMatchAction end;
    end.action = RecordActionType::MatchEnd;
    // Uses the highest accepted round from Tick rather than the current one, which may already
    // have run past the limit.
    end.round = maxRound;
    end.playerTurn = MatchTurn();
    Append(std::move(end));
    // Runs after the last step is appended, so that step is part of the list when the record is
    // ended.
    record->EndGame(recordTime, result, winnerName);
    // The longest and shortest rounds are not counted during play but derived here from the
    // TurnEnd steps. They have to be in the tables before these are turned into the stored lists
    // below.
    for (int turn : {1, 2}) {
        StatTable& table = turn == 1 ? p1MatchStats : p2MatchStats;
        auto longest = GetLongestRound(turn);
        auto shortest = GetShortestRound(turn);
        table[static_cast<size_t>(MatchStats::LongestRound)] = longest[0];
        table[static_cast<size_t>(MatchStats::LongestRoundTime)] = longest[1];
        table[static_cast<size_t>(MatchStats::ShortestRound)] = shortest[0];
        table[static_cast<size_t>(MatchStats::ShortestRoundTime)] = shortest[1];
    }
    local.SetmatchStats(StoredStats(p1MatchStats));
    opponent.SetmatchStats(StoredStats(p2MatchStats));
    Debug::Log("Match Ended, saving record");
    SaveRecord();
}

// Saves at most once per match. A record without finished actions is not saved and is not marked
// as saved either.
void MatchRecorderManager::SaveRecord() {
    if (recordSaved || !Recording()) return;
    if (!record->matchActions || record->matchActions->empty()) return;
    const MatchHub* matchHub = Hub();
    // Only the host uploads, so a match between two players is not stored twice. The store
    // receives its own copy, which stays valid after this object is gone.
    if (MatchRecorder* store = MatchRecorder::INS(); store && matchHub && matchHub->IsHost())
        store->SaveRecordToDB(*record);
    // Set on the guest's side as well, where nothing was stored: it means the match is dealt with,
    // and keeps OnDestroy from closing it again as a surrender.
    recordSaved = true;
}

// Writes the values in kStoredStatOrder, not in enum order. StatsFromStored reads with the same
// table, so changing that order would give existing records wrong statistics.
std::vector<int> MatchRecorderManager::StoredStats(const StatTable& table) {
    std::vector<int> stats;
    stats.reserve(kMatchStatCount);
    for (MatchStats stat : kStoredStatOrder) stats.push_back(table[static_cast<size_t>(stat)]);
    return stats;
}

// Inverse of StoredStats. A missing list gives all zeros; a list of 10 values fills the first 10
// statistics of the order and leaves the others at 0, and surplus values are ignored.
MatchRecorderManager::StatTable MatchRecorderManager::StatsFromStored(
    const std::optional<std::vector<int>>& stored) {
    StatTable table{};
    if (!stored) return table;
    for (size_t i = 0; i < stored->size() && i < kStoredStatOrder.size(); ++i)
        table[static_cast<size_t>(kStoredStatOrder[i])] = (*stored)[i];
    return table;
}

// The pointer refers to the live table, so its values go on changing while the match is recorded.
// A turn other than 1 or 2 is logged and gives null, which the caller must check.
const MatchRecorderManager::StatTable* MatchRecorderManager::GetMatchStats(int playerTurn) const {
    if (playerTurn == 1) return &p1MatchStats;
    if (playerTurn == 2) return &p2MatchStats;
    Debug::LogError("Unknow Player Turn");
    return nullptr;
}

// Decided by the local player's winner flag alone; empty when there is no record or a player's
// data is missing.
std::string MatchRecorderManager::GetMatchWinner() const {
    if (!record || !record->LocalPlayerData || !record->OpponentPlayerData) return {};
    return record->LocalPlayerData->winner ? record->LocalPlayerData->playerName
                                           : record->OpponentPlayerData->playerName;
}

// While recording, the flags in the record are not set until OnEndMatch, so the name noted during
// the match is returned. A replay has the flags and answers from them.
std::string MatchRecorderManager::GetFirstPlayer() const {
    if (!record || !record->LocalPlayerData || !record->OpponentPlayerData) return firstPlayerName;
    if (recorderState == RecorderState::recording) return firstPlayerName;
    return record->LocalPlayerData->isFirst ? record->LocalPlayerData->playerName
                                            : record->OpponentPlayerData->playerName;
}

// Draw is the neutral answer when there is no record.
GameResults MatchRecorderManager::RecordedEndReason() const {
    return record ? record->endReason : GameResults::Draw;
}

namespace {

// Seconds per round for one player, round 1 at index 0. Rounds without a TurnEnd stay 0, rounds
// beyond 9 are left out, and a second TurnEnd in the same round replaces the first.
std::array<int, kTurnLengthRounds> TurnLengths(const RecordDataContainer& record, int playerTurn) {
    std::array<int, kTurnLengthRounds> lengths{};
    // Prefers the finished action list and falls back to the one still being recorded, so the
    // lengths can be asked for during a match too.
    const auto& steps = record.matchActions ? *record.matchActions : record.matchActionsList;
    for (const RecordMatchAction& step : steps)
        if (step.action == RecordActionType::TurnEnd && step.playerTurn == playerTurn && step.round >= 1 &&
            step.round <= kTurnLengthRounds)
            lengths[static_cast<size_t>(step.round - 1)] = step.turnTime;
    return lengths;
}

}  // namespace

// Returns the round and its seconds. The comparison is strict, so the earliest round wins a tie:
// lengths 12, 30, 30 give {2, 30}. Without a record the answer is {1, 0}.
std::array<int, 2> MatchRecorderManager::GetLongestRound(int playerTurn) const {
    if (!record) return {1, 0};
    auto lengths = TurnLengths(*record, playerTurn);
    std::array<int, 2> best{1, lengths[0]};
    for (int round = 2; round <= kTurnLengthRounds; ++round)
        if (lengths[round - 1] > best[1]) best = {round, lengths[round - 1]};
    return best;
}

std::array<int, 2> MatchRecorderManager::GetShortestRound(int playerTurn) const {
    if (!record) return {1, 0};
    auto lengths = TurnLengths(*record, playerTurn);
    std::array<int, 2> best{1, lengths[0]};
    // A length of 0 marks a round without a recorded turn and must not count as the shortest:
    // lengths 20, 12, 0 give {2, 12}.
    for (int round = 2; round <= kTurnLengthRounds; ++round)
        if (lengths[round - 1] > 0 && lengths[round - 1] < best[1]) best = {round, lengths[round - 1]};
    return best;
}

}  // namespace kyx
