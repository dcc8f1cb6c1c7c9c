/*
 * Appends account events to an in-memory list and then, when an engine with a data folder exists,
 * to a file, one JSON object per line; SignUp is only a preset that goes through Record.
 */
#include "src/account/AnalyticsLog.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace kyx {

void AnalyticsLog::Record(const std::string& name, const Data& data) {
    recorded_.push_back({name, data});
    Engine* engine = Engine::Current();
    if (!engine || engine->persistentDataPath().empty()) return;
    // Ordered, so that "event" stays first and the data keep their order.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = name;
    for (const auto& [key, value] : data) std::visit([&, k = key](const auto& v) { line[k] = v; }, value);
    std::ofstream out(engine->persistentDataPath() + "/analytics.jsonl", std::ios::app);
    out << line.dump() << '\n';
}

void AnalyticsLog::SignUp(double secondsSinceStart, const std::string& method) {
    Record("sign_up", {{"authorizationNetwork", std::string("internal")},
                       {"secondsSinceStart", secondsSinceStart},
                       {"signupMethod", method}});
}

}  // namespace kyx
