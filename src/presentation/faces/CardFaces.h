#pragma once
// The canvas face of a faction card that the menus' card tiles show.
#include <memory>
#include <string>

#include "engine/ui/UIFactory.h"
#include "src/presentation/faces/CardFace.h"

namespace kyx {
class GameObject;
// The match's canvas face of a faction card, filled from its catalogue entry, for the menus' card
// tiles; *faceObject (when given) is set to the face's own object.
std::unique_ptr<CardFace> MakeCanvasCardFace(GameObject* parent, const std::string& name,
                                             const UIFactory::Placement& at,
                                             GameObject** faceObject = nullptr);
}  // namespace kyx
