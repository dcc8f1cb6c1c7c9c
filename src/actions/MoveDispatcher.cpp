#include "src/actions/MoveDispatcher.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Log.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/LocalTimerManager.h"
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

std::array<MoveDispatcher::Factory, static_cast<size_t>(T::Count)>& Factories() {
    static std::array<MoveDispatcher::Factory, static_cast<size_t>(T::Count)> factories;
    return factories;
}

MoveDispatcherHooks* gHooks = nullptr;

enum class Flags { None, Server, Both, ServerAfter };
enum class ListKind { None, G, F, R, T };
enum class Place { Back, Front, AfterHead };

struct Route {
    Route(ActionOrigins o, ListKind l, int re = 0, Place p = Place::Back)
        : origin(o), list(l), reField(re), place(p) {}
    ActionOrigins origin;
    ListKind list;
    int reField;  // for R: the field holding the list name
    Place place;
};

struct TypeRule {
    TypeRule(Flags f = Flags::Server, int originAt = -1, std::vector<Route> r = {},
             std::optional<Stat> s = {}, bool always = false)
        : flags(f), originField(originAt), routes(std::move(r)), stat(s), statAlways(always) {}
    Flags flags;
    int originField;  // -1: the type has no origin field and takes its first route
    std::vector<Route> routes;
    std::optional<Stat> stat;
    bool statAlways;
};

constexpr auto kF = ActionOrigins::faction;
constexpr auto kR = ActionOrigins::roundEffect;
constexpr auto kG = ActionOrigins::gameManager;

// Routing of the generic rows; the rows with their own rules are handled in Dispatch below.
const TypeRule& RuleOf(T type) {
    static const std::array<TypeRule, static_cast<size_t>(T::Count)> rules = [] {
        std::array<TypeRule, static_cast<size_t>(T::Count)> s{};
        auto set = [&](T t, TypeRule rule) { s[static_cast<size_t>(t)] = std::move(rule); };
        set(T::AINewCommMove, {Flags::Server,
                               5,
                               {{kF, ListKind::F, 0, Place::Front},
                                {kG, ListKind::G, 0, Place::Front},
                                {kR, ListKind::G, 0, Place::Front}}});
        set(T::InGameMessage, {Flags::None});
        set(T::EndMatchAction, {Flags::Server, 2, {{kG, ListKind::G}}});
        set(T::StartOvertimeAction, {Flags::Server, 2, {{kG, ListKind::G}}});
        set(T::CommDrag, {Flags::None});
        set(T::CommDragConsequence,
            {Flags::Server, 5, {{kG, ListKind::G}, {kF, ListKind::F}, {kR, ListKind::R, 6}}});
        set(T::CommDrawAction,
            {Flags::Server, 4, {{kG, ListKind::G}, {kF, ListKind::F}, {kR, ListKind::R, 5}}});
        set(T::EndTurnAction, {Flags::Server, -1, {{kG, ListKind::G}}});
        set(T::FactDrawAction, {Flags::Server, 2, {{kG, ListKind::G}, {kF, ListKind::F}}});
        set(T::InsertFactionCardAction, {Flags::Server, -1, {{kG, ListKind::G}}, Stat::FactPlays, true});
        set(T::RoundEffectRevealAction,
            {Flags::Server, 4, {{kF, ListKind::F}, {kR, ListKind::R, 5}}, Stat::RERevealed, true});
        set(T::PlaceLastingEffectAction,
            {Flags::Server, 5, {{kG, ListKind::G}, {kF, ListKind::F}}, Stat::FactPlays, true});
        set(T::AddRoundEffectAction, {Flags::Server, -1, {{kF, ListKind::F}}});
        set(T::CheckForMoveTriggeredLEC, {Flags::Server, 2, {{kG, ListKind::G}, {kF, ListKind::F}}});
        set(T::CheckForDrawTriggeredLECAction, {Flags::Server, 2, {{kG, ListKind::G}, {kF, ListKind::F}}});
        set(T::CardKillAction,
            {Flags::Server, 3, {{kF, ListKind::F}, {kR, ListKind::R, 4}}, Stat::CommKills, true});
        set(T::CommPlaceOnTopDeck, {Flags::Server, 3, {{kF, ListKind::F}}});
        set(T::RemoveFactionCard, {Flags::Server, -1, {{kF, ListKind::F}}});
        set(T::CardReviveAction,
            {Flags::Server, 4, {{kF, ListKind::F}, {kR, ListKind::R, 5}}, Stat::CommRevived, true});
        set(T::SwapWithAfterlifeAction, {Flags::Server, 4, {{kF, ListKind::F}}});
        set(T::SwapCommCardsAction, {Flags::Server, 6, {{kF, ListKind::F}, {kR, ListKind::R, 7}}});
        set(T::CommValueChangeAction,
            {Flags::Server, 6, {{kF, ListKind::F}, {kR, ListKind::R, 7}}, Stat::CommModded, true});
        set(T::CommValueAddAction, {Flags::Server, 6, {{kF, ListKind::F}}, Stat::CommModded, false});
        set(T::CommProtectAction,
            {Flags::Server, 5, {{kF, ListKind::F}, {kR, ListKind::R, 6}}, Stat::CommProtected, true});
        set(T::CommFreezeAction,
            {Flags::Server, 5, {{kF, ListKind::F}, {kR, ListKind::R, 6}}, Stat::CommFrozen, true});
        set(T::ChangeColorAction,
            {Flags::Server, 5, {{kF, ListKind::F}, {kR, ListKind::R, 7}}, Stat::CommModded, true});
        set(T::CommDrawToPlateau,
            {Flags::Server, 2, {{kF, ListKind::F}, {kG, ListKind::G}, {kR, ListKind::R, 6}}});
        set(T::RemoveCardFromHandAction,
            {Flags::Server, 4, {{kF, ListKind::F, 0, Place::AfterHead}, {kR, ListKind::R, 5}}});
        set(T::CardShuffleAction,
            {Flags::Server, 2, {{kF, ListKind::F}, {kR, ListKind::R, 4}}, Stat::CommShuffles, true});
        set(T::EvenDealShuffleAction, {Flags::Server, 2, {{kF, ListKind::F}}, Stat::CommShuffles, true});
        set(T::RemoveLECAction, {Flags::Server, 4, {{kF, ListKind::F}}, Stat::LECKilled, false});
        set(T::RemoveRECAction, {Flags::Server});
        set(T::DestroyRECAction, {Flags::Server, 4, {{kF, ListKind::F}, {kR, ListKind::R, 5}}});
        set(T::AddRECToListAction, {Flags::Server, 5, {{kG, ListKind::G}, {kF, ListKind::F}}});
        set(T::AddPointsToListAction,
            {Flags::Server, 2, {{kF, ListKind::F}, {kR, ListKind::R, 3}}, Stat::CommModded, true});
        set(T::ChangeValuesToListAction,
            {Flags::Server, 2, {{kF, ListKind::F}, {kR, ListKind::R, 3}}, Stat::CommModded, true});
        set(T::DupeCommCardAction, {Flags::Server, 2, {{kF, ListKind::F}}});
        set(T::SyncRandomColorGenerators, {Flags::None});
        set(T::SpawnFactionCardAction, {Flags::Server, 4, {{kF, ListKind::F}}});
        set(T::SelectedTurnOrderAction, {Flags::Both, -1, {{kG, ListKind::G}}});
        set(T::SelectEOGOrderAction, {Flags::Server});
        set(T::SelectedEOGOrderAction, {Flags::Both, 3, {{kG, ListKind::G}}});
        set(T::EndMoveDetectAction, {Flags::Server, 2, {{kG, ListKind::G}}});
        set(T::AddActiveDrawsStatusAction, {Flags::Server, 2, {{kG, ListKind::G}}});
        set(T::RFXInterruptionAction, {Flags::Server});
        set(T::ActivatedIRFXAction, {Flags::Both});
        set(T::ChangeRoundEffectModeAction, {Flags::Server, 2, {{kG, ListKind::G}}});
        set(T::AIMovedCardAction, {Flags::Server, 4, {{kG, ListKind::G}}});
        set(T::PhaseStartUIAction, {Flags::Server, -1, {{kG, ListKind::G}}});
        set(T::HideFactionBubble, {Flags::Server});
        set(T::BeginParticleEffects, {Flags::None});
        set(T::EndparticleEffects, {Flags::None});
        set(T::LocalTimerOrder, {Flags::ServerAfter});
        set(T::FactCardOnTop, {Flags::None});
        set(T::GetNextActionFactionCardAction, {Flags::ServerAfter, -1, {{kR, ListKind::R, 3}}});
        return s;
    }();
    return rules[static_cast<size_t>(type)];
}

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

    void ClearFlags(Flags flags) {
        if (flags == Flags::None) return;
        // Only the echo of an own string completes what this client waits for. Against the
        // computer this client is the match's only client: it also sends the computer's strings.
        if (own_ || hub_.OpponentIsAI()) hub_.Echoes().OnOwnEcho(text_);
        if (flags == Flags::Both) SetWaitingForPlayer(false);
    }
    void SetWaitingForPlayer(bool on) { waitingForPlayer_ = on; }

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
        auto& factory = Factories()[static_cast<size_t>(move_.type)];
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
        if (!action) return false;
        action->origin = route.origin;
        Put(*list, std::move(action), route.place);
        return true;
    }

    void Generic(const TypeRule& rule) {
        if (rule.flags != Flags::ServerAfter) ClearFlags(rule.flags);
        bool built = false;
        if (rule.originField < 0) {
            if (!rule.routes.empty()) built = Build(rule.routes.front());
        } else if (auto origin = MoveWire::ParseOrigin(move_[static_cast<size_t>(rule.originField)])) {
            for (const Route& r : rule.routes)
                if (r.origin == *origin) {
                    built = Build(r);
                    break;
                }
        } else {
            Debug::LogWarning("Unknown origin in move: " + text_);
        }
        if (rule.flags == Flags::ServerAfter) ClearFlags(Flags::Server);
        if (rule.stat && (rule.statAlways || built))
            hooks().IncrementMatchStat(*rule.stat, std::string(move_.sender()));
    }

    void CommDrag();
    void CommDragConsequence(const TypeRule& rule);
    void CheckForMoveTriggeredLEC(const TypeRule& rule);
    void ActivatedIRFX();
    void WaitOrBuild(const TypeRule& rule, size_t chooserField);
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
    if (move_.size() > 4 && gm()) {
        int drawPhase = reader_.Int(4);
        if (!reader_.ok()) {
            Debug::LogError("Bad move dropped (" + reader_.error() + "): " + text_);
            return;
        }
        gm()->turnControl->drawPhase = drawPhase;
    }
    Build({kG, ListKind::G});
}

void Dispatch::CommDragConsequence(const TypeRule& rule) {
    if (!own_) return Generic(rule);
    ClearFlags(rule.flags);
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
    ClearFlags(rule.flags);
    auto origin = MoveWire::ParseOrigin(move_[2]);
    if (origin == kG) return void(Build({kG, ListKind::G}));
    if (origin != kF) return;
    if (!own_) return void(Build({kF, ListKind::F}));
    // Own: right behind the card's current step.
    Build({kF, ListKind::F, 0, Place::AfterHead});
}

void Dispatch::WaitOrBuild(const TypeRule& rule, size_t chooserField) {
    ClearFlags(rule.flags);
    if (MoveWire::ParseOrigin(move_[chooserField + 1]) != kG) return;
    if (move_[chooserField] == hub_.LocalPlayerName())
        Build({kG, ListKind::G});
    else
        SetWaitingForPlayer(true);
}

void Dispatch::ActivatedIRFX() {
    ClearFlags(Flags::Both);
    if (MoveWire::ParseOrigin(move_[5]) != kG) return;
    if (move_[2] != "null") return void(Build({kG, ListKind::G}));
    // The interrupter let the moment pass: the skip is noted on the turn's bookkeeping.
    bool oppSkipped = (Turn() == 1 && opponent_) || (GameManager::IsAITurn() && own_);
    if (!oppSkipped || !gm()) return;
    std::string_view moment = move_[7];
    if (moment == "GameEnd") {
        gm()->gameEndTurnControl->opponentSkippedInterrupt = true;
        return;
    }
    // Indexed by the moment's number.
    static constexpr std::string_view kMoments[] = {"TurnStart", "StartingCard", "MovePhaseEnd",
                                                    "FactionPhaseStart", "TurnEnd"};
    for (size_t i = 0; i < std::size(kMoments); ++i)
        if (kMoments[i] == moment) {
            gm()->turnControl->opponentSkippedInterrupt[i] = true;
            return;
        }
    Debug::LogWarning("Unknown interruption moment: " + std::string(moment));
}

void Dispatch::LocalTimer() {
    MoveReader r(move_, own_, opponent_);
    int order = r.Int(2);
    if (!r.ok() || order < 0 || order > static_cast<int>(LocalTimerOrder::SetTimers)) {
        Debug::LogError("Bad timer order dropped: " + text_);
        ClearFlags(Flags::Server);
        return;
    }
    Build({ActionOrigins::localtimer, ListKind::T, 0,
           order == static_cast<int>(LocalTimerOrder::Sync) ? Place::Front : Place::Back});
    hooks().RecordTimerAction(order, std::string(move_[3]));
    ClearFlags(Flags::Server);
}

void Dispatch::FactCardOnTop() {
    // Puts a faction card on top of a deck as it was in a recorded match; the faction decks come
    // with the faction manager's deck filling.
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
    if (!effect) return;
    if (*effect == 5)
        hooks().SetBoardEffectMode(begin ? 5 : 0);
    else if (*effect == 3)
        begin ? hooks().CastSmokeContainer() : hooks().DestroySmokeContainer();
}

void Dispatch::Run() {
    const TypeRule& rule = RuleOf(move_.type);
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
                ClearFlags(rule.flags);
                Build({kG, ListKind::G});
                return;
            }
            return Generic(rule);
        }
        case T::EndTurnAction:
            Generic(rule);
            if (LocalTimerManager::instance && !hub_.OpponentIsAI() && gm() && gm()->IsLocalTurn())
                hooks().RecordTimerAction(static_cast<int>(LocalTimerOrder::StopTimer), "");
            hooks().RecordTurnEnd(Turn());
            return;
        case T::CheckForMoveTriggeredLEC:
            return CheckForMoveTriggeredLEC(rule);
        case T::RemoveFactionCard:
            ClearFlags(rule.flags);
            if (FactionManager::instance && FactionManager::instance->FirstPending())
                Build({kF, ListKind::F});
            return;
        case T::RemoveRECAction: {
            ClearFlags(rule.flags);
            // Goes on the named card's own list for the converted list and round.
            Build({kR, ListKind::R, 4});
            return;
        }
        case T::SyncRandomColorGenerators: {
            auto first = MoveWire::ParseInt(move_[2]);
            auto backwards = MoveWire::ParseBool(move_[3]);
            if (!first || !backwards) {
                Debug::LogError("Bad colour sync dropped: " + text_);
                return;
            }
            hooks().SyncRandomColorGenerators(*first, *backwards);
            return;
        }
        case T::SelectEOGOrderAction:
            return WaitOrBuild(rule, 2);
        case T::RFXInterruptionAction:
            return WaitOrBuild(rule, 2);
        case T::ActivatedIRFXAction:
            return ActivatedIRFX();
        case T::HideFactionBubble: {
            ClearFlags(rule.flags);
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
            return Generic(rule);
    }
}

}  // namespace

// ---- MoveDispatcher

void MoveDispatcher::RegisterFactory(WireType type, Factory factory) {
    if (type < WireType::Count) Factories()[static_cast<size_t>(type)] = std::move(factory);
}
bool MoveDispatcher::HasFactory(WireType type) {
    return type < WireType::Count && static_cast<bool>(Factories()[static_cast<size_t>(type)]);
}
void MoveDispatcher::ClearFactories() {
    for (auto& f : Factories()) f = nullptr;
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
