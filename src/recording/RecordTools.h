#pragma once
// The record tools' panel of development builds: a file name and a record id, and one button per
// tool of the record store (list, print, play, into the other form, fetch from the server).
#include "engine/ui/UIFactory.h"

namespace kyx {

class GameObject;

// The panel under parent, in area.
void AddRecordTools(GameObject* parent, const UIFactory::Placement& area);

}  // namespace kyx
