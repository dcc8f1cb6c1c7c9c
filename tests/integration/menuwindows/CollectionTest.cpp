// The collection as a player clicks through it: a community card among the player's own cards
// opens its details, as in the community view.
#include "src/menus/CommunityCardsSection.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

TEST_F(MenusInWindows, ACommunityCardOfTheCollectionOpensItsDetailsOnAClick) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("CollectionButton")));
    ASSERT_TRUE(ann.Until([] { return GameObject::Find("OpenCollectionButton") != nullptr; }));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("OpenCollectionButton")));
    ASSERT_TRUE(ann.Until([] { return GameObject::Find("CommunityTab") != nullptr; }));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("CommunityTab")));
    GameObject* face = nullptr;
    ASSERT_TRUE(ann.Until([&] { return (face = GameObject::Find("CommunityFace")) != nullptr; }));
    ASSERT_TRUE(ann.ClickWhenReachable(face));
    CommCardDetails* details = nullptr;
    ASSERT_TRUE(ann.Until([&] {
        for (CommCardDetails* d : ann.engine.FindObjectsOfType<CommCardDetails>())
            if (d->gameObject().activeInHierarchy()) details = d;
        return details != nullptr;
    })) << "no details opened";
    EXPECT_FALSE(details->title->text.empty());
}

}  // namespace
}  // namespace kyx::test
