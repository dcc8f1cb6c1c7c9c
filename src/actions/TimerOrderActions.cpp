/*
 * Carries the match clocks' orders from one client to both. A request puts an order, its data and
 * the local name on the wire; the record at the end rebuilds that string into an action, which
 * splits the data on commas, waits one tick and then calls the local timer manager. Sender and
 * receiver run the same CarryOut, so the cases that differ by side compare the sender's name and
 * the player on turn. The last function fills the timer services with makers, so the clocks can
 * send orders and end the match through them.
 */
#include "src/actions/TimerOrderActions.h"

#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "src/actions/EndMatchActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveType.h"
#include "src/actions/MoveEncoders.h"
#include "src/actions/TurnActionHooks.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"

using kyx::Debug;

namespace {

// The table is indexed by the order's numeric value, so it must keep the enum's sequence; a value
// past its end gives "Unknown" instead of reading outside the array.
const char* OrderName(LocalTimerOrder order) {
    static const char* const names[] = {"StartTimer",  "StopTimer",        "ResumeTimer",     "StartTimeBank",
                                        "TimeBankOut", "StartBubbleTimer", "StopBubbleTimer", "Overtime",
                                        "Sync",        "ReSync",           "CheckAndSync",    "CheckStatus",
                                        "SetTimers"};
    const auto i = static_cast<size_t>(order);
    return i < std::size(names) ? names[i] : "Unknown";
}

// Accepts the text only when all of it is one int: "45" gives 45, while "", "45s", " 45" and a
// number too large for int give nullopt.
std::optional<int> Integer(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Keeps empty parts, so positions stay fixed: "30,12" gives two parts, "30," gives "30" and "".
// Empty text gives one empty part, not an empty list, which is why HasData also tests the
// contents.
std::vector<std::string> SplitOnComma(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

RequestLocalTimerOrder::RequestLocalTimerOrder(LocalTimerOrder order, std::string data, std::string cardID)
    : order(order), data(std::move(data)), cardID(std::move(cardID)) {
    origin = ActionOrigins::localtimer;
    // The queue it sits on is fixed; a round-effect moment must not take it for one of its own.
    originAssigned = true;
}

bool RequestLocalTimerOrder::ShouldSend() {
    return !LocalTimerManager::ClocksOff();
}

std::string RequestLocalTimerOrder::BuildWireString() {
    // A cardID of a single space goes out as an empty field, the same as the constructor's
    // default.
    const std::string card = cardID == " " ? "" : cardID;
    return MoveWire::LocalTimerOrderMove(HubLocalName(), order, data, card);
}

// dataSize is read from this->data because the parameter of the same name has already been moved
// from. It relies on data being declared before dataSize, since members initialise in declaration
// order.
LocalTimerOrderAction::LocalTimerOrderAction(LocalTimerOrder order, std::vector<std::string> data,
                                             std::string senderName)
    : order(order), data(std::move(data)), dataSize(this->data.size()), senderName(std::move(senderName)) {
    origin = ActionOrigins::localtimer;
    originAssigned = true;
}

bool LocalTimerOrderAction::FromLocalPlayer() const {
    return senderName == HubLocalName();
}

// Guards the indexing in CarryOut: data[i] may be read only for i below the count that passed
// here. It checks presence, not form; numbers are parsed afterwards.
bool LocalTimerOrderAction::HasData(size_t elements) const {
    if (dataSize < elements) return false;
    for (size_t i = 0; i < elements; ++i)
        if (data[i].empty()) return false;
    return true;
}

void LocalTimerOrderAction::InvalidData() const {
    Debug::LogError(std::string(OrderName(order)) + " Order Couldn't Execute... Reason: Invalid Data");
    if (dataSize == 0) return Debug::LogError("Data array lenght is ZERO");
    std::string all;
    for (const auto& d : data) all += d + " - ";
    Debug::LogError("Data: " + all);
}

void LocalTimerOrderAction::CustomUpdate() {
    if (!inProcess) {
        // With the clocks off, the order is dropped on its first tick without effect. Otherwise
        // that tick only marks it, and the next one carries it out and removes it, whatever
        // CarryOut decided.
        if (LocalTimerManager::ClocksOff()) return RemoveActionFromList();
        inProcess = true;
        return;
    }
    CarryOut();
    RemoveActionFromList();
}

void LocalTimerOrderAction::CarryOut() {
    LocalTimerManager* timer = LocalTimerManager::instance;
    GameManager* gm = GameManager::instance;
    MatchHub* hub = MatchHub::Get();
    if (!timer) return Debug::LogError("Order Couldn't Execute... Reason: Local Timer Manager is NULL!");
    auto number = [this](size_t i) { return Integer(data[i]); };
    switch (order) {
        case LocalTimerOrder::StartTimer:
            // The starter's name is what StopTimer checks below. In overtime the earlier name is
            // kept, so a start sent then does not change whose stop is accepted.
            if (!timer->inOverTime) timer->startedBy = senderName;
            return timer->StartTimer();
        case LocalTimerOrder::StopTimer:
            // The end of a turn and the next turn's start are sent by different players and may
            // reach the server in either order; a late stop must not halt the new turn's clock.
            if (!timer->startedBy.empty() && senderName != timer->startedBy)
                return Debug::Log("StopTimer from " + senderName +
                                  ", whose turn clock no longer runs; ignored");
            return timer->StopTimer();
        case LocalTimerOrder::ResumeTimer:
            return timer->ResumeTimer();
        case LocalTimerOrder::StartTimeBank:
            if (!HasData(1)) return InvalidData();
            // The text is compared exactly: "True" reports the bubble timer as run out, "False"
            // starts the bank of the player on turn, and other text does nothing.
            if (data[0] == "True")
                timer->BubbleTimerOut();
            else if (data[0] == "False" && gm)
                timer->StartTimerBank(gm->turn);
            return;
        case LocalTimerOrder::TimeBankOut: {
            if (!HasData(1)) return InvalidData();
            // Only the player on turn counts a bank down to its end; a bank-out from the other
            // side would end the match on a clock that player does not keep.
            if (!gm || FromLocalPlayer() != gm->IsLocalTurn())
                return Debug::LogError("TimeBankOut from " + senderName + ", whose turn it is not; ignored");
            // The clock stops before the number is parsed, so an unreadable number still leaves it
            // stopped, but no bank-out follows.
            timer->StopTimer();
            const std::optional<int> n = number(0);
            if (!n) return;
            // The number is written from the sender's side, so the two clients translate it
            // oppositely. If the local player sends 1, this client calls TimerBankOut(0) and the
            // other calls TimerBankOut(1); with 2 the arguments swap. Other numbers only stop the
            // clock.
            if (!FromLocalPlayer()) {
                if (*n == 1) timer->TimerBankOut(1);
                if (*n == 2) timer->TimerBankOut(0);
            } else {
                if (*n == 2) timer->TimerBankOut(1);
                if (*n == 1) timer->TimerBankOut(0);
            }
            return;
        }
        case LocalTimerOrder::StartBubbleTimer:
            return timer->StartBubbleTimer();
        case LocalTimerOrder::StopBubbleTimer:
            if (!HasData(2)) return InvalidData();
            return timer->StopBubbleTimer(data[0], data[1]);
        case LocalTimerOrder::Overtime:
            timer->inOverTime = true;
            return;
        case LocalTimerOrder::Sync: {
            if (!HasData(2)) return InvalidData();
            // Values flow one way: the client off turn takes them from the other player. The
            // sender's own echo is ignored, so it does not overwrite the clock it was read from.
            if (!hub || !gm || gm->IsLocalTurn() || FromLocalPlayer()) return;
            const std::optional<int> round = number(0), bank = number(1);
            if (!round || !bank) return InvalidData();
            return timer->SyncTimers(*round, *bank);
        }
        case LocalTimerOrder::ReSync:
            Debug::Log("Opponent Timer Desync, Sending Timer info to resync");
            return timer->SendSyncTimer();
        case LocalTimerOrder::CheckAndSync: {
            if (!HasData(1)) return InvalidData();
            // Only the client off turn compares the status, so the player on turn, who sends this
            // order in answer to CheckStatus, passes over the echo of the answer.
            if (!gm || gm->IsLocalTurn()) return;
            const std::optional<int> status = number(0);
            if (!status) return InvalidData();
            Debug::Log("Checking Timer Status");
            return timer->CheckTimerStatus(*status);
        }
        case LocalTimerOrder::CheckStatus:
            if (!hub || !gm || !gm->IsLocalTurn() || FromLocalPlayer()) return;
            Debug::Log("Timer status asked by " + senderName + " of " + hub->LocalPlayerName() + ", turn " +
                       std::to_string(gm->turn) + ", status " +
                       std::to_string(static_cast<int>(timer->timerStatus)));
            // The status travels as the enum's number, which the asking client parses back in
            // CheckAndSync above.
            return LocalTimerManager::SendOrder(LocalTimerOrder::CheckAndSync,
                                                std::to_string(static_cast<int>(timer->timerStatus)));
        case LocalTimerOrder::SetTimers: {
            if (!HasData(1)) return InvalidData();
            const std::optional<int> seconds = number(0);
            if (!seconds) return InvalidData();
            return timer->SetTimer(*seconds);
        }
    }
}

using T = WireType;

// The records of this family's move types.
constexpr MoveType kMoveTypes[] = {
    {T::LocalTimerOrder,
     "LocalTimerOrder",
     4,
     {MoveEcho::ServerAfter},
     [](MoveReader& r) -> ActionPtr {
         // The upper bound is the last order, so an order added after SetTimers needs this limit,
         // the name table and the switch in CarryOut extended together.
         const auto order = r.Number<LocalTimerOrder>(2, 0, static_cast<int>(LocalTimerOrder::SetTimers));
         const std::string data = r.Text(3);
         if (!r.ok()) return nullptr;
         return std::make_shared<LocalTimerOrderAction>(order, SplitOnComma(data), std::string(r.sender()));
     }},
};

std::span<const MoveType> TimerOrderMoveTypes() {
    return kMoveTypes;
}

void RegisterTimerOrderFactories() {
    TimerServices& services = TimerServices::Get();
    // The services build requests, not actions: an order started here also takes effect locally
    // only when its echo comes back.
    services.orderRequest = [](LocalTimerOrder order, const std::string& data) {
        return std::make_shared<RequestLocalTimerOrder>(order, data);
    };
    services.endMatchOnTime = [](GameResults result) { return std::make_shared<EndMatchTimeAction>(result); };
    services.sendMessage = [](const std::string& text) {
        MatchHooks::Get().ShowLocalMessage(text);
        // A message waits for no echo.
        if (MatchHub* hub = MatchHub::Get())
            hub->SendAction(MoveWire::InGameMessage(hub->LocalPlayerName(), text));
    };
    services.showEndOfMatch = [](GameResults result) {
        TurnActionHooks::Get().StartEndGamePresentation(result);
    };
}
