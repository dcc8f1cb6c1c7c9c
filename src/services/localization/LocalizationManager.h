#pragma once
// Every text a player reads, in the current language: eight JSON tables per language under
// assets/localization/, looked up by key. Lookups never fail: a missing key is logged and answers a
// fixed miss text. The settings choose the language; bound texts follow the load event.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace kyx {

struct Achievement;

struct FontAsset;

enum class Languages { english = 0, spanish = 1, russian = 2 };

enum class LocalizationDataType {
    FactionCards = 0,
    CommunityCards = 1,
    LocalizationData = 2,  // the general table, loaded on its own path
    TutorialTexts = 3,
    GameTipsText = 4,
    MissionsText = 5,
    AchievementsText = 6,
    TutorialLessons = 7,
};

using TextTable = std::map<std::string, std::string, std::less<>>;

// Handlers of the load event, called in subscription order; one removed while the event runs is
// not called any more.
class LocalizationEvent {
  public:
    using Handler = std::function<void()>;
    int Subscribe(Handler handler);
    void Unsubscribe(int id);
    size_t count() const { return handlers_.size(); }
    void Raise();

  private:
    std::map<int, Handler> handlers_;
    int nextId_ = 0;
};

class LocalizationManager : public Singleton<LocalizationManager> {
  public:
    static constexpr const char* kMissText = "Localized text not found";
    static constexpr const char* kLessonMissText = "Localized Text Not Found";
    static constexpr const char* kSuffixes[3] = {"en", "sp", "ru"};

    LocalizationManager();

    TextTable localizedText;
    std::optional<TextTable> localizedFactionCardName, localizedFactionCardRule, localizedFactionCardLore;
    std::optional<TextTable> localizedCommunityCardLore;
    std::optional<TextTable> localizedTutorialText;
    std::optional<TextTable> localizedGameTipsText;
    std::optional<TextTable> localizedMissionsText;
    std::optional<TextTable> localizedAchievementsName, localizedAchievementsDesc;
    std::optional<TextTable> localizedTutorialLessonTitles, localizedTutorialLessonDescriptions;
    bool isReady = false;  // set by the first load, never cleared

    std::shared_ptr<FontAsset> normalFont, titleFont, normalFontAsset, titleFontAsset;
    std::shared_ptr<FontAsset> latinCharsNormalFont, latinCharsNormalFontAsset, latinCharsTitleFont,
        latinCharsTitleFontAsset;

    LocalizationEvent OnLoadLocalization;
    std::map<int, std::string> factionNames;

    // The registered manager; one found in the loaded scenes is registered on demand.
    static LocalizationManager* Instance();
    void Awake() override { Initialize(); }
    void Initialize();

    // The device's language (its first preferred one): english 0, spanish 1, russian 2, else 0.
    static int GetDefaultLanguage();
    static int LanguageOfLocales(const std::vector<std::string>& languages);

    void LoadLocalization(Languages language);
    void LoadLocalizedText(const std::string& suffix);
    void LoadDictionary(const std::string& resourceName, LocalizationDataType kind);
    // The same from a table's text (outside input: a malformed one is logged, never fatal).
    void FillDictionary(const std::string& text, LocalizationDataType kind, const std::string& resourceName);
    void FillGeneralTable(const std::string& text, const std::string& resourceName);

    std::string GetLocalizedValue(std::string_view key) const;
    std::string GetFactionCardName(std::string_view cardId) const;
    std::string GetFactionCardRule(std::string_view cardId) const;
    std::string GetFactionCardLore(std::string_view cardId) const;
    std::string GetCommunityCardLore(std::string_view skinId) const;
    // searchByName: find the card by its name in the catalogue (cardIdOfName) instead of its skin.
    std::string GetCommunityCardLore(
        const std::string& activeSkinId, const std::string& cardName, bool searchByName,
        const std::function<std::string(const std::string&)>& cardIdOfName) const;
    std::vector<std::string> GetCommunities() const;
    std::string GetTutorialText(int lesson, int line) const;
    static std::string CreateTutorialTextKey(int lesson, int line);
    std::vector<std::string> GetGameTipsText(int type, std::string_view tipKey) const;
    std::string GetMissionsText(std::string_view missionCode) const;
    Achievement& GetAchievementText(Achievement& achievement) const;
    std::string GetTutorialLessonTitle(int lesson) const;
    std::string GetTutorialLessonDescription(int lesson) const;
    bool GetIsReady() const { return isReady; }

  private:
    void ApplyFonts(const std::string& suffix);
    void LoadGeneralTable(const std::string& resourceName);
};

// The general table's text of key; the key itself while no manager exists (early start-up, tests).
std::string Localized(std::string_view key);

}  // namespace kyx
