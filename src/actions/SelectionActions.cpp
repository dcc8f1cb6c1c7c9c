/*
 * Puts a choice to the local player and keeps it in the action list until it is answered. The
 * first tick of each action sets inProcess and opens its view or marks its cards; later ticks look
 * for an answer, or do nothing where only FinishSelection can end the choice. The afterlife choice
 * also ends by itself once a card is stored.
 */
#include "src/actions/SelectionActions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"

namespace {

void Background(bool on) {
    CardHooks::Get().SetSelectingCardBackground(on);
}

}  // namespace

// ---- CommSelectAction

CommSelectAction::CommSelectAction(std::vector<CommunityCard*> picks, std::string text, bool skippable)
    : possiblePicks(std::move(picks)), buttonText(std::move(text)) {
    processTicks = 1850;
    playerControlled = true;
    origin = ActionOrigins::faction;
    if (skippable) MakeSkippable();
}

// The first tick only lays out the offer and returns, so an answer or an empty offer is dealt with
// from the second tick on.
void CommSelectAction::CustomUpdate() {
    CardManager* board = CardManager::instance;
    if (!inProcess) {
        inProcess = true;
        if (board) {
            board->cardButtonOn = true;
            board->cardButtonText = buttonText;
        }
        if (GameManager::instance) GameManager::instance->possiblePicks = possiblePicks;
        // The branches below read origin, so it has to be settled before them.
        AssignOrigin();
        if (board) board->DisableAllCardParticles();
        for (CommunityCard* card : possiblePicks) {
            card->possibleSelect = true;
            card->SetDisplSize(DisplaySize::iaDrag);
        }
        LogCardsOnOffer("Choice on offer:", {possiblePicks.begin(), possiblePicks.end()});
        if (origin == ActionOrigins::gameManager) {
            Background(false);
        } else if (origin == ActionOrigins::roundEffect) {
            Background(true);
        } else if (origin == ActionOrigins::faction) {
            if (FactionManager::instance) FactionManager::instance->possiblePicks = possiblePicks;
            Background(true);
        }
        return;
    }
    // Tested before the list is pruned, so a finished choice leaves even when its cards are gone
    // from the board.
    if (selectionFinished) return RemoveActionFromList();
    // Offered cards that left the board can no longer be picked.
    if (board)
        std::erase_if(possiblePicks, [board](CommunityCard* c) { return board->FindCurrentPosition(c) < 0; });
    if (possiblePicks.empty()) {
        if (origin == ActionOrigins::gameManager) Background(false);
        RemoveActionFromList();
    }
}

// Each exit of CustomUpdate passes through here, so the selection background goes down however the
// choice ends.
void CommSelectAction::RemoveActionFromList() {
    Background(false);
    KyXAction::RemoveActionFromList();
}

// ---- CommSelectAfterlife

CommSelectAfterlife::CommSelectAfterlife(std::string text, std::vector<CommunityCard*> excludedCards)
    : buttonText(std::move(text)), excluded(std::move(excludedCards)) {
    playerControlled = true;
}

// Worked out afresh on each call from the present afterlife. Without a board the result is empty.
std::vector<CommunityCard*> CommSelectAfterlife::Offered() const {
    std::vector<CommunityCard*> offered;
    if (CardManager* board = CardManager::instance)
        for (CommunityCard* card : board->afterlifeCards)
            if (std::find(excluded.begin(), excluded.end(), card) == excluded.end()) offered.push_back(card);
    return offered;
}

void CommSelectAfterlife::Select(CommunityCard* card) {
    const std::vector<CommunityCard*> offered = Offered();
    // Checked against the afterlife as it is now, which may differ from what the viewer was opened
    // with. A refused card leaves selectedCard and the open viewer untouched.
    if (std::find(offered.begin(), offered.end(), card) == offered.end()) {
        kyx::Debug::LogError("CommSelectAfterlife: the chosen card is not on offer");
        return;
    }
    selectedCard = card;
    FactionHooks::Get().CloseAfterlifeViewer();
}

void CommSelectAfterlife::FinishSelection() {
    FactionHooks::Get().CloseAfterlifeViewer();
    if (inProcess) RemoveActionFromList();
}

void CommSelectAfterlife::CustomUpdate() {
    if (!inProcess) {
        AssignOrigin();
        const std::vector<CommunityCard*> offered = Offered();
        // With nothing to offer, the action leaves before the viewer opens and selectedCard stays
        // null, which the script must be ready to read.
        if (offered.empty()) return RemoveActionFromList();
        inProcess = true;
        FactionHooks::Get().OpenAfterlifeViewer(buttonText, offered);
        return;
    }
    if (selectedCard) {
        FactionHooks::Get().CloseAfterlifeViewer();
        RemoveActionFromList();
    }
}

// ---- SelectRow

SelectRow::SelectRow(std::vector<int> rows) : rowsToPick(std::move(rows)) {
    playerControlled = true;
    // A row out of range is moved to the nearest end, not dropped: {0, 3, 7} becomes {1, 3, 5},
    // and {0, 1} becomes {1, 1}.
    for (int& row : rowsToPick) row = std::clamp(row, 1, 5);
}

void SelectRow::Select(int rowSelected) {
    pickedRow = std::clamp(rowSelected, 1, 5);
}

void SelectRow::FinishSelection() {
    FactionHooks::Get().CloseRowButtons();
    if (inProcess) RemoveActionFromList();
}

void SelectRow::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        FactionHooks::Get().OpenRowButtons(rowsToPick);
        return;
    }
    // pickedRow is -1 until a button is pressed. The press closes the buttons but the action
    // stays, so the script can read the row before it calls FinishSelection.
    if (pickedRow >= 1 && pickedRow <= 5) FactionHooks::Get().CloseRowButtons();
}

// ---- SelectFromHand

SelectFromHand::SelectFromHand(std::string owner, std::vector<std::string> ids, std::string text)
    : buttonText(std::move(text)), handOwner(std::move(owner)), IDsOfPickableCards(std::move(ids)) {
    playerControlled = true;
}

void SelectFromHand::SelectCard(const std::string& id) {
    if (FactionManager* fm = FactionManager::instance)
        if (FactionCard* card = fm->FindInHand(handOwner, id)) selectedCard = card;
}

void SelectFromHand::FinishSelection() {
    FactionHooks::Get().CloseHandView();
    if (inProcess) RemoveActionFromList();
}

void SelectFromHand::CustomUpdate() {
    // After the first tick there is nothing to do: the view stays open and the answer may still
    // change until FinishSelection.
    if (inProcess) return;
    inProcess = true;
    AssignOrigin();
    FactionHooks::Get().OpenHandView(handOwner, IDsOfPickableCards, buttonText);
}
