// The dialog service's card lists drawn as faces: the listed catalogue cards as minis, the first
// pinned and previewed, accept and back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/account/PlayerData.h"
#include "src/match/FactionCard.h"
#include "src/presentation/viewers/CardListPanel.h"
#include "src/services/KyxAlertManager.h"
#include "tests/support/LogCapture.h"

namespace {

using kyx::GameObject;

class CardListDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        kyx::PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        engine.RegisterScene("Menu", [](kyx::Scene&) {});
        engine.LoadScene("Menu");
        hub = GameObject::Create("PlayerData")->AddComponent<kyx::PlayerData>();
        CardListPanel::RegisterTemplates();
    }
    CardListPanel* Panel(const char* name) {
        GameObject* root = GameObject::Find(name);
        return root ? root->GetComponent<CardListPanel>() : nullptr;
    }
    static std::vector<FactionCard*> Shown(const CardListPanel& panel) {
        std::vector<FactionCard*> shown;
        for (FF_MiniDesigner* mini : panel.miniDesigners)
            if (mini->gameObject().activeSelf()) shown.push_back(mini->currentCard);
        return shown;
    }
    kyx::Engine engine;
    kyx::PlayerData* hub = nullptr;
};

// Three ids: three minis, the rest hidden, the first pinned and previewed; accept answers once and
// the dialog counts as closed at once, though it goes only after its closing animation.
TEST_F(CardListDialogs, ADeckIsShownAsFacesAndAcceptAnswersOnce) {
    const std::vector<std::string> ids{"01-1-005", "02-1-002", "01-1-005"};
    int accepted = 0;
    kyx::KyxAlertManager::CreateConfirmDeckAlert("Your deck", ids, [&] { ++accepted; });
    engine.RunFrames(1);
    CardListPanel* panel = Panel("ConfirmDeckAlert");
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->Cards().size(), 3u);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(panel->Cards()[i]->cardID, ids[i]);
        EXPECT_EQ(panel->Cards()[i]->cardName, hub->GetFactionCardFromID(ids[i])->cardName);
    }
    EXPECT_EQ(Shown(*panel), panel->Cards()) << "one mini a card, the others hidden";
    EXPECT_EQ(panel->title->text, "Your deck");
    EXPECT_EQ(panel->HighlightedCard(), panel->Cards().front()) << "the first card pinned at once";
    engine.RunFrames(60);
    EXPECT_EQ(panel->cardShowing, panel->Cards().front());
    for (size_t i = 1; i < ids.size(); ++i) {
        const kyx::Rect above =
            panel->miniDesigners[i - 1]->gameObject().GetComponent<kyx::RectTransform>()->CanvasRect();
        const kyx::Rect below =
            panel->miniDesigners[i]->gameObject().GetComponent<kyx::RectTransform>()->CanvasRect();
        EXPECT_GT(below.height, 0);
        EXPECT_GE(std::abs(below.y - above.y), below.height) << "row " << i << " lies over the row before it";
    }
    EXPECT_EQ(panel->bigCardDesigner->nameLbl->text, panel->Cards().front()->cardName);
    ASSERT_TRUE(panel->IsOpen());

    GameObject::Find("DialogOk")->GetComponent<kyx::Button>()->Press();
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(panel->IsOpen()) << "closed from the accept on, not after its animation";
    GameObject::Find("DialogOk")->GetComponent<kyx::Button>()->Press();
    EXPECT_EQ(accepted, 1) << "a second press answers nothing";
    engine.RunFrames(30);
    EXPECT_EQ(GameObject::Find("ConfirmDeckAlert"), nullptr);
}

// A card list has no accept; its back closes it. More ids than rows show as many as there are
// rows; an id the catalogue does not know is left out.
TEST_F(CardListDialogs, ALongListFillsItsRowsAndBackCloses) {
    std::vector<std::string> ids(CardListPanel::kRows + 5, "02-1-002");
    ids.insert(ids.begin(), "99-9-999");
    kyx::test::LogCapture log;
    kyx::KyxAlertManager::CreateCardListShowAlert("Cards", ids);
    engine.RunFrames(1);
    CardListPanel* panel = Panel("CardListShowAlert");
    ASSERT_TRUE(panel);
    EXPECT_EQ(GameObject::Find("DialogOk"), nullptr);
    EXPECT_EQ(panel->Cards().size(), CardListPanel::kRows + 5);
    EXPECT_EQ(Shown(*panel).size(), CardListPanel::kRows);
    EXPECT_EQ(log.CountContaining("the catalogue has no card 99-9-999"), 1u)
        << "the unknown id is named once";
    GameObject::Find("DialogBack")->GetComponent<kyx::Button>()->Press();
    engine.RunFrames(30);
    EXPECT_EQ(GameObject::Find("CardListShowAlert"), nullptr);
}

}  // namespace
