/*
 * Keeps the paged list of one profile's recorded matches and opens single records from it. Request
 * asks the record store for a page, LoadMatchData turns the JSON answer into entries and passes
 * them to addEntry, and LoadMoreRecords asks for the page below the smallest id listed. Opening
 * one goes through LoadMatchOverview, which finds its id in recordsToLoad, to
 * LoadRecordAndSetWindowGraph, which decodes the download into loadedRecord and calls
 * showOverview. A fresh list needs Clear before Request, because the paging state and the run
 * number are shared by the pages of one list.
 */
#include "src/community/MatchHistorySection.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/community/ProfileSection.h"
#include "src/recording/MatchRecorder.h"
#include "src/recording/RecordBinary.h"
#include "src/services/JsonHelper.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

constexpr int kPageSize = 20;
// The list grows a page at a time as it is scrolled; the backend lists at most this many.
constexpr size_t kListedRecords = 100;

// Mirrors a result for the other side and keeps how the match ended: TimeVictory becomes
// TimeDefeat, not plain Defeat. A value outside the six listed comes out as Draw.
GameResults TurnedRoundResult(GameResults result) {
    switch (result) {
        case GameResults::Victory:
            return GameResults::Defeat;
        case GameResults::Defeat:
            return GameResults::Victory;
        case GameResults::TimeVictory:
            return GameResults::TimeDefeat;
        case GameResults::TimeDefeat:
            return GameResults::TimeVictory;
        case GameResults::SurrenderVictory:
            return GameResults::SurrenderDefeat;
        case GameResults::SurrenderDefeat:
            return GameResults::SurrenderVictory;
        default:
            return GameResults::Draw;
    }
}

// Asked only when the entry is not won, so the victory values have no key here and fall to the
// empty default.
std::string LostResultKey(GameResults result) {
    switch (result) {
        case GameResults::Defeat:
            return "loc_txt_matchhistory_result2";
        case GameResults::Draw:
            return "loc_txt_matchhistory_result3";
        case GameResults::TimeDefeat:
            return "loc_txt_matchhistory_result6";
        case GameResults::SurrenderDefeat:
            return "loc_txt_matchhistory_result4";
        default:
            return {};
    }
}

std::string MatchTypeKey(TypeOfMatch type) {
    switch (type) {
        case TypeOfMatch::casual:
            return "loc_txt_matchhistory_matchtype4";
        case TypeOfMatch::ranked:
            return "loc_txt_matchhistory_matchtype1";
        case TypeOfMatch::friendMatch:
            return "loc_txt_matchhistory_matchtype3";
        case TypeOfMatch::AI:
            return "loc_txt_matchhistory_matchtype2";
        default:
            return {};
    }
}

// Rounds of 12 and 7 give 0, 12, 7. A missing player or a missing score list still gives the
// single 0, so the result is never empty.
std::vector<int> ScoresWithAZeroInFront(const std::optional<RecordPlayerData>& player) {
    std::vector<int> scores{0};
    if (player && player->scorePerRound)
        scores.insert(scores.end(), player->scorePerRound->begin(), player->scorePerRound->end());
    return scores;
}

}  // namespace

// The swaps and the winner flag have to change together, or points would stand beside the wrong
// name. A winner value other than 1 turns into 1, so a draw with flag 0 comes out flagged as won;
// MatchHistoryEntryOf therefore checks the result for Draw too.
RecordMetadata TurnedRound(const RecordMetadata& m) {
    RecordMetadata turned = m;
    std::swap(turned.first_player, turned.second_player);
    std::swap(turned.faction_number_fp, turned.faction_number_sp);
    std::swap(turned.points_fp, turned.points_sp);
    turned.winner = m.winner != 1 ? 1 : 0;
    turned.game_number = TurnedRoundResult(m.game_number);
    return turned;
}

std::string MonthName(int month) {
    static constexpr const char* kMonths[12] = {
        "loc_txt_matchhistory_date1",  "loc_txt_matchhistory_date2",  "loc_txt_matchhistory_date3",
        "loc_txt_matchhistory_date4",  "loc_txt_matchhistory_date5",  "loc_txt_matchhistory_date6",
        "loc_txt_matchhistory_date7",  "loc_txt_matchhistory_date8",  "loc_txt_matchhistory_date9",
        "loc_txt_matchhistory_date10", "loc_txt_matchhistory_date11", "loc_txt_matchhistory_date12"};
    // Checked before the subtraction below: 1 reads slot 0 and 12 reads slot 11.
    if (month < 1 || month > 12) return {};
    return Localized(kMonths[month - 1]);
}

MatchHistoryEntry MatchHistoryEntryOf(const RecordMetadata& metadata, int index, const std::string& viewer) {
    MatchHistoryEntry entry;
    entry.index = index;
    // Always against the logged-in player, also on another player's profile.
    entry.seen = metadata.first_player == viewer ? metadata : TurnedRound(metadata);
    const RecordMetadata& m = entry.seen;
    entry.won = m.winner == 1 && m.game_number != GameResults::Draw;
    entry.resultKey = entry.won ? "loc_txt_matchhistory_result1" : LostResultKey(m.game_number);
    entry.matchTypeKey = MatchTypeKey(m.game_type_number);
    char duration[16];
    // Minutes are not carried into hours: 754 seconds give 12:34 and 3725 give 62:05.
    std::snprintf(duration, sizeof duration, "%02d:%02d", m.game_time / 60, m.game_time % 60);
    entry.duration = duration;
    if (auto name = RecordFileNameData::Parse(m.record_name))
        entry.dateText =
            std::to_string(name->day) + " " + MonthName(name->month) + " " + std::to_string(name->year);
    return entry;
}

// Looks the store up on first use and keeps it, so one assigned beforehand is used as it is. The
// result can be null, which the callers check.
MatchRecorder* MatchHistorySection::Store() {
    if (!matchRecorder) matchRecorder = MatchRecorder::INS();
    return matchRecorder;
}

void MatchHistorySection::Clear() {
    entries.clear();
    recordsToLoad.clear();
    // Makes the answer to a page still under way stale, since its callback holds the old number.
    // The dropped answer returns before it resets pageAsked_, so that is done here; otherwise
    // LoadMoreRecords would stay blocked.
    ++listRun_;
    pageAsked_ = false;
    lastPageFull_ = false;
    oldestListed_ = 0;
    if (clearEntries) clearEntries();
}

void MatchHistorySection::Request(int olderThan) {
    if (RecordsToLoadNumber <= 0) RecordsToLoadNumber = kPageSize;
    MatchRecorder* store = Store();
    if (!store) return Debug::LogWarning("No record store for the match history");
    // Set before the call, so that scrolling while the page is under way does not ask for it
    // again.
    pageAsked_ = true;
    store->RequestRecordMetaData(
        ProfileSection::loadedProfileUserName, RecordsToLoadNumber,
        [this, run = listRun_](std::string text) {
            if (run != listRun_) return;  // a page of the list as it was before a reload
            pageAsked_ = false;
            LoadMatchData(text);
        },
        olderThan);
}

void MatchHistorySection::LoadMatchHistoryData() {
    Clear();
    if (showList) showList();
    Request();
}

void MatchHistorySection::LoadMoreRecords(float scrollPosition) {
    // oldestListed_ stays 0 until a record with a positive id is listed; asking with 0 would
    // request the first page again.
    if (scrollPosition > 0.5f || pageAsked_ || !lastPageFull_ || oldestListed_ <= 0) return;
    Request(oldestListed_);
}

// Does not call showList, so an open overview stays in front while the list behind it is refilled.
void MatchHistorySection::ReloadRecordsPanels() {
    Clear();
    Request();
}

void MatchHistorySection::LoadMatchData(const std::string& text) {
    MatchRecorder* store = Store();
    // Empty text: the request failed, and the record store has told the player.
    if (!store || text.empty()) return;
    store->EnableLoadingScreen("loc_txt_recordmanagment_gathering");
    // One answer is one page; the list as a whole stays within what the backend lists.
    const size_t room = kListedRecords - std::min(kListedRecords, entries.size());
    const size_t page = static_cast<size_t>(RecordsToLoadNumber > 0 ? RecordsToLoadNumber : kPageSize);
    // With 90 entries listed and pages of 20, room is 10 and so is the limit passed here; at 100
    // entries it is 0. The min inside room keeps the unsigned subtraction from wrapping round.
    const auto list = JsonHelper::getJsonArray<nlohmann::json>(text, std::min(room, page), "Match history");
    if (!list) {
        store->DisableLoadingScreen();
        KyxAlertManager::CreateErrorAlert(
            BackendRequests::CouldNotLoad("loc_txt_recordmanagment_listerror", AnswerFault::unreadable));
        return;
    }
    const PlayerData* hub = PlayerData::instance;
    const std::string viewer = hub ? hub->localPlayer.playerName : std::string();
    // Counts the elements before unreadable ones are left out, so one bad record does not end the
    // paging.
    lastPageFull_ = static_cast<int>(list->size()) >= RecordsToLoadNumber;
    for (const nlohmann::json& element : *list) {
        auto metadata = RecordMetadata::FromJson(element.dump());
        if (!metadata) {
            Debug::LogWarning("A record of the list could not be read; left out");
            continue;
        }
        // Outdated records count here as well, since they are part of the page. Ids 40, 38, 39
        // leave 38.
        if (metadata->id > 0 && (oldestListed_ <= 0 || metadata->id < oldestListed_))
            oldestListed_ = metadata->id;
        int index = -2;
        // Only records of the current version get a slot, so index counts openable records and not
        // rows: an outdated row followed by a current one gives -2 and 0.
        if (metadata->record_version == kRecordVersion) {
            index = static_cast<int>(recordsToLoad.size());
            recordsToLoad.push_back(metadata->id);
        }
        entries.push_back(MatchHistoryEntryOf(*metadata, index, viewer));
        // The reference holds only during the call, because a later push_back may move the
        // entries.
        if (addEntry) addEntry(entries.back());
    }
    store->DisableLoadingScreen();
}

void MatchHistorySection::LoadMatchOverview(int indexToLoad) {
    // Also turns away the -2 of an outdated record.
    if (indexToLoad < 0 || indexToLoad >= static_cast<int>(recordsToLoad.size())) return;
    MatchRecorder* store = Store();
    if (!store) return;
    const int id = recordsToLoad[static_cast<size_t>(indexToLoad)];
    Debug::Log("Record ID: " + std::to_string(id));
    store->RequestRecordData(id, [this, id](std::string text) {
        // The body can run to many kilobytes: its size and id say enough in a log.
        Debug::Log("Record Encoded Data: " + std::to_string(text.size()) + " characters of record " +
                   std::to_string(id));
        LoadRecordAndSetWindowGraph(text);
    });
}

// Common end of the failed steps below, which have the loading screen up when they call it.
void MatchHistorySection::Refused(const std::string& text) {
    KyxAlertManager::CreateErrorAlert(text);
    if (MatchRecorder* store = Store()) store->DisableLoadingScreen();
}

void MatchHistorySection::LoadRecordAndSetWindowGraph(const std::string& base64Text) {
    MatchRecorder* store = Store();
    // Empty text: the download failed, and the record store has told the player.
    if (!store || base64Text.empty()) return;
    store->EnableLoadingScreen("loc_txt_recordmanagment_loading");
    std::optional<std::string> body = BodyFromUploadText(base64Text);
    if (!body) return Refused(Localized("loc_txt_recordmanagment_decordeerror") + ":\n" + "not Base64 text");
    // The single byte 0xFF is what the host uploads for a record it could not write.
    if (body->empty() || static_cast<unsigned char>(body->front()) == 0xFF)
        return Refused(Localized("loc_txt_recordmanagment_notwritten"));
    try {
        // Assigned only once the body has been read: when reading throws, the record opened before
        // stays in place.
        loadedRecord = ReadRecordBody(*body);
    } catch (const RecordFormatError& e) {
        return Refused(Localized("loc_txt_recordmanagment_readerror") + ":\n" + e.what());
    }
    store->EnableLoadingScreen("loc_txt_recordmanagment_settingup");
    const std::vector<int> local = ScoresWithAZeroInFront(loadedRecord->LocalPlayerData);
    const std::vector<int> opponent = ScoresWithAZeroInFront(loadedRecord->OpponentPlayerData);
    store->DisableLoadingScreen();
    if (showOverview) showOverview(*loadedRecord, local, opponent);
}

}  // namespace kyx
