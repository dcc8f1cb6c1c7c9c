#pragma once
// The score graph's page as the end panel and the match history both show it: the plotting area,
// the selected round's titles, scores and step lines of each side, round 0's starting-player line,
// and one strip per deck played. The step lines and the deck strips are the components below.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"
#include "src/match/MatchTypes.h"

struct CommunityCardValues;

namespace kyx {

class Image;
class Outline;
class RecordMatchAction;
class Text;
class Window_Graph;

// What one step line shows: its text (rich text of the catalogue's names and the step's numbers),
// its icon's colour, and whether it is a phase heading.
struct StepLineLook {
    std::string text;
    Color iconColor;
    bool heading = false;
};
// No step: the movement phase's heading. Nothing for a kind the list leaves out or a step whose
// card is not in the catalogue.
std::optional<StepLineLook> StepLineOf(const RecordMatchAction* step);

// One line of a round's step list.
class MatchHistoryActionPanel : public Component {
  public:
    Image* background = nullptr;
    Image* icon = nullptr;
    Text* text = nullptr;

    // With initMovePhase the line is the movement phase's heading; otherwise the step's line. A
    // line with nothing to show destroys itself and answers false.
    bool Initialize(const RecordMatchAction* action, bool initMovePhase);
    // " (<color=#FFFFFFFF>value</color>)"
    static std::string ReturnCardValue(const CommunityCardValues& card);
    // The catalogue id: a copy's id without its copy number.
    static std::string TrimCardCopyID(const std::string& cardId);
};

// The strip of one side's deck: its title, the faction's name and icon in the faction's colour,
// the art of up to two legendary cards; a press lists the deck's cards.
class MatchHistoryFactionCards : public Component, public IPointerEnterHandler, public IPointerExitHandler {
  public:
    bool selected = false;
    Text* deckName = nullptr;
    std::vector<std::string> factionCards;
    std::array<Image*, 2> images{};
    Text* factionTxt = nullptr;
    Image* factionIcon = nullptr;
    Outline* outline = nullptr;
    std::string key;  // the strip's title, also the card list's

    void SetFactionCards(const std::string& deckTitle, const std::vector<std::string>& cards,
                         Factions faction);
    void ButtonPressed();
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
};

// Builds the page into page (1080 by 350 layout units) and answers its graph, whose deck strips
// and step lines are in place.
Window_Graph* BuildScoreGraphPage(GameObject* page);

}  // namespace kyx
