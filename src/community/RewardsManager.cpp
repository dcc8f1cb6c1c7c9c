/*
 * Fetches the player's pending rewards and shows them one dialog at a time. Start requests the
 * list, TakePending stores it, and ShowNextReward opens a dialog for the first entry. Closing that
 * dialog calls ShowNextReward again, which reports the closed reward to the backend, drops it from
 * the list and opens the next. The local player data changes only in TakeAwarded, after the
 * backend has accepted the report.
 */
#include "src/community/RewardsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/services/JsonHelper.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"

namespace kyx {

// Needs title, image and amount to be set beforehand, as MakeCurrencyRow does. CREDIT keeps the
// colour the title was created with, while the other two types set their own. An amount text of
// "250" is shown as "x250".
void CurrencyReward::BuildItem(const std::string& type, const std::string& amountText) {
    if (type == "CREDIT") {
        title->text = "CREDITS";
        image->sprite = creditsSprite;
    } else if (type == "CARBON") {
        title->text = "PACKS";
        title->color = kCarbonColor;
        image->sprite = carbonSprite;
    } else if (type == "DNA") {
        title->text = "DNA";
        title->color = kDnaColor;
        image->sprite = dnaSprite;
    }
    // The backend's amount is shown as plain text.
    amount->SetPlainText("x" + amountText);
}

void SkinReward::BuildItem(const std::string& skinCode) {
    PlayerData* hub = PlayerData::instance;
    // A code the catalogue lacks shows the code itself and no picture.
    const std::string name = hub ? hub->GetCommunitySkin(skinCode).cardName : std::string();
    skinName->SetPlainText(name.empty() ? skinCode : name);
    // Without player data the row shows the code as its name and the picture is left as it was.
    if (image && hub) image->sprite = hub->GetCommunitySprite(skinCode);
}

// The meaning of code depends on type: a skin code for SKIN, the amount as text for the three
// currencies. A type outside these four still gets its title and description, but no row under the
// pivot.
void AlertGenericReward::BuildAlert(const std::string& title, const std::string& description,
                                    const std::string& type, const std::string& code, RewardsManager* owner) {
    dialog->SetTexts(title, description);
    manager = owner;
    if (type == "SKIN" && skinReward) {
        skinReward(rewardsPivot)->BuildItem(code);
    } else if ((type == "CREDIT" || type == "CARBON" || type == "DNA") && currencyReward) {
        currencyReward(rewardsPivot)->BuildItem(type, code);
    }
    // The row was only just added, so the layout is rebuilt at once instead of being left for
    // later.
    if (auto* rect = RectTransform::Of(&gameObject())) LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

// Closing a dialog is what moves the queue on; BuildAlert must have set the manager for that.
void AlertGenericReward::CloseRewards() {
    if (manager) manager->ShowNextReward();
}

void RewardsManager::Start() {
    StartSequence(_GetRewards());
}

Sequence RewardsManager::_GetRewards() {
    const std::string name =
        PlayerData::instance ? PlayerData::instance->localPlayer.playerName : std::string();
    auto request = WebRequest::Get(BackendRequests::Url("pending_rewards/", name));
    co_await request->Send();
    // A failed request or an unreadable answer ends here quietly: the list stays as it is and no
    // dialog opens.
    if (BackendRequests::Failed(*request, "Pending rewards")) co_return;
    auto rewards = JsonHelper::getJsonArray<GenericReward>(request->text());
    if (!rewards) co_return;
    TakePending(std::move(*rewards));
}

// Replaces the whole list instead of adding to it, then starts showing at its first entry.
void RewardsManager::TakePending(std::vector<GenericReward> rewards) {
    pendingRewards = std::move(rewards);
    ShowNextReward();
}

// Serves both the first dialog and each later one. When actualReward is set, it is the reward
// whose dialog has just been closed, so it is reported and removed before the next is chosen.
void RewardsManager::ShowNextReward() {
    if (actualReward) {
        const int id = actualReward->id;
        // The sequence takes its reward by value, because actualReward may be overwritten below
        // while the request is still waiting for its answer.
        StartSequence(_SetRewardReaded(*actualReward));
        // Removes by id, so entries repeated under the same id are shown only once.
        std::erase_if(pendingRewards, [id](const GenericReward& r) { return r.id == id; });
    }
    if (pendingRewards.empty() || !alertRewardObj) return;
    actualReward = pendingRewards.front();
    if (AlertGenericReward* alert = alertRewardObj())
        alert->BuildAlert(actualReward->title, actualReward->description, actualReward->type,
                          actualReward->code, this);
}

// Reports one reward as received, with its id in both the address and the body: reward 12 posts
// "12" to set_reward_awarded/12. If the request fails, nothing is credited locally.
Sequence RewardsManager::_SetRewardReaded(GenericReward reward) {
    const std::string number = std::to_string(reward.id);
    auto request = WebRequest::PostRaw(BackendRequests::Url("set_reward_awarded/" + number), number,
                                       "application/x-www-form-urlencoded");
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Reward awarded mark")) co_return;
    // A reward marked before (in another session) was credited then, and the login read it.
    if (request->text() == "already awarded") co_return;
    TakeAwarded(reward);
}

// Brings the local player data in line with a reward the backend has just marked, so the gain
// shows without a new login.
void RewardsManager::TakeAwarded(const GenericReward& reward) {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    if (reward.type == "SKIN") {
        // Goes through all cards, since the reward names only the skin and not its card; cards
        // without a skin list are skipped.
        for (CommunityCardValues& card : hub->communityCards)
            if (card.skins)
                for (CommunityCardSkin& skin : *card.skins)
                    if (skin.skinCode == reward.code) skin.unlocked = true;
        return;
    }
    // The amount as the backend reads it: up to seven decimal digits, else nothing.
    const std::string& code = reward.code;
    // Seven digits give at most 9999999, which fits an int, so the stoi below cannot throw. "250"
    // passes; an empty text, "-5" and "12345678" do not.
    const bool readable = !code.empty() && code.size() <= 7 &&
                          std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!readable) {
        Debug::LogWarning("Reward " + std::to_string(reward.id) + ": an amount that is no number");
        return;
    }
    const int amount = std::stoi(code);
    KyxPlayer& me = hub->localPlayer;
    if (reward.type == "CREDIT")
        me.common_currency += amount;
    else if (reward.type == "DNA")
        me.premium_currency += amount;
    else if (reward.type == "CARBON")
        me.packages += amount;
    else
        return;
    // Reached only when a currency has changed; an unknown type has returned before this.
    hub->UpdateDynamicsTxt();
}

namespace {

CurrencyReward* MakeCurrencyRow(GameObject* parent) {
    RectTransform* row = UIFactory::CreateRect(parent, "CurrencyReward", {{0.5f, 0.5f}, {0, -10}, {300, 48}});
    auto* item = row->gameObject().AddComponent<CurrencyReward>();
    item->image =
        UIFactory::CreateImage(&row->gameObject(), "Icon", Color::White(), {{0, 0.5f}, {24, 0}, {40, 40}});
    item->title =
        UIFactory::CreateText(&row->gameObject(), "Title", "", 20, {{0, 0.5f}, {150, 0}, {140, 30}});
    item->amount =
        UIFactory::CreateText(&row->gameObject(), "Amount", "", 22, {{1, 0.5f}, {-50, 0}, {100, 30}});
    // All three icons are loaded up front because the reward's type is known only when BuildItem
    // picks one.
    item->creditsSprite = Resources::Load<Sprite>("RewardIcons/credits");
    item->carbonSprite = Resources::Load<Sprite>("RewardIcons/packs");
    item->dnaSprite = Resources::Load<Sprite>("RewardIcons/dna");
    return item;
}

SkinReward* MakeSkinRow(GameObject* parent) {
    RectTransform* row = UIFactory::CreateRect(parent, "SkinReward", {{0.5f, 0.5f}, {0, -10}, {300, 64}});
    auto* item = row->gameObject().AddComponent<SkinReward>();
    item->image =
        UIFactory::CreateImage(&row->gameObject(), "Art", Color::White(), {{0, 0.5f}, {32, 0}, {56, 56}});
    item->skinName = UIFactory::CreateText(&row->gameObject(), "SkinName", "", 20,
                                           {{0, 0.5f}, {170, 0}, {220, 30}}, UIFactory::kMutedText);
    return item;
}

}  // namespace

// Builds an empty dialog that BuildAlert fills later. Returns null when no alert could be created,
// which ShowNextReward checks for.
AlertGenericReward* MakeRewardDialog() {
    AlertGenericReward* reward = nullptr;
    KyxDefaultAlert* dialog = KyxAlertManager::CreateAlert("", "");
    if (!dialog) return nullptr;
    reward = dialog->gameObject().AddComponent<AlertGenericReward>();
    reward->dialog = dialog;
    // The rows go under the alert's own panel if it has one, otherwise directly under the dialog's
    // object.
    GameObject* panel = dialog->alert ? &dialog->alert->gameObject() : &dialog->gameObject();
    reward->rewardsPivot =
        &UIFactory::CreateRect(panel, "RewardsPivot", {{0.5f, 0.5f}, {0, -20}, {320, 70}})->gameObject();
    // BuildAlert calls just one of these two, so a dialog only ever gets the row its reward needs.
    reward->skinReward = MakeSkinRow;
    reward->currencyReward = MakeCurrencyRow;
    // The captured component sits on the same object as the dialog that holds this callback.
    dialog->SetCallBack([reward] { reward->CloseRewards(); });
    return reward;
}

}  // namespace kyx
