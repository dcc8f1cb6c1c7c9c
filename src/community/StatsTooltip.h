#pragma once
// The profile screen's statistic tooltip: a tap on a faction's statistic opens a small box with that
// statistic split into casual and ranked, below the statistic or above it when below would leave
// the screen. It closes at the next press anywhere.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"
#include "src/match/MatchTypes.h"

namespace kyx {

class RectTransform;
class StatsToolTipSpawner;
class Text;
struct KyxProfile;

class StatsTooltip : public Component {
  public:
    RectTransform* objectToTrack = nullptr;
    RectTransform* myTransform = nullptr;
    RectTransform* arrow = nullptr;
    Text* casualTXT = nullptr;
    Text* rankedTXT = nullptr;
    Color alphaColor, razorColor, dawnColor, shadowColor;
    Vector2 offset;
    // The spawner that opened it; told when the tooltip goes.
    StatsToolTipSpawner* spawner = nullptr;

    void Initialize(Factions faction, const std::string& statToTrack, RectTransform* tracked);
    void CheckBestPosition();
    void LoadStats(Factions faction, const std::string& statToTrack);
    // The primary button or a touch went down in a frame after the one that opened it.
    bool PressedSinceOpened() const;
    void Update() override;
    void OnDestroy() override;

  private:
    // A press in the frame that opened it is the press whose release opened it.
    int64_t openedFrame_ = -1;
};

// The casual and ranked text of a statistic ("games", "winrate", "wins", "losses" or "ties") of a
// faction; empty for another word.
std::string StatsTooltipText(const KyxProfile& profile, Factions faction, const std::string& statToTrack,
                             bool ranked);

class StatsToolTipSpawner : public Component,
                            public IPointerEnterHandler,
                            public IPointerExitHandler,
                            public IPointerDownHandler,
                            public IPointerUpHandler {
  public:
    Factions faction = Factions::alphaguard;
    std::string statToTrack;
    // Makes a tooltip under the pivot.
    std::function<StatsTooltip*(GameObject*)> toolTipTemplate;
    GameObject* spawnPivot = nullptr;
    StatsTooltip* toolTip = nullptr;

    void OnPointerEnter(PointerEventData&) override {}
    void OnPointerExit(PointerEventData&) override {}
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override;
    void OnDestroy() override;
};

}  // namespace kyx
