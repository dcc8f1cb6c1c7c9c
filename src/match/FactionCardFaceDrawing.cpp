/*
 * Draws a faction card as flat rectangles and wrapped text. Draw first asks Shown, which searches
 * the faction and round-effect managers' lists for the card, then turns WorldSize into pixels
 * through the camera and paints either the back or the full face. WorldBounds reports the same
 * size in world units, so what is drawn and what is reported agree. Nothing is stored between
 * calls: card, lists and transform are read anew each time.
 */
#include "src/match/FactionCardFaceDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/RoundEffectManager.h"

using kyx::Color;
using kyx::Rect;
using kyx::Vector2;

Color FactionCardFaceDrawing::FactionColor(Factions faction) {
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
    // Reached only by a value outside the four factions, such as one cast from a number; it gives
    // plain white.
    return {1, 1, 1, 1};
}

// Looked up on each call and null when the object has no faction card, so callers test it or run
// after Shown has.
FactionCard* FactionCardFaceDrawing::Card() const {
    return gameObject().GetComponent<FactionCard>();
}

// In a hand, held by the pointer, in a lasting-effect slot, on a round-effect table, or the last
// card of a discard pile.
bool FactionCardFaceDrawing::Shown() const {
    FactionCard* card = Card();
    FactionManager* fm = FactionManager::instance;
    if (!card || !fm || card->isInDeck) return false;
    auto holds = [card](const std::vector<FactionCard*>& cards) {
        return std::find(cards.begin(), cards.end(), card) != cards.end();
    };
    // The round-effect table is optional: without its manager the search goes on to the other
    // places.
    const RoundEffectManager* table = RoundEffectManager::instance;
    if (table && (holds(table->roundEffects1) || holds(table->roundEffects2))) return true;
    const bool inSlot =
        std::find(fm->rowEffectsCards.begin(), fm->rowEffectsCards.end(), card) != fm->rowEffectsCards.end();
    // AddToDiscard appends, so back() is the newest card and a pile of three draws only that one.
    // The empty test must come first, as back() on an empty list is undefined.
    return holds(fm->P1Hand) || holds(fm->P2Hand) || card->IsBeingDragged() || inSlot ||
           (!fm->p1Discard.empty() && fm->p1Discard.back() == card) ||
           (!fm->p2Discard.empty() && fm->p2Discard.back() == card);
}

Vector2 FactionCardFaceDrawing::WorldSize() const {
    kyx::Vector3 scale = transform().lossyScale();
    const float k = Card() && Card()->InLocalHand() ? kFaceScale : 1.f;
    Vector2 size{std::fabs(::Card::kFaceSize.x * scale.x) * k, std::fabs(::Card::kFaceSize.y * scale.y) * k};
    // Turning about y narrows the width but not the height: at 60 degrees the cosine is 0.5 and
    // the card is half as wide. Edge-on at 90 degrees the floor of 0.05 keeps a thin strip, so the
    // width does not shrink to zero.
    size.x *= std::max(0.05f, std::fabs(std::cos(transform().localEulerAngles.y * 3.14159265f / 180.f)));
    return size;
}

// The position is the card's centre, so the rectangle starts half a size to the left of it and
// below it.
Rect FactionCardFaceDrawing::WorldBounds() const {
    Vector2 size = WorldSize();
    kyx::Vector3 p = transform().position();
    return {p.x - size.x / 2, p.y - size.y / 2, size.x, size.y};
}

void FactionCardFaceDrawing::Draw(kyx::RenderContext& context, const kyx::Camera& camera) {
    if (!Shown()) return;
    FactionCard* card = Card();
    Vector2 size = WorldSize();
    float k = camera.PixelsPerUnit();
    Vector2 centre = camera.WorldToScreenPoint(transform().position());
    Rect face{centre.x - size.x * k / 2, centre.y - size.y * k / 2, size.x * k, size.y * k};
    const float border = std::min(face.width, face.height) * 0.06f;
    // Sign and full turns are dropped before the test: -180 and 540 both become 180 and show the
    // back, while 350 shows the front. Exactly 90 and 270 count as front.
    float y = std::fmod(std::fabs(transform().localEulerAngles.y), 360.f);
    if (y > 90 && y < 270) {
        context.FillRect(face, FactionColor(card->faction));
        context.FillRect(
            {face.x + border, face.y + border, face.width - 2 * border, face.height - 2 * border},
            kBackColor);
        // Leaving here keeps the name and rule of a turned card from being drawn; only its faction
        // colour shows.
        return;
    }
    context.FillRect(face, FactionColor(card->faction));
    Rect panel{face.x + border, face.y + border, face.width - 2 * border, face.height - 2 * border};
    context.FillRect(panel, kPanelColor);

    // Name, then faction, rarity and kind, then the rule; plain text, never markup from the data.
    auto text = [&](const std::string& s, float top, float height, float size, bool bold, Color color) {
        kyx::TextSettings t;
        t.richText = false;
        t.wrap = true;
        t.alignment = kyx::TextAnchor::UpperCenter;
        t.width = panel.width - border;
        t.height = height;
        // At a small zoom this minimum can make the text larger than its box; the clip below then
        // cuts it off instead of letting it run into the next block.
        t.base.size = std::max(5.f, size);
        t.base.bold = bold;
        const Rect box{panel.x + border / 2, top, t.width, height};
        context.PushClip(box);
        kyx::DrawTextLayout(context, kyx::LayoutText(s, t), t, {box.x, box.y}, color);
        context.PopClip();
    };
    // The blocks are laid out in tenths of the panel. With a panel 200 pixels high a line is 20:
    // the name takes 44, the subtitle starts at 46 and takes 36, and the rule starts at 86 with
    // 108 left.
    const float line = panel.height * 0.1f;
    text(card->cardName, panel.y + border, line * 2.2f, line, true, Color::White());
    text(card->Subtitle(), panel.y + border + line * 2.3f, line * 1.8f, line * 0.62f, false,
         {0.8f, 0.8f, 0.86f, 1});
    text(card->rule, panel.y + border + line * 4.3f, panel.height - line * 4.6f, line * 0.7f, false,
         {0.92f, 0.92f, 0.92f, 1});
    // Drawn last so that it darkens frame and text alike. A card being dragged stays clear even if
    // it cannot be played.
    if (card->InLocalHand() && !card->IsBeingDragged() && !card->ShowsPlayable())
        context.FillRect(face, kVeil);
}
