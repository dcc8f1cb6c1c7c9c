/*
 * Fills, places and fades the tooltip of the hovered card. HoveringCard writes the texts when the
 * card changes and Hover raises the showing flag; Hide only lowers it, and Update does the visible
 * work from that flag. The object stays active while hidden, parked far off the canvas, so Update
 * can go on fading it. WriteCommunityCard builds its text by replacing the marks of one template,
 * with fallback names and colours when there is no CardDesignerManager.
 */
#include "src/presentation/viewers/CardTooltip.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/KYX_InputManager.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/settings/SettingsManager.h"

using kyx::Color;
using kyx::Vector2;
namespace ui = kyx::UIFactory;

namespace {

const Vector2 kParked{-999999, -999999};

// The share of the remaining distance to cover this frame, so easing keeps about the same pace at
// different frame rates. A factor of 15 and a frame of 1/60 s give 0.25; the clamp keeps a long
// frame from overshooting the target.
float Step(float factor) {
    return std::clamp(factor * static_cast<float>(kyx::Time::deltaTime()), 0.f, 1.f);
}

// Goes on searching behind the text just put in, so a replacement that contains the mark is not
// replaced again. The mark must not be empty, or the search would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Leaves alpha out and rounds each channel: 0.5 gives 127.5, rounded to 128, written 80. The
// buffer holds seven characters and the closing null.
std::string Hex(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return out;
}

// Clamps the index, so -1 reads the first entry and 8 in an array of eight reads the last. The
// array must not be empty, and the result refers into it.
template <class Array>
auto At(const Array& values, int index) -> decltype(values[0]) {
    return values[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(values.size()) - 1))];
}

// The template's "/////////////" lines part its sections: on screen each is a thin rule.
std::string WithRules(std::string text) {
    ReplaceAll(text, "/////////////",
               "<color=#5A6172>\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
               "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500</color>");
    return text;
}

}  // namespace

// Both hash signs belong to a mark, and Hex brings its own for the colour tags. The three movement
// lines must match, line break included, the string WriteCommunityCard removes for unused slots.
const std::string CardTooltip::communityTextTemplate =
    "Value: #VALUE#\n<color=#POSCOLOR#>#POS#</color> / <color=#COLOR#>#COMM#</color>\n/////////////\n"
    "Movements:\n<color=#MOV1COLOR#>#MOV1COMM# #MOV1VALUE#</color>\n<color=#MOV2COLOR#>#MOV2COMM# "
    "#MOV2VALUE#</color>\n<color=#MOV3COLOR#>#MOV3COMM# #MOV3VALUE#</color>\n/////////////\nFaction Icon: "
    "#FACTION#\nCommunity Draws: #DRAWS#";

CardTooltip* CardTooltip::Create(kyx::Canvas& canvas) {
    kyx::RectTransform* rect =
        ui::CreateRect(&canvas.gameObject(), "CardTooltip", {{0, 0}, kParked, kSize, {0.5f, 0}});
    kyx::GameObject* root = &rect->gameObject();
    ui::CreateImage(root, "Back", {0.05f, 0.06f, 0.09f, 0.92f}, {{0.5f, 0.5f}, {}, kSize})->raycastTarget =
        false;
    kyx::Text* title = ui::CreateText(root, "Title", "", 22, {{0.5f, 1}, {0, -10}, {280, 30}, {0.5f, 1}});
    title->alignment = kyx::TextAnchor::UpperCenter;
    kyx::Text* main = ui::CreateText(root, "MainText", "", 16, {{0.5f, 1}, {0, -44}, {280, 196}, {0.5f, 1}});
    // The root is off while the component's pointers are filled, because Update uses them
    // unchecked.
    root->SetActive(false);
    auto* tooltip = root->AddComponent<CardTooltip>();
    tooltip->rect = rect;
    tooltip->title = title;
    tooltip->mainText = main;
    tooltip->canvas = &canvas;
    tooltip->canvasGroup = root->AddComponent<kyx::CanvasGroup>();
    tooltip->canvasGroup->alpha = 0;
    tooltip->canvasGroup->blocksRaycasts = false;  // it follows the pointer and must not catch it
    root->SetActive(true);
    return tooltip;
}

void CardTooltip::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CardTooltip::HoveringCard(Card& card) {
    if (KYX_InputManager::instance && KYX_InputManager::instance->IsPointerOverUI()) return;
    const kyx::SettingsManager* settings = kyx::SettingsManager::instance;
    auto* community = dynamic_cast<CommunityCard*>(&card);
    auto* faction = dynamic_cast<FactionCard*>(&card);
    if (community && settings && !settings->commCardTooltips) return;
    if (faction && settings && !settings->factCardTooltips) return;
    // A repeated call for the same card only keeps the tooltip up; texts, scale and layout are
    // done once per change of card.
    if (&card != assignedCard_) {
        assignedCard_ = &card;
        if (community) {
            title->SetPlainText(community->properties.cardName);
            mainText->SetText(WithRules(WriteCommunityCard(*community)));
        } else if (faction) {
            title->SetPlainText(faction->cardName);
            const auto* texts = kyx::LocalizationManager::instance;
            mainText->SetText(texts ? texts->GetFactionCardRule(faction->cardID) : faction->rule);
        }
        transform().localScale = kyx::Vector3{1, 1, 1} * (kScale * 1.3f);
        kyx::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
    Hover();
}

void CardTooltip::Hover() {
    if (kyx::PlayerData::PC()) showing = true;
}

void CardTooltip::Hide() {
    showing = false;
}

std::string CardTooltip::WriteCommunityCard(const CommunityCard& card) {
    const CommunityCardValues& v = card.properties;
    const CardDesignerManager* table = CardDesignerManager::Instance();
    // The references below may point at these fallbacks, so they are named locals that last until
    // the text is finished.
    const std::array<Color, 3> noPositions{};
    const std::array<Color, 8> noColours{};
    const std::array<std::string, 3> positionNames{"Recruits", "Loyalists", "Allies"};
    const auto& positionColors = table ? table->positionColors : noPositions;
    const auto& positionStrings = table ? table->startingPosStrings : positionNames;
    const auto& colours = table ? table->lightCommColors : noColours;
    std::array<std::string, 8> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] =
            table ? table->communitiesStrings[i] : CommunityCard::CommunityName(static_cast<CardColors>(i));
    std::string text = communityTextTemplate;
    ReplaceAll(text, "#VALUE#", std::to_string(v.value));
    // The arrays count from 0 and the position from 1; a position of 0 becomes -1, which At turns
    // into the first entry.
    const int position = static_cast<int>(v.startingPosition) - 1;
    ReplaceAll(text, "#POSCOLOR#", Hex(At(positionColors, position)));
    ReplaceAll(text, "#POS#", At(positionStrings, position));
    // Nonzero movements take the three lines in colour order. With 2 at index 1 and -1 at index 3,
    // the first line gets names[1] and +2, the second names[3] and -1, and the third is cut out
    // below. A fourth nonzero movement is left out.
    int slot = 1;
    for (size_t colour = 0; colour < v.movements.size() && slot <= 3; ++colour) {
        const int movement = v.movements[colour];
        if (movement == 0) continue;
        const std::string k = std::to_string(slot++);
        ReplaceAll(text, "#MOV" + k + "COLOR#", Hex(colours[colour]));
        ReplaceAll(text, "#MOV" + k + "COMM#", names[colour]);
        ReplaceAll(text, "#MOV" + k + "VALUE#",
                   movement > 0 ? "+" + std::to_string(movement) : std::to_string(movement));
    }
    for (; slot <= 3; ++slot) {
        const std::string k = std::to_string(slot);
        ReplaceAll(text, "<color=#MOV" + k + "COLOR#>#MOV" + k + "COMM# #MOV" + k + "VALUE#</color>\n", "");
    }
    const int colour = static_cast<int>(v.cardColor);
    ReplaceAll(text, "#COLOR#", Hex(At(colours, colour)));
    ReplaceAll(text, "#COMM#", At(names, colour));
    ReplaceAll(text, "#FACTION#", v.factionDraws > 0 ? "<color=yellow>YES</color>" : "NO");
    ReplaceAll(
        text, "#DRAWS#",
        v.communityDraws > 0 ? "<color=yellow>" + std::to_string(v.communityDraws) + "</color>" : "NO");
    return text;
}

void CardTooltip::Update() {
    // A new card starts at about 0.867 (1.3 times kScale); at 60 frames a second the first frame
    // covers a quarter of the way to 0.667, giving about 0.817.
    kyx::Vector3& scale = transform().localScale;
    if (std::abs(scale.x - 1) < 0.001f)
        scale = kyx::Vector3{1, 1, 1} * kScale;
    else
        scale = scale + (kyx::Vector3{1, 1, 1} * kScale - scale) * Step(15);
    const float fade = Step(13);
    if (showing) {
        canvasGroup->alpha += (1 - canvasGroup->alpha) * fade;
        if (kyx::EventSystem* events = kyx::EventSystem::current())
            Place(canvas->ScreenToCanvas(events->mousePosition()));
    } else {
        canvasGroup->alpha += (0 - canvasGroup->alpha) * fade;
        // The easing only creeps towards 0, so the tooltip leaves the canvas once it is faint;
        // until then it fades where it last stood.
        if (canvasGroup->alpha < 0.1f) rect->anchoredPosition = kParked;
    }
}

void CardTooltip::Place(Vector2 pointer) {
    // Over the pointer, or hanging under it where the top bar would cover it; never past the
    // window's sides.
    const Vector2 area = canvas->canvasSize();
    // The resting size, 200 by about 167. On a canvas 720 high, a pointer at y 500 would put the
    // top edge near 702, over the limit of 680, so the tooltip hangs down from 465 instead.
    const Vector2 size = kSize * kScale;
    const bool under = pointer.y + kPointerLift + size.y > area.y - kTopBar;
    rect->pivot = {0.5f, under ? 1.f : 0.f};
    Vector2 at{pointer.x, pointer.y + (under ? -kPointerLift : kPointerLift)};
    // A pointer at x 50 gives 100, half the width. The max keeps the bounds in the order clamp
    // requires when the canvas is narrower than the tooltip.
    at.x = std::clamp(at.x, size.x / 2, std::max(size.x / 2, area.x - size.x / 2));
    rect->anchoredPosition = at;
}
