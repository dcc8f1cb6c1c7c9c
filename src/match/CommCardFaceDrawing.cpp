/*
 * Paints a community card as a flat, upright rectangle on the screen, working from its transform
 * and its current match state. Drawing turns the world size into a pixel rectangle, then lays
 * ring, back or frame, panel, status marks, picture, value and name over one another, so the order
 * of the calls decides what stays visible. The size helper also feeds the bounds, which keeps both
 * in step when a card is scaled or turned. The settings fitted for the name are kept between
 * draws.
 */
#include "src/match/CommCardFaceDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Strings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"
#include "src/match/CommunityCard.h"

using kyx::Color;
using kyx::Rect;
using kyx::Vector2;

// No colour, or a value outside the list, falls through to white.
Color CommCardFaceDrawing::FrameColor(CardColors color) {
    switch (color) {
        case CardColors::blue:
            return {0.2f, 0.4f, 0.9f, 1};
        case CardColors::black:
            return {0.3f, 0.3f, 0.3f, 1};
        case CardColors::brown:
            return {0.55f, 0.35f, 0.2f, 1};
        case CardColors::green:
            return {0.2f, 0.7f, 0.3f, 1};
        case CardColors::red:
            return {0.85f, 0.2f, 0.2f, 1};
        case CardColors::orange:
            return {0.95f, 0.55f, 0.1f, 1};
        case CardColors::gray:
            return {0.65f, 0.65f, 0.65f, 1};
        case CardColors::purple:
            return {0.6f, 0.3f, 0.8f, 1};
        case CardColors::none:
            break;
    }
    return {1, 1, 1, 1};
}

// An explicit particle state wins over possibleSelect: a selectable card in state red gets the red
// ring. Without either the result is empty and no ring is drawn.
std::optional<Color> CommCardFaceDrawing::RingColor(const CommunityCard& card) {
    switch (card.cardParticleState) {
        case CardParticleState::white:
            return kPickableColor;
        case CardParticleState::yellow:
            return Color{1, 0.8f, 0.15f, 1};
        case CardParticleState::blue:
            return Color{0.35f, 0.6f, 1, 1};
        case CardParticleState::red:
            return Color{0.95f, 0.3f, 0.3f, 1};
        case CardParticleState::none:
            break;
    }
    if (card.possibleSelect) return kPickableColor;
    return std::nullopt;
}

// Inside this class the method's name hides the global type, which is why WorldSize has to write
// ::Card. Draw checks the result for null.
CommunityCard* CommCardFaceDrawing::Card() const {
    return gameObject().GetComponent<CommunityCard>();
}

Vector2 CommCardFaceDrawing::WorldSize() const {
    kyx::Transform& t = transform();
    kyx::Vector3 scale = t.lossyScale();
    Vector2 size{std::fabs(::Card::kFaceSize.x * scale.x), std::fabs(::Card::kFaceSize.y * scale.y)};
    // A card turned a quarter lies on its side.
    float z = std::fmod(std::fabs(t.localEulerAngles.z), 180.f);
    // The modulo makes opposite turns equal: 270 degrees leaves 90 and swaps the sides, 180 leaves
    // 0 and does not. The swap comes before the narrowing below, so that the narrowing acts on the
    // width as seen: at y = 60 half of it remains, and edge-on 5 percent rather than nothing.
    if (z > 45 && z < 135) std::swap(size.x, size.y);
    // Turning about its vertical axis narrows it.
    size.x *= std::max(0.05f, std::fabs(std::cos(t.localEulerAngles.y * 3.14159265f / 180.f)));
    return size;
}

// The ring's margin is included on all four sides whether or not a ring is showing.
Rect CommCardFaceDrawing::WorldBounds() const {
    Vector2 size = WorldSize() + Vector2{2 * kPickableRing, 2 * kPickableRing};
    kyx::Vector3 p = transform().position();
    return {p.x - size.x / 2, p.y - size.y / 2, size.x, size.y};
}

kyx::TextSettings CommCardFaceDrawing::NameSettings(const std::string& cardName, float panelWidth,
                                                    float panelHeight) {
    kyx::TextSettings name;
    name.richText = false;
    name.wrap = true;
    name.alignment = kyx::TextAnchor::MiddleCenter;
    name.width = panelWidth;
    name.height = panelHeight * kNameShare;
    // The largest size, down to one still read at the board's scale, at which the name wraps
    // between words only and fits under the value.
    const float largest = std::max(5.f, std::floor(panelHeight * 0.19f));
    // A panel 110 high tries sizes 20 down to 14. On a very low panel both limits become 5, so the
    // loop still runs once.
    const float smallest = std::max(5.f, std::ceil(panelHeight * 0.12f));
    std::vector<std::string> words = kyx::SplitText(cardName, ' ');
    for (float size = largest; size >= smallest; size -= 1) {
        name.base.size = size;
        // Each word is measured alone and unwrapped to get its natural width; the wrapped layout's
        // height alone would not show that a word is too wide for the panel.
        kyx::TextSettings word = name;
        word.wrap = false;
        word.width = 0;
        bool wordsFit = std::all_of(words.begin(), words.end(), [&](const std::string& w) {
            return kyx::PreferredTextSize(w, word).x <= panelWidth;
        });
        if (wordsFit && kyx::LayoutText(cardName, name).height <= name.height + 0.5f) return name;
    }
    // Nothing fitted, so the text may overflow its box; Draw clips it there.
    name.base.size = smallest;
    return name;
}

void CommCardFaceDrawing::Draw(kyx::RenderContext& context, const kyx::Camera& camera) {
    CommunityCard* card = Card();
    if (!card || card->isInDeck) return;
    Vector2 size = WorldSize();
    float k = camera.PixelsPerUnit();
    Vector2 centre = camera.WorldToScreenPoint(transform().position());
    Rect face{centre.x - size.x * k / 2, centre.y - size.y * k / 2, size.x * k, size.y * k};
    // The ring is a larger filled rectangle that the face then covers, leaving only its edge.
    // Being painted before the test for the back, it shows on face-down cards too.
    if (auto ring = RingColor(*card)) {
        float width = kPickableRing * k;
        context.FillRect({face.x - width, face.y - width, face.width + 2 * width, face.height + 2 * width},
                         *ring);
    }

    float y = std::fmod(std::fabs(transform().localEulerAngles.y), 360.f);
    // Past a quarter turn the back faces the viewer, so nothing of the card's identity may be
    // painted.
    if (y > 90 && y < 270) {
        context.FillRect(face, kBackColor);
        return;
    }
    // Taken from the shorter side, so the frame keeps its thickness when the card lies on its
    // side.
    float border = std::min(face.width, face.height) * kFrameShare;
    context.FillRect(face, FrameColor(card->properties.cardColor));
    Rect panel{face.x + border, face.y + border, face.width - 2 * border, face.height - 2 * border};
    const CommCardStatusManager& statuses = card->statusManager;
    context.FillRect(panel, statuses.frozen ? kFrozenPanelColor : kPanelColor);
    // Status marks: a light strip for a protected card, a dot for lit draws.
    if (statuses.allyProtected) context.FillRect({panel.x, panel.y, panel.width, border / 2}, Color::White());
    if (statuses.activeDraws)
        context.FillCircle({panel.x + panel.width - border, panel.y + border * 1.5f}, border * 0.6f,
                           {1, 0.85f, 0.2f, 1});

    if (artwork) {
        // Behind the value, in the part of the panel above the name.
        float side = std::min(panel.width, panel.height * (1 - kNameShare));
        // The whole texture is fitted into a centred square.
        Rect art{panel.x + (panel.width - side) / 2, panel.y + (panel.height * (1 - kNameShare) - side) / 2,
                 side, side};
        kyx::DrawOptions dim;
        dim.color = {0.75f, 0.75f, 0.75f, 1};  // the value stays readable over the picture
        context.DrawTexture(
            *artwork, {0, 0, static_cast<float>(artwork->width()), static_cast<float>(artwork->height())},
            art, dim);
    }

    // Value above, name below; plain text, never markup from the data.
    kyx::TextSettings value;
    value.richText = false;
    value.wrap = false;
    value.alignment = kyx::TextAnchor::MiddleCenter;
    value.width = panel.width;
    value.height = panel.height * (1 - kNameShare);
    value.base.size = std::max(6.f, panel.height * 0.4f);
    value.base.bold = true;
    std::string valueText = std::to_string(card->properties.value);
    kyx::DrawTextLayout(context, kyx::LayoutText(valueText, value), value, {panel.x, panel.y},
                        Color::White());

    const std::string& cardName = card->properties.cardName;
    // Fitting lays the name out at several sizes, so it is repeated only for a new name or a
    // changed width. The comparison is with the width last fitted, not the last drawn, so a slow
    // drift still triggers it after half a pixel.
    if (cardName != fittedName_ || std::abs(panel.width - fittedWidth_) > 0.5f) {
        nameSettings_ = NameSettings(cardName, panel.width, panel.height);
        fittedName_ = cardName;
        fittedWidth_ = panel.width;
    }
    const kyx::TextSettings& name = nameSettings_;
    const Rect nameBox{panel.x, panel.y + value.height, panel.width, name.height};
    context.PushClip(nameBox);
    kyx::DrawTextLayout(context, kyx::LayoutText(cardName, name), name, {nameBox.x, nameBox.y},
                        Color::White());
    context.PopClip();
}
