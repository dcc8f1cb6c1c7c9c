#pragma once
// A community card's face drawn from its data: a frame in the card's colour, its value and its
// name, marks for its statuses (frozen, protected, lit draws), a ring while it may be picked, or a
// plain back when it lies face down. The stand-in until sprite faces exist; the face builders replace it by
// giving the card object a renderer of their own.

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"
#include "src/match/MatchTypes.h"

namespace kyx {
class Texture;
}

class CommunityCard;

class CommCardFaceDrawing : public kyx::Renderer {
  public:
    static kyx::Color FrameColor(CardColors color);
    static constexpr kyx::Color kBackColor{0.16f, 0.12f, 0.22f, 1};
    static constexpr kyx::Color kPanelColor{0.08f, 0.08f, 0.1f, 1};
    static constexpr kyx::Color kFrozenPanelColor{0.2f, 0.35f, 0.5f, 1};
    // The ring around a card that may be picked or dragged now, in its highlight's colour (the
    // opponent's candidates red); none for other cards.
    static constexpr kyx::Color kPickableColor{1, 0.93f, 0.55f, 1};
    static std::optional<kyx::Color> RingColor(const CommunityCard& card);
    // Width of that ring, in world units, outside the face.
    static constexpr float kPickableRing = 0.7f;
    // Share of the face's shorter side taken by the frame.
    static constexpr float kFrameShare = 0.08f;

    // Share of the panel's height below the value that holds the card's name.
    static constexpr float kNameShare = 0.5f;
    // The name's text box and size for a panel of that size in pixels.
    static kyx::TextSettings NameSettings(const std::string& cardName, float panelWidth, float panelHeight);

    // The card's art (community and card name, from the content bundles), drawn behind the value
    // when set; artworkName is the name it was looked up by.
    std::shared_ptr<kyx::Texture> artwork;
    std::string artworkName;

    void Draw(kyx::RenderContext& context, const kyx::Camera& camera) override;
    kyx::Rect WorldBounds() const override;

  private:
    CommunityCard* Card() const;
    // The fitted name, kept while the name and the card's drawn width stay.
    std::string fittedName_;
    float fittedWidth_ = 0;
    kyx::TextSettings nameSettings_;
    kyx::Vector2 WorldSize() const;
};
