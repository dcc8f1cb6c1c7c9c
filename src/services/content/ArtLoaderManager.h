#pragma once
// Full-size faction-card art and lesson voice-over clips from the packed resources, found by name.
// A picture is decoded when it is first asked for; on desktop platforms the clips are preloaded
// once, so a clip's lookup is a scan by name (LoadFactionCardsArt preloads the pictures too).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace kyx {

class AudioClip;
struct Sprite;

class ArtLoaderManager : public Singleton<ArtLoaderManager> {
  public:
    static constexpr const char* kArtFolder = "FactionCardsArt/";
    static constexpr const char* kVoiceoverFolder = "voiceover/tutorial/";

    std::string platform = "linux";  // the reported platform name; phones load on demand
    bool dataLoaded = false;
    std::vector<std::shared_ptr<Sprite>> factionCardsArt;
    std::vector<std::shared_ptr<AudioClip>> tutorialVoiceover;
    // The lesson clips the build renders, by language: <folder>/<en|sp|ru>/<name>.ogg. Looked up
    // after the packed ones, in the language of the settings.
    std::string renderedVoiceover;

    void Awake() override;
    void LoadFactionCardsArt();
    void LoadTutorialVoiceover();

    // "neutral_" + name for neutral cards, else faction + "_" + rarity + "_" + name; every part
    // lower case without blanks.
    static std::string FactionCardArtName(std::string_view faction, std::string_view rarity,
                                          std::string_view cardName);
    // The mini art of the lists and slots: "mini_neutral_" + name for neutral cards, else "mini_" +
    // faction + "_" + name; every part lower case without blanks.
    static std::string MiniCardArtName(std::string_view faction, std::string_view rarity,
                                       std::string_view cardName);
    // The lesson text key ("001_001" for lesson 1, line 0) with "_" made "-".
    static std::string TutorialVoiceoverName(int lessonNumber, int textIndex);
    static std::shared_ptr<Sprite> GetFactionCardArt(std::string_view faction, std::string_view rarity,
                                                     std::string_view cardName);
    static std::shared_ptr<AudioClip> GetTutorialVoiceover(int lessonNumber, int textIndex);

  private:
    std::shared_ptr<AudioClip> RenderedVoiceover(const std::string& name) const;
};

}  // namespace kyx
