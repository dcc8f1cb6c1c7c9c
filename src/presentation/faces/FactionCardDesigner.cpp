/*
 * Draws a faction card in the match world and decides when it is visible. Update asks Shown and,
 * when the card appears or its played face changes, AssignCard copies frame, art, icons and labels
 * from the shared sprite table into this object's fields. Draw then reads those fields, but takes
 * name, rule and faction live from the card. It lays the parts out upright around the face's
 * centre, and TurnedFace turns them to the card's angle. FramesFor, PowersShown and
 * SpecialLabelsOf make their choices without drawing, so another kind of face can apply the same
 * rules.
 */
#include "src/presentation/faces/FactionCardDesigner.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"
#include "src/cards/effects/InterruptionRFX.h"
#include "src/cards/effects/LastingEffectCard.h"
#include "src/cards/effects/RoundEffectCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/presentation/faces/FaceText.h"
#include "src/services/content/ArtLoaderManager.h"

using kyx::Color;
using kyx::Rect;
using kyx::Vector2;

// Neutral is tested before the faction, so a neutral card gets its frame whatever its faction
// value. Other rarities use the faction as an index into the four-entry arrays, which is why a
// value outside 0..3 must leave first, with known false. Action cards take a power-icon frame by
// faction; epic and legendary cards share one per rarity.
FactionFrames FramesFor(const FactionCardDesignerManager& s, Rarities rarity, Factions faction) {
    const int f = static_cast<int>(faction);
    if (rarity == Rarities::neutral) return {s.neutralFrame, s.neutralPowerIcon, true};
    if (f < 0 || f > 3) return {};
    const SpriteRef actions[] = {s.alphaActionFrame, s.razorActionFrame, s.shadowActionFrame,
                                 s.dawnActionFrame};
    const SpriteRef epics[] = {s.alphaEpicFrame, s.razorEpicFrame, s.shadowEpicFrame, s.dawnEpicFrame};
    const SpriteRef legends[] = {s.alphaLegendaryFrame, s.razorLegendaryFrame, s.shadowLegendaryFrame,
                                 s.dawnLegendaryFrame};
    const SpriteRef powers[] = {s.alphaPowerIcon, s.razorPowerIcon, s.shadowPowerIcon, s.dawnPowerIcon};
    switch (rarity) {
        case Rarities::action:
            return {actions[f], powers[f], true};
        case Rarities::epic:
            return {epics[f], s.epicPowerIcon, true};
        case Rarities::legendary:
            return {legends[f], s.legendaryPowerIcon, true};
        case Rarities::neutral:
            break;
    }
    return {};
}

Color FactionCardDesigner::FactionColor(Factions faction) {
    switch (faction) {
        case Factions::alphaguard:
            return {0.25f, 0.55f, 0.95f, 1};
        case Factions::razorcorp:
            return {0.9f, 0.3f, 0.25f, 1};
        case Factions::shadowcell:
            return {0.55f, 0.35f, 0.8f, 1};
        case Factions::dawnlight:
            return {0.95f, 0.8f, 0.3f, 1};
    }
    return {1, 1, 1, 1};
}

// May be called again on the same card: it hands back the designer already there. It returns null
// when the object has some other renderer, so callers must check the result.
FactionCardDesigner* FactionCardDesigner::Dress(FactionCard& card) {
    if (auto* existing = card.gameObject().GetComponent<FactionCardDesigner>()) return existing;
    if (card.gameObject().GetComponent<kyx::Renderer>()) return nullptr;
    return card.gameObject().AddComponent<FactionCardDesigner>();
}

void FactionCardDesigner::Awake() {
    // The card may sit on this object or on its direct parent; if neither has one, factionCard
    // stays null and Update and Shown do nothing with it.
    factionCard = gameObject().GetComponent<FactionCard>();
    if (!factionCard && gameObject().parent())
        factionCard = gameObject().parent()->GetComponent<FactionCard>();
}

void FactionCardDesigner::AssignCard(FactionCard& card) {
    factionCard = &card;
    // Icons and labels come before the table check because they depend mainly on the card: without
    // a table, the slots and labels are still set, just with no icon sprites.
    AssignPowerIcons(card);
    AssignSpecialLabels(card);
    CardDesignerManager* table = CardDesignerManager::Instance();
    if (!table) return;
    const FactionCardDesignerManager& sprites = table->factionCards;
    const int f = static_cast<int>(card.faction);
    if (f >= 0 && f < 4) factionIconSp = sprites.factionIcon[static_cast<size_t>(f)];
    static const char* kArtFactions[] = {"alphaguard", "razorcorp", "shadowcell", "dawnlight"};
    if (f >= 0 && f < 4)
        artworkSp =
            kyx::ArtLoaderManager::GetFactionCardArt(kArtFactions[f], RarityName(card.rarity), card.cardName);
    FactionFrames frames = FramesFor(sprites, card.rarity, card.faction);
    if (!frames.known) return;  // an unknown faction keeps the frame it had
    frameSp = frames.frame;
    powerIconFramesSp.fill(frames.powerIconFrame);
    // Remembers which way the card was played when this face was built; Update compares against it
    // to notice a flip.
    builtFace_ = card.facePlayed;
}

// Skipped powers use up no slot, since the limit counts what was kept. For a card with
// roundeffect, A, lastingeffect, B and three slots, the world face gets A, B, and the other face
// gets A, lastingeffect, B.
std::vector<FactionPower> PowersShown(const FactionCard& card, bool worldFace, size_t slots) {
    std::vector<FactionPower> shown;
    for (FactionPower power : card.factionPowers) {
        if (shown.size() >= slots) break;
        if (power == FactionPower::none || power == FactionPower::roundeffect) continue;
        if (worldFace && power == FactionPower::lastingeffect) continue;
        shown.push_back(power);
    }
    return shown;
}

void FactionCardDesigner::AssignPowerIcons(FactionCard& card) {
    // The slots are cleared first because the face is reused: a card going from three powers to
    // one would otherwise keep two old icons. They are then filled from slot 0 without gaps, and
    // Draw relies on that when it tests slot 0 alone to see whether there is an icon row.
    powerSlotShown.fill(false);
    powerIconsSp.fill(nullptr);
    CardDesignerManager* table = CardDesignerManager::Instance();
    const std::vector<FactionPower> shown = PowersShown(card, true, kPowerSlots);
    for (size_t i = 0; i < shown.size(); ++i) {
        powerSlotShown[i] = true;
        // The power's enum value is the index into the icon table, so the enum's order and the
        // table's order must stay in step.
        if (table) powerIconsSp[i] = table->factionCards.powerIcons[static_cast<size_t>(shown[i])];
    }
}

// A label can come from a listed power, from the card's class or from its kind; one of them is
// enough. The two marks are stricter: they need the round-effect label and the matching class as
// well, so a card that has the label through its power or kind alone keeps both marks dim.
SpecialLabels SpecialLabelsOf(const FactionCard& card) {
    const auto* roundCard = dynamic_cast<const RoundEffectCard*>(&card);
    const auto* interruption = dynamic_cast<const InterruptionRFX*>(&card);
    auto has = [&card](FactionPower power) {
        return std::find(card.factionPowers.begin(), card.factionPowers.end(), power) !=
               card.factionPowers.end();
    };
    SpecialLabels labels;
    labels.roundEffect = has(FactionPower::roundeffect) || roundCard ||
                         card.kind == FactionCardKind::roundEffect ||
                         card.kind == FactionCardKind::interruption;
    labels.lasting = has(FactionPower::lastingeffect) || dynamic_cast<const LastingEffectCard*>(&card) ||
                     card.kind == FactionCardKind::lastingEffect;
    const Color dim = FactionCardDesigner::kDimIcon;
    // The conditional binds last, so white needs the three tests to hold together. A
    // RoundEffectCard played face up gets dim here.
    labels.faceDown = labels.roundEffect && roundCard && card.facePlayed == Face::down ? Color::White() : dim;
    labels.overtime = labels.roundEffect && interruption && interruption->EndOfGame ? Color::White() : dim;
    return labels;
}

void FactionCardDesigner::AssignSpecialLabels(FactionCard& card) {
    const SpecialLabels labels = SpecialLabelsOf(card);
    lastingeffectLabel = labels.lasting;
    roundEffectLabel = labels.roundEffect;
    faceDownIco = labels.faceDown;
    overtimeIco = labels.overtime;
}

// In a hand, held by the pointer, in a lasting-effect slot, on a round-effect table, or the last
// card of a discard pile.
bool FactionCardDesigner::Shown() const {
    FactionCard* card = factionCard;
    FactionManager* fm = FactionManager::instance;
    // Being in the deck hides the card before the lists are searched, even if one of them still
    // holds it.
    if (!card || !fm || card->isInDeck) return false;
    auto holds = [card](const std::vector<FactionCard*>& cards) {
        return std::find(cards.begin(), cards.end(), card) != cards.end();
    };
    const RoundEffectManager* table = RoundEffectManager::instance;
    if (table && (holds(table->roundEffects1) || holds(table->roundEffects2))) return true;
    const bool inSlot =
        std::find(fm->rowEffectsCards.begin(), fm->rowEffectsCards.end(), card) != fm->rowEffectsCards.end();
    // A discard pile shows just its last card. The empty test has to come before back(), which is
    // undefined on an empty vector.
    return holds(fm->P1Hand) || holds(fm->P2Hand) || card->IsBeingDragged() || inSlot ||
           (!fm->p1Discard.empty() && fm->p1Discard.back() == card) ||
           (!fm->p2Discard.empty() && fm->p2Discard.back() == card);
}

void FactionCardDesigner::Update() {
    if (!factionCard) return;
    const bool shown = Shown();
    // Rebuilds on the change from hidden to shown, or when the played face differs from the one
    // built. Changes to the card's powers or art while it stays in view are therefore not picked
    // up until one of these happens.
    if (shown && (!wasShown_ || factionCard->facePlayed != builtFace_)) AssignCard(*factionCard);
    wasShown_ = shown;
    // A card in the local hand that can't be played now is darkened by a 40% black veil. Dragging
    // lifts the veil, so the card is clear while it is held.
    const bool veiled =
        factionCard->InLocalHand() && !factionCard->IsBeingDragged() && !factionCard->ShowsPlayable();
    obscurer = veiled ? Color{0, 0, 0, 0.4f} : Color{0, 0, 0, 0};
}

Vector2 FactionCardDesigner::WorldSize() const {
    kyx::Vector3 scale = transform().lossyScale();
    const float k = factionCard && factionCard->InLocalHand() ? FactionCard::kHandFaceScale : 1.f;
    Vector2 size{std::fabs(::Card::kFaceSize.x * scale.x) * k, std::fabs(::Card::kFaceSize.y * scale.y) * k};
    // A turn about y narrows the face by its cosine: at 60 degrees the width is halved. Near 90
    // degrees the cosine reaches 0, so the floor of 0.05 keeps a thin edge and the layout never
    // works with a zero width.
    size.x *= std::max(0.05f, std::fabs(std::cos(transform().localEulerAngles.y * 3.14159265f / 180.f)));
    return size;
}

Rect FactionCardDesigner::WorldBounds() const {
    Vector2 size = WorldSize();
    const float reach = std::max(size.x, size.y);  // the hand's tilt turns it within this
    kyx::Vector3 p = transform().position();
    return {p.x - reach / 2, p.y - reach / 2, reach, reach};
}

namespace {

// Draws parts of a face turned with it: each part's rectangle is given upright, relative to the
// face's centre, and is turned about that centre.
class TurnedFace {
  public:
    TurnedFace(kyx::RenderContext& context, Vector2 centre, float angle)
        : context_(context), centre_(centre), angle_(angle) {
        // The sine and cosine are worked out once per face and shared by its parts.
        const float a = angle * 3.14159265f / 180.f;
        cos_ = std::cos(a);
        sin_ = std::sin(a);
    }
    void Fill(Rect local, Color color) { Picture(nullptr, local, color); }
    // Moves the part's centre around the face's centre, and leaves the turn of the part itself to
    // the draw option. With a 90 degree angle, a part centred at (10, 0) lands at (0, 10). Its
    // rectangle keeps its width and height, because the angle is applied on top of it.
    void Picture(const kyx::Sprite* sprite, Rect local, Color color) {
        // Lets Draw pass a clear obscurer without a test of its own.
        if (color.a <= 0) return;
        const Vector2 mid{local.x + local.width / 2, local.y + local.height / 2};
        const Vector2 turned{mid.x * cos_ - mid.y * sin_, mid.x * sin_ + mid.y * cos_};
        const Rect dst{centre_.x + turned.x - local.width / 2, centre_.y + turned.y - local.height / 2,
                       local.width, local.height};
        kyx::DrawOptions options;
        options.color = color;
        options.angle = angle_;
        if (sprite && sprite->texture) {
            // A missing sprite or texture falls through to a plain block in the given colour, so
            // callers need not check first.
            context_.DrawSprite(*sprite, dst, options);
        } else if (angle_ == 0) {
            context_.FillRect(dst, color);
        } else {
            // FillRect takes no angle, so a turned block is drawn as the white texture stretched
            // over the rectangle and tinted.
            kyx::Texture& white = *kyx::Texture::White();
            context_.DrawTexture(white, {0, 0, float(white.width()), float(white.height())}, dst, options);
        }
    }
    // Text stays upright, centred where its box is turned to; a text too long for its box is
    // drawn smaller to fit it.
    void Text(const std::string& text, Rect local, float size, bool bold, Color color, bool wrap = true) {
        if (text.empty()) return;
        const Vector2 mid{local.x + local.width / 2, local.y + local.height / 2};
        const Vector2 turned{mid.x * cos_ - mid.y * sin_, mid.x * sin_ + mid.y * cos_};
        kyx::TextSettings t;
        t.richText = false;
        t.wrap = wrap;
        t.alignment = kyx::TextAnchor::UpperCenter;
        t.width = local.width;
        t.height = local.height;
        // Sizes under 5 are raised to 5, and the text may shrink to 60% of its size but not under
        // 5. A size of 10 can go down to 6; a size of 6 would reach 3.6 and stops at 5.
        t.base.size = std::max(5.f, size);
        t.base.bold = bold;
        t.autoSize = true;
        t.maxSize = t.base.size;
        t.minSize = std::min(t.maxSize, std::max(5.f, t.base.size * kyx::kFaceTextFloor));
        const Rect box{centre_.x + turned.x - local.width / 2, centre_.y + turned.y - local.height / 2,
                       local.width, local.height};
        // Text that still doesn't fit at the smallest size is cut at its box instead of running
        // over the next part. The pop must match this push, or later drawing stays clipped.
        context_.PushClip(box);
        kyx::DrawTextLayout(context_, kyx::LayoutText(text, t), t, {box.x, box.y}, color);
        context_.PopClip();
    }

  private:
    kyx::RenderContext& context_;
    Vector2 centre_;
    float angle_, cos_, sin_;
};

}  // namespace

// Paints from back to front: frame, panel, name, art, icons, labels, rule and last the veil.
// Positions are in pixels from the face's centre, with y growing downwards, so the same layout
// serves whatever the card's place or tilt.
void FactionCardDesigner::Draw(kyx::RenderContext& context, const kyx::Camera& camera) {
    if (!Shown()) return;
    FactionCard* card = factionCard;
    const Vector2 size = WorldSize();
    const float k = camera.PixelsPerUnit();
    const float w = size.x * k, h = size.y * k;
    TurnedFace face(context, camera.WorldToScreenPoint(transform().position()), -transform().worldAngleZ());
    const Rect whole{-w / 2, -h / 2, w, h};
    const float border = std::min(w, h) * 0.06f;
    const Rect panel{whole.x + border, whole.y + border, w - 2 * border, h - 2 * border};
    const Color factionColor = FactionColor(card->faction);
    CardDesignerManager* table = CardDesignerManager::Instance();
    // The absolute value and remainder bring the turn into 0..360, so -180 and 540 both count as
    // 180 and show the back. Exactly 90 or 270 still shows the front.
    const float turned = std::fmod(std::fabs(transform().localEulerAngles.y), 360.f);
    if (turned > 90 && turned < 270) {
        const int f = static_cast<int>(card->faction);
        // The faction is checked before it indexes the card backs. With no table, an unknown
        // faction or an unloaded texture, a bordered block in the faction's colour takes the
        // back's place.
        const SpriteRef back =
            table && f >= 0 && f < 4 ? table->factionCards.cardback[static_cast<size_t>(f)] : nullptr;
        if (back && back->texture) {
            face.Picture(back.get(), whole, Color::White());
        } else {
            face.Fill(whole, factionColor);
            face.Fill(panel, kBackColor);
        }
        // Leaving here keeps name, rule and veil off the back, so nothing of the card's front
        // shows through.
        return;
    }
    if (frameSp && frameSp->texture)
        face.Picture(frameSp.get(), whole, Color::White());
    else
        face.Fill(whole, factionColor);
    face.Fill(panel, kPanelColor);
    // One tenth of the panel's height is the unit for rows, icons and text sizes, so the face
    // keeps its proportions at different zooms. A panel 200 high gives 20, with icons of 22.
    const float line = panel.height * 0.1f;
    // The name takes the top lines left of the faction icon.
    face.Text(card->cardName,
              {panel.x + border / 2, panel.y + border, panel.width - border - line * 1.5f, line * 2.2f}, line,
              true, Color::White());
    const Rect art{panel.x + border, panel.y + line * 2.4f, panel.width - 2 * border, panel.height * 0.3f};
    if (artworkSp && artworkSp->texture) face.Picture(artworkSp.get(), art, {1, 1, 1, 0.9f});
    if (factionIconSp && factionIconSp->texture)
        face.Picture(factionIconSp.get(),
                     {panel.x + panel.width - line * 1.4f, panel.y + border, line * 1.2f, line * 1.2f},
                     Color::White());
    // From here top is a running cursor for the next free row. On a panel 200 high the art spans
    // 48 to 108, so the icons start at 108 plus the border; rows that are absent take no space.
    float top = art.y + art.height + border;
    const float icon = line * 1.1f;
    for (size_t i = 0; i < kPowerSlots; ++i) {
        if (!powerSlotShown[i]) continue;
        const Rect slot{panel.x + border + i * (icon + border), top, icon, icon};
        face.Picture(powerIconFramesSp[i].get(), slot, Color::White());
        face.Picture(powerIconsSp[i].get(), slot, Color::White());
    }
    // The rule starts under the icons.
    if (powerSlotShown[0]) top += icon + border / 2;
    // There is one label row here: a card with both flags reads "Round effect", and the lasting
    // label is dropped.
    if (roundEffectLabel || lastingeffectLabel) {
        face.Text(roundEffectLabel ? "Round effect" : "Lasting effect", {panel.x, top, panel.width, line},
                  line * 0.62f, true, {0.95f, 0.85f, 0.45f, 1}, false);
        if (roundEffectLabel) {
            // Face-down and overtime marks: lit white, else dim.
            const float mark = line * 0.7f;
            face.Fill({panel.x + border, top + line * 0.15f, mark, mark}, faceDownIco);
            face.Fill({panel.x + panel.width - border - mark, top + line * 0.15f, mark, mark}, overtimeIco);
        }
        top += line;
    }
    // The rule gets the height left under the rows above, so a card with icons and a label has a
    // smaller box, and its text shrinks sooner.
    face.Text(card->rule, {panel.x + border / 2, top, panel.width - border, panel.y + panel.height - top},
              line * 0.7f, false, {0.92f, 0.92f, 0.92f, 1});
    // The veil goes on last so that it darkens the finished face, frame included.
    face.Fill(whole, obscurer);
}
