#pragma once
// The chat's input field: while the player types, the chat keeps its newest bubble in view, and
// Return raises pressedEnter (bound to the send). The chat would rise above an on-screen keyboard;
// a desktop client types on its own keyboard, so it stays where it is.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

namespace kyx {

class InputField;
class RectTransform;
class ScrollRect;

class ChatField : public Component {
  public:
    // How far the chat rises while the field is edited: the on-screen keyboard's height, and none
    // without one.
    static constexpr float kKeyboardOffset = 0;

    UIEvent<> pressedEnter;
    RectTransform* chatPanel = nullptr;
    RectTransform* viewportRect = nullptr;
    RectTransform* chatLayout = nullptr;
    ScrollRect* chatScroll = nullptr;
    InputField* inputField = nullptr;

    // Makes the field the selected object, so the player types into it.
    void FocusThisItem();
    // The field is being edited: focused, or it took Return this frame (which ends its edit).
    bool Editing() const;

    void Start() override;
    void Update() override;

  private:
    bool Selected() const;
    Vector2 chatRest_;
    float viewportRest_ = 0;
};

}  // namespace kyx
