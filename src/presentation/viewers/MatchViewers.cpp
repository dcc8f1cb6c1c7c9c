/*
 * Builds the match screen's card viewers on one canvas and passes numbered requests on to them.
 * Create makes the viewers first, then registers them as menus and installs itself as the hooks,
 * and OnDestroy takes the hooks back. Viewer turns the numbers 1 and 2 into the two round-effect
 * viewers; other numbers give null, which the forwarding methods ignore.
 */
#include "src/presentation/viewers/MatchViewers.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "src/match/CardHooks.h"
#include "src/menus/KyXButton.h"
#include "src/lessons/TutorialManagerNew.h"
#include "src/presentation/kit/MenuShell.h"
#include "src/presentation/viewers/AfterlifeDiscardViewer.h"
#include "src/presentation/viewers/CardInfoWindow.h"
#include "src/presentation/viewers/CardTooltip.h"
#include "src/presentation/viewers/RoundEffectsViewer.h"

MatchViewers* MatchViewers::Create() {
    // Above the HUD and the board's panels, under the dialogs.
    kyx::Canvas* canvas = kyx::UIFactory::CreateCanvas("CardViewers", {1280, 720}, 18);
    auto* viewers = canvas->gameObject().AddComponent<MatchViewers>();
    viewers->roundEffectsViewer1 =
        RoundEffectsViewer::Create(*canvas, RoundEffectsViewer::RoundEffectsList::RoundEffects1);
    viewers->roundEffectsViewer2 =
        RoundEffectsViewer::Create(*canvas, RoundEffectsViewer::RoundEffectsList::RoundEffects2);
    viewers->piles = AfterlifeDiscardViewer::Create(*canvas);
    // A lesson waits for the player to open the afterlife.
    viewers->piles->OnOpenedEvent.AddListener([] {
        if (kyx::TutorialManagerNew::instance) kyx::TutorialManagerNew::instance->AfterlifeOpened();
    });
    CardInfoWindow::Create(*canvas);
    CardTooltip::Create(*canvas);  // last: drawn over the viewers
    // The menu manager is optional; without it the viewers still work but are not listed as menus.
    if (MenuManager::instance) {
        MenuManager::instance->menus.push_back(viewers->roundEffectsViewer1);
        MenuManager::instance->menus.push_back(viewers->roundEffectsViewer2);
        MenuManager::instance->menus.push_back(viewers->piles);
    }
    // Published last, so a call through the instance or the hooks finds the viewers already made.
    instance = viewers;
    RoundEffectViewerHooks::Set(viewers);
    return viewers;
}

void MatchViewers::OpenAfterlifeChoice(const std::string& prompt) {
    if (piles) piles->OpenForChoice(prompt);
}

void MatchViewers::CloseAfterlifeChoice() {
    if (piles) piles->ClosePanel();
}

// Another object may have taken over the hooks or the instance by now, so each is cleared only
// while it still points here.
void MatchViewers::OnDestroy() {
    if (&RoundEffectViewerHooks::Get() == this) RoundEffectViewerHooks::Set(nullptr);
    if (instance == this) instance = nullptr;
}

RoundEffectsViewer* MatchViewers::Viewer(int viewer) const {
    return viewer == 1 ? roundEffectsViewer1 : viewer == 2 ? roundEffectsViewer2 : nullptr;
}

void MatchViewers::CloseRoundEffectViewers() {
    CloseViewer(1);
    CloseViewer(2);
}

RoundEffectViewerMode MatchViewers::ViewerMode(int viewer) const {
    RoundEffectsViewer* v = Viewer(viewer);
    // An unknown number, or a viewer that was not made, reads as hidden.
    return v ? v->CurrentMode() : RoundEffectViewerMode::hidden;
}

void MatchViewers::HoverViewer(int viewer) {
    if (RoundEffectsViewer* v = Viewer(viewer)) v->Hover();
}

void MatchViewers::LockViewer(int viewer) {
    // A press on a round-effect card puts the pile window away.
    if (piles) piles->CloseOrMinimizePanel();
    if (RoundEffectsViewer* v = Viewer(viewer)) v->Lock();
}

void MatchViewers::CloseViewer(int viewer) {
    if (RoundEffectsViewer* v = Viewer(viewer)) v->Close();
}

void MatchViewers::SetViewerName(int viewer, const std::string& name, Factions faction) {
    if (RoundEffectsViewer* v = Viewer(viewer)) v->SetNameText(name, faction);
}

bool MatchViewers::AnyMenuOpen() const {
    // An open button menu answers at once. After that the menu manager decides alone if there is
    // one, and the card hooks are asked only without it.
    if (kyx::KyXButton::menuOpen) return true;
    return MenuManager::instance ? MenuManager::instance->isAnyMenuOpen() : CardHooks::Get().IsAnyMenuOpen();
}
