/*
 * Records what the turn code asks of its surroundings and answers its questions from plain fields,
 * so a test sets the answers beforehand and reads the requests afterwards. Nothing is carried out:
 * the void hooks append a text to a vector and the bool hooks return a field. Order is kept inside
 * a vector but not between two of them.
 */
#pragma once
// Test hooks of the turn and end-of-match actions: what they reported, in order.

#include <string>
#include <vector>

#include "src/actions/EndMatchActions.h"
#include "src/actions/TurnActionHooks.h"

struct RecordingTurnHooks : TurnActionHooks {
    std::vector<std::string> achievements;  // "trigger:amount"
    std::vector<std::string> analytics;     // event names
    std::vector<std::string> presented;     // result names of the end presentation
    std::vector<std::string> calls;         // everything else of interest
    bool opponentReady = true;
    bool lessonPlaying = false;
    bool evenRounds = true;
    // Stays true once SendReady has run, even if a test clears calls.
    bool readySent = false;

    void UpdateAchievement(const std::string& trigger, int amount) override {
        // An amount of 2 for a trigger named win reads win:2.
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
    void SendTimerOrder(LocalTimerOrder order) override {
        // The order is written as its enum number, not its name.
        calls.push_back("timer " + std::to_string(int(order)));
    }
    void RequestRating() override { calls.push_back("rating"); }
    bool LessonPlaying() const override { return lessonPlaying; }
    bool LessonEvenRounds() const override { return evenRounds; }
    void SaveLessonProgress() override { calls.push_back("lesson saved"); }
    void CreateLessonEndScreen() override { calls.push_back("lesson end screen"); }
};
