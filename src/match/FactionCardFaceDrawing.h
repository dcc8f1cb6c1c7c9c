#pragma once
// A faction card drawn from its data: in the local hand its face (a frame in the faction's
// colour, the name, faction, rarity and kind, and the rule text), shaded while it cannot be
// played now; in the opponent's hand its back. The stand-in until the card faces exist; a face
// builder replaces it by giving the card object a renderer of its own.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"
#include "src/match/MatchTypes.h"

class FactionCard;

class FactionCardFaceDrawing : public kyx::Renderer {
  public:
    static kyx::Color FactionColor(Factions faction);
    // Face cards are drawn larger than the board's cards so that their rule reads.
    static constexpr float kFaceScale = 1.4f;
    static constexpr kyx::Color kBackColor{0.14f, 0.1f, 0.2f, 1};
    static constexpr kyx::Color kPanelColor{0.07f, 0.07f, 0.09f, 1};
    // The veil over a card that cannot be played now.
    static constexpr kyx::Color kVeil{0, 0, 0, 0.4f};

    void Draw(kyx::RenderContext& context, const kyx::Camera& camera) override;
    kyx::Rect WorldBounds() const override;

  private:
    FactionCard* Card() const;
    bool Shown() const;
    kyx::Vector2 WorldSize() const;
};
