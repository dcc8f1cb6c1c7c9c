// What the replay's screens show: the history list's entries keep each line on its line inside
// the entry, and a replayed match's quick messages come up in their sender's speech bubble.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/community/MatchHistorySection.h"
#include "src/community/MessageManager.h"
#include "src/match/GameManager.h"
#include "src/community/MatchHistoryView.h"
#include "src/presentation/match/ReplayControlsBar.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/support/ReplayMatch.h"
#include "tests/support/TwoClientMatch.h"

namespace kyx {
namespace {

// Lays out one entry per case and, after a frame, measures its two child lines. A line's text is
// compared with the line's own rect, and that rect with the entry's, both in canvas space.
TEST(MatchHistoryList, EachLineOfAnEntryStaysOnOneLineInsideIt) {
    Engine engine;
    Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    GameObject::Create("Texts")->AddComponent<LocalizationManager>()->LoadLocalization(Languages::english);
    GameObject* list = &UIFactory::CreateCanvas("List", {1280, 720})->gameObject();
    struct Case {
        const char *first, *second;
        int points;
    };
    // Short names, and two long names with three-figure points.
    for (const Case& c : {Case{"Ann", "Bob", 7}, Case{"Maximilianus2024", "Konstantinopolis", 128}}) {
        SCOPED_TRACE(c.first);
        RecordMetadata seen;
        seen.first_player = c.first;
        seen.second_player = c.second;
        seen.points_fp = c.points;
        // The second score is 3 lower, which keeps the number of figures: 7 gives 4, and 128 gives
        // 125, so the long case has two three-figure scores on its line.
        seen.points_sp = c.points - 3;
        seen.game_type_number = TypeOfMatch::ranked;
        MatchHistoryEntry entry = MatchHistoryEntryOf(seen, 0, c.first);
        entry.duration = "12:40";
        entry.dateText = "27 " + MonthName(9) + " 2026";
        Button* button = MatchHistoryView::CreateEntry(list, entry);
        engine.RunFrames(1);
        const Rect box = RectTransform::Of(&button->gameObject())->CanvasRect();
        int lines = 0;
        for (const char* name : {"Players", "Details"}) {
            GameObject* line = button->gameObject().FindChild(name);
            ASSERT_NE(line, nullptr) << name;
            Text* text = line->GetComponent<Text>();
            const Rect at = RectTransform::Of(line)->CanvasRect();
            const TextLayout& layout = text->Layout(1);
            EXPECT_EQ(layout.lines.size(), 1u) << name << ": " << text->text;
            EXPECT_LE(layout.width, at.width + 0.5f) << name;
            EXPECT_LE(layout.height, at.height + 0.5f) << name;
            EXPECT_TRUE(at.x >= box.x && at.x + at.width <= box.x + box.width && at.y >= box.y &&
                        at.y + at.height <= box.y + box.height)
                << name << " outside its entry";
            // A bool adds 0 or 1, so the sum of 1 below means that the second player's name is in
            // exactly one of the two lines.
            lines += text->text.find(c.second) != std::string::npos;
        }
        EXPECT_EQ(lines, 1) << "the players' line names both";
        GameObject::Destroy(&button->gameObject());
    }
}

// A history entry as the player reads it: the result word, the winner's score marked, and names
// shown as typed. A surrender win at 0 - 6 reads as the surrendered-to player's victory.
TEST(MatchHistoryList, TheResultAndTheMarkedScoreNameTheWinnerSeenFromEitherSide) {
    Engine engine;
    Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    GameObject::Create("Texts")->AddComponent<LocalizationManager>()->LoadLocalization(Languages::english);
    GameObject* list = &UIFactory::CreateCanvas("List", {1280, 720})->gameObject();
    RecordMetadata surrender;  // stored by the host, Alice, whom Bob surrendered to
    // The name holds what looks like a bold tag. If it were read as markup, the stripped line
    // would lose it and the check on the name would fail.
    surrender.first_player = "Alice<b>";
    surrender.second_player = "Bob";
    surrender.points_fp = 0;
    surrender.points_sp = 6;
    surrender.winner = 1;
    surrender.game_number = GameResults::SurrenderVictory;
    // The copy keeps the names and the 0 - 6 score, so the two records differ just in who won and
    // how. The result is stored from the first player's side: winner 1 is Alice, winner 0 is Bob.
    RecordMetadata defeat = surrender;  // Alice lost 0 - 6 on points
    defeat.winner = 0;
    defeat.game_number = GameResults::Defeat;
    struct Case {
        const RecordMetadata* record;
        const char* viewer;
        const char *first, *result, *marked;
    };
    // Both records are read from both sides. The viewer's name comes first and the result word is
    // the viewer's own, while the marked score stays with the winner: Alice's 0 after the
    // surrender, Bob's 6 after the defeat.
    for (const Case& c : {Case{&surrender, "Alice<b>", "Alice<b> ", "Victory", "0"},
                          Case{&surrender, "Bob", "Bob ", "Surrendered", "0"},
                          Case{&defeat, "Alice<b>", "Alice<b> ", "Defeat", "6"},
                          Case{&defeat, "Bob", "Bob ", "Victory", "6"}}) {
        SCOPED_TRACE(std::string(c.viewer) + " " + c.result);
        Button* button = MatchHistoryView::CreateEntry(list, MatchHistoryEntryOf(*c.record, 0, c.viewer));
        Text* line = button->gameObject().FindChild("Players")->GetComponent<Text>();
        const std::string shown = RichText::Strip(line->text);
        EXPECT_EQ(shown.rfind(c.first, 0), 0u) << shown;
        EXPECT_EQ(shown.substr(shown.size() - std::string(c.result).size()), c.result) << shown;
        std::vector<std::string> bold;
        // Collects the runs that are both bold and marked. The comparison with a one-element list
        // fails when the winner's score has no mark and also when a second run has one.
        for (const TextRun& run : RichText::Parse(line->text, {}))
            if (run.style.bold && run.style.hasMark) bold.push_back(run.text);
        EXPECT_EQ(bold, std::vector<std::string>{c.marked}) << line->text;
        GameObject::Destroy(&button->gameObject());
        engine.RunFrames(1);
    }
}

// A whole match's record with a quick message of each player in round 1, replayed under the
// controls over the match's speech bubbles.
TEST(ReplayMessages, ShowInTheirSendersBubbleAndAreNotSentAgain) {
    test::RecordedMatch live = test::PlayRecordedMatch(test::FactionMatchConfig());
    ASSERT_TRUE(live.record && live.record->matchActions);
    const std::string local = live.record->LocalPlayerData->playerName;
    const std::string opponent = live.record->OpponentPlayerData->playerName;
    // A reference, not a copy: the messages go into the record itself, so they must be in place
    // before the replay client is made from it.
    auto& steps = *live.record->matchActions;
    for (int turn : {1, 2}) {
        // Right after that player's first turn start.
        auto start = std::find_if(steps.begin(), steps.end(), [turn](const RecordMatchAction& s) {
            return s.playerTurn == turn && s.action == RecordActionType::TurnStart;
        });
        ASSERT_NE(start, steps.end());
        // Copying the turn start gives the message the same player turn and round; its text
        // travels in cardID and its sender's name in cardOwner.
        RecordMatchAction message = *start;
        message.action = RecordActionType::UIMessage;
        message.factionCardData.emplace();
        message.factionCardData->cardID = turn == 1 ? "Good luck" : "Thanks, you too";
        message.factionCardData->cardOwner = turn == 1 ? local : opponent;
        // Inserting can invalidate iterators into the steps, which is why each pass searches for
        // its turn start again.
        steps.insert(start + 1, message);
    }

    test::ReplayClient replay(*live.record, test::FactionMatchConfig());
    std::vector<std::string> sent;
    // The init capture reads the old handler before the assignment replaces it, so the new one can
    // note a message and still pass it on.
    replay.client().hub.onSend = [&sent, forward = replay.client().hub.onSend](const std::string& wire) {
        sent.push_back(wire);
        forward(wire);
    };
    MessageManager* bubbles = MessageManager::Create(&UIFactory::CreateCanvas("Hud")->gameObject());
    ReplayControlsBar::Create(
        replay.recorder(), [](int) {}, [] {});
    std::string localShown, opponentShown;
    // A bubble may be hidden again before the run stops, so the text is noted on each tick while
    // its bubble is active.
    replay.eachTick = [&] {
        if (bubbles->localBubble->activeSelf()) localShown = bubbles->localText->text;
        if (bubbles->opponentBubble->activeSelf()) opponentShown = bubbles->opponentText->text;
    };
    // Both messages belong to round 1, so reaching round 2 means the replay has gone past them.
    ASSERT_TRUE(replay.RunUntil([&] { return replay.game().round >= 2; })) << replay.State();
    EXPECT_EQ(localShown, "Good luck");
    EXPECT_EQ(opponentShown, "Thanks, you too");
    for (const std::string& wire : sent) EXPECT_EQ(wire.find("InGameMessage"), std::string::npos) << wire;
}

}  // namespace
}  // namespace kyx
