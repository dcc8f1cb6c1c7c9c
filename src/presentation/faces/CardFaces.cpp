/*
 * Adapts the match's canvas card so that menu tiles can drive it through the CardFace interface.
 * MakeCanvasCardFace builds the canvas card, lays a transparent shine image over it, adds an
 * opacity group and wraps the three in a CanvasCardFace. Show then fills the card from a catalogue
 * entry, and the other calls adjust its shading, shine and opacity without refilling it. The
 * wrapper only borrows the scene objects, so it must not be used after they are destroyed.
 */
#include "src/presentation/faces/CardFaces.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "src/match/FactionCardData.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/presentation/faces/FaceText.h"
#include "src/presentation/faces/FactionCardDesigner.h"
#include "src/presentation/faces/FactionMiniList.h"
#include "src/services/content/ArtLoaderManager.h"

namespace kyx {

namespace {

// Grey is done by tinting the picture darker, so the same sprite serves for both states.
const Color kGrayArt{0.42f, 0.42f, 0.42f, 1};

// The canvas face filled from a catalogue entry (a card in play fills it from the match), with a
// shine overlay that a reveal raises.
class CanvasCardFace : public CardFace {
  public:
    CanvasCardFace(FactionCardDesignerCanvas* canvas, Image* shine, CanvasGroup* group)
        : canvas_(canvas), shine_(shine), group_(group) {}
    // Can be called again to show another card: the marks and labels set here are switched both on
    // and off or always off, so little carries over.
    void Show(const FactionCardData& card) override {
        static const char* kArtFactions[] = {"alphaguard", "razorcorp", "shadowcell", "dawnlight"};
        // Indexed by the rarity's number, so the order must match the enum, with neutral in second
        // place.
        static const char* kRarities[] = {"action", "neutral", "epic", "legendary"};
        const int f = static_cast<int>(card.faction), r = static_cast<int>(card.rarity);
        canvas_->cardID = card.cardID;
        if (canvas_->nameLbl) canvas_->nameLbl->SetPlainText(card.cardName);
        // A faction or rarity outside the tables skips the lookup and leaves the current picture
        // in place.
        if (canvas_->artworkSp && f >= 0 && f < 4 && r >= 0 && r < 4)
            canvas_->artworkSp->sprite =
                ArtLoaderManager::GetFactionCardArt(kArtFactions[f], kRarities[r], card.cardName);
        if (canvas_->frameSp) canvas_->frameSp->color = FactionCardDesigner::FactionColor(card.faction);
        CardDesignerManager* designs = CardDesignerManager::Instance();
        if (canvas_->factionIconSp) {
            // A missing table, a faction outside the four or an unloaded sprite ends in null, and
            // the icon's object is then hidden rather than drawn as a blank square.
            auto icon = designs && f >= 0 && f < 4 ? designs->factionCards.factionIcon[static_cast<size_t>(f)]
                                                   : nullptr;
            canvas_->factionIconSp->sprite = icon;
            canvas_->factionIconSp->gameObject().SetActive(icon != nullptr);
        }
        // Powers and the face-down marks belong to a card in play; the kind labels to its kind.
        for (GameObject* power : canvas_->powerIcons)
            if (power) power->SetActive(false);
        for (Image* mark : {canvas_->faceDownIco, canvas_->overtimeIco})
            if (mark) mark->gameObject().SetActive(false);
        if (canvas_->roundEffectLabel)
            canvas_->roundEffectLabel->SetActive(card.kind == FactionCardKind::roundEffect);
        if (canvas_->lastingeffectLabel)
            canvas_->lastingeffectLabel->SetActive(card.kind == FactionCardKind::lastingEffect);
        canvas_->UpdateRuleAndLore();
    }
    void ShowDescription(bool show) override { canvas_->ShowDescription(show); }
    bool Obscured() const override { return canvas_->obscure; }
    void SetObscure(bool obscure) override { canvas_->obscure = obscure; }
    void SetObscuringColor(Color color) override { canvas_->obscuredColor = color; }
    void SetShine(float amount) override {
        // Full shine is only 12 percent opaque, so an amount of 0.5 gives 0.06. The amount is not
        // clamped.
        if (shine_) shine_->color.a = 0.12f * amount;
    }
    void SetGrayScale(bool gray) override {
        if (canvas_->artworkSp) canvas_->artworkSp->color = gray ? kGrayArt : Color::White();
    }
    void SetAlpha(float alpha) override { group_->alpha = alpha; }

  private:
    FactionCardDesignerCanvas* canvas_;
    Image* shine_;
    CanvasGroup* group_;
};

}  // namespace

// Call it after the font size is set, since that size becomes the upper limit. Text can then
// shrink to the floor fraction of it but never grow.
void ShrinkToFit(Text& text) {
    text.enableAutoSizing = true;
    text.fontSizeMax = text.fontSize;
    text.fontSizeMin = text.fontSize * kFaceTextFloor;
}

std::unique_ptr<CardFace> MakeCanvasCardFace(GameObject* parent, const std::string& name,
                                             const UIFactory::Placement& at, GameObject** faceObject) {
    auto* canvas = FactionCardDesignerCanvas::Create(parent, name, at);
    canvas->mouseOverHighLight = false;
    // Created after the card's own parts so that it draws over them, and fully transparent until
    // SetShine raises it.
    Image* shine =
        UIFactory::CreateImage(&canvas->gameObject(), "Shine", {1, 1, 1, 0}, {{0.5f, 0.5f}, {}, at.size});
    // The overlay covers the whole face and would otherwise catch the pointer meant for what lies
    // beneath.
    shine->raycastTarget = false;
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    // Gives the caller the scene object to place or destroy, as the returned wrapper does not own
    // it.
    if (faceObject) *faceObject = &canvas->gameObject();
    return std::make_unique<CanvasCardFace>(canvas, shine, group);
}

}  // namespace kyx
