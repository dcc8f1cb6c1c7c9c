/*
 * Adds the guides around a match to the HUD: the side panel button, tooltips, one tip at the start
 * and the result band at the end. Create attaches them once, and pile tooltips need the
 * MatchViewers to exist by then. Update then polls the GameManager, shows the tip at most once and
 * switches the band by its alpha.
 */
#include "src/presentation/match/MatchGuides.h"

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/lessons/TutorialManagerNew.h"
#include "src/match/GameManager.h"
#include "src/presentation/endgame/EndGameStats.h"
#include "src/presentation/hud/PanelDisplayButton.h"
#include "src/presentation/hud/UIManager.h"
#include "src/presentation/viewers/AfterlifeDiscardViewer.h"
#include "src/presentation/viewers/MatchViewers.h"
#include "src/presentation/viewers/Tooltips.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

using kyx::GameObject;
namespace ui = kyx::UIFactory;

namespace {

// The result in the turn banner's place, under a dark band.
kyx::CanvasGroup* CreateEndReason(GameObject& hud) {
    kyx::Image* band =
        ui::CreateImage(&hud, "EndReason", {0.08f, 0.09f, 0.14f, 0.92f}, {{0.5f, 0.5f}, {0, 190}, {620, 96}});
    band->raycastTarget = false;
    kyx::Text* text = ui::CreateText(&band->gameObject(), "EndReasonText", "", 43,
                                     {{0.5f, 0.5f}, {}, {600, 90}}, {1, 0.86f, 0.45f, 1});
    text->raycastTarget = false;
    text->gameObject().AddComponent<kyx::LocalizedText>();
    text->gameObject().AddComponent<kyx::EndGameReasonText>();  // registers with the match
    auto* group = band->gameObject().AddComponent<kyx::CanvasGroup>();
    // Hidden by alpha rather than deactivated, so the text's components stay active until Update
    // reveals the band.
    group->alpha = 0;
    group->blocksRaycasts = false;
    return group;
}

// The round must be past the limit by two: with a limit of 10, round 11 is still in play and round
// 12 is finished.
bool Finished(const GameManager& match) {
    return match.round > match.RoundLimit() + 1;
}

}  // namespace

MatchGuides* MatchGuides::Create(UIManager& hud) {
    GameObject& root = hud.gameObject();
    PanelDisplayButton* side = PanelDisplayButton::Create(root);
    AttachMouseOverToolTip(side->gameObject(), "loc_txt_match_tip_sidepanel");
    if (MatchViewers::instance && MatchViewers::instance->piles)
        if (GameObject* piles = MatchViewers::instance->piles->afterDiscardButton) {
            const char* keys[] = {"loc_txt_match_tip_owndiscard", "loc_txt_match_tip_oppdiscard",
                                  "loc_txt_match_tip_afterlife"};
            // Keys and children are paired by order, and the shorter of the two ends the loop.
            for (size_t i = 0; i < piles->children().size() && i < std::size(keys); ++i)
                AttachMouseOverToolTip(*piles->children()[i], keys[i]);
        }
    if (kyx::Canvas* canvas = root.GetComponent<kyx::Canvas>()) ToolTipManager::Create(*canvas);
    auto* guides = root.AddComponent<MatchGuides>();
    guides->endReason = CreateEndReason(root);
    return guides;
}

void MatchGuides::ShowTip() {
    // Set before the checks, so a missing manager means no tip instead of a new try each frame.
    tipShown = true;
    const GameManager* match = GameManager::instance;
    kyx::LocalizationManager* texts = kyx::LocalizationManager::instance;
    if (!match || !texts || !ToolTipManager::instance) return;
    // One of the tips, the same for a match's seed.
    const int index = static_cast<int>(match->random.seed() % kTips);
    // The index picks both arguments: 3 asks for group 1 and "tip_txt4", 4 for group 0 and
    // "tip_txt5". The result needs at least two entries, as both are read below.
    const std::vector<std::string> tip =
        texts->GetGameTipsText(index % 2, "tip_txt" + std::to_string(index + 1));
    ToolTipManager::instance->CreateSideToolTip(tip[0], tip[1], kTipSeconds, kTipDelay);
}

void MatchGuides::Update() {
    const GameManager* match = GameManager::instance;
    if (!match) return;
    // Waits for round 1, so nothing is shown while the match is still being set up. A replay or a
    // tutorial just marks the tip as done.
    if (!tipShown && match->round >= 1 && !Finished(*match)) {
        const bool live = !kyx::PlayerData::OnRecordMatch() && !kyx::TutorialManagerNew::PlayingTutorial();
        if (live)
            ShowTip();
        else
            tipShown = true;
    }
    // A surrender leaves the label as it was (the bubble tells of it): it shows the other results.
    const bool surrendered = match->gameResult == GameResults::SurrenderVictory ||
                             match->gameResult == GameResults::SurrenderDefeat;
    // Set anew each frame, so the band follows the match state in both directions.
    if (endReason) endReason->alpha = Finished(*match) && !surrendered ? 1.f : 0.f;
}
