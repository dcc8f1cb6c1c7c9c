#pragma once
// The profile-background picker, a dialog: one item per background the player data loaded after
// login (the first, the default, is never offered), owned ones first. An owned background is
// chosen and saved; a locked one is bought with credits first, at the price the server checks.
// A save shows the choice on the profile screen that holds the player's own profile.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/services/CommunityRecords.h"

namespace kyx {

class Image;
class KyxDefaultAlert;
class ProfileBackgroundSelector;
class ProfileSection;
struct Sprite;
class Text;

class ProfileBackgroundItem : public Component {
  public:
    static constexpr Color kChosen{1, 0.7f, 0, 1};
    ProfileBackgroundSelector* manager = nullptr;
    ProfileBackground* background = nullptr;  // the record in the player data
    GameObject* locked = nullptr;
    Image* picture = nullptr;
    Text* priceTxt = nullptr;
    Image* selected = nullptr;
    int price = 0;

    void UpdateBackground(ProfileBackground* record, ProfileBackgroundSelector* owner);
    void SetSelected();
    void TurnOnSelectedIndicator();
    void SetUnselected();
    void ConfirmBuy();
    bool Buying() const { return buying_.Running(); }

  private:
    Sequence _UnlockBackground();
    SequenceHandle buying_;
};

class ProfileBackgroundSelector : public Component {
  public:
    GameObject* spawnPivot = nullptr;
    // Makes an item under the pivot.
    std::function<ProfileBackgroundItem*(GameObject*)> profileBackgroundObj;
    std::string selectedBackground;
    ProfileSection* profile = nullptr;  // the screen showing the player's own profile
    KyxDefaultAlert* dialog = nullptr;
    std::vector<ProfileBackgroundItem*> items;

    void Start() override;
    void Build();
    void UpdateSelected(ProfileBackgroundItem* newItem);
    void SaveBackground();
    void RestoreBackground();
    bool Saving() const { return saving_.Running(); }

  private:
    Sequence _SaveBackground();
    SequenceHandle saving_;
    bool built_ = false;
};

// The control that opens the picker from the packed dialog template "AlertProfileBackground".
class OpenProfileBackground : public Component {
  public:
    static ProfileBackgroundSelector* Open();
};

// The picker's dialog template, registered under "AlertProfileBackground".
void RegisterProfileBackgroundTemplate();

}  // namespace kyx
