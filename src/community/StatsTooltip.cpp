/*
 * Opens, places, fills and closes a small statistic box. A release on a StatsToolTipSpawner makes
 * the tooltip, and Initialize then places it by the tracked rectangle and writes its two texts
 * from the profile of the nearest ProfileSection above it. Update destroys it at a later press.
 * Spawner and tooltip point at each other, so each clears the other's pointer when it goes.
 */
#include "src/community/StatsTooltip.h"

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/community/GetDataToUI.h"
#include "src/community/ProfileSection.h"

namespace kyx {

namespace {

// The binders' faction names, by faction number.
constexpr const char* kFactionKeys[4] = {"veravudare", "razorcorp", "shadowcell", "dawnlight"};

// Where a rectangle's pivot is, in canvas units.
Vector2 PivotOnCanvas(const RectTransform& r) {
    // The pivot is a fraction of the size: x 100, width 40 and pivot 0.5 give 120.
    const Rect c = r.CanvasRect();
    return {c.x + r.pivot.x * c.width, c.y + r.pivot.y * c.height};
}

bool WhollyOnScreen(const RectTransform& r) {
    Canvas* canvas = r.canvas();
    if (!canvas) return true;
    const Vector2 screen = canvas->canvasSize();
    const Rect c = r.CanvasRect();
    return c.x >= 0 && c.y >= 0 && c.x + c.width <= screen.x && c.y + c.height <= screen.y;
}

// The nearest section decides: if it has no profile loaded, the search ends with null. The result
// points into that section's own profile, so use it at once and don't keep it.
const KyxProfile* ProfileAbove(const GameObject& o) {
    for (GameObject* up = o.parent(); up; up = up->parent())
        if (auto* section = up->GetComponent<ProfileSection>())
            return section->loadedProfile ? &*section->loadedProfile : nullptr;
    return nullptr;
}

}  // namespace

std::string StatsTooltipText(const KyxProfile& profile, Factions faction, const std::string& statToTrack,
                             bool ranked) {
    // The binders' words: "win", "lose", "tie", "games", "winrate".
    std::string stat;
    if (statToTrack == "games" || statToTrack == "winrate") stat = statToTrack;
    if (statToTrack == "wins") stat = "win";
    if (statToTrack == "losses") stat = "lose";
    if (statToTrack == "ties") stat = "tie";
    const auto f = static_cast<size_t>(faction);
    // The bound protects the table below; a negative faction turns into a huge size_t and is
    // caught too.
    if (stat.empty() || f >= 4) return {};
    // "wins", ranked, faction number 1 asks for "win_ranked_razorcorp".
    return GetDataToUI::StatisticText(stat + (ranked ? "_ranked_" : "_casual_") + kFactionKeys[f], profile);
}

void StatsTooltip::Initialize(Factions faction, const std::string& statToTrack, RectTransform* tracked) {
    objectToTrack = tracked;
    if (!myTransform) myTransform = RectTransform::Of(&gameObject());
    openedFrame_ = Time::frameCount();
    CheckBestPosition();
    LoadStats(faction, statToTrack);
}

void StatsTooltip::CheckBestPosition() {
    if (!objectToTrack || !myTransform) return;
    offset = {0, 65};
    RectTransform* parent = myTransform->parentRect();
    const Vector2 scale = parent ? parent->CanvasScale() : Vector2{1, 1};
    auto placeAtTracked = [&] {
        // The distance is in canvas units but anchoredPosition counts in the parent's, hence the
        // division: 30 canvas units at scale 1.5 move it by 20.
        const Vector2 d = PivotOnCanvas(*objectToTrack) - PivotOnCanvas(*myTransform);
        myTransform->anchoredPosition =
            myTransform->anchoredPosition +
            Vector2{scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0};
    };
    auto pointArrow = [&](float height, float flip) {
        if (!arrow) return;
        arrow->anchoredPosition.y = height;
        arrow->transform().localScale = {1, flip, 1};
    };
    placeAtTracked();
    myTransform->anchoredPosition = myTransform->anchoredPosition - offset;
    pointArrow(30, 1);
    if (WhollyOnScreen(*myTransform)) return;
    // Below did not fit, so go above. placeAtTracked measures from the present position and thus
    // takes back the first offset before the second is added. This place is not checked against
    // the screen.
    placeAtTracked();
    myTransform->anchoredPosition = myTransform->anchoredPosition + offset;
    pointArrow(-30, -1);
}

void StatsTooltip::LoadStats(Factions faction, const std::string& statToTrack) {
    Color colour = alphaColor;
    if (faction == Factions::razorcorp) colour = razorColor;
    if (faction == Factions::shadowcell) colour = shadowColor;
    if (faction == Factions::dawnlight) colour = dawnColor;
    for (Text* text : {casualTXT, rankedTXT})
        if (text) text->color = colour;
    const KyxProfile* profile = ProfileAbove(gameObject());
    if (!profile) return;
    const std::string casual = StatsTooltipText(*profile, faction, statToTrack, false);
    const std::string ranked = StatsTooltipText(*profile, faction, statToTrack, true);
    // Another word keeps the template's texts.
    if (casual.empty()) return;
    if (casualTXT) casualTXT->text = casual;
    if (rankedTXT) rankedTXT->text = ranked;
}

bool StatsTooltip::PressedSinceOpened() const {
    if (Time::frameCount() == openedFrame_) return false;
    EventSystem* events = EventSystem::current();
    return events && (events->GetMouseButtonDown(0) || events->touchBeganThisFrame());
}

void StatsTooltip::Update() {
    if (PressedSinceOpened()) GameObject::Destroy(&gameObject());
}

void StatsTooltip::OnDestroy() {
    if (spawner && spawner->toolTip == this) spawner->toolTip = nullptr;
}

void StatsToolTipSpawner::OnPointerUp(PointerEventData&) {
    // A quick tap presses and releases within one frame: the tooltip that press closes goes now, so
    // the release opens the next one.
    if (toolTip && (toolTip->gameObject().destroyed() || toolTip->PressedSinceOpened())) {
        // Both links are cut before the next tooltip is made, so the old one's OnDestroy, should
        // it run later, finds no spawner and leaves the new pointer alone.
        GameObject::Destroy(&toolTip->gameObject());
        toolTip->spawner = nullptr;
        toolTip = nullptr;
    }
    // A tooltip that is still open keeps a second one from being made.
    if (toolTip || !toolTipTemplate || !spawnPivot) return;
    toolTip = toolTipTemplate(spawnPivot);
    if (!toolTip) return;
    toolTip->spawner = this;
    toolTip->Initialize(faction, statToTrack, RectTransform::Of(&gameObject()));
}

void StatsToolTipSpawner::OnDestroy() {
    if (toolTip) toolTip->spawner = nullptr;
}

}  // namespace kyx
