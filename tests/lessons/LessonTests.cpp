// Lessons against the scripted computer on one headless client: the shipped lesson data, its
// graphs and texts, the lesson steps and the match's lesson hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "src/account/CatalogueLoader.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/TurnGraphServices.h"
#include "src/lessons/LessonActions.h"
#include "src/lessons/TutorialData.h"
#include "src/lessons/TutorialManagerNew.h"
#include "engine/ui/Selectable.h"
#include "src/presentation/viewers/AfterlifeDiscardViewer.h"
#include "src/presentation/viewers/MatchViewers.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/content/ArtLoaderManager.h"
#include "tests/support/ComputerMatch.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedPlayer.h"

using namespace kyx;
using namespace kyx::test;

namespace {

// Plays the shipped lessons against the scripted computer and checks the lesson data, the steps
// that hold a match and the lines shown. LessonMatch loads the catalogue and lessons into a test
// hub and plays a whole match, acting as both the player who moves and the reader who closes the
// texts. LessonData feeds single lessons as JSON to see which are refused, and LessonSteps queues
// lesson steps by hand on a small board. TutorialManagerNew::instance is the shared state that
// these tests read to learn which line or highlight is showing.
std::string ShippedData() {
    return std::string(KYX_SOURCE_DIR) + "/assets/data";
}

// A lesson of the shipped data on a harness client, set up as the match start against the
// computer sets it up: the lesson's fixed community cards first, then every catalogue copy, and
// the lesson's faction decks unshuffled.
class LessonMatch {
  public:
    explicit LessonMatch(int lesson) : match_(ComputerMatchConfig()) {
        GameCatalogue catalogue = CatalogueLoader().LoadFolder(ShippedData());
        data_ = GameObject::Create("TutorialData")->AddComponent<TutorialData>();
        data_->LoadFromFile(ShippedData() + "/lessons.json", catalogue.communityCards);
        TestHub& hub = match_.hub();
        hub.lessonNumber = lesson;
        hub.catalogue = catalogue.communityCards;
        hub.communityDeck.clear();
        const TutorialLevel* level = data_->Level(lesson);
        // A missing lesson leaves the community deck empty and the hub half set up, so the tests
        // check Level() before they play.
        if (!level) return;
        for (const CommunityCardValues& card : level->communityDeckOverride.communityDeck)
            hub.communityDeck.push_back(card.cardID);
        // Each copy gets its index appended to the card id: a card "01-1-012" with two copies goes
        // in as "01-1-0120" and "01-1-0121".
        for (const CommunityCardValues& card : hub.catalogue)
            for (int copy = 0; copy < card.numberOfCopies; ++copy)
                hub.communityDeck.push_back(card.cardID + std::to_string(copy));
        for (const auto& faction : catalogue.factions)
            if (faction)
                for (const auto& card : faction->cards) hub.factionCards.push_back(*card);
        hub.localFactionDeck = level->playerDeckOverride.factionDeck;
        hub.localFaction = level->playerDeckOverride.faction;
        hub.opponentFactionDeck = level->machineDeckOverride.factionDeck;
    }

    // Plays to the result: the scripted player makes its moves and reads every line that waits
    // for the bubble's skip button, as a player following the texts does.
    bool PlayToTheEnd() {
        // The condition does the playing as well: at each check it records the line, closes a text
        // that waits, makes a move if one is due, and then reports whether the match is finished.
        return match_.RunUntil(
            [this] {
                if (TutorialManagerNew* lesson = TutorialManagerNew::instance) {
                    // A line is recorded when it differs from the last one recorded, so a bubble
                    // that stays up for many checks counts once. A line that returns after another
                    // one is recorded again.
                    if (lesson->TextShown() && (shown_.empty() || shown_.back() != lesson->ShownLine()))
                        shown_.push_back(lesson->ShownLine());
                    KyXAction* current = match_.game().GetCurrentAction();
                    // Only a step already in process that waits on the reader counts. A bubble
                    // left up beside an ordinary move is therefore not closed early.
                    const bool waitsForTheReader =
                        current && current->inProcess &&
                        (dynamic_cast<TutorialAction*>(current) ||
                         dynamic_cast<WaitForTutorialSkip*>(current) || current->IsShowAction() ||
                         current->IsHighlightUIAction());
                    if (lesson->SkipShown() && waitsForTheReader) lesson->SkipTutorialText();
                }
                // A move converts to false when the script has nothing to do at this moment.
                if (ScriptedMove move = NextScriptedMove(match_.client()))
                    MakeScriptedMove(match_.client(), move);
                return match_.Reached(MatchStep::Finished);
            },
            60000);
    }

    ComputerMatch& match() { return match_; }
    TutorialData& data() { return *data_; }
    const std::vector<int>& shownLines() const { return shown_; }

  private:
    ComputerMatch match_;
    TutorialData* data_ = nullptr;
    std::vector<int> shown_;
};

}  // namespace

// Lesson 0 is held to more than the others: it must end in victory, last two rounds at most and
// show its six lines in exactly this order.
TEST(Lessons, TheFirstLessonIsPlayedToAVictoryByFollowingItsTexts) {
    // Created before the match, so errors logged while the lesson is loaded and set up are counted
    // too.
    LogCapture log;
    LessonMatch lesson(0);
    ASSERT_TRUE(lesson.data().Level(0));
    ASSERT_TRUE(lesson.PlayToTheEnd()) << lesson.match().BoardSnapshot();
    GameManager& game = lesson.match().game();
    EXPECT_FALSE(game.setupRefused) << "the lesson's own community cards pass the deck check";
    EXPECT_EQ(game.gameResult, GameResults::Victory) << lesson.match().BoardSnapshot();
    EXPECT_EQ(game.RoundLimit(), 2);
    EXPECT_EQ(lesson.shownLines(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_GT(lesson.match().ComputerMoves(), 0);
    // front() would fail on an empty list, but the message is built only when an error was
    // counted.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Texts(LogLevel::Error).front();
}

// These lessons need only reach a result, not a victory. The log and the match are made anew for
// each number, so neither errors nor shown lines carry over.
TEST(Lessons, EveryLessonIsPlayedToAResultWithEachLineShown) {
    for (int number = 1; number <= 4; ++number) {
        LogCapture log;
        LessonMatch lesson(number);
        ASSERT_TRUE(lesson.data().Level(number)) << "lesson " << number;
        ASSERT_TRUE(lesson.PlayToTheEnd()) << "lesson " << number << "\n" << lesson.match().BoardSnapshot();
        GameManager& game = lesson.match().game();
        EXPECT_FALSE(game.setupRefused) << "lesson " << number;
        EXPECT_EQ(game.RoundLimit(), lesson.data().Level(number)->roundLimitOverride);
        std::vector<int> shown = lesson.shownLines();
        // Here neither order nor repeats matter, just which lines appeared. Sorting comes first
        // because std::unique drops only neighbouring duplicates: 0, 1, 0 becomes 0, 0, 1 and then
        // 0, 1.
        std::sort(shown.begin(), shown.end());
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        // Lesson 3's last line follows the opening of the afterlife view.
        const size_t lines = lesson.data().Level(number)->texts.size() - (number == 3 ? 1 : 0);
        EXPECT_EQ(shown.size(), lines) << "lesson " << number;
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        EXPECT_TRUE(errors.empty()) << "lesson " << number << ": " << (errors.empty() ? "" : errors.front());
    }
}

// Lesson 3 points at the afterlife and waits, its line on screen, until the player opens the pile
// window with the pile button (hidden until the lesson shows the afterlife); then it goes on.
TEST(CardViewers, LessonThreeShowsTheLineThatWaitsForTheAfterlifeToOpen) {
    LessonMatch lesson(3);
    ASSERT_TRUE(lesson.data().Level(3));
    MatchViewers* viewers = MatchViewers::Create();
    AfterlifeDiscardViewer& piles = *viewers->piles;
    bool hiddenBefore = false;
    // Recognises the exact step the test is about: a highlight step that is running and points at
    // the afterlife.
    auto waitsForTheAfterlife = [&] {
        auto* step = dynamic_cast<HighlightUIElement*>(lesson.match().game().GetCurrentAction());
        return step && step->inProcess && step->elementToHighlight == "afterlife";
    };
    ASSERT_TRUE(lesson.match().RunUntil(
        [&] {
            // Sampled from round 1 on, and kept once true, so the button's later appearance does
            // not overwrite it.
            if (!hiddenBefore && lesson.match().game().round >= 1)
                hiddenBefore = !piles.afterDiscardButton->activeSelf();
            // This check comes before any skip or move, so the run stops with the waiting step
            // untouched.
            if (waitsForTheAfterlife()) return true;
            TutorialManagerNew* manager = TutorialManagerNew::instance;
            KyXAction* current = lesson.match().game().GetCurrentAction();
            // Unlike PlayToTheEnd, this leaves highlight steps out: skipping them would pass the
            // very wait the test is after.
            if (manager && manager->SkipShown() && current && current->inProcess &&
                (dynamic_cast<TutorialAction*>(current) || dynamic_cast<WaitForTutorialSkip*>(current) ||
                 current->IsShowAction()))
                manager->SkipTutorialText();
            if (ScriptedMove move = NextScriptedMove(lesson.match().client()))
                MakeScriptedMove(lesson.match().client(), move);
            return false;
        },
        60000));
    EXPECT_TRUE(hiddenBefore) << "the lesson hides the pile button until it shows the afterlife";
    TutorialManagerNew& manager = *TutorialManagerNew::instance;
    EXPECT_TRUE(manager.TextShown());
    const int waitingLine = manager.ShownLine();
    EXPECT_EQ(manager.Highlighted(), "afterlife");
    // The result is not looked at here; the assertion on the next line decides whether the button
    // appeared.
    lesson.match().RunUntil([&] { return piles.afterDiscardButton->activeSelf(); }, 5);
    ASSERT_TRUE(piles.afterDiscardButton->activeSelf()) << "shown with the afterlife";
    // A condition that stays false runs the match to the full limit of 50, which shows that the
    // step does not end by itself.
    lesson.match().RunUntil([] { return false; }, 50);
    EXPECT_TRUE(waitsForTheAfterlife()) << "it waits for the player";
    EXPECT_EQ(manager.ShownLine(), waitingLine);

    GameObject* opener = piles.afterDiscardButton->FindChild("Openafterlife");
    ASSERT_TRUE(opener);
    // Pressing the button takes the player's path: it opens the pile window, and that lets the
    // lesson go on to the following line.
    opener->GetComponent<kyx::Button>()->Press();
    EXPECT_EQ(piles.winMode, AfterlifeDiscardViewer::WindowMode::Showing);
    ASSERT_TRUE(lesson.match().RunUntil(
        [&] { return manager.TextShown() && manager.ShownLine() != waitingLine; }, 500));
    EXPECT_EQ(manager.ShownLine(), waitingLine + 1) << "the line after the opening";
    EXPECT_FALSE(waitsForTheAfterlife());
}

// ---- the lesson data

namespace {

class LessonData : public ::testing::Test {
  protected:
    // Lesson 0 is a plain lesson; lesson 1 is the case.
    bool Load(const std::string& second) {
        // Wraps the case as the second lesson after an empty one. The name "lessons.json" is what
        // the refusal messages begin with, and the last argument is the folder in which turn
        // graphs are looked up.
        return data->LoadFromText(R"({"lessons": [{}, )" + second + "]}", catalogue.communityCards,
                                  "lessons.json", ShippedData() + "/turngraphs/lessons");
    }
    Engine engine;
    GameCatalogue catalogue = CatalogueLoader().LoadFolder(ShippedData());
    // The engine is declared above, so it exists when this object is created.
    TutorialData* data = GameObject::Create("TutorialData")->AddComponent<TutorialData>();
};

}  // namespace

TEST_F(LessonData, ShippedLessonsAllLoadWithTheirGraphsAndLines) {
    LogCapture log;
    ASSERT_TRUE(data->LoadFromFile(ShippedData() + "/lessons.json", catalogue.communityCards));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Texts(LogLevel::Error).front();
    // Without this, an empty list would pass the loop below unnoticed.
    ASSERT_GE(data->tutorialLevels.size(), 1u);
    for (size_t i = 0; i < data->tutorialLevels.size(); ++i) {
        ASSERT_TRUE(data->tutorialLevels[i]) << "lesson " << i;
        EXPECT_FALSE(data->tutorialLevels[i]->texts.empty()) << "lesson " << i;
    }
}

TEST_F(LessonData, ABadLessonIsRefusedWithItsReasonAndTheOthersStay) {
    struct Case {
        const char* lesson;
        const char* reason;
    };
    // The null first entries are accepted: in those rows the reason names the second entry.
    const Case cases[] = {
        {R"({"roundLimitOverride": 40})", "roundLimitOverride 40 is outside 1..18"},
        {R"({"whoStartsOverride": "Nobody"})", R"(whoStartsOverride "Nobody" is not Machine)"},
        {R"({"playerTurnOverrides": [null, "../standard_turn.json"]})",
         R"(turn graph "../standard_turn.json" is not a plain file name)"},
        {R"({"aiTurnOverrides": [null, "missing.json"]})", "turn graph missing.json"},
        {R"({"texts": [{"waitUntilEnd": "yes"}]})", "text line 0 has a field of the wrong kind"},
        {R"({"possibleFactionsOverrides": [null, ["01-1-012", 3]]})", "an allowed card id that is not text"},
        {R"({"startingRows": [["00-9-999"]]})", R"(community card "00-9-999" is not in the catalogue)"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Loading still succeeds when one lesson is bad. The refused lesson keeps its number but
        // has no level, so Level(1) is null while Level(0) remains.
        ASSERT_TRUE(Load(c.lesson)) << c.lesson;
        EXPECT_TRUE(data->Level(0)) << c.lesson;
        EXPECT_FALSE(data->Level(1)) << c.lesson;
        // The log may be empty when this fails, so the message looks before it reads the first
        // line.
        EXPECT_TRUE(log.Contains(std::string("lessons.json: lesson 1 refused: ") + c.reason, LogLevel::Error))
            << c.lesson << (log.lines.empty() ? "" : ": " + log.lines.front().text);
    }
}

TEST(LessonGate, ARoundWithAListAllowsOnlyItsCardsClasses) {
    TutorialLevel level;
    // The list is indexed by round. Round 0 has no entry, round 2 has an empty one and round 3
    // lies past the end; all three allow every class tried here. Only round 1 restricts.
    level.possibleFactionsOverrides = {std::nullopt, TutorialLevel::PossibleFactionsOverride{{"01-1-012"}},
                                       TutorialLevel::PossibleFactionsOverride{}};
    // The list holds card ids but the gate compares classes, so it needs this lookup: "01-1-012"
    // becomes "Rabbit", and "Promotion" is turned away in round 1.
    auto classOf = [](const std::string& id) { return id == "01-1-012" ? "Rabbit" : "Other"; };
    struct Case {
        int round;
        const char* cardClass;
        bool allowed;
    };
    const Case cases[] = {{0, "Promotion", true},
                          {1, "Rabbit", true},
                          {1, "Promotion", false},
                          {2, "Promotion", true},
                          {3, "Promotion", true}};
    for (const Case& c : cases)
        EXPECT_EQ(level.CanPlayNow(c.cardClass, c.round, classOf), c.allowed)
            << c.round << " " << c.cardClass;
}

// ---- the lesson steps, queued by hand on a lesson's board

namespace {

class LessonSteps : public ::testing::Test {
  protected:
    // Sets up lesson 0 with three lines, one per kind of behaviour. The tests queue them by index,
    // the second number of TutorialAction: 0 waits for the reader, 1 lets play go on, 2 can be
    // closed only by the lesson.
    LessonSteps()
        : board(CardBoard::Config("Alice", "Bob", true), [](MatchClient& client) {
              auto* data = GameObject::Create("TutorialData")->AddComponent<TutorialData>();
              data->LoadFromText(R"({"lessons": [{"whoStartsOverride": "PlayerDecides", "texts": [
                      {"note": "reads until closed"},
                      {"note": "stays while the player acts", "waitUntilEnd": false, "stayUntilNext": true},
                      {"note": "closed by the lesson only", "canBeDismissed": false}]}]})",
                                 client.hub.catalogue, "lessons.json");
              client.hub.matchType = TypeOfMatch::AI;
              client.hub.lessonNumber = 0;
          }) {}
    TutorialManagerNew& lesson() { return *TutorialManagerNew::instance; }
    CardBoard board;
};

}  // namespace

TEST_F(LessonSteps, ALineHoldsTheMatchAsItsFlagsSay) {
    // lesson() dereferences the instance, so its existence is settled first.
    ASSERT_TRUE(TutorialManagerNew::instance);
    // Read until closed: the skip ends the step and the bubble.
    board.Queue<TutorialAction>(0, 0);
    board.Tick(5);
    EXPECT_TRUE(lesson().TextShown());
    // After five ticks the step is still in the queue, so the match is held.
    ASSERT_EQ(board.G().size(), 1u);
    lesson().SkipTutorialText();
    // The skip takes the step out at once, without another tick.
    EXPECT_TRUE(board.G().empty());
    EXPECT_FALSE(lesson().TextShown());

    // Stays while the player acts: the step ends at once, the bubble stays until the skip.
    board.Queue<TutorialAction>(0, 1);
    board.Tick();
    EXPECT_TRUE(board.G().empty());
    EXPECT_TRUE(lesson().TextShown());
    lesson().SkipTutorialText();
    EXPECT_FALSE(lesson().TextShown());

    // Closed by the lesson only: no skip button, the graph's hiding ends it.
    board.Queue<TutorialAction>(0, 2);
    board.Tick(3);
    EXPECT_FALSE(lesson().SkipShown());
    // The skip has no effect on a line that cannot be dismissed: three ticks later its step is
    // still queued.
    lesson().SkipTutorialText();
    board.Tick(3);
    ASSERT_EQ(board.G().size(), 1u);
    TurnGraphServices::Get().disableLessonText();
    // Hiding the text does not remove the step by itself here; the check follows one more tick.
    board.Tick();
    EXPECT_TRUE(board.G().empty());
}

TEST_F(LessonSteps, ACardShownForFiveSecondsOrUntilTheSkip) {
    CommunityCard* card = board.Deal(3, CardColors::blue);
    ASSERT_TRUE(card);
    board.Queue<ShowCommunityCardAction>(5.0f, card);
    // Five seconds are 250 ticks, so 50 to the second. They count from the tick after the one that
    // starts the step, which is why it is still there after 250 and gone after 251.
    board.Tick(250);
    ASSERT_EQ(board.G().size(), 1u) << "250 ticks after its first";
    EXPECT_EQ(card->displaySize, DisplaySize::big);
    board.Tick();
    EXPECT_TRUE(board.G().empty());
    EXPECT_EQ(card->displaySize, DisplaySize::normal);

    board.Queue<TutorialAction>(0, 1);
    board.Queue<ShowCommunityCardAction>(card, "score1");
    // 600 ticks are 12 seconds, well past the timed case: without a duration the card waits for
    // the skip.
    board.Tick(600);
    ASSERT_EQ(board.G().size(), 1u);
    EXPECT_EQ(lesson().Highlighted(), "score1");
    lesson().SkipTutorialText();
    EXPECT_TRUE(board.G().empty());
    EXPECT_EQ(lesson().Highlighted(), "");
}

// A shown line speaks its voice-over clip; a line without one stops the clip before it instead of
// letting it run on under the new text.
TEST_F(LessonSteps, ALineSpeaksItsVoiceOverAndALineWithoutOneStopsThePrevious) {
    namespace fs = std::filesystem;
    const fs::path voices = fs::temp_directory_path() / ("kyx-lesson-voices-" + std::to_string(::getpid()));
    fs::create_directories(voices / "en");
    fs::copy_file(std::string(KYX_SOURCE_DIR) + "/assets/sounds/victory.ogg", voices / "en" / "000-001.ogg",
                  fs::copy_options::overwrite_existing);
    AudioSystem audio;
    // The null device lets clips play on a machine without sound hardware.
    audio.Open(/*nullDevice=*/true);
    KyXSoundManager* sound = KyXSoundManager::Create(GameObject::Create("Sound"));
    GameObject* art = GameObject::Create("Art");
    // Inactive while the folder is set, so the component has the path when it becomes active.
    art->SetActive(false);
    art->AddComponent<ArtLoaderManager>()->renderedVoiceover = voices.string();
    art->SetActive(true);

    board.Queue<TutorialAction>(0, 0);
    board.Tick(3);
    ASSERT_TRUE(lesson().TextShown());
    // Asserted because the next line reads the clip's name through the pointer.
    ASSERT_TRUE(sound->voiceoverSource->clip);
    EXPECT_EQ(sound->voiceoverSource->clip->name(), "000-001");
    EXPECT_TRUE(sound->voiceoverSource->isPlaying());
    lesson().SkipTutorialText();
    board.Queue<TutorialAction>(0, 1);  // 000-002 has no clip
    board.Tick(3);
    // Makes sure the second line is really on screen before the silence is judged.
    ASSERT_EQ(lesson().ShownLine(), 1);
    EXPECT_FALSE(sound->voiceoverSource->isPlaying());
    fs::remove_all(voices);
}
