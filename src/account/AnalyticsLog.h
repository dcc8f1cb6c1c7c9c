#pragma once
// Analytics events of the account flows: appended as JSON lines to "analytics.jsonl" in the
// persistent data folder (nothing leaves the machine) and kept in memory for the current run.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kyx {

class AnalyticsLog {
  public:
    using Value = std::variant<double, std::string>;
    using Data = std::vector<std::pair<std::string, Value>>;
    struct Event {
        std::string name;
        Data data;
    };

    static void Record(const std::string& name, const Data& data);
    // The platform's standard sign-up event.
    static void SignUp(double secondsSinceStart, const std::string& method);
    static const std::vector<Event>& Recorded() { return recorded_; }
    static void Clear() { recorded_.clear(); }

  private:
    static inline std::vector<Event> recorded_;
};

}  // namespace kyx
