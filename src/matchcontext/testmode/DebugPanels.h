#pragma once
// The match's two debug text panels: the pending actions (also what a stuck test match reports)
// and the scheduled round effects. Shown in the match scene while debug mode is on.
#include <string>

#include "engine/core/Object.h"

class FactionManager;
class GameManager;
class RoundEffectManager;

namespace kyx {

class Text;

// "Phase: ... || Draws: a | b | c || Fact: True" under the pending actions, the last on top; with
// a faction card pending, that card's actions below it.
std::string PendingActionsText(const GameManager& game, const FactionManager* factions);
// The running match's, or empty without one.
std::string PendingActionsText();
// The current moment, then every non-empty pending round-effect list by round and moment.
std::string RoundEffectsText(const GameManager& game, RoundEffectManager& table);

class DebugActions : public Component {
  public:
    Text* debugActions = nullptr;
    int debugActionsCount = -1;
    int debugActionsFactCardCount = 0;  // kept for the panel's layout; not read

    void Update() override;
    void UpdateTexts();
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    double next_ = 0.1;
};

class DebugRoundEffects : public Component {
  public:
    Text* debugText = nullptr;
    void Update() override;
    void UpdateTexts();
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    double next_ = 0.2;
};

// Both panels over the match scene, in debug mode only.
void CreateMatchDebugPanels();

}  // namespace kyx
