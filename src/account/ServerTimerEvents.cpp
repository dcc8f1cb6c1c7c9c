/*
 * Turns the server's clock events into calls on the match scene's TimerManager. Install puts a
 * handler in front of the link's laterEvent hook; it takes the five clock events and passes other
 * names to the hook that was there before. Arguments are checked first, and a malformed event is
 * logged and dropped without touching the timer.
 */
#include "src/account/ServerTimerEvents.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "src/account/NetworkManager.h"
#include "src/match/TimerManager.h"

namespace kyx {

namespace {

using Json = nlohmann::ordered_json;

// Null for a missing argument or when args is no array; the callers test for it.
const Json* Arg(const Json& args, size_t i) {
    return args.is_array() && args.size() > i ? &args[i] : nullptr;
}

// Whole seconds within a day; anything else is not a clock reading.
bool Seconds(const Json* value, int& out) {
    // Both 30.5 and "30" are refused, and out keeps its value on failure.
    if (!value || !value->is_number_integer()) return false;
    // Read in 64 bits so that the range is checked before narrowing to int: 86400 passes, 86401
    // does not.
    const auto n = value->get<int64_t>();
    if (n < -1 || n > 86400) return false;
    out = static_cast<int>(n);
    return true;
}

void OnTimerEvent(const std::string& event, const Json& args) {
    TimerManager* timer = TimerManager::instance;
    if (!timer) return;
    int a = 0, b = 0;
    if (event == "timeStart") {
        timer->SetTimer(TimerManager::kRoundSeconds);
    } else if (event == "timeOut") {
        timer->TimeOut();
    } else if (event == "remainingTime") {
        if (!Seconds(Arg(args, 0), a)) return Debug::LogError("\"remainingTime\" without seconds; dropped");
        timer->TimerPause(a);
    } else if (event == "remainingBankTime") {
        // Both banks must be readable before the timer is called, so one is never updated without
        // the other.
        if (!Seconds(Arg(args, 0), a) || !Seconds(Arg(args, 1), b))
            return Debug::LogError("\"remainingBankTime\" without both banks; dropped");
        timer->TimeBankPause(a, b);
    } else if (event == "timeBankOut") {
        const Json* name = Arg(args, 0);
        if (!name || !name->is_string()) return Debug::LogError("\"timeBankOut\" without a name; dropped");
        Debug::Log("Se acabo el tiempo en el TimeBank de " + name->get<std::string>());
        timer->TimeBankOut(name->get<std::string>());
    }
}

}  // namespace

void ServerTimerEvents::Install(NetworkManager& link) {
    // Copied before the hook is replaced, so that the chain continues with the earlier handler.
    auto earlier = link.hooks.laterEvent;
    link.hooks.laterEvent = [earlier](const std::string& event, const Json& args) {
        for (const char* e : {"timeStart", "timeOut", "remainingTime", "remainingBankTime", "timeBankOut"})
            if (event == e) return OnTimerEvent(event, args);
        if (earlier) earlier(event, args);
    };
}

}  // namespace kyx
