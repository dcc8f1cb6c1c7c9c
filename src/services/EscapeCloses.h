#pragma once
// Escape closes the panel opened last: each panel that Escape may close carries one of these, with
// how to tell it open and how to close it. A dialog open above takes the key itself (DialogKeys).
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"

namespace kyx {

class Button;

class EscapeCloses : public Component {
  public:
    std::function<bool()> isOpen;  // unset: open while the object is active
    std::function<void()> close;

    void Update() override;
    void OnDisable() override { wasOpen_ = false; }
    bool Open() const { return isOpen ? isOpen() : true; }
    // Escape presses the panel's own close or back button while it shows and takes clicks; gives
    // the button.
    static Button* PressOnEscape(Button* button);
    // The open panel opened last, in any loaded scene; null when none is open.
    static EscapeCloses* Top();

  private:
    bool wasOpen_ = false;
    int64_t openedAt_ = 0;                 // the frame it was seen opening
    static inline int64_t closedAt_ = -1;  // the frame whose Escape closed a panel
};

}  // namespace kyx
