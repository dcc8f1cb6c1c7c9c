#pragma once
// The face of a community card on the board, in three aspects chosen each frame from the card's
// display size and row: square (in a row), big (shown large) and ally (rows 0 and 6). Built once,
// a few ticks after the card is shown, then kept current: value, colour, movements, draws.
#include <array>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"
#include "src/match/MatchTypes.h"
#include "src/presentation/faces/CardDesignerManager.h"

class CommunityCard;
namespace kyx {
class Texture;
}

enum class CommDesignerAspect { Big = 0, Square = 1, Ally = 2 };

// One picture element of a face.
struct FaceImage {
    SpriteRef sprite;
    std::shared_ptr<kyx::Texture> texture;  // downloaded art
    kyx::Color color = kyx::Color::White();
    bool shown = true;
};

// One text element of a face (rich text: the value and label tags).
struct FaceText {
    std::string text;
    bool shown = true;
};

struct CommAspect {
    FaceImage border, header, factionBorder, factionIcon, valueBorder, valueBack, artwork, artworkFront;
    std::array<FaceImage, 3> drawIcon, moveBack;
    FaceText valueText;
    std::array<FaceText, 3> moveText;
    FaceText startPosAndComm, cardName;
};

class CommCardDesigner : public kyx::Renderer {
  public:
    // The stand-in look of statuses and picks that the effects will take over.
    static constexpr kyx::Color kBackColor{0.16f, 0.12f, 0.22f, 1};
    static constexpr kyx::Color kPickableColor{1, 0.93f, 0.55f, 1};
    static constexpr float kPickableRing = 0.7f;
    // Share of the face's shorter side taken by the border.
    static constexpr float kFrameShare = 0.08f;

    int counter = 0;
    CommunityCard* communityCard = nullptr;
    CommAspect bigAspect, squareAspect, allyAspect;
    CommDesignerAspect currentAspect = CommDesignerAspect::Square;
    float targetAlphaSecondary = 1;
    float secondaryAlpha = 1;
    std::string community, startPos, currentSkin;
    bool built = false;
    // Lit highlights: faction, draws, movements.
    std::array<bool, 3> highlights{};

    // Where an aspect draws the value on a face (screen rectangles).
    static kyx::Rect ValueBox(kyx::Rect face, CommDesignerAspect aspect);
    // Where the big aspect draws the name: beside the value, under the art.
    static kyx::Rect BigNameBox(kyx::Rect face);
    kyx::Rect FaceOnScreen(const kyx::Camera& camera) const;

    // Gives a card object its board face, unless it has a renderer already.
    static CommCardDesigner* Dress(CommunityCard& card);

    void BuildCard(const kyx::Component* sender);
    void Value(int value);
    void UpdateArtWork();
    void UpdateArtWorkSprite();
    void SetHighlight(const std::string& name, bool active);
    // The skin of the player who owns the card's active skin: that player's first skin of this
    // card, else the face keeps its art.
    void UpdateSkin(const std::string& ownerName);
    void UpdateCardColor();
    void UpdateCommunityString();
    void UpdateStartPosString();
    void UpdateMovements();
    void UpdateCardAndMovementColors();
    void UpdateCommunityDrawsColor(kyx::Color color);

    const CommAspect& Aspect(CommDesignerAspect which) const;
    // The name's text box and size for a panel of that size in pixels: the largest size, down to
    // one still read at the board's scale, at which it wraps between words only; a name that fits
    // at none of them shrinks further to fit, words whole.
    static kyx::TextSettings NameSettings(const std::string& cardName, float panelWidth, float panelHeight);
    static kyx::Color RingColorOf(const CommunityCard& card);
    static bool HasRing(const CommunityCard& card);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void Draw(kyx::RenderContext& context, const kyx::Camera& camera) override;
    kyx::Rect WorldBounds() const override;

  private:
    CardDesignerManager* Table() const;
    kyx::Vector2 WorldSize() const;
    void ShowValueBacks(const std::array<kyx::Color, 8>& palette);
    // What was last shown, so changes made by the match are followed in the same frame.
    int shownValue_ = 0;
    CardColors shownColor_ = CardColors::none;
    bool shownActiveDraws_ = false;
    std::string shownArtwork_;
    std::string shownSkinOwner_;
};

// The community of a colour as used in art names ("" outside the eight colours).
const char* CommunityArtName(CardColors color);
