#pragma once
// The match history of the player whose profile is shown: one entry per record of the backend's
// list, seen from the logged-in player's side, and the overview of a downloaded record (both
// players' per-round scores for the score graph, the decks). Network work and the loading overlay
// are the record store's; the screen's objects come in through the callbacks.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "src/recording/RecordFiles.h"
#include "src/recording/RecordModel.h"

namespace kyx {

class MatchRecorder;

// The summary with both sides exchanged, the winner flag and the result turned round.
RecordMetadata TurnedRound(const RecordMetadata& metadata);

// What one entry of the list shows.
struct MatchHistoryEntry {
    RecordMetadata seen;  // turned round unless the viewer played first
    int index = -2;       // into recordsToLoad; -2 an outdated record, which cannot be opened
    bool won = false;
    std::string resultKey;  // empty: the template's text stays
    std::string matchTypeKey;
    std::string duration;  // "mm:ss"
    std::string dateText;  // day, month name, year
};
// viewer: the logged-in player's name, compared with the summary's first player.
MatchHistoryEntry MatchHistoryEntryOf(const RecordMetadata& metadata, int index, const std::string& viewer);
// The localised month name; empty for a number outside 1 to 12.
std::string MonthName(int month);

class MatchHistorySection : public Component {
  public:
    MatchRecorder* matchRecorder = nullptr;
    std::vector<int> recordsToLoad;
    std::optional<RecordDataContainer> loadedRecord;
    int RecordsToLoadNumber = 0;
    std::vector<MatchHistoryEntry> entries;

    // The screen: an entry is added, the list is cleared, the list comes in front of the overview,
    // the overview opens with the two score lists (a 0 in front of each) and the record for the graph.
    std::function<void(const MatchHistoryEntry&)> addEntry;
    std::function<void()> clearEntries, showList;
    std::function<void(const RecordDataContainer&, const std::vector<int>&, const std::vector<int>&)>
        showOverview;

    void LoadMatchHistoryData();
    // scrollPosition: 1 at the top, 0 at the bottom; from halfway down, the page of records older
    // than those listed, once the one asked before has come and while the last was a full page.
    void LoadMoreRecords(float scrollPosition);
    void ReloadRecordsPanels();
    void LoadMatchData(const std::string& metaDataText);
    void LoadMatchOverview(int indexToLoad);
    void LoadRecordAndSetWindowGraph(const std::string& base64Text);

  private:
    MatchRecorder* Store();
    // olderThan > 0: the page after the records listed.
    void Request(int olderThan = 0);
    void Clear();
    // The list's pages: an answer to a request made before the list was last cleared is dropped.
    int listRun_ = 0;
    bool pageAsked_ = false;
    bool lastPageFull_ = false;
    int oldestListed_ = 0;  // the smallest backend id listed
    void Refused(const std::string& text);
};

}  // namespace kyx
