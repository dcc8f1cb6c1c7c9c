#pragma once
// A list of listeners that a widget invokes (a button's onClick, a toggle's onValueChanged, ...).
#include <functional>
#include <utility>
#include <vector>

namespace kyx {

template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;
    // Returns an id for RemoveListener.
    int AddListener(Listener f) {
        listeners_.emplace_back(++nextId_, std::move(f));
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        // Listeners may add or remove listeners: call a copy.
        auto copy = listeners_;
        for (auto& [id, f] : copy)
            if (f) f(args...);
    }

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace kyx
