#pragma once
// The match camera's zoom: an object that pushes the camera in while a card is shown big, above
// the zoom rig with its three levels, above the board camera; and the panel of level buttons with
// a marker beside the chosen one, shown only while the setting allows and no faction card is
// played or drawn. Each closer level narrows the view about a lower centre, and puts shown cards
// where they keep their place on screen.

class CameraZoom;
class CardManager;
class ZoomController;

namespace kyx {
class Camera;
class GameObject;
}  // namespace kyx

struct BoardZoom {
    CameraZoom* push = nullptr;
    ZoomController* zoom = nullptr;
};

// handPanel: the faction hand panel, for the close-up layout (may be null).
BoardZoom CreateBoardZoom(kyx::Camera& camera, const CardManager& board, kyx::GameObject* handPanel);
