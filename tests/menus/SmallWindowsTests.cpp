// The small windows of the menus: the link button that asks before the browser opens, the credits
// and rules windows, and the beta sign-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/core/Paths.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIFactory.h"
#include "src/menus/MenuDialogTemplates.h"
#include "src/menus/OpenURL.h"
#include "src/menus/SmallWindows.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

// Builds each small window on a shared canvas, drives it with clicks, events or engine time, and
// reads the objects, dialogs and files it leaves behind. Set-up registers the dialog templates
// before a test can ask for a dialog, and replaces the browser with a function that collects
// addresses in opened. That function and the sign-up's data folder are static and outlive a
// fixture, so they are reset after use. Fades and dialog animations move with engine time, so the
// tests run the engine before they look for the next state.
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
        // The function captures this fixture, so a call after the test would write into a
        // destroyed vector.
        OpenURL::opener = nullptr;
        MenuTest::TearDown();
    }
    // Gives the last of the dialogs shown, or null when there is none, so that a test can check
    // for the absence of a question too.
    KyxDefaultAlert* Question() {
        auto shown = KyxAlertManager::Shown();
        return shown.empty() ? nullptr : shown.back();
    }

    GameObject* canvas = nullptr;
    std::vector<std::string> opened;
};

TEST_F(SmallWindows, ALinkThatIsNotAWebAddressIsRefusedWithALogLineAndNothingAsked) {
    auto* link = GameObject::Create("Link", canvas)->AddComponent<OpenURL>();
    // Both modes are tried because the refusal must come before the choice to ask: with asking
    // off, nothing else stands between the address and the browser. The list covers other schemes,
    // an empty text, a scheme with no host, and a leading space, which is not trimmed away.
    for (bool ask : {true, false})
        for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "kyx://open",
                                "ftp://example.test", "", "https://", " https://example.test"}) {
            // A new capture for each address, so that the warning found belongs to this call and
            // not to an earlier one.
            test::LogCapture log;
            link->askConfirmation = ask;
            link->UrlToOpen = url;
            EXPECT_FALSE(link->OpenUrl()) << url;
            EXPECT_TRUE(log.Contains("OpenURL: refused", LogLevel::Warning)) << url;
            // Gives a wrongly asked question time to appear before its absence is checked.
            engine.RunFor(0.3);
            EXPECT_EQ(Question(), nullptr) << url;
        }
    EXPECT_TRUE(opened.empty());
}

TEST_F(SmallWindows, AWebLinkOpensOnlyAfterTheYesOfItsQuestion) {
    auto* link = GameObject::Create("Link", canvas)->AddComponent<OpenURL>();
    link->UrlToOpen = "https://example.test/news";
    // The no comes first and the yes second, with opened compared after both. A single entry
    // therefore proves that the no opened nothing and the yes opened once.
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
        // Put back so that the second pass asks about the same address as the first.
        link->UrlToOpen = "https://example.test/news";
    }
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.test/news"}) << "the no opened nothing";
    link->askConfirmation = false;
    // No frame is run after this call, so the address must have been opened within it.
    EXPECT_TRUE(link->OpenUrl());
    EXPECT_EQ(opened.size(), 2u) << "opened at once when not asked to confirm";
    EXPECT_EQ(Question(), nullptr);
}

// ---- Credits and rules windows

TEST_F(SmallWindows, TheCreditsBackdropFadesInBeforeItsContentAndOutAfterItBeforeTheWindowGoes) {
    GameObject* root = GameObject::Create("CreditsWindow", canvas);
    auto* credits = root->AddComponent<CreditsWindow>();
    credits->background = UIFactory::CreateImage(root, "Background", Color::White(), {});
    credits->container = GameObject::Create("Container", root);
    credits->closeBtn = GameObject::Create("Close", root);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(credits->background->color.a, 0) << "the first frame's time is not counted yet";
    EXPECT_EQ(credits->background->color.r, 0) << "black";
    // The bounds are wide because the alpha moves in whole frames. Some way in at 0.1 s and full
    // at 0.25 s, the fade lasts at most a quarter of a second.
    engine.RunFor(0.1);
    const float half = credits->background->color.a;
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    EXPECT_FALSE(credits->container->activeSelf());
    engine.RunFor(0.15);
    EXPECT_FLOAT_EQ(credits->background->color.a, 1);
    EXPECT_TRUE(credits->container->activeSelf());
    EXPECT_TRUE(credits->closeBtn->activeSelf());

    // Closing runs the opening backwards: content and button off at once, then the backdrop fades,
    // and the window is destroyed last. That is why Find must still return it after 0.1 s.
    credits->CloseWindow();
    EXPECT_FALSE(credits->container->activeSelf()) << "the content goes at once";
    EXPECT_FALSE(credits->closeBtn->activeSelf());
    engine.RunFor(0.1);
    EXPECT_LT(credits->background->color.a, 0.8f);
    EXPECT_EQ(GameObject::Find("CreditsWindow"), root);
    engine.RunFor(0.15);
    EXPECT_EQ(GameObject::Find("CreditsWindow"), nullptr) << "the window is gone";

    // Closed while it opens: the content never shows.
    root = GameObject::Create("CreditsWindow", canvas);
    // A second window is needed because the first one was destroyed, which leaves the old pointers
    // dead. This one has no close button set.
    credits = root->AddComponent<CreditsWindow>();
    credits->background = UIFactory::CreateImage(root, "Background", Color::White(), {});
    credits->container = GameObject::Create("Container", root);
    engine.RunFor(0.05);
    credits->CloseWindow();
    // Taken while the window still exists. It is read once more during the fade and not after the
    // window has gone.
    GameObject* content = credits->container;
    engine.RunFor(0.1);
    EXPECT_FALSE(content->activeSelf()) << "still fading out";
    engine.RunFor(0.2);
    EXPECT_EQ(GameObject::Find("CreditsWindow"), nullptr);
}

TEST_F(SmallWindows, TheRulesWindowGoesWhenItsMoverArrivesAtStepOne) {
    // A bare event stands for the mover, as the window needs no more than the number of the step
    // reached. The window keeps a pointer to it, so the event has to live as long as the window
    // listens.
    UIEvent<int> arrivals;
    GameObject* root = GameObject::Create("GameRulesWindow", canvas);
    root->AddComponent<GameRulesWindow>()->objectMovement = &arrivals;
    engine.RunFrames(1);
    arrivals.Invoke(0);
    // The window is looked up after a frame, because destruction takes effect with the frame and
    // not inside Invoke.
    engine.RunFrames(1);
    EXPECT_EQ(GameObject::Find("GameRulesWindow"), root) << "shown";
    arrivals.Invoke(1);
    engine.RunFrames(1);
    EXPECT_EQ(GameObject::Find("GameRulesWindow"), nullptr);
}

// ---- Beta sign-up

TEST_F(SmallWindows, OnlyAnAddressAndNothingElseSignsUp) {
    // The whole text must be one address: spaces at either end, a domain without a dot, an empty
    // name and two addresses are refused. The line break matters most, since the file holds one
    // address per line and such a text would add two.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"ann@example.org", true},
                 {"first.last+tag@mail.example.org", true},
                 {"o'neil@example.co.uk", true},
                 {" ann@example.org", false},
                 {"ann@example.org ", false},
                 {"ann@example", false},
                 {"@example.org", false},
                 {"ann@example.org bob@example.org", false},
                 {"ann@example.org\nbob@example.org", false},
                 {"", false}};
    for (const Case& c : cases) EXPECT_EQ(joinBetaButtom::emailIsValid(c.text), c.valid) << c.text;
}

TEST_F(SmallWindows, ASignUpAppendsTheAddressToTheFileAndAFailedWriteKeepsThePanelAndSaysSo) {
    // The process number keeps test runs going on at the same time apart, and the removal clears
    // what an earlier run with the same number may have left.
    const auto folder = std::filesystem::temp_directory_path() / ("beta-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // Must be set before the first panel is made, because the panel creates its file there as it
    // wakes.
    joinBetaButtom::dataFolder = folder.string();
    // Makes a fresh panel for each attempt, since a successful one switches its panel off. The
    // field, button and marks hang on the canvas and not on the panel, so they can still be read
    // afterwards.
    auto make = [&] {
        GameObject* panel = GameObject::Create("BetaPanel", canvas);
        auto* beta = panel->AddComponent<joinBetaButtom>();
        beta->thisPanel = panel;
        beta->email = UIFactory::CreateInputField(canvas, "Email", "", {});
        beta->button = UIFactory::CreateButton(canvas, "JoinBeta", "", {});
        beta->disableButton = GameObject::Create("Disabled", canvas);
        beta->correct = GameObject::Create("Correct", canvas);
        beta->correct->SetActive(false);
        beta->disableButton2 = beta->button->gameObject().GetComponent<Image>();
        return beta;
    };
    joinBetaButtom* beta = make();
    const std::string file = joinBetaButtom::AddressFile();
    EXPECT_EQ(file, (folder / "Kyxmarch" / "mails" / "mails.txt").string());
    EXPECT_TRUE(std::filesystem::exists(file)) << "made empty on waking";

    beta->email->SetText(" ann@example.org");
    // The button's state follows the typed text once a frame, so a frame must pass before it is
    // read.
    engine.RunFrames(1);
    EXPECT_FALSE(beta->button->interactable);
    EXPECT_TRUE(beta->disableButton->activeSelf());
    EXPECT_EQ(beta->disableButton2->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // Called past the greyed button on purpose: the press checks the address itself and does not
    // rely on the button being disabled.
    beta->ButtonPressed();
    EXPECT_TRUE(beta->thisPanel->activeSelf()) << "refused";

    for (int i = 0; i < 2; ++i) {  // the same address twice: two lines
        beta = make();
        beta->email->SetText("ann@example.org");
        engine.RunFrames(1);
        EXPECT_TRUE(beta->button->interactable);
        EXPECT_EQ(beta->disableButton2->color, Color::White());
        beta->ButtonPressed();
        EXPECT_FALSE(beta->thisPanel->activeSelf());
        EXPECT_TRUE(beta->correct->activeSelf());
    }
    std::string text;
    ASSERT_TRUE(ReadFile(file, text));
    // Each address ends with its own line break, and the one refused earlier has left no trace.
    EXPECT_EQ(text, "ann@example.org\nann@example.org\n");

    // The file cannot be written: the panel stays with the typed address and a dialog says so.
    beta = make();
    // This comes after make, whose waking would otherwise create the folder again. A plain file
    // then takes the folder's name, so no directory can be made beneath it and the write has to
    // fail. The temporary stream closes at the end of its statement, before the press.
    std::filesystem::remove_all(folder);
    std::ofstream(folder.string()) << "a file where the folder was";
    beta->email->SetText("bob@example.org");
    beta->ButtonPressed();
    EXPECT_TRUE(beta->thisPanel->activeSelf());
    EXPECT_EQ(beta->email->text(), "bob@example.org");
    EXPECT_FALSE(beta->correct->activeSelf());
    ASSERT_EQ(KyxAlertManager::Shown().size(), 1u);
    EXPECT_EQ(KyxAlertManager::Shown()[0]->DescriptionShown(), Localized("loc_txt_beta_writeerror"));
    std::filesystem::remove_all(folder);
    joinBetaButtom::dataFolder.clear();
}

// Found on first use, and forgotten with its scene, so the next scene's is found and not a freed one.
TEST_F(SmallWindows, TheDebugHookIsTheScenesOneFoundOnFirstUseAndForgottenWhenItsSceneGoes) {
    EXPECT_EQ(DebugManager::Instance(), nullptr);
    // Written by the scene's builder at each load of "First", so the last comparison is with the
    // second hook and not the destroyed one.
    DebugManager* first = nullptr;
    engine.RegisterScene("First",
                         [&](Scene&) { first = GameObject::Create("Debug")->AddComponent<DebugManager>(); });
    engine.RegisterScene("Plain", [](Scene&) {});
    engine.LoadScene("First");
    EXPECT_EQ(DebugManager::Instance(), first);
    engine.LoadScene("Plain");
    EXPECT_EQ(DebugManager::Instance(), nullptr);
    engine.LoadScene("First");
    EXPECT_EQ(DebugManager::Instance(), first) << "the new scene's one";
}

}  // namespace
}  // namespace kyx::test
