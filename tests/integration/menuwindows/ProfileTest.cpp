// The profile's own pictures through the real stand-in server: a new avatar chosen with the mouse
// closes its picker and shows on the profile card once the server holds it; the background dialog
// keeps its controls inside it.
#include <gmock/gmock.h>

#include <utility>

#include "engine/ui/Graphic.h"
#include "src/account/PlayerData.h"
#include "src/menus/Menu.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

// Ann, new, logged in, on her own profile, clicks its control of that name.
bool OnOwnProfileClick(MenuWindow& ann, const DevServer& server, const std::string& control) {
    if (!ann.Register(server, "Ann") || !ann.LogIn("Ann")) return false;
    if (!ann.ClickWhenReachable(GameObject::Find("ProfileButton"))) return false;
    return ann.Until([&] { return GameObject::Find(control) != nullptr; }) &&
           ann.ClickWhenReachable(GameObject::Find(control));
}

TEST_F(MenusInWindows, ANewAvatarClosesItsPickerAndShowsOnTheProfileCardOnceTheServerHoldsIt) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(OnOwnProfileClick(ann, server, "AvatarButton"));

    GameObject* picker = nullptr;
    ASSERT_TRUE(ann.Until([&] {
        picker = GameObject::Find("AvatarPicker");
        GameObject* grid = picker ? picker->FindChild("Portraits") : nullptr;
        return grid && grid->children().size() > 1;
    }));
    ASSERT_EQ(ann.hub->localPlayer.playerAvatar, 0);
    ASSERT_TRUE(ann.ClickWhenReachable(picker->FindChild("Portraits")->children()[1].get()));
    ASSERT_TRUE(ann.ClickWhenReachable(picker->FindChild("ConfirmAvatar")));

    auto* window = picker->GetComponent<GenericWindow>();
    ASSERT_TRUE(ann.Until([&] { return !window->IsOpen(); })) << "the picker stayed open";
    EXPECT_EQ(ann.hub->localPlayer.playerAvatar, 1);
    EXPECT_EQ(Account(ann, "Ann").value("selected_avatar", -1), 1);
    Image* card = GameObject::Find("ProfileAvatar")->GetComponent<Image>();
    EXPECT_EQ(card->sprite, ann.hub->GetAvatarSprite(1)) << "the profile card kept the old picture";
}

// The background dialog at the window sizes players use: its controls stay inside its panel and
// none covers another (its "Default" and "Close" stuck out of it).
TEST_F(MenusInWindows, TheBackgroundDialogsControlsStayInsideItAtEveryWindowSize) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(OnOwnProfileClick(ann, server, "BackgroundButton"));
    GameObject* panel = nullptr;
    ASSERT_TRUE(ann.Until([&] {
        panel = GameObject::Find("DialogPanel");
        return panel && panel->FindChild("CloseBackground") &&
               RectTransform::Of(panel->FindChild("CloseBackground"))->CanvasRect().width > 0;
    }));
    ann.engine.RunFor(1);  // the dialog has grown to its size
    for (auto [width, height] : {std::pair{1280, 720}, {1440, 900}, {1024, 768}}) {
        ann.Resize(width, height);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_THAT(ann.LayoutFaults(panel, MenuWindow::ScreenRect(panel)), ::testing::IsEmpty()) << size;
        EXPECT_THAT(ann.LayoutFaults(panel), ::testing::IsEmpty()) << size;
    }
}

}  // namespace
}  // namespace kyx::test
