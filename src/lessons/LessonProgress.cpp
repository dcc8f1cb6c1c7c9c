/*
 * Turns the end of a lesson into a save sequence that runs on the network manager's object, adding
 * the component there on first use.
 */
#include "src/lessons/LessonProgress.h"

#include "src/lessons/LessonRequests.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"

namespace kyx {

void LessonProgress::Save(int lesson, bool finishesCourse) {
    PlayerData* hub = PlayerData::instance;
    NetworkManager* link = NetworkManager::instance;
    // Lesson 0 passes this test; only negative numbers are dropped.
    if (!hub || !link || lesson < 0) return;
    LessonProgress* progress = link->gameObject().GetComponent<LessonProgress>();
    if (!progress) progress = link->gameObject().AddComponent<LessonProgress>();
    progress->StartSequence(LessonRequests::SaveLessonResult(*hub, lesson, finishesCourse));
}

}  // namespace kyx
