#pragma once
#include <map>

#include "engine/core/Object.h"

namespace kyx {

class KyxAlert;

// Draws the dialogs of the dialog service: a backdrop, the title, the text and an OK button that
// confirms the dialog. Lives across scenes; the pictures of a dialog go with its scene.
class DialogView : public Component {
  public:
    void LateUpdate() override;

  private:
    std::map<KyxAlert*, GameObject*> shown_;
};

}  // namespace kyx
