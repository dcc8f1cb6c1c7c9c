/*
 * Runs a community card on the board: it takes in the catalogue values, keeps the derived state
 * current, answers clicks and plays the teleport and blink sequences. SetProperties lays down the
 * starting value and colour from which the status manager replays its list on each Update. A click
 * is offered in turn to a running drag, a selection, a new drag and finally the zoom, and the
 * first that applies uses it up. CustomUpdateAsync looks after the choice button, the dust and the
 * hover shade, going by the card's display size and the board's lists.
 */
#include "src/match/CommunityCard.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Physics2D.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/GameManager.h"
#include "src/match/KYX_InputManager.h"

using kyx::Vector3;

namespace {

bool MenuOpen() {
    return CardHooks::Get().IsAnyMenuOpen();
}

// Without an input manager the pointer counts as off the UI, so clicks go through.
bool PointerOverUI() {
    return KYX_InputManager::instance && KYX_InputManager::instance->IsPointerOverUI();
}

// Distance from the card's target position within which the blink trail stops leaving copies.
constexpr float kBlinkReach = 1.4f;
// Least horizontal gap between two neighbouring copies.
constexpr float kBlinkSpacing = 0.8f;

}  // namespace

// The starting value and colour are taken from the new values before any status acts on them. The
// manager's own results are set as well, so they agree with the card before the first replay.
void CommunityCard::SetProperties(CommunityCardValues values) {
    properties = std::move(values);
    properties.StoreMovements();
    properties.startingValue = properties.value;
    properties.startingCardColor = properties.cardColor;
    cardType = CardType::community;
    statusManager.modifiedValue = properties.value;
    statusManager.modifiedValueF = static_cast<float>(properties.value);
}

void CommunityCard::Awake() {
    displaySize = DisplaySize::normal;
    // The pointer finds the card by its face area.
    if (!gameObject().GetComponent<kyx::Collider2D>())
        gameObject().AddComponent<kyx::BoxCollider2D>()->size = kFaceSize;
}

void CommunityCard::Update() {
    statusManager.Refresh();
    Card::Update();
}

const char* CommunityCard::CommunityName(CardColors color) {
    switch (color) {
        case CardColors::blue:
            return "LawEnforcer";
        case CardColors::black:
            return "Underground";
        case CardColors::brown:
            return "Religion";
        case CardColors::green:
            return "Union";
        case CardColors::red:
            return "Government";
        case CardColors::orange:
            return "Entertainer";
        case CardColors::gray:
            return "Corporation";
        case CardColors::purple:
            return "Activist";
        case CardColors::none:
            break;
    }
    // Reached for none and for a number outside the enumeration, so callers get an empty text and
    // never a null pointer.
    return "";
}

void CommunityCard::RemoveLastingEffectStatus() {
    statusManager.RemoveLastingEffectStatus();
}

void CommunityCard::RestartCardValue() {
    statusManager.RestartCardValue();
}

void CommunityCard::AddDrawsToCounter() {
    if (properties.communityDraws > 0 && GameManager::instance)
        GameManager::instance->AddDrawsToTurnControl(properties.communityDraws);
}

void CommunityCard::DisableButton() {
    buttonShown = false;
    if (genericButtonPivot) genericButtonPivot->SetActive(false);
}

void CommunityCard::ShowButtonIfOffered(const std::string& text) {
    GameManager* gm = GameManager::instance;
    KyXAction* current = gm ? gm->GetCurrentAction() : nullptr;
    // A current action implies a game manager, which the search below relies on.
    if (!current || current->TypeName() != "CommSelectAction") return;
    if (std::find(gm->possiblePicks.begin(), gm->possiblePicks.end(), this) == gm->possiblePicks.end())
        return;
    buttonText = text;
    buttonShown = true;
    if (genericButtonPivot) genericButtonPivot->SetActive(true);
}

// The press does not act on the card itself; it only records it as the board's selected card, and
// only while a selection is the current action.
void CommunityCard::OnGenericButtonPressed() {
    if (MenuOpen()) return;
    CardHooks::Get().PlayMenuSelectSound();
    GameManager* gm = GameManager::instance;
    KyXAction* current = gm ? gm->GetCurrentAction() : nullptr;
    if (current && current->IsCommSelectAction() && CardManager::instance)
        CardManager::instance->selectedCard = this;
}

void CommunityCard::ShowBlinkTrail() {
    if (blinkTrail) blinkTrail->SetActive(true);
}

void CommunityCard::HideBlinkTrail() {
    if (blinkTrail) blinkTrail->SetActive(false);
}

void CommunityCard::StartBlinkClone() {
    StartSequence(BlinkClone());
}

// The display state is set after the board's refresh, so the card ends visible, upright, face up
// and at normal size whatever that call left.
void CommunityCard::RefreshCard() {
    if (CardManager::instance) CardManager::instance->RefreshCardNoDraw(this);
    MakeVisible(true);
    isInDeck = isInDeckOld = false;
    displayRotation = DisplayRotation::straight;
    displayFace = DisplayFace::front;
    displaySize = DisplaySize::normal;
}

void CommunityCard::TryZoomIntoCard() {
    if (!MayZoomNow()) return;
    CardManager* board = CardManager::instance;
    // A row card tied to a faction card is shown together with it; other cards are shown alone,
    // and only from positions 0 to 6.
    if (isInRow && factionRelated) {
        board->ShowRowCard(this, factionRelated);
        return;
    }
    int row = board->FindCurrentPosition(this);
    if (row >= 0 && row <= 6) board->ShowCard(this);
}

void CommunityCard::OnClick() {
    if (PointerOverUI()) return;
    // Raised before the drag check, so listeners also hear the click that drops the card. A click
    // over the UI is not reported.
    OnCommunityCardClick.Raise(this);
    if (IsBeingDragged()) {
        OnReleaseDrag();  // a second click drops the card
        return;
    }
    GameManager* gm = GameManager::instance;
    KyXAction* action = gm ? gm->GetCurrentAction() : nullptr;
    // A card on offer in a selection carries the choice's button: a click on it is the press.
    if (action && action->IsCommSelectAction() && possibleSelect) {
        OnGenericButtonPressed();
        return;
    }
    if (action && CardHooks::Get().IsPC() && action->IsDragAndCanDrag(this)) {
        KYX_InputManager* input = KYX_InputManager::instance;
        // While another card is being dragged no second drag starts, and the click is still used
        // up, so it does not zoom either.
        if (!input || !input->cardBeingDragged) TryStartDrag();
        return;
    }
    TryZoomIntoCard();
}

void CommunityCard::OnSecondaryClick() {
    if (!IsBeingDragged()) TryZoomIntoCard();
}

// The card is moved and resized only while hidden, between a puff of smoke at the old place and
// one at the new. It vanishes after 0.2 seconds and is back after 1.5. Both vectors are taken by
// value because the sequence outlives the call that starts it.
kyx::Sequence CommunityCard::Teleport(Vector3 to, Vector3 size) {
    CardHooks::Get().PhantomSmoke(transform().position() + Vector3{-3, -5, 0});
    co_await kyx::WaitForSeconds(0.2);
    MakeVisible(false);
    transform().SetPosition(to);
    transform().localScale = size;
    co_await kyx::WaitForSeconds(0.8);
    CardHooks::Get().PhantomSmoke(to + Vector3{6, -6, 0});
    co_await kyx::WaitForSeconds(0.5);
    MakeVisible(true);
}

// Follows the card once per fixed tick until it is within reach of its target, leaving copies
// behind. After a copy at x 0, none is left at 0.5 and the next comes at 0.9. A purely vertical
// move leaves one copy, since only x is compared.
kyx::Sequence CommunityCard::BlinkClone() {
    while ((transform().position() - position).Length() > kBlinkReach) {
        Vector3 here = transform().position();
        if (blinkClones_.empty() ||
            std::abs(blinkClones_.back()->transform().position().x - here.x) >= kBlinkSpacing) {
            // None without the ghost's template: the trail then leaves nothing.
            if (kyx::GameObject* copy =
                    CardHooks::Get().LeaveBlinkClone(*this, here, transform().localEulerAngles))
                blinkClones_.push_back(copy);
        }
        co_await kyx::WaitForFixedTicks(1);
    }
    // The trail fades from its oldest end, one copy per fixed tick, so ten copies take ten ticks;
    // the trail object is hidden after the last.
    while (!blinkClones_.empty()) {
        kyx::GameObject::Destroy(blinkClones_.front());
        blinkClones_.erase(blinkClones_.begin());
        co_await kyx::WaitForFixedTicks(1);
    }
    HideBlinkTrail();
}

void CommunityCard::CustomUpdateAsync() {
    // Written only when the size state changes: most frames it does not.
    if (displaySize != debugTextSize_) {
        debugText = DisplaySizeName(displaySize);
        debugTextSize_ = displaySize;
    }
    // Counts calls until dust may be cast again. From 3, three calls bring it to 0, the fourth
    // clears the flag and sets -1, which means idle.
    if (timerDustParticles > 0) {
        --timerDustParticles;
    } else if (timerDustParticles == 0) {
        castedDustParticles = false;
        timerDustParticles = -1;
    }
    CardManager* board = CardManager::instance;
    // A card shown big follows the board's button setting on each call and casts no dust.
    if (displaySize == DisplaySize::show) {
        if (board && !board->cardButtonOn) DisableButton();
        if (board && board->cardButtonOn) ShowButtonIfOffered(board->cardButtonText);
    } else if (!castedDustParticles && board) {
        bool inAfterlife = std::find(board->afterlifeCards.begin(), board->afterlifeCards.end(), this) !=
                           board->afterlifeCards.end();
        bool inDeck =
            std::find(board->deckCards.begin(), board->deckCards.end(), this) != board->deckCards.end();
        // Dust marks a face-up card on the board at full size. The scale is compared exactly, so a
        // card still growing at 0.99 waits for a later call.
        if (!inAfterlife && !inDeck && transform().localScale.Length() == Vector3{1, 1, 1}.Length() &&
            displayFace == DisplayFace::front) {
            // Set with the cast, so the dust comes once and not on each call until the timer
            // clears the flag.
            castedDustParticles = true;
            CardHooks::Get().CastDustParticle(transform().position() + Vector3{0, 0, 0.5f});
        }
    }
    KYX_InputManager* input = KYX_InputManager::instance;
    bool hovered = input && input->cardUnderMouse == this && !IsBeingDragged() && CardHooks::Get().IsPC() &&
                   !PointerOverUI();
    // Written on each call, so the shade goes as soon as the pointer leaves, a drag begins or the
    // UI covers the card.
    obscurerAlpha = hovered ? 0.25f : 0.f;
}
