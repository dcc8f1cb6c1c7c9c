/*
 * Builds the opponent menu of a match in code and decides at each opening what it offers. Create
 * makes a button that toggles a hidden window with two actions; OpenWindow picks the actions from
 * PlayerData, the friend list and two flags, and leaves the window shut when none remains.
 * AddFriend and ReportUser each set their flag and close the window, so the next opening leaves
 * that action out. The flags last as long as the component.
 */
#include "src/community/InGameOptionsManager.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/community/FriendListManager.h"
#include "src/menus/AlertReport.h"
#include "src/menus/KyXButton.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {
// Returns a reference, so the empty fallback is static and outlives the call.
const std::string& Opponent() {
    static const std::string none;
    return PlayerData::instance ? PlayerData::instance->oponentPlayer.playerName : none;
}
}  // namespace

InGameOptionsManager* InGameOptionsManager::Create(GameObject* parent) {
    // At the top left under the round marks; the faction bubble shows below it.
    RectTransform* holder =
        UIFactory::CreateRect(parent, "InGameOptionsManager", {{0, 1}, {20, -86}, {220, 160}, {0, 1}});
    GameObject* h = &holder->gameObject();
    auto* manager = h->AddComponent<InGameOptionsManager>();
    // The menu window is the manager object's first child.
    Image* window = UIFactory::CreateImage(h, "OpponentMenu", {0.12f, 0.13f, 0.18f, 0.96f},
                                           {{0, 1}, {0, -42}, {220, 112}, {0, 1}});
    manager->window = &window->gameObject();
    manager->addFriendButton = &KeyButton(manager->window, "AddFriendButton", "loc_but_friends_add",
                                          {{0.5f, 1}, {0, -8}, {200, 44}, {0.5f, 1}})
                                    ->gameObject();
    // The callbacks keep a bare manager pointer; the buttons sit below the manager's own object.
    manager->addFriendButton->GetComponent<Button>()->onClick.AddListener(
        [manager] { manager->AddFriend(); });
    manager->reportButton = &KeyButton(manager->window, "ReportButton", "loc_but_friends_report",
                                       {{0.5f, 1}, {0, -60}, {200, 44}, {0.5f, 1}}, {0.55f, 0.25f, 0.25f, 1})
                                 ->gameObject();
    manager->reportButton->GetComponent<Button>()->onClick.AddListener([manager] { manager->ReportUser(); });
    manager->window->AddComponent<EscapeCloses>()->close = [manager] { manager->CloseWindow(); };
    manager->window->SetActive(false);
    KeyButton(h, "OpponentMenuButton", "loc_but_match_opponent", {{0, 1}, {0, 0}, {130, 36}, {0, 1}},
              {0.28f, 0.3f, 0.36f, 1})
        ->onClick.AddListener([manager] {
            if (manager->window->activeSelf())
                manager->CloseWindow();
            else
                manager->OpenWindow();
        });
    return manager;
}

void InGameOptionsManager::OpenWindow() {
    PlayerData* hub = PlayerData::instance;
    if (!hub || PlayerData::OnRecordMatch()) return;
    const bool computer = hub->oponentPlayer.isAI;
    // Without a friend list the opponent counts as not yet a friend.
    const bool friendAlready =
        FriendListManager::instance && FriendListManager::instance->list.Has(Opponent());
    // A guest account rules out the friend request but not the report below.
    const bool add = !alreadyAdded && !computer && !hub->guestAccount && !friendAlready;
    const bool report = !alreadyReported && !computer;
    addFriendButton->SetActive(add);
    reportButton->SetActive(report);
    // The buttons are set before the window shows, so it appears with the right choices.
    if (add || report) window->SetActive(true);
}

void InGameOptionsManager::CloseWindow() {
    window->SetActive(false);
}

void InGameOptionsManager::AddFriend() {
    // Run on this object, so the request stops when the match scene goes.
    FriendListManager::StartAddFriend(*this, Opponent());
    // Set as soon as the request starts, without waiting for its answer.
    alreadyAdded = true;
    CloseWindow();
}

void InGameOptionsManager::ReportUser() {
    AlertReport::Open(Opponent());
    alreadyReported = true;
    CloseWindow();
}

}  // namespace kyx
