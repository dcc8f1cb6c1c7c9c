#pragma once
// A minimal connect panel: the typed name becomes the player's, the third saved deck is selected
// and the server link connects.
#include <string>

#include "engine/core/Object.h"

namespace kyx {

class Login : public Component {
  public:
    std::string nombre;  // the text of the panel's name label
    void LogIn();
};

}  // namespace kyx
