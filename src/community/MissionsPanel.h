#pragma once
// The missions side panel and the button that opens it.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {

class Image;
class MissionsManager;

// Gives the manager its scene objects: the side panel, the row template, the time-left label,
// the no-missions notice and the completion notice.
void BuildMissionsPanel(MissionsManager& manager);

class MissionsButton : public Component {
  public:
    Color notificationColor{1, 0.8f, 0, 1};
    Image* relatedImage = nullptr;
    bool onRecordMatch = false;  // a replay: the button stays grey and opens nothing

    void Start() override;
    void SetNotificationColor();
    void OpenMissions();
};

}  // namespace kyx
