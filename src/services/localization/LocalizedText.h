#pragma once
// Binds one UI text to a key of the general table: sets the language's font and the key's text,
// waits while the tables are not loaded, follows language loads, and takes texts composed by code
// through AssignText. After its first frame it switches itself off (unless it updates every frame)
// and keeps one subscription to the load event.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

namespace kyx {

class Text;

class LocalizedText : public Component {
  public:
    static constexpr float minLineSpacing = -10;
    static constexpr float maxLineSpacing = 10;

    std::string key;  // empty for texts set only by code
    bool updateEveryFrame = false;
    bool updateOnLanguageChange = true;
    bool titleFont = true;
    bool caps = false;
    UIEvent<> OnTextLocalized;  // after each AssignText

    // The text component on the same object, found on first use and cached.
    Text* GetText();
    void SetText(Text* text) { text_ = text; }

    void UpdateText();
    void AssignText(const std::string& value);
    size_t subscriptionCount() const { return subscriptions_.size(); }

    void Awake() override { EnablingSteps(); }
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void EnablingSteps();
    Text* text_ = nullptr;
    std::vector<int> subscriptions_;
    bool waiting_ = false;  // the tables were not loaded when it was enabled
};

// Adds a LocalizedText with key to the object of text and applies it.
LocalizedText* BindKey(Text* text, const std::string& key, bool titleFont = false, bool caps = false);
// The same for a text that code composes around the key's text (values, names): compose gets the
// key's text and gives what is shown, again at every language load.
LocalizedText* BindComposed(Text* text, const std::string& key,
                            std::function<std::string(const std::string&)> compose, bool titleFont = false);
// The same for a text that code shows again with new values: the last key and compose hold, so the
// text follows a language load with the values shown last.
void ShowComposed(Text* text, const std::string& key, std::function<std::string(const std::string&)> compose);

}  // namespace kyx
