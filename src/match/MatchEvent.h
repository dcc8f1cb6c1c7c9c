#pragma once
// A multicast event: handlers are added and removed by id and run synchronously when raised.

#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class MatchEvent {
  public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    // A handler may add or remove handlers; the pass runs over the list as it was.
    void Raise(Args... args) const {
        if (handlers_.empty()) return;
        auto copy = handlers_;
        for (auto& entry : copy) entry.second(args...);
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};
