// A language picked in Settings with the mouse reaches every menu area and the friends panel at
// once: no text the new language words differently is left in English.
#include <gmock/gmock.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

// Reads one language's file into key and text. A file that is missing or doesn't parse gives an
// empty table instead of an exception, since the parse is told not to throw; an item without a key
// lands under "".
std::map<std::string, std::string> Table(const std::string& suffix) {
    std::ifstream in(std::string(KYX_SOURCE_DIR) + "/assets/localization/localizedText_" + suffix + ".json");
    std::map<std::string, std::string> table;
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("items"))
        for (const auto& item : j["items"]) table[item.value("key", "")] = item.value("value", "");
    return table;
}

// The English texts the other language words differently.
std::set<std::string> EnglishOnly(const std::string& suffix) {
    const auto english = Table("en"), other = Table(suffix);
    std::set<std::string> texts;
    for (const auto& [key, value] : english) {
        auto it = other.find(key);
        // A key the other language lacks is skipped, as is a text worded the same in both. The
        // size counts bytes, so "OK" is left out and "Win" stays in.
        if (value.size() > 2 && it != other.end() && it->second != value) texts.insert(value);
    }
    return texts;
}

struct Language {
    const char* item;  // its row in Settings' list
    const char* suffix;
    const char* closeWord;
};

class MenusInWindowsLanguage : public MenusInWindows, public ::testing::WithParamInterface<Language> {};

TEST_P(MenusInWindowsLanguage, EveryMenuAreaAndTheFriendsPanelLeaveNoEnglishAfterASwitch) {
    const Language language = GetParam();
    const std::set<std::string> english = EnglishOnly(language.suffix);
    // With no texts to look for, the search below would pass whatever the screens show.
    ASSERT_FALSE(english.empty());
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(ann.LogIn("Ann"));

    ASSERT_TRUE(PickLanguageInSettings(ann, language.item, "loc_but_close", language.closeWord));
    ann.Key(Keys::Escape);

    std::set<std::string> left;
    // Only a label's whole text is compared, so an English word joined to a number or a name goes
    // unnoticed. Finds are gathered under the area's name, and one run reports them all at the
    // end.
    auto look = [&](const std::string& where) {
        ann.engine.RunFrames(3);
        for (Text* text : ann.engine.FindObjectsOfType<Text>())
            if (english.count(text->text))
                left.insert(where + ": " + text->gameObject().name + " \"" + text->text + "\"");
    };
    // The order matters: CollectionButton leads to OpenCollectionButton, and that to CommunityTab.
    for (const char* area : {"HomeButton", "CollectionButton", "OpenCollectionButton", "CommunityTab",
                             "ShopButton", "ProfileButton", "SyndicateButton"}) {
        ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find(area))) << area;
        look(area);
    }
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("FriendPanelIcon")));
    look("FriendPanelIcon");
    EXPECT_THAT(left, ::testing::IsEmpty());
}

// The suffix names both the test and its file: "sp" reads localizedText_sp.json. The list items
// couldn't serve, as test names take no spaces or colons.
INSTANTIATE_TEST_SUITE_P(, MenusInWindowsLanguage,
                         ::testing::Values(Language{"Item 1: Español", "sp", "Cerrar"},
                                           Language{"Item 2: Русский", "ru", "Закрыть"}),
                         [](const auto& info) { return std::string(info.param.suffix); });

}  // namespace
}  // namespace kyx::test
