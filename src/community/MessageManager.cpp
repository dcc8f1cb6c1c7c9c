#include "src/community/MessageManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/MatchHub.h"

namespace kyx {

MessageManager* MessageManager::Create(GameObject* parent) {
    RectTransform* holder = UIFactory::Stretched(parent, "InGameMessages");
    auto* manager = holder->gameObject().AddComponent<MessageManager>();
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

void MessageManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MessageManager::SendLocalMessage(const std::string& message, bool sendToOpponent) {
    if (showingLocalMessage) return;
    showingLocalMessage = true;
    if (localText) localText->SetPlainText(message);
    StartSequence(ShowFor(true));
    if (!sendToOpponent) return;
    // A "/" ends the message on the wire: the opponent sees it cut there.
    if (MatchHub* hub = MatchHub::Get())
        hub->SendAction(MoveWire::InGameMessage(hub->LocalPlayerName(), message));
}

void MessageManager::SendOpponentMessage(const std::string& message) {
    if (showingOpponentMessage) return;
    showingOpponentMessage = true;
    if (opponentText) opponentText->SetPlainText(message);
    StartSequence(ShowFor(false));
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
