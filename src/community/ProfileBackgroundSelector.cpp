/*
 * Runs the profile background picker from the building of its dialog to the saved choice. Build
 * makes one item per offered background; pressing an owned item marks it as the choice, and
 * pressing a locked one leads through a credit check and a confirmation to a purchase request.
 * Buying only unlocks and selects: the profile changes when SaveBackground has sent the choice and
 * the request succeeded. Items point into the player data's background list and report their
 * selection back to the selector, which keeps a single choice.
 */
#include "src/community/ProfileBackgroundSelector.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/community/ProfileSection.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

// Registration and Open share this key, so the template has to be registered before the picker can
// be opened.
const char* const kTemplate = "AlertProfileBackground";

// The loading cover of a request: a dialog without buttons, removed after the answer.
struct LoadingCover {
    // Shown as soon as the struct is created. As a local of a request coroutine it stays up across
    // the wait and goes on every way out, early returns included.
    GameObject* cover = KyxAlertManager::CreateDisplayAlert("", Localized("loc_txt_loading"));
    ~LoadingCover() {
        // A cover that was already destroyed elsewhere is not destroyed a second time.
        if (cover && !cover->destroyed()) GameObject::Destroy(cover);
    }
};

// The profile screen of the scene that shows the player's own profile (the picker opens from it).
ProfileSection* OwnProfileScreen() {
    const PlayerData* hub = PlayerData::instance;
    if (!hub) return nullptr;
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // The own screen is recognised by its loaded profile carrying the local player's name; a
    // screen still without a profile is passed over.
    for (ProfileSection* section : engine->FindObjectsOfType<ProfileSection>())
        if (section->loadedProfile && section->loadedProfile->username == hub->localPlayer.playerName)
            return section;
    return nullptr;
}

std::string ShownBackground(const ProfileSection* profile) {
    // "-1" stands for the default background, the same value RestoreBackground sends.
    return profile && profile->loadedProfile ? profile->loadedProfile->selected_bg : std::string("-1");
}

}  // namespace

// ---- ProfileBackgroundItem

void ProfileBackgroundItem::UpdateBackground(ProfileBackground* record, ProfileBackgroundSelector* owner) {
    // The record is an element of the player data's vector, not a copy. Growing or replacing that
    // vector while the item exists would leave this pointer dangling.
    background = record;
    manager = owner;
    price = record->price;
    if (priceTxt) priceTxt->text = std::to_string(price);
    if (selected) selected->color = Color::White();
    if (locked) locked->SetActive(!record->unlocked);
    if (picture && ProfileSection::pictureOf) picture->sprite = ProfileSection::pictureOf(record->bg_number);
}

void ProfileBackgroundItem::TurnOnSelectedIndicator() {
    if (selected) selected->color = kChosen;
}

void ProfileBackgroundItem::SetUnselected() {
    if (selected) selected->color = Color::White();
}

void ProfileBackgroundItem::SetSelected() {
    // Three outcomes follow: an owned background is selected, one beyond the player's credits
    // gives an error, and the others ask for confirmation. With a price of 500, 499 credits give
    // the error and exactly 500 are enough. Without player data the credits count as 0.
    if (!background || !manager) return;
    if (background->unlocked) {
        TurnOnSelectedIndicator();
        manager->UpdateSelected(this);
        return;
    }
    const int credits = PlayerData::instance ? PlayerData::instance->localPlayer.common_currency : 0;
    if (credits < price) {
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_des_profilebkg_errordesc"));
        return;
    }
    // The callback holds a bare pointer to this item, so the item has to outlive the confirmation
    // dialog.
    KyxAlertManager::CreateConfirmationAlert(Localized("loc_tit_store_alerttitle"),
                                             Localized("loc_des_profilebkg_alertdesc"),
                                             [this] { ConfirmBuy(); });
}

void ProfileBackgroundItem::ConfirmBuy() {
    // A second confirmation while the request is under way would otherwise send the purchase
    // twice.
    if (buying_.Running()) return;
    buying_ = StartSequence(_UnlockBackground());
}

Sequence ProfileBackgroundItem::_UnlockBackground() {
    LoadingCover loading;
    const std::string user =
        PlayerData::instance ? PlayerData::instance->localPlayer.playerName : std::string();
    const std::string number = background->bg_number;
    // The number goes into the path as an encoded segment, so a slash in it cannot split the path,
    // and again as the body.
    auto request = WebRequest::PostRaw(
        BackendRequests::Url("bg/unlock_bg/", user) + "/" + PercentEncodePathSegment(number), number,
        "application/x-www-form-urlencoded");
    co_await request->Send();
    // On failure nothing has changed yet: the credits stay and the item remains locked.
    if (BackendRequests::Failed(*request, "Background purchase")) co_return;
    if (PlayerData* hub = PlayerData::instance) {
        // The credits the server holds after the purchase when it says them: it charged its own
        // price, or nothing for a background owned already.
        std::string why;
        // When no balance could be adopted from the answer, the price shown on the item is taken
        // off locally: 800 credits less 300 leave 500.
        if (!hub->AdoptServerBalance(ParseOutsideOrderedJson(request->text(), why))) {
            hub->localPlayer.common_currency -= price;
            hub->UpdateDynamicsTxt();
        }
    }
    if (locked) locked->SetActive(false);
    // Has to be set before SetSelected, which would otherwise treat the item as locked and start
    // the purchase path again.
    background->unlocked = true;
    SetSelected();
}

// ---- ProfileBackgroundSelector

void ProfileBackgroundSelector::Start() {
    Build();
}

void ProfileBackgroundSelector::Build() {
    // built_ is set only after these checks, so a call that came before the factory or the player
    // data was there does not prevent a later one from building.
    if (built_ || !profileBackgroundObj || !PlayerData::instance) return;
    built_ = true;
    if (!profile) profile = OwnProfileScreen();
    std::vector<ProfileBackground>& all = PlayerData::instance->profileBackgrounds;
    const std::string current = ShownBackground(profile);
    // Starts at 1 to leave out the default entry; an empty list or one with only the default makes
    // no items. With B and C owned, D locked and E owned, the tiles end up as E, C, B, D.
    for (size_t i = 1; i < all.size(); ++i) {
        ProfileBackgroundItem* item = profileBackgroundObj(spawnPivot);
        item->UpdateBackground(&all[i], this);
        // Owned ones first, in reverse list order, then the locked ones in list order.
        if (all[i].unlocked) item->gameObject().SetSiblingIndex(0);
        // Only colours the tile. selectedBackground stays empty until the player presses
        // something, and SaveBackground handles that case.
        if (all[i].bg_number == current) item->TurnOnSelectedIndicator();
        // Kept in list order, whatever order the tiles have on screen.
        items.push_back(item);
    }
}

void ProfileBackgroundSelector::UpdateSelected(ProfileBackgroundItem* newItem) {
    // The pressed item has already coloured itself, so only the others are reset here.
    for (ProfileBackgroundItem* item : items)
        if (item != newItem) item->SetUnselected();
    selectedBackground = newItem->background->bg_number;
}

void ProfileBackgroundSelector::SaveBackground() {
    // One save at a time; a press during a running request is dropped.
    if (saving_.Running()) return;
    // Nothing chosen yet: the profile keeps what it shows.
    if (selectedBackground.empty()) selectedBackground = ShownBackground(profile);
    saving_ = StartSequence(_SaveBackground());
}

void ProfileBackgroundSelector::RestoreBackground() {
    // Goes through the normal save, which takes "-1" as the default background.
    selectedBackground = "-1";
    SaveBackground();
}

Sequence ProfileBackgroundSelector::_SaveBackground() {
    LoadingCover loading;
    const std::string user =
        PlayerData::instance ? PlayerData::instance->localPlayer.playerName : std::string();
    // Copied because selectedBackground can change during the wait; the profile must show the
    // value that was sent.
    const std::string chosen = selectedBackground;
    auto request = WebRequest::PostRaw(
        BackendRequests::Url("bg/set_user_bg/", user) + "/" + PercentEncodePathSegment(chosen), chosen,
        "application/x-www-form-urlencoded");
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Background save")) {
        // The profile keeps the background the server still holds; the picker stays for a retry.
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_des_profilebkg_saveerror"));
        co_return;
    }
    // Without an own profile screen the save still counts and the dialog closes. Updating the
    // record also makes ShownBackground report the new choice the next time the picker is built.
    if (profile && profile->loadedProfile) {
        profile->loadedProfile->selected_bg = chosen;
        if (chosen == "-1")
            profile->SetDefaultBackground();
        else
            profile->SetCustomBackground();
    }
    if (dialog) dialog->Close(false);
}

// ---- The dialog

ProfileBackgroundSelector* OpenProfileBackground::Open() {
    GameObject* root = DialogTemplates::Instantiate(kTemplate);
    // Gives nullptr when the template yields no object, so callers have to check the result.
    return root ? root->GetComponent<ProfileBackgroundSelector>() : nullptr;
}

namespace {

const Color kPanel{0.14f, 0.15f, 0.21f, 1};

ProfileBackgroundItem* MakeItem(GameObject* parent) {
    // The frame is 6 units larger than the picture on each side, and that border is what shows the
    // selection colour.
    Image* frame =
        UIFactory::CreateImage(parent, "BackgroundItem", Color::White(), {{0.5f, 0.5f}, {}, {236, 96}});
    auto* item = frame->gameObject().AddComponent<ProfileBackgroundItem>();
    item->selected = frame;
    item->picture = UIFactory::CreateImage(&frame->gameObject(), "Picture", Color::White(),
                                           {{0.5f, 0.5f}, {}, {224, 84}});
    Image* lock = UIFactory::CreateImage(&frame->gameObject(), "Locked", {0, 0, 0, 0.6f},
                                         {{0.5f, 0.5f}, {}, {224, 84}});
    item->locked = &lock->gameObject();
    // The price is a child of the lock cover, so hiding the cover on purchase removes both
    // together.
    item->priceTxt = UIFactory::CreateText(item->locked, "Price", "", 20, {{0.5f, 0.5f}, {}, {200, 30}});
    auto* press = frame->gameObject().AddComponent<Button>();
    press->targetGraphic = frame;
    press->onClick.AddListener([item] { item->SetSelected(); });
    return item;
}

// Three controls side by side on the 560-wide panel, with a margin and a gap between them.
constexpr float kDialogControlWidth = 170;

Button* DialogControl(GameObject* panel, const std::string& name, const std::string& key, float x,
                      Color color) {
    // The label is created empty and filled through its localisation key. With centres at -185, 0
    // and 185, the 170-wide controls leave gaps of 15 and margins of 10 on the 560-wide panel.
    Button* b = UIFactory::CreateButton(panel, name, "",
                                        {{0.5f, 0}, {x, 22}, {kDialogControlWidth, 44}, {0.5f, 0}}, color);
    auto* binder = b->gameObject().GetComponentInChildren<Text>()->gameObject().AddComponent<LocalizedText>();
    binder->key = key;
    binder->UpdateText();
    return b;
}

void BuildPicker(GameObject& root) {
    UIFactory::MakeCanvas(root, {1280, 720}, 90);
    Image* black = UIFactory::CreateImage(&root, "Backdrop", {0, 0, 0, 0}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    Image* panel = UIFactory::CreateImage(&root, "DialogPanel", kPanel, {{0.5f, 0.5f}, {}, {560, 460}});
    GameObject* p = &panel->gameObject();
    auto* scale = p->AddComponent<DialogScaler>();
    auto* alert = root.AddComponent<KyxDefaultAlert>();
    alert->black = black;
    alert->alert = scale;
    // Called by hand once the backdrop and panel are assigned, because neither was set yet when
    // AddComponent returned.
    alert->OnEnable();
    Text* title =
        UIFactory::CreateText(p, "DialogTitle", "", 26, {{0.5f, 1}, {0, -22}, {500, 36}, {0.5f, 1}});
    auto* titleBinder = title->gameObject().AddComponent<LocalizedText>();
    titleBinder->key = "loc_tit_profilebkg";
    titleBinder->UpdateText();
    RectTransform* grid =
        UIFactory::CreateRect(p, "Backgrounds", {{0.5f, 1}, {0, -70}, {500, 310}, {0.5f, 1}});
    auto* layout = grid->gameObject().AddComponent<GridLayoutGroup>();
    // Same size as the item frame. Two columns take 484 of the 500 width and three rows 308 of the
    // 310 height, so six items fill the grid area.
    layout->cellSize = {236, 96};
    layout->spacing = {12, 10};
    auto* picker = root.AddComponent<ProfileBackgroundSelector>();
    // Build does nothing without the factory, so these fields must be set before the picker
    // starts.
    picker->dialog = alert;
    picker->spawnPivot = &grid->gameObject();
    picker->profileBackgroundObj = MakeItem;
    DialogControl(p, "SaveBackground", "loc_but_profilebkg_save", -185, {0.24f, 0.45f, 0.78f, 1})
        ->onClick.AddListener([picker] { picker->SaveBackground(); });
    DialogControl(p, "RestoreBackground", "loc_but_profilebkg_restore", 0, UIFactory::kQuietText)
        ->onClick.AddListener([picker] { picker->RestoreBackground(); });
    // Escape acts as a press of this control, closing the dialog without saving.
    EscapeCloses::PressOnEscape(
        DialogControl(p, "CloseBackground", "loc_but_close", 185, UIFactory::kQuietText))
        ->onClick.AddListener([alert] { alert->Close(false); });
}

}  // namespace

void RegisterProfileBackgroundTemplate() {
    DialogTemplates::Set(kTemplate, BuildPicker);
}

}  // namespace kyx
