#pragma once
// The syndicate emblem's editors: the grid of shields and symbols, the colour palette, and the
// leader's editor that saves a changed emblem of the loaded syndicate.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kyx {

class Image;
class Sprite;
class SyndicateIcon;
class SyndicateManager;

// The image grid of the emblem editors: one cell per sprite of a set, the current one marked.
class SyndicateSpriteSelection;
class SyndicateIconsGrid : public Component {
  public:
    GameObject* pivot = nullptr;
    int spriteToModify = 0;
    Image* sprites[3] = {nullptr, nullptr, nullptr};  // the edited emblem's parts
    SyndicateManager* manager = nullptr;
    std::vector<SyndicateSpriteSelection*> cells;

    void LoadAllShields(int currentIndex, int part);
    void LoadAllSymbols(int currentIndex, int part);
    void ClickedNewSprite(SyndicateSpriteSelection* cell);

  private:
    void Load(const std::vector<std::shared_ptr<Sprite>>& set, int currentIndex, int part);
};

class SyndicateSpriteSelection : public Component {
  public:
    int index = 0;
    std::shared_ptr<Sprite> sprite;
    SyndicateIconsGrid* grid = nullptr;
    void Initialize(std::shared_ptr<Sprite> picture, int position);
    void SetSelected();
    void SetUnselected();
    void OnClick();
};

// The palette: one swatch per colour; a pick tints the target images and sets the part's colour.
class SynColorPickerManager : public Component {
  public:
    std::vector<Image*> targetImages;
    int modifyIndex = 0;
    SyndicateManager* manager = nullptr;
    void Build(GameObject* swatches);
    void ChangeColor(Color c);
};

// The leader's editor of the syndicate's emblem: picks as in the create view, then six updates.
class ChangeSyndicateIcon : public Component {
  public:
    GameObject* iconPicker = nullptr;
    GameObject* iconModifier = nullptr;
    SyndicateIcon* _icon = nullptr;
    SyndicateIconsGrid* grid = nullptr;
    SyndicateManager* manager = nullptr;
    bool saved[6] = {};
    bool failed[6] = {};
    bool saving = false;

    void OnEnable() override;
    void OpenIconPicker(int part);
    void OpenIconModifier();
    void SaveNewIcon();
    void OnDisabled();

  private:
    Sequence _SaveNewIcon();
    Sequence _ChangeIconPart(std::string field, std::string value, int flag);
};

}  // namespace kyx
