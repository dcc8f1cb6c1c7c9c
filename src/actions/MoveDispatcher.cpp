#include "src/actions/MoveDispatcher.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Log.h"
#include "src/actions/MoveType.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/RandomColorGenerator.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"

using kyx::Debug;
using MoveWire::DecodedMove;
using T = WireType;
using Stat = MoveDispatcherHooks::Stat;

// ---- MoveReader

void MoveReader::Fail(size_t field, std::string_view why) {
    if (!error_.empty()) return;
    error_ =
        "field " + std::to_string(field) + " (\"" + std::string(move_[field]) + "\") " + std::string(why);
}

std::string MoveReader::Text(size_t field) {
    if (field >= move_.size()) Fail(field, "missing");
    return std::string(move_[field]);
}

std::string MoveReader::PlayerName(size_t field) {
    std::string name = Text(field);
    MatchHub* hub = MatchHub::Get();
    if (ok() && (!hub || (name != hub->LocalPlayerName() && name != hub->OpponentName())))
        Fail(field, "names neither player");
    return name;
}

int MoveReader::Int(size_t field) {
    auto v = MoveWire::ParseInt(move_[field]);
    if (!v) Fail(field, "is not a whole number");
    return v.value_or(0);
}

bool MoveReader::Bool(size_t field) {
    auto v = MoveWire::ParseBool(move_[field]);
    if (!v) Fail(field, "is not True or False");
    return v.value_or(false);
}

int MoveReader::Row(size_t field, bool keepStaging) {
    int row = Int(field);
    if (ok() && (row < 0 || row > 7)) Fail(field, "is not a row");
    return own_ ? row : MoveWire::MirrorRow(row, keepStaging);
}

std::string MoveReader::ListNameText(size_t field) {
    return MoveWire::ConvertListName(move_[field], fromOpponent_);
}

RoundEffectMode MoveReader::ListName(size_t field) {
    auto mode = MoveWire::ParseMode(ListNameText(field));
    if (!mode) Fail(field, "is not a round-effect list");
    return mode.value_or(RoundEffectMode::None);
}

std::vector<std::string> MoveReader::IdsFrom(size_t field) const {
    std::vector<std::string> ids;
    for (size_t i = field; i < move_.size(); ++i) ids.emplace_back(move_[i]);
    return ids;
}

// ---- registry and hooks

namespace {

// Constructors that replace a record's: the computer's, and tests' probes; an empty one builds
// nothing.
std::array<std::optional<MoveDispatcher::Factory>, static_cast<size_t>(T::Count)>& Replaced() {
    static std::array<std::optional<MoveDispatcher::Factory>, static_cast<size_t>(T::Count)> factories;
    return factories;
}

// The constructor of a type's action; empty when it has none.
MoveDispatcher::Factory FactoryOf(T type) {
    const auto& replaced = Replaced()[static_cast<size_t>(type)];
    if (replaced) return *replaced;
    if (MoveFactory factory = MoveTypes::Of(type).factory) return factory;
    return nullptr;
}

MoveDispatcherHooks* gHooks = nullptr;

using Flags = MoveEcho;
using ListKind = MoveList;
using Place = MovePlace;
using Route = MoveRoute;
using TypeRule = MoveRule;

constexpr auto kF = ActionOrigins::faction;
constexpr auto kR = ActionOrigins::roundEffect;
constexpr auto kG = ActionOrigins::gameManager;

// The moves the dispatcher handles itself, and the computer's moves, whose actions the computer
// layer above supplies when it registers (the wire reads them without it).
constexpr MoveType kMoveTypes[] = {
    {T::InGameMessage, "InGameMessage", 3, {MoveEcho::None}, nullptr},
    {T::SyncRandomColorGenerators, "SyncRandomColorGenerators", 4, {MoveEcho::None}, nullptr},
    {T::HideFactionBubble, "HideFactionBubble", 4, {MoveEcho::Server}, nullptr},
    {T::BeginParticleEffects, "BeginParticleEffects", 4, {MoveEcho::None}, nullptr},
    {T::EndparticleEffects, "EndparticleEffects", 4, {MoveEcho::None}, nullptr},
    {T::FactCardOnTop, "FactCardOnTop", 4, {MoveEcho::None}, nullptr},
    {T::AINewCommMove,
     "AINewCommMove",
     6,
     {MoveEcho::Server,
      5,
      {ToFactionCard(MovePlace::Front), ToMatch(ActionOrigins::gameManager, MovePlace::Front),
       ToMatch(ActionOrigins::roundEffect, MovePlace::Front)}},
     nullptr},
    {T::AIMovedCardAction, "AIMovedCardAction", 6, {MoveEcho::Server, 4, {ToMatch()}}, nullptr},
};

const TypeRule& RuleOf(T type) {
    return MoveTypes::Of(type).rule;
}

}  // namespace

std::span<const MoveType> DispatcherMoveTypes() {
    return kMoveTypes;
}

namespace {

class Dispatch {
  public:
    Dispatch(const std::string& text, DecodedMove& move, MatchHub& hub)
        : text_(text),
          move_(move),
          hub_(hub),
          own_(move.sender() == hub.LocalPlayerName()),
          opponent_(move.sender() == hub.OpponentName()),
          reader_(move, own_, opponent_) {}

    void Run();

  private:
    MoveDispatcherHooks& hooks() { return MoveDispatcher::Hooks(); }
    GameManager* gm() const { return GameManager::instance; }
    int Turn() const { return gm() ? gm()->turn : 0; }

    // The echo of an own string completes the request that sent it, even when the move is then
    // refused: the request must not wait for ever. Against the computer, and in a replay (whose
    // strings play as the turn owner's), this client is the match's only client: every string
    // that comes back is one it sent.
    void CompleteEcho(Flags flags) {
        if (flags == Flags::None) return;
        if (own_ || hub_.OpponentIsAI() || hub_.ReplayingRecord()) hub_.Echoes().OnOwnEcho(text_);
    }
    // The other player's choice has arrived; only an accepted move ends the wait.
    void Accepted(Flags flags) {
        if (flags == Flags::Both) SetWaitingForPlayer(false);
    }
    void SetWaitingForPlayer(bool on) { waitingForPlayer_ = on; }
    // The owner a move names for the round-effect card it books for a moment or activates as an
    // interruption is the sender itself (against the computer this client sends the computer's
    // strings too); a replay's senders are its turn owners, so it is not checked there.
    bool OwnerIsSender() const {
        const bool named = move_.type == T::AddRECToListAction ||
                           (move_.type == T::ActivatedIRFXAction && move_.size() > 2 && move_[2] != "null");
        if (!named || move_.size() <= 3 || hub_.ReplayingRecord()) return true;
        const std::string_view owner = move_[3];
        return owner == move_.sender() || (own_ && hub_.OpponentIsAI() && owner == hub_.OpponentName());
    }
    void Refuse(std::string_view why) {
        Debug::LogWarning("Move refused (" + std::string(why) + "): " + text_);
    }

    ActionList* ListFor(const Route& route) {
        switch (route.list) {
            case ListKind::G:
                if (gm()) return &gm()->pendingActions;
                Debug::LogError("Move " + std::string(move_[1]) + " needs a running match");
                return nullptr;
            case ListKind::F: {
                FactionCard* card =
                    FactionManager::instance ? FactionManager::instance->FirstPending() : nullptr;
                if (card) return &card->actions;
                Debug::LogError("Move " + std::string(move_[1]) + " needs a pending faction card; none here");
                return nullptr;
            }
            case ListKind::R: {
                MoveReader names(move_, own_, opponent_);
                RoundEffectMode mode = names.ListName(static_cast<size_t>(route.reField));
                auto* rem = RoundEffectManager::instance;
                auto* pending = names.ok() && rem && gm() ? rem->PendingList(mode, gm()->round) : nullptr;
                FactionCard* card = pending && !pending->empty() ? pending->front() : nullptr;
                ActionList* list = card ? card->ActionListFor(mode, gm()->round) : nullptr;
                if (!list)
                    Debug::LogError("Move " + std::string(move_[1]) + " names the round-effect list " +
                                    std::string(move_[static_cast<size_t>(route.reField)]) +
                                    ", which has no card here");
                return list;
            }
            case ListKind::T:
                if (LocalTimerManager::instance) return &LocalTimerManager::instance->timerActions;
                Debug::LogError("A timer order arrived without a timer manager");
                return nullptr;
            case ListKind::OwnREC:
                return OwnRoundEffectList();
            case ListKind::None:
                return nullptr;
        }
        return nullptr;
    }

    static void Put(ActionList& list, ActionPtr action, Place place) {
        switch (place) {
            case Place::Back:
                list.push_back(std::move(action));
                break;
            case Place::Front:
                list.insert(list.begin(), std::move(action));
                break;
            case Place::AfterHead:
                list.insert(list.begin() + (list.empty() ? 0 : 1), std::move(action));
                break;
        }
    }

    // Builds the type's action and puts it on the route's list; false when nothing was built.
    bool Build(const Route& route) {
        const MoveDispatcher::Factory factory = FactoryOf(move_.type);
        if (!factory) {
            Debug::LogWarning("No action is built for " + std::string(move_[1]) + " yet; move refused");
            return false;
        }
        ActionList* list = ListFor(route);
        if (!list) return false;
        ActionPtr action = factory(reader_);
        if (!reader_.ok()) {
            Debug::LogError("Bad move dropped (" + reader_.error() + "): " + text_);
            return false;
        }
        if (!action) {
            Refuse("nothing to build from it");
            return false;
        }
        action->origin = route.origin;
        Put(*list, std::move(action), route.place);
        return true;
    }

    // True when an action was put on a list. A statistic counted always is also counted for a
    // well-formed move whose origin the row does not take; a refused move counts nothing.
    bool Generic(const TypeRule& rule) {
        if (rule.echo != Flags::ServerAfter) CompleteEcho(rule.echo);
        bool built = false, originNotTaken = false;
        if (rule.originField < 0) {
            if (!rule.Routes().empty()) built = Build(rule.Routes().front());
        } else if (auto origin = MoveWire::ParseOrigin(move_[static_cast<size_t>(rule.originField)])) {
            auto routes = rule.Routes();
            auto route = std::find_if(routes.begin(), routes.end(),
                                      [&](const Route& r) { return r.origin == *origin; });
            if (route != routes.end()) {
                built = Build(*route);
            } else {
                originNotTaken = true;
                Refuse("this move builds nothing from that origin");
            }
        } else {
            Debug::LogWarning("Unknown origin in move: " + text_);
        }
        if (rule.echo == Flags::ServerAfter) CompleteEcho(Flags::Server);
        if (built) Accepted(rule.echo);
        if (rule.stat && (built || (rule.statAlways && originNotTaken)))
            hooks().IncrementMatchStat(*rule.stat, std::string(move_.sender()));
        return built;
    }

    ActionList* OwnRoundEffectList();

    void CommDrag();
    void CommDragConsequence(const TypeRule& rule);
    void CheckForMoveTriggeredLEC(const TypeRule& rule);
    void ActivatedIRFX();
    void WaitOrBuild(const TypeRule& rule, size_t chooserField, size_t originField,
                     std::optional<size_t> momentField = {});
    void EndMatch(const TypeRule& rule);
    void SyncColors();
    void LocalTimer();
    void FactCardOnTop();
    void Particles(bool begin);

    const std::string& text_;
    DecodedMove& move_;
    MatchHub& hub_;
    bool own_;
    bool opponent_;
    MoveReader reader_;
    std::optional<bool> waitingForPlayer_;

  public:
    std::optional<bool> waitingForPlayer() const { return waitingForPlayer_; }
};

void Dispatch::CommDrag() {
    // The starting card: the sender moved it at the drop; its echo repeats nothing but the event.
    if (own_) {
        CardManager* board = CardManager::instance;
        CommunityCard* card = board ? board->GetCommunityCardFromID(std::string(move_[2])) : nullptr;
        int newRow = reader_.Int(3);
        if (!card || !reader_.ok() || newRow < 0 || newRow > 2) {
            Debug::LogError("Bad starting-card move dropped: " + text_);
            return;
        }
        // Placed at the drop already; the echo raises the event only. The row it came from is
        // the neutral row the starting card is always taken from.
        if (InGameEvents::instance)
            InGameEvents::instance->MoveCard(GameManager::LocalTurnNow(), card, 3, newRow);
        return;
    }
    // A pick while the other player's faction card is being resolved is that card's own pick: it
    // runs in the card's place among the card's moves, and the turn's draw phase is not its own.
    FactionManager* fm = FactionManager::instance;
    FactionCard* resolving = fm ? fm->FirstPending() : nullptr;
    if (resolving && resolving->IsEmptyFactionCard() && resolving->PlaceholderActive()) {
        Build({kF, ListKind::F});
        return;
    }
    // The automated test mode sends the pick without its draw phase.
    std::optional<int> drawPhase;
    if (move_.size() > 4) {
        drawPhase = reader_.Number<int>(4, 0, 2);
        if (!reader_.ok()) {
            Debug::LogError("Bad move dropped (" + reader_.error() + "): " + text_);
            return;
        }
    }
    // The move is only queued, so setting the phase after it still comes before it runs.
    if (Build({kG, ListKind::G}) && drawPhase) gm()->turnControl->drawPhase = *drawPhase;
}

void Dispatch::CommDragConsequence(const TypeRule& rule) {
    if (!own_) return void(Generic(rule));
    CompleteEcho(rule.echo);
    CardManager* board = CardManager::instance;
    CommunityCard* card = board ? board->GetCommunityCardFromID(std::string(move_[2])) : nullptr;
    int oldRow = reader_.Int(3), newRow = reader_.Int(4);
    if (!card || !reader_.ok() || newRow < 0 || newRow > 7) {
        Debug::LogError("Bad own move echo dropped: " + text_);
        return;
    }
    // The sender moved the card at the drop; repeating it here could pull the card back from a
    // later drop whose echo is still on its way, so the echo only raises the event.
    if (InGameEvents::instance)
        InGameEvents::instance->MoveCard(GameManager::LocalTurnNow(), card, oldRow, newRow);
}

void Dispatch::CheckForMoveTriggeredLEC(const TypeRule& rule) {
    CompleteEcho(rule.echo);
    auto origin = MoveWire::ParseOrigin(move_[2]);
    if (origin == kG) return void(Build({kG, ListKind::G}));
    if (origin != kF) return Refuse("this move builds nothing from that origin");
    if (!own_) return void(Build({kF, ListKind::F}));
    // Own: right behind the card's current step.
    Build({kF, ListKind::F, 0, Place::AfterHead});
}

// The number of an interruption moment by name; GameEnd is -1.
std::optional<int> MomentNumber(std::string_view moment) {
    auto known = InterruptionMomentFromName(moment);
    if (!known) return std::nullopt;
    return static_cast<int>(*known);
}

void Dispatch::WaitOrBuild(const TypeRule& rule, size_t chooserField, size_t originField,
                           std::optional<size_t> momentField) {
    CompleteEcho(rule.echo);
    if (MoveWire::ParseOrigin(move_[originField]) != kG)
        return Refuse("this choice is made on the match's list only");
    if (momentField && !MomentNumber(move_[*momentField])) return Refuse("unknown interruption moment");
    std::string_view chooser = move_[chooserField];
    if (chooser == hub_.LocalPlayerName())
        Build({kG, ListKind::G});
    else if (chooser == hub_.OpponentName())
        SetWaitingForPlayer(true);
    else
        Refuse("the chooser is neither player");
}

void Dispatch::ActivatedIRFX() {
    CompleteEcho(Flags::Both);
    if (MoveWire::ParseOrigin(move_[5]) != kG)
        return Refuse("an interruption is answered on the match's list only");
    if (move_[2] != "null") {
        if (Build({kG, ListKind::G})) Accepted(Flags::Both);
        return;
    }
    auto moment = MomentNumber(move_[7]);
    if (!moment) return Refuse("unknown interruption moment");
    Accepted(Flags::Both);
    // The interrupter let the moment pass: the skip is noted on the turn's bookkeeping.
    bool oppSkipped = (Turn() == 1 && opponent_) || (GameManager::IsAITurn() && own_);
    if (!oppSkipped || !gm()) return;
    if (*moment < 0)
        gm()->gameEndTurnControl->opponentSkippedInterrupt = true;
    else
        gm()->turnControl->opponentSkippedInterrupt[static_cast<size_t>(*moment)] = true;
}

ActionList* Dispatch::OwnRoundEffectList() {
    MoveReader fields(move_, own_, opponent_);
    std::string id = fields.Text(2), owner = fields.Text(3);
    RoundEffectMode mode = fields.ListName(4);
    // The sender clamps the round to the regular rounds.
    int round = fields.Number<int>(5, 1, 8);
    if (fields.ok() && owner != hub_.LocalPlayerName() && owner != hub_.OpponentName())
        fields.Fail(3, "names neither player");
    if (fields.ok() && mode == RoundEffectMode::None) fields.Fail(4, "is not a round-effect list");
    if (!fields.ok()) {
        Debug::LogError("Bad move dropped (" + fields.error() + "): " + text_);
        return nullptr;
    }
    FactionCard* card =
        RoundEffectManager::instance ? RoundEffectManager::instance->StandingCopy(owner, id) : nullptr;
    ActionList* list = card ? card->ActionListFor(mode, round) : nullptr;
    if (!list)
        Debug::LogError("Move " + std::string(move_[1]) + " names the card " + id + " of " + owner +
                        ", which has no list " + std::string(RoundEffectModeName(mode)) + " of round " +
                        std::to_string(round) + " here");
    return list;
}

void Dispatch::EndMatch(const TypeRule& rule) {
    // Decided only in the game-end round; earlier it would hold the head of the match's list
    // for ever. A replay decides from the record.
    GameManager* match = gm();
    if (match && !hub_.ReplayingRecord() && match->realRound != match->RoundLimit() + 1) {
        CompleteEcho(rule.echo);
        return Refuse("the match is not in its game-end round");
    }
    Generic(rule);
}

void Dispatch::SyncColors() {
    // The host starts the shared colour sequence once per match.
    bool fromHost = hub_.IsHost() ? own_ : opponent_;
    auto first = MoveWire::ParseInt(move_[2]);
    auto backwards = MoveWire::ParseBool(move_[3]);
    if (!fromHost) return Refuse("the colour sequence is started by the host only");
    if (!first || *first < 0 || *first > 255 || !backwards) return Refuse("not a colour index and direction");
    if (!gm()) return Refuse("needs a running match");
    if (gm()->colorGeneratorsSynced) return Refuse("the colour sequence was started already");
    gm()->colorGeneratorsSynced = true;
    if (RandomColorGenerator::instance)
        RandomColorGenerator::instance->SyncRandomColorGenerators(*first, *backwards);
    hooks().SyncRandomColorGenerators(*first, *backwards);
}

void Dispatch::LocalTimer() {
    MoveReader r(move_, own_, opponent_);
    int order = r.Int(2);
    if (!r.ok() || order < 0 || order > static_cast<int>(LocalTimerOrder::SetTimers)) {
        Debug::LogError("Bad timer order dropped: " + text_);
        CompleteEcho(Flags::Server);
        return;
    }
    if (Build({ActionOrigins::localtimer, ListKind::T, 0,
               order == static_cast<int>(LocalTimerOrder::Sync) ? Place::Front : Place::Back}))
        hooks().RecordTimerAction(order, std::string(move_[3]));
    CompleteEcho(Flags::Server);
}

void Dispatch::FactCardOnTop() {
    // Puts a faction card on top of a deck as it was in a recorded match; the faction decks come
    // with the faction manager's deck filling.
    if (!hub_.ReplayingRecord()) return Refuse("a deck change is played only in a replay");
    FactionManager* fm = FactionManager::instance;
    if (!fm) {
        Debug::LogError("FactionManager does not exist.");
        return;
    }
    auto number = MoveWire::ParseInt(move_[2]);
    if (!number || (*number != 1 && *number != 2)) {
        Debug::LogError("Player Number must be 1 or 2.");
        return;
    }
    Build({kG, ListKind::G});
}

void Dispatch::Particles(bool begin) {
    if (own_ || move_[2] == hub_.LocalPlayerName()) return;
    auto effect = MoveWire::ParseInt(move_[3]);
    if (!effect) return Refuse("the effect is not a number");
    if (*effect == 5)
        hooks().SetBoardEffectMode(begin ? 5 : 0);
    else if (*effect == 3)
        begin ? hooks().CastSmokeContainer() : hooks().DestroySmokeContainer();
}

void Dispatch::Run() {
    const TypeRule& rule = RuleOf(move_.type);
    if (!OwnerIsSender()) {
        CompleteEcho(rule.echo);
        Debug::LogError("Move naming another player as its card's owner dropped: " + text_);
        return;
    }
    switch (move_.type) {
        case T::InGameMessage: {
            std::string message(move_[2]);
            if (!own_ && opponent_) hooks().ShowOpponentMessage(message);
            hooks().RecordMessage(Turn(), message, std::string(move_.sender()));
            return;
        }
        case T::CommDrag:
            return CommDrag();
        case T::CommDragConsequence:
            return CommDragConsequence(rule);
        case T::CommDrawAction: {
            // Only the staging and effect draws name their card; a turn draw is always the top.
            if (MoveWire::ParseOrigin(move_[4]) == kG) {
                CompleteEcho(rule.echo);
                Build({kG, ListKind::G});
                return;
            }
            return void(Generic(rule));
        }
        case T::EndMatchAction:
            return EndMatch(rule);
        case T::EndTurnAction:
            if (!Generic(rule)) return;
            // The turn owner stops both clients' clocks; the order is recorded when it comes back.
            if (LocalTimerManager::instance && !hub_.OpponentIsAI() && gm() && gm()->IsLocalTurn())
                LocalTimerManager::SendOrder(LocalTimerOrder::StopTimer);
            hooks().RecordTurnEnd(Turn());
            return;
        case T::CheckForMoveTriggeredLEC:
            return CheckForMoveTriggeredLEC(rule);
        case T::SyncRandomColorGenerators:
            return SyncColors();
        case T::SelectEOGOrderAction:
            return WaitOrBuild(rule, 2, 3);
        case T::RFXInterruptionAction:
            return WaitOrBuild(rule, 2, 4, 3);
        case T::ActivatedIRFXAction:
            return ActivatedIRFX();
        case T::HideFactionBubble: {
            CompleteEcho(rule.echo);
            bool ownerIsLocal = move_[3] == hub_.LocalPlayerName();
            if (own_ == ownerIsLocal) hooks().HideFactionBubble(std::string(move_[2]), std::string(move_[3]));
            return;
        }
        case T::BeginParticleEffects:
            return Particles(true);
        case T::EndparticleEffects:
            return Particles(false);
        case T::LocalTimerOrder:
            return LocalTimer();
        case T::FactCardOnTop:
            return FactCardOnTop();
        default:
            return void(Generic(rule));
    }
}

}  // namespace

// ---- MoveDispatcher

void MoveDispatcher::RegisterFactory(WireType type, Factory factory) {
    if (type < WireType::Count) Replaced()[static_cast<size_t>(type)] = std::move(factory);
}
bool MoveDispatcher::HasFactory(WireType type) {
    return type < WireType::Count && static_cast<bool>(FactoryOf(type));
}
void MoveDispatcher::ClearFactories() {
    for (auto& f : Replaced()) f.reset();
}

void MoveDispatcher::SetHooks(MoveDispatcherHooks* hooks) {
    gHooks = hooks;
}
MoveDispatcherHooks& MoveDispatcher::Hooks() {
    static MoveDispatcherHooks none;
    return gHooks ? *gHooks : none;
}

std::string MoveDispatcher::ConvertListNameToLocalPlayer(const std::vector<std::string_view>& action,
                                                         std::string_view listName) {
    MatchHub* hub = MatchHub::Get();
    bool fromOpponent = hub && !action.empty() && action[0] == hub->OpponentName();
    return MoveWire::ConvertListName(listName, fromOpponent);
}

void MoveDispatcher::handleActions(const std::string& actionToHandle) {
    MatchHub* hub = MatchHub::Get();
    if (!hub) {
        Debug::LogError("A move arrived with no player data: " + actionToHandle);
        return;
    }
    std::string why;
    auto move = MoveWire::Decode(actionToHandle, &why);
    if (!move) {
        if (why.empty())
            Debug::Log("Move of an unknown type ignored: " + actionToHandle);
        else
            Debug::LogError("Bad move dropped (" + why + "): " + actionToHandle);
        return;
    }
    std::string replaced;
    if (hub->ReplayingRecord() && GameManager::instance) {
        // A recorded move plays as a move of the player whose turn it is.
        int turn = GameManager::instance->turn;
        if (turn == 2)
            move->fields[0] = hub->OpponentName();
        else if (turn == 1)
            move->fields[0] = hub->LocalPlayerName();
    }
    std::string_view sender = move->sender();
    if (sender != hub->LocalPlayerName() && sender != hub->OpponentName()) {
        Debug::LogError("Move from a player not in this match dropped: " + actionToHandle);
        return;
    }
    Dispatch dispatch(actionToHandle, *move, *hub);
    dispatch.Run();
    if (auto waiting = dispatch.waitingForPlayer()) hub->SetWaitingForPlayer(*waiting);
}
