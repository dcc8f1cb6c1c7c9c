/*
 * Builds and runs the screen shown after a match, a replay or a lesson. Create assembles the whole
 * UI in code with the buttons hidden, and Start picks the title and triggers its intro. When the
 * intro ends, the callback set in Create shows the buttons, draws the score graph and starts the
 * experience bar. In a lesson the gains may arrive later; a second Create call or ShowServerAnswer
 * then fills them in. Pointers to parts that Start removes are mostly set to null, and the later
 * steps check them.
 */
#include "src/presentation/endgame/EndGamePanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/match/GameManager.h"
#include "src/community/ScoreGraph.h"
#include "src/community/ScoreGraphPage.h"
#include "src/presentation/endgame/EndGameButton.h"
#include "src/presentation/endgame/EndGameStats.h"
#include "src/presentation/endgame/EndGameTexts.h"
#include "src/presentation/endgame/ExperienceBar.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

namespace {

using Placement = UIFactory::Placement;

constexpr Color kBox{0.09f, 0.1f, 0.13f, 1}, kMuted{0.7f, 0.72f, 0.78f, 1}, kGold{1, 0.82f, 0.3f, 1},
    kDefeat{0.78f, 0.36f, 0.34f, 1}, kTrack{0.2f, 0.21f, 0.26f, 1}, kFill{0.36f, 0.7f, 0.98f, 1};
// kBarWidth sizes the track and is also the width of a full bar. kPulseSeconds is one direction
// only, so a whole pulse takes 5 seconds.
constexpr float kBarWidth = 560, kGlowSeconds = 0.15f, kPulseSeconds = 2.5f, kGlowRim = 8;
constexpr Vector2 kTabSize{200, 38};

// The counters each side's statistics list shows, in display order, with their captions.
struct StatLine {
    MatchStats stat;
    const char* caption;
};
constexpr StatLine kStatLines[] = {
    {MatchStats::CommMoves, "loc_txt_matchstats_commmoves"},
    {MatchStats::CommKills, "loc_txt_matchstats_commkills"},
    {MatchStats::FactPlays, "loc_txt_matchstats_factplays"},
    {MatchStats::CommFrozen, "loc_txt_matchstats_commfrozen"},
    {MatchStats::CommProtected, "loc_txt_matchstats_commprotected"},
    {MatchStats::CommRevived, "loc_txt_matchstats_commrevived"},
    {MatchStats::CommShuffles, "loc_txt_matchstats_commshuffles"},
    {MatchStats::LongestRound, "loc_txt_matchstats_longestround"},
    {MatchStats::LongestRoundTime, "loc_txt_matchstats_longestroundtime"},
    {MatchStats::ShortestRoundTime, "loc_txt_matchstats_shortestroundtime"},
};
// The kinds of recorded steps counted per side, with their captions.
struct CountLine {
    RecordActionType kind;
    const char* caption;
};
// Both the kinds to count and the texts that receive the counts are filled from this array in this
// order, so index i means the same kind in dataToGet and in dataText.
constexpr CountLine kCountLines[] = {
    {RecordActionType::CommDraw, "loc_txt_matchstats_draws"},
    {RecordActionType::FactPlay, "loc_txt_matchstats_factionplays"},
    {RecordActionType::REPlay, "loc_txt_matchstats_roundeffects"},
    {RecordActionType::LECPlay, "loc_txt_matchstats_lastingeffects"},
};

// Writes the localised caption at once and also attaches the key, so that the text can be
// localised again later. It takes no raycasts, so it cannot catch a press meant for a button.
Text* KeyedText(GameObject* parent, const std::string& name, const std::string& key, float size,
                const Placement& at, Color color = Color::White(),
                TextAnchor align = TextAnchor::MiddleLeft) {
    Text* text = UIFactory::CreateText(parent, name, Localized(key), size, at, color, align);
    text->raycastTarget = false;
    auto* localized = text->gameObject().AddComponent<LocalizedText>();
    localized->key = key;
    localized->titleFont = false;
    return text;
}

// One side's column of the statistics tab, headed by the player's name.
GameObject* NamedColumn(GameObject* page, int playerTurn, float x) {
    // Turn 1 stands for the local player and any other value for the opponent. Without PlayerData
    // the heading is left blank.
    const PlayerData* hub = PlayerData::instance;
    const std::string name = !hub              ? ""
                             : playerTurn == 1 ? hub->localPlayer.playerName
                                               : hub->oponentPlayer.playerName;
    GameObject* column = &UIFactory::CreateRect(page, playerTurn == 1 ? "YourStats" : "OppStats",
                                                {{0.5f, 1}, {x, -10}, {440, 340}, {0.5f, 1}})
                              ->gameObject();
    Text* header = UIFactory::CreateText(column, "Name", name, 22, {{0.5f, 1}, {0, 0}, {440, 30}, {0.5f, 1}},
                                         playerTurn == 1 ? kGold : kMuted);
    header->raycastTarget = false;
    return column;
}

// A match's column: a line per counter, a line per counted kind of step.
void StatsColumn(GameObject* page, EndGameStats& counts, int playerTurn, float x) {
    // The lines run downwards in steps of 22: the ten counters stand at -36 to -234, then a gap of
    // 6 puts the first count at -262. A line added to either array moves those below it, so the
    // page's height of 350 has to be kept in mind.
    GameObject* column = NamedColumn(page, playerTurn, x);
    float y = -36;
    for (const StatLine& line : kStatLines) {
        Text* text = KeyedText(column, "Stat", line.caption, 16, {{0.5f, 1}, {0, y}, {440, 22}, {0.5f, 1}});
        // Each line is told its side and its counter here; the number itself is not filled in by
        // this function.
        auto* stat = text->gameObject().AddComponent<EndGameStatText>();
        stat->lblText = text->gameObject().GetComponent<LocalizedText>();
        stat->playerTurn = playerTurn;
        stat->statToGetData = line.stat;
        y -= 22;
    }
    // Created after the counters but before the counts, since the loop below hands it their texts.
    // At the end it is stored on the side it belongs to, so EndGameStats can reach both panels.
    auto* panel = column->AddComponent<EndGameStatsPanel>();
    y -= 6;
    for (const CountLine& line : kCountLines) {
        // A plain caption: the count is appended once, and a later localisation would drop it.
        Text* count =
            UIFactory::CreateText(column, "Count", Localized(line.caption), 16,
                                  {{0.5f, 1}, {0, y}, {440, 22}, {0.5f, 1}}, kMuted, TextAnchor::MiddleLeft);
        count->raycastTarget = false;
        panel->dataText.push_back(count);
        y -= 22;
    }
    (playerTurn == 1 ? counts.yourStatPanel : counts.oppStatPanel) = panel;
}

// A lesson writes no record: each side's column shows the points the lesson ended on.
void LessonScoreColumn(GameObject* page, int playerTurn, float x) {
    const MatchRecorderManager* recorder = MatchRecorderManager::INS;  // it keeps the scores in any state
    // The scores are indexed from 0 with the local player first, while turns start at 1. Without a
    // recorder the column shows 0.
    const int points = !recorder ? 0 : recorder->playersScore[playerTurn == 1 ? 0 : 1];
    Text* score = UIFactory::CreateText(NamedColumn(page, playerTurn, x), "Points",
                                        Localized("loc_txt_matchstats_score") + ": " + std::to_string(points),
                                        20, {{0.5f, 1}, {0, -40}, {440, 28}, {0.5f, 1}});
    score->raycastTarget = false;
}

std::string RatingLine(int mmr) {
    // A negative number brings its own sign, so only zero and above get a plus: 12 reads +12, 0
    // reads +0 and -8 stays -8.
    return Localized("loc_txt_menu_rating") + " " + (mmr >= 0 ? "+" : "") + std::to_string(mmr);
}

std::string GainsLine(const PlayerData& hub) {
    return Localized("loc_txt_match_experience") + " +" + std::to_string(hub.currentMatch.experienceGained) +
           "   " + Localized("loc_txt_menu_credits") + " +" + std::to_string(hub.currentMatch.currencyGained);
}

// The level-up canvas goes by itself after a while.
class TimedRemoval : public Component {
  public:
    // An absolute moment in unscaled time, so the canvas also goes while the game's time is slowed
    // or stopped.
    double until = 0;
    void Update() override {
        if (Time::unscaledTime() >= until) GameObject::Destroy(&gameObject());
    }
};

}  // namespace

GameObject* CreateLevelUpCanvas(int level) {
    // Sort order 45 lies just above the end panel's 40 and below the final fade's 100.
    Canvas* canvas = UIFactory::CreateCanvas("LevelUpCanvas", {1280, 720}, 45);
    GameObject* root = &canvas->gameObject();
    Image* box =
        UIFactory::CreateImage(root, "Box", {0.12f, 0.1f, 0.04f, 0.95f}, {{0.5f, 0.5f}, {0, 40}, {420, 150}});
    box->raycastTarget = false;
    KeyedText(&box->gameObject(), "Title", "loc_txt_match_endgame_levelup", 36,
              {{0.5f, 1}, {0, -16}, {400, 50}, {0.5f, 1}}, kGold, TextAnchor::MiddleCenter);
    Text* number = UIFactory::CreateText(&box->gameObject(), "Level", std::to_string(level), 44,
                                         {{0.5f, 0}, {0, 18}, {400, 56}, {0.5f, 0}});
    number->raycastTarget = false;
    root->AddComponent<TimedRemoval>()->until = Time::unscaledTime() + 2.5;
    return root;
}

// Restarts the intro from the beginning, so a new trigger also works after an earlier intro has
// ended. Every name other than "OnVictory" gets the defeat colour, a draw's included.
void EndGameAnimator::SetTrigger(const std::string& name) {
    trigger = name;
    elapsed_ = 0;
    ended_ = false;
    if (title) title->color = name == "OnVictory" ? kGold : kDefeat;
}

void EndGameAnimator::Update() {
    // Idle until a trigger is set, and again once the intro has ended.
    if (trigger.empty() || ended_) return;
    elapsed_ += static_cast<float>(Time::deltaTime());
    const float t = std::min(elapsed_ / kIntroSeconds, 1.0f);
    // The title lands from large; a defeat lands more slowly.
    const float eased = Easing::Evaluate(trigger == "OnVictory" ? Ease::OutBack : Ease::OutSine, t);
    if (title) {
        // Runs from 1.8 at the start to 1 at the end; an eased value of 0.5 gives 1.4. OutBack
        // passes 1 before it settles, so a victory title shrinks slightly below its final size and
        // springs back: 1.1 gives 0.92.
        const float scale = 1.8f + (1 - 1.8f) * eased;
        title->gameObject().transform().localScale = {scale, scale, 1};
    }
    if (t < 1) return;
    // Set before the callback, so onIntroEnd runs once per trigger, and a trigger set from inside
    // it is not undone here.
    ended_ = true;
    if (onIntroEnd) onIntroEnd();
}

EndGamePanel* EndGamePanel::Create() {
    // A repeated call builds nothing; it only gives the existing panel the chance to show gains
    // that have come in since.
    if (instance) {
        instance->ShowServerAnswer();
        return instance;
    }
    Canvas* canvas = UIFactory::CreateCanvas("EndGameScreen", {1280, 720}, 40);
    GameObject* root = &canvas->gameObject();
    auto* panel = root->AddComponent<EndGamePanel>();
    panel->imgBackGround = UIFactory::CreateImage(root, "BackGround", {0, 0, 0, 0.78f}, {});
    RectTransform::Of(&panel->imgBackGround->gameObject())->Stretch();
    Image* boxImage = UIFactory::CreateImage(root, "Panel", kBox, {{0.5f, 0.5f}, {}, {1120, 660}});
    GameObject* box = &boxImage->gameObject();

    Text* title = UIFactory::CreateText(box, "EndReason", "", 46, {{0.5f, 1}, {0, -48}, {900, 64}});
    title->raycastTarget = false;
    panel->lblEndReason = title->gameObject().AddComponent<LocalizedText>();
    panel->endGameAnimator = title->gameObject().AddComponent<EndGameAnimator>();
    panel->endGameAnimator->title = title;

    const PlayerData* hub = PlayerData::instance;
    // A tutorial number of 0 or more marks a lesson. A replay is left out, because it has a record
    // for the full statistics and no server answer to wait for.
    const bool lesson = hub && hub->tutorialNumber >= 0 && !PlayerData::OnRecordMatch();
    // Until the server has booked the match, nothing is shown as gained.
    panel->awaitingServerAnswer = lesson && hub->currentMatch.levelBefore < 0;
    // With a negative levelBefore the match is not booked yet, so the rating is left blank below
    // instead of showing a misleading +0. The gains line further down follows the same rule.
    const int mmr = hub ? hub->currentMatch.mmrGained : 0;
    Text* rating = UIFactory::CreateText(box, "RankedPoints",
                                         panel->awaitingServerAnswer ? std::string() : RatingLine(mmr), 20,
                                         {{0.5f, 1}, {0, -94}, {400, 26}}, kMuted);
    rating->raycastTarget = false;
    panel->rankedPoints = &rating->gameObject();
    panel->ratingText = rating;

    // The two tabs' pages.
    GameObject* statsPage =
        &UIFactory::CreateRect(box, "StatsPage", {{0.5f, 1}, {0, -120}, {1080, 350}, {0.5f, 1}})
             ->gameObject();
    auto* counts = statsPage->AddComponent<EndGameStats>();
    counts->endGamePanel = panel;
    for (const CountLine& line : kCountLines) counts->dataToGet.push_back(line.kind);
    if (lesson) {
        // The columns are 440 wide and centred 260 to either side, which leaves 80 between them
        // within the page's 1080.
        LessonScoreColumn(statsPage, 1, -260);
        LessonScoreColumn(statsPage, 2, 260);
    } else {
        StatsColumn(statsPage, *counts, 1, -260);
        StatsColumn(statsPage, *counts, 2, 260);
    }
    GameObject* graphPage =
        &UIFactory::CreateRect(box, "GraphPage", {{0.5f, 1}, {0, -120}, {1080, 350}, {0.5f, 1}})
             ->gameObject();
    // Only the page is built here; the curves come from CreateGraph after the intro. The page is
    // then hidden, as the statistics are the first tab.
    panel->graph = BuildScoreGraphPage(graphPage);
    graphPage->SetActive(false);
    // The order is the tab index that ShowTab receives, so it has to match the order of tabKeys
    // below.
    panel->pages = {statsPage, graphPage};

    // The experience bar and what the match brought.
    GameObject* xp =
        &UIFactory::CreateRect(box, "Experience", {{0.5f, 0}, {0, 120}, {kBarWidth, 60}})->gameObject();
    Image* track = UIFactory::CreateImage(xp, "Track", kTrack, {{0.5f, 0.5f}, {0, -6}, {kBarWidth, 16}});
    track->raycastTarget = false;
    // Starts with no width and is anchored and pivoted at the left edge, so widening it fills the
    // track from left to right.
    Image* fill =
        UIFactory::CreateImage(&track->gameObject(), "Fill", kFill, {{0, 0.5f}, {}, {0, 16}, {0, 0.5f}});
    fill->raycastTarget = false;
    Text* xpText =
        UIFactory::CreateText(xp, "ExperienceText", "", 14, {{0.5f, 0.5f}, {0, 16}, {kBarWidth, 20}}, kMuted);
    xpText->raycastTarget = false;
    const std::string gains = !hub || panel->awaitingServerAnswer ? std::string() : GainsLine(*hub);
    Text* gainsText =
        UIFactory::CreateText(xp, "Gains", gains, 16, {{0.5f, 0.5f}, {0, -34}, {kBarWidth, 22}});
    gainsText->raycastTarget = false;
    panel->gainsText = gainsText;
    panel->experience = xp->AddComponent<ExperienceBarIncreaser>();
    panel->experience->experienceBar = RectTransform::Of(&fill->gameObject());
    panel->experience->experienceTXT = xpText;
    panel->experience->maxWidth = kBarWidth;
    // The bar only gets a function to call, so it needs to know nothing about how the canvas is
    // built.
    panel->experience->levelUpCanvas = [](int level) { CreateLevelUpCanvas(level); };

    // The bottom bar: the tabs with their highlight (the further end buttons), and continue.
    panel->pnlEndGameButtons =
        &UIFactory::CreateRect(box, "EndGameButtons",
                               {{0.5f, 0}, {-260, 40}, {2 * kTabSize.x + 20, kTabSize.y}})
             ->gameObject();
    // Made before the bar with the tabs, so it is drawn behind them and only its rim of 4 on each
    // side shows.
    Image* glow = UIFactory::CreateImage(panel->pnlEndGameButtons, "TabGlow", {1, 0.85f, 0.4f, 0.9f},
                                         {{0.5f, 0.5f}, {}, {kTabSize.x + 8, kTabSize.y + 8}});
    glow->raycastTarget = false;
    panel->tabGlow = RectTransform::Of(&glow->gameObject());
    // Has the same centre and size as its parent, which also holds the glow. A tab's anchored
    // position can therefore be used for the glow without converting it.
    panel->downBar = &UIFactory::CreateRect(panel->pnlEndGameButtons, "DownBar",
                                            {{0.5f, 0.5f}, {}, {2 * kTabSize.x + 20, kTabSize.y}})
                          ->gameObject();
    const char* tabKeys[] = {"loc_but_match_endgame_stats", "loc_but_match_endgame_graph"};
    // The tabs stand at -110 and 110: half of the 200 width plus 10, which leaves a gap of 20
    // between them.
    for (int i = 0; i < 2; ++i) {
        Button* tab =
            UIFactory::CreateButton(panel->downBar, "Tab", Localized(tabKeys[i]),
                                    {{0.5f, 0.5f}, {(i == 0 ? -1 : 1) * (kTabSize.x / 2 + 10), 0}, kTabSize},
                                    {0.2f, 0.22f, 0.28f, 1});
        if (Text* label = tab->gameObject().GetComponentInChildren<Text>()) BindKey(label, tabKeys[i]);
        // The panel is captured as a raw pointer; the tab hangs under the panel's own canvas
        // object, so both belong to the same tree.
        tab->onClick.AddListener([panel, i] { panel->ShowTab(i); });
    }
    // Hidden until the intro ends, like the continue button below; DisableAnimator shows both.
    panel->downBar->SetActive(false);
    Button* next = UIFactory::CreateButton(box, "Continue", Localized("loc_but_match_endgame_continue"),
                                           {{0.5f, 0}, {380, 40}, {240, 48}});
    if (Text* label = next->gameObject().GetComponentInChildren<Text>())
        BindKey(label, "loc_but_match_endgame_continue");
    panel->btnContinue = RectTransform::Of(&next->gameObject());
    panel->continueBtn = next->gameObject().AddComponent<EndGameButton>();
    next->onClick.AddListener([button = panel->continueBtn] { button->ContinueToMainMenu(); });
    next->gameObject().SetActive(false);

    // Runs when the title has landed. The buttons come first, so the way out does not depend on
    // there being a record for the graph or an experience bar.
    panel->endGameAnimator->onIntroEnd = [panel] {
        panel->DisableAnimator();
        panel->CreateGraph();
        if (panel->experience) panel->experience->IncreaseMatchExperience();
    };
    return panel;
}

void EndGamePanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EndGamePanel::Start() {
    if (!lblEndReason || !endGameAnimator) return;
    const PlayerData* hub = PlayerData::instance;
    if (hub && hub->tutorialNumber >= 0 && btnContinue && pnlEndGameButtons) {
        // A lesson has no tabs, so the continue button moves from 380 to the middle of the box.
        btnContinue->anchoredPosition.x = 0;
        GameObject::Destroy(pnlEndGameButtons);
        // downBar and tabGlow are children of the destroyed object, so all three pointers go
        // together. DisableAnimator and MoveTabGlow take null as the sign that there are no tabs.
        pnlEndGameButtons = nullptr;
        downBar = nullptr;
        tabGlow = nullptr;
    }
    if (PlayerData::OnRecordMatch()) {
        const MatchRecorderManager* recorder = MatchRecorderManager::INS;
        if (!recorder || !recorder->record) return;
        // The title comes from the recorded end reason and winner, since a replay has no live
        // result of its own.
        std::optional<ResultTitle> title =
            ReplayResultTitle(recorder->record->endReason, recorder->GetMatchWinner());
        if (!title) return;
        if (title->removeRating && rankedPoints) GameObject::Destroy(rankedPoints);
        lblEndReason->AssignText(title->text);
        endGameAnimator->SetTrigger(title->trigger);
        return;
    }
    // Without a GameManager the match is treated as a draw, so the title and the intro still have
    // something to show.
    const GameResults result = GameManager::instance ? GameManager::instance->gameResult : GameResults::Draw;
    const ResultTitle title = LiveResultTitle(result);
    // Both pointers are cleared because ratingText sits on the removed object; ShowServerAnswer
    // would otherwise write to it.
    if (title.removeRating && rankedPoints) {
        GameObject::Destroy(rankedPoints);
        rankedPoints = nullptr;
        ratingText = nullptr;
    }
    lblEndReason->AssignText(title.text);
    endGameAnimator->SetTrigger(title.trigger);
    Debug::Log("End panel: " + title.text);
}

// Fills in what Create left blank in a lesson. It works once: it returns while levelBefore is
// still negative, and the first booked answer clears the flag, so the experience is not added
// again by later calls.
void EndGamePanel::ShowServerAnswer() {
    const PlayerData* hub = PlayerData::instance;
    if (!awaitingServerAnswer || !hub || hub->currentMatch.levelBefore < 0) return;
    awaitingServerAnswer = false;
    if (gainsText) gainsText->SetPlainText(GainsLine(*hub));
    // The rating may have been removed by Start, while the gains line stays in any case.
    if (ratingText && rankedPoints) ratingText->SetPlainText(RatingLine(hub->currentMatch.mmrGained));
    // The bar gets the gain as a separate amount because it was set up before the server's answer
    // was known.
    if (experience) experience->AddGain(hub->currentMatch.experienceGained);
    Debug::Log("End panel: the server booked experience +" +
               std::to_string(hub->currentMatch.experienceGained) + ", credits +" +
               std::to_string(hub->currentMatch.currencyGained));
}

void EndGamePanel::CreateGraph() {
    const MatchRecorderManager* recorder = MatchRecorderManager::INS;
    // A match without a record, such as a lesson, leaves the graph empty. Both players' data are
    // needed, since the two curves are drawn together.
    if (!graph || !recorder || !recorder->record) return;
    const RecordDataContainer& record = *recorder->record;
    if (!record.LocalPlayerData || !record.OpponentPlayerData) return;
    auto withStart = [](const RecordPlayerData& player) {
        // Each curve starts from 0 before the first round: recorded scores of 12 and 30 become 0,
        // 12, 30. A player without a score list gets just the single 0.
        std::vector<int> scores{0};
        if (player.scorePerRound)
            scores.insert(scores.end(), player.scorePerRound->begin(), player.scorePerRound->end());
        return scores;
    };
    graph->CreateGraph(withStart(*record.LocalPlayerData), withStart(*record.OpponentPlayerData), record,
                       false);
}

// Ends the intro and opens the panel for use. In a lesson the tab parts are null, so only the
// continue button appears and nothing pulses.
void EndGamePanel::DisableAnimator() {
    if (endGameAnimator) endGameAnimator->SetEnabled(false);
    if (downBar) downBar->SetActive(true);
    if (btnContinue) btnContinue->gameObject().SetActive(true);
    MoveTabGlow(0);
    Debug::Log("End panel: continue shown");
    pulsing_ = tabGlow != nullptr;
    // The pulse is counted from this moment, so the glow starts at full brightness.
    pulseStart_ = Time::unscaledTime();
}

void EndGamePanel::MoveTabGlow(int index) {
    // The index counts the children of downBar, which holds nothing but the tabs; another child
    // placed before them would shift the glow to the wrong one.
    if (!tabGlow || !downBar || index < 0 || static_cast<size_t>(index) >= downBar->children().size()) return;
    RectTransform* tab = RectTransform::Of(downBar->children()[static_cast<size_t>(index)].get());
    RectTransform* glow = tabGlow;
    // A rim around the tab: the highlight lies under it.
    const Vector2 fromSize = glow->sizeDelta,
                  toSize{tab->sizeDelta.x + kGlowRim, tab->sizeDelta.y + kGlowRim};
    const Vector2 fromAt = glow->anchoredPosition, toAt = tab->anchoredPosition;
    // The tween runs from 0 to 1 and drives size and position together: halfway from the tab at
    // -110 to the one at 110 the glow is at 0.
    Tweens::Value(&glow->gameObject(), 0, 1, kGlowSeconds, [glow, fromSize, toSize, fromAt, toAt](float t) {
        glow->sizeDelta = {fromSize.x + (toSize.x - fromSize.x) * t,
                           fromSize.y + (toSize.y - fromSize.y) * t};
        glow->anchoredPosition = {fromAt.x + (toAt.x - fromAt.x) * t, fromAt.y + (toAt.y - fromAt.y) * t};
    }).SetEase(Ease::InOutSine);
}

void EndGamePanel::ShowTab(int index) {
    // An index without a page changes nothing, not even shownTab.
    if (index < 0 || static_cast<size_t>(index) >= pages.size()) return;
    Debug::Log("End panel: tab " + std::to_string(index));
    shownTab = index;
    // Sets all pages in one pass, so exactly one is active afterwards; choosing the tab already
    // shown is harmless.
    for (size_t i = 0; i < pages.size(); ++i) pages[i]->SetActive(static_cast<int>(i) == index);
    MoveTabGlow(index);
}

void EndGamePanel::Update() {
    if (!pulsing_ || !tabGlow) return;
    // 1 down to 0.2 and back, 2.5 seconds each way.
    const double phase = std::fmod(Time::unscaledTime() - pulseStart_, 2.0 * kPulseSeconds);
    const float x =
        static_cast<float>(phase < kPulseSeconds ? phase / kPulseSeconds : 2 - phase / kPulseSeconds);
    // Only the alpha changes, so the glow keeps its colour. An x of 0.5 eases to 0.5 and gives an
    // alpha of 0.6; an x of 1 gives the lowest value, 0.2.
    if (auto* image = tabGlow->gameObject().GetComponent<Image>())
        image->color.a = 1 + (0.2f - 1) * Easing::Evaluate(Ease::InOutSine, x);
}

void EndGamePanel::HideBackGround() {
    if (!imgBackGround) return;
    // Keeps the whole colour, alpha included, because ShowBackGround puts it back as it was.
    backGroundColor = imgBackGround->color;
    if (imgBackGround->color.a > 0) imgBackGround->color.a = 0;
}

void EndGamePanel::ShowBackGround() {
    // Acts only on a backdrop whose alpha is exactly 0, so a call without a hide before it leaves
    // a visible backdrop alone.
    if (imgBackGround && imgBackGround->color.a == 0) imgBackGround->color = backGroundColor;
}

}  // namespace kyx
