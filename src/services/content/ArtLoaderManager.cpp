/*
 * Finds card pictures and lesson voice-over clips by names built from card or lesson data. A
 * lookup tries the preloaded lists first, then the packed resources, and for voice-over finally a
 * folder of rendered files in the player's language. The lookups are static and also work without
 * an instance, which then skips the preloaded lists and the rendered folder. The name builders
 * must match the file names exactly, since they are compared as plain strings.
 */
#include "src/services/content/ArtLoaderManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/settings/SettingsManager.h"

namespace kyx {

namespace {
// Turns "Iron Guard" into "ironguard". The loop variable is unsigned because isspace and tolower
// are undefined for negative char values.
std::string LowerWithoutBlanks(std::string_view text) {
    std::string out;
    for (unsigned char c : text)
        if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
    return out;
}

// Every file of a packed resource folder, loaded as T, in name order.
template <class T>
std::vector<std::shared_ptr<T>> LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    auto exts = T::Extensions();
    // The error_code forms keep a missing folder from throwing; the result is then an empty list.
    for (fs::directory_iterator it(fs::path(Resources::Root()) / folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec) &&
            std::find(exts.begin(), exts.end(), it->path().extension().string()) != exts.end())
            names.push_back(it->path().stem().string());
    std::sort(names.begin(), names.end());
    std::vector<std::shared_ptr<T>> loaded;
    // The folder must end in a slash, since the name is appended directly. Items that fail to load
    // are left out, so FindByName can dereference every entry.
    for (const auto& name : names)
        if (auto item = Resources::Load<T>(folder + name)) loaded.push_back(item);
    return loaded;
}

// Sprites are named by their file name, clips by their resource path.
std::string ShortName(const Sprite& sprite) {
    return sprite.name;
}
// "voiceover/tutorial/001-001" becomes "001-001", the form TutorialVoiceoverName builds.
std::string ShortName(const AudioClip& clip) {
    const std::string& path = clip.name();
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <class T>
std::shared_ptr<T> FindByName(const std::vector<std::shared_ptr<T>>& items, const std::string& name) {
    for (const auto& item : items)
        if (ShortName(*item) == name) return item;
    return nullptr;
}
}  // namespace

// The faction-card art is not preloaded: decoding every picture was most of a start's work, and a
// picture is decoded when first asked for (the resources keep it).
void ArtLoaderManager::Awake() {
    if (!SingletonAwake()) return;
    // The platform is read only here, so it has to be set before Awake runs.
    if (platform != "android" && platform != "ios") {
        LoadTutorialVoiceover();
        // The flag opens both preloaded lists to the lookups. The picture list is still empty
        // unless LoadFactionCardsArt has run, and picture lookups then fall through to the
        // resources.
        dataLoaded = true;
    }
}

void ArtLoaderManager::LoadFactionCardsArt() {
    factionCardsArt = LoadFolder<Sprite>(kArtFolder);
}

void ArtLoaderManager::LoadTutorialVoiceover() {
    tutorialVoiceover = LoadFolder<AudioClip>(kVoiceoverFolder);
}

// "Iron Guard", "Rare", "Big Gun" gives "ironguard_rare_biggun". With rarity "Neutral" the faction
// is ignored and the result is "neutral_biggun".
std::string ArtLoaderManager::FactionCardArtName(std::string_view faction, std::string_view rarity,
                                                 std::string_view cardName) {
    std::string r = LowerWithoutBlanks(rarity);
    if (r == "neutral") return r + "_" + LowerWithoutBlanks(cardName);
    return LowerWithoutBlanks(faction) + "_" + r + "_" + LowerWithoutBlanks(cardName);
}

// Apart from the neutral case the rarity is not part of the name, so cards of one faction that
// share a name also share their mini art.
std::string ArtLoaderManager::MiniCardArtName(std::string_view faction, std::string_view rarity,
                                              std::string_view cardName) {
    if (LowerWithoutBlanks(rarity) == "neutral") return "mini_neutral_" + LowerWithoutBlanks(cardName);
    return "mini_" + LowerWithoutBlanks(faction) + "_" + LowerWithoutBlanks(cardName);
}

std::string ArtLoaderManager::TutorialVoiceoverName(int lessonNumber, int textIndex) {
    char key[32];
    // The index counts from 0 and the file names from 1. Lesson 12, index 9 prints "12_010", which
    // is padded to seven characters as "012_010" and ends as "012-010".
    std::snprintf(key, sizeof key, "%d_%03d", lessonNumber, textIndex + 1);
    std::string padded(key);
    if (padded.size() < 7) padded.insert(0, 7 - padded.size(), '0');
    std::replace(padded.begin(), padded.end(), '_', '-');
    return padded;
}

std::shared_ptr<Sprite> ArtLoaderManager::GetFactionCardArt(std::string_view faction, std::string_view rarity,
                                                            std::string_view cardName) {
    std::string name = FactionCardArtName(faction, rarity, cardName);
    std::string path = kArtFolder + name;
    if (instance && instance->dataLoaded)
        if (auto found = FindByName(instance->factionCardsArt, name)) return found;
    // Checking first separates a missing picture, which is an expected case with a single warning,
    // from an actual load.
    if (!Resources::Exists(path, Sprite::Extensions())) {
        // The face is drawn without art; said once per picture, so a card added without running
        // tools/artgen shows in the log.
        static std::set<std::string> reported;
        if (reported.insert(name).second)
            Debug::LogWarning("Faction card art " + name + " is missing (" + std::string(cardName) +
                              "); the card is drawn without it");
        return nullptr;
    }
    return Resources::Load<Sprite>(path);
}

std::shared_ptr<AudioClip> ArtLoaderManager::GetTutorialVoiceover(int lessonNumber, int textIndex) {
    std::string name = TutorialVoiceoverName(lessonNumber, textIndex);
    Debug::Log("0. looking for tutorial voiceover: " + name);
    std::string path = kVoiceoverFolder + name;
    if (instance && instance->dataLoaded) {
        Debug::Log("1. data loaded");
        if (auto found = FindByName(instance->tutorialVoiceover, name)) {
            Debug::Log("2. file found");
            return found;
        }
    }
    // Also reached when clips are preloaded but none of them has this name.
    Debug::Log("1-2. data not loaded, looking for file");
    if (Resources::Exists(path, AudioClip::Extensions())) return Resources::Load<AudioClip>(path);
    // The rendered folder is a member, so this last source needs an instance.
    return instance ? instance->RenderedVoiceover(name) : nullptr;
}

std::shared_ptr<AudioClip> ArtLoaderManager::RenderedVoiceover(const std::string& name) const {
    if (renderedVoiceover.empty()) return nullptr;
    const int language =
        SettingsManager::instance ? static_cast<int>(SettingsManager::instance->language) : 0;
    // A language value outside 0 to 2 falls back to the first suffix instead of reading past the
    // table.
    const char* suffix = LocalizationManager::kSuffixes[language >= 0 && language < 3 ? language : 0];
    const std::string file = renderedVoiceover + "/" + suffix + "/" + name + ".ogg";
    std::error_code ec;
    // A line not rendered in this language gives null; no other language is tried.
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    // The clip is given the name a packed one would have, so ShortName yields the same lesson key
    // for both.
    return AudioClip::LoadFile(file, kVoiceoverFolder + name);
}

}  // namespace kyx
