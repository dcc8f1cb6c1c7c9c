#pragma once
// The face of a faction card in the match world (hand, table, play): a frame by rarity and
// faction, its art, name and rule, the power-icon slots, the round-effect and lasting-effect
// labels and the face-down and overtime marks. It follows the card's tilt in the hand, and is
// built again each time the card is shown.
#include <array>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "src/match/MatchTypes.h"
#include "src/presentation/faces/CardDesignerManager.h"

class FactionCard;

// The frame and power-icon-frame sprites of a rarity and faction (a faction outside 0..3: none).
struct FactionFrames {
    SpriteRef frame, powerIconFrame;
    bool known = false;
};
FactionFrames FramesFor(const FactionCardDesignerManager& sprites, Rarities rarity, Factions faction);

// The round-effect and lasting-effect labels of a card and its face-down and overtime marks
// (white when lit, else dim).
struct SpecialLabels {
    bool roundEffect = false, lasting = false;
    kyx::Color faceDown, overtime;
};
SpecialLabels SpecialLabelsOf(const FactionCard& card);

// The powers a face shows an icon for, in the card's order, at most slots of them: none and
// round effect never have one, and the world face shows no lasting-effect icon (its label says it).
std::vector<FactionPower> PowersShown(const FactionCard& card, bool worldFace, size_t slots);

class FactionCardDesigner : public kyx::Renderer {
  public:
    static constexpr kyx::Color kBackColor{0.14f, 0.1f, 0.2f, 1};
    static constexpr kyx::Color kPanelColor{0.07f, 0.07f, 0.09f, 1};
    static constexpr kyx::Color kDimIcon{1, 1, 1, 0.2f};
    static kyx::Color FactionColor(Factions faction);

    FactionCard* factionCard = nullptr;
    SpriteRef frameSp, artworkSp, factionIconSp;
    static constexpr size_t kPowerSlots = 3;
    std::array<SpriteRef, kPowerSlots> powerIconsSp, powerIconFramesSp;
    std::array<bool, kPowerSlots> powerSlotShown{};
    bool roundEffectLabel = false, lastingeffectLabel = false;
    kyx::Color faceDownIco = kDimIcon, overtimeIco = kDimIcon;
    kyx::Color obscurer{0, 0, 0, 0};

    // Gives a faction card object its world face, unless it has a renderer already.
    static FactionCardDesigner* Dress(FactionCard& card);

    void AssignCard(FactionCard& card);
    void AssignPowerIcons(FactionCard& card);
    void AssignSpecialLabels(FactionCard& card);

    void Awake() override;
    void Update() override;
    void Draw(kyx::RenderContext& context, const kyx::Camera& camera) override;
    kyx::Rect WorldBounds() const override;

  private:
    bool Shown() const;
    kyx::Vector2 WorldSize() const;
    bool wasShown_ = false;
    Face builtFace_ = Face::up;
};
