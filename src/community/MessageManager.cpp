/*
 * Shows what each side says during a match in its own bubble and ends the match after a give-up
 * notice. Create builds the bubbles; SendLocalMessage and SendOpponentMessage fill one and start
 * ShowFor, while that side's showing flag holds off further messages. The server link reaches the
 * surrender notices through a hook that Awake sets and OnDestroy takes back. A notice first stops
 * the side's running message, then SurrenderFor waits and reports the result to the link.
 */
#include "src/community/MessageManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/account/NetworkManager.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/MatchHub.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

MessageManager* MessageManager::Create(GameObject* parent) {
    RectTransform* holder = UIFactory::Stretched(parent, "InGameMessages");
    auto* manager = holder->gameObject().AddComponent<MessageManager>();
    // text refers to the manager's own field, so one call fills localText or opponentText and
    // returns the bubble as well.
    auto bubble = [&](const std::string& name, Vector2 at, Text*& text) {
        Image* back = UIFactory::CreateImage(&holder->gameObject(), name, {0.96f, 0.96f, 0.9f, 0.97f},
                                             {{0, 0.5f}, at, {300, 64}});
        text = UIFactory::CreateText(&back->gameObject(), "Text", "", 18, {{0.5f, 0.5f}, {}, {284, 56}},
                                     {0.08f, 0.08f, 0.1f, 1});
        text->richText = false;
        back->gameObject().SetActive(false);
        return &back->gameObject();
    };
    // Left of the board: the opponent's above, the local player's below.
    manager->opponentBubble = bubble("OpponentMessage", {170, 150}, manager->opponentText);
    manager->localBubble = bubble("LocalMessage", {170, -150}, manager->localText);
    return manager;
}

void MessageManager::Awake() {
    instance = this;
    // The hook captures nothing and looks instance up when called, so it holds no pointer to a
    // manager already gone.
    if (NetworkManager* link = NetworkManager::instance)
        link->hooks.surrenderBubble = [](bool local) {
            if (!instance) return;
            local ? instance->SendLocalSurrenderMessage() : instance->SendOpponentSurrenderMessage();
        };
}

void MessageManager::OnDestroy() {
    // A manager that is no longer the current one must not take away the hook its successor has
    // set.
    if (instance != this) return;
    instance = nullptr;
    // Without bubbles the server link ends a surrendered match by itself.
    if (NetworkManager* link = NetworkManager::instance) link->hooks.surrenderBubble = nullptr;
}

void MessageManager::SendLocalMessage(const std::string& message, bool sendToOpponent) {
    if (showingLocalMessage) return;
    showingLocalMessage = true;
    if (localText) localText->SetPlainText(message);
    shown_[0] = StartSequence(ShowFor(true));
    if (!sendToOpponent) return;
    // A "/" ends the message on the wire: the opponent sees it cut there.
    if (MatchHub* hub = MatchHub::Get())
        hub->SendAction(MoveWire::InGameMessage(hub->LocalPlayerName(), message));
}

void MessageManager::SendOpponentMessage(const std::string& message) {
    if (showingOpponentMessage) return;
    showingOpponentMessage = true;
    if (opponentText) opponentText->SetPlainText(message);
    shown_[1] = StartSequence(ShowFor(false));
}

// Unlike an ordinary message, a notice is not dropped while the side is showing one. The stopped
// sequence no longer clears the flag, so it stays set until SurrenderFor is through.
void MessageManager::ShowSurrender(bool local) {
    // The notice replaces the side's message: that message's end must not close it early.
    shown_[local ? 0 : 1].Stop();
    (local ? showingLocalMessage : showingOpponentMessage) = true;
    if (Text* text = local ? localText : opponentText)
        text->SetPlainText(Localized("loc_txt_match_message_giveup"));
    shown_[local ? 0 : 1] = StartSequence(SurrenderFor(local));
}

Sequence MessageManager::SurrenderFor(bool local) {
    GameObject* bubble = local ? localBubble : opponentBubble;
    if (bubble) bubble->SetActive(true);
    co_await WaitForSeconds(kShownSeconds);
    if (bubble) bubble->SetActive(false);
    (local ? showingLocalMessage : showingOpponentMessage) = false;
    // If both sides show a notice, the first to run out decides the result; the second only closes
    // its bubble.
    if (ending_) co_return;
    ending_ = true;
    if (NetworkManager* link = NetworkManager::instance)
        link->EndMatchHere(local ? GameResults::SurrenderDefeat : GameResults::SurrenderVictory);
}

Sequence MessageManager::ShowFor(bool local) {
    GameObject* bubble = local ? localBubble : opponentBubble;
    if (bubble) bubble->SetActive(true);
    co_await WaitForSeconds(kShownSeconds);
    if (bubble) bubble->SetActive(false);
    (local ? showingLocalMessage : showingOpponentMessage) = false;
}

void QuickMessageHooks::ShowOpponentMessage(const std::string& text) {
    if (MessageManager::instance) MessageManager::instance->SendOpponentMessage(text);
}

}  // namespace kyx
