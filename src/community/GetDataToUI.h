#pragma once
// Player values shown by key on a UI object: of the local player, of the opponent, of the current
// match or of a loaded profile. It writes once when its object starts, follows the avatar and the
// level title through their events, and writes the profile keys on demand. A key outside its
// tables writes nothing.
#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {

struct KyxPlayer;

// The profile values the binders show (the profile screen fills it from its answer).
struct KyxProfile {
    std::string username;
    int selected_avatar = 0;
    int level = 0;
    int experience = 0;
    int mmr = 0;
    std::string selected_bg = "-1";  // the chosen background; "-1" the default one
    // By mode (0 casual, 1 ranked) and faction number (0 to 3).
    std::array<std::array<int, 4>, 2> win{}, lose{}, tie{};
};

// A level's title key and colour.
struct LevelTitle {
    std::string key;
    Color color;
};

class GetDataToUI : public Component {
  public:
    enum class PlayerToGetData { LocalPlayer = 0, OpponentPlayer = 1 };
    std::string dataToGet;
    PlayerToGetData playerToGetData = PlayerToGetData::LocalPlayer;

    static LevelTitle LevelTitleOf(int level);
    // The text a statistics key shows for a profile; empty for a key that is not one of them.
    static std::string StatisticText(const std::string& key, const KyxProfile& profile);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdatePlayerAvatar();
    void UpdatePlayerLevelAchieve();
    void UpdateProfile(const KyxProfile& profile);

  private:
    const KyxPlayer* Chosen() const;
    void Write();
    int localizationSubscription_ = -1;
    int avatarSubscription_ = -1;
    std::string profileName_;  // whose profile a "ProfileAvatar" shows
};

}  // namespace kyx
