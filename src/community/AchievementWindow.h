#pragma once
// The achievement window: every achievement, family by family, with its icon, name, goal, progress
// and score, lit when unlocked; the entry under the pointer is selected and shown in the highlight pane.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"

namespace kyx {

class AchievementManager;
class Image;
class Sprite;
class Text;
class AchievementPanel;

class AchievementsSection : public Component {
  public:
    AchievementManager* manager = nullptr;
    GameObject* panelPivot = nullptr;
    GameObject* highlightObj = nullptr;
    Text* highlightHeader = nullptr;
    Text* highlightDescription = nullptr;
    Image* highlightImage = nullptr;
    std::vector<AchievementPanel*> panels;

    // Rebuilt each time it is shown.
    void OnEnable() override;
    void UpdateHighlight(std::shared_ptr<Sprite> sprite, const std::string& title,
                         const std::string& description);
};

class AchievementPanel : public Component, public IPointerEnterHandler, public IPointerExitHandler {
  public:
    AchievementsSection* manager = nullptr;
    Image* icon = nullptr;
    Image* outline = nullptr;
    Image* scoreContainer = nullptr;
    Text* achievementName = nullptr;
    Text* score = nullptr;
    Text* progress = nullptr;  // what it asks and how far the player is
    std::string description;
    bool isSelected = false;
    float _color = 0;
    Color highlightColor{1, 1, 1, 1};
    Color normalColor{0.4f, 0.4f, 0.4f, 1};

    void UpdatePanel(std::shared_ptr<Sprite> sprite, const std::string& name, const std::string& text,
                     bool unlocked, int points, AchievementsSection* section);
    // Members of a family share their name: each tells its own goal and the count toward it.
    void ShowProgress(int counter, int target, bool unlocked);
    void Update() override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
};

// The dialog "AlertAchievements": the section over a dim backdrop, with its close button.
class AchievementWindow : public Component {
  public:
    AchievementsSection* section = nullptr;
    static AchievementWindow* Open(AchievementManager& manager);
    void Close();
    // However it closes (its button, Escape), the manager stops pointing at it.
    void OnDestroy() override;
    void ForgetManager() { manager_ = nullptr; }

  private:
    AchievementManager* manager_ = nullptr;
};

}  // namespace kyx
