/*
 * Builds and fills the canvas views of a community card: a full face, a compact row and a button
 * hung under a card on the table. Each view is made by its Create method, which lays out the parts
 * in code, and is filled later by a build or update call that reads the card's values and the
 * shared colour table. The full face has two fillings, one for a live card with tints and one for
 * catalogue values with sprites. The row polls the afterlife viewer each frame for its highlights,
 * and the hanging button follows its card's text and the camera's angle.
 */
#include "src/presentation/faces/CommCanvasFaces.h"

#include <cctype>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/actions/SelectionActions.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionHooks.h"
#include "src/match/GameManager.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/presentation/faces/FaceText.h"
#include "src/presentation/faces/FactionMiniList.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/content/AssetBundleManager.h"

using kyx::Color;
using kyx::GameObject;
using kyx::Image;
using kyx::Text;
using kyx::UIFactory::Placement;
namespace ui = kyx::UIFactory;

namespace {

constexpr int kCommunityArtBundle = 0;

// Opens a tag only; the caller adds the closing one.
std::string ColorTag(Color c) {
    return "<color=#" + HexRGB(c) + ">";
}

std::string WithoutBlanks(const std::string& text) {
    std::string out;
    // The cast matters because isspace is undefined for negative char values, which bytes outside
    // ASCII can be.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// Answers null when there is no bundle manager, the name is empty or the texture is not found.
// Callers assign the result as it comes, which also clears an earlier picture.
SpriteRef ArtSprite(const std::string& name) {
    auto* bundles = kyx::AssetBundleManager::instance;
    auto texture = bundles && !name.empty() ? bundles->LoadTexture(kCommunityArtBundle, name) : nullptr;
    return texture ? kyx::Sprite::Create(std::move(texture)) : nullptr;
}

// Switches the whole object, so children go with it: hiding a movement badge hides the text on it
// too.
void Shown(Image* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}
void Shown(Text* text, bool shown) {
    if (text) text->gameObject().SetActive(shown);
}
void Tint(Image* image, Color color) {
    if (image) image->color = color;
}
void Write(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// The badge text of a movement count: the sign, the separator, the size.
std::string MoveText(int m, const char* separator) {
    // With a line break as separator 3 becomes a plus above a 3; with an empty one -2 becomes -2
    // on one line. Zero would get a minus sign, so callers skip it first.
    return std::string(m >= 1 ? "+" : "-") + separator + std::to_string(std::abs(m));
}

// The catalogue face's fixed tags by starting position and by colour.
constexpr const char* kPositionTags[] = {"<color=#f9bf7c>", "<color=#d8d8d8>", "<color=#fff23f>"};
// In CardColors order. These stay fixed whatever palette the player chose.
constexpr const char* kColourTags[] = {"<color=#3db1ff>", "<color=#dddddd>", "<color=#b78a3c>",
                                       "<color=#75f738>", "<color=#ff0000>", "<color=#ff8a23>",
                                       "<color=#bababa>", "<color=#b414ff>"};
constexpr const char* kBar = "<color=#FFFFFF> | </color>";

}  // namespace

// Green above the starting value, red below, white when equal: 5 against 3 is green, 2 against 3
// red. A starting value of 0 counts as no reference, so 4 against 0 stays white.
std::string CanvasValueText(int value, int startingValue) {
    const char* tag = "<color=#FFFFFF>";
    if (startingValue != 0 && value > startingValue) tag = "<color=#00FF00>";
    if (startingValue != 0 && value < startingValue) tag = "<color=#FF0000>";
    return tag + std::to_string(value) + "</color>";
}

// ---- CanvasCommCardDesigner

CanvasCommCardDesigner* CanvasCommCardDesigner::Create(GameObject* parent, const std::string& name,
                                                       const Placement& at) {
    // The frame image is the root of the face, so its colour shows as the rim around the smaller
    // inner panel.
    Image* frame = ui::CreateImage(parent, name, Color::White(), at);
    auto* face = frame->gameObject().AddComponent<CanvasCommCardDesigner>();
    face->border = frame;
    face->BuildParts(at);
    return face;
}

// Sizes derive from the placement, so the face scales as a whole. For 200 by 300 the padding is
// 12, the inner panel 176 by 276 and the header about 33 high.
void CanvasCommCardDesigner::BuildParts(const Placement& at) {
    GameObject* root = &gameObject();
    const float w = at.size.x, h = at.size.y, pad = w * 0.06f;
    Image* inner = ui::CreateImage(root, "Inner", {0.08f, 0.08f, 0.1f, 1},
                                   {{0.5f, 0.5f}, {0, 0}, {w - 2 * pad, h - 2 * pad}});
    inner->raycastTarget = false;
    GameObject* in = &inner->gameObject();
    const float iw = w - 2 * pad, ih = h - 2 * pad, head = ih * 0.12f;
    header = ui::CreateImage(in, "Header", Color::White(), {{0.5f, 1}, {0, 0}, {iw, head}, {0.5f, 1}});
    startPosAndSector = ui::CreateText(&header->gameObject(), "StartPosAndSector", "", head * 0.5f,
                                       {{0.5f, 0.5f}, {0, 0}, {iw, head}});
    artwork =
        ui::CreateImage(in, "Artwork", Color::White(), {{0.5f, 1}, {0, -head}, {iw, ih * 0.5f}, {0.5f, 1}});
    // Takes the tighter of the two limits so that badges suit both tall and wide faces: an inner
    // panel of 176 by 276 allows 55.2 by height and 52.8 by width, so 52.8 is used.
    const float badge = std::min(ih * 0.2f, iw * 0.3f);
    // Badges stack downwards at the right edge below the header, while the draw icons run
    // rightwards from the left edge at 0.3, 1.5 and 2.7 dot widths.
    for (size_t i = 0; i < 3; ++i) {
        commMoveBacks[i] = ui::CreateImage(
            in, "MoveBack" + std::to_string(i), Color::White(),
            {{1, 1}, {0, -head - static_cast<float>(i) * (badge + 2)}, {badge, badge}, {1, 1}});
        commMoveTexts[i] = ui::CreateText(&commMoveBacks[i]->gameObject(), "MoveText", "", badge * 0.36f,
                                          {{0.5f, 0.5f}, {0, 0}, {badge, badge}});
        const float dot = head * 0.6f;
        commDrawIcons[i] = ui::CreateImage(
            in, "DrawIcon" + std::to_string(i), Color::White(),
            {{0, 1}, {dot * (0.3f + 1.2f * static_cast<float>(i)), -head - 2}, {dot, dot}, {0, 1}});
    }
    const float side = iw * 0.34f;
    valueBorder = ui::CreateImage(in, "ValueBorder", Color::White(), {{0, 0}, {0, 0}, {side, side}, {0, 0}});
    // Smaller than its parent, so the border colour stays visible as a rim of 8 percent on each
    // side.
    valueCenter = ui::CreateImage(&valueBorder->gameObject(), "ValueCenter", Color::White(),
                                  {{0.5f, 0.5f}, {0, 0}, {side * 0.84f, side * 0.84f}});
    value = ui::CreateText(&valueBorder->gameObject(), "Value", "", side * 0.6f,
                           {{0.5f, 0.5f}, {0, 0}, {side, side}});
    value->fontStyle = kyx::FontStyle::Bold;
    factionBorder = ui::CreateImage(in, "FactionBorder", Color::White(),
                                    {{0, 0}, {side + 4, side * 0.3f}, {side * 0.5f, side * 0.5f}, {0, 0}});
    cardName = ui::CreateText(in, "CardName", "", ih * 0.06f,
                              {{1, 0}, {0, 0}, {iw - side * 1.6f - 8, side}, {1, 0}});
    // Must follow the text's creation, because the font size given there becomes the largest one
    // allowed.
    kyx::ShrinkToFit(*cardName);
    // Hangs outside the face: its bottom sits 12 percent of the height below the lower edge and it
    // is 10 percent high, which leaves a gap of 2 percent.
    button =
        ui::CreateButton(root, "Button", "", {{0.5f, 0}, {0, -h * 0.12f}, {w * 0.8f, h * 0.1f}, {0.5f, 0}});
    buttonText = button->gameObject().GetComponentInChildren<Text>();
    // Capturing this is sound while the button stays a child of this face's object, since the two
    // are then destroyed together.
    button->onClick.AddListener([this] { ButtonAction(); });
    button->gameObject().SetActive(false);
}

// Fills the face from a card in play, using tints from the palette in force. It may be repeated on
// the same face, so parts hidden by an earlier card are shown again where needed.
void CanvasCommCardDesigner::BuildCard(CommunityCard& card, bool buttonActive,
                                       const std::string& buttonLabel) {
    CardDesignerManager* table = CardDesignerManager::Instance();
    // Kept even when the checks below stop the build, and handed to the selection by ButtonAction.
    // The face only points at the card and does not own it.
    copiedCard = &card;
    const CommunityCardValues& v = card.properties;
    // The colour is used as an array index from here on, so a card without a community colour must
    // stop here.
    if (!table || !IsCommunityColor(v.cardColor)) return;
    const size_t c = static_cast<size_t>(v.cardColor),
                 p = PositionIndex(static_cast<int>(v.startingPosition));
    const std::array<Color, 8> palette = table->CommColors();
    Tint(border, palette[c]);
    Tint(header, table->positionColors[p]);
    if (artwork) artwork->sprite = ArtSprite(v.artwork);
    size_t i = 0;
    // The loop walks the colours while i counts the badges filled, at most three. With black +2
    // and red -1, badge 0 becomes black, badge 1 red and badge 2 is hidden; a fourth non-zero
    // colour would not be shown.
    for (size_t colour = 0; colour < 8 && i < 3; ++colour) {
        const int m = v.movements[colour];
        if (m == 0) continue;
        // An earlier card with fewer movements may have switched this badge off.
        Shown(commMoveBacks[i], true);
        Shown(commMoveTexts[i], true);
        Tint(commMoveBacks[i], palette[colour]);
        Write(commMoveTexts[i], MoveText(m, "\n"));
        ++i;
    }
    for (; i < 3; ++i) Shown(commMoveBacks[i], false), Shown(commMoveTexts[i], false);
    // Two draws show icons 0 and 1 and hide icon 2; more than three still show three.
    for (int d = 0; d < 3; ++d) Shown(commDrawIcons[static_cast<size_t>(d)], d < v.communityDraws);
    Shown(factionBorder, v.factionDraws != 0);
    if (v.factionDraws != 0) Tint(factionBorder, table->positionColors[p]);
    Tint(valueBorder, table->positionColors[p]);
    // A value that differs from its starting one gets the darker shade behind it, so the green or
    // red digits stand out.
    Tint(valueCenter, v.value == v.startingValue ? palette[c] : table->darkerCommColors[c]);
    Write(value, CanvasValueText(v.value, v.startingValue));
    if (cardName) cardName->SetPlainText(v.cardName);
    // The community's name uses the light colours rather than the palette in force, so it does not
    // follow the colour setting.
    Write(startPosAndSector, ColorTag(table->positionColors[p]) + table->startingPosStrings[p] + "</color>" +
                                 kBar + ColorTag(table->lightCommColors[c]) + table->communitiesStrings[c] +
                                 "</color>");
    if (button) {
        button->gameObject().SetActive(buttonActive);
        if (buttonActive && buttonText) buttonText->SetPlainText(buttonLabel);
    }
}

// Fills the face from plain catalogue values, mostly with ready-made sprites. It hides unused
// badges and icons but does not show them again, so it expects a face whose parts are still
// visible as created. The card kept for the button is left as it was.
void CanvasCommCardDesigner::BuildCard(const CommunityCardValues& v) {
    CardDesignerManager* table = CardDesignerManager::Instance();
    if (!table || !IsCommunityColor(v.cardColor)) return;
    const size_t c = static_cast<size_t>(v.cardColor),
                 p = PositionIndex(static_cast<int>(v.startingPosition));
    // The sprite carries its own colours, and a white tint leaves them unchanged.
    if (border) border->sprite = table->borders[c], border->color = Color::White();
    if (header) header->sprite = table->headers[p], header->color = Color::White();
    const std::string prefix = CommunityCard::CommunityName(v.cardColor);
    // The picture's key is the community name, an underscore and the card name without blanks: a
    // card called Night Watch ends in _NightWatch. With no community name the underscore is
    // dropped as well.
    if (artwork)
        artwork->sprite = ArtSprite((prefix.empty() ? "" : prefix + "_") + WithoutBlanks(v.cardName));
    // Listed in CardColors order so that the index can also pick the badge sprite.
    const std::array<int, 8> counts{v.blue, v.black, v.brown, v.green, v.red, v.orange, v.grey, v.purple};
    size_t i = 0;
    for (size_t colour = 0; colour < 8 && i < 3; ++colour) {
        const int m = counts[colour];
        if (m == 0) continue;
        // Only the topmost badge takes the rounded sprite; those below it take the plain one.
        if (commMoveBacks[i])
            commMoveBacks[i]->sprite =
                i == 0 ? table->commMoveBacksRounded[colour] : table->commMoveBacks[colour];
        Write(commMoveTexts[i], MoveText(m, "\n"));
        ++i;
    }
    for (; i < 3; ++i) Shown(commMoveBacks[i], false), Shown(commMoveTexts[i], false);
    // Starts at the first unused icon: with one draw, icons 1 and 2 are hidden. The inner test
    // keeps a negative count from indexing before the array.
    for (int d = v.communityDraws; d < 3; ++d)
        if (d >= 0) Shown(commDrawIcons[static_cast<size_t>(d)], false);
    if (v.factionDraws != 0) {
        if (factionBorder) factionBorder->sprite = table->factIcons[p];
    } else {
        Shown(factionBorder, false);
    }
    // The value's centre follows the player's palette, even though the frame and badges around it
    // are fixed sprites.
    Tint(valueCenter, table->CommColors()[c]);
    Tint(valueBorder, table->positionColors[p]);
    Write(value, CanvasValueText(v.value, v.startingValue));
    if (cardName) cardName->SetPlainText(v.cardName);
    // Uses the fixed tags instead of the table's colours, so this line of text looks the same
    // under any setting.
    Write(startPosAndSector, std::string(kPositionTags[p]) + table->startingPosStrings[p] + "</color>" +
                                 kBar + kColourTags[c] + table->communitiesStrings[c] + "</color>");
    // Catalogue values have no card in play behind them to select.
    if (button) button->gameObject().SetActive(false);
}

void CanvasCommCardDesigner::ButtonAction() {
    // Plays before the checks, so a press is heard even when no choice is waiting.
    if (kyx::KyXSoundManager::instance) kyx::KyXSoundManager::instance->PlayMenuSelectSound();
    GameManager* gm = GameManager::instance;
    auto* choice = gm ? dynamic_cast<CommSelectAfterlife*>(gm->GetCurrentAction()) : nullptr;
    // The cast also accepts classes derived from CommSelectAfterlife; the type comparison turns
    // those away, so only that exact action takes a card from this button.
    if (!choice || typeid(*choice) != typeid(CommSelectAfterlife)) return;
    // Stored before the viewer closes, so that whatever runs on closing already finds the choice
    // made.
    choice->selectedCard = copiedCard;
    FactionHooks::Get().CloseAfterlifeViewer();
}

// ---- CC_MiniDesigner

CC_MiniDesigner* CC_MiniDesigner::Create(GameObject* parent, const std::string& name, const Placement& at) {
    // The root is a bare rectangle with no picture of its own; the visible layers are its
    // children.
    GameObject* root = &ui::CreateRect(parent, name, at)->gameObject();
    auto* mini = root->AddComponent<CC_MiniDesigner>();
    mini->BuildParts(at);
    return mini;
}

// Creation order is drawing order, so each later part lies over the earlier ones. The outline goes
// first as it belongs behind the row, and the hover tint last as it covers it.
void CC_MiniDesigner::BuildParts(const Placement& at) {
    GameObject* root = &gameObject();
    const float w = at.size.x, h = at.size.y;
    // Six units larger than the row, which leaves a rim of 3 on each side. It starts transparent
    // and is raised by Update.
    outline = ui::CreateImage(root, "Outline", {1, 1, 1, 0}, {{0.5f, 0.5f}, {0, 0}, {w + 6, h + 6}});
    outline->raycastTarget = false;
    cardColor = ui::CreateImage(root, "CardColor", Color::White(), {{0.5f, 0.5f}, {0, 0}, {w, h}});
    // The button sits on the root, while its press and hover tints go to the coloured layer.
    auto* pressed = root->AddComponent<kyx::Button>();
    pressed->targetGraphic = cardColor;
    pressed->onClick.AddListener([this] { ButtonFunction(); });
    // Four units smaller than the coloured layer beneath, so the community colour shows as an edge
    // of 2.
    Image* back =
        ui::CreateImage(root, "Back", {0.1f, 0.1f, 0.12f, 1}, {{0.5f, 0.5f}, {0, 0}, {w - 4, h - 4}});
    back->raycastTarget = false;
    startPosColor =
        ui::CreateImage(root, "StartPosColor", Color::White(), {{0, 0.5f}, {2, 0}, {4, h - 4}, {0, 0.5f}});
    artwork =
        ui::CreateImage(root, "Artwork", Color::White(), {{0, 0.5f}, {8, 0}, {h * 1.6f, h - 6}, {0, 0.5f}});
    value = ui::CreateText(root, "Value", "", h * 0.5f, {{0, 0.5f}, {h * 1.6f + 10, 0}, {h, h}, {0, 0.5f}});
    cardName = ui::CreateText(root, "CardName", "", h * 0.36f,
                              {{0, 0.5f}, {h * 2.7f + 10, 0}, {w - h * 6.4f, h}, {0, 0.5f}}, Color::White(),
                              kyx::TextAnchor::MiddleLeft);
    kyx::ShrinkToFit(*cardName);
    const float badge = h * 0.7f;
    // Badges run from right to left: for a row 40 high each is 28 wide, and their right edges lie
    // at -4, -34 and -64.
    for (size_t i = 0; i < 3; ++i) {
        moveColor[i] = ui::CreateImage(
            root, "MoveColor" + std::to_string(i), Color::White(),
            {{1, 0.5f}, {-4 - static_cast<float>(i) * (badge + 2), 0}, {badge, badge}, {1, 0.5f}});
        moveText[i] = ui::CreateText(&moveColor[i]->gameObject(), "MoveText", "", badge * 0.5f,
                                     {{0.5f, 0.5f}, {0, 0}, {badge, badge}});
    }
    // The first free spot left of the three badges: -4 - 3 * 30 = -94 for a row 40 high. The draw
    // icons and their count are placed from here.
    const float right = -4 - 3 * (badge + 2);
    communityIcon = ui::CreateImage(root, "CommunityIcon", Color::White(),
                                    {{1, 0.5f}, {right, 0}, {badge * 0.6f, badge * 0.6f}, {1, 0.5f}});
    communityDraws = ui::CreateText(root, "CommunityDraws", "", badge * 0.5f,
                                    {{1, 0.5f}, {right - badge * 0.6f, 0}, {badge, badge}, {1, 0.5f}});
    factionIcon =
        ui::CreateImage(root, "FactionIcon", Color::White(),
                        {{1, 0.5f}, {right - badge * 1.7f, 0}, {badge * 0.6f, badge * 0.6f}, {1, 0.5f}});
    hoverIndicator = ui::CreateImage(root, "HoverIndicator", {1, 1, 1, 0}, {{0.5f, 0.5f}, {0, 0}, {w, h}});
    // It covers the whole row, so it must let the pointer through to the button.
    hoverIndicator->raycastTarget = false;
}

void CC_MiniDesigner::UpdateDesign(CommunityCard& card) {
    // Set before the checks, since Update compares this pointer with the viewer's cards even if
    // the design could not be filled.
    currentCard = &card;
    CardDesignerManager* table = CardDesignerManager::Instance();
    const CommunityCardValues& v = card.properties;
    if (!table || !IsCommunityColor(v.cardColor)) return;
    const size_t c = static_cast<size_t>(v.cardColor);
    // Black cards get a white edge, as their own colour would hardly show against the dark
    // backing.
    Tint(cardColor, v.cardColor == CardColors::black ? Color::White() : table->CommColors()[c]);
    if (cardName) {
        cardName->color = table->lightCommColors[c];
        cardName->SetPlainText(v.cardName);
    }
    Tint(startPosColor, table->positionColors[PositionIndex(static_cast<int>(v.startingPosition))]);
    UpdateMovements(card, *table);
    UpdateValue(card);
    Shown(communityDraws, v.communityDraws != 0);
    Shown(communityIcon, v.communityDraws != 0);
    // The count is rewritten only when it is shown; a hidden text may keep an older number.
    if (v.communityDraws != 0) Write(communityDraws, "x" + std::to_string(v.communityDraws));
    Shown(factionIcon, v.factionDraws != 0);
    if (artwork) {
        artwork->sprite = ArtSprite(v.artwork);
        auto* rect = artwork->rectTransform();
        // Only the vertical offset is the card's own; the horizontal one comes from the layout and
        // must stay.
        if (rect) rect->anchoredPosition.y = v.miniHeight;
    }
}

// Walked from purple down to blue, unlike the full faces.
void CC_MiniDesigner::UpdateMovements(const CommunityCard& card, const CardDesignerManager& table) {
    const std::array<Color, 8> palette = table.CommColors();
    size_t i = 0;
    // Badge 0 is the rightmost, so walking backwards makes the row read in table order from left
    // to right. With black +2 and red -1, red takes the right edge and black stands to its left.
    // With more than three movements, the lowest-numbered colours are the ones left out.
    for (int colour = 7; colour >= 0 && i < 3; --colour) {
        const int m = card.properties.movements[static_cast<size_t>(colour)];
        if (m == 0) continue;
        Shown(moveColor[i], true);
        Tint(moveColor[i], palette[static_cast<size_t>(colour)]);
        if (moveText[i]) {
            moveText[i]->color = Color::White();
            moveText[i]->SetText(MoveText(m, ""));
        }
        ++i;
    }
    // The movement text is a child of its badge, so hiding the badge is enough.
    for (; i < 3; ++i) Shown(moveColor[i], false);
}

void CC_MiniDesigner::UpdateValue(const CommunityCard& card) {
    if (!value) return;
    const int v = card.properties.value, s = card.properties.startingValue;
    // Compares directly, without the zero exception of CanvasValueText: 4 against a starting 0 is
    // green here and white on the full face.
    value->color = v > s ? Color{0, 1, 0, 1} : v < s ? Color{1, 0, 0, 1} : Color::White();
    value->SetText(std::to_string(v));
}

// A row switched off while lit would come back with its old highlight, so both overlays start
// transparent again.
void CC_MiniDesigner::OnEnable() {
    if (outline) {
        outline->SetEnabled(true);
        outline->color = {1, 1, 1, 0};
    }
    if (hoverIndicator) hoverIndicator->color = {1, 1, 1, 0};
}

void CC_MiniDesigner::Update() {
    // Matches by the card's address, so two copies with equal values are told apart. Without a
    // card or a viewer both flags are false, and the overlays are still told so below.
    const bool pinned = currentCard && afterlife && afterlife->HighlightedCard() == currentCard;
    const bool hovered = currentCard && afterlife && afterlife->HoveredCard() == currentCard;
    MiniFeedback(outline, pinned, 1);
    MiniFeedback(hoverIndicator, hovered, FF_MiniDesigner::kHoverAlpha.a);
}

// ---- GenericCardButton

GenericCardButton* GenericCardButton::Create(CommunityCard& card) {
    GameObject* pivot = GameObject::Create("GenericButtonPivot", &card.gameObject());
    // Under the card, over its lower edge.
    pivot->transform().localPosition = {0, -::Card::kFaceSize.y * 0.42f, -0.5f};
    // Drawn in the world rather than on the screen, so the button moves with the card it hangs
    // from.
    auto* canvas = pivot->AddComponent<kyx::Canvas>();
    canvas->renderMode = kyx::RenderModeUI::WorldSpace;
    canvas->sortingLayer = 1;
    pivot->AddComponent<kyx::RectTransform>()->sizeDelta = {220, 50};
    pivot->AddComponent<kyx::GraphicRaycaster>();
    // Brings interface units down to table size: 220 by 50 becomes 8.8 by 2 in the card's own
    // space.
    pivot->transform().localScale = {0.04f, 0.04f, 1};
    kyx::Button* pressed = ui::CreateButton(pivot, "Button", "", {{0.5f, 0.5f}, {0, 0}, {220, 50}});
    // Added after the canvas and the button, because Awake looks for a canvas on this object and
    // on its first child.
    auto* face = pivot->AddComponent<GenericCardButton>();
    pressed->onClick.AddListener([face] { face->GenericButtonPressed(); });
    face->label_ = pressed->gameObject().GetComponentInChildren<Text>();
    // Awake leaves the pivot inactive, so the card needs this pointer to bring the button up.
    card.genericButtonPivot = pivot;
    return face;
}

void GenericCardButton::Awake() {
    GameObject* up = gameObject().parent();
    // Climbs until the nearest ancestor with a CommunityCard. If none is found the pointer stays
    // null, and the press and text methods do nothing.
    while (up && !parentScript) {
        parentScript = up->GetComponent<CommunityCard>();
        up = up->parent();
    }
    if (GameObject* camera = GameObject::Find(kCameraName)) cam = camera->GetComponent<kyx::Camera>();
    // A scene with one camera shows the cards with its main one.
    if (!cam) cam = kyx::Camera::main();
    // The canvas may sit on the first child or on this object itself; both are given the camera,
    // which a world-space canvas uses to turn pointer positions into hits.
    if (!gameObject().children().empty())
        if (auto* canvas = gameObject().children().front()->GetComponent<kyx::Canvas>())
            canvas->worldCamera = cam;
    if (auto* canvas = gameObject().GetComponent<kyx::Canvas>()) canvas->worldCamera = cam;
    // Comes last, once the references are set. The button stays hidden until something activates
    // it.
    gameObject().SetActive(false);
}

void GenericCardButton::GenericButtonPressed() {
    if (parentScript) parentScript->OnGenericButtonPressed();
}

void GenericCardButton::FollowText() {
    // The comparison avoids setting the label anew in each frame when the card's text has not
    // changed.
    if (parentScript && label_ && label_->text != parentScript->buttonText)
        label_->SetPlainText(parentScript->buttonText);
}

// Runs after the frame's ordinary updates, so a turn made there by the card or camera is already
// included.
void GenericCardButton::LateUpdate() {
    FollowText();
    // The text above is still followed without a camera; only the turning needs one.
    if (!cam) return;
    // Upright to the camera whatever the card's turn: the parents' turn taken back off.
    const kyx::Transform* parent = transform().parent();
    const float parentTurn = parent ? parent->worldAngleZ() : 0;
    // Local angles add to the parent's, so the parent's is subtracted. With the camera at 0 and
    // the card at 90 the local angle is -90 and the button stands at 0 in the world; with the
    // camera at 180 it is 90, which gives 180.
    transform().localEulerAngles = {0, 0, cam->transform().worldAngleZ() - parentTurn};
}
