/*
 * Loads one language's texts and fonts and answers lookups from them. LoadLocalizedText sets the
 * order: fonts, the general table, the seven dictionary files, then isReady and the event, so
 * handlers run after every table has been tried. Dictionary tables are optional, and a lookup
 * treats an absent table like a missing key and returns a miss text. Initialize has to run before
 * a load, because ApplyFonts starts from the latin fonts set there.
 */
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/Achievement.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Locale.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/Font.h"

namespace kyx {
namespace {

using Json = nlohmann::json;

// GetCommunities returns its names in this order, so moving an entry changes the index of a
// community.
constexpr const char* kCommunityKeys[8] = {
    "loc_tit_comcards_law", "loc_tit_comcards_und", "loc_tit_comcards_rel", "loc_tit_comcards_uni",
    "loc_tit_comcards_gov", "loc_tit_comcards_ent", "loc_tit_comcards_cor", "loc_tit_comcards_act",
};

// A field of an item record: a missing field reads as empty, as the record's default.
std::string Field(const Json& item, const char* name) {
    auto it = item.find(name);
    if (it == item.end() || it->is_null()) return {};
    // The fill methods catch this, so records read before the bad one stay in the table and the
    // later ones are not read.
    if (!it->is_string()) throw std::runtime_error(std::string("field \"") + name + "\" is not a text");
    return it->get<std::string>();
}

// Adds key -> text; a repeated key keeps its first text and the rest of the table still reads.
void Add(TextTable& table, std::string key, std::string text) {
    if (!table.emplace(key, std::move(text)).second)
        Debug::LogWarning("Localisation: repeated key \"" + key + "\", its first text is kept");
}

// Returns a reference into top, so the parsed document must outlive the loop over it. Callers
// therefore keep it in a named variable instead of passing a temporary.
const Json& Items(const Json& top) {
    if (!top.is_object() || !top.contains("items") || !top["items"].is_array())
        throw std::runtime_error("no \"items\" array");
    return top["items"];
}

// Null means either no table or no such key. The pointer leads into the table itself, so it must
// not be kept across a reload, which replaces the table.
const std::string* Find(const std::optional<TextTable>& table, std::string_view key) {
    if (!table) return nullptr;
    auto it = table->find(key);
    return it == table->end() ? nullptr : &it->second;
}

std::string Lookup(const std::optional<TextTable>& table, std::string_view key) {
    if (const std::string* text = Find(table, key)) return *text;
    // An empty key is a silent miss: it gets the miss text but no log entry.
    if (!key.empty()) Debug::Log("Key not found: " + std::string(key));
    return LocalizationManager::kMissText;
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// expanded again: "a*b" with "x*" gives "ax*b". The pattern must not be empty, as it would be
// found at every position.
std::string Replace(std::string text, std::string_view what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// "Fonts/NAME"; the rich-text asset "NAME_ru" is drawn from the same font file as NAME.
std::shared_ptr<FontAsset> FontResource(std::string_view resource) {
    // "Fonts/Roboto-Black_ru" ends up as "Roboto-Black". Without a slash, find gives npos, and
    // npos + 1 wraps to 0, which keeps the whole name.
    std::string_view name = resource.substr(resource.find('/') + 1);
    if (name.ends_with("_ru")) name.remove_suffix(3);
    return FontLibrary::Get().Find(name);
}

}  // namespace

// ---- event

int LocalizationEvent::Subscribe(Handler handler) {
    // Ids rise with each subscription, so handlers run in the order they subscribed, and an old id
    // cannot remove a later handler.
    handlers_.emplace(++nextId_, std::move(handler));
    return nextId_;
}

void LocalizationEvent::Unsubscribe(int id) {
    handlers_.erase(id);
}

void LocalizationEvent::Raise() {
    // By id, so handlers that subscribe or unsubscribe others while it runs are safe.
    int last = nextId_;
    // Handlers added during this run have ids above last and wait for the next Raise.
    for (auto it = handlers_.begin(); it != handlers_.end() && it->first <= last;) {
        int id = it->first;
        // Called through a copy, because a handler that unsubscribes itself would otherwise
        // destroy the function while it runs.
        Handler handler = it->second;
        handler();
        // The handler may have erased its own entry and so invalidated the iterator; searching by
        // id finds the next one either way.
        it = handlers_.upper_bound(id);
    }
}

// ---- manager

LocalizationManager::LocalizationManager() {
    factionNames = {{1, "Veravudare"}, {2, "Razorcorp"}, {3, "Dawnlight"}, {4, "Shadowcell"}};
}

// Lets callers reach the manager before its own start-up has run, by finding it in the engine and
// initializing it on the spot. The result is still null when there is no engine or no such object,
// so it has to be checked.
LocalizationManager* LocalizationManager::Instance() {
    if (instance) return instance;
    if (Engine* engine = Engine::Current())
        if (auto* found = engine->FindObjectOfType<LocalizationManager>()) found->Initialize();
    return instance;
}

void LocalizationManager::Initialize() {
    // Instance may already have initialized this object, so a second call must change nothing,
    // above all not the fonts a loaded language has chosen.
    if (instance == this) return;
    if (!SingletonAwake()) return;
    std::shared_ptr<FontAsset> latin = FontLibrary::Get().DefaultFont();
    // A font that is already set is kept; the library's fonts only fill the gaps.
    if (!latinCharsNormalFont) latinCharsNormalFont = latin;
    if (!latinCharsNormalFontAsset) latinCharsNormalFontAsset = latin;
    std::shared_ptr<FontAsset> latinTitle = FontLibrary::Get().Find("DejaVuSans-Bold");
    if (!latinCharsTitleFont) latinCharsTitleFont = latinTitle;
    if (!latinCharsTitleFontAsset) latinCharsTitleFontAsset = latinTitle;
    normalFont = latinCharsNormalFont;
    normalFontAsset = latinCharsNormalFontAsset;
    titleFont = latinCharsTitleFont;
    titleFontAsset = latinCharsTitleFontAsset;
}

int LocalizationManager::LanguageOfLocales(const std::vector<std::string>& locales) {
    if (locales.empty()) return 0;
    // Only the first locale counts, and it is compared whole: {"fr", "es"} gives 0, not 1.
    std::string_view language = locales.front();
    if (language == "es") return 1;
    if (language == "ru") return 2;
    return 0;
}

int LocalizationManager::GetDefaultLanguage() {
    return LanguageOfLocales(PreferredLanguages());
}

void LocalizationManager::LoadLocalization(Languages language) {
    // The resource suffix for Spanish is "sp", unlike the locale code "es" tested above. Values
    // other than Russian and Spanish load English.
    LoadLocalizedText(language == Languages::russian ? "ru" : language == Languages::spanish ? "sp" : "en");
}

void LocalizationManager::ApplyFonts(const std::string& suffix) {
    // Starting from the latin fonts undoes the previous language: after Russian, Spanish must get
    // its latin title font back, and English both.
    normalFont = latinCharsNormalFont;
    normalFontAsset = latinCharsNormalFontAsset;
    titleFont = latinCharsTitleFont;
    titleFontAsset = latinCharsTitleFontAsset;
    if (suffix == "sp" || suffix == "ru") {
        normalFont = FontResource("Fonts/Roboto-Regular");
        normalFontAsset = FontResource("Fonts/Roboto-Regular_ru");
    }
    if (suffix == "ru") {
        titleFont = FontResource("Fonts/Roboto-Black");
        titleFontAsset = FontResource("Fonts/Roboto-Black_ru");
    }
}

void LocalizationManager::LoadGeneralTable(const std::string& resourceName) {
    // Emptied before the resource is read, so if it is missing, lookups return the miss text and
    // not the former language's words.
    localizedText = TextTable();
    if (std::optional<std::string> text = Resources::LoadText(resourceName))
        FillGeneralTable(*text, resourceName);
}

// Adds to localizedText without emptying it, which LoadGeneralTable does beforehand. On a table
// that already has entries, the older text of a repeated key wins.
void LocalizationManager::FillGeneralTable(const std::string& text, const std::string& resourceName) {
    try {
        Json top = Json::parse(text);
        for (const Json& item : Items(top)) Add(localizedText, Field(item, "key"), Field(item, "value"));
    } catch (const std::exception& e) {
        Debug::LogError(resourceName + ": " + e.what());
    }
}

void LocalizationManager::LoadLocalizedText(const std::string& suffix) {
    ApplyFonts(suffix);
    LoadGeneralTable("localization/localizedText_" + suffix);
    const std::pair<const char*, LocalizationDataType> tables[] = {
        {"localization/factionTexts_", LocalizationDataType::FactionCards},
        {"localization/commTexts_", LocalizationDataType::CommunityCards},
        {"localization/tutorialText_", LocalizationDataType::TutorialTexts},
        {"localization/gametips_", LocalizationDataType::GameTipsText},
        {"localization/missions_", LocalizationDataType::MissionsText},
        {"localization/achievements_", LocalizationDataType::AchievementsText},
        {"localization/tutorialLessons_", LocalizationDataType::TutorialLessons},
    };
    for (auto& [prefix, kind] : tables) LoadDictionary(prefix + suffix, kind);
    // Set before the event, because Localized returns bare keys until then and handlers may call
    // it. A table that failed to load does not hold it back.
    isReady = true;
    OnLoadLocalization.Raise();
}

void LocalizationManager::LoadDictionary(const std::string& resourceName, LocalizationDataType kind) {
    std::optional<std::string> text = Resources::LoadText(resourceName);
    // Returns before any table is touched, so this kind keeps what it held, unlike the general
    // table, which is emptied first.
    if (!text) {
        Debug::LogError("Cannot find localization file: " + resourceName);
        return;
    }
    FillDictionary(*text, kind, resourceName);
}

void LocalizationManager::FillDictionary(const std::string& text, LocalizationDataType kind,
                                         const std::string& resourceName) {
    // Replaces the table with an empty one. The cases below do this before they parse, so a
    // malformed file leaves empty tables and not the previous language's texts.
    auto fresh = [](std::optional<TextTable>& table) -> TextTable& { return table.emplace(); };
    try {
        // Declared outside the switch because the loops walk references into it.
        Json top;
        switch (kind) {
            case LocalizationDataType::FactionCards: {
                TextTable &names = fresh(localizedFactionCardName), &rules = fresh(localizedFactionCardRule),
                          &lore = fresh(localizedFactionCardLore);
                for (const Json& item : Items(top = Json::parse(text))) {
                    std::string id = Field(item, "CardID");
                    Add(names, id, Field(item, "Name"));
                    Add(rules, id, Field(item, "Rule"));
                    Add(lore, id, Field(item, "Lore"));
                }
                break;
            }
            case LocalizationDataType::CommunityCards: {
                TextTable& lore = fresh(localizedCommunityCardLore);
                for (const Json& item : Items(top = Json::parse(text)))
                    Add(lore, Field(item, "CardID"), Field(item, "Lore"));
                break;
            }
            // These three files share the key and value layout, so only the target table differs.
            case LocalizationDataType::TutorialTexts:
            case LocalizationDataType::GameTipsText:
            case LocalizationDataType::MissionsText: {
                TextTable& table =
                    fresh(kind == LocalizationDataType::TutorialTexts  ? localizedTutorialText
                          : kind == LocalizationDataType::GameTipsText ? localizedGameTipsText
                                                                       : localizedMissionsText);
                for (const Json& item : Items(top = Json::parse(text)))
                    Add(table, Field(item, "key"), Field(item, "value"));
                break;
            }
            case LocalizationDataType::AchievementsText: {
                TextTable &names = fresh(localizedAchievementsName),
                          &descs = fresh(localizedAchievementsDesc);
                for (const Json& item : Items(top = Json::parse(text))) {
                    std::string id = Field(item, "id");
                    Add(names, id, Field(item, "name"));
                    Add(descs, id, Field(item, "desc"));
                }
                break;
            }
            case LocalizationDataType::TutorialLessons: {
                TextTable &titles = fresh(localizedTutorialLessonTitles),
                          &descs = fresh(localizedTutorialLessonDescriptions);
                for (const Json& item : Items(top = Json::parse(text))) {
                    std::string key = Field(item, "key");
                    Add(titles, key, Field(item, "title"));
                    Add(descs, key, Field(item, "description"));
                }
                break;
            }
            case LocalizationDataType::LocalizationData:
                break;
        }
    } catch (const std::exception& e) {
        // Malformed JSON, a missing "items" array and a field of the wrong type all end here.
        // Nothing is thrown on, so LoadLocalizedText goes on to the next file.
        Debug::Log(std::string(e.what()) + "  " + resourceName);
        Debug::LogError("Cannot find localization file: " + resourceName);
    }
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) const {
    if (auto it = localizedText.find(key); it != localizedText.end()) return it->second;
    if (!key.empty()) Debug::Log("Key not found: " + std::string(key));
    return kMissText;
}

std::string LocalizationManager::GetFactionCardName(std::string_view cardId) const {
    // Only the first eight characters identify the card, so "12345678_02" is looked up as
    // "12345678". A shorter id is used whole.
    return Lookup(localizedFactionCardName, cardId.substr(0, 8));
}

std::string LocalizationManager::GetFactionCardRule(std::string_view cardId) const {
    return Lookup(localizedFactionCardRule, cardId.substr(0, 8));
}

std::string LocalizationManager::GetFactionCardLore(std::string_view cardId) const {
    return Lookup(localizedFactionCardLore, cardId.substr(0, 8));
}

std::string LocalizationManager::GetCommunityCardLore(std::string_view skinId) const {
    // The full id goes first, so a skin can have lore of its own; otherwise the lore of its first
    // eight characters is used.
    if (const std::string* lore = Find(localizedCommunityCardLore, skinId)) return *lore;
    if (const std::string* lore = Find(localizedCommunityCardLore, skinId.substr(0, 8))) return *lore;
    if (!skinId.empty()) Debug::Log("Key not found: " + std::string(skinId));
    return kMissText;
}

std::string LocalizationManager::GetCommunityCardLore(
    const std::string& activeSkinId, const std::string& cardName, bool searchByName,
    const std::function<std::string(const std::string&)>& cardIdOfName) const {
    std::string full = activeSkinId, brief = activeSkinId.substr(0, 8);
    if (searchByName) {
        brief = cardIdOfName ? cardIdOfName(cardName) : std::string();
        // By name, only the id from the callback should match, so full becomes a placeholder that
        // still gets a miss logged. When no id is found it stays empty, which keeps the miss out
        // of the log.
        full = brief.empty() ? std::string() : std::string("NaN");
    }
    if (const std::string* lore = Find(localizedCommunityCardLore, full)) return *lore;
    if (const std::string* lore = Find(localizedCommunityCardLore, brief)) return *lore;
    if (!full.empty()) Debug::Log("Key not found: " + full);
    return kMissText;
}

std::vector<std::string> LocalizationManager::GetCommunities() const {
    std::vector<std::string> names;
    for (const char* key : kCommunityKeys) names.push_back(GetLocalizedValue(key));
    return names;
}

std::string LocalizationManager::CreateTutorialTextKey(int lesson, int line) {
    std::string number = std::to_string(line + 1);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    std::string key = std::to_string(lesson) + "_" + number;
    if (key.size() < 7) key.insert(0, 7 - key.size(), '0');
    return key;
}

std::string LocalizationManager::GetTutorialText(int lesson, int line) const {
    std::string key = CreateTutorialTextKey(lesson, line);
    if (const std::string* text = Find(localizedTutorialText, key)) return *text;
    Debug::Log("Key not found in localized tutorial texts: " + key);
    return kMissText;
}

std::vector<std::string> LocalizationManager::GetGameTipsText(int type, std::string_view tipKey) const {
    // Both places are filled from the start, so the caller can read the title at 0 and the text at
    // 1 even after a miss.
    std::vector<std::string> tip{kMissText, kMissText};
    if (const std::string* text = Find(localizedGameTipsText, tipKey)) {
        const std::string* title = Find(localizedGameTipsText, type == 0 ? "tip_tlt1" : "tip_tlt2");
        tip[0] = title ? *title : kMissText;
        tip[1] = *text;
    } else if (!tipKey.empty()) {
        Debug::Log("Key not found: " + std::string(tipKey));
    }
    return tip;
}

std::string LocalizationManager::GetMissionsText(std::string_view missionCode) const {
    if (const std::string* text = Find(localizedMissionsText, missionCode)) return *text;
    if (!missionCode.empty()) Debug::Log("Mission Code not found: " + std::string(missionCode));
    return kMissText;
}

Achievement& LocalizationManager::GetAchievementText(Achievement& achievement) const {
    // Here and on an unknown family the achievement goes back unchanged, with whatever name and
    // description it had.
    if (!localizedAchievementsName || !localizedAchievementsDesc) return achievement;
    std::string family = achievement.ID.substr(0, 2);
    const std::string* name = Find(localizedAchievementsName, family);
    const std::string* desc = Find(localizedAchievementsDesc, family);
    if (!name || !desc) {
        Debug::Log("Achievement ID not found: " + family);
        return achievement;
    }
    std::string replacement = family;
    if (family == "04") {
        int number = 0;
        // In family 04 the fourth and fifth characters number the faction: "04_02" gives 2, so
        // Razorcorp. A short ID leaves digits empty, stoi throws and the number becomes 0; a
        // number without a faction puts nothing in place of the star.
        std::string digits = achievement.ID.size() >= 5 ? achievement.ID.substr(3, 2) : std::string();
        try {
            number = std::stoi(digits);
        } catch (const std::exception&) {
            number = 0;
        }
        auto faction = factionNames.find(number);
        replacement = faction == factionNames.end() ? std::string() : faction->second;
    }
    achievement.name = Replace(*name, "*", replacement);
    // The star means something else here than in the name: with a target of 10, "Win * games"
    // becomes "Win 10 games".
    achievement.description = Replace(*desc, "*", std::to_string(achievement.targetCounter));
    return achievement;
}

std::string LocalizationManager::GetTutorialLessonTitle(int lesson) const {
    // The zero is fixed text and not padding: lesson 3 gives "lesson_03" and lesson 12 gives
    // "lesson_012".
    std::string key = "lesson_0" + std::to_string(lesson);
    if (const std::string* text = Find(localizedTutorialLessonTitles, key)) return *text;
    Debug::Log("Tutorial Lesson key not found: " + key);
    return kLessonMissText;
}

std::string LocalizationManager::GetTutorialLessonDescription(int lesson) const {
    std::string key = "lesson_0" + std::to_string(lesson);
    if (const std::string* text = Find(localizedTutorialLessonDescriptions, key)) return *text;
    Debug::Log("Tutorial Lesson key not found: " + key);
    return kLessonMissText;
}

std::string Localized(std::string_view key) {
    LocalizationManager* manager = LocalizationManager::instance;
    // Before the first load the key itself is returned; afterwards an unknown key gives the miss
    // text.
    return manager && manager->isReady ? manager->GetLocalizedValue(key) : std::string(key);
}

}  // namespace kyx
