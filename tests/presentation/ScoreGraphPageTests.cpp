// The score graph's page shared by the end panel and the match history: the step lines by kind
// (catalogue names and values, no line for what the list leaves out), the deck strips, and the
// history's overview with both on the mouse's round.
#include <gtest/gtest.h>

#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/community/MatchHistorySection.h"
#include "src/community/ProfileSection.h"
#include "src/community/MatchHistoryView.h"
#include "src/community/ScoreGraph.h"
#include "src/community/ScoreGraphPage.h"
#include "src/recording/MatchRecorder.h"
#include "src/recording/RecordBinary.h"
#include "src/recording/RecordFiles.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/content/ArtLoaderManager.h"
#include "tests/menus/MenuTestSupport.h"

namespace kyx::test {
namespace {

// In the catalogue: community cards 00-0-001 "Sergeant Ilsa Brand" (6) and 00-0-002 "Officer Tam
// Reyes" (3); faction cards 01-1-001 "Field Promotion" (action), 01-3-001 "Final Warden" and
// 01-3-002 "Anthem of the Brave" (legendary).
RecordMatchAction Step(RecordActionType kind, int turn, int round, const std::string& card = "",
                       const std::string& father = "") {
    RecordMatchAction step;
    step.action = kind;
    step.playerTurn = turn;
    step.round = round;
    // Faction plays carry their card in factionCardData, even with an empty id. Other kinds get
    // cardData when a card is named, so a shuffle or a turn end made without one has neither.
    if (kind == RecordActionType::FactPlay || kind == RecordActionType::LECPlay) {
        step.factionCardData.emplace();
        step.factionCardData->cardID = card;
    } else if (!card.empty()) {
        step.cardData.emplace();
        step.cardData->cardID = card;
        // fatherID holds a swap's second card. Position 4 and score 9 are fixed values that come
        // back in the expected texts, as the row moved to and the changed value.
        step.cardData->fatherID = father;
        step.cardData->position = 4;
        step.cardData->score = 9;
    }
    return step;
}

// Adds the player hub, with Ann as the local player, to the menu set-up. The hub belongs to its
// game object; the pointer here is for reading its values, such as the faction colours.
class GraphPage : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
    }
    PlayerData* hub = nullptr;
};

TEST_F(GraphPage, EachKindOfStepReadsFromTheCatalogueOrHasNoLine) {
    using K = RecordActionType;
    const std::string tam = "Officer Tam Reyes  (<color=#FFFFFFFF>3</color>)";
    const std::string ilsa = "Sergeant Ilsa Brand  (<color=#FFFFFFFF>6</color>)";
    // An empty optional means that the step must give no line at all. The size checks below pick
    // rows by index (0 a draw, 3 a swap, 7 a freeze), so a new row belongs at the end.
    const struct {
        RecordMatchAction step;
        std::optional<std::string> text;
    } table[] = {
        {Step(K::CommDraw, 1, 1, "00-0-0022"), " > Drew: " + tam},  // a copy: the id's first 8 characters
        {Step(K::CommMove, 1, 1, "00-0-002"), " > Moved to row: 4 " + tam},
        {Step(K::CommValueChange, 1, 1, "00-0-001"),
         " > Changed the value: " + ilsa + " -> (<color=#FFFFFFFF>9</color>)"},
        {Step(K::CommSwap, 1, 1, "00-0-001", "00-0-0021"),
         " > Swapped: " + ilsa + " -> \n                " + tam},
        {Step(K::CommShuffle, 1, 1), " > Shuffled a row"},
        {Step(K::FactDraw, 1, 1), "<color=#FFFFFFFF>Faction phase</color>"},
        {Step(K::FactPlay, 1, 1, "01-3-001"), "Final Warden"},
        {Step(K::CommFreeze, 1, 1, "00-0-001"), std::nullopt},
        {Step(K::TurnEnd, 1, 1), std::nullopt},
        {Step(K::CommKill, 1, 1, "99-9-999"), std::nullopt},  // not in the catalogue
        {Step(K::CommSwap, 1, 1, "00-0-001", "99-9-999"), std::nullopt},
        {Step(K::FactPlay, 1, 1, "01-9-999"), std::nullopt},
    };
    for (const auto& row : table) {
        std::optional<StepLineLook> look = StepLineOf(&row.step);
        // Compares optionals, so a missing line and a line with empty text count as different
        // results.
        EXPECT_EQ(look ? std::optional(look->text) : std::nullopt, row.text)
            << "kind " << static_cast<int>(row.step.action);
    }
    EXPECT_EQ(StepLineOf(nullptr)->text, "<color=#FFFFFFFF>Movement phase</color>");
    EXPECT_TRUE(StepLineOf(nullptr)->heading);

    // A line with nothing to show goes; a heading is 40 high, a swap's two lines more than one.
    GameObject* list = GameObject::Create("List");
    // Returns the height of the line made for a step, or -1 when Initialize keeps none. The panel
    // is not touched after the frame in that case, since it may be gone by then.
    auto line = [&](const RecordMatchAction* step, bool heading) {
        auto* panel = GameObject::Create("Line", list)->AddComponent<MatchHistoryActionPanel>();
        const bool kept = panel->Initialize(step, heading);
        engine.RunFrames(1);
        return kept ? RectTransform::Of(&panel->gameObject())->sizeDelta.y : -1.0f;
    };
    EXPECT_EQ(line(&table[7].step, false), -1);
    // Checked before the next lines are added: the refused line must have left the list, not just
    // be hidden.
    EXPECT_EQ(list->children().size(), 0u);
    EXPECT_EQ(line(nullptr, true), 40);
    EXPECT_GT(line(&table[3].step, false), line(&table[0].step, false));
}

TEST_F(GraphPage, ADeckStripShowsTheLastLegendaryCardsFirstHidesSmallDecksAndListsTheDeck) {
    GameObject* page = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
    Window_Graph* graph = BuildScoreGraphPage(page);
    MatchHistoryFactionCards* strip = graph->yourCards;
    // Read from the end: 01-3-001 is legendary and takes slot 0, 01-9-999 is not in the catalogue,
    // 01-1-001 is an action card, and 01-3-002 takes slot 1.
    strip->SetFactionCards("Ann's deck", {"01-3-002", "01-1-001", "01-9-999", "01-3-001"},
                           Factions::alphaguard);
    EXPECT_TRUE(strip->gameObject().activeSelf());
    EXPECT_EQ(strip->deckName->text, "Ann's deck");
    EXPECT_EQ(strip->factionTxt->text, "VERAVUDARE");
    EXPECT_EQ(strip->factionTxt->color, hub->factionColors[0]);
    auto art = [](const char* name) {
        return ArtLoaderManager::GetFactionCardArt("alphaguard", "legendary", name);
    };
    // Two null pointers would compare equal, so the art has to exist before the sprite check means
    // anything.
    ASSERT_NE(art("Final Warden"), nullptr);
    EXPECT_EQ(strip->images[0]->sprite, art("Final Warden")) << "the last legendary card first";
    EXPECT_EQ(strip->images[1]->sprite, art("Anthem of the Brave"));

    // A deck of one legendary card fills one slot; the other is emptied, not left from before.
    strip->SetFactionCards("Ann's deck", {"01-1-001", "01-1-002", "01-3-002"}, Factions::alphaguard);
    // Anthem of the Brave was in slot 1 and now has to move to slot 0.
    EXPECT_EQ(strip->images[0]->sprite, art("Anthem of the Brave"));
    EXPECT_EQ(strip->images[1]->sprite, nullptr);

    Click(&strip->gameObject());
    auto* shown = engine.FindObjectOfType<CardListShow>();
    ASSERT_NE(shown, nullptr) << "a press lists the deck";
    EXPECT_EQ(shown->titleText, "Ann's deck");
    // The list holds the whole deck in the order it was given, not the legendary cards first.
    EXPECT_EQ(shown->cardIds, (std::vector<std::string>{"01-1-001", "01-1-002", "01-3-002"}));
    EXPECT_TRUE(strip->selected) << "the pointer is over it";

    // Both cards are legendary, so it is the size of the deck that hides the strip, not a lack of
    // pictures.
    strip->SetFactionCards("Bob's deck", {"01-3-001", "01-3-002"}, Factions::alphaguard);
    EXPECT_FALSE(strip->gameObject().activeSelf()) << "two cards or fewer: no strip";
}

TEST_F(GraphPage, TheHistoryOverviewShowsBothDecksAndTheStepsOfTheRoundUnderTheMouse) {
    GameObject::Create("MatchRecorder")->AddComponent<MatchRecorder>();
    ProfileSection::loadedProfileUserName = "Bob";  // Bob's profile, Ann saved the record
    // The constructor takes the record's own side first: Ann is its local player (turn 1) and Bob
    // the opponent (turn 2).
    RecordDataContainer record(
        RecordPlayerData("Ann", Factions::alphaguard, {"01-1-001", "01-1-002", "01-3-001"}, 0, 1, 1000, 0,
                         {}),
        RecordPlayerData("Bob", Factions::razorcorp, {"02-1-001", "02-1-002", "02-1-003", "02-3-001"}, 0, 1,
                         1000, 0, {}),
        TypeOfMatch::casual);
    using K = RecordActionType;
    // The kill of round 2 is there to show that round 1 leaves it out.
    for (const RecordMatchAction& step :
         {Step(K::CommDraw, 1, 1, "00-0-001"), Step(K::CommFreeze, 2, 1, "00-0-002"),
          Step(K::FactPlay, 2, 1, "02-3-001"), Step(K::CommKill, 2, 2, "00-0-002")})
        record.matchActionsList.push_back(step);
    record.LocalPlayerData->AddRoundScore(5);
    record.LocalPlayerData->AddRoundScore(9);
    record.OpponentPlayerData->AddRoundScore(7);
    record.OpponentPlayerData->AddRoundScore(8);
    record.EndGame(60, GameResults::Victory, "Ann");

    MatchHistoryView* view = MatchHistoryView::Open();
    // Without a server the list does not load: its dialog says so and is taken away.
    ASSERT_TRUE(engine.RunUntil([] { return !KyxAlertManager::Shown().empty(); }, 5));
    for (KyxDefaultAlert* dialog : KyxAlertManager::Shown()) GameObject::Destroy(&dialog->gameObject());
    engine.RunFrames(1);
    // The record is turned into its upload text and read back, so the overview is filled from
    // stored text and not from the record in memory; this step needs no server.
    view->section->LoadRecordAndSetWindowGraph(UploadText(WriteRecordBody(record)));
    engine.RunFrames(1);
    EXPECT_TRUE(view->overview->activeSelf());
    EXPECT_FALSE(view->listPanel->activeSelf()) << "the overview takes the list's place";
    Window_Graph* graph = view->graph;
    EXPECT_EQ(graph->yourCards->key, "Bob's deck") << "the profile shown is your side";
    EXPECT_EQ(graph->yourCards->factionTxt->text, "RAZORCORP");
    EXPECT_EQ(graph->oppCards->key, "Ann's deck");
    // Ann's deck has three cards, the smallest number that still gets a strip.
    EXPECT_TRUE(graph->oppCards->gameObject().activeSelf());

    // The mouse over round 1: Bob's heading and faction play (his freeze has no line), Ann's draw.
    GameObject* round1 = graph->pointers[1];
    // A frame has to run after the move before the graph's current round is read.
    events.InjectPointerMove(ScreenCenter(round1));
    engine.RunFrames(1);
    ASSERT_EQ(graph->currentIndex, 1);
    // Reads the lines' texts in list order; children without an action panel are skipped.
    auto texts = [](GameObject* list) {
        std::vector<std::string> out;
        for (const auto& line : list->children())
            if (auto* panel = line->GetComponent<MatchHistoryActionPanel>()) out.push_back(panel->text->text);
        return out;
    };
    EXPECT_EQ(texts(graph->yourDataPivot),
              (std::vector<std::string>{"<color=#FFFFFFFF>Movement phase</color>", "The Board Chair"}));
    EXPECT_EQ(texts(graph->oppDataPivot), (std::vector<std::string>{"<color=#FFFFFFFF>Movement phase</color>",
                                                                    " > Drew: Sergeant Ilsa Brand  "
                                                                    "(<color=#FFFFFFFF>6</color>)"}));
    // Bob's score of round 1. A mix-up of the sides would give Ann's 5, one of the rounds Bob's 8.
    EXPECT_EQ(graph->yourScoreTXT->text, "7");

    Click(&view->listButton->gameObject());
    EXPECT_TRUE(view->listPanel->activeSelf());
    EXPECT_FALSE(view->overview->activeSelf());
    // The name is static and outlives the test, so it is cleared for the tests that follow.
    ProfileSection::loadedProfileUserName.clear();
}

// Both lines are drawn; when both players play one faction, its colour stays on both and the
// other player's line (points and legend) is told apart by diamonds ringed in white.
TEST_F(GraphPage, BothPlayersLinesAreDrawnAndOneFactionsTwoLinesAreToldApart) {
    for (Factions opponent : {Factions::razorcorp, Factions::dawnlight}) {
        SCOPED_TRACE(static_cast<int>(opponent));
        RecordDataContainer record(RecordPlayerData("Ann", Factions::razorcorp, {}, 0, 1, 0, 0, {}),
                                   RecordPlayerData("Bob", opponent, {}, 0, 1, 0, 0, {}),
                                   TypeOfMatch::casual);
        GameObject* canvas = &UIFactory::CreateCanvas("Page", {1280, 720})->gameObject();
        GameObject* page =
            &UIFactory::CreateRect(canvas, "GraphPage", {{0.5f, 0.5f}, {}, {1080, 350}})->gameObject();
        Window_Graph* graph = BuildScoreGraphPage(page);
        engine.RunFrames(1);
        graph->CreateGraph({0, 5, 9, 12}, {0, 7, 8, 15}, record, false);
        ASSERT_EQ(graph->circles.size(), 8u) << "four points a line";
        EXPECT_EQ(graph->unions.size(), 6u) << "three joins a line";
        int told = 0, ours = 0;
        for (GameObject* point : graph->circles) {
            const bool diamond = point->transform().localEulerAngles.z == 45.f;
            // Checked in both directions: a diamond must have the white outline, and a plain point
            // must not.
            EXPECT_EQ(point->GetComponent<Outline>()->effectColor == Color::White(), diamond);
            ours += point->GetComponent<Image>()->color == FactionColor(Factions::razorcorp);
            told += diamond;
        }
        const bool oneFaction = opponent == Factions::razorcorp;
        // With one faction, 4 of the 8 points are diamonds and all 8 have its colour; with two,
        // none is turned and 4 have it.
        EXPECT_EQ(told, oneFaction ? 4 : 0);
        EXPECT_EQ(ours, oneFaction ? 8 : 4) << "each line in its player's colour";
        // The legend's mark for the other player is turned like that player's points, so the two
        // can be matched.
        EXPECT_EQ(graph->oppFactionColor->transform().localEulerAngles.z, oneFaction ? 45.f : 0.f);
        // The canvas takes its page and graph with it, and the frame clears them before the next
        // pass builds its own.
        GameObject::Destroy(canvas);
        engine.RunFrames(1);
    }
}

}  // namespace
}  // namespace kyx::test
