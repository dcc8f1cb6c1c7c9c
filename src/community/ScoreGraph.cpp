/*
 * Draws one recorded match as two score lines and keeps the details of one chosen round beside
 * them. CreateGraph decides which recorded player counts as "you", clears the last graph, sets the
 * value range, then lays out labels, guide lines and hover areas before the score lines, and ends
 * by choosing round 0. The order matters: the points are placed with the range and the hover areas
 * with the round spacing. Entering a hover area calls ChangeCurrentIndex, which rewrites the texts
 * and step lines and sets a target that FixedUpdate moves the marker towards. Objects made for a
 * graph go into lists through Remember, so that ClearGraph can destroy them.
 */
#include "src/community/ScoreGraph.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/community/ProfileSection.h"
#include "src/community/ScoreGraphPage.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

// The marker covers a quarter of the remaining distance per fixed step: 100 units away becomes 75,
// then 56.25, so it slows as it arrives.
constexpr float kPointSize = 8, kLineThickness = 2, kMarkerFactor = 0.25f;
constexpr Vector2 kLowerLeft{0, 0};

// A container made here is stretched over the whole area with no margin, so a position measured
// from its lower left corner means the same as one in the area itself.
GameObject* Child(RectTransform* area, const std::string& name) {
    if (GameObject* found = area->gameObject().FindChild(name)) return found;
    RectTransform* made = UIFactory::CreateRect(&area->gameObject(), name, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    made->anchorMax = {1, 1};
    return &made->gameObject();
}

// A named template child: the one there, or a plain one of that kind made hidden.
template <class T>
T* Template(RectTransform* area, const std::string& name, std::function<T*(GameObject*)> make) {
    // A child of that name without the wanted component is left as it is and a new part is made
    // beside it. Either way the part ends hidden, because it serves as a pattern.
    GameObject* found = area->gameObject().FindChild(name);
    T* part = found ? found->GetComponent<T>() : nullptr;
    if (!part) part = make(&area->gameObject());
    part->gameObject().SetActive(false);
    return part;
}

// With both anchors in the lower left corner, the position counts right and up from there, as
// PointOf returns it. The pivot is not touched; a caller that needs another one sets it
// afterwards.
RectTransform* LowerLeft(GameObject* object, Vector2 position, Vector2 size) {
    RectTransform* rect = RectTransform::Of(object);
    rect->anchorMin = rect->anchorMax = kLowerLeft;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

void Replace(std::string& text, char mark, const std::string& with) {
    std::string out;
    for (char c : text) out += c == mark ? with : std::string(1, c);
    text = std::move(out);
}

}  // namespace

// The faction's number is the index into the colours; a number past the end of the list gives
// white too, so a short list is no error.
Color FactionColor(Factions faction) {
    const PlayerData* hub = PlayerData::instance;
    const auto i = static_cast<size_t>(faction);
    return hub && i < hub->factionColors.size() ? hub->factionColors[i] : Color::White();
}

// Starting from 0 keeps the zero line in the range, and the added 10 keeps the maximum above the
// minimum, which PointOf needs for its division. Scores 0, 12, 30 and 0, -5, 20 give -5 to 40; two
// empty lists give 0 to 10.
GraphRange RangeOf(const std::vector<int>& first, const std::vector<int>& second) {
    GraphRange range{0, 0};
    for (const auto* list : {&first, &second})
        for (int v : *list) {
            range.minimum = std::min(range.minimum, static_cast<float>(v));
            range.maximum = std::max(range.maximum, static_cast<float>(v));
        }
    range.maximum += 10;
    return range;
}

// Five equal steps need six labels. The range -5 to 40 has steps of 9 and gives -5, 4, 13, 22, 31,
// 40.
std::array<int, 6> ValueLabels(const GraphRange& range) {
    std::array<int, 6> labels{};
    for (int i = 0; i < 6; ++i)
        labels[static_cast<size_t>(i)] =
            static_cast<int>(std::lround(range.minimum + i / 5.0f * (range.maximum - range.minimum)));
    return labels;
}

// The m values span m - 1 gaps, so the last one lands on the right edge; a single value stays at x
// 0. In an area of 520 by 200 with the range -5 to 40, value 13 at index 1 of 3 lands at x 260 and
// y 200 * 18 / 45 = 80.
Vector2 PointOf(size_t i, size_t m, int value, const GraphRange& range, Vector2 area) {
    const float step = m > 1 ? area.x / static_cast<float>(m - 1) : 0;
    return {step * static_cast<float>(i),
            area.y * (static_cast<float>(value) - range.minimum) / (range.maximum - range.minimum)};
}

// Equal final values or an empty list give false, and CreateGraph then draws the second list
// first, leaving the first list's line on top.
bool FirstLineUnder(const std::vector<int>& first, const std::vector<int>& second) {
    return !first.empty() && !second.empty() && first.back() < second.back();
}

std::string StartingPlayerLine(const std::string& text, const std::string& chooser,
                               const std::string& other) {
    std::string line = text;
    Replace(line, '*', "<color=#FFFFFF>" + chooser + "</color>");
    Replace(line, '@', "<color=#FFFFFF>" + other + "</color>");
    return line;
}

void Window_Graph::FindParts() {
    if (!graphContainer) return;
    RectTransform* area = graphContainer;
    // The connections are made before the points, so when both containers are new the points are
    // drawn over the ends of the links.
    connectionsContainer = Child(area, "connectionsContainer");
    circleContainer = Child(area, "circleContainer");
    auto text = [](const char* name) {
        return [name](GameObject* parent) {
            Text* made = UIFactory::CreateText(parent, name, "", 14, {}, {0.8f, 0.82f, 0.86f, 1});
            made->raycastTarget = false;
            return made;
        };
    };
    labelTemplateX = Template<Text>(area, "labelTemplateX", text("labelTemplateX"));
    labelTemplateY = Template<Text>(area, "labelTemplateY", text("labelTemplateY"));
    dashTemplateX = Template<Image>(area, "dashTemplateX", [](GameObject* parent) {
        Image* made = UIFactory::CreateImage(parent, "dashTemplateX", {1, 1, 1, 0.15f}, {});
        made->raycastTarget = false;
        return made;
    });
    // Fully transparent, but unlike the other templates it does not turn its raycast target off: a
    // hover area has to receive the pointer while staying unseen.
    pointerTemplate = Template<Image>(area, "pointerTemplate", [](GameObject* parent) {
        return UIFactory::CreateImage(parent, "pointerTemplate", {1, 1, 1, 0}, {});
    });
    Image* marker = Template<Image>(area, "dashTemplateY", [](GameObject* parent) {
        Image* made = UIFactory::CreateImage(parent, "dashTemplateY", Color::White(), {});
        made->raycastTarget = false;
        return made;
    });
    const Vector2 size = Area();
    RectTransform::Of(&dashTemplateX->gameObject())->sizeDelta = {size.x, 1};
    dashTemplateY = LowerLeft(&marker->gameObject(), {0, size.y * 0.5f}, {2, size.y});
}

// The template is not cloned: its name, font size and colour are taken over, and a setting beyond
// these would have to be copied here. The caller must pass the label to Remember, or ClearGraph
// will not find it.
Text* Window_Graph::Label(Text* from, const std::string& text, Vector2 at) {
    Text* label = UIFactory::CreateText(&graphContainer->gameObject(), from->gameObject().name, text,
                                        from->fontSize, {}, from->color);
    label->raycastTarget = false;
    LowerLeft(&label->gameObject(), at, {40, 20});
    return label;
}

Vector2 Window_Graph::Area() const {
    return graphContainer ? graphContainer->size() : Vector2{0, 0};
}

// Returns the object so that the call can sit inside the one that places it. The list given must
// be one that ClearGraph walks, or the object outlives its graph.
GameObject* Window_Graph::Remember(GameObject* object, std::vector<GameObject*>& list) {
    object->SetActive(true);
    list.push_back(object);
    return object;
}

// Without the area or either player's data it returns before touching anything, so a graph already
// shown stays.
void Window_Graph::CreateGraph(std::vector<int> recordLocalScores, std::vector<int> recordOppScores,
                               const RecordDataContainer& record, bool invertPlayers) {
    if (!graphContainer || !record.LocalPlayerData || !record.OpponentPlayerData) return;
    if (!circleContainer) FindParts();
    recordData = record;
    const RecordPlayerData& recordLocal = *record.LocalPlayerData;
    const RecordPlayerData& recordOpp = *record.OpponentPlayerData;
    // Without invertPlayers, "you" is the record's local player. With it, a profile name that
    // differs from the local player's makes the opponent "you", and the names and score lists
    // below are swapped together.
    isLocalPlayer1 = !invertPlayers || recordLocal.playerName == ProfileSection::loadedProfileUserName;
    const RecordPlayerData& you = isLocalPlayer1 ? recordLocal : recordOpp;
    const RecordPlayerData& other = isLocalPlayer1 ? recordOpp : recordLocal;
    localPlayerName = you.playerName;
    oppPlayerName = other.playerName;
    localScores = isLocalPlayer1 ? recordLocalScores : recordOppScores;
    oppScores = isLocalPlayer1 ? recordOppScores : recordLocalScores;

    // Must come before the range is set, since clearing puts the range back to 0 to 10.
    ClearGraph();
    range = RangeOf(recordLocalScores, recordOppScores);
    CreateGraphUI(std::max(recordLocalScores.size(), recordOppScores.size()));
    const Color yourColor = FactionColor(you.playerFactionName),
                otherColor = FactionColor(other.playerFactionName);
    if (yourFactionColor) yourFactionColor->color = yourColor;
    if (oppFactionColor) oppFactionColor->color = otherColor;
    // The score lists passed to CreateLine are in the record's order, not in that of "you" and
    // "other", so their colours are taken in the record's order as well.
    const Color recordLocalColor = FactionColor(recordLocal.playerFactionName);
    const Color recordOppColor = FactionColor(recordOpp.playerFactionName);
    // Players of one faction share its colour: the other's line and legend are then told apart by
    // their diamond points, the colour kept.
    const bool oneColour = recordLocalColor == recordOppColor;
    // The diamonds go to the player who is not "you": the record's opponent when "you" is its
    // local player, otherwise the local player.
    const bool oppTold = oneColour && isLocalPlayer1, localTold = oneColour && !isLocalPlayer1;
    if (oppFactionColor)
        oppFactionColor->gameObject().transform().localEulerAngles.z = oneColour ? 45.f : 0.f;
    // What is created later is drawn on top, so the line that ends higher is created last and
    // stays visible where the two cross.
    if (FirstLineUnder(recordLocalScores, recordOppScores)) {
        CreateLine(recordLocalScores, recordLocalColor, localTold);
        CreateLine(recordOppScores, recordOppColor, oppTold);
    } else {
        CreateLine(recordOppScores, recordOppColor, oppTold);
        CreateLine(recordLocalScores, recordLocalColor, localTold);
    }
    // With "deck" as the localized word, player A gets "deck A" in Spanish and "A's deck" in the
    // other languages handled here. A player without a recorded deck gets an empty list, which
    // makes the strip hide itself.
    if (language != Languages::russian) {
        const std::string deckText = Localized("loc_txt_matchhistory_playersdeck");
        auto title = [&](const std::string& name) {
            return language == Languages::spanish ? deckText + " " + name : name + "'s " + deckText;
        };
        for (int side : {0, 1}) {
            const RecordPlayerData& player = side == 0 ? you : other;
            if (MatchHistoryFactionCards* strip = side == 0 ? yourCards : oppCards)
                strip->SetFactionCards(title(player.playerName),
                                       player.factionDeck.value_or(std::vector<std::string>{}),
                                       player.playerFactionName);
        }
    }
    ChangeCurrentIndex(0);
}

// The distance between rounds set here also places the marker later. A width of 520 with 5 rounds
// gives 130.
void Window_Graph::CreateGraphUI(size_t rounds) {
    const Vector2 area = Area();
    // One round alone (no round finished) sits at the left edge.
    xSize = rounds > 1 ? area.x / static_cast<float>(rounds - 1) : 0;
    GameObject* root = &graphContainer->gameObject();
    const std::array<int, 6> values = ValueLabels(range);
    for (int i = 0; i < 6; ++i) {
        const float y = area.y * static_cast<float>(i) / 5;
        Text* label = Label(labelTemplateY, std::to_string(values[static_cast<size_t>(i)]), {-25, y});
        Remember(&label->gameObject(), labels);
        Image* dash = UIFactory::CreateImage(root, "dashX", dashTemplateX->color, {});
        dash->raycastTarget = false;
        RectTransform* rect = LowerLeft(Remember(&dash->gameObject(), dashes), {0, y}, {area.x, 1});
        // The pivot on the left end lets the line start at x 0 and run the full width; with a
        // centred pivot half of it would lie outside the area.
        rect->pivot = {0, 0.5f};
    }
    for (size_t j = 0; j < rounds; ++j) {
        const float x = xSize * static_cast<float>(j);
        Remember(&Label(labelTemplateX, std::to_string(j), {x, -20})->gameObject(), labels);
        Image* hover = UIFactory::CreateImage(root, "pointer", pointerTemplate->color, {});
        // Each area is as wide as the gap between rounds and centred on its round, so neighbours
        // meet halfway: with a gap of 130, round 2 covers x 195 to 325. A single round has no gap
        // and takes the full width instead.
        LowerLeft(Remember(&hover->gameObject(), pointers), {x, area.y * 0.5f},
                  {xSize > 0 ? xSize : area.x, area.y});
        hover->gameObject().AddComponent<GraphPointer>()->Initialize(static_cast<int>(j), this);
    }
    // The marker over the hover areas, so it is seen; it takes no pointer.
    dashTemplateY->gameObject().SetActive(true);
    dashTemplateY->gameObject().SetSiblingIndex(static_cast<int>(root->children().size()) - 1);
}

// Reads the range, so it must be set before. Points and links go to separate containers, and the
// first point has no link because nothing precedes it.
void Window_Graph::CreateLine(const std::vector<int>& values, Color color, bool told) {
    GameObject* points = circleContainer;
    GameObject* connections = connectionsContainer;
    const Vector2 area = Area();
    std::optional<Vector2> previous;
    for (size_t i = 0; i < values.size(); ++i) {
        const Vector2 at = PointOf(i, values.size(), values[i], range, area);
        Image* circle = UIFactory::CreateImage(points, "circle", color, {});
        circle->raycastTarget = false;
        circle->gameObject().AddComponent<Outline>()->effectColor = told ? Color::White() : Color{0, 0, 0, 1};
        LowerLeft(Remember(&circle->gameObject(), circles), at, {kPointSize, kPointSize});
        if (told) circle->gameObject().transform().localEulerAngles.z = 45.f;
        if (previous) {
            const Vector2 d{at.x - previous->x, at.y - previous->y};
            Image* link = UIFactory::CreateImage(connections, "dotConnection", color, {});
            link->raycastTarget = false;
            // A link is a flat bar as long as the distance between the points, centred between
            // them and then turned. From (0, 20) to (40, 50) it is 50 long, sits at (20, 35) and
            // is turned by about 36.9 degrees.
            RectTransform* rect = LowerLeft(Remember(&link->gameObject(), unions),
                                            {previous->x + d.x * 0.5f, previous->y + d.y * 0.5f},
                                            {std::sqrt(d.x * d.x + d.y * d.y), kLineThickness});
            rect->gameObject().transform().localEulerAngles.z = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
        }
        previous = at;
    }
}

// The old step lines go first, or those of two rounds would pile up. The marker is not moved here;
// it gets a new target.
void Window_Graph::ChangeCurrentIndex(int round) {
    for (GameObject* line : allPanels) GameObject::Destroy(line);
    allPanels.clear();
    pointerPosition = {xSize * static_cast<float>(round), Area().y * 0.5f};
    currentIndex = round;
    if (!recordData) return;
    // Both players can be read without a check, because CreateGraph stores a record after making
    // sure that it has them.
    const RecordPlayerData& recordLocal = *recordData->LocalPlayerData;
    const RecordPlayerData& recordOpp = *recordData->OpponentPlayerData;
    const RecordPlayerData& you = isLocalPlayer1 ? recordLocal : recordOpp;
    const RecordPlayerData& other = isLocalPlayer1 ? recordOpp : recordLocal;
    if (roundZeroObj) roundZeroObj->SetActive(round == 0);
    if (otherRoundsObj) otherRoundsObj->SetActive(round != 0);
    if (round == 0) {
        if (yourScoreTXT) yourScoreTXT->SetPlainText("0");
        if (oppScoreTXT) oppScoreTXT->SetPlainText("0");
        if (!startingTurnTXT) return;
        const bool anyPicker = recordLocal.isPicker || recordOpp.isPicker;
        startingTurnTXT->gameObject().SetActive(anyPicker);
        if (!anyPicker) return;
        // At least one player is a picker at this point, so if it is not "you" it is the other. If
        // both are marked, "you" is named as the chooser.
        const bool youChose = you.isPicker;
        startingTurnTXT->text = StartingPlayerLine(Localized("loc_txt_matchhistory_1stplaydec"),
                                                   youChose ? you.playerName : other.playerName,
                                                   youChose ? other.playerName : you.playerName);
        return;
    }
    const auto r = static_cast<size_t>(round);
    if (r < localScores.size()) {
        if (yourScoreTXT) yourScoreTXT->SetPlainText(std::to_string(localScores[r]));
        if (r < oppScores.size() && oppScoreTXT) oppScoreTXT->SetPlainText(std::to_string(oppScores[r]));
    }
    const std::string roundText = Localized("loc_txt_matchhistory_round");
    if (yourTitle) yourTitle->SetPlainText(you.playerName + " " + roundText + " " + std::to_string(round));
    if (oppTitle) oppTitle->SetPlainText(other.playerName + " " + roundText + " " + std::to_string(round));
    if (!actionLine) return;
    auto add = [&](GameObject* parent, const RecordMatchAction* step) {
        // A step that yields no line returns null and is left out, so the list holds just what the
        // next round change must destroy.
        if (GameObject* line = actionLine(parent, step)) allPanels.push_back(line);
    };
    // A null step asks for the heading. Both headings are added before the steps so that they
    // stand at the top of their lists.
    add(yourDataPivot, nullptr);
    add(oppDataPivot, nullptr);
    if (!recordData->matchActions) return;
    for (const RecordMatchAction& step : *recordData->matchActions) {
        if (step.round != round || (step.playerTurn != 1 && step.playerTurn != 2)) continue;
        // Turn 1 belongs to the record's local player. When "you" is the opponent, turn 2 compares
        // false with false and so counts as yours.
        const bool yours = (step.playerTurn == 1) == isLocalPlayer1;
        add(yours ? yourDataPivot : oppDataPivot, &step);
    }
}

// The templates, the containers and the marker are not in these lists and are used again by the
// next graph. The step lines are replaced by ChangeCurrentIndex.
void Window_Graph::ClearGraph() {
    for (auto* list : {&circles, &unions, &labels, &pointers, &dashes}) {
        for (GameObject* object : *list) GameObject::Destroy(object);
        list->clear();
    }
    range = {0, 10};
}

void Window_Graph::FixedUpdate() {
    if (!dashTemplateY) return;
    // A reference, so the assignment below moves the marker itself. With a target 130 to the right
    // it goes to 32.5, then to 56.875.
    Vector2& at = dashTemplateY->anchoredPosition;
    at = {at.x + (pointerPosition.x - at.x) * kMarkerFactor,
          at.y + (pointerPosition.y - at.y) * kMarkerFactor};
}

void GraphPointer::OnPointerEnter(PointerEventData&) {
    if (!window_Graph) return Debug::LogError("WAT");
    window_Graph->ChangeCurrentIndex(currentIndex);
}

}  // namespace kyx
