/*
 * Runs the windows of a friend challenge: the incoming request, the waiting notice and the deck
 * choice. The player's choices go to SocialLink, and its events come back to this object while it
 * is enabled. opponentName ties the steps together: it is set when a challenge goes out or comes
 * in, is used by the answers and the waiting text, and is cleared when the challenge ends. While
 * it is empty, accepting, declining and cancelling do nothing.
 */
#include "src/community/FriendMatchInviteManager.h"

#include "engine/core/Log.h"
#include "engine/text/RichText.h"
#include "engine/ui/Graphic.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "src/community/FriendListManager.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

// The localised text with its "*" replaced by the (escaped) name.
std::string WithName(std::string_view key, const std::string& name) {
    std::string text = Localized(key);
    // Only the first "*" is replaced, and a text without one comes back unchanged. The name is
    // escaped so that markup in it is shown as plain characters.
    if (size_t star = text.find('*'); star != std::string::npos)
        text.replace(star, 1, RichText::Escape(name));
    return text;
}

void Show(GameObject* panel, bool on) {
    if (panel) panel->SetActive(on);
}

}  // namespace

void FriendMatchInviteManager::OnEnable() {
    if (SocialLink::instance) SocialLink::instance->Listen(this);
}

void FriendMatchInviteManager::OnDisable() {
    if (SocialLink::instance) SocialLink::instance->Unlisten(this);
}

void FriendMatchInviteManager::InviteFriendToChallenge(const std::string& name) {
    if (!SocialLink::instance) return;
    SocialLink::instance->InviteFriendToMatch(name);
    // The link may not have taken the invitation, so its state is checked after the call. In any
    // state but invited, no opponent is recorded and no waiting notice appears.
    if (SocialLink::instance->challenge() != SocialLink::Challenge::invited) return;
    opponentName = name;
    if (waitingText) waitingText->text = WithName("loc_txt_challenge_waiting", name);
    Show(waitingResponse, true);
}

void FriendMatchInviteManager::ReceivedFriendChallenge(const std::string& challenger) {
    opponentName = challenger;
    if (opponentNameText) opponentNameText->text = WithName("loc_txt_challenge_from", challenger);
    Show(friendChallengeRequest, true);
}

void FriendMatchInviteManager::AcceptFriendChallenge() {
    if (opponentName.empty() || !SocialLink::instance) return;
    // opponentName is kept after accepting, because ShowFriendMatchWaiting() still needs it once
    // the deck is chosen.
    SocialLink::instance->AcceptFriendChallenge(opponentName);
    if (FriendListManager::instance) FriendListManager::instance->ClosePanel();
    // The request panel stays until the server's "friend challenge accepted".
}

void FriendMatchInviteManager::DeclineFriendChallenge() {
    if (opponentName.empty()) return;
    if (SocialLink::instance) SocialLink::instance->DeclineFriendChallenge(opponentName);
    // Cleared only after the link has been given the name. From then on, a second press returns at
    // the check above.
    opponentName.clear();
    HideAllPanels();
}

void FriendMatchInviteManager::CancelFriendChallenge() {
    if (opponentName.empty()) return;
    if (SocialLink::instance) SocialLink::instance->CancelFriendChallenge(opponentName);
    opponentName.clear();
    HideAllPanels();
}

void FriendMatchInviteManager::HideAllPanels() {
    Show(friendChallengeRequest, false);
    Show(waitingResponse, false);
    Show(deckSelector, false);
    // Also closes the friends side panel, so callers that hide the challenge windows lose that as
    // well.
    if (FriendListManager::instance) FriendListManager::instance->ClosePanel();
}

void FriendMatchInviteManager::OpenDeckSelector() {
    Debug::Log("Entro aca 2");
    // Has to come before the selector is shown, as it hides the selector too.
    HideAllPanels();
    if (PlayerData::instance) PlayerData::instance->currentMatch.type = TypeOfMatch::friendMatch;
    deckIndex = 0;
    ShowDeck();
    Show(deckSelector, true);
}

void FriendMatchInviteManager::ShowDeck() {
    PlayerData* hub = PlayerData::instance;
    if (!deckText) return;
    if (!hub || hub->KyxDecks.empty()) {
        deckText->text = Localized("loc_txt_menu_nodeck");
        return;
    }
    // Wraps the index after NextDeck(): with three decks, 2 goes to 3 and then back to 0. The
    // empty list was dealt with above, so the divisor is not zero.
    deckIndex %= static_cast<int>(hub->KyxDecks.size());
    const KyxDeck& deck = hub->KyxDecks[static_cast<size_t>(deckIndex)];
    // The deck's name is the player's own text: shown as typed.
    deckText->text =
        RichText::Escape(deck.deckName) + " (" + std::to_string(deck.factionCardsID.size()) + ")";
}

void FriendMatchInviteManager::NextDeck() {
    ++deckIndex;
    ShowDeck();
}

void FriendMatchInviteManager::ChooseDeck() {
    // Sends the position in the player's deck list, not an id of the deck.
    if (SocialLink::instance) SocialLink::instance->ChooseFriendMatchDeck(deckIndex);
}

void FriendMatchInviteManager::ShowFriendMatchWaiting() {
    Show(deckSelector, false);
    if (waitingText) waitingText->text = WithName("loc_txt_challenge_waiting", opponentName);
    Show(waitingResponse, true);
}

void FriendMatchInviteManager::EndedByTheOtherSide(const char* logLine) {
    Debug::Log(logLine);
    opponentName.clear();
    HideAllPanels();
    KyxAlertManager::CreateAlert("", Localized("loc_txt_alert_challengedeclined"));
    // Takes back the friendMatch type that OpenDeckSelector() may have set, so that the ended
    // challenge does not leave it behind.
    if (PlayerData::instance) PlayerData::instance->currentMatch.type = TypeOfMatch::AI;
}

void FriendMatchInviteManager::ChallengeWasDeclined() {
    EndedByTheOtherSide("CHALLENGE WAS DECLINED");
}

void FriendMatchInviteManager::ChallengeWasCanceled() {
    EndedByTheOtherSide("CHALLENGE WAS CANCELED");
}

void FriendMatchInviteManager::FriendCantReceiveChallenges() {
    opponentName.clear();
    KyxAlertManager::CreateAlert(Localized("loc_tlt_alert_challengeerror"),
                                 Localized("loc_txt_alert_challengeerror"));
    HideAllPanels();
}

void FriendMatchInviteManager::CloseAllFriendPanels() {
    // The friend match starts, or the connection went: nothing of the challenge stays on screen.
    opponentName.clear();
    // The panels are hidden one by one instead of through HideAllPanels(), which would also close
    // the side panel; FriendListManager has its own handler of this name for that. The match type
    // is left alone, since a friend match may be about to start.
    Show(friendChallengeRequest, false);
    Show(waitingResponse, false);
    Show(deckSelector, false);
}

}  // namespace kyx
