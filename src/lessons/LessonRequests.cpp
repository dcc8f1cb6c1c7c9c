/*
 * Sends the lesson calls to the backend as coroutines of one shape: build the address, wait for
 * the answer, let BackendRequests::Failed judge it, then store or hand over the result.
 * SaveLessonResult chains two of them, and a starter deck answer passes through ReadStarterDeck
 * and StarterDeckIds. Several sequences hold a reference to the player data across the wait, so
 * that object must outlive them.
 */
#include "src/lessons/LessonRequests.h"

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/services/JsonHelper.h"
#include "src/services/JsonRecord.h"

namespace kyx {

KYX_JSON_RECORD(startingDeck, id, faction, actions, neutrals, epics, legendaries)

namespace {

std::shared_ptr<WebRequest> PostText(std::string url, std::string body) {
    // Logged first, because url is moved from in the next statement.
    Debug::Log("URL: " + url);
    return WebRequest::PostRaw(std::move(url), std::move(body), "text/plain");
}

// An empty callback is allowed; SaveLessonResult passes none.
void Report(const LessonRequests::Done& done, bool succeeded) {
    if (done) done(succeeded);
}

}  // namespace

Sequence LessonRequests::SaveNextTutorial(PlayerData& hub, Done done) {
    // Fixed before the wait, so the number sent and the number stored agree: from 2, the address
    // ends in /3 and 3 is stored.
    const int next = hub.localPlayer.next_tutorial + 1;
    auto request = PostText(
        BackendRequests::Url("set_next_tutorial/", hub.localPlayer.playerName) + "/" + std::to_string(next),
        "POST");
    co_await request->Send();
    const bool failed = BackendRequests::Failed(*request, "Lesson progress", true);
    if (!failed) hub.localPlayer.next_tutorial = next;
    Report(done, !failed);
}

Sequence LessonRequests::SaveTutorialCompleted(PlayerData& hub, Done done) {
    auto request =
        PostText(BackendRequests::Url("tutorial_completed/", hub.localPlayer.playerName) + "/1", "POST");
    co_await request->Send();
    const bool failed = BackendRequests::Failed(*request, "Tutorial completion", true);
    if (!failed) hub.localPlayer.tutorial_completed = true;
    Report(done, !failed);
}

Sequence LessonRequests::SaveLessonResult(PlayerData& hub, int lessonNumber, bool finishTutorial) {
    // Replaying lesson 2 while next_tutorial is 4 sends nothing here. The completion below depends
    // only on finishTutorial, so it is sent even when the first save was skipped or failed.
    if (hub.localPlayer.next_tutorial == lessonNumber) co_await SaveNextTutorial(hub);
    if (finishTutorial) co_await SaveTutorialCompleted(hub);
}

Sequence LessonRequests::SaveTutorialFlag(PlayerData& hub, bool advanced, Done done) {
    auto request = PostText(BackendRequests::Url("users/", hub.localPlayer.playerName) +
                                (advanced ? "/advanced_tutorial_completed/1" : "/basic_tutorial_completed/1"),
                            "1");
    co_await request->Send();
    const bool failed = BackendRequests::Failed(*request, "Tutorial flag", true);
    // Success is only logged and reported; no field of hub changes here.
    if (!failed) Debug::Log(advanced ? "TUTORIAL AVANZADO COMPLETADO" : "TUTORIAL BASICO COMPLETADO");
    Report(done, !failed);
}

Sequence LessonRequests::GetStarterDeck(std::string faction,
                                        std::function<void(std::vector<std::string>)> done) {
    auto request = WebRequest::Get(BackendRequests::Url("get_starter_deck/", faction));
    co_await request->Send();
    // Stays empty on a failure, and done is still called with it.
    std::vector<std::string> ids;
    if (!BackendRequests::Failed(*request, "Starter deck " + faction, true)) {
        // A one-element array; anything else is logged and leaves the faction without cards.
        if (auto read = ReadStarterDeck(request->text()))
            ids = std::move(*read);
        else
            Debug::LogError("Starter deck " + faction + ": the answer holds no deck");
    }
    if (done) done(std::move(ids));
}

Sequence LessonRequests::UnlockStarterDeck(PlayerData& hub, std::string faction, Done done) {
    // The faction is percent-encoded in the path but sent as it is in the body.
    auto request = PostText(BackendRequests::Url("unlock_starter_deck/", hub.localPlayer.playerName) + "/" +
                                PercentEncodePathSegment(faction),
                            faction);
    co_await request->Send();
    Report(done, !BackendRequests::Failed(*request, "Starter deck unlock", true));
}

std::optional<std::vector<std::string>> LessonRequests::ReadStarterDeck(std::string_view answer) {
    auto records = JsonHelper::getJsonArray<startingDeck>(answer);
    // Of several records only the first is used.
    if (!records || records->empty()) return std::nullopt;
    return StarterDeckIds(records->front());
}

std::vector<std::string> LessonRequests::StarterDeckIds(const startingDeck& deck) {
    std::vector<std::string> ids;
    // This order decides the result: legendaries "7" and actions "1,,2" give 7, 1, 2, as empty
    // pieces are dropped.
    for (const std::string* list : {&deck.legendaries, &deck.epics, &deck.neutrals, &deck.actions})
        for (std::string& id : SplitList(*list, ','))
            if (!id.empty()) ids.push_back(std::move(id));
    return ids;
}

}  // namespace kyx
