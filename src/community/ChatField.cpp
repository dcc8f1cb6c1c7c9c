/*
 * Tracks whether the chat's input is being edited and adjusts the chat around it every frame.
 * Start records the resting layout, and Update derives positions from it, scrolls to the newest
 * bubble and raises pressedEnter.
 */
#include "src/community/ChatField.h"

#include "engine/input/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace kyx {

void ChatField::Start() {
    if (!inputField) inputField = gameObject().GetComponent<InputField>();
    if (chatPanel) chatRest_ = chatPanel->anchoredPosition;
    // Update writes rest plus lift and does not add to the current value, so the lift cannot pile
    // up: with a lift of 300, a rest of 20 stays at 320.
    if (viewportRect) viewportRest_ = viewportRect->offsetMax().y;
}

bool ChatField::Selected() const {
    EventSystem* events = EventSystem::current();
    return inputField && events && events->currentSelectedGameObject() == &inputField->gameObject();
}

bool ChatField::Editing() const {
    if (!inputField) return false;
    const bool returned = Input::GetKeyDown(Keys::Return) || Input::GetKeyDown(Keys::KeypadEnter);
    return inputField->isFocused() || (returned && Selected());
}

void ChatField::FocusThisItem() {
    if (!inputField) return;
    if (EventSystem* events = EventSystem::current())
        events->SetSelectedGameObject(&inputField->gameObject());
    inputField->ActivateInputField();
}

void ChatField::Update() {
    const bool editing = Editing();
    const float lift = editing ? kKeyboardOffset : 0;
    if (viewportRect) viewportRect->SetOffsetMax({viewportRect->offsetMax().x, viewportRest_ - lift});
    if (chatPanel) chatPanel->anchoredPosition = {chatRest_.x, chatRest_.y + lift};
    if (editing) {
        if (chatScroll) chatScroll->SetVerticalNormalizedPosition(0);
        const bool returned = Input::GetKeyDown(Keys::Return) || Input::GetKeyDown(Keys::KeypadEnter);
        // The selection test keeps a Return meant for another object from sending.
        if (returned && Selected()) pressedEnter.Invoke();
    }
    if (chatLayout) LayoutRebuilder::ForceRebuildLayoutImmediate(chatLayout);
}

}  // namespace kyx
