// The tables, the lookups with their miss rule, the fonts per language and the bound texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/Achievement.h"
#include "src/services/localization/LocalizedText.h"
#include "tests/support/LogCapture.h"

using namespace kyx;
namespace fs = std::filesystem;
using Json = nlohmann::json;

using kyx::test::LogCapture;

namespace {

// Source files, catalogues and tables are read below this root, so the tests don't depend on the
// directory they are started from.
const fs::path kSource = KYX_SOURCE_DIR;

// Every test gets a new fixture object, and with it a new engine and manager. The engine is a
// member, so it exists before SetUp creates the manager's object and is destroyed only after
// TearDown. Nothing is loaded in SetUp: a test first chooses its tables, then calls
// LoadLocalization itself.
class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The project's real tables are the default; UseTables moves the root elsewhere and must
        // therefore run before the load.
        Resources::SetRoot((kSource / "assets").string());
        manager = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    }
    // The resource root is static and outlives the fixture, so it is reset here; otherwise a later
    // test could start with the folder that UseTables set.
    void TearDown() override { Resources::SetRoot(""); }
    // A fixture asset root with the given tables (name -> items).
    void UseTables(const std::map<std::string, Json>& tables) {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process share the path.
        root = fs::temp_directory_path() / ("kyx-loc-" + std::to_string(::getpid()));
        // Tables left by an earlier test must go, because a leftover missions_en, for instance,
        // would be found where a test expects an absent file.
        fs::remove_all(root);
        fs::create_directories(root / "localization");
        // Each list is wrapped as {"items": [...]}, so commTexts_en becomes
        // localization/commTexts_en.json. The stream is a temporary that closes at the end of its
        // statement, so each file is complete on disk before the root is switched.
        for (auto& [name, items] : tables)
            std::ofstream(root / "localization" / (name + ".json")) << Json{{"items", items}}.dump();
        Resources::SetRoot(root.string());
    }
    Engine engine;
    LocalizationManager* manager = nullptr;
    fs::path root;
};

// Every key a screen, the server link or the match asks for, and every id of the catalogue,
// exists in each language; the three languages hold the same keys in every table.
TEST_F(LocalizationTest, LocalisationKeysOfCodeAndDataExistInAllThreeLanguages) {
    // A set, since the same key may be written in several source files and needs only one check.
    std::set<std::string> codeKeys;
    // Matches a whole string literal including its quotes, while group 1 holds the bare key. Code
    // must therefore spell keys out in full: a literal prefix such as "loc_x_", meant to be joined
    // with something at run time, would be collected as a key and reported as absent.
    std::regex literal("\"(loc_[A-Za-z0-9_]+|tip_tlt[12])\"");
    for (const char* folder : {"src", "app"})
        for (auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            // The recursive iterator yields directories as well, which cannot be read as text.
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            // Reads the file with its whitespace intact. The text needs a name because the matches
            // below point into it and would dangle if it were a temporary.
            std::string text((std::istreambuf_iterator<char>(in)), {});
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
                codeKeys.insert((*it)[1]);
        }
    // Keeps the test from passing on nothing: had the scan found no keys, the loop over them would
    // succeed without checking any.
    ASSERT_GT(codeKeys.size(), 100u);
    Json factions = Json::parse(std::ifstream(kSource / "assets/data/faction_cards.json"));
    Json community = Json::parse(std::ifstream(kSource / "assets/data/community_cards.json"));
    Json lessons = Json::parse(std::ifstream(kSource / "assets/data/lessons.json"));

    std::map<std::string, std::string> firstLanguageKeys;
    // English comes first and so becomes the reference for the key comparison at the end of the
    // loop.
    for (Languages language : {Languages::english, Languages::spanish, Languages::russian}) {
        // Created anew before each load, so that messages from one language are not counted
        // against the next.
        LogCapture log;
        manager->LoadLocalization(language);
        // An absent table file and a repeated key show up as log messages, so the load is judged
        // by its log.
        EXPECT_FALSE(log.Contains("Cannot find") || log.Contains("repeated"))
            << (log.lines.empty() ? "" : log.lines.front().text);
        // The tip_tlt keys live in the game tips table and not in the main one, so a hit in either
        // counts. The tables behind pointer syntax are dereferenced here and below, which requires
        // that the load has filled them.
        for (const std::string& key : codeKeys)
            EXPECT_TRUE(manager->localizedText.count(key) || manager->localizedGameTipsText->count(key))
                << key << " in language " << static_cast<int>(language);
        for (auto& faction : factions["factions"])
            for (auto& card : faction["cards"]) {
                std::string id = card["cardID"];
                EXPECT_TRUE(manager->localizedFactionCardName->count(id) &&
                            manager->localizedFactionCardRule->count(id))
                    << id;
            }
        for (auto& card : community["communityCards"])
            EXPECT_TRUE(manager->localizedCommunityCardLore->count(card["cardID"].get<std::string>()));
        // The lesson menu offers lessons 1 onward; lesson 0 is played first without choosing.
        for (int lesson = 1; lesson < static_cast<int>(lessons["lessons"].size()); ++lesson)
            EXPECT_NE(manager->GetTutorialLessonTitle(lesson), LocalizationManager::kLessonMissText);
        // Same keys in each language, table by table.
        std::string keys;
        for (const auto* table :
             {&manager->localizedText, &*manager->localizedFactionCardName,
              &*manager->localizedCommunityCardLore, &*manager->localizedTutorialText,
              &*manager->localizedGameTipsText, &*manager->localizedMissionsText,
              &*manager->localizedAchievementsName, &*manager->localizedTutorialLessonTitles})
            for (auto& [key, text] : *table) {
                // The line break keeps neighbouring keys apart; without it "ab" followed by "c"
                // would equal "a" followed by "bc". Tables are walked in a fixed order, so a key
                // that sits in a different table in one language also changes the string.
                keys += key + "\n";
                EXPECT_FALSE(text.empty()) << key;
            }
        // emplace leaves an existing entry alone, so the map keeps the English list from the first
        // pass. English is compared with itself, Spanish and Russian with English.
        firstLanguageKeys.emplace("keys", keys);
        EXPECT_EQ(firstLanguageKeys["keys"], keys) << "language " << static_cast<int>(language);
    }
    // Russian was loaded last in the loop, so the manager still answers in it.
    EXPECT_EQ(manager->GetLocalizedValue("loc_tlt_match_turn_yourturn"), "Ваш ход");
}

TEST_F(LocalizationTest, LookupsAndTheirMissRule) {
    // No missions_en table is written on purpose: the message about the absent file and the miss
    // from GetMissionsText depend on that.
    UseTables({
        {"localizedText_en", {{{"key", "loc_a"}, {"value", "A"}}}},
        {"factionTexts_en",
         {{{"CardID", "01-1-005"}, {"Name", "Crow Watch"}, {"Rule", "Swap."}, {"Lore", "Caw."}}}},
        {"commTexts_en",
         {{{"CardID", "00-1-002"}, {"Lore", "Card lore"}},
          {{"CardID", "00-1-002-skin1"}, {"Lore", "Skin lore"}}}},
        {"tutorialLessons_en", {{{"key", "lesson_010"}, {"title", "Ten"}, {"description", "D"}}}},
        {"achievements_en",
         {{{"id", "04"}, {"name", "Hero of *"}, {"desc", "Win * times"}},
          {{"id", "02"}, {"name", "Champion *"}, {"desc", "Win *"}}}},
        {"gametips_en",
         {{{"key", "tip_tlt1"}, {"value", "Did you know?"}}, {{"key", "tip_txt1"}, {"value", "Tip"}}}},
    });
    // Must exist before the load, whose messages it is to catch.
    LogCapture log;
    manager->LoadLocalization(Languages::english);
    EXPECT_TRUE(log.Contains("Cannot find localization file: localization/missions_en"));
    // The table holds only 01-1-005, so the lookup has to drop the trailing -03. Community lore
    // tries the full id first: skin1 has an entry of its own, skin2 has none and ends at 00-1-002.
    EXPECT_EQ(manager->GetFactionCardRule("01-1-005-03"), "Swap.") << "a copy shares its card's texts";
    EXPECT_EQ(manager->GetCommunityCardLore("00-1-002-skin1"), "Skin lore");
    EXPECT_EQ(manager->GetCommunityCardLore("00-1-002-skin2"), "Card lore") << "falls back to the card id";
    // The lesson number is padded to three digits, so 10 finds lesson_010. Lesson 11 has no entry,
    // and its miss text is capitalised differently from the one the other lookups return.
    EXPECT_EQ(manager->GetTutorialLessonTitle(10), "Ten");
    EXPECT_EQ(manager->GetTutorialLessonTitle(11), "Localized Text Not Found");
    EXPECT_EQ(manager->GetMissionsText("M1"), "Localized text not found")
        << "a table never loaded answers a miss";
    // The result is a pair of heading and body: "Did you know?" is the text stored under tip_tlt1,
    // "Tip" the one under the key passed in.
    EXPECT_EQ(manager->GetGameTipsText(0, "tip_txt1"), (std::vector<std::string>{"Did you know?", "Tip"}));

    // The table is keyed by the first part of the id, so 04-03 reads entry 04. The star in a
    // description becomes the number given here, turning "Win * times" into "Win 5 times". The
    // star in a name is filled differently: with Dawnlight for 04-03 and with 02 for 02-01.
    Achievement hero{"04-03", "", "", 5}, champion{"02-01", "", "", 3};
    manager->GetAchievementText(hero);
    manager->GetAchievementText(champion);
    EXPECT_EQ(hero.name, "Hero of Dawnlight");
    EXPECT_EQ(hero.description, "Win 5 times");
    EXPECT_EQ(champion.name, "Champion 02");

    // Drops the messages of the load and of the earlier misses, so that the emptiness check below
    // sees only the lookup of the empty key.
    log.lines.clear();
    EXPECT_EQ(manager->GetLocalizedValue(""), "Localized text not found");
    EXPECT_TRUE(log.lines.empty()) << "an empty key is not logged";
    EXPECT_EQ(manager->GetLocalizedValue("loc_b"), "Localized text not found");
    EXPECT_TRUE(log.Contains("Key not found: loc_b"));

    struct Case {
        int lesson, line;
        const char* key;
    };
    for (Case c : {Case{1, 0, "001_001"}, Case{12, 9, "012_010"}, Case{5, 999, "05_1000"}})
        EXPECT_EQ(LocalizationManager::CreateTutorialTextKey(c.lesson, c.line), c.key);
}

TEST_F(LocalizationTest, BadTablesKeepWhatCameBeforeAndTheEventStillRuns) {
    // Two kinds of bad data: loc_a appears twice with a good entry after it, and the mission's
    // value is a number where a string belongs. The second makes the whole table count as not
    // found, with the same message as an absent file.
    UseTables({
        {"localizedText_en",
         {{{"key", "loc_a"}, {"value", "A"}},
          {{"key", "loc_a"}, {"value", "again"}},
          {{"key", "loc_c"}, {"value", "C"}}}},
        {"missions_en", {{{"key", "M1"}, {"value", 7}}}},
    });
    int raised = 0;
    manager->OnLoadLocalization.Subscribe([&] { ++raised; });
    LogCapture log;
    manager->LoadLocalization(Languages::english);
    // A second load of the same bad tables shows that the failing missions table does not hold
    // back the event on either call.
    manager->LoadLocalization(Languages::english);
    EXPECT_EQ(raised, 2) << "each load raises the event";
    EXPECT_EQ(manager->GetLocalizedValue("loc_a"), "A") << "a repeated key keeps its first text";
    EXPECT_EQ(manager->GetLocalizedValue("loc_c"), "C") << "the table reads on past a repeated key";
    EXPECT_TRUE(log.Contains("repeated key \"loc_a\""));
    EXPECT_TRUE(log.Contains("Cannot find localization file: localization/missions_en"));
}

TEST_F(LocalizationTest, FontsFollowTheLanguage) {
    manager->LoadLocalization(Languages::spanish);
    // Copied while Spanish is loaded, to have something to compare with after Russian has replaced
    // the title font. Spanish changes only the normal font; Russian changes the titles too.
    auto latin = manager->latinCharsTitleFont;
    EXPECT_NE(manager->normalFont, manager->latinCharsNormalFont);
    EXPECT_EQ(manager->titleFont, latin) << "Spanish keeps the Latin titles";
    manager->LoadLocalization(Languages::russian);
    EXPECT_NE(manager->titleFont, latin);
    EXPECT_NE(manager->titleFontAsset, manager->latinCharsTitleFontAsset);
    // Loaded last so that English has to undo what the other languages changed, not merely keep
    // the starting fonts.
    manager->LoadLocalization(Languages::english);
    EXPECT_EQ(manager->normalFont, manager->latinCharsNormalFont);
    EXPECT_EQ(manager->titleFontAsset, manager->latinCharsTitleFontAsset);
}

TEST_F(LocalizationTest, DeviceLanguageFromPreferredLocales) {
    struct Case {
        std::vector<std::string> languages;
        int expected;
    };
    // The numbers are those of the languages: 0 English, 1 Spanish, 2 Russian. Only the first
    // locale decides: {"de", "ru"} gives 0 although Russian is second in the list. An empty list
    // gives 0 as well.
    for (const Case& c :
         {Case{{"ru", "en"}, 2}, Case{{"es"}, 1}, Case{{"en"}, 0}, Case{{"de", "ru"}, 0}, Case{{}, 0}})
        EXPECT_EQ(LocalizationManager::LanguageOfLocales(c.languages), c.expected);
}

TEST_F(LocalizationTest, BoundTextWaitsForTheTablesAndFollowsEveryLoad) {
    Text* rich = GameObject::Create("Title")->AddComponent<Text>();
    // This 25 and the -30 below come out as 10 and -10 once Russian is loaded, so both starting
    // values must lie outside that range for the check to mean anything.
    rich->lineSpacing = 25;
    LocalizedText* title = BindKey(rich, "loc_tlt_match_turn_yourturn", true, true);
    Text* plain = GameObject::Create("Plain")->AddComponent<PlainText>();
    plain->lineSpacing = -30;
    BindKey(plain, "loc_tlt_match_turn_yourturn", false, true);
    // Frames run before any load, so a binding has to cope with having no tables and leave the
    // text as it is.
    engine.RunFrames(2);
    EXPECT_EQ(rich->text, "") << "nothing shown before the tables exist";

    manager->LoadLocalization(Languages::russian);
    engine.RunFrames(1);
    EXPECT_EQ(rich->text, "Ваш ход") << "a rich text keeps the string and shows it upper-case by style";
    EXPECT_TRUE(rich->upperCase);
    EXPECT_EQ(plain->text, "ВАШ ХОД") << "a plain text receives the upper-cased string";
    EXPECT_EQ(rich->lineSpacing, 10);
    EXPECT_EQ(plain->lineSpacing, -10);
    // The two component types take different fonts: the rich text gets a font asset, the plain one
    // a font.
    EXPECT_EQ(rich->font, manager->titleFontAsset);
    EXPECT_EQ(plain->font, manager->normalFont);
    // The component no longer runs per frame but keeps its subscription, and that is what lets
    // later loads reach it. The count of one shows that it did not subscribe twice.
    EXPECT_FALSE(title->enabled()) << "switched off after its first frame";
    EXPECT_EQ(title->subscriptionCount(), 1u);

    // No frame runs between this load and the check after it, so the new text arrives through the
    // load event itself and not through a frame update.
    title->AssignText("composed");
    manager->LoadLocalization(Languages::spanish);
    EXPECT_EQ(rich->text, "Tu turno") << "a keyed text is overwritten at the next load";

    // A destroyed text is not called again and does not stop the others.
    GameObject::Destroy(&rich->gameObject());
    // Gives the destruction a frame to take effect before the next load raises the event. Neither
    // rich nor title may be used from here on.
    engine.RunFrames(1);
    manager->LoadLocalization(Languages::english);
    EXPECT_EQ(plain->text, "YOUR TURN");
}

}  // namespace

namespace {

// The card rules and lesson lines we author name rows as the board labels them ("Your back row"),
// never by number, and the board's rows lie side by side, not above and below the player.
TEST(AuthoredTexts, RowsAreNamedAsTheBoardLabelsThem) {
    // One entry per language, with the phrasings that its authored texts must not contain.
    struct Language {
        const char* suffix;
        std::regex numbered;  // a row named by its number
        std::regex vertical;  // the board told as top and bottom, or towards the player
    };
    // Suffixes are those of the table files, so Spanish is "sp" here while its device locale is
    // "es". The Russian patterns do without \b because std::regex sees UTF-8 Cyrillic as separate
    // bytes, not as word characters; [^ ]* takes in the case endings instead.
    const Language languages[] = {
        {"en", std::regex(R"(\brows? [0-9])"), std::regex(R"(\b(top|bottom)\b|closer to you)")},
        {"sp", std::regex(R"(\bfilas? [0-9]|\ba la [0-9]\b|\bo [0-9]\b)"),
         std::regex(R"(\b(arriba|abajo)\b|hacia ti\b|acerca una carta)")},
        {"ru", std::regex("ряд[^ ]* [0-9]|[0-9]–[0-9]|или [0-9]"),
         std::regex("наверху|внизу|ближе к себе|на один ряд ближе")},
    };
    // An absent or empty file makes parse throw, so the test fails instead of looping over
    // nothing.
    auto read = [](const fs::path& path) { return Json::parse(std::ifstream(path)); };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.suffix);
        const std::string suffix = language.suffix;
        // Held here: a range over a member of a temporary would outlive the temporary.
        const Json cards = read(kSource / "assets/localization" / ("factionTexts_" + suffix + ".json"));
        const Json lines = read(kSource / "assets/localization" / ("tutorialText_" + suffix + ".json"));
        // The table is const, and operator[] on a const object cannot add a key, so every item
        // must carry both Rule and CardID.
        for (const Json& card : cards["items"])
            EXPECT_FALSE(std::regex_search(card["Rule"].get<std::string>(), language.numbered))
                << card["CardID"] << ": " << card["Rule"];
        for (const Json& line : lines["items"]) {
            const std::string text = line["value"];
            EXPECT_FALSE(std::regex_search(text, language.numbered)) << line["key"] << ": " << text;
            // Words for top and bottom are fine in other lines, so the check is limited to texts
            // that mention a row. It is a plain substring search, so a line with "throw" in it is
            // checked as well.
            if (text.find("row") != std::string::npos || text.find("fila") != std::string::npos ||
                text.find("ряд") != std::string::npos)
                EXPECT_FALSE(std::regex_search(text, language.vertical)) << line["key"] << ": " << text;
        }
    }
    // The catalogue's own rule texts are held to the English pattern. A card without a rule reads
    // as an empty text and passes.
    const Json catalogue = read(kSource / "assets/data/faction_cards.json");
    for (const Json& faction : catalogue["factions"])
        for (const Json& card : faction["cards"])
            EXPECT_FALSE(std::regex_search(card.value("rule", ""), languages[0].numbered))
                << card["cardID"] << ": " << card.value("rule", "");
}

}  // namespace

// Every faction card has a lore text of its own in each language: none empty, none shared.
TEST(AuthoredTexts, EachFactionCardHasItsOwnLoreInEveryLanguage) {
    for (const char* suffix : {"en", "sp", "ru"}) {
        SCOPED_TRACE(suffix);
        const Json cards = Json::parse(std::ifstream(kSource / "assets/localization" /
                                                     ("factionTexts_" + std::string(suffix) + ".json")));
        // Maps lore to card instead of card to lore, so that a repeated text shows up as a failed
        // emplace, whose iterator names the card that had it first.
        std::map<std::string, std::string> cardOfLore;
        for (const Json& card : cards["items"]) {
            // A card without a Lore field reads as empty and so fails the next check just like an
            // empty text.
            const std::string lore = card.value("Lore", ""), id = card["CardID"];
            EXPECT_FALSE(lore.empty()) << id;
            const auto [at, fresh] = cardOfLore.emplace(lore, id);
            EXPECT_TRUE(fresh) << id << " shares its lore with " << at->second << ": " << lore;
        }
        // Counts distinct lore texts, so a table cut short fails even if everything left in it is
        // unique.
        EXPECT_GE(cardOfLore.size(), 190u);
    }
}

// Labels a screen shows side by side name different things, so none may read like another in any
// language (the profile's win rate and wins once both read "Victorias").
TEST(AuthoredTexts, LabelsShownSideBySideDifferInEveryLanguage) {
    // Each inner list is one group of neighbouring labels. Labels are compared only within their
    // group, which makes ten pairs for the first and one for the second.
    const std::vector<std::vector<std::string>> screens = {
        {"loc_txt_profile_games", "loc_txt_profile_winrate", "loc_txt_profile_wins", "loc_txt_profile_losses",
         "loc_txt_profile_ties"},
        {"loc_tit_missions_daily", "loc_tit_missions_weekly"},
    };
    for (const char* suffix : {"en", "sp", "ru"}) {
        SCOPED_TRACE(suffix);
        const Json table = Json::parse(std::ifstream(kSource / "assets/localization" /
                                                     ("localizedText_" + std::string(suffix) + ".json")));
        std::map<std::string, std::string> text;
        // The lookups below use operator[], which yields an empty text for an absent key, so two
        // absent keys of one group would fail as equal.
        for (const Json& item : table["items"]) text[item["key"]] = item["value"];
        for (const auto& keys : screens)
            for (size_t i = 0; i < keys.size(); ++i)
                for (size_t j = i + 1; j < keys.size(); ++j)
                    EXPECT_NE(text[keys[i]], text[keys[j]]) << keys[i] << " and " << keys[j];
    }
}
