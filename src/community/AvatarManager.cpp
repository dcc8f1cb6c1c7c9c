/*
 * Builds a row of selectable avatars, tracks the chosen one against the one in use, and saves a
 * confirmed choice. A click goes from the item to UpdateSelectedItem, which decides whether
 * confirming is blocked; ConfirmSelection then starts the save. currentItem moves only once the
 * server has accepted the choice, and listeners are told after that.
 */
#include "src/community/AvatarManager.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

void AvatarSelectorItem::UpdateArt(std::shared_ptr<Sprite> picture, bool selected, int number,
                                   AvatarManager* manager) {
    if (image) image->sprite = std::move(picture);
    index = number;
    avatarManager = manager;
    if (frame) frame->color = selected ? kHighlighted : kPlain;
}

void AvatarSelectorItem::SelectThisItem() {
    if (!avatarManager || avatarManager->selectedItem == this) return;
    if (frame) frame->color = kHighlighted;
    avatarManager->UpdateSelectedItem(this);
}

void AvatarSelectorItem::DeselectThisItem() {
    if (frame) frame->color = kPlain;
}

void AvatarManager::RelayToServerLink() {
    // The static flag lasts for the whole run, so repeated calls add a single listener and a
    // change is relayed once.
    static bool installed = false;
    if (installed) return;
    installed = true;
    OnAvatarChanged.AddListener([] {
        if (SocialLink::instance && SocialLink::instance->isActiveAndEnabled())
            SocialLink::instance->SetFriendAvatar();
    });
}

void AvatarManager::Start() {
    InstantiateAvatars();
}

void AvatarManager::InstantiateAvatars() {
    if (built_ || !pf_Avatar) return;
    built_ = true;
    DisableBtn();
    // Without player data the value is -1, which matches no position, so no item is marked as
    // current.
    const int current = PlayerData::instance ? PlayerData::instance->localPlayer.playerAvatar : -1;
    const std::vector<std::string> pictures = Resources::List("Avatars", Sprite::Extensions());
    for (size_t n = 0; n < pictures.size(); ++n) {
        AvatarSelectorItem* item = pf_Avatar(spawnPivot);
        avatarsItems.push_back(item);
        const bool isCurrent = static_cast<int>(n) == current;
        // The position in the picture list is the avatar number that gets saved, so reordering the
        // pictures changes what a stored number shows.
        item->UpdateArt(Resources::Load<Sprite>(pictures[n]), isCurrent, static_cast<int>(n), this);
        if (isCurrent) selectedItem = currentItem = item;
    }
}

void AvatarManager::UpdateSelectedItem(AvatarSelectorItem* newAvatar) {
    if (selectedItem) selectedItem->DeselectThisItem();
    selectedItem = newAvatar;
    // The blocker is shown while the choice equals the avatar in use, as there is nothing to save.
    if (blockBtn) blockBtn->SetActive(selectedItem == currentItem);
}

void AvatarManager::DisableBtn() {
    if (blockBtn) blockBtn->SetActive(true);
}

void AvatarManager::ConfirmSelection() {
    // A save still running turns away a second confirmation, so two requests cannot overlap.
    if (!selectedItem || !PlayerData::instance || saving_.Running()) return;
    DisableBtn();
    saving_ = StartSequence(SaveAvatarToDB(selectedItem));
}

// The item is fixed when the save starts. If the player picks item 5 while item 2 is being saved,
// 2 is still the one stored and becomes the selection again.
Sequence AvatarManager::SaveAvatarToDB(AvatarSelectorItem* chosen) {
    const std::string number = std::to_string(chosen->index);
    const std::string user =
        PlayerData::instance ? PlayerData::instance->localPlayer.playerName : std::string();
    auto request = WebRequest::PostRaw(BackendRequests::Url("users/", user) + "/selected_avatar/" + number,
                                       number, "application/x-www-form-urlencoded");
    co_await request->Send();
    // A refused save keeps the avatar the server holds; the choice stays open to confirm again.
    if (BackendRequests::Failed(*request, "Avatar save")) {
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_des_avatar_savefailed"));
        // Selecting the same item again re-evaluates the blocker that ConfirmSelection switched
        // on.
        UpdateSelectedItem(selectedItem);
        co_return;
    }
    if (!PlayerData::instance) co_return;
    PlayerData::instance->localPlayer.playerAvatar = chosen->index;
    if (currentItem && currentItem != chosen) currentItem->DeselectThisItem();
    // Set before UpdateSelectedItem, which compares against it and so keeps confirming blocked.
    // playerAvatar is already updated too, so listeners of OnAvatarChanged read the new number.
    currentItem = chosen;
    UpdateSelectedItem(chosen);
    OnAvatarChanged.Invoke();
    if (onSaved) onSaved();
}

}  // namespace kyx
