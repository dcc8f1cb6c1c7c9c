#pragma once
// The one shape of a table of incoming socket events: an entry per event, its name and the member
// of the table's owner that handles it. The server link registers its table's events with the
// socket (a null member marks an event it passes on); the social link looks events up in its own.
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kyx {

template <class Owner>
struct EventEntry {
    const char* event;
    void (Owner::*handler)(const nlohmann::ordered_json& args);
};

template <class Owner>
using EventTable = std::vector<EventEntry<Owner>>;

// Runs on owner the member the table names for the event; false when it names none.
template <class Owner>
bool Dispatch(const EventTable<Owner>& table, Owner& owner, std::string_view event,
              const nlohmann::ordered_json& args) {
    for (const EventEntry<Owner>& entry : table)
        if (entry.handler && event == entry.event) {
            (owner.*entry.handler)(args);
            return true;
        }
    return false;
}

}  // namespace kyx
