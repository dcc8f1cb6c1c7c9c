/*
 * Fills the end panel's statistic and result labels from the match record. Counters and step
 * counts are appended to captions that already stand in the labels, so each append relies on a
 * caption that doesn't hold its value yet. The result label is assigned whole instead, and is
 * refreshed through the match it registers with. Where the recorder or a label is missing, the
 * statistic lines keep their bare captions.
 */
#include "src/presentation/endgame/EndGameStats.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "src/account/PlayerData.h"
#include "src/match/GameManager.h"
#include "src/presentation/endgame/EndGameTexts.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

std::array<std::vector<int>, 2> CountActions(const std::vector<RecordMatchAction>& steps,
                                             const std::vector<RecordActionType>& kinds) {
    // Both lists get a zero for each kind up front, so a record without steps still gives full
    // lists that can be indexed like kinds.
    std::array<std::vector<int>, 2> counts{std::vector<int>(kinds.size(), 0),
                                           std::vector<int>(kinds.size(), 0)};
    for (const RecordMatchAction& step : steps) {
        // The turn minus one becomes the index below, so anything but 1 or 2 has to be dropped
        // here.
        if (step.playerTurn != 1 && step.playerTurn != 2) continue;
        // Finds the first match only: a kind listed twice is counted at its first place and stays
        // 0 at the second.
        auto at = std::find(kinds.begin(), kinds.end(), step.action);
        if (at != kinds.end())
            ++counts[static_cast<size_t>(step.playerTurn - 1)][static_cast<size_t>(at - kinds.begin())];
    }
    return counts;
}

void EndGameStatText::Awake() {
    if (!lblText) lblText = gameObject().GetComponent<LocalizedText>();
}

void EndGameStatText::Subscribe() {
    if (lblText && subscriptions_.empty())
        subscriptions_.push_back(lblText->OnTextLocalized.AddListener([this] { Fill(); }));
}

void EndGameStatText::OnEnable() {
    Subscribe();
}

void EndGameStatText::OnDisable() {
    // The listener captures this, so it must not outlive the enabled time; clearing the ids lets
    // the next enable subscribe again.
    if (lblText)
        for (int id : subscriptions_) lblText->OnTextLocalized.RemoveListener(id);
    subscriptions_.clear();
}

// One subscription while enabled (a second one would append the value twice at each language
// load), and the line filled once at the start.
void EndGameStatText::Start() {
    Fill();
}

void EndGameStatText::Fill() {
    const MatchRecorderManager* recorder = MatchRecorderManager::INS;
    Text* text = lblText ? lblText->GetText() : nullptr;
    if (!recorder || !text) return;
    const MatchRecorderManager::StatTable* table = recorder->GetMatchStats(playerTurn);
    if (!table) return;
    // The statistic's enum value is also its index in the recorder's table.
    text->text += StatSuffix(statToGetData, (*table)[static_cast<size_t>(statToGetData)]);
}

void EndGameStats::Start() {
    const MatchRecorderManager* recorder = MatchRecorderManager::INS;
    if (!endGamePanel || dataToGet.empty() || !recorder || !recorder->record) return;
    const std::vector<RecordMatchAction>& steps =
        recorder->record->matchActions ? *recorder->record->matchActions : recorder->record->matchActionsList;
    const auto counts = CountActions(steps, dataToGet);
    for (size_t side = 0; side < 2; ++side) {
        EndGameStatsPanel* panel = side == 0 ? yourStatPanel : oppStatPanel;
        if (!panel) continue;
        // Stops at the shorter of labels and kinds; a count of 7 turns a caption into "caption:
        // 07".
        for (size_t i = 0; i < panel->dataText.size() && i < dataToGet.size(); ++i)
            if (Text* text = panel->dataText[i]) text->text += ": " + TwoDigits(counts[side][i]);
    }
}

void EndGameReasonText::Awake() {
    if (!lblEndReason) lblEndReason = gameObject().GetComponent<LocalizedText>();
    if (GameManager::instance) GameManager::instance->SetEndGameReasonText(this);
    UpdateText();
}

void EndGameReasonText::OnDestroy() {
    GameManager* match = GameManager::instance;
    // Unregisters only while the match still holds this label, so one registered later isn't
    // dropped.
    if (match && match->EndGameReasonText() == this) match->SetEndGameReasonText(nullptr);
}

void EndGameReasonText::UpdateText() {
    if (!lblEndReason) return;
    const GameManager* match = GameManager::instance;
    // Without a match the result counts as a victory.
    const GameResults result = match ? match->gameResult : GameResults::Victory;
    Debug::Log("Match result: " + std::to_string(static_cast<int>(result)));
    const MatchRecorderManager* recorder = MatchRecorderManager::INS;
    const std::string winner = recorder ? recorder->GetMatchWinner() : std::string();
    // No text means the label keeps what it shows.
    if (auto text = ResultLabelText(result, PlayerData::OnRecordMatch(), winner))
        lblEndReason->AssignText(*text);
}

}  // namespace kyx
