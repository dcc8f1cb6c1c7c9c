#pragma once
// Small components that adapt a screen's layout to the device: by the main camera's aspect ratio,
// Tab navigation between input fields, the scroll behaviour, and a layout rebuild when shown.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {

class EventSystem;

// The main camera's width / height; none without a main camera.
std::optional<float> MainCameraAspect();

class CanvasScalerFixer : public Component {
  public:
    Vector2 r4a3;
    Vector2 r16a9;
    Vector2 rMore16a9;
    void Start() override;
};

class FixPivotAspectRatio : public Component {
  public:
    Vector2 pivot16a9;
    Vector2 pivot16a10;
    Vector2 pivotDefault;
    void Start() override;
};

class FixNavigation : public Component {
  public:
    struct NavigationObject {
        std::string objectName;
        GameObject* nextObject = nullptr;
    };
    std::vector<NavigationObject> navObjects;
    static inline EventSystem* system = nullptr;  // the UI event system, remembered at start

    void Start() override;
    void Update() override;
};

class FixScrollPlatform : public Component {
  public:
    void Start() override;
};

class FixContentSizeFitter : public Component {
  public:
    void OnEnable() override;
};

}  // namespace kyx
