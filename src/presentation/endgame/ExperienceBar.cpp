#include "src/presentation/endgame/ExperienceBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/account/LevelingSystem.h"
#include "src/account/PlayerData.h"
#include "src/presentation/endgame/EndGameTexts.h"

namespace kyx {

namespace {

float Threshold(int level) {
    return static_cast<float>(LevelingSystem::GetExperienceToNextLevel(level));
}

}  // namespace

int LevelOfExperience(int experience, int ceiling) {
    int level = 0;
    while (level < ceiling && experience >= LevelingSystem::GetExperienceToNextLevel(level)) ++level;
    return level;
}

void ExperienceBarIncreaser::Begin(int startLevel, int experience, int gained) {
    begun_ = true;
    level = std::clamp(startLevel, 0, kTopLevel);
    levelUps = 0;
    // Level 0 begins at no experience at all, not at its own end.
    restateExperience = level > 0 ? Threshold(level - 1) : 0;
    experienceNeededToLevelUp = Threshold(level);
    currentExperience = static_cast<float>(experience);
    remainingExperience = static_cast<float>(std::max(gained, 0));
    const float span = experienceNeededToLevelUp - restateExperience;
    percentage = span > 0 ? (currentExperience - restateExperience) * 100 / span : 100;
    targetPercentage =
        span > 0 ? (currentExperience + remainingExperience - restateExperience) * 100 / span : 100;
    targetWitdh = maxWidth * targetPercentage / 100;
    Show();
}

void ExperienceBarIncreaser::AddGain(int gained) {
    // Not begun: its start reads the booked gain itself.
    if (!begun_ || gained <= 0) return;
    remainingExperience += static_cast<float>(gained);
    if (increaseAsked_) increasing = true;
}

void ExperienceBarIncreaser::Step() {
    if (remainingExperience > 0 && currentExperience < experienceNeededToLevelUp) {
        float step = std::floor(remainingExperience / 70 + 0.2f);
        step = std::clamp(step, 1.0f, std::max(1.0f, experienceNeededToLevelUp));
        // Never more than the match gave, and at the top level never past its end.
        step = std::min(step, remainingExperience);
        if (level + levelUps >= kTopLevel)
            step = std::min(step, experienceNeededToLevelUp - currentExperience);
        remainingExperience -= step;
        currentExperience += step;
        const float span = experienceNeededToLevelUp - restateExperience;
        percentage = span > 0 ? std::max(currentExperience - restateExperience, 1.0f) * 100 / span : 100;
        Show();
    }
    if (std::floor(currentExperience) >= std::floor(experienceNeededToLevelUp)) LevelUp();
}

void ExperienceBarIncreaser::LevelUp() {
    if (level + levelUps >= kTopLevel) return;
    ++levelUps;
    restateExperience = experienceNeededToLevelUp;
    experienceNeededToLevelUp = Threshold(level + levelUps);
    percentage = 0;
    Debug::Log("Experience needed: " + std::to_string(static_cast<int>(experienceNeededToLevelUp)));
    Show();
    if (levelUpCanvas) levelUpCanvas(level + levelUps);
}

float ExperienceBarIncreaser::Width() const {
    // A step may pass the level's end before the level-up empties the bar: it stays in its frame.
    return std::clamp(maxWidth * percentage / 100, 0.0f, maxWidth);
}

void ExperienceBarIncreaser::Show() {
    if (experienceBar) experienceBar->sizeDelta.x = Width();
    if (experienceTXT)
        experienceTXT->SetPlainText(std::to_string(static_cast<int>(currentExperience)) + "/" +
                                    std::to_string(static_cast<int>(experienceNeededToLevelUp)));
}

void ExperienceBarIncreaser::Start() {
    if (begun_) return;
    // The server's answer has already been booked on the player: the bar starts where the player
    // stood before it.
    const PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    // The level it had then is kept: it cannot be told from the total, since new accounts start at
    // level 1 with no experience, below the curve's start of level 1.
    const int gained = hub->currentMatch.experienceGained;
    const int before = hub->localPlayer.experience - gained;
    const int levelBefore = hub->currentMatch.levelBefore;
    Begin(levelBefore >= 0 ? levelBefore : hub->localPlayer.level, before, gained);
}

void ExperienceBarIncreaser::FixedUpdate() {
    if (increasing) Step();
}

void ExperienceBarIncreaser::Update() {
    if (remainingExperience <= 0) increasing = false;
}

void GenericExperienceBar::UpdateExperienceBar(int value, int target) {
    if (txtExperience) txtExperience->text = GenericBarText(value, target);
    if (xpBarBackground) xpBarBackground->fillAmount = target != 0 ? static_cast<float>(value) / target : 0;
}

}  // namespace kyx
