/*
 * Runs the opening of a card pack, from the window's fade-in to the settled choice. OpenPack
 * starts the model's animation and the server request side by side; once both are done, up to five
 * cards slide in and the player picks up to three. RotateAllCards settles that choice and starts
 * the reveal, after which the player continues or closes. A restored pack takes its cards from the
 * pending list instead of a request. The pack is held in unsettled_ from its layout until the
 * choice, so closing in between can put it back on the list.
 */
#include "src/menus/OpenPackManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/tween/Easing.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "src/match/FactionCardData.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

namespace {

// The window's own draws (the float phase, the burst's side offset and forces); not the match's.
RandomSource& PackRandom() {
    // Seeded from the clock at the first call; later calls continue the same stream.
    static RandomSource random(RandomSource::SeedFromClock());
    return random;
}

// Null is accepted, so optional parts can be passed without a check.
void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

PlayerData* Hub() {
    return PlayerData::instance;
}

}  // namespace

// Maps rarities 0 to 3 to 5, 10, 20 and 100, and anything else to 0. Owned cards of rarity 0 and 2
// together bring 5 + 20 = 25.
int DuplicateDna(int rarity) {
    static constexpr int kDna[] = {5, 10, 20, 100};
    return rarity >= 0 && rarity < 4 ? kDna[rarity] : 0;
}

// ---- PackCard

void PackCard::Awake() {
    // A random phase, so that the cards of one pack do not bob in step.
    offset = static_cast<float>(PackRandom().Range(0, 100));
}

void PackCard::FixedUpdate() {
    // Swings between -5 and 5, one cycle in about 6.3 seconds. It moves the art pivot, not the
    // card, so the flip and the layout are not disturbed.
    YPos = 5 * static_cast<float>(std::sin(Time::time() + offset));
    if (artPivot) artPivot->anchoredPosition = {0, YPos};
}

void PackCard::UpdateCardArt(const FactionCardData& card) {
    ID = card.cardID;
    if (face) {
        face->Show(card);
        // The description stays hidden until _RotateCard has turned the card over.
        face->ShowDescription(false);
    }
    if (cardBack && cardBackOf) cardBack->sprite = cardBackOf(static_cast<int>(card.faction));
    rarity = static_cast<int>(card.rarity);
    // Action cards get no particles, and _RotateCard ends early for them, before the shine.
    Show(particles, card.rarity != Rarities::action);
    if (caption) caption->SetPlainText(CaptionOf(card));
}

std::string PackCard::CaptionOf(const FactionCardData& card) {
    static const char* const kRarityKeys[] = {"loc_but_collection_action", "loc_but_collection_neutral",
                                              "loc_but_collection_epic", "loc_but_collection_legendary"};
    static const char* const kFactionKeys[] = {"loc_txt_faction_veravudare", "loc_txt_faction_razorcorp",
                                               "loc_txt_faction_shadowcell", "loc_txt_faction_dawnlight"};
    const int r = static_cast<int>(card.rarity), f = static_cast<int>(card.faction);
    std::string kind;
    if (r >= 0 && r < 4) kind = Localized(kRarityKeys[r]);
    // The dot goes in only between two known parts. An unknown rarity leaves the faction alone on
    // the second line; if both are unknown, the caption is just the card's name.
    if (f >= 0 && f < 4) kind += (kind.empty() ? "" : " · ") + Localized(kFactionKeys[f]);
    return kind.empty() ? card.cardName : card.cardName + "\n" + kind;
}

void PackCard::SelectOrDeselectThisCard() {
    if (manager) manager->SelectOrDeselectCard(this);
}

void PackCard::RotateCard() {
    StartSequence(_RotateCard());
}

// Turns from 0 to 90 degrees in 0.2 seconds, swaps the faces, then turns on to 180 in another 0.2.
// Halfway through the first part, at 0.1 seconds, the angle is 45.
Sequence PackCard::_RotateCard() {
    Transform& t = transform();
    for (double start = Time::time(), s = 0; s < 0.2; s = Time::time() - start) {
        t.localEulerAngles.y = static_cast<float>(90 * s / 0.2);
        co_await NextFrame();
    }
    // The card is edge-on here, so the swap of back and front is not seen.
    if (cardBack) cardBack->SetEnabled(false);
    if (cardFrontShiny) cardFrontShiny->SetActive(true);
    for (double start = Time::time(), s = 0; s < 0.2; s = Time::time() - start) {
        t.localEulerAngles.y = static_cast<float>(90 + 90 * s / 0.2);
        co_await NextFrame();
    }
    // The loop's last frame falls short of the full angle, so the end value is set outright.
    t.localEulerAngles.y = 180;
    // Read after the turn, when RotateAllCards has already marked the duplicates. The description
    // is shown only when neither the duplicate label nor the darkening covers the card.
    const bool duplicate = duplicatedAnim && duplicatedAnim->activeSelf();
    if (face) face->ShowDescription(!duplicate && !face->Obscured());
    if (rarity == static_cast<int>(Rarities::action)) co_return;
    Show(particles, false);
    for (double start = Time::time(), s = 0; s < 0.7; s = Time::time() - start) {
        if (face) face->SetShine(static_cast<float>(s / 0.7));
        co_await NextFrame();
    }
    if (face) face->SetShine(1);
}

// Must come before the flip ends, because _RotateCard then asks whether the face is obscured. The
// darkening itself runs alongside the flip.
void PackCard::DarkerCard() {
    if (cardFrontShiny) cardFrontShiny->SetActive(true);
    if (face) face->SetObscure(true);
    StartSequence(_DarkerCard());
}

Sequence PackCard::_DarkerCard() {
    co_await WaitForSeconds(0.1);
    for (double start = Time::time(), s = 0; s < 0.6; s = Time::time() - start) {
        // Alpha climbs from 0 to 0.8 over 0.6 seconds; after 0.3 seconds it is 0.4.
        if (face) face->SetObscuringColor({0, 0, 0, static_cast<float>(0.8 * s / 0.6)});
        co_await NextFrame();
    }
    if (face) face->SetObscuringColor({0, 0, 0, 0.8f});
}

void PackCard::UnloadSprites() {
    if (cardBack) cardBack->sprite = nullptr;
}

// ---- CarbonPackAnimationEvents

void CarbonPackAnimationEvents::Start() {
    // On mobile the model starts as hovered, so the manager's Update scales it to closeScale with
    // no pointer over it.
    if (PlayerData::Mobile()) hover_ = true;
    // Kept in child order, because a card's index here is the slot number given to
    // ChangeCardBackFaction.
    cards.clear();
    if (cardsParent) {
        for (const auto& child : cardsParent->children()) cards.push_back(child.get());
    }
}

void CarbonPackAnimationEvents::SetOpen(bool open) {
    open_ = open;
    // The opening can be asked for both by OpenPack and by the secondary button. The flag lets the
    // first request start it and ignores the rest; a new opening needs a new model.
    if (open && !opening_) {
        opening_ = true;
        StartSequence(_Opening());
    }
}

Sequence CarbonPackAnimationEvents::_Opening() {
    const double start = Time::time();
    // Times count from the start of the opening, not from the previous step, so a late frame does
    // not push back the later steps. A step due at 1.0 seconds waits 0.7 when 0.3 have passed, and
    // 0 when its time is already over.
    auto at = [start](double t) { return WaitForSeconds(std::max(0.0, start + t - Time::time())); };
    co_await at(kGroundAt);
    GroundCollisionParticles();
    co_await at(kInsideAt);
    StartInsideParticles();
    co_await at(kExplodeAt);
    StopInsideParticles();
    Explode();
    co_await at(kShootAt);
    StartShootingCards();
}

void CarbonPackAnimationEvents::ChangeCardBackFaction(int card, int faction) {
    // The pack may have more cards than the model has children, so a slot outside the list is
    // ignored.
    if (card < 0 || card >= static_cast<int>(cards.size()) || !cards[card]) return;
    auto* back = cards[card]->GetComponent<Image>();
    if (!back) return;
    if (PackCard::cardBackOf) back->sprite = PackCard::cardBackOf(faction);
    // Made transparent first, so that the faction's back fades in.
    back->color = {1, 1, 1, 0};
    Tweens::Fade(back, 1, 0.25f);
}

namespace {
// A burst of light: shown at full strength, then faded away.
void Flash(GameObject* effect, float seconds) {
    if (!effect) return;
    effect->SetActive(true);
    if (auto* image = effect->GetComponent<Image>()) {
        // The starting alpha is remembered and put back once the effect is hidden, so the next
        // flash is as bright. An alpha of 0 counts as full strength, since fading from it would
        // show nothing.
        const float strength = image->color.a > 0 ? image->color.a : 1;
        image->color.a = strength;
        Tweens::Fade(image, 0, seconds).SetEase(Ease::OutSine).OnComplete([effect, image, strength] {
            effect->SetActive(false);
            image->color.a = strength;
        });
    }
}
}  // namespace

void CarbonPackAnimationEvents::GroundCollisionParticles() {
    Flash(shockwaveParticles, 0.5f);
    Show(insideParticles, true);
}

void CarbonPackAnimationEvents::StartInsideParticles() {
    Show(insideParticles, true);
}

void CarbonPackAnimationEvents::StopInsideParticles() {
    Show(insideParticles, false);
}

void CarbonPackAnimationEvents::Explode() {
    Flash(fireParticles, 0.7f);
    Show(insideParticles, false);
    for (GameObject* part : originalParts) Show(part, false);
    if (!explosiveParts) return;
    explosiveParts->SetActive(true);
    RandomSource& random = PackRandom();
    float side = random.Range(-0.5f, 0.5f);
    // Keeps the blast at least 0.2 off centre: -0.1 becomes -0.2 and 0 becomes 0.2. The centre
    // thus lies 20 to 50 units to one side.
    if (std::abs(side) < 0.2f) side = side < 0 ? -0.2f : 0.2f;
    // Each piece flies away from a point above the pack and off to the side, harder when nearer.
    const Vector2 centre{side * 100, 200};
    for (const auto& piece : explosiveParts->children()) {
        RectTransform* rect = RectTransform::Of(piece.get());
        if (!rect) continue;
        Vector2 from = rect->anchoredPosition - centre;
        // At least 1, so a piece lying on the centre does not cause a division by zero below.
        const float length = std::max(1.f, std::sqrt(from.x * from.x + from.y * from.y));
        // The radius counts in hundreds of units. With a radius of 5, a piece 250 units away gets
        // half the drawn force; from 400 units on, the factor stays at 0.2.
        const float force = random.Range(minExplosionForce, maxExplosionForce) *
                            std::clamp(1 - length / (explosionRadius * 100), 0.2f, 1.f);
        // Dividing by the length leaves only the direction, so a piece more than one unit from the
        // centre travels exactly as many units as its force.
        Tweens::MoveAnchored(rect, rect->anchoredPosition + from * (force / length), 0.6f)
            .SetEase(Ease::OutSine);
        if (auto* image = piece->GetComponent<Image>()) Tweens::Fade(image, 0, 0.6f);
    }
}

void CarbonPackAnimationEvents::StartShootingCards() {
    StartSequence(_ShootCards());
}

Sequence CarbonPackAnimationEvents::_ShootCards() {
    for (GameObject* card : cards) {
        if (RectTransform* rect = RectTransform::Of(card)) {
            // Up and out of the view, fading as it goes.
            Tweens::MoveAnchored(rect, {rect->anchoredPosition.x, rect->anchoredPosition.y + 560}, 0.4f)
                .SetEase(Ease::OutSine);
            if (auto* back = card->GetComponent<Image>()) Tweens::Fade(back, 0, 0.4f);
        }
        // The next card leaves after 0.15 seconds while the one before is still flying for 0.4, so
        // the cards overlap in the air.
        co_await WaitForSeconds(0.15);
    }
    co_await WaitForSeconds(1.6);
    // Set last, after the pause. With five cards that is 5 x 0.15 + 1.6 = 2.35 seconds after the
    // first one left.
    finishedOpening = true;
}

// ---- SecondaryOpenBtn

// The window's model of the moment: the model is replaced at each opening, so a kept pointer
// would outlive it.
CarbonPackAnimationEvents* SecondaryOpenBtn::CurrentPack() {
    return manager ? manager->currentPack : nullptr;
}

void SecondaryOpenBtn::OnPointerEnter(PointerEventData&) {
    currentHover = this;
    if (auto* pack = CurrentPack()) pack->SetHover(true);
}

void SecondaryOpenBtn::OnPointerExit(PointerEventData&) {
    // Another button's enter can arrive before this one's exit. The hover then belongs to that
    // button and must not be cleared here.
    if (currentHover != this) return;
    currentHover = nullptr;
    if (auto* pack = CurrentPack()) pack->SetHover(false);
}

void SecondaryOpenBtn::OnPointerClick(PointerEventData&) {
    if (auto* pack = CurrentPack()) pack->SetOpen(true);
}

void SecondaryOpenBtn::OnDestroy() {
    // Otherwise the hover pointer would outlive the button.
    if (currentHover == this) currentHover = nullptr;
}

// ---- OpenPackManager

std::optional<CardsInPackResponse> OpenPackManager::CutAnswer(std::string_view text) {
    // Twelve characters are dropped from the front and one from the end. A text of 20 characters
    // leaves the 7 at positions 12 to 18; one of 14 leaves a single character, and for a text
    // under 13 the length would wrap around.
    if (text.size() < 14) return std::nullopt;
    std::string_view inner = text.substr(12, text.size() - 13);
    std::string refused;
    nlohmann::json j = ParseOutsideJson(inner, refused);
    if (!j.is_object()) return std::nullopt;
    CardsInPackResponse r;
    // A field that is absent or not a string reads as empty, so a code sent as a bare number is
    // not taken over.
    auto field = [&j](const char* name) {
        auto it = j.find(name);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    r.code = field("code");
    r.cards = field("cards");
    r.package = field("package");
    return r;
}

void OpenPackManager::OpenPackWindow() {
    // A second call while the window is open changes nothing, so cards and selection survive it.
    if (!windowIsOpen) {
        selectedCardsCount = 0;
        for (PackCard*& card : allCards) {
            if (card && !card->gameObject().destroyed()) {
                card->UnloadSprites();
                GameObject::Destroy(&card->gameObject());
            }
            card = nullptr;
        }
        Show(confirmButton, false);
        Show(continueButton, false);
        Show(openAnotherPackButton, false);
        Show(openButton, true);
        Show(secondaryOpenButton, true);
        Show(backButton, true);
        ReplacePack();
        gameObject().SetActive(true);
        // Opening and closing write the same alphas. Sharing one handle, the newer fade stops the
        // older one instead of fighting it.
        fade_.Stop();
        fade_ = StartSequence(_OpenWindowAnim());
    }
    windowIsOpen = true;
}

Sequence OpenPackManager::_OpenWindowAnim() {
    // The window fades in without a model; a fresh one is made after the fade.
    if (currentPack) GameObject::Destroy(&currentPack->gameObject());
    currentPack = nullptr;
    Show(selector, false);
    // The picture fades in while the bar's texts fade out: at 0.05 seconds they stand at 0.25 and
    // 0.75.
    for (double start = Time::time(), t = 0; t < 0.2; t = Time::time() - start) {
        if (rawImage) rawImage->color = {1, 1, 1, static_cast<float>(t / 0.2)};
        SetBarAlpha(static_cast<float>(1 - t / 0.2));
        co_await NextFrame();
    }
    if (rawImage) rawImage->color = {1, 1, 1, 1};
    ReplacePack();
    SetBarAlpha(0);
    for (Text* text : scrollBarTexts) Show(&text->gameObject(), false);
    co_await WaitForSeconds(0.5);
    Show(ui, true);
    co_await WaitForSeconds(0.4);
}

void OpenPackManager::SetBarAlpha(float alpha) {
    for (Text* text : scrollBarTexts) text->color.a = alpha;
}

void OpenPackManager::ReplacePack() {
    // A model plays its opening only once, so each round needs a new one. Without a factory
    // currentPack becomes null, which the callers allow for.
    if (currentPack && !currentPack->gameObject().destroyed())
        GameObject::Destroy(&currentPack->gameObject());
    currentPack = packPF ? packPF(packParent ? packParent : &gameObject()) : nullptr;
}

void OpenPackManager::OpenPack(bool restore) {
    Show(openButton, false);
    Show(secondaryOpenButton, false);
    Show(backButton, false);
    // A restored pack was already opened on the server, so it is not requested a second time.
    if (!restore) {
        request_.Stop();
        request_ = StartSequence(GetCardsInPack());
    }
    if (currentPack) currentPack->SetOpen(true);
}

void OpenPackManager::LayOutCard(int slot, const std::string& id) {
    const FactionCardData* card = Hub() ? Hub()->GetFactionCardFromID(id) : nullptr;
    if (!card) {
        Debug::LogWarning("Pack: the card \"" + id + "\" is not in the catalogue; its slot stays empty");
        return;
    }
    // Done before the card object is made, so the model's back takes the faction even when no card
    // can be created.
    if (currentPack) currentPack->ChangeCardBackFaction(slot, static_cast<int>(card->faction));
    if (!cardObj) return;
    PackCard* made = cardObj(cardsPivot ? &cardsPivot->gameObject() : &gameObject());
    if (!made) return;
    made->manager = this;
    made->UpdateCardArt(*card);
    allCards[slot] = made;
}

void OpenPackManager::MoveCards(bool shown) {
    if (cardsPivot)
        Tweens::MoveAnchored(cardsPivot, shown ? cardsShown : cardsHidden, 0.4f).SetEase(Ease::OutSine);
}

// Sends the request, lays out the answer, then waits for the model's animation. Both failure paths
// show an alert that closes the window when dismissed.
Sequence OpenPackManager::GetCardsInPack() {
    PlayerData* hub = Hub();
    const std::string user = hub ? hub->localPlayer.playerName : std::string();
    auto request =
        WebRequest::PostRaw(BackendRequests::Url(kOpenPath, user), "5", "application/x-www-form-urlencoded");
    request->SetTimeoutSeconds(kRequestSeconds);
    co_await request->Send();
    // Returns before the count drops, so a failed request leaves the player's number of packs as
    // it was.
    if (BackendRequests::Failed(*request, "Pack opening", true)) {
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_not_kyxalert_packError"), [this] { ClosePackWindow(); });
        co_return;
    }
    if (hub) {
        // Lowered before the answer is read, because an answer without a card list still means an
        // opened pack.
        hub->localPlayer.packages -= 1;
        hub->UpdateDynamicsTxt();
    }
    allCards = {};
    Debug::Log("Pack answer: " + request->text());
    auto answer = CutAnswer(request->text());
    if (!answer || answer->cards.empty()) {
        // The server keeps the opened pack pending: the next start of the menu reopens it.
        Debug::LogError("Pack: the answer holds no card list");
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_not_kyxalert_packError"), [this] { ClosePackWindow(); });
        co_return;
    }
    cardsStr = SplitText(answer->cards, ',');
    // The first five entries are cards. A sixth, if present, is kept in cardsStr for the skin
    // shown by _RotateAllCards.
    for (int slot = 0; slot < 5 && slot < static_cast<int>(cardsStr.size()); ++slot)
        LayOutCard(slot, cardsStr[slot]);
    // Stays 0 when the code does not begin with a number.
    int id = 0;
    std::from_chars(answer->code.data(), answer->code.data() + answer->code.size(), id);
    // From here until the choice, closing the window puts this pack back on the pending list.
    unsettled_ = PendingPack{id, answer->cards};
    while (openingAnimation()) co_await NextFrame();
    // The wait above lets the cards in only when the opening is over, however early the answer
    // came.
    MoveCards(true);
    Show(helpTexts, true);
    OfferLeaving();
}

int OpenPackManager::KeepCount() const {
    std::set<std::string> choosable;
    for (const PackCard* card : allCards)
        if (card) choosable.insert(card->ID);
    // Counts different ids, since two copies of a card cannot both be chosen. Cards A, A, B, C, D
    // allow 3; A, A, A, B and an empty slot allow 2; five empty slots allow 0.
    return std::min(3, static_cast<int>(choosable.size()));
}

void OpenPackManager::OfferLeaving() {
    // A pack with fewer than three cards to choose (unknown ones, copies) is kept as far as it
    // can be, or left for later: it stays the server's pending pack until its choice is sent.
    const bool fewer = KeepCount() < 3;
    // With nothing to choose, the confirm control does not appear, so this button is the way out.
    Show(backButton, fewer);
    // The hint and the confirm control say "three" only when three can be kept.
    auto say = [](GameObject* holder, const char* key) {
        if (auto* text = holder ? holder->GetComponentInChildren<LocalizedText>() : nullptr) {
            text->key = key;
            text->UpdateText();
        }
    };
    say(helpTexts, fewer ? "loc_txt_packs_choosefewer" : "loc_txt_packs_choose");
    say(confirmButton, fewer ? "loc_but_packs_confirmfewer" : "loc_but_packs_confirm");
}

void OpenPackManager::SelectOrDeselectCard(PackCard* tapped) {
    if (!tapped) return;
    bool deselected = false;
    for (PackCard* card : allCards) {
        // Matches by id, not by object. Tapping a chosen card deselects it; tapping its unchosen
        // twin also ends here, so the twin is not added and the choice holds different ids only.
        if (card && card->ID == tapped->ID && card->selected) {
            tapped->selected = false;
            Show(tapped->highlight, false);
            Show(confirmButton, false);
            deselected = true;
            break;
        }
    }
    const int keep = KeepCount();
    // Once the limit is reached, another card can be chosen only after one is given up.
    if (!deselected && selectedCardsCount < keep) {
        tapped->selected = true;
        Show(tapped->highlight, true);
    }
    // Counted afresh from the slots, so the number cannot drift from the flags.
    selectedCardsCount = static_cast<int>(
        std::count_if(allCards.begin(), allCards.end(), [](PackCard* c) { return c && c->selected; }));
    // Has the last word over the hiding in the loop: after a tap on a twin the count is still
    // full, and the control comes back.
    Show(confirmButton, keep > 0 && selectedCardsCount == keep);
}

void OpenPackManager::RotateAllCards() {
    const int keep = KeepCount();
    // The count must match exactly, and a running reveal blocks a second press, which would credit
    // the pack twice.
    if (keep == 0 || selectedCardsCount != keep || reveal_.Running()) return;
    // The choice is made, so closing from now on does not return the pack to the pending list.
    unsettled_.reset();
    Show(backButton, false);
    PlayerData* hub = Hub();
    Show(helpTexts, false);
    int total = 0;
    std::vector<std::string> unlocked;
    for (PackCard* card : allCards) {
        if (!card || !card->selected) continue;
        const bool owned = hub && std::find(hub->unlockedCards.begin(), hub->unlockedCards.end(), card->ID) !=
                                      hub->unlockedCards.end();
        if (owned) {
            Show(card->duplicatedAnim, true);
            const int dna = DuplicateDna(card->rarity);
            // Owned cards of rarity 0 and 3 add 5 + 100 = 105 to the premium currency below.
            total += dna;
            if (card->dnaText)
                card->dnaText->text =
                    Localized("loc_txt_packs_duplicated") + " +" + std::to_string(dna) + " DNA";
        } else {
            unlocked.push_back(card->ID);
            // Added locally at once, so the next pack already treats the card as owned.
            if (hub) hub->unlockedCards.push_back(card->ID);
        }
    }
    if (hub) hub->localPlayer.premium_currency += total;
    if (SocialLink::instance) {
        // Both calls are made for a settled pack, with a total of 0 when no chosen card was owned
        // and an empty list when all were.
        SocialLink::instance->DuplicatedCard(total);
        SocialLink::instance->UnlockCard(JoinList(unlocked, ','));
    } else {
        Debug::LogError("Pack: no server link to settle the pack");
    }
    Show(confirmButton, false);
    reveal_ = StartSequence(_RotateAllCards());
}

Sequence OpenPackManager::_RotateAllCards() {
    for (PackCard* card : allCards) {
        if (card) {
            if (card->selected)
                Show(card->highlight, false);
            else
                card->DarkerCard();
            // Comes after DarkerCard, so that the flip finds the face already obscured.
            card->RotateCard();
        }
        // Empty slots wait too, so five slots take 1.5 seconds. A flip lasts 0.4, so neighbouring
        // cards turn partly together.
        co_await WaitForSeconds(0.3);
    }
    co_await WaitForSeconds(0.3);
    if (cardsStr.size() >= 6) {
        co_await WaitForSeconds(0.7);
        Show(communitySkinObj, true);
        if (loadCardSkin) loadCardSkin(cardsStr[5]);
    }
    PlayerData* hub = Hub();
    // The balance was raised before the reveal, but its text is refreshed only here, after the
    // cards have been seen.
    if (hub) hub->UpdateDynamicsTxt();
    Show(openAnotherPackButton, hub && hub->localPlayer.packages >= 1);
    Show(continueButton, true);
    Show(backButton, true);
}

void OpenPackManager::Continue() {
    StartSequence(_Continue());
}

Sequence OpenPackManager::_Continue() {
    Show(continueButton, false);
    Show(openAnotherPackButton, false);
    MoveCards(false);
    Show(openButton, true);
    Show(secondaryOpenButton, true);
    Show(backButton, true);
    ReplacePack();
    // The slide out takes 0.4 seconds, so the cards are out of the way before they are destroyed.
    co_await WaitForSeconds(1);
    for (PackCard*& card : allCards) {
        if (card && !card->gameObject().destroyed()) GameObject::Destroy(&card->gameObject());
        card = nullptr;
    }
    selectedCardsCount = 0;
    co_await WaitForSeconds(0.45);
}

void OpenPackManager::ClosePackWindow() {
    if (unsettled_) {
        // Left before its choice: the server keeps it pending, and so does the list that reopens it.
        Debug::Log("Pack: left before the choice; it stays pending");
        // Goes to the front, because _RestorePackWindow takes the first entry. The reset after it
        // keeps a second close from inserting the pack again.
        if (PlayerData* hub = Hub()) hub->pendingPacks.insert(hub->pendingPacks.begin(), *unsettled_);
        unsettled_.reset();
    }
    windowIsOpen = false;
    MoveCards(false);
    fade_.Stop();
    fade_ = StartSequence(_CloseWindowAnim());
}

Sequence OpenPackManager::_CloseWindowAnim() {
    Show(ui, false);
    for (Text* text : scrollBarTexts) Show(&text->gameObject(), true);
    for (double start = Time::time(), t = 0; t < 0.2; t = Time::time() - start) {
        if (rawImage) rawImage->color.a = static_cast<float>(1 - t / 0.2);
        SetBarAlpha(static_cast<float>(t / 0.2));
        co_await NextFrame();
    }
    SetBarAlpha(1);
    if (rawImage) rawImage->color.a = 0;
    Show(openButton, false);
    Show(secondaryOpenButton, false);
    Show(backButton, false);
    // The slide started by ClosePackWindow takes 0.4 seconds but the fade only 0.2, so the end
    // position is set directly before the window goes inactive.
    if (cardsPivot) cardsPivot->anchoredPosition = cardsHidden;
    Show(selector, true);
    // Comes last, because this object is the one running the sequence.
    gameObject().SetActive(false);
}

// Shows the window at once in the state the fade-in would reach, then starts a new model's opening
// without a request.
void OpenPackManager::RestorePackWindow() {
    windowIsOpen = true;
    Show(backButton, false);
    Show(confirmButton, false);
    Show(continueButton, false);
    gameObject().SetActive(true);
    Show(openButton, false);
    Show(secondaryOpenButton, false);
    for (Text* text : scrollBarTexts) Show(&text->gameObject(), false);
    if (rawImage) rawImage->color = {1, 1, 1, 1};
    Show(ui, true);
    ReplacePack();
    OpenPack(true);
    request_.Stop();
    // Takes the request's place under the same handle, so a request still running is stopped and
    // cannot fill the slots as well.
    request_ = StartSequence(_RestorePackWindow());
}

Sequence OpenPackManager::_RestorePackWindow() {
    PlayerData* hub = Hub();
    allCards = {};
    if (!hub || hub->pendingPacks.empty()) co_return;
    cardsStr = SplitText(hub->pendingPacks.front().random_cards, ',');
    for (int slot = 0; slot < 5 && slot < static_cast<int>(cardsStr.size()); ++slot) {
        // An id missing from the catalogue leaves its slot null, which KeepCount and the reveal
        // skip.
        const FactionCardData* card = hub->GetFactionCardFromID(cardsStr[slot]);
        if (!card || !cardObj) continue;
        PackCard* made = cardObj(cardsPivot ? &cardsPivot->gameObject() : &gameObject());
        if (!made) continue;
        made->manager = this;
        made->UpdateCardArt(*card);
        allCards[slot] = made;
    }
    // The pack leaves the list, so that the menu does not reopen it again this run (leaving it
    // unchosen puts it back).
    unsettled_ = hub->pendingPacks.front();
    // The entry was copied first, since erasing it invalidates the reference that front() gave.
    hub->pendingPacks.erase(hub->pendingPacks.begin());
    while (openingAnimation()) co_await NextFrame();
    Show(helpTexts, true);
    MoveCards(true);
    OfferLeaving();
}

void OpenPackManager::Update() {
    if (!currentPack) return;
    const float speed = currentPack->Open() ? 6.f : 3.f;
    const float target = currentPack->Hover() && !currentPack->Open() ? closeScale : farScale;
    Vector3& scale = currentPack->transform().localScale;
    // The share of the remaining gap closed this frame. At speed 3 a frame of 0.1 seconds closes
    // 0.3 of it; the cap at 1 keeps a long frame from overshooting the target.
    const float k = std::min(1.f, speed * static_cast<float>(Time::deltaTime()));
    scale.x += (target - scale.x) * k;
    scale.y = scale.x;
}

// ---- RestorePack

void RestorePack::Start() {
    PlayerData* hub = Hub();
    if (!hub || hub->pendingPacks.empty() || !packManager) return;
    Debug::Log("Pending packs: " + std::to_string(hub->pendingPacks.size()));
    // Restores one pack, the first in the list, however many are pending.
    packManager->RestorePackWindow();
}

}  // namespace kyx
