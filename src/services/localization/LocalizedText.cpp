#include "src/services/localization/LocalizedText.h"

#include <algorithm>

#include "engine/text/Utf8.h"
#include "engine/ui/Graphic.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

Text* LocalizedText::GetText() {
    if (!text_) text_ = gameObject().GetComponent<Text>();
    return text_;
}

void LocalizedText::EnablingSteps() {
    LocalizationManager* manager = LocalizationManager::Instance();
    if (updateOnLanguageChange && manager)
        subscriptions_.push_back(manager->OnLoadLocalization.Subscribe([this] { UpdateText(); }));
    GetText();
    if (manager && manager->isReady)
        UpdateText();
    else
        waiting_ = true;
}

void LocalizedText::OnEnable() {
    // Also after Awake: a new text holds two subscriptions until its first frame switches it off.
    EnablingSteps();
}

void LocalizedText::Update() {
    LocalizationManager* manager = LocalizationManager::instance;
    if (waiting_) {
        // Switched on until the tables arrive: the first frame with them shows the text.
        if (!manager || !manager->isReady) return;
        waiting_ = false;
        UpdateText();
    }
    if (updateEveryFrame)
        UpdateText();
    else
        SetEnabled(false);
}

void LocalizedText::OnDisable() {
    if (!updateOnLanguageChange || subscriptions_.empty()) return;
    if (LocalizationManager* manager = LocalizationManager::instance)
        manager->OnLoadLocalization.Unsubscribe(subscriptions_.back());
    subscriptions_.pop_back();
}

void LocalizedText::OnDestroy() {
    // A destroyed text must not be called by later loads.
    if (LocalizationManager* manager = LocalizationManager::instance)
        for (int id : subscriptions_) manager->OnLoadLocalization.Unsubscribe(id);
    subscriptions_.clear();
}

void LocalizedText::UpdateText() {
    Text* text = GetText();
    LocalizationManager* manager = LocalizationManager::instance;
    if (!text || !manager) return;
    text->lineSpacing = std::clamp(text->lineSpacing, minLineSpacing, maxLineSpacing);
    bool rich = dynamic_cast<PlainText*>(text) == nullptr;
    if (rich)
        text->font = titleFont ? manager->titleFontAsset : manager->normalFontAsset;
    else
        text->font = titleFont ? manager->titleFont : manager->normalFont;
    if (key.empty()) return;
    // AssignText writes the key's text with the case rules of the text's kind.
    AssignText(manager->GetLocalizedValue(key));
}

void LocalizedText::AssignText(const std::string& value) {
    if (Text* text = GetText()) {
        if (dynamic_cast<PlainText*>(text)) {
            text->text = caps ? Utf8::ToUpper(value) : value;
        } else {
            text->fontStyle = FontStyle::Normal;
            text->upperCase = caps;
            text->text = value;
        }
    }
    OnTextLocalized.Invoke();
}

LocalizedText* BindKey(Text* text, const std::string& key, bool titleFont, bool caps) {
    if (!text) return nullptr;
    auto* bound = text->gameObject().AddComponent<LocalizedText>();
    bound->key = key;
    bound->titleFont = titleFont;
    bound->caps = caps;
    if (bound->GetText() != text) bound->SetText(text);
    // Before the tables are loaded the text waits for them (its first frame with them shows it).
    if (LocalizationManager* manager = LocalizationManager::instance; manager && manager->isReady)
        bound->UpdateText();
    return bound;
}

}  // namespace kyx

namespace kyx {

LocalizedText* BindComposed(Text* text, const std::string& key,
                            std::function<std::string(const std::string&)> compose, bool titleFont) {
    LocalizedText* bound = BindKey(text, "", titleFont);
    if (!bound) return nullptr;
    bound->OnTextLocalized.AddListener(
        [text, compose = std::move(compose)] { text->text = compose(text->text); });
    bound->key = key;
    if (LocalizationManager* manager = LocalizationManager::instance; manager && manager->isReady)
        bound->UpdateText();
    return bound;
}

void ShowComposed(Text* text, const std::string& key,
                  std::function<std::string(const std::string&)> compose) {
    if (!text) return;
    // Before the tables are loaded the values show at once, around the lookup's stand-in.
    if (LocalizationManager* manager = LocalizationManager::instance; !manager || !manager->isReady)
        text->text = compose(Localized(key));
    LocalizedText* bound = text->gameObject().GetComponent<LocalizedText>();
    if (!bound) {
        BindComposed(text, key, std::move(compose));
        return;
    }
    bound->OnTextLocalized.RemoveAllListeners();
    bound->OnTextLocalized.AddListener(
        [text, compose = std::move(compose)] { text->text = compose(text->text); });
    bound->key = key;
    bound->UpdateText();
}

}  // namespace kyx
