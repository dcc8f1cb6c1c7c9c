/*
 * Loads a player's data after login and then brings in the main menu, as a sequence running on the
 * server link. LoadMainMenu starts the loads without waiting for them one by one, then checks four
 * flags in PlayerData each frame until they are set. The two friend loads here set or prepare
 * their own flags. When one fails, the failure ends the login if the loader is still running, and
 * otherwise becomes a notification through SocialLink.
 */
#include "src/account/MainMenuLoader.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "src/account/BackendRequests.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/PlayerDataLoads.h"
#include "src/account/SocialLink.h"
#include "src/services/JsonHelper.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {
// The loader running on a link; a repeated "play" answer does not start a second one.
class RunningLoader : public Component {
  public:
    // Kept on the link's object, so both Start and EndLoginOnFailure can ask whether a load is
    // under way.
    SequenceHandle handle;
};
}  // namespace

void MainMenuLoader::Start(NetworkManager& link) {
    auto* running = link.gameObject().GetComponent<RunningLoader>();
    if (!running) running = link.gameObject().AddComponent<RunningLoader>();
    if (running->handle.Running()) {
        Debug::LogWarning("LoadMainMenu: already loading; the repeated start is ignored");
        return;
    }
    // A finished run leaves its component behind; the next login reuses it and overwrites the
    // handle.
    running->handle = link.StartSequence(LoadMainMenu(link));
}

// Unlocked cards, card skins, profile backgrounds, the pending pack and the two hooks are not
// among these flags, so the menu does not wait for them.
bool MainMenuLoader::MenuDataLoaded(const PlayerData& hub) {
    return hub.hasLoadedFriendList && hub.hasLoadedFriendRequests && hub.hasLoadedStats && hub.hasLoadedDecks;
}

void MainMenuLoader::LoadFriends(NetworkManager& link, PlayerData& hub) {
    // Both requests run side by side. Each has its own flag, so their answers may arrive in either
    // order.
    link.StartSequence(LoadFriendRequests(hub));
    link.StartSequence(LoadFriendList(link, hub));
}

// False means that no loader is running, and the caller has to report the failure in its own way.
bool MainMenuLoader::EndLoginOnFailure(const char* listKey, AnswerFault fault) {
    NetworkManager* link = NetworkManager::instance;
    auto* running = link ? link->gameObject().GetComponent<RunningLoader>() : nullptr;
    if (!running || !running->handle.Running()) return false;
    // The logout stops the loader, so a second failure finds it no longer waiting.
    link->EndLoginWith(BackendRequests::CouldNotLoad(listKey, fault) + " " +
                       Localized("loc_txt_serverconnection_loginagain"));
    return true;
}

void MainMenuLoader::FriendLoadFailed(const char* listKey, AnswerFault fault) {
    if (!EndLoginOnFailure(listKey, fault) && SocialLink::instance)
        SocialLink::instance->Notify(BackendRequests::CouldNotLoad(listKey, fault));
}

Sequence MainMenuLoader::LoadFriendRequests(PlayerData& hub) {
    auto request =
        WebRequest::Get(BackendRequests::Url("get_pending_invitations/", hub.localPlayer.playerName));
    co_await request->Send();
    // A failed request and an answer that cannot be read both end as an empty optional. An empty
    // list is a value, not a failure, and still sets the flag below.
    auto requests = BackendRequests::Failed(*request, "Friend requests")
                        ? std::nullopt
                        : JsonHelper::getJsonArray<FriendRequests>(request->text(), kListedFriendRequests,
                                                                   "Friend requests");
    if (!requests) {
        FriendLoadFailed("loc_not_notifyarea_friendRequestError", BackendRequests::FaultOf(*request));
        co_return;
    }
    std::vector<std::string> askers;
    for (const FriendRequests& r : *requests) askers.push_back(r.username_b);
    if (SocialLink::instance) SocialLink::instance->FriendRequestsLoaded(askers);
    hub.hasLoadedFriendRequests = true;
}

Sequence MainMenuLoader::LoadFriendList(NetworkManager& link, PlayerData& hub) {
    // The sequence holds hub and link by reference across the wait, so both must outlive it.
    auto request = WebRequest::Get(BackendRequests::Url("get_all_friends/", hub.localPlayer.playerName));
    co_await request->Send();
    auto friends = BackendRequests::Failed(*request, "Friend list")
                       ? std::nullopt
                       : JsonHelper::getJsonArray<Friend>(request->text(), kListedFriends, "Friends");
    if (!friends) {
        FriendLoadFailed("loc_not_notifyarea_friendListError", BackendRequests::FaultOf(*request));
        co_return;
    }
    // Only a good answer gets this far, so a failed reload leaves the old friend list in place.
    if (SocialLink::instance) SocialLink::instance->FriendListReloading();
    hub.friendList.clear();
    // Without friends there is no presence to ask for and no answer to wait for, so the flag is
    // set here.
    if (friends->empty()) {
        hub.hasLoadedFriendList = true;
        co_return;
    }
    // With friends the list counts as loaded once the server has answered their presence.
    std::string names;
    // Two friends ana and bob give "ana/bob". The name is copied before the move, which leaves f
    // without its contents.
    for (Friend& f : *friends) {
        if (!names.empty()) names += '/';
        names += f.username;
        hub.friendList.push_back(std::move(f));
    }
    if (SocialLink::instance)
        SocialLink::instance->GetFriendsStatus(names);
    else if (link.manager)
        link.manager->Emit("get all friends status", nlohmann::ordered_json::array({names}));
}

Sequence MainMenuLoader::LoadMainMenu(NetworkManager& link) {
    PlayerData* hub = PlayerData::instance;
    if (!hub) {
        Debug::LogError("LoadMainMenu: no player data");
        co_return;
    }
    // None of these calls is awaited, so they overlap. A flag that is already true counts as
    // arrived.
    LoadFriends(link, *hub);
    PlayerDataLoads& loads = PlayerDataLoads::Of(*hub);
    loads.CheckIfPendingPack();
    loads.GetPlayerUnlockedCards();
    loads.GetPlayerStats();
    loads.GetPlayerDecks();
    loads.GetCommunityCardSkins();
    loads.GetProfileBackgrounds();
    if (link.hooks.loadAchievements) link.hooks.loadAchievements();
    if (link.hooks.loadMissions) link.hooks.loadMissions();

    while (!MenuDataLoaded(*hub)) co_await NextFrame();
    co_await WaitForSeconds(1);

    // Built after the wait so that it holds the loaded list. The event carries one object, such as
    // {"friends": ["ana", "bob"]}.
    nlohmann::ordered_json friends = nlohmann::ordered_json::array();
    for (const Friend& f : hub->friendList) friends.push_back(f.username);
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["friends"] = std::move(friends);
    if (link.manager) link.manager->Emit("load friends", nlohmann::ordered_json::array({payload}));

    Engine* engine = Engine::Current();
    if (!engine) co_return;
    // Waiting for the scene as well keeps the handle running, so a repeated Start is still refused
    // while the menu loads.
    auto load = engine->LoadSceneAsync("MainMenuNew");
    while (!load->isDone) co_await NextFrame();
}

}  // namespace kyx
