// The collection as a player clicks through it: a community card among the player's own cards
// opens its details, as in the community view; the cards window left open shows its cards again
// when the player comes back to the area.
#include "src/menus/CommunityCardsSection.h"
#include "src/menus/DeckCollection.h"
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

TEST_F(MenusInWindows, TheCardsWindowLeftOpenShowsItsCardsAgainWhenItsAreaIsEnteredAgain) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann") && ann.LogIn("Ann"));
    auto tiles = [&] { return ann.engine.FindObjectsOfType<CollectionsCard>().size(); };
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("CollectionButton")));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("OpenCollectionButton")));
    ASSERT_TRUE(ann.Until([&] { return tiles() > 0; }));
    const size_t shown = tiles();
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("ShopButton")));
    ASSERT_TRUE(ann.Until([&] { return tiles() == 0; }));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("CollectionButton")));
    EXPECT_TRUE(ann.Until([&] { return tiles() == shown; }))
        << "an empty grid: " << tiles() << " of " << shown;
}

}  // namespace
}  // namespace kyx::test
