#pragma once
// Test hooks of the match: what the card objects and the turn and end-of-match actions asked of
// presentation, the recorder and the rest of the client, in order. They keep the states the
// match reads back, so a match runs with them as with the defaults.
#include <string>
#include <utility>
#include <vector>

#include "src/actions/EndMatchActions.h"
#include "src/actions/TurnActionHooks.h"
#include "src/match/CardHooks.h"
#include "src/match/FactionHooks.h"

namespace kyx::test {

struct RecordingCardHooks : CardHooks {
    std::vector<int> lit, hovered;
    std::vector<std::string> stats;
    std::vector<std::pair<std::string, int>> moves;
    std::vector<std::pair<CardColors, int>> markers;
    int movementsChanged = 0;
    bool pc = true;

    bool IsPC() const override { return pc; }
    bool RecorderExists() const override { return true; }
    void ShowAreaParticles(int row) override { lit.push_back(row); }
    void ShowAreaHover(int row) override { hovered.push_back(row); }
    // Kept here and passed on to the match's recorder, when one is installed.
    void RecordCommMove(const std::string& id, int row) override {
        moves.emplace_back(id, row);
        CardHooks::RecordCommMove(id, row);
    }
    void IncrementMatchStat(const std::string& stat, bool local) override {
        stats.push_back(stat + (local ? ":local" : ":opp"));
        CardHooks::IncrementMatchStat(stat, local);
    }
    void ChangeRemainingMovements(int delta) override { movementsChanged += delta; }
    void CreateNextMovementUI(CardColors color, int count) override { markers.emplace_back(color, count); }
};

// The local in-match messages by key; everything else as the defaults.
struct RecordingFactionHooks : FactionHooks {
    std::vector<std::string> messages;
    void ShowLocalMessage(const std::string& key) override { messages.push_back(key); }
};

struct RecordingTurnHooks : TurnActionHooks {
    std::vector<std::string> achievements;  // "trigger:amount"
    std::vector<std::string> analytics;     // event names
    std::vector<std::string> presented;     // result names of the end presentation
    std::vector<std::string> calls;         // everything else of interest
    bool opponentReady = true;
    bool lessonPlaying = false;
    bool evenRounds = true;
    bool readySent = false;

    void UpdateAchievement(const std::string& trigger, int amount) override {
        achievements.push_back(trigger + ":" + std::to_string(amount));
    }
    void AnalyticsEvent(const std::string& name, const AnalyticsData&) override { analytics.push_back(name); }
    void StartEndGamePresentation(GameResults r) override { presented.emplace_back(GameResultName(r)); }
    void MoveRoundIndicatorsToGameEnd() override { calls.push_back("indicators"); }
    void OpenTurnOrderPicker() override { calls.push_back("picker open"); }
    void CloseTurnOrderPicker() override { calls.push_back("picker closed"); }
    void SendReady() override {
        readySent = true;
        calls.push_back("ready");
    }
    bool OpponentReady() const override { return opponentReady; }
    void RequestRating() override { calls.push_back("rating"); }
    bool LessonPlaying() const override { return lessonPlaying || TurnActionHooks::LessonPlaying(); }
    bool LessonEvenRounds() const override { return evenRounds && TurnActionHooks::LessonEvenRounds(); }
    void SaveLessonProgress() override { calls.push_back("lesson saved"); }
    void CreateLessonEndScreen() override { calls.push_back("lesson end screen"); }
};

}  // namespace kyx::test
