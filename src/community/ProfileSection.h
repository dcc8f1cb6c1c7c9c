#pragma once
// The profile screen: one player's public profile from the backend (the logged-in player's own,
// a searched one, a friend's or a leaderboard entry's), its tabs, the four faction statistics
// panels ordered by games played, and the background: the chosen picture or the default of the
// most-played faction.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/community/GetDataToUI.h"
#include "src/match/MatchTypes.h"

namespace kyx {

class Image;
class Text;
struct Sprite;

// A profile answer (a one-element array holding the profile record); none when it is not one.
std::optional<KyxProfile> ProfileFromAnswer(std::string_view answer);

// The default background's choice: the faction taken for each total, smallest total first (its
// panel goes to the place 3 minus that index), and the picture of the most-played faction.
struct DefaultBackground {
    std::array<Factions, 4> moves{};
    std::string picture;
};
DefaultBackground DefaultBackgroundOf(const KyxProfile& profile);

class ProfileSection : public Component {
  public:
    int state = 0;
    std::array<GameObject*, 4> statsPanel{};  // alphaguard, razorcorp, dawnlight, shadowcell
    std::vector<GameObject*> panels;
    std::vector<Text*> topBartexts;  // one title per tab, white while its tab is shown
    std::optional<KyxProfile> loadedProfile;
    std::vector<GetDataToUI*> UiElements;
    // The user of the last profile loaded; the match history lists this user's records.
    static inline std::string loadedProfileUserName;
    Image* backgroundImage = nullptr;
    float backgroundColor = 1;
    GameObject* achievementsButton = nullptr;
    GameObject* changeBackgroundButton = nullptr;
    GameObject* changeProfilePicButton = nullptr;
    // A picture of the profile backgrounds' bundle by name; null when it is not there.
    static inline std::function<std::shared_ptr<Sprite>(const std::string&)> pictureOf;

    void Start() override;
    void FixedUpdate() override;

    void LoadLocalProfile();
    void LoadProfile(const std::string& name);
    void SearchProfile(const std::string& text);
    void ChangeState(int newState);
    void SetDefaultBackground();
    void SetCustomBackground();
    // No load is waiting for its answer.
    bool Settled() const { return loadsRunning_ == 0; }

  private:
    Sequence LoadProfileIE(std::string name);
    void ShowOwnButtons(bool shown);
    void ShowBackground(float grey);
    void RefusedLoad();
    bool HoldsLocalProfile() const;
    int loadsRunning_ = 0;
};

}  // namespace kyx
