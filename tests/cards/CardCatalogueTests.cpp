// The game's faction catalogue against the code and the files each card needs: a misspelt class,
// a bad setting, a missing picture or text, or a card class without its id comment fails here,
// not in a match.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "src/cards/effects/EffectCards.h"
#include "src/cards/faction/FactionCards.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/services/content/ArtLoaderManager.h"
#include "tests/cards/faction/CardScenario.h"
#include "tests/cards/faction/FactionWorld.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using kyx::test::LogCapture;

namespace {

const fs::path kSource = KYX_SOURCE_DIR;
// The factions as the picture names spell them.
const char* const kFactionNames[] = {"alphaguard", "razorcorp", "shadowcell", "dawnlight"};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CardCatalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        FactionCardScripts::Clear();
        RegisterFactionCards();
        RegisterEffectCards();
    }
    void TearDown() override { FactionCardScripts::Clear(); }

    // Creates the card as a match does; the lines logged meanwhile, warnings and errors only.
    std::vector<std::string> ComplaintsCreating(const FactionCardData& data, bool* scripted = nullptr) {
        LogCapture log;
        FactionCard* card = FactionCardScripts::Create(data, &root);
        if (scripted) *scripted = card->hasScript;
        std::vector<std::string> complaints = log.Texts(kyx::LogLevel::Warning);
        for (const std::string& error : log.Texts(kyx::LogLevel::Error)) complaints.push_back(error);
        return complaints;
    }

    kyx::test::FactionWorld world;
    kyx::GameObject& root = *kyx::GameObject::Create("catalogue cards");
    const std::vector<FactionCardData> catalogue = kyx::test::GameFactionCards();
};

TEST_F(CardCatalogue, EveryEntryHasAScriptAndIsCreatedWithItsSettingsWithoutAComplaint) {
    ASSERT_GT(catalogue.size(), 100u);
    std::vector<const FactionCardData*> entries;
    for (const FactionCardData& card : catalogue) entries.push_back(&card);
    EXPECT_EQ(FactionCardScripts::Unscripted(entries), std::vector<std::string>{});
    for (const FactionCardData& card : catalogue) {
        bool scripted = false;
        EXPECT_EQ(ComplaintsCreating(card, &scripted), std::vector<std::string>{}) << card.cardID;
        EXPECT_TRUE(scripted) << card.cardID << " " << card.className;
    }
}

// The walk above catches these faults: each is an entry of the catalogue spoilt one way.
TEST_F(CardCatalogue, AMisspeltClassOrABadSettingIsReported) {
    auto entry = [&](const std::string& id) {
        for (const FactionCardData& card : catalogue)
            if (card.cardID == id) return card;
        ADD_FAILURE() << id << " is not in the catalogue";
        return FactionCardData{};
    };
    FactionCardData misspelt = entry("01-1-012");
    misspelt.className = "Rabit";
    std::vector<const FactionCardData*> entries{&misspelt};
    EXPECT_EQ(FactionCardScripts::Unscripted(entries), std::vector<std::string>{"Rabit"});
    bool scripted = true;
    ComplaintsCreating(misspelt, &scripted);
    EXPECT_FALSE(scripted);

    struct BadSetting {
        const char* cardID;
        const char* settings;
    };
    const BadSetting bad[] = {
        {"02-1-002", R"({"colorsToKill": ["mauve"]})"},  // a kill card's unknown colour
        {"02-1-002", R"({})"},                           // a kill card without its colours
        {"01-1-018", R"({"cardMovements": [{"movementColor": "teal"}]})"},
        {"04-1-027", R"({"facePlayed": "sideways"})"},  // a round effect
    };
    for (const BadSetting& b : bad) {
        FactionCardData card = entry(b.cardID);
        card.settings = b.settings;
        EXPECT_FALSE(ComplaintsCreating(card).empty()) << b.cardID << " " << b.settings;
    }
}

// The art of tools/artgen (assets/FactionCardsArt) and the three localisation files name every card.
TEST_F(CardCatalogue, EveryEntryHasItsPictureAndItsTextsInEachLanguage) {
    std::vector<std::string> texts;
    for (const char* language : {"en", "ru", "sp"})
        texts.push_back(
            ReadText(kSource / "assets/localization" / (std::string("factionTexts_") + language + ".json")));
    for (const FactionCardData& card : catalogue) {
        const std::string picture = kyx::ArtLoaderManager::FactionCardArtName(
            kFactionNames[static_cast<size_t>(card.faction)], RarityName(card.rarity), card.cardName);
        EXPECT_TRUE(fs::exists(kSource / "assets/FactionCardsArt" / (picture + ".png")))
            << card.cardID << ": no picture " << picture << ".png";
        for (const std::string& text : texts)
            EXPECT_NE(text.find("\"CardID\": \"" + card.cardID + "\""), std::string::npos)
                << card.cardID << " has no entry in a factionTexts file";
    }
}

// Each card class opens with a comment naming its id, name and rule, so a reader finds the card
// of a class and the class of a card.
TEST_F(CardCatalogue, EveryCardClassCarriesItsIdInTheCommentAboveIt) {
    // Each class or struct definition of src/cards with the comment block right above it, its
    // lines joined by blanks.
    std::map<std::string, std::vector<std::string>> comments;
    for (const char* folder : {"src/cards/faction", "src/cards/effects"})
        for (const auto& file : fs::directory_iterator(kSource / folder)) {
            std::istringstream lines(ReadText(file.path()));
            std::string line, block;
            while (std::getline(lines, line)) {
                if (line.rfind("// ", 0) == 0) {
                    block += (block.empty() ? "" : " ") + line.substr(3);
                    continue;
                }
                for (const char* keyword : {"class ", "struct "})
                    if (line.rfind(keyword, 0) == 0 && (line.back() != ';' || line.ends_with("{};"))) {
                        std::string name = line.substr(std::string(keyword).size());
                        name = name.substr(0, name.find_first_of(" :{"));
                        comments[name].push_back(block);
                    }
                block.clear();
            }
        }
    for (const FactionCardData& card : catalogue) {
        auto found = comments.find(card.className);
        ASSERT_NE(found, comments.end()) << "no class " << card.className << " in src/cards";
        for (const std::string& comment : found->second)
            EXPECT_NE(comment.find(card.cardID + " " + card.cardName), std::string::npos)
                << "class " << card.className << " has no comment naming " << card.cardID << " "
                << card.cardName;
    }
}

}  // namespace
