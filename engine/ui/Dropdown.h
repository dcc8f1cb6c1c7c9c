#pragma once
// A dropdown: shows the chosen option's text; pressed, it opens a list of the options over the
// canvas, with a blocker behind it that closes the list when pressed elsewhere.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"

namespace kyx {

class Text;
class Image;
struct Sprite;
struct FontAsset;

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Text* captionText = nullptr;
    Image* captionImage = nullptr;
    std::vector<OptionData> options;
    UIEvent<int> onValueChanged;
    // Each item of the shown list as it is made, with its label and option index, for the owner
    // to dress (a badge, a picture).
    UIEvent<GameObject&, Text&, int> onItemShown;
    float itemHeight = 36;
    int maxVisibleItems = 8;  // more options scroll
    float itemFontSize = 22;
    std::shared_ptr<FontAsset> itemFont;
    Color listColor{0.16f, 0.17f, 0.2f, 1};
    Color itemColor{0.22f, 0.23f, 0.27f, 1};
    Color chosenItemColor{0.3f, 0.45f, 0.7f, 1};
    Color itemTextColor = Color::White();

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsExpanded() const { return list_ != nullptr; }
    GameObject* list() const { return list_; }

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;

  private:
    void Set(int v, bool notify);
    int value_ = 0;
    GameObject* list_ = nullptr;
    GameObject* blocker_ = nullptr;
};

}  // namespace kyx
