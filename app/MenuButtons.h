#pragma once
// The menu button builder the scene builders share.
#include "src/menus/KyXButton.h"
