#pragma once
// The leaderboard screen: the ranked board (players by rating, split into rank tiers by separator
// bars) or the level board, filled into a fixed set of reused rows, and a player's profile shown
// over it when a row is chosen.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/community/BoardRecords.h"

namespace kyx {

class ProfileSection;

class Image;
class ScrollRect;
class RectTransform;
class Text;
class LocalizedText;

// The colours of a ranked row's bar and rating background by tier.
struct TierColors {
    Color separator;
    Color container;
};
TierColors TierColorsOf(const std::string& tier);
inline constexpr Color kLevelRowSeparator{0.21f, 0.47f, 0.91f, 1};

class LeaderboardPanel : public Component {
  public:
    GameObject* rankedPanel = nullptr;
    GameObject* normalPanel = nullptr;
    Text* txtPosition = nullptr;
    Text* txtMmr = nullptr;
    Text* txtName = nullptr;
    Text* txtLevel = nullptr;
    Image* avatar = nullptr;
    Image* mmrIcon = nullptr;
    Image* separator = nullptr;
    Image* mmrContainer = nullptr;
    RectTransform* layoutGroup = nullptr;

    void UpdatePanel(int _position, int _mmr, const std::string& _name, int _avatar);
    void UpdateNormalPanel(int _position, int _level, const std::string& _name, int _avatar);
    void OpenProfile();

  private:
    void Fill(int position, const std::string& name, int avatarNumber);
    int avatarShown_ = -1;
};

class Leaderboard : public Component {
  public:
    static constexpr const char* kRankedPath = "ranked_leaderboard/100/10";
    static constexpr const char* kLevelPath = "level_leaderboard";

    bool profileSectionIsOpen = false;
    GameObject* grandMasterSeparator = nullptr;
    GameObject* masterSeparator = nullptr;
    GameObject* diamondSeparator = nullptr;
    GameObject* platinumSeparator = nullptr;
    GameObject* goldSeparator = nullptr;
    GameObject* silverSeparator = nullptr;
    GameObject* bronzeSeparator = nullptr;
    // The profile screen over the board: the chosen row's player.
    ProfileSection* profile = nullptr;
    std::vector<LeaderboardPanel*> panels;
    GameObject* loadingUI = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* listRect = nullptr;
    LocalizedText* header = nullptr;
    // The window that holds the screen (shown and hidden); the component's own object by default.
    GameObject* screen = nullptr;

    void OpenLeaderboard(bool isRankedLeaderboard);
    void LoadRankedLeaderboard();
    void LoadNormalLeaderboard();
    void CloseLeaderboard();
    void OpenProfile(const std::string& profileName);

    // The answer's rows into the reused row objects; rows beyond them are not shown.
    void ShowRanked(const std::vector<LeaderboardPanelDB>& rows);
    void ShowLevel(const std::vector<LeaderboardPanelDB>& rows);
    GameObject* SeparatorOf(const std::string& tier) const;
    std::array<GameObject*, 7> Separators() const;
    // Whether the last request is still running.
    bool Loading() const { return request_.Running(); }

  private:
    Sequence _LoadRankedLeaderboard();
    Sequence _LoadNormalLeaderboard();
    Sequence Load(std::string path, bool ranked);
    void Failed();
    size_t Shown(size_t rows) const;
    SequenceHandle request_;
};

}  // namespace kyx
