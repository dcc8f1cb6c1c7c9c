/*
 * Builds the zoom of the match camera and its button panel. CreateBoardZoom hangs the camera under
 * a rig and the rig under a push object, so the offsets of both add up, then works out the three
 * levels from the board's card positions. A click on a button goes to
 * ZoomController::ChangeZoomLevel, and the controller moves the marker through its indicator
 * callback. The levels are computed once from the camera's position at the call, so the camera and
 * the board must be in place by then.
 */
#include "src/presentation/match/BoardZoomControls.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/match/CardManager.h"
#include "src/menus/Widgets.h"
#include "src/presentation/kit/ObjectMovement.h"
#include "src/presentation/effects/CameraEffects.h"
#include "src/services/audio/ButtonClickSound.h"
#include "src/services/localization/LocalizedText.h"

using namespace kyx;

namespace {

// Level 0 is the whole table; 1 and 2 come closer, a little lower so the local hand stays near.
constexpr float kFieldOfView[3] = {58, 50, 42};
constexpr float kRigY[3] = {0, -1, -2};
// While a card is shown big the camera comes this far toward the table (of 50: the view narrows
// by an eighth).
constexpr Vector3 kPushIn{0, 0, 6};

// The panel right of the table under the options button; it slides out to the right when hidden.
constexpr Vector2 kShown{-16, -100}, kHidden{100, -100};
constexpr float kButtonStep = 42;

// Moves each card position about the lowered centre. With a camera at (0, 2), level 2 and, say, a
// scale of 0.75, the centre is (0, 0) and a card at (10, 12) goes to (7.5, 7.5). The z is kept.
Zoom Level(size_t level, Vector3 cameraAt, const CardManager& board) {
    Zoom zoom;
    zoom.cameraPosition = {0, kRigY[level], 0};
    zoom.cameraFOV = kFieldOfView[level];
    // A shown card keeps its place on screen: its offset from the view's centre narrows with it.
    const float scale = OrthographicScaleForFieldOfView(zoom.cameraFOV);
    const Vector2 centre{cameraAt.x, cameraAt.y + kRigY[level]};
    auto place = [&](Vector3 p) {
        return Vector3{centre.x + (p.x - cameraAt.x) * scale, centre.y + (p.y - cameraAt.y) * scale, p.z};
    };
    zoom.frontCardPosition = place(board.frontPosition);
    zoom.showCardPosition = place(board.showPosition);
    zoom.showCardRightPosition = place(board.showRightPosition);
    return zoom;
}

void CreatePanel(ZoomController& zoom) {
    Canvas* canvas = UIFactory::CreateCanvas("ZoomCanvas", {1280, 720}, 11);
    // Placed by its right edge: at x 100 and 70 wide, the panel's left edge is 30 units beyond the
    // canvas, so it starts fully out of sight.
    Image* panel = UIFactory::CreateImage(&canvas->gameObject(), "ZoomPanel", {0.1f, 0.11f, 0.15f, 0.85f},
                                          {{1, 1}, kHidden, {70, 164}, {1, 1}});
    auto* slide = panel->gameObject().AddComponent<HideableCanvas>();
    slide->showingPosition = kShown;
    slide->hiddenPosition = kHidden;
    zoom.panel = slide;
    Text* title = UIFactory::CreateText(&panel->gameObject(), "Title", "", 15,
                                        {{0.5f, 1}, {0, -4}, {70, 22}, {0.5f, 1}}, {0.8f, 0.83f, 0.9f, 1});
    BindKey(title, "loc_txt_match_zoom");
    Image* marker = UIFactory::CreateImage(&panel->gameObject(), "ZoomMarker", {0.35f, 0.8f, 1, 1},
                                           {{0, 1}, {4, -30}, {6, 36}, {0, 1}});
    marker->raycastTarget = false;
    auto* slider = marker->gameObject().AddComponent<ObjectMovement>();
    slider->transformType = TransformType::uiElement;
    // The marker waits for the indicator callback instead of running through its points.
    slider->autoGoToNextPoint = false;
    for (int level = 0; level < 3; ++level) {
        // The buttons start at -30, -72 and -114. The marker's points use the same y and are added
        // in level order, because the indicator's point number picks one of them.
        const float y = -30 - kButtonStep * static_cast<float>(level);
        slider->objectPositions.push_back({.speed = 10, .finalPos = {4, y, 0}});
        Button* button = UIFactory::CreateButton(
            &panel->gameObject(), "ZoomLevel" + std::to_string(level), std::to_string(level + 1),
            {{0.5f, 1}, {5, y}, {44, 36}, {0.5f, 1}}, {0.28f, 0.3f, 0.36f, 1});
        button->gameObject().AddComponent<ButtonClickSound>();
        // The level is copied for each button, but the controller is held by reference and must
        // live as long as the buttons.
        button->onClick.AddListener([&zoom, level] { zoom.ChangeZoomLevel(level); });
        zoom.buttons.push_back(button);
    }
    zoom.indicator = [slider](int point) { slider->MoveToPoint(point); };
}

}  // namespace

BoardZoom CreateBoardZoom(Camera& camera, const CardManager& board, GameObject* handPanel) {
    // Read before the reparenting below, as the home position from which all levels are measured.
    const Vector3 cameraAt = camera.transform().position();
    GameObject* push = GameObject::Create("CameraPush");
    GameObject* rig = GameObject::Create("CameraRig", push);
    camera.gameObject().SetParent(rig);
    BoardZoom made;
    made.push = push->AddComponent<CameraZoom>();
    made.push->zoomedPosition = kPushIn;
    // Positive only for a camera on the negative z side; the board camera at z -50 gives 50.
    made.push->tableDistance = -cameraAt.z;
    made.zoom = rig->AddComponent<ZoomController>();
    made.zoom->cameras = {&camera};
    for (size_t level = 0; level < 3; ++level) made.zoom->zoomLevels[level] = Level(level, cameraAt, board);
    made.zoom->handPanel = handPanel;
    CreatePanel(*made.zoom);
    return made;
}
