#pragma once
// The avatar picker: one item per portrait of the packed folder "Avatars" (its place in the folder
// is its number), the current avatar framed gold, and a cover over the confirm control while there
// is nothing to confirm. Confirming saves the number; once the server has taken it, the player's
// avatar is the new one, the listeners are told and the picker closes.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/UIEvent.h"

namespace kyx {

class AvatarManager;
class Image;
struct Sprite;

class AvatarSelectorItem : public Component {
  public:
    static constexpr Color kHighlighted{1, 0.8f, 0, 1};
    static constexpr Color kPlain{0, 0, 0, 0};
    Image* frame = nullptr;  // the item's own image
    Image* image = nullptr;
    int index = 0;
    bool unlocked = true;
    AvatarManager* avatarManager = nullptr;

    void UpdateArt(std::shared_ptr<Sprite> picture, bool selected, int number, AvatarManager* manager);
    void SelectThisItem();
    void DeselectThisItem();
};

class AvatarManager : public Component {
  public:
    // Raised after each confirmed avatar; listeners come and go at any time.
    static inline UIEvent<> OnAvatarChanged;
    // The server link tells the friends each new avatar while it is enabled (installed once).
    static void RelayToServerLink();

    // Makes an item under the pivot.
    std::function<AvatarSelectorItem*(GameObject*)> pf_Avatar;
    GameObject* spawnPivot = nullptr;
    std::vector<AvatarSelectorItem*> avatarsItems;
    AvatarSelectorItem* selectedItem = nullptr;
    AvatarSelectorItem* currentItem = nullptr;
    GameObject* blockBtn = nullptr;
    std::function<void()> onSaved;  // after the server took the new avatar

    void Start() override;
    void InstantiateAvatars();
    void UpdateSelectedItem(AvatarSelectorItem* newAvatar);
    void ConfirmSelection();
    void DisableBtn();

  private:
    Sequence SaveAvatarToDB(AvatarSelectorItem* chosen);
    SequenceHandle saving_;
    bool built_ = false;
};

}  // namespace kyx
