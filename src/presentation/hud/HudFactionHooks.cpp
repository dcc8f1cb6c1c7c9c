/*
 * These hooks carry the match's faction events to the widgets that show or sound them. Create
 * builds the widgets on a canvas of their own and keeps three of them; the hooks for the
 * announcement, the row buttons and the hand use those pointers without a check, so the component
 * must come from Create. The other hooks look up a global instance or a scene callback at the
 * moment of the call and do nothing when it is missing. Update alone runs unasked, keeping the
 * action line's hint in step with the current card pick.
 */
#include "src/presentation/hud/HudFactionHooks.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/actions/SelectionActions.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/GameManager.h"
#include "src/presentation/kit/MenuShell.h"
#include "src/presentation/hud/PlayAnnouncement.h"
#include "src/presentation/hud/RowSelectButtons.h"
#include "src/presentation/hud/FactionBubble.h"
#include "src/presentation/hud/FactionCardRedrawer.h"
#include "src/presentation/hud/FactionCardScrollView.h"
#include "src/presentation/hud/UIManager.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/localization/LocalizationManager.h"

using kyx::Color;
using kyx::GameObject;
namespace ui = kyx::UIFactory;

namespace {

// Gives null when there is no match, no current action, or an action of another type, since
// dynamic_cast passes null through.
template <class Step>
Step* Current() {
    GameManager* gm = GameManager::instance;
    return gm ? dynamic_cast<Step*>(gm->GetCurrentAction()) : nullptr;
}

void Sound(void (kyx::KyXSoundManager::*play)()) {
    if (kyx::KyXSoundManager::instance) (kyx::KyXSoundManager::instance->*play)();
}

}  // namespace

HudFactionHooks* HudFactionHooks::Create() {
    kyx::Canvas* canvas = ui::CreateCanvas("FactionPanels", {1280, 720}, 15);
    GameObject* root = &canvas->gameObject();
    auto* hooks = root->AddComponent<HudFactionHooks>();
    hooks->announcement_ = PlayAnnouncement::Create();
    hooks->rowSelect_ = RowSelectButtons::Create(root);
    hooks->hand_ = FactionCardScrollView::Create(root);
    // The redraw panel is not kept in a member; the turn hooks reach it through
    // FactionCardRedrawer::instance.
    FactionCardRedrawer* redraw = FactionCardRedrawer::Create(root);
    if (MenuManager::instance) {
        MenuManager::instance->menus.push_back(hooks->rowSelect_);
        MenuManager::instance->menus.push_back(hooks->hand_);
        MenuManager::instance->menus.push_back(redraw);
    }
    return hooks;
}

bool HudFactionHooks::RowButtonsShown() const {
    return rowSelect_->IsOpen();
}

void HudFactionHooks::Update() {
    // A card pick shows what it waits for on the action line.
    auto* pick = Current<CommSelectAction>();
    const std::string hint = pick && pick->inProcess ? pick->buttonText : "";
    // hint_ is assigned inside the guarded call, so while no UIManager exists it keeps its old
    // value and the change is tried again next frame. Once sent, an unchanged hint costs just the
    // comparison.
    if (hint != hint_ && UIManager::instance) UIManager::instance->SetHint(hint_ = hint);
}

void HudFactionHooks::ShowFactionBubble(FactionCard& card) {
    if (FactionBubble::instance) FactionBubble::instance->ShowAssignCard(card);
}

void HudFactionHooks::HideFactionBubble(const FactionCard& card) {
    if (FactionBubble::instance) FactionBubble::instance->Hide(card.cardID);
}

void HudFactionHooks::RequestHideFactionBubble(const std::string& cardID, const std::string& owner) {
    FactionBubble::RequestHide(cardID, owner);
}

void HudFactionHooks::ShowPlayAnnouncement(FactionCard& card) {
    announcement_->Show(card);
}

void HudFactionHooks::HidePlayAnnouncement() {
    announcement_->Hide();
}

// Takes a localization key, unlike HudMatchHooks::ShowLocalMessage, which expects finished text.
void HudFactionHooks::ShowLocalMessage(const std::string& key) {
    if (UIManager::instance) UIManager::instance->ShowLocalMessage(kyx::Localized(key));
}

void HudFactionHooks::PlayCardUpSound() {
    Sound(&kyx::KyXSoundManager::PlayCardUpLightSound);
}

void HudFactionHooks::PlayCardDrawnSound() {
    Sound(&kyx::KyXSoundManager::PlayCardDrawnSound);
}

void HudFactionHooks::PlayBlackSmokeSound() {
    Sound(&kyx::KyXSoundManager::PlayBlackSmoreSound);
}

// The counts passed in are dropped; UIManager is told to refresh and gets no numbers from here.
void HudFactionHooks::UpdateDiscardCounts(int, int) {
    if (UIManager::instance) UIManager::instance->UpdateDiscardCounts();
}

void HudFactionHooks::OpenRowButtons(const std::vector<int>& rows) {
    rowSelect_->Open(rows);
}

void HudFactionHooks::CloseRowButtons() {
    rowSelect_->Close();
}

// The offered cards are not handed on; the window receives the button text alone.
void HudFactionHooks::OpenAfterlifeViewer(const std::string& buttonText, const std::vector<CommunityCard*>&) {
    if (openAfterlife) openAfterlife(buttonText);
}

void HudFactionHooks::CloseAfterlifeViewer() {
    if (closeAfterlife) closeAfterlife();
}

void HudFactionHooks::OpenHandView(const std::string& handOwner, const std::vector<std::string>& pickableIDs,
                                   const std::string& buttonText) {
    hand_->OpenHand(handOwner, pickableIDs, true, buttonText);
}

void HudFactionHooks::CloseHandView() {
    hand_->Close();
}
