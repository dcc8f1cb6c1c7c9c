#pragma once
// What the menus' card tiles need of a faction card's face: the canvas face of CardFaces.h, or a
// test's stand-in that records what the tile asked.
#include "engine/core/Math.h"

struct FactionCardData;

namespace kyx {

class CardFace {
  public:
    virtual ~CardFace() = default;
    virtual void Show(const FactionCardData& card) = 0;
    virtual void ShowDescription(bool show) = 0;
    virtual bool Obscured() const = 0;
    virtual void SetObscure(bool obscure) = 0;
    virtual void SetObscuringColor(Color color) = 0;
    virtual void SetShine(float amount) = 0;
    // The artwork in grey (a card the player lacks) or in colour.
    virtual void SetGrayScale(bool gray) = 0;
    // The whole face's opacity.
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace kyx
