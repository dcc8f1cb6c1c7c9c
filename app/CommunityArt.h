#pragma once
#include "engine/core/Object.h"

class CardManager;

namespace kyx {

// Puts the community-card art of the content bundles on the drawn faces of the board's cards,
// following each card's current colour (its community) and name.
class CommunityArt : public Component {
  public:
    explicit CommunityArt(CardManager* board) : board_(board) {}
    void LateUpdate() override;

  private:
    CardManager* board_;
};

}  // namespace kyx
