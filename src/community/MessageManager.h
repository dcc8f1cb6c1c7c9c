#pragma once
// The match's two speech bubbles, one per side: a message shows for 3 seconds, and a side that
// shows one drops further messages (not queued, not sent). Only a local message asked to be sent
// goes to the opponent, as an "InGameMessage" move. Texts show as plain text. A give-up notice
// replaces what its side shows and ends the match as a surrender once its 3 seconds are over; while
// it lives it is the server link's surrender bubble.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/actions/MoveDispatcher.h"

namespace kyx {

class GameObject;
class Text;

class MessageManager : public Component {
  public:
    static inline MessageManager* instance = nullptr;
    static constexpr double kShownSeconds = 3;

    // The object "InGameMessages" with the bubbles "LocalMessage" and "OpponentMessage", under parent.
    static MessageManager* Create(GameObject* parent);

    Text* localText = nullptr;
    Text* opponentText = nullptr;
    GameObject* localBubble = nullptr;
    GameObject* opponentBubble = nullptr;
    bool showingLocalMessage = false;
    bool showingOpponentMessage = false;

    void SendLocalMessage(const std::string& message, bool sendToOpponent);
    void SendOpponentMessage(const std::string& message);
    void SendLocalSurrenderMessage() { ShowSurrender(true); }
    void SendOpponentSurrenderMessage() { ShowSurrender(false); }

    void Awake() override;
    void OnDestroy() override;

  private:
    Sequence ShowFor(bool local);
    void ShowSurrender(bool local);
    Sequence SurrenderFor(bool local);

    SequenceHandle shown_[2];  // the local side's, the opponent's
    bool ending_ = false;      // a give-up notice ends the match once
};

// The dispatcher's screen side of the match scene: the opponent's relayed messages reach its bubble.
class QuickMessageHooks : public MoveDispatcherHooks {
  public:
    void ShowOpponentMessage(const std::string& text) override;
};

}  // namespace kyx
