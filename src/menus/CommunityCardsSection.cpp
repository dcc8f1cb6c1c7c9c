/*
 * Fills the community card list from the player's catalogue and runs the panel where a card's
 * skins are viewed, bought and equipped. List tiles point at catalogue entries while the panel's
 * skin tiles hold copies, so a change has to reach both. A click climbs the parents to the
 * section, which builds the panel for that card. The panel sends its request as a sequence and,
 * once the server accepts, updates the catalogue, its own tiles and then the list tile. The viewed
 * skin is kept only as a code and looked up when needed.
 */
#include "src/menus/CommunityCardsSection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/menus/PriceText.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

namespace {

constexpr float kOverlaySeconds = 0.15f;
const Color kViewedFrame{1, 0.92f, 0.016f, 1};

// Indexed by the numeric value of CardColors, so the rows have to stay in the enum's order and
// number eight, the bound CommunityColourOf checks. Sections show titleKey, the detail panel
// typeKey.
const CommunityColour kColours[] = {
    {"loc_tit_comcards_law", "loc_txt_comcards_law", {0.239f, 0.694f, 1, 1}},
    {"loc_tit_comcards_und", "loc_txt_comcards_und", {0.867f, 0.867f, 0.867f, 1}},
    {"loc_tit_comcards_rel", "loc_txt_comcards_rel", {0.718f, 0.541f, 0.235f, 1}},
    {"loc_tit_comcards_uni", "loc_txt_comcards_uni", {0.459f, 0.969f, 0.220f, 1}},
    {"loc_tit_comcards_gov", "loc_txt_comcards_gov", {1, 0, 0, 1}},
    {"loc_tit_comcards_ent", "loc_txt_comcards_ent", {1, 0.541f, 0.137f, 1}},
    {"loc_tit_comcards_cor", "loc_txt_comcards_cor", {0.729f, 0.729f, 0.729f, 1}},
    {"loc_tit_comcards_act", "loc_txt_comcards_act", {0.706f, 0.078f, 1, 1}},
};

// A skin type's rarity label: its key and colour (a type without one keeps what the label shows).
struct SkinLabel {
    std::string_view type, key;
    std::optional<Color> colour;
};
const SkinLabel kSkinLabels[] = {
    {"COMMON", "loc_txt_comcards_com", Color{0.7f, 0.7f, 0.7f, 1}},
    {"RARE", "loc_txt_comcards_rare", Color{0, 0.65f, 1, 1}},
    {"ELITE", "loc_txt_comcards_elite", Color{0.85f, 0, 1, 1}},
    {"ULTIMATE", "loc_txt_comcards_ult", std::nullopt},
    {"AWARDED", "loc_txt_comcards_awd", Color{1, 0.85f, 0, 1}},
};

PlayerData* Hub() {
    return PlayerData::instance;
}

// A skin's picture in the community bundle; with no skin the colour's prefix alone is asked for.
std::shared_ptr<Sprite> Picture(CardColors color, const CommunityCardSkin* skin) {
    return PlayerData::CommunityArt(PlayerData::CommunityArtName(color, skin ? skin->cardName : ""));
}

// Returns a pointer into the card's own skin list, good only until that list changes. It is null
// both for a card without skins and for one where none is selected.
const CommunityCardSkin* EquippedOf(const CommunityCardValues& card) {
    if (!card.skins) return nullptr;
    auto it = std::find_if(card.skins->begin(), card.skins->end(),
                           [](const CommunityCardSkin& s) { return s.selected; });
    return it == card.skins->end() ? nullptr : &*it;
}

// The first catalogue card whose identifier the skin code contains.
CommunityCardValues* OwnerOf(std::string_view skinCode) {
    PlayerData* hub = Hub();
    if (!hub) return nullptr;
    // A skin code "a-b-c-2" finds the card "a-b-c". An empty identifier is skipped because find
    // would report it at position 0 of any code, making that card the owner of every skin.
    for (CommunityCardValues& card : hub->communityCards)
        if (!card.cardID.empty() && skinCode.find(card.cardID) != std::string_view::npos) return &card;
    return nullptr;
}

void SetLabel(LocalizedText* label, std::string_view key, std::optional<Color> colour) {
    if (!label) return;
    label->key = std::string(key);
    label->UpdateText();
    if (Text* text = label->GetText(); text && colour) text->color = *colour;
}

// "buyskin/", "skins/activate_skin/" or "skins/deactivate_skin/" + user + "/" + the last element,
// which is the form body too.
std::shared_ptr<WebRequest> SkinRequest(std::string_view endpoint, const std::string& last) {
    const std::string user = Hub() ? Hub()->localPlayer.playerName : std::string();
    // Of the last element, only the path copy is percent-encoded here: "a b" travels as "a%20b" in
    // the URL and as "a b" in the body.
    return WebRequest::PostRaw(BackendRequests::Url(endpoint, user) + "/" + PercentEncodePathSegment(last),
                               last, "application/x-www-form-urlencoded");
}

GameObject* LoadingDialog() {
    return KyxAlertManager::CreateDisplayAlert("", Localized("loc_txt_loading"));
}

void CloseDialog(GameObject* dialog) {
    if (dialog && !dialog->destroyed()) GameObject::Destroy(dialog);
}

}  // namespace

const CommunityColour* CommunityColourOf(CardColors color) {
    const int i = static_cast<int>(color);
    // SetSectionData casts plain numbers to CardColors, so the index is tested before use: 7 gives
    // the last row, 8 or -1 gives null.
    return i >= 0 && i < 8 ? &kColours[i] : nullptr;
}

std::string CardIdOfSkin(std::string_view skinCode) {
    const std::vector<std::string> parts = SplitList(std::string(skinCode), '-');
    std::string id;
    // "a-b-c-2" becomes "a-b-c"; a code with fewer parts, such as "a-b", comes back whole. The
    // dash goes before each part but the first, so none is left at the end.
    for (size_t i = 0; i < parts.size() && i < 3; ++i) id += (i ? "-" : "") + parts[i];
    return id;
}

int SkinPrice(std::string_view type) {
    if (type == "RARE") return 250;
    if (type == "EPIC") return 350;
    return 0;
}

std::string CardLore(const CommunityCardSkin& skin) {
    LocalizationManager* texts = LocalizationManager::Instance();
    return texts ? texts->GetCommunityCardLore(skin.skinCode) : std::string();
}

// ---- CommunityCollectionCard

void CommunityCollectionCard::BuildCard(CommunityCardValues& card) {
    // The tile keeps the address of the catalogue entry, so the entry must outlive the tile; in
    // return ReBuildCard sees flags changed there without being handed the card again.
    communityCardValues = &card;
    const CommunityCardSkin* shown = EquippedOf(card);
    if (artwork) artwork->sprite = Picture(card.cardColor, shown);
    if (cardName) cardName->SetPlainText(shown ? shown->cardName : std::string());
    if (border)
        if (const CommunityColour* colour = CommunityColourOf(card.cardColor)) border->color = colour->code;
    const size_t skins = card.skins ? card.skins->size() : 0;
    // The whole badge is switched, not only its text, so a card with one skin or none shows no
    // empty box. Three skins of which two are unlocked give "2/3".
    GameObject* badge = skinsCount ? skinsCount->gameObject().parent() : nullptr;
    if (badge) badge->SetActive(skins > 1);
    if (skins > 1 && skinsCount) {
        const auto owned = std::count_if(card.skins->begin(), card.skins->end(),
                                         [](const CommunityCardSkin& s) { return s.unlocked; });
        skinsCount->SetPlainText(std::to_string(owned) + "/" + std::to_string(skins));
    }
}

void CommunityCollectionCard::ReBuildCard() {
    if (communityCardValues) BuildCard(*communityCardValues);
}

void CommunityCollectionCard::ButtonPressed() {
    for (GameObject* up = gameObject().parent(); up; up = up->parent())
        if (auto* section = up->GetComponent<CommunityCardsSection>()) {
            if (communityCardValues) section->OpenCardDetails(*communityCardValues);
            return;
        }
}

void CommunityCollectionCard::OnPointerEnter(PointerEventData&) {
    if (overlay) Tweens::Fade(overlay, 1, kOverlaySeconds);
}

void CommunityCollectionCard::OnPointerExit(PointerEventData&) {
    if (overlay) Tweens::Fade(overlay, 0, kOverlaySeconds);
}

// ---- CommunityCardsSection

void CommunityCardsSection::OnEnable() {
    // A subscription of -1 means none is held. The test keeps a second enabling from subscribing
    // twice, which would overwrite the first number and leave it impossible to unsubscribe.
    if (LocalizationManager* texts = LocalizationManager::Instance(); texts && languageSubscription_ < 0)
        languageSubscription_ = texts->OnLoadLocalization.Subscribe([this] { UpdateSectionData(); });
}

void CommunityCardsSection::OnDisable() {
    if (LocalizationManager* texts = LocalizationManager::Instance(); texts && languageSubscription_ >= 0)
        texts->OnLoadLocalization.Unsubscribe(languageSubscription_);
    languageSubscription_ = -1;
}

// Makes one section per run of neighbouring cards of the same colour: cards coloured A, A, B give
// two sections, while A, B, A would give three. The catalogue's order thus decides the grouping.
void CommunityCardsSection::LoadCommunityCards() {
    allCommunityCards.clear();
    PlayerData* hub = Hub();
    if (!hub || !communityCard || !communitySection || !cardSelectorPivot) return;
    GameObject* section = nullptr;
    GameObject* pivot = nullptr;
    CardColors previous = CardColors::none;
    for (CommunityCardValues& card : hub->communityCards) {
        // The null test opens the first section even when the first card's colour is none, the
        // starting value of previous.
        if (!section || card.cardColor != previous) {
            if (pivot) LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(pivot));
            section = communitySection(cardSelectorPivot);
            if (!section) return;
            sections.push_back(section);
            SetSectionData(section, static_cast<int>(card.cardColor));
            pivot = section->FindChild("Pivot");
            previous = card.cardColor;
        }
        if (CommunityCollectionCard* tile = communityCard(pivot ? pivot : section)) {
            tile->BuildCard(card);
            allCommunityCards.push_back(tile);
        }
    }
    // Rebuilt from the inside out, because an outer container's size depends on what it holds:
    // grid, section, list, then the list's parent. With an empty catalogue the first two are null
    // and are skipped.
    for (GameObject* o : {pivot, section, cardSelectorPivot, cardSelectorPivot->parent()})
        if (o) LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(o));
}

void CommunityCardsSection::SetSectionData(GameObject* section, int color) {
    GameObject* bar = section ? section->FindChild("TopBar") : nullptr;
    if (!bar) return;
    const CommunityColour* colour = CommunityColourOf(static_cast<CardColors>(color));
    if (colour)
        if (GameObject* title = bar->FindChild("Title"))
            if (auto* label = title->GetComponent<LocalizedText>())
                SetLabel(label, colour->titleKey, std::nullopt);
    for (const char* name : {"Line1", "Line2"})
        if (GameObject* line = bar->FindChild(name))
            if (auto* image = line->GetComponent<Image>())
                image->color = colour ? colour->code : Color{0, 0, 0, 0};
}

void CommunityCardsSection::UpdateSectionData() {
    for (size_t n = 0; n < sections.size(); ++n) SetSectionData(sections[n], static_cast<int>(n));
}

// Matches on the card's identifier, not the skin's code. The caller has to change the catalogue
// first, since the tile redraws from its entry.
void CommunityCardsSection::UpdateSkin(const std::string& parentID) {
    for (CommunityCollectionCard* tile : allCommunityCards)
        if (tile->communityCardValues && tile->communityCardValues->cardID == parentID) {
            tile->ReBuildCard();
            return;
        }
}

void CommunityCardsSection::OpenCardDetails(CommunityCardValues& card) {
    if (!CardDetailsObj) return;
    // The contents are replaced before the panel becomes visible, so the card opened before does
    // not show. Passing no skin makes the equipped one, if there is one, the viewed one.
    if (auto* details = CardDetailsObj->GetComponent<CommCardDetails>()) details->BuildCardArt(card, nullptr);
    CardDetailsObj->SetActive(true);
}

// ---- CommunitySkinObj

void CommunitySkinObj::LoadSkin(const CommunityCardSkin& shown, CardColors color, bool selected) {
    skin = shown;
    if (!outline) outline = gameObject().GetComponent<Image>();
    if (art) art->sprite = Picture(color, &skin);
    // Viewed frame and equipped mark start out equal but part ways later: SetSkin moves the frame
    // as the player browses, Equipped moves the mark after the server accepts.
    SetSelected(selected);
    SetEquipped(selected);
    if (blocked) blocked->SetActive(!skin.unlocked);
}

void CommunitySkinObj::SetSelected(bool selected) {
    if (outline) outline->color = selected ? kViewedFrame : Color::White();
}

void CommunitySkinObj::SetEquipped(bool shown) {
    if (equipped) equipped->SetActive(shown);
}

CommCardDetails* CommunitySkinObj::Panel() {
    for (GameObject* up = gameObject().parent(); up; up = up->parent())
        if (auto* panel = up->GetComponent<CommCardDetails>()) return panel;
    return nullptr;
}

void CommunitySkinObj::SelectThisSkin() {
    if (CommCardDetails* panel = Panel()) panel->SetSkin(skin);
}

void CommunitySkinObj::EquipThisSkin() {
    if (CommCardDetails* panel = Panel()) panel->EquipSkin(skin.skinCode);
}

// ---- CommCardDetails

CommunityCardsSection* CommCardDetails::Section() {
    for (GameObject* up = gameObject().parent(); up; up = up->parent())
        if (auto* section = up->GetComponent<CommunityCardsSection>()) return section;
    return nullptr;
}

CommunityCardSkin* CommCardDetails::Viewed() {
    // The code is resolved on each call instead of keeping a pointer that a changed list could
    // leave stale. Null means nothing is viewed or the catalogue does not hold the code.
    CommunityCardValues* card = OwnerOf(selectedSkin);
    if (!card || !card->skins || selectedSkin.empty()) return nullptr;
    auto it = std::find_if(card->skins->begin(), card->skins->end(),
                           [&](const CommunityCardSkin& s) { return s.skinCode == selectedSkin; });
    return it == card->skins->end() ? nullptr : &*it;
}

void CommCardDetails::BuildCardArt(CommunityCardValues& card, const CommunityCardSkin* loadSkin) {
    // Both buttons start hidden because SetSkin, which decides on them, is not reached for a card
    // without an equipped skin when no loadSkin is given.
    if (unlockBtn) unlockBtn->SetActive(false);
    if (equipBtn) equipBtn->SetActive(false);
    for (CommunitySkinObj* tile : _skinsObj) GameObject::Destroy(&tile->gameObject());
    _skinsObj.clear();
    // Has to be set before the loop: SetSkin picks the picture and the type label by _color.
    _color = card.cardColor;
    const CommunityCardSkin* equipped = nullptr;
    if (card.skins && communitySkinObj && skinPivot)
        for (const CommunityCardSkin& skin : *card.skins) {
            CommunitySkinObj* tile = communitySkinObj(skinPivot);
            if (!tile) continue;
            tile->LoadSkin(skin, card.cardColor, skin.selected);
            _skinsObj.push_back(tile);
            if (skin.selected) {
                // Reaches only the tiles added so far; those added later take their frame from
                // their own selected flag in LoadSkin.
                SetSkin(skin);
                equipped = &skin;
            }
        }
    if (art) art->sprite = Picture(_color, equipped);
    if (const CommunityColour* colour = CommunityColourOf(_color))
        SetLabel(type, colour->typeKey, colour->code);
    // The bought skin stays the one viewed (a copy: the rebuild may not move the catalogue's).
    if (loadSkin) SetSkin(CommunityCardSkin(*loadSkin));
}

void CommCardDetails::SetSkin(const CommunityCardSkin& skin) {
    selectedSkin = skin.skinCode;
    for (CommunitySkinObj* tile : _skinsObj) tile->SetSelected(tile->skin.skinCode == skin.skinCode);
    // Equip and buy exclude each other: an owned, unequipped skin offers equip, a locked "RARE"
    // one offers buy at 250, and an equipped or a locked unpriced skin offers neither.
    if (equipBtn) equipBtn->SetActive(skin.unlocked && !skin.selected);
    if (unlockBtn) unlockBtn->SetActive(false);
    if (const int price = SkinPrice(skin.type); price > 0) {
        if (unlockPrice) unlockPrice->SetPlainText(PriceText(price, PriceCurrency::Credits));
        if (unlockBtn) unlockBtn->SetActive(!skin.unlocked);
    }
    if (title) title->SetPlainText(skin.cardName);
    if (description) description->SetPlainText(CardLore(skin));
    for (const SkinLabel& label : kSkinLabels)
        if (label.type == skin.type) SetLabel(rarity, label.key, label.colour);
    if (art) art->sprite = Picture(_color, &skin);
    if (const CommunityColour* colour = CommunityColourOf(_color))
        SetLabel(type, colour->typeKey, colour->code);
}

void CommCardDetails::PreBuySkin() {
    CommunityCardSkin* skin = Viewed();
    const int price = skin ? SkinPrice(skin->type) : 0;
    if (price == 0) return;
    std::string text = Localized("loc_but_comcards_confirmskin");
    // Each star becomes the price, and the search resumes behind the inserted digits: in "Pay *
    // now" with 250 the star is at 4 and the next search starts at 7.
    for (size_t at = text.find('*'); at != std::string::npos; at = text.find('*', at))
        text.replace(at, 1, std::to_string(price)), at += std::to_string(price).size();
    KyxAlertManager::CreateConfirmationAlert(Localized("loc_but_home_confirm"), text, [this] { BuySkin(); });
}

void CommCardDetails::BuySkin() {
    // Looked up afresh after the confirmation, as the alert carries no skin. A balance equal to
    // the price is enough; a missing skin or player and too few credits lead to the same alert.
    CommunityCardSkin* skin = Viewed();
    const int price = skin ? SkinPrice(skin->type) : 0;
    PlayerData* hub = Hub();
    if (skin && hub && price > 0 && hub->localPlayer.common_currency >= price)
        request_ = StartSequence(_BuySkin(*skin));
    else
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_but_comcards_errorskin1"));
}

// Takes the skin by value: the copy lives in the sequence across the wait, while a reference into
// the catalogue could dangle by the time the answer comes.
Sequence CommCardDetails::_BuySkin(CommunityCardSkin skin) {
    GameObject* dialog = LoadingDialog();
    auto request = SkinRequest("buyskin/", skin.skinCode);
    co_await request->Send();
    // Closed before the result is tested, so a failed request does not leave the dialog up.
    CloseDialog(dialog);
    if (BackendRequests::Failed(*request, "Buying a skin")) co_return;
    // The catalogue entry is unlocked before BuildCardArt runs, because the new tiles copy its
    // flags.
    CommunityCardValues* card = OwnerOf(skin.skinCode);
    if (card && card->skins)
        for (CommunityCardSkin& s : *card->skins)
            if (s.skinCode == skin.skinCode) s.unlocked = true;
    // The local copy needs the flag too, since BuildCardArt hands it to SetSkin last, which then
    // offers equip in place of buy.
    skin.unlocked = true;
    if (card) BuildCardArt(*card, &skin);
    if (PlayerData* hub = Hub()) {
        hub->localPlayer.common_currency -= SkinPrice(skin.type);
        hub->UpdateDynamicsTxt();
    }
    if (CommunityCardsSection* section = Section(); section && card) section->UpdateSkin(card->cardID);
}

void CommCardDetails::EquipSelectedSkin() {
    EquipSkin(selectedSkin);
}

void CommCardDetails::EquipSkin(const std::string& skinCode) {
    CommunityCardValues* card = OwnerOf(skinCode);
    CommunityCardSkin skin;
    if (card && card->skins)
        for (const CommunityCardSkin& s : *card->skins)
            if (s.skinCode == skinCode) skin = s;
    if (skin.skinCode.empty()) {
        Debug::LogWarning("Equipping a skin: no skin " + skinCode);
        return;
    }
    const std::vector<std::string> parts = SplitList(skinCode, '-');
    // A fourth part of "0" is equipped by deactivating: "a-b-c-0" sends "a-b-c", while "a-b-c-2"
    // is activated under its whole code. A code of three parts or fewer takes the activating
    // route.
    if (parts.size() > 3 && parts[3] == "0")
        request_ = StartSequence(_EquipDefaultSkin(skin));
    else
        request_ = StartSequence(_EquipSkin(skin));
}

Sequence CommCardDetails::_EquipSkin(CommunityCardSkin skin) {
    // Built in its own statement because the return moves skin away, and the request reads its
    // code.
    auto request = SkinRequest("skins/activate_skin/", skin.skinCode);
    Debug::Log(request->url());
    return Equip(std::move(skin), std::move(request));
}

Sequence CommCardDetails::_EquipDefaultSkin(CommunityCardSkin skin) {
    // Copied rather than moved: the order in which arguments are evaluated is unspecified, and the
    // other one reads the skin's code.
    return Equip(skin, SkinRequest("skins/deactivate_skin/", CardIdOfSkin(skin.skinCode)));
}

Sequence CommCardDetails::Equip(CommunityCardSkin skin, std::shared_ptr<WebRequest> request) {
    GameObject* dialog = LoadingDialog();
    co_await request->Send();
    CloseDialog(dialog);
    if (BackendRequests::Failed(*request, "Equipping a skin")) {
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_but_comcards_errorskin2"));
        co_return;
    }
    Equipped(skin);
}

void CommCardDetails::Equipped(const CommunityCardSkin& skin) {
    for (CommunitySkinObj* tile : _skinsObj) tile->SetEquipped(tile->skin.skinCode == skin.skinCode);
    const std::string cardID = CardIdOfSkin(skin.skinCode);
    CommunityCardValues* card = Hub() ? Hub()->GetCommunityCardValuesFromID(cardID) : nullptr;
    // Every entry is assigned, not just the new one, so the skin equipped before loses its flag in
    // the same pass.
    if (card && card->skins)
        for (CommunityCardSkin& s : *card->skins) s.selected = s.skinCode == skin.skinCode;
    // The tiles hold copies, so they need the same change; otherwise clicking one would make
    // SetSkin choose the button by an outdated flag.
    for (CommunitySkinObj* tile : _skinsObj) tile->skin.selected = tile->skin.skinCode == skin.skinCode;
    if (equipBtn) equipBtn->SetActive(false);
    if (CommunityCardsSection* section = Section()) section->UpdateSkin(cardID);
}

// ---- ExtraCardManager

void ExtraCardManager::LoadCardSkin(const std::string& skinID) {
    Debug::Log("Entro aca: " + skinID);
    PlayerData* hub = Hub();
    // The new picture is fetched by skin code alone, so it is set even when no card in the
    // catalogue owns the code; the old picture and the name are then left as they are.
    if (newSkin) newSkin->sprite = hub ? hub->GetCommunitySprite(skinID) : nullptr;
    CommunityCardValues* card = OwnerOf(skinID);
    if (!card || !card->skins) return;
    if (oldSkin && !card->skins->empty()) oldSkin->sprite = Picture(card->cardColor, &card->skins->front());
    for (CommunityCardSkin& s : *card->skins)
        if (s.skinCode == skinID) {
            s.unlocked = true;  // the server granted it with the pack
            if (skinName) skinName->SetPlainText(s.cardName);
            return;
        }
}

}  // namespace kyx
