#pragma once
// The strings this client sent and whose echo has not come back yet. A request waits for the
// echo of its own text: an echo completes the oldest outstanding entry with identical text, so an
// unrelated flag-clearing echo cannot release the wrong request.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

class ServerEchoes {
  public:
    using Ticket = uint64_t;

    Ticket Expect(std::string text) {
        outstanding_.push_back({++lastTicket_, std::move(text)});
        return lastTicket_;
    }
    // An own string came back; false when nothing outstanding matched.
    bool OnOwnEcho(std::string_view text) {
        for (auto it = outstanding_.begin(); it != outstanding_.end(); ++it) {
            if (it->text == text) {
                outstanding_.erase(it);
                return true;
            }
        }
        return false;
    }
    bool IsOutstanding(Ticket ticket) const {
        for (const auto& entry : outstanding_)
            if (entry.ticket == ticket) return true;
        return false;
    }
    bool Any() const { return !outstanding_.empty(); }
    size_t Count() const { return outstanding_.size(); }
    // The match state is cleaned (end of match, room change, lost link): nothing waits any more.
    void Clear() { outstanding_.clear(); }

  private:
    struct Entry {
        Ticket ticket;
        std::string text;
    };
    std::deque<Entry> outstanding_;
    Ticket lastTicket_ = 0;
};
