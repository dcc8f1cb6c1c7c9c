// The small windows of the menus: the link button that asks before the browser opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/ui/UIFactory.h"
#include "src/menus/MenuDialogTemplates.h"
#include "src/menus/OpenURL.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/support/LogCapture.h"

namespace kyx::testing {
namespace {

class SmallWindows : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        RegisterMenuDialogTemplates();
        canvas = &UIFactory::CreateCanvas("Canvas")->gameObject();
        OpenURL::opener = [this](const std::string& url) { opened.push_back(url); };
        engine.RunFrames(1);
    }
    void TearDown() override {
        OpenURL::opener = nullptr;
        MenuTest::TearDown();
    }
    KyxDefaultAlert* Question() {
        auto shown = KyxAlertManager::Shown();
        return shown.empty() ? nullptr : shown.back();
    }

    GameObject* canvas = nullptr;
    std::vector<std::string> opened;
};

TEST_F(SmallWindows, ALinkThatIsNotAWebAddressIsRefusedWithALogLineAndNothingAsked) {
    auto* link = GameObject::Create("Link", canvas)->AddComponent<OpenURL>();
    for (bool ask : {true, false})
        for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "kyx://open",
                                "ftp://example.test", "", "https://", " https://example.test"}) {
            test::LogCapture log;
            link->askConfirmation = ask;
            link->UrlToOpen = url;
            EXPECT_FALSE(link->OpenUrl()) << url;
            EXPECT_TRUE(log.Contains("OpenURL: refused", LogLevel::Warning)) << url;
            engine.RunFor(0.3);
            EXPECT_EQ(Question(), nullptr) << url;
        }
    EXPECT_TRUE(opened.empty());
}

TEST_F(SmallWindows, AWebLinkOpensOnlyAfterTheYesOfItsQuestion) {
    auto* link = GameObject::Create("Link", canvas)->AddComponent<OpenURL>();
    link->UrlToOpen = "https://example.test/news";
    for (const char* answer : {"DialogBack", "DialogOk"}) {
        ASSERT_TRUE(link->OpenUrl());
        engine.RunFor(0.3);  // the question scaled open
        KyxDefaultAlert* question = Question();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->TitleShown(), Localized("loc_txt_recoveraccount_confirmation"));
        EXPECT_EQ(question->DescriptionShown(), Localized("loc_des_recoveraccount_openbrowser"));
        EXPECT_TRUE(opened.empty()) << "nothing opens while the player is asked";
        link->UrlToOpen = "https://example.test/other";  // the yes opens what was asked about
        Click(question->gameObject().FindChild(answer));
        engine.RunFor(0.3);
        link->UrlToOpen = "https://example.test/news";
    }
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.test/news"}) << "the no opened nothing";
    link->askConfirmation = false;
    EXPECT_TRUE(link->OpenUrl());
    EXPECT_EQ(opened.size(), 2u) << "opened at once when not asked to confirm";
    EXPECT_EQ(Question(), nullptr);
}

}  // namespace
}  // namespace kyx::testing
