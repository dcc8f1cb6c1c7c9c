#pragma once
// The score graph of a recorded match: both players' per-round scores as two line graphs with
// value labels, guide lines, one hover area per round and a marker that slides to the round under
// the pointer; for that round both scores, a title per side and each side's steps, and for round 0
// who chose the starting player. The end panel shows the match just played with it, the match
// history a stored record seen from the profile shown.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"
#include "src/recording/RecordModel.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

class Image;
class MatchHistoryFactionCards;
class RectTransform;
class Text;

// The player data's colour of a faction; white without the player data.
Color FactionColor(Factions faction);

// The value range of both lists: from 0 or below to the largest value plus 10.
struct GraphRange {
    float minimum = 0, maximum = 10;
};
GraphRange RangeOf(const std::vector<int>& first, const std::vector<int>& second);
// The six value labels from the bottom up, rounded to whole numbers.
std::array<int, 6> ValueLabels(const GraphRange& range);
// Point i of m values in a plotting area of that size.
Vector2 PointOf(size_t i, size_t m, int value, const GraphRange& range, Vector2 area);
// The first given list's line goes under the second's when its final value is lower.
bool FirstLineUnder(const std::vector<int>& first, const std::vector<int>& second);
// The round-0 line: "*" the chooser, "@" the other player, each name in white.
std::string StartingPlayerLine(const std::string& text, const std::string& chooser, const std::string& other);

class Window_Graph : public Component {
  public:
    RectTransform* graphContainer = nullptr;  // the plotting area
    GameObject* roundZeroObj = nullptr;
    GameObject* otherRoundsObj = nullptr;
    Text* startingTurnTXT = nullptr;
    Text* yourScoreTXT = nullptr;
    Text* oppScoreTXT = nullptr;
    Text* yourTitle = nullptr;
    Text* oppTitle = nullptr;
    Image* yourFactionColor = nullptr;
    Image* oppFactionColor = nullptr;
    GameObject* yourDataPivot = nullptr;
    GameObject* oppDataPivot = nullptr;
    Languages language = Languages::english;  // the deck titles' word order; none in Russian
    // One step line under a side's parent: no step for the side's heading.
    std::function<GameObject*(GameObject* parent, const RecordMatchAction* step)> actionLine;
    MatchHistoryFactionCards *yourCards = nullptr, *oppCards = nullptr;  // the two decks' strips

    GraphRange range;
    float xSize = 0;
    std::vector<int> localScores, oppScores;
    std::optional<RecordDataContainer> recordData;
    Vector2 pointerPosition;
    int currentIndex = 0;
    std::string localPlayerName, oppPlayerName;
    bool isLocalPlayer1 = true;
    std::vector<GameObject*> allPanels, circles, unions, labels, pointers, dashes;
    // The plotting area's named children: the two containers, the templates of the value and
    // round labels, of the guide line and of the hover area, and the vertical marker.
    GameObject *connectionsContainer = nullptr, *circleContainer = nullptr;
    Text *labelTemplateX = nullptr, *labelTemplateY = nullptr;
    Image *dashTemplateX = nullptr, *pointerTemplate = nullptr;
    RectTransform* dashTemplateY = nullptr;  // the marker

    // Finds the named children of the plotting area (made when missing) and sizes the guide line
    // and the marker to it; CreateGraph does it when nobody has.
    void FindParts();

    // Both lists have a 0 in front (round 0). invertPlayers: the viewed player is the record's
    // local player only when it is the profile shown, else its opponent.
    void CreateGraph(std::vector<int> recordLocalScores, std::vector<int> recordOppScores,
                     const RecordDataContainer& record, bool invertPlayers);
    void ChangeCurrentIndex(int round);
    void ClearGraph();
    void FixedUpdate() override;

  private:
    Vector2 Area() const;
    Text* Label(Text* from, const std::string& text, Vector2 at);
    void CreateGraphUI(size_t rounds);
    // told: the line's points are diamonds ringed in white, which tells it from a line of the same
    // colour (both players of one faction).
    void CreateLine(const std::vector<int>& values, Color color, bool told = false);
    GameObject* Remember(GameObject* object, std::vector<GameObject*>& list);
};

// The hover area of one round.
class GraphPointer : public Component, public IPointerEnterHandler {
  public:
    int currentIndex = 0;
    Window_Graph* window_Graph = nullptr;
    void Initialize(int round, Window_Graph* graph) {
        currentIndex = round;
        window_Graph = graph;
    }
    void OnPointerEnter(PointerEventData&) override;
};

}  // namespace kyx
