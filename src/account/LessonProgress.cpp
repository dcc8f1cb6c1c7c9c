/*
 * Reports lesson progress to the backend and mirrors it in PlayerData. Save starts up to two
 * independent requests as sequences on a LessonProgress component, which it adds to the network
 * link's object when there is none. Each sequence changes the local record only after its request
 * has succeeded.
 */
#include "src/account/LessonProgress.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "src/account/BackendRequests.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"

namespace kyx {

void LessonProgress::Save(int lesson, bool finishesCourse) {
    PlayerData* hub = PlayerData::instance;
    NetworkManager* link = NetworkManager::instance;
    if (!hub || !link || lesson < 0) return;
    LessonProgress* progress = link->gameObject().GetComponent<LessonProgress>();
    if (!progress) progress = link->gameObject().AddComponent<LessonProgress>();
    const std::string& player = hub->localPlayer.playerName;
    // Only the lesson that is next in line moves the course on: with next_tutorial 3, finishing
    // lesson 3 sends 4, while replaying lesson 1 sends nothing.
    if (hub->localPlayer.next_tutorial == lesson)
        progress->StartSequence(progress->SetNextLesson(player, hub->localPlayer.next_tutorial + 1));
    if (finishesCourse) progress->StartSequence(progress->SetCourseCompleted(player));
}

Sequence LessonProgress::SetNextLesson(std::string player, int next) {
    auto request =
        WebRequest::PostRaw(BackendRequests::Url("set_next_tutorial/", player) + "/" + std::to_string(next),
                            "POST", "text/plain");
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Lesson progress", true)) co_return;
    // The instance is looked up again because it may have changed while the request was under way.
    // After a failure next_tutorial keeps its value, so finishing the same lesson again repeats
    // the request.
    if (PlayerData* hub = PlayerData::instance) {
        hub->localPlayer.next_tutorial = next;
        Debug::Log("Next lesson: " + std::to_string(next));
    }
}

Sequence LessonProgress::SetCourseCompleted(std::string player) {
    auto request =
        WebRequest::PostRaw(BackendRequests::Url("tutorial_completed/", player) + "/1", "POST", "text/plain");
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Lesson course completion", true)) co_return;
    if (PlayerData* hub = PlayerData::instance) hub->localPlayer.tutorial_completed = true;
}

}  // namespace kyx
