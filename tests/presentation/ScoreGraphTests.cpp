// The score graph: its range and value labels, the line order, the viewed player's side in the
// match history, and one round's scores, titles and steps.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/community/ProfileSection.h"
#include "src/community/ScoreGraph.h"
#include "src/community/ScoreGraphPage.h"

namespace kyx {
namespace {

TEST(ScoreGraph, RangeLabelsAndLineOrder) {
    // The highest score is 25 and the range ends 10 above it, at 35; the six labels then go up by
    // 35 / 5 = 7.
    const GraphRange range = RangeOf({0, 10, 25}, {0, 12, 20});
    EXPECT_EQ(range.minimum, 0);
    EXPECT_EQ(range.maximum, 35);
    EXPECT_EQ(ValueLabels(range), (std::array<int, 6>{0, 7, 14, 21, 28, 35}));
    // In both calls the first line is lower in the middle, 10 to 12, so it is the last score that
    // decides: 25 against 20, then 15 against 20.
    EXPECT_FALSE(FirstLineUnder({0, 10, 25}, {0, 12, 20})) << "20 is lower: the second line goes first";
    EXPECT_TRUE(FirstLineUnder({0, 10, 15}, {0, 12, 20}));
    EXPECT_EQ(RangeOf({0, -6}, {0, 3}).minimum, -6) << "negative scores lower the range";
    // The last of three points with the highest value of the range falls on the far corner of a
    // 400 x 200 area: x = 2 / 2 of the width, y = 35 / 35 of the height.
    const Vector2 top = PointOf(2, 3, 35, range, {400, 200});
    EXPECT_FLOAT_EQ(top.x, 400);
    EXPECT_FLOAT_EQ(top.y, 200);
    EXPECT_EQ(StartingPlayerLine("* chose; @ waited", "Bob", "Ann"),
              "<color=#FFFFFF>Bob</color> chose; <color=#FFFFFF>Ann</color> waited");
}

// Builds the graph from bare parts, without the page's builder, and fills in the fields that the
// test's calls work with. The record is made afresh for each test.
class Graph : public ::testing::Test {
  protected:
    void SetUp() override {
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        GameObject* canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
        graph = canvas->AddComponent<Window_Graph>();
        graph->graphContainer = UIFactory::CreateRect(canvas, "Area", {{0.5f, 0.5f}, {}, {400, 200}});
        for (Text** text : {&graph->yourScoreTXT, &graph->oppScoreTXT, &graph->yourTitle, &graph->oppTitle,
                            &graph->startingTurnTXT})
            *text = UIFactory::CreateText(canvas, "Text", "", 14, {});
        graph->yourFactionColor = UIFactory::CreateImage(canvas, "Yours", Color::White(), {});
        graph->yourDataPivot = GameObject::Create("YourSteps");
        graph->oppDataPivot = GameObject::Create("OppSteps");
        // Takes the place of the real line maker: notes whose list a line was asked for and the
        // step's kind, with -1 for a null step, which is a heading. The graph gets a bare object
        // back to keep in allPanels.
        graph->actionLine = [this](GameObject* parent, const RecordMatchAction* step) {
            lines.emplace_back(parent == graph->yourDataPivot ? "yours" : "theirs",
                               step ? static_cast<int>(step->action) : -1);
            return GameObject::Create("Line");
        };
        graph->yourCards = GameObject::Create("YourDeck")->AddComponent<MatchHistoryFactionCards>();
        graph->oppCards = GameObject::Create("OppDeck")->AddComponent<MatchHistoryFactionCards>();

        // Ann saved it: she is the record's local player; Bob chose who started.
        record.emplace(RecordPlayerData("Ann", Factions::razorcorp, {"a", "b", "c"}, 0, 1, 1000, 0, {}),
                       RecordPlayerData("Bob", Factions::dawnlight, {"d"}, 0, 1, 1000, 0, {}),
                       TypeOfMatch::casual);
        record->OpponentPlayerData->SetPicker(true);
        record->matchActions.emplace();
        // One kill of round 2 and one step of turn 0, neither player's, are mixed in with three
        // steps of round 3.
        for (auto [turn, round, kind] : {std::tuple{1, 3, RecordActionType::CommMove},
                                         {2, 3, RecordActionType::CommDraw},
                                         {2, 3, RecordActionType::TurnEnd},
                                         {1, 2, RecordActionType::CommKill},
                                         {0, 3, RecordActionType::MatchEnd}}) {
            RecordMatchAction step;
            step.playerTurn = turn;
            step.round = round;
            step.action = kind;
            record->matchActions->push_back(step);
        }
    }
    // A member, so it exists before SetUp creates the first game object.
    Engine engine{EngineOptions{}};
    PlayerData* hub = nullptr;
    Window_Graph* graph = nullptr;
    std::optional<RecordDataContainer> record;
    std::vector<std::pair<std::string, int>> lines;
};

TEST_F(Graph, TheProfileShownIsYourSideAndARoundShowsItsScoresAndSteps) {
    ProfileSection::loadedProfileUserName = "Bob";  // the history of Bob's profile
    // Scores go in by the record's order, Ann's first. The last argument asks for the history's
    // view, where the profile shown decides whose side is yours, so Bob's scores become the local
    // ones.
    graph->CreateGraph({0, 10, 25, 30}, {0, 12, 20, 28}, *record, true);
    EXPECT_FALSE(graph->isLocalPlayer1);
    EXPECT_EQ(graph->localPlayerName, "Bob");
    EXPECT_EQ(graph->localScores, (std::vector<int>{0, 12, 20, 28}));
    EXPECT_EQ(graph->yourFactionColor->color, hub->factionColors[static_cast<size_t>(Factions::dawnlight)]);
    EXPECT_EQ(graph->yourCards->key, "Bob's " + Localized("loc_txt_matchhistory_playersdeck"));
    EXPECT_EQ(graph->yourCards->factionCards, (std::vector<std::string>{"d"}));
    EXPECT_EQ(graph->oppCards->key, "Ann's " + Localized("loc_txt_matchhistory_playersdeck"));
    EXPECT_EQ(graph->oppCards->factionCards.size(), 3u);
    EXPECT_EQ(graph->circles.size(), 8u);
    EXPECT_EQ(graph->unions.size(), 6u);
    // One pointer area a round serves both lines, so 4 and not 8.
    EXPECT_EQ(graph->pointers.size(), 4u);
    // Round 0: Bob, on your side, chose.
    EXPECT_EQ(graph->startingTurnTXT->text,
              StartingPlayerLine(Localized("loc_txt_matchhistory_1stplaydec"), "Bob", "Ann"));

    // CreateGraph already shows a round, so the lines it asked for are dropped before round 3 is
    // checked.
    lines.clear();
    graph->ChangeCurrentIndex(3);
    EXPECT_EQ(graph->yourScoreTXT->text, "28");
    EXPECT_EQ(graph->oppScoreTXT->text, "30");
    EXPECT_EQ(graph->yourTitle->text, "Bob " + Localized("loc_txt_matchhistory_round") + " 3");
    using K = RecordActionType;
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{{"yours", -1},
                                                               {"theirs", -1},
                                                               {"theirs", static_cast<int>(K::CommMove)},
                                                               {"yours", static_cast<int>(K::CommDraw)},
                                                               {"yours", static_cast<int>(K::TurnEnd)}}))
        << "the round's steps by player; a step of neither gets no line";
    // Two headings and three steps. The turn end counts too: whether it gets text is up to the
    // line maker.
    EXPECT_EQ(graph->allPanels.size(), 5u);

    // The end panel's view: the record's local player is yours.
    graph->CreateGraph({0, 10, 25, 30}, {0, 12, 20, 28}, *record, false);
    // The profile's name is still Bob here, and the end panel's view ignores it.
    EXPECT_TRUE(graph->isLocalPlayer1);
    EXPECT_EQ(graph->localPlayerName, "Ann");
    EXPECT_EQ(graph->circles.size(), 8u) << "the old graph is cleared";
    ProfileSection::loadedProfileUserName.clear();
}

}  // namespace
}  // namespace kyx
