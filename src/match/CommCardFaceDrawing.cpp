#include "src/match/CommCardFaceDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/text/TextLayout.h"
#include "src/match/CommunityCard.h"

using kyx::Color;
using kyx::Rect;
using kyx::Vector2;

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

CommunityCard* CommCardFaceDrawing::Card() const {
    return gameObject().GetComponent<CommunityCard>();
}

Vector2 CommCardFaceDrawing::WorldSize() const {
    kyx::Transform& t = transform();
    kyx::Vector3 scale = t.lossyScale();
    Vector2 size{std::fabs(::Card::kFaceSize.x * scale.x), std::fabs(::Card::kFaceSize.y * scale.y)};
    // A card turned a quarter lies on its side.
    float z = std::fmod(std::fabs(t.localEulerAngles.z), 180.f);
    if (z > 45 && z < 135) std::swap(size.x, size.y);
    // Turning about its vertical axis narrows it.
    size.x *= std::max(0.05f, std::fabs(std::cos(t.localEulerAngles.y * 3.14159265f / 180.f)));
    return size;
}

Rect CommCardFaceDrawing::WorldBounds() const {
    Vector2 size = WorldSize() + Vector2{2 * kPickableRing, 2 * kPickableRing};
    kyx::Vector3 p = transform().position();
    return {p.x - size.x / 2, p.y - size.y / 2, size.x, size.y};
}

void CommCardFaceDrawing::Draw(kyx::RenderContext& context, const kyx::Camera& camera) {
    CommunityCard* card = Card();
    if (!card || card->isInDeck) return;
    Vector2 size = WorldSize();
    float k = camera.PixelsPerUnit();
    Vector2 centre = camera.WorldToScreenPoint(transform().position());
    Rect face{centre.x - size.x * k / 2, centre.y - size.y * k / 2, size.x * k, size.y * k};
    if (card->possibleSelect) {
        float ring = kPickableRing * k;
        context.FillRect({face.x - ring, face.y - ring, face.width + 2 * ring, face.height + 2 * ring},
                         kPickableColor);
    }

    float y = std::fmod(std::fabs(transform().localEulerAngles.y), 360.f);
    if (y > 90 && y < 270) {
        context.FillRect(face, kBackColor);
        return;
    }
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

    // Value in the middle, name along the bottom; plain text, never markup from the data.
    kyx::TextSettings value;
    value.richText = false;
    value.wrap = false;
    value.alignment = kyx::TextAnchor::MiddleCenter;
    value.width = panel.width;
    value.height = panel.height * 0.7f;
    value.base.size = std::max(6.f, panel.height * 0.4f);
    value.base.bold = true;
    std::string valueText = std::to_string(card->properties.value);
    kyx::DrawTextLayout(context, kyx::LayoutText(valueText, value), value, {panel.x, panel.y},
                        Color::White());

    kyx::TextSettings name = value;
    name.base.size = std::max(5.f, panel.height * 0.13f);
    name.base.bold = false;
    name.height = panel.height * 0.3f;
    kyx::DrawTextLayout(context, kyx::LayoutText(card->properties.cardName, name), name,
                        {panel.x, panel.y + panel.height * 0.7f}, Color::White());
}
