/*
 * Leads from the end panel back to the main menu. ContinueToMainMenu starts one sequence, which
 * fades to black, refreshes the player from the server unless a replay was running, leaves the
 * replay, clears the match's state and loads the menu scene. The order matters: the level-up
 * rewards are read from currentMatch before it is reset. A failed or unreadable profile answer
 * does not stop the way back.
 */
#include "src/presentation/endgame/EndGameButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/account/BackendRequests.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/community/ProfileSection.h"
#include "src/recording/MatchRecorder.h"

namespace kyx {

// Level, rating and experience are replaced, while the rewards are added, so it may run only once
// per match: with levelPacksReward 1, packages goes from 2 to 3, and a second call would make it
// 4.
void ApplyProfile(KyxPlayer& player, const KyxProfile& profile, const MatchType& match) {
    player.level = profile.level;
    player.mmr = profile.mmr;
    player.experience = profile.experience;
    // The match's currency was added when the server announced the end; only the level-up
    // rewards come on top.
    player.common_currency += match.levelCurrencyReward;
    player.premium_currency += match.levelDnaReward;
    player.packages += match.levelPacksReward;
}

GameObject* CreateFadeToBlack() {
    // Sort order 100 puts it above the end panel at 40 and the level-up canvas at 45.
    Canvas* canvas = UIFactory::CreateCanvas("AlertFadeToBlack", {1280, 720}, 100);
    Image* black = UIFactory::CreateImage(&canvas->gameObject(), "Black", {0, 0, 0, 0}, {});
    RectTransform::Of(&black->gameObject())->Stretch();
    Tweens::Fade(
        &black->gameObject(), [black] { return black->color.a; }, [black](float a) { black->color.a = a; }, 1,
        0.8f);
    return &canvas->gameObject();
}

void EndGameButton::ContinueToMainMenu() {
    if (running_) return;
    // Nothing here sets this back, so one button object serves a single return.
    running_ = true;
    Debug::Log("End panel: back to the main menu");
    StartSequence(Continue());
}

Sequence EndGameButton::Continue() {
    CreateFadeToBlack();
    // Longer than the fade's 0.8 seconds, so the screen is fully black before anything changes.
    co_await WaitForSeconds(1);
    PlayerData* hub = PlayerData::instance;
    if (hub && !PlayerData::OnRecordMatch()) {
        auto request =
            WebRequest::Get(BackendRequests::Url("get_profile_info/", hub->localPlayer.playerName));
        co_await request->Send();
        // Time has passed while waiting, so the instance is read again in case the PlayerData from
        // before is gone.
        hub = PlayerData::instance;
        if (!BackendRequests::Failed(*request, "Profile after the match") && hub) {
            if (std::optional<KyxProfile> profile = ProfileFromAnswer(request->text()))
                ApplyProfile(hub->localPlayer, *profile, hub->currentMatch);
            else
                Debug::LogError("The profile after the match is unreadable; the player's values stay");
        }
    }
    hub = PlayerData::instance;
    // The replay is over: the real player comes back and nothing of the replay stays set aside.
    if (hub && PlayerData::OnRecordMatch())
        if (MatchRecorder* store = MatchRecorder::INS()) store->LeaveReplay();
    // Nothing of the match may wait on the server any more.
    if (NetworkManager* link = NetworkManager::instance) link->CleanUser();
    // This comes after LeaveReplay, so that the room is cleared on the player who has come back.
    if (hub) {
        hub->currentMatch = MatchType{};
        hub->oponentPlayer = KyxPlayer{};
        hub->localPlayer.room.clear();
    }
    if (Engine* engine = Engine::Current()) engine->LoadScene("MainMenuNew");
}

}  // namespace kyx
