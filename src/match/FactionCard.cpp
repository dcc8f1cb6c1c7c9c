/*
 * Takes a faction card from the player's hand to the board and into the match's action queue. A
 * click or drag marks the card as held, the drag moves it with the pointer and reorders the hand,
 * and the release decides between playing it, placing a lasting effect on a row or refusing it.
 * Playing does not resolve the card here: it queues a request on the game manager and has the
 * hands aligned again. The faction manager's hand lists and the input manager's held card are the
 * state these steps share.
 */
#include "src/match/FactionCard.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Time.h"
#include "engine/input/Physics2D.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CardHooks.h"
#include "src/match/FactionCardServices.h"
#include "src/match/FactionHooks.h"
#include "src/match/MatchLesson.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/KYX_InputManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/match/MatchHub.h"

namespace {

std::string Capitalised(std::string_view word) {
    std::string text(word);
    // toupper is only defined for values of unsigned char, so a negative char has to be cast
    // first; an empty word is returned unchanged.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

void FactionCard::AddFactionToPending() {
    GameManager* gm = GameManager::instance;
    auto& make = FactionCardServices::Get().insertFactionCardRequest;
    if (gm && make)
        if (ActionPtr request = make(cardID, false)) gm->pendingActions.push_back(std::move(request));
}

void FactionCard::CustomAIUpdate() {
    RecordComputerDiscard();
    if (FactionManager* fm = FactionManager::instance) std::erase(fm->pendingFactionCards, this);
}

void FactionCard::RecordComputerDiscard() {
    FactionHooks::Get().RequestHideFactionBubble(cardID, currentOwner);
    GameManager* gm = GameManager::instance;
    FactionHooks::Get().RecordFaction(FactionRecordType::FactDiscard, gm ? gm->turn : 0,
                                      {cardID, currentOwner});
}

// The two requests go to different queues: the check joins the match's pendingActions, the removal
// this card's own actions. Either is left out if its service is not set or returns null.
void FactionCard::FinishAllCardActions() {
    FactionCardServices& services = FactionCardServices::Get();
    if (GameManager* gm = GameManager::instance; gm && services.checkMoveLECRequest)
        if (ActionPtr check = services.checkMoveLECRequest()) gm->pendingActions.push_back(std::move(check));
    if (services.removeFactionCardRequest)
        if (ActionPtr removal = services.removeFactionCardRequest(cardID, owner))
            actions.push_back(std::move(removal));
}

bool FactionCard::CurrentActionIsFactPlay() {
    GameManager* gm = GameManager::instance;
    KyXAction* current = gm ? gm->GetCurrentAction() : nullptr;
    return current && current->IsFactPlayAction();
}

// Nothing changes unless the current action is a faction play. Turning the card straight also
// takes it out of the hand's handling, since OnDrag and CustomUpdateAsync act only on
// DisplayRotation::hand.
void FactionCard::PlayFactionCard() {
    GameManager* gm = GameManager::instance;
    KyXAction* current = gm ? gm->GetCurrentAction() : nullptr;
    if (!current || !current->IsFactPlayAction()) return;
    displayRotation = DisplayRotation::straight;
    FactionHooks::Get().PlayCardUpSound();
    AddFactionToPending();
    current->processTicks = -1;
    if (FactionManager* fm = FactionManager::instance) {
        fm->lastFactionPlayed = this;
        fm->AlignHands();
    }
}

std::string FactionCardSubtitle(Factions faction, Rarities rarity, FactionCardKind kind) {
    std::string kindText = kind == FactionCardKind::lastingEffect ? "Lasting Effect Card"
                           : kind == FactionCardKind::roundEffect || kind == FactionCardKind::interruption
                               ? "Round Effect Card"
                               : "Faction Card";
    return Capitalised(FactionWireText(faction)) + " " + Capitalised(RarityName(rarity)) + " " + kindText;
}

std::string FactionCard::Subtitle() const {
    return FactionCardSubtitle(faction, rarity, kind);
}

// OnReleaseDrag also asks MatchLesson, so a card shown as playable can still be refused on the
// drop.
bool FactionCard::ShowsPlayable() const {
    return CanPlayRightNow() && CurrentActionIsFactPlay();
}

void FactionCard::CustomUpdateAsync() {
    if (isInDeck || displayRotation != DisplayRotation::hand) return;
    FactionManager* fm = FactionManager::instance;
    const bool inHand = fm && (std::find(fm->P1Hand.begin(), fm->P1Hand.end(), this) != fm->P1Hand.end() ||
                               std::find(fm->P2Hand.begin(), fm->P2Hand.end(), this) != fm->P2Hand.end());
    // A card that is held or in neither hand gets target angle 0, so the easing below straightens
    // it instead of returning it to its angle in the hand.
    if (!inHand || IsBeingDragged()) angleOnHand = 0;
    auto& angles = transform().localEulerAngles;
    angles.z = EaseAngleTowards(angles.z, angleOnHand, 6.5f, static_cast<float>(kyx::Time::deltaTime()));
}

// ---- In the hand

void FactionCard::Awake() {
    // The pointer finds the card by its face.
    if (!gameObject().GetComponent<kyx::Collider2D>())
        gameObject().AddComponent<kyx::BoxCollider2D>()->size = kFaceSize * kHandFaceScale;
    CardHooks::Get().DressFactionCard(*this);
}

bool FactionCard::InLocalHand() const {
    FactionManager* fm = FactionManager::instance;
    return fm && std::find(fm->P1Hand.begin(), fm->P1Hand.end(), this) != fm->P1Hand.end();
}

// Only the catalogue fields are taken over; owner, place and rotation of the match card stay as
// they are.
void FactionCard::CopyTemplateValues(const FactionCardData& data) {
    cardID = data.cardID;
    cardName = data.cardName;
    faction = data.faction;
    rarity = data.rarity;
    kind = data.kind;
    rule = data.rule;
}

bool FactionCard::ShouldBeVisible() const {
    FactionManager* fm = FactionManager::instance;
    return InLocalHand() || (fm && std::find(fm->rowEffectsCards.begin(), fm->rowEffectsCards.end(), this) !=
                                       fm->rowEffectsCards.end());
}

bool FactionCard::IsOverBoard() const {
    FactionManager* fm = FactionManager::instance;
    if (!fm) return false;
    const kyx::Vector3 p = transform().position();
    return p.x >= fm->boardMinBounds.x && p.x <= fm->boardMaxBounds.x && p.y >= fm->boardMinBounds.y &&
           p.y <= fm->boardMaxBounds.y;
}

// There is no sideways limit. At exactly boardMinBounds.y both this and IsOverBoard can hold, and
// OnReleaseDrag tests the board first.
bool FactionCard::IsOverHands() const {
    FactionManager* fm = FactionManager::instance;
    return fm && transform().position().y <= fm->boardMinBounds.y;
}

void FactionCard::TryStartDrag() {
    if (!InLocalHand() || HubReplaying()) return;
    // Slots fill between drags: each drag works the free ones out afresh.
    if (LastingEffectBase* lasting = AsLastingEffect()) {
        lasting->checkedPossibleRows = false;
        lasting->rowAvailable = {};
    }
    if (KYX_InputManager::instance) KYX_InputManager::instance->cardBeingDragged = this;
}

void FactionCard::OnDrag() {
    if (CardHooks::Get().IsAnyMenuOpen() || HubReplaying() || displayRotation != DisplayRotation::hand)
        return;
    KYX_InputManager* input = KYX_InputManager::instance;
    if (!input) return;
    // The held card stays under the pointer: the match camera is orthographic.
    const kyx::Vector2 p = input->PointerWorldPosition();
    PlaceAt({p.x, p.y, -10});
    if (!IsOverBoard()) {
        CardHooks::Get().ClearAreaParticles();
        CardHooks::Get().ShowAreaHover(-1);
    } else if (LastingEffectBase* lasting = AsLastingEffect()) {
        lasting->DragOverBoard();
    }
    if (IsOverHands()) ReorderInHand();
}

void FactionCard::OnReleaseDrag() {
    if (KYX_InputManager::instance) KYX_InputManager::instance->cardBeingDragged = nullptr;
    FactionManager* fm = FactionManager::instance;
    if (IsOverBoard()) {
        if (CanPlayRightNow() && MatchLesson::Get().CanPlayNow(*this) && CurrentActionIsFactPlay()) {
            CardHooks::Get().ClearAreaParticles();
            if (place == Place::board) PlayFactionCard();
            // A lasting-effect card is placed through the slot it was dropped on.
            else if (LastingEffectBase* lasting = AsLastingEffect())
                lasting->DroppedInRow();
        } else {
            FactionHooks::Get().ShowLocalMessage("loc_txt_match_message_cantplay");
        }
    } else if (IsOverHands()) {
        ReorderInHand();
    }
    // Runs for every outcome, so the hand is also lined up again after a refused or merely
    // reordered card.
    if (fm) fm->AlignHands();
}

void FactionCard::ReorderInHand() {
    FactionManager* fm = FactionManager::instance;
    // A hand that contains this card has at least one entry, which makes front() and back() valid
    // below.
    if (!fm || !InLocalHand()) return;
    auto& hand = fm->P1Hand;
    const float x = transform().position().x;
    const size_t n = hand.size();
    // The card is removed first, so index counts in the shortened hand. Dragging A of A B C D
    // between B and C gives k = 1: B C D remains and A goes in at 1, for B A C D. With n - 1 = 3
    // the index equals the shortened size and the card lands at the end.
    auto moveTo = [&hand, this](size_t index) {
        hand.erase(std::find(hand.begin(), hand.end(), this));
        hand.insert(hand.begin() + static_cast<std::ptrdiff_t>(std::min(index, hand.size())), this);
    };
    if (x < hand.front()->position.x) {
        moveTo(0);
    } else if (x > hand.back()->position.x) {
        moveTo(n - 1);
    } else {
        for (size_t k = 0; k + 1 < n; ++k)
            if (hand[k]->position.x < x && x < hand[k + 1]->position.x) {
                moveTo(k);
                break;
            }
    }
    fm->AlignHands();
}

void FactionCard::OnClick() {
    KYX_InputManager* input = KYX_InputManager::instance;
    // On PC one click picks the card up and the next one on it drops it; while another card is
    // held the click does nothing. In a replay or off PC a click zooms instead.
    if (CardHooks::Get().IsPC() && !HubReplaying() && input) {
        if (!input->cardBeingDragged)
            TryStartDrag();
        else if (input->cardBeingDragged == this)
            OnReleaseDrag();
        return;
    }
    TryZoomIntoCard();
}

void FactionCard::OnSecondaryClick() {
    if (!IsBeingDragged()) TryZoomIntoCard();
}

void FactionCard::TryZoomIntoCard() {
    // Outside a replay only a card in P1Hand can be zoomed.
    if (!MayZoomNow() || (!InLocalHand() && !HubReplaying())) return;
    CardManager::instance->ShowCard(this);
}
