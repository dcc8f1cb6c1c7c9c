/*
 * Moves a level between 0 and 1 by frame time and blends two colours with it. The text entry's
 * level follows the event system's selection, which the pointer handlers set and clear, or
 * isCurrentArea; the image's follows mouseOver.
 */
#include "src/presentation/kit/Highlights.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"

void HighLightText::Start() {
    if (!title) title = gameObject().GetComponentInChildren<kyx::Text>();
    isSelected = false;
}

void HighLightText::OnPointerEnter(kyx::PointerEventData&) {
    if (auto* events = kyx::EventSystem::current()) events->SetSelectedGameObject(&gameObject());
}

// Clears the selection only while it is still this object, so an entry selected meanwhile keeps
// it.
void HighLightText::OnPointerExit(kyx::PointerEventData&) {
    auto* events = kyx::EventSystem::current();
    if (events && events->currentSelectedGameObject() == &gameObject())
        events->SetSelectedGameObject(nullptr);
}

void HighLightText::Update() {
    // The full change takes 1/7 s, about 0.14 s.
    const float step = 7 * static_cast<float>(kyx::Time::deltaTime());
    const float before = _color;
    _color = std::clamp(isSelected || isCurrentArea ? _color + step : _color - step, 0.f, 1.f);
    if (_color != before && title) title->color = kyx::Color::Lerp(colorNormal, colorHighlight, _color);
}

void MouseOverHighLight::Start() {
    // Taken once; Update writes the image's colour every frame, so a colour set elsewhere later is
    // overwritten.
    if (targetGraphic) normalColor = targetGraphic->color;
}

void MouseOverHighLight::Update() {
    const float step = changeSpeed * static_cast<float>(kyx::Time::deltaTime());
    if (mouseOver && t < 1) t += step;
    if (!mouseOver && t > 0) t -= step;
    t = std::clamp(t, 0.f, 1.f);
    if (targetGraphic) targetGraphic->color = kyx::Color::Lerp(normalColor, highlightedColor, t);
}
