/*
 * Runs a list of small card rows with one large preview beside it. Rows raise enter, exit and
 * press events; FactionMiniList turns them into a hovered card and a pinned card, and the rows
 * read those two back each frame to light their own outline and hover mark. FrameUpdate takes the
 * card chosen by CardToShow and fades the preview over to it, filling the canvas face through
 * AssignCard while it is invisible. Object trees are built first, by BuildParts or MakeTemplate,
 * and rows find their parts by child name in Wire. The list subscribes when enabled and
 * unsubscribes when disabled.
 */
#include "src/presentation/faces/FactionMiniList.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/account/PlayerData.h"
#include "src/match/FactionCard.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/presentation/faces/CommunityNameTextColorizer.h"
#include "src/presentation/faces/FaceText.h"
#include "src/presentation/faces/FactionCardDesigner.h"
#include "src/services/content/ArtLoaderManager.h"
#include "src/services/content/AssetBundleManager.h"
#include "src/services/localization/LocalizationManager.h"

using kyx::Color;
using kyx::GameObject;
using kyx::Image;
using kyx::Text;
using kyx::UIFactory::Placement;
namespace ui = kyx::UIFactory;

namespace {

// The share of the remaining distance to cover this frame. With factor 8, a 0.016 s frame gives
// 0.128; a 0.25 s hitch would give 2 and overshoot, so the clamp makes it land on the target.
float Step(float factor) {
    return std::clamp(factor * static_cast<float>(kyx::Time::deltaTime()), 0.f, 1.f);
}

void Show(Image* image, const SpriteRef& sprite) {
    if (!image) return;
    image->sprite = sprite;
    // An image without a sprite is switched off, so a card with no art doesn't keep the previous
    // card's picture.
    image->SetEnabled(sprite != nullptr);
}

}  // namespace

// Eases the alpha towards its target and fades out faster than in. At 0.02 s per frame with target
// 1, it rises from 0 to 0.16, then to about 0.29. The image must be enabled before it can fade in,
// and is disabled again once its alpha drops under 0.01, since easing alone would not bring it to
// exactly 0.
void MiniFeedback(Image* image, bool on, float target) {
    if (!image) return;
    if (on) {
        image->SetEnabled(true);
        image->color.a += (target - image->color.a) * Step(8);
        return;
    }
    image->color.a += (0 - image->color.a) * Step(12);
    if (image->color.a < 0.01f) image->SetEnabled(false);
}

// ---- FactionCardDesignerCanvas

GameObject* FactionCardDesignerCanvas::MakeFrame(GameObject* parent, const std::string& name,
                                                 const Placement& at) {
    // The returned object carries the Image that BuildParts later picks up as the frame, so the
    // face component belongs on this object.
    return &ui::CreateImage(parent, name, FactionCardDesigner::kPanelColor, at)->gameObject();
}

void FactionCardDesignerCanvas::BuildParts(const Placement& at) {
    GameObject* root = &gameObject();
    FactionCardDesignerCanvas* face = this;
    face->frameSp = root->GetComponent<Image>();
    // The layout is worked out from the size passed in, not read from the object, so it must be
    // the size the root was made with. Parts hang from the top or bottom edge through their
    // anchors.
    const float w = at.size.x, h = at.size.y, pad = w * 0.06f;
    // The name takes the top line left of the faction icon.
    face->nameLbl = ui::CreateText(root, "Name", "", h * 0.055f,
                                   {{0, 1}, {pad, -pad}, {w - 2.5f * pad - h * 0.07f, h * 0.1f}, {0, 1}});
    face->nameLbl->alignment = kyx::TextAnchor::UpperCenter;
    kyx::ShrinkToFit(*face->nameLbl);
    face->factionIconSp = ui::CreateImage(root, "FactionIcon", Color::White(),
                                          {{1, 1}, {-pad, -pad}, {h * 0.07f, h * 0.07f}, {1, 1}});
    face->artworkSp = ui::CreateImage(root, "Artwork", Color::White(),
                                      {{0.5f, 1}, {0, -h * 0.14f}, {w - 2 * pad, h * 0.34f}, {0.5f, 1}});
    const float icon = h * 0.07f, iconsTop = -h * 0.5f;
    for (size_t i = 0; i < kPowerSlots; ++i) {
        const Placement slot{
            {0, 1}, {pad + static_cast<float>(i) * (icon + pad / 2), iconsTop}, {icon, icon}, {0, 1}};
        face->powerIconFramesSp[i] =
            ui::CreateImage(root, "PowerIcon" + std::to_string(i), Color::White(), slot);
        // The slot's object holds both frame and icon, with the icon as its child, so switching
        // the slot off hides the pair.
        face->powerIcons[i] = &face->powerIconFramesSp[i]->gameObject();
        face->powerIconsSp[i] = ui::CreateImage(face->powerIcons[i], "Icon", Color::White(),
                                                {{0.5f, 0.5f}, {0, 0}, {icon * 0.7f, icon * 0.7f}});
        face->powerIcons[i]->SetActive(false);
    }
    const Placement labelAt{{1, 1}, {-pad, iconsTop}, {w * 0.55f, icon}, {1, 1}};
    face->roundEffectLabel = &ui::CreateText(root, "RoundEffectLabel", "Round effect", icon * 0.55f, labelAt,
                                             {0.95f, 0.85f, 0.45f, 1})
                                  ->gameObject();
    Placement lastingAt = labelAt;
    lastingAt.position.y -= icon;  // both may show: one under the other
    face->lastingeffectLabel = &ui::CreateText(root, "LastingEffectLabel", "Lasting effect", icon * 0.55f,
                                               lastingAt, {0.95f, 0.85f, 0.45f, 1})
                                    ->gameObject();
    const float mark = icon * 0.6f;
    face->faceDownIco = ui::CreateImage(root, "FaceDownIcon", FactionCardDesigner::kDimIcon,
                                        {{0, 1}, {pad, iconsTop - icon - 4}, {mark, mark}, {0, 1}});
    face->overtimeIco =
        ui::CreateImage(root, "OvertimeIcon", FactionCardDesigner::kDimIcon,
                        {{0, 1}, {pad + mark + 6, iconsTop - icon - 4}, {mark, mark}, {0, 1}});
    // Rule and lore share this container, which lets ShowDescription hide both at once. With a
    // face 500 high it is 180 tall: the rule takes 120 from the top and the lore 55 from the
    // bottom, leaving 5 between them.
    face->description =
        &ui::CreateRect(root, "Description", {{0.5f, 0}, {0, pad}, {w - 2 * pad, h * 0.36f}, {0.5f, 0}})
             ->gameObject();
    face->descriptionText = ui::CreateText(face->description, "Rule", "", h * 0.04f,
                                           {{0.5f, 1}, {0, 0}, {w - 2 * pad, h * 0.24f}, {0.5f, 1}});
    // Community names get their colours from this component after the rule is set, so AssignCard
    // can write the bare text.
    face->descriptionText->gameObject().AddComponent<CommunityNameTextColorizer>();
    kyx::ShrinkToFit(*face->descriptionText);
    face->loreText =
        ui::CreateText(face->description, "Lore", "", h * 0.032f,
                       {{0.5f, 0}, {0, 0}, {w - 2 * pad, h * 0.11f}, {0.5f, 0}}, {0.75f, 0.75f, 0.8f, 1});
    face->obscurer = ui::CreateImage(root, "Obscurer", {0, 0, 0, 0}, {{0.5f, 0.5f}, {0, 0}, {w, h}});
    // The veil covers the whole face, so it must let the pointer through to what lies under it.
    face->obscurer->raycastTarget = false;
}

void FactionCardDesignerCanvas::AssignCard(FactionCard& card) {
    // The frame images are looked up again from the slot objects, so setting powerIcons is enough.
    // A missing slot gives null, which the loop below skips.
    for (size_t i = 0; i < kPowerSlots; ++i)
        powerIconFramesSp[i] = powerIcons[i] ? powerIcons[i]->GetComponent<Image>() : nullptr;
    AssignPowerIcons(card);
    AssignSpecialLabels(card);
    // Must be set before UpdateRuleAndLore, which looks its texts up by this id.
    cardID = card.cardID;
    if (nameLbl) nameLbl->SetPlainText(card.cardName);
    CardDesignerManager* table = CardDesignerManager::Instance();
    const int f = static_cast<int>(card.faction);
    if (table && f >= 0 && f < 4)
        Show(factionIconSp, table->factionCards.factionIcon[static_cast<size_t>(f)]);
    static const char* kArtFactions[] = {"alphaguard", "razorcorp", "shadowcell", "dawnlight"};
    if (f >= 0 && f < 4)
        Show(artworkSp, kyx::ArtLoaderManager::GetFactionCardArt(kArtFactions[f], RarityName(card.rarity),
                                                                 card.cardName));
    if (table) {
        FactionFrames frames = FramesFor(table->factionCards, card.rarity, card.faction);
        if (frames.known) {
            if (frameSp) {
                frameSp->sprite = frames.frame;
                // Without a frame sprite the image shows as a plain block, so it is tinted with
                // the faction's colour. With one it must go back to white, or the tint left by an
                // earlier card would stain the frame.
                frameSp->color =
                    frames.frame ? Color::White() : FactionCardDesigner::FactionColor(card.faction);
            }
            for (Image* slot : powerIconFramesSp)
                if (slot) slot->sprite = frames.powerIconFrame;
        }
    }
    UpdateRuleAndLore();
    // A card without a catalogue text shows the rule its record carries.
    if (descriptionText && descriptionText->text.empty()) descriptionText->SetPlainText(card.rule);
}

void FactionCardDesignerCanvas::AssignPowerIcons(FactionCard& card) {
    CardDesignerManager* table = CardDesignerManager::Instance();
    // Passing false keeps the lasting-effect icon, which the world face leaves out.
    const std::vector<FactionPower> shown = PowersShown(card, false, kPowerSlots);
    for (size_t i = 0; i < kPowerSlots; ++i) {
        if (!powerIcons[i]) continue;
        // Slots beyond the card's powers are switched off here, so a card with one power doesn't
        // show the second and third icons of the card before it.
        powerIcons[i]->SetActive(i < shown.size());
        if (i < shown.size() && powerIconsSp[i] && table)
            powerIconsSp[i]->sprite = table->factionCards.powerIcons[static_cast<size_t>(shown[i])];
    }
}

// The two labels are switched separately, so a card that is both shows both, unlike the world face
// with its single label row.
void FactionCardDesignerCanvas::AssignSpecialLabels(FactionCard& card) {
    const SpecialLabels labels = SpecialLabelsOf(card);
    if (lastingeffectLabel) lastingeffectLabel->SetActive(labels.lasting);
    if (roundEffectLabel) roundEffectLabel->SetActive(labels.roundEffect);
    if (faceDownIco) faceDownIco->color = labels.faceDown;
    if (overtimeIco) overtimeIco->color = labels.overtime;
}

// Works from the stored id, so the texts can be looked up again without the card. If the
// localization service is absent, both texts are emptied.
void FactionCardDesignerCanvas::UpdateRuleAndLore() {
    if (cardID.empty()) return;
    const auto* texts = kyx::LocalizationManager::instance;
    if (descriptionText) descriptionText->SetPlainText(texts ? texts->GetFactionCardRule(cardID) : "");
    if (loreText) loreText->SetPlainText(texts ? texts->GetFactionCardLore(cardID) : "");
}

void FactionCardDesignerCanvas::ShowDescription(bool show) {
    if (description) description->SetActive(show);
}

void FactionCardDesignerCanvas::Update() {
    if (!obscurer) return;
    // The colour is written anew each frame from the flags, so a change made straight to the
    // obscurer doesn't last; set the flags instead. The white hover light wins over the dark veil,
    // and mobile has no hover light.
    if (mouseOverHighLight && mouseOver && !kyx::PlayerData::Mobile())
        obscurer->color = {1, 1, 1, 0.4f};
    else
        obscurer->color = obscure ? obscuredColor : Color{0, 0, 0, 0};
}

// ---- FF_MiniDesigner

GameObject* FF_MiniDesigner::MakeTemplate(GameObject* parent, const std::string& name, const Placement& at) {
    // The child names given here are what Wire searches for, so rename them in both places. For a
    // row of 200 by 40, the art is 76 wide from x 2, and the name starts at 86 and is 110 wide,
    // ending 4 short of the edge.
    GameObject* root = &ui::CreateRect(parent, name, at)->gameObject();
    const kyx::Vector2 size = at.size;
    const float h = size.y;
    // Being 6 larger than the row, the outline stands out 3 on each side. It starts clear, and
    // Update fades it in.
    Image* outline =
        ui::CreateImage(root, "Outline", {1, 1, 1, 0}, {{0.5f, 0.5f}, {0, 0}, {size.x + 6, h + 6}});
    outline->raycastTarget = false;
    Image* back = ui::CreateImage(root, "Back", {0.12f, 0.12f, 0.15f, 1}, {{0.5f, 0.5f}, {0, 0}, size});
    auto* button = root->AddComponent<kyx::Button>();
    button->targetGraphic = back;
    ui::CreateImage(root, "Artwork", Color::White(), {{0, 0.5f}, {2, 0}, {h * 2 - 4, h - 4}, {0, 0.5f}})
        ->raycastTarget = false;
    Text* label = ui::CreateText(root, "Name", "", h * 0.38f,
                                 {{0, 0.5f}, {h * 2 + 6, 0}, {size.x - h * 2 - 10, h}, {0, 0.5f}});
    label->alignment = kyx::TextAnchor::MiddleLeft;
    Image* hover = ui::CreateImage(root, "HoverIndicator", {1, 1, 1, 0}, {{0.5f, 0.5f}, {0, 0}, size});
    hover->raycastTarget = false;
    return root;
}

// Call this once per row: a second call would add another click listener, and one click would then
// run ButtonFunction twice, pinning and unpinning the card. A child that isn't found leaves its
// pointer null, which the other methods check for.
void FF_MiniDesigner::Wire() {
    GameObject& root = gameObject();
    auto image = [&](const char* name) {
        GameObject* child = root.FindChild(name);
        return child ? child->GetComponent<Image>() : nullptr;
    };
    artwork = image("Artwork");
    hoverIndicator = image("HoverIndicator");
    outline = image("Outline");
    if (GameObject* label = root.FindChild("Name")) nameText_ = label->GetComponent<Text>();
    if (auto* button = root.GetComponent<kyx::Button>())
        button->onClick.AddListener([this] { ButtonFunction(); });
}

std::string FF_MiniDesigner::ArtName(const FactionCard& card, bool visible) {
    const std::string_view faction = FactionWireText(card.faction);
    // A hidden card gets an art name made from its faction alone, so neither its name nor its
    // rarity shows in the picture.
    if (!visible) return "mini_" + std::string(faction);
    return kyx::ArtLoaderManager::MiniCardArtName(faction, RarityName(card.rarity), card.cardName);
}

// A null card switches the row off. A card fills the row but doesn't switch it on, so the caller
// has to activate a row that was off.
void FF_MiniDesigner::UpdateDesign(FactionCard* card, bool visible) {
    if (!card) {
        gameObject().SetActive(false);
        return;
    }
    currentCard = card;
    if (nameText_) nameText_->SetPlainText(visible ? card->cardName : "");
    if (!artwork) return;
    auto* bundles = kyx::AssetBundleManager::instance;
    auto texture = bundles ? bundles->LoadTexture(kArtBundle, ArtName(*card, visible)) : nullptr;
    artwork->sprite = texture ? kyx::Sprite::Create(texture) : nullptr;
    // Without a texture the art area becomes a block in the faction's colour; white otherwise, so
    // the art isn't tinted.
    artwork->color = texture ? Color::White() : FactionCardDesigner::FactionColor(card->faction);
}

void FF_MiniDesigner::OutlineActive(bool active) {
    if (outline) outline->SetEnabled(active);
}

void FF_MiniDesigner::OnEnable() {
    if (!outline) return;
    outline->SetEnabled(true);
    // Starts from clear, so a reused row doesn't flash the outline it had when it was last
    // switched off.
    outline->color = {1, 1, 1, 0};
}

void FF_MiniDesigner::Update() {
    // The row asks the list for its state instead of being told, so pinning another card clears
    // this outline without a message. The comparison is by card, so two rows with the same card
    // would light together.
    const bool pinned = currentCard && miniList && miniList->HighlightedCard() == currentCard;
    const bool hovered = currentCard && miniList && miniList->HoveredCard() == currentCard;
    MiniFeedback(outline, pinned, 1);
    MiniFeedback(hoverIndicator, hovered, kHoverAlpha.a);
}

void FF_MiniDesignerExtra::Wire() {
    // The base must run first: it finds the name text that is narrowed at the end.
    FF_MiniDesigner::Wire();
    GameObject& root = gameObject();
    const kyx::Vector2 size = kyx::RectTransform::Of(&root)->sizeDelta;
    playButton =
        ui::CreateButton(&root, "Play", "Play", {{1, 0.5f}, {-4, 0}, {size.y * 2, size.y - 8}, {1, 0.5f}},
                         {0.25f, 0.45f, 0.3f, 1});
    playButton->onClick.AddListener([this] { PressedPlay(); });
    // Makes room for the button. In a row of 200 by 40 the name shrinks by 84 and ends at 112,
    // while the button, 80 wide and 4 from the edge, starts at 116.
    if (nameText_) nameText_->rectTransform()->sizeDelta.x -= size.y * 2 + 4;
}

// ---- FactionMiniList

void FactionMiniList::CollectMinis(GameObject& under) {
    // Walks the tree depth first, so the rows end up in tree order. The cast also accepts types
    // derived from FF_MiniDesigner, such as the row with a play button.
    for (const auto& component : under.components())
        if (auto* mini = dynamic_cast<FF_MiniDesigner*>(component.get())) miniDesigners.push_back(mini);
    for (const auto& child : under.children()) CollectMinis(*child);
}

void FactionMiniList::OnEnable() {
    // Must come before the clear: Unsubscribe removes listeners just from rows still in
    // miniDesigners, so with an emptied list the old listeners would stay and events would arrive
    // twice.
    Unsubscribe();
    miniDesigners.clear();
    if (miniDesignersParent) CollectMinis(*miniDesignersParent);
    for (FF_MiniDesigner* mini : miniDesigners) {
        mini->miniList = this;
        // The listener handles are kept with their row, since they are needed to remove exactly
        // these listeners later.
        subscriptions_.push_back(
            {mini,
             mini->OnPointerEnterEvent.AddListener([this](auto* m, auto* c) { OnMiniPointerEnter(m, c); }),
             mini->OnPointerExitEvent.AddListener([this](auto* m, auto* c) { OnMiniPointerExit(m, c); }),
             mini->OnPressedEvent.AddListener([this](auto* m, auto* c) { OnMiniPressed(m, c); })});
    }
    OnShown();
}

void FactionMiniList::OnDisable() {
    Unsubscribe();
    OnHidden();
}

void FactionMiniList::Unsubscribe() {
    for (const Subscription& s : subscriptions_) {
        // A row that has left the list may be gone, so its pointer is compared but not followed;
        // its entry is simply dropped.
        if (std::find(miniDesigners.begin(), miniDesigners.end(), s.mini) == miniDesigners.end()) continue;
        s.mini->OnPointerEnterEvent.RemoveListener(s.enter);
        s.mini->OnPointerExitEvent.RemoveListener(s.exit);
        s.mini->OnPressedEvent.RemoveListener(s.pressed);
    }
    subscriptions_.clear();
}

void FactionMiniList::Start() {
    // Begins with hidden rows and a clear preview. OnStarted runs before the list may switch
    // itself off, so its setup is done either way.
    for (FF_MiniDesigner* mini : miniDesigners) mini->gameObject().SetActive(false);
    if (bigCardBtn) bigCardBtn->gameObject().SetActive(false);
    if (bigCardGroup) bigCardGroup->alpha = 0;
    OnStarted();
    if (disableOnStart) gameObject().SetActive(false);
}

// Pressing the pinned card again unpins it if allowDisableBigCard is set, and otherwise changes
// nothing. Pressing a different card moves the pin straight to it.
void FactionMiniList::OnMiniPressed(FF_MiniDesigner*, FactionCard* card) {
    if (highlightedCard_ && highlightedCard_ == card) {
        if (allowDisableBigCard) highlightedCard_ = nullptr;
        return;
    }
    highlightedCard_ = card;
}

void FactionMiniList::OnMiniPointerEnter(FF_MiniDesigner*, FactionCard* card) {
    hoveredCard_ = card;
}

void FactionMiniList::OnMiniPointerExit(FF_MiniDesigner*, FactionCard* card) {
    // The exit of one row can arrive after the enter of the next. With enter A, enter B, exit A,
    // the test keeps B hovered, where a plain reset would lose it.
    if (hoveredCard_ == card) hoveredCard_ = nullptr;
}

void FactionMiniList::Update() {
    FrameUpdate();
}

// The preview fades out, swaps its face at alpha 0 and fades in: a card is never rebuilt while
// it is visible.
void FactionMiniList::FrameUpdate() {
    if (!bigCardGroup) return;
    FactionCard* toShow = CardToShow();
    GameObject& preview = bigCardGroup->gameObject();
    // The preview aims for full alpha only while the card it holds is the wanted one; a different
    // or missing card sends it towards 0. At 0.02 s per frame, a change from A to B leaves 0.74 of
    // the alpha each frame, falls under 0.1 on the eighth and swaps there.
    const float target = toShow && toShow == cardShowing ? 1.f : 0.f;
    bigCardGroup->alpha += (target - bigCardGroup->alpha) * Step(13);
    // The second test matters while fading in: a 0.005 s frame lifts the alpha to just 0.065, and
    // without the test it would be reset to 0 each time and the preview would stay invisible.
    if (bigCardGroup->alpha < 0.1f && (!toShow || toShow != cardShowing)) {
        bigCardGroup->alpha = 0;
        cardShowing = toShow;
        if (cardShowing) {
            if (bigCardDesigner) bigCardDesigner->AssignCard(*cardShowing);
            preview.SetActive(true);
        } else {
            preview.SetActive(false);
        }
    } else if (bigCardGroup->alpha > 0.9f && cardShowing && cardShowing == toShow) {
        // Easing gets ever closer to 1 without a clean arrival, so the last tenth is closed in one
        // step.
        bigCardGroup->alpha = 1;
        preview.SetActive(true);
    }
}
