// The dialog service: the factories' templates and texts, the close order with the stored answer,
// independent dialogs, the reward's guest road, the timer texts, and what a scene change does.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/KyxRegisterGuestAlert.h"
#include "src/account/PlayerData.h"
#include "src/menus/MenuDialogTemplates.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizedText.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

// Fixture for dialogs made through KyxAlertManager. The manager's functions and stored answer are
// static, so the tests reach the dialogs through Shown() or by their object names rather than
// through a service object.
class DialogService : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        RegisterMenuDialogTemplates();
        // The stored answer is static and would otherwise carry over from an earlier test in the
        // same process.
        KyxAlertManager::storedString.reset();
        engine.RunFrames(1);
    }
    // Shown() lists the dialogs from oldest to newest. A dialog leaves it as soon as it starts to
    // close, so after a press this already returns the one beneath, or null if there is none.
    KyxDefaultAlert* Last() {
        auto shown = KyxAlertManager::Shown();
        return shown.empty() ? nullptr : shown.back();
    }
    // Presses a button of the dialog with the pointer.
    void Press(KyxDefaultAlert* alert, const char* button) { Click(alert->gameObject().FindChild(button)); }
    // Compares addresses without following root, so it may be called after the object has been
    // freed. A root that is marked as destroyed but still listed counts as gone, and so does one
    // no longer in the scene.
    bool Gone(GameObject* root) {
        for (auto& r : engine.activeScene().roots())
            if (r.get() == root) return r->destroyed();
        return true;
    }
};

TEST_F(DialogService, TwoDialogsLiveApartAndAPressClosesOnlyItsOwn) {
    int answered = 0;
    KyxAlertManager::CreateAlert("First", "one", [&] { ++answered; });
    KyxAlertManager::CreateAlert("Second", "two");
    engine.RunFor(0.3);  // both opened
    ASSERT_EQ(KyxAlertManager::Shown().size(), 2u);
    KyxDefaultAlert* second = Last();
    EXPECT_EQ(second->TitleShown(), "Second");
    // Kept before the press, because the closing dialog can no longer be reached through Shown()
    // although its object lives on until it has scaled shut.
    GameObject* secondRoot = &second->gameObject();
    Press(second, "DialogOk");  // the newer one is on top
    // The first dialog's answer must not run when the second one is confirmed.
    EXPECT_EQ(answered, 0);
    ASSERT_EQ(KyxAlertManager::Shown().size(), 1u);
    EXPECT_EQ(KyxAlertManager::Shown().front()->DescriptionShown(), "one");
    EXPECT_FALSE(Gone(secondRoot)) << "still scaling shut";
    engine.RunFor(0.3);
    EXPECT_TRUE(Gone(secondRoot)) << "destroyed once scaled shut";
    Press(Last(), "DialogOk");
    EXPECT_EQ(answered, 1);
}

TEST_F(DialogService, AnInputDialogStoresTheTypedTextBeforeItsAnswerAndAlsoWhenDismissed) {
    std::string readInCallback;
    bool onScreenDuringAnswer = false;
    KyxAlertManager::CreateInputFieldAlert("Name", "Type a name", [&] {
        // Read inside the callback, since a check made afterwards could not tell whether the text
        // was stored before the answer ran. The fallback text keeps a missing value apart from an
        // empty one.
        readInCallback = KyxAlertManager::storedString.value_or("<none>");
        KyxDefaultAlert* self = nullptr;
        // Searches the scene roots for the dialog that is marked as closing, to show that its
        // object still exists while its answer runs.
        for (auto& r : engine.activeScene().roots())
            if (auto* a = r->GetComponent<KyxDefaultAlert>(); a && a->closing()) self = a;
        onScreenDuringAnswer = self && !self->gameObject().destroyed();
    });
    engine.RunFor(0.3);
    KyxDefaultAlert* alert = Last();
    ASSERT_TRUE(alert && alert->inputField);
    auto* placeholder = dynamic_cast<Text*>(alert->inputField->placeholder);
    EXPECT_EQ(placeholder->text, "Type a name") << "the description is the field's placeholder";
    EXPECT_EQ(alert->DescriptionShown(), "") << "the description keeps the template's text";
    // The click gives the field the focus, without which the injected text would not reach it.
    Click(&alert->inputField->gameObject());
    events.InjectText("Kai7");
    engine.RunFrames(1);
    Press(alert, "DialogOk");
    EXPECT_EQ(readInCallback, "Kai7") << "the typed text, before the answer";
    EXPECT_TRUE(onScreenDuringAnswer);

    int answers = 0;
    KyxAlertManager::CreateInputFieldAlert(
        "Id", "Number", [&] { ++answers; }, InputField::ContentType::IntegerNumber);
    engine.RunFor(0.3);
    alert = Last();
    EXPECT_EQ(alert->inputField->contentType, InputField::ContentType::IntegerNumber);
    alert->inputField->SetText("42");
    // The back button takes the other way out: the field is still read into storedString, but the
    // callback is skipped.
    Press(alert, "DialogBack");
    EXPECT_EQ(answers, 0) << "dismissing runs nothing";
    EXPECT_EQ(KyxAlertManager::storedString, "42") << "but keeps the text";

    // A plain confirmation leaves the stored answer alone; its answer reads the earlier one.
    std::string read;
    // The callback dereferences storedString without a check, which works because the dismissed
    // dialog above left "42" there. A confirmation that cleared the value would break it.
    KyxAlertManager::CreateConfirmationAlert("Sure?", "Really",
                                             [&] { read = *KyxAlertManager::storedString; });
    engine.RunFor(0.3);
    Press(Last(), "DialogOk");
    EXPECT_EQ(read, "42");
}

TEST_F(DialogService, ADropdownDialogStoresTheChosenCaptionEitherWay) {
    int answers = 0;
    KyxAlertManager::CreateDropdownAlert("Pick", "One of them", [&] { ++answers; }, {"Red", "Green", "Blue"});
    engine.RunFor(0.3);
    auto* alert = dynamic_cast<KyxDropDownAlert*>(Last());
    ASSERT_TRUE(alert && alert->dropdown);
    ASSERT_EQ(alert->dropdown->options.size(), 3u);
    // Options count from zero, so 2 is "Blue". It is the last one, so a dialog that stored its
    // first option whatever was chosen would give "Red" and fail.
    alert->dropdown->SetValue(2);
    Press(alert, "DialogBack");
    // The caption is stored, not its index, and dismissing the dialog stores it just as confirming
    // would.
    EXPECT_EQ(KyxAlertManager::storedString, "Blue");
    EXPECT_EQ(answers, 0);
}

TEST_F(DialogService, TheRewardTitleNamesTheFactionAndAGuestIsAskedToRegister) {
    auto* hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    // The guest goes first. That pass opens two more dialogs and has to clear them away, because
    // the registered pass expects an empty list at its end.
    for (bool guest : {true, false}) {
        hub->guestAccount = guest;
        KyxAlertManager::CreateTutorialReward(2);
        engine.RunFor(0.3);
        KyxDefaultAlert* reward = Last();
        ASSERT_NE(reward, nullptr);
        std::string title = Localized("loc_tlt_tutorial_reward");
        // Guards the next check: if the localised title had no asterisk, finding none in the shown
        // title would prove nothing about the replacement.
        ASSERT_NE(title.find('*'), std::string::npos) << "the title has a place for the faction";
        EXPECT_EQ(reward->TitleShown().find('*'), std::string::npos);
        EXPECT_NE(reward->TitleShown().find("SHADOWCELL"), std::string::npos);
        EXPECT_EQ(reward->DescriptionShown(), Localized("loc_txt_tutorial_reward"));
        // The whole text in its box, and no picture over it (none is drawn without the faction's).
        Text* text = reward->gameObject().FindChild("DialogText")->GetComponent<Text>();
        Image* picture = reward->gameObject().FindChild("RewardPicture")->GetComponent<Image>();
        // Two rectangles overlap when their spans cross on both axes, so a single false comparison
        // keeps them apart. The comparisons are strict, which lets the edges touch.
        const Rect box = RectTransform::Of(&text->gameObject())->CanvasRect(),
                   drawn = RectTransform::Of(&picture->gameObject())->CanvasRect();
        EXPECT_LE(text->preferredHeight(), box.height);
        EXPECT_FALSE(drawn.x < box.x + box.width && box.x < drawn.x + drawn.width &&
                     drawn.y < box.y + box.height && box.y < drawn.y + drawn.height);
        // The picture is switched on exactly when it has a sprite, so a faction without one does
        // not leave a blank box in the dialog.
        EXPECT_EQ(picture->enabled(), picture->sprite != nullptr);
        Press(reward, "DialogOk");
        engine.RunFor(0.3);
        if (!guest) {
            EXPECT_TRUE(KyxAlertManager::Shown().empty()) << "a registered account only closes it";
            continue;
        }
        // The reward has closed by now, so the newest dialog is the request to register that
        // followed it.
        KyxDefaultAlert* ask = Last();
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->TitleShown(), Localized("loc_tit_registerguest_pleaseregister"));
        Press(ask, "DialogOk");
        engine.RunFrames(1);
        GameObject* registration = GameObject::Find("AlertRegisterGuest");
        ASSERT_NE(registration, nullptr);
        EXPECT_NE(registration->GetComponent<KyxRegisterGuestAlert>(), nullptr);
        // The registration form is not answered here. It is destroyed by hand so that the second
        // pass starts without it.
        GameObject::Destroy(registration);
        engine.RunFor(0.3);
    }
}

TEST_F(DialogService, TheTimerDialogsTexts) {
    // Without recorded effects the message comes back unchanged, including its own line break.
    EXPECT_EQ(
        KyxAlertManager::TimerDesyncText("3 Failed Attempts...\n Timer desynchronization with Host", {}),
        "3 Failed Attempts...\n Timer desynchronization with Host");
    // Each effect goes on a line of its own after the message, in the order given, with no line
    // break after the last.
    EXPECT_EQ(KyxAlertManager::TimerDesyncText("E", {{"Quattro", "Ann", 61}, {"Reversi", "Bo", 7}}),
              "E\nRound Effect: Quattro - Owner: Ann - On Time: 61.\nRound Effect: Reversi - Owner: Bo - On "
              "Time: 7.");
    KyxAlertManager::CreateTimerDesyncErrorAlert("E", {});
    engine.RunFrames(1);
    EXPECT_EQ(Last()->TitleShown(), "DESYNC");
    EXPECT_EQ(Last()->DescriptionShown(), "E");

    // The three times differ, so the text shows which one was taken: 12.5 for the round, 30 and 45
    // for the two banks. The four flags alternate, so the last case would reveal two neighbours
    // printed in the wrong order.
    TimerErrorReport r{"Prisma", 12.5f, 30, 45, 1, true, false, true, false};
    const struct {
        TimerErrorType type;
        int turn;
        const char* text;
    } cases[] = {
        {TimerErrorType::OverTime, 1, "Time Out when on OverTime Phase!\nLast Round Effect: Prisma"},
        {TimerErrorType::RoundTimer, 1,
         "Time Out on Round Timer!\nLast Round Effect: Prisma\nTime Left: 12.5"},
        {TimerErrorType::Bank, 1,
         "Time Out while counting TimerBank Timer!\nLast Round Effect: Prisma\nTime Left: 30"},
        {TimerErrorType::Bank, 2,
         "Time Out while counting TimerBank Timer!\nLast Round Effect: Prisma\nTime Left: 45"},
        {TimerErrorType::ForcedBank, 2,
         "Time Out while counting a Round Effect TimerBank Timer!\nLast Round Effect: Prisma\nTime Left: 30"},
        {TimerErrorType::None, 1,
         "Something went wrong with the timer.\nLast Round Effect: Prisma\nRoundTimer: True\nCounting Bank?: "
         "False\nForced Bank?: True\nOn Overtime?: False"},
    };
    for (auto& c : cases) {
        // One report serves every case, so the turn has to be set anew for each.
        r.turn = c.turn;
        EXPECT_EQ(KyxAlertManager::TimerErrorText(r, c.type), c.text) << static_cast<int>(c.type);
    }
    KyxAlertManager::CreateErrorAlert("boom");
    engine.RunFrames(1);
    // The desync dialog is still open; Last() returns the error because it is newer.
    EXPECT_EQ(Last()->TitleShown(), Localized("loc_tlt_generalerror_discord")) << "the localised error title";
}

TEST_F(DialogService, ASceneChangeTakesOpenDialogsWithoutTheirAnswers) {
    engine.RegisterScene("Other", [](Scene&) {});
    int answered = 0;
    KyxAlertManager::CreateConfirmationAlert("Leave?", "", [&] { ++answered; });
    // Closing a plain dialog normally runs its callback, so the count of zero shows that a scene
    // change does not end dialogs through their usual close.
    KyxAlertManager::CreateAlert("Note", "", [&] { ++answered; });
    engine.RunFrames(2);
    engine.LoadScene("Other");
    engine.RunFor(0.5);
    EXPECT_TRUE(KyxAlertManager::Shown().empty());
    EXPECT_EQ(answered, 0);
}

TEST_F(DialogService, TheDisplayDialogHasNoWayToCloseAndBelongsToItsCaller) {
    // Returns the object itself, since it has no button that could end it. The caller has to keep
    // the pointer and destroy it when the work is done.
    GameObject* shown = KyxAlertManager::CreateDisplayAlert("Downloading", "Please wait");
    engine.RunFor(1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->FindChild("DialogOk"), nullptr);
    EXPECT_EQ(shown->GetComponent<KyxDefaultAlert>()->DescriptionShown(), "Please wait");
    GameObject::Destroy(shown);
    engine.RunFrames(1);
    // Destroying the object directly, without closing the dialog first, must also take it off the
    // manager's list.
    EXPECT_TRUE(KyxAlertManager::Shown().empty());
}

TEST_F(DialogService, BadRequestsLogAndShowAPlainDialog) {
    // Created before the requests, so that it is already collecting when the unknown template name
    // is logged.
    test::LogCapture log;
    KyxAlertManager::CreateConfirmationAlert("No answer", "text", nullptr);
    engine.RunFrames(1);
    ASSERT_EQ(KyxAlertManager::Shown().size(), 1u);
    EXPECT_EQ(Last()->gameObject().name, "Alert") << "a question without an answer becomes a plain dialog";
    // A confirmation would have a back button; its absence shows that the plain template was used.
    EXPECT_EQ(Last()->gameObject().FindChild("DialogBack"), nullptr);

    auto* opener = GameObject::Create("Button")->AddComponent<InstantiateAlert>();
    opener->AlertToInstantiate = "NoSuchTemplate";
    opener->GenerateAlert();
    engine.RunFrames(1);
    // The dialog from the first request is still open, so the count of two means that the unknown
    // name put up a dialog as well as a log line.
    EXPECT_EQ(KyxAlertManager::Shown().size(), 2u);
    bool logged = false;
    for (auto& line : log.lines) logged |= line.text.find("NoSuchTemplate") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(DialogService, TheCardListsShowTheirCardsAndAcceptAnswers) {
    int accepted = 0;
    KyxAlertManager::CreateConfirmDeckAlert("Your deck", {"01-1-005", "02-2-010"}, [&] { ++accepted; });
    engine.RunFor(0.3);
    // Looked up by object name, as the list and its cards are held by a CardListShow component on
    // the root.
    GameObject* root = GameObject::Find("ConfirmDeckAlert");
    ASSERT_NE(root, nullptr);
    auto* list = root->GetComponent<CardListShow>();
    EXPECT_FLOAT_EQ(list->listScale, 1);
    EXPECT_EQ(list->cardIds, (std::vector<std::string>{"01-1-005", "02-2-010"}));
    Click(root->FindChild("DialogOk"));
    // The answer runs during the press, while the object needs the following 0.3 seconds to scale
    // shut and disappear.
    EXPECT_EQ(accepted, 1);
    engine.RunFor(0.3);
    EXPECT_EQ(GameObject::Find("ConfirmDeckAlert"), nullptr);
}

// The keys answer the newest dialog, never a focused button behind it.
TEST_F(DialogService, TheNewestDialogTakesReturnAndEscape) {
    Canvas* menu = UIFactory::CreateCanvas("Menu", {1280, 720}, 0);
    int behindPresses = 0, confirmed = 0;
    Button* behind =
        UIFactory::CreateButton(&menu->gameObject(), "Behind", "Skip", {{0.5f, 0.5f}, {}, {200, 44}});
    behind->onClick.AddListener([&] { ++behindPresses; });
    // Gives the button behind the focus, so that Return would press it if the dialog did not take
    // the key first.
    events.SetSelectedGameObject(&behind->gameObject());
    // Sends one full key stroke and then waits long enough for the dialog it closes to disappear,
    // so the next stroke meets the one beneath.
    auto press = [&](int key) {
        events.InjectKeyDown(key);
        events.InjectKeyUp(key);
        engine.RunFor(0.3);
    };
    auto count = [&] { ++confirmed; };
    KyxAlertManager::CreateConfirmationAlert("Skip", "Skip every lesson?", count);
    engine.RunFor(0.3);
    press(Keys::Return);
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(KyxAlertManager::Shown().empty());

    // Two dialogs: Escape dismisses the newer question, then closes the plain one as its OK does.
    KyxDefaultAlert* first = KyxAlertManager::CreateAlert("Info", "First.", count);
    KyxAlertManager::CreateConfirmationAlert("Sure?", "Second.", count);
    engine.RunFor(0.3);
    press(Keys::Escape);
    EXPECT_EQ(confirmed, 1) << "dismissed without its answer";
    // Compared by pointer, to show that the older dialog itself is left and that one Escape does
    // not close both.
    ASSERT_EQ(KyxAlertManager::Shown(), std::vector<KyxDefaultAlert*>{first});
    press(Keys::Escape);
    // The plain dialog has no way to refuse, so Escape counts as its OK and the callback raises
    // the count from 1 to 2.
    EXPECT_EQ(confirmed, 2);
    EXPECT_TRUE(KyxAlertManager::Shown().empty());

    // A click on the backdrop leaves the keys with the dialog; Escape closes a card list.
    KyxAlertManager::CreateAlert("Info", "Third.", count);
    engine.RunFor(0.3);
    events.InjectClick({40, 40});
    engine.RunFrames(1);
    press(Keys::Return);
    EXPECT_EQ(confirmed, 3);
    KyxAlertManager::CreateCardListShowAlert("Cards", {"01-1-005"});
    engine.RunFor(0.3);
    press(Keys::Escape);
    // The list dialog is checked by name, and a missing object means that Escape has closed it.
    EXPECT_EQ(GameObject::Find("CardListShowAlert"), nullptr);
    // Covers the whole test: the focused button must not have been pressed by a single one of the
    // keys sent above.
    EXPECT_EQ(behindPresses, 0) << "no key reached the button behind a dialog";
}

// The starter-deck list, the rules under a two-line title and a text far longer than the screen.
TEST_F(DialogService, TextsStayInsideTheirPanelOrScroll) {
    std::string rules, endless;
    // The rules are long but still have to fit on the screen, while the 80 separate lines are too
    // tall for it and force the scrolling version.
    for (int i = 0; i < 14; ++i) rules += "Each side scores the values of the cards in its three rows. ";
    for (int i = 0; i < 80; ++i) endless += "Line " + std::to_string(i) + "\n";
    struct Case {
        std::string title, text;
        bool scrolls;
    };
    const Case cases[] = {
        {"The rules of the match, which take more than one line as a title here", rules, false},
        {"Long", endless, true},
    };
    // A missing part is reported as a failure without stopping the test, and the empty rectangle
    // lets the remaining checks run.
    auto rectOf = [](GameObject* root, const char* name) {
        GameObject* o = root->FindChild(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? RectTransform::Of(o)->CanvasRect() : Rect{};
    };
    for (const Case& c : cases) {
        // Adds the case's title to a failure message, since both cases run through the same lines.
        SCOPED_TRACE(c.title);
        KyxDefaultAlert* alert = KyxAlertManager::CreateConfirmationAlert(c.title, c.text, [] {});
        engine.RunFor(0.3);
        GameObject* root = &alert->gameObject();
        Rect panel = rectOf(root, "DialogPanel"), title = rectOf(root, "DialogTitle");
        Rect ok = rectOf(root, "DialogOk");
        GameObject* scroll = root->FindChild("DialogScroll");
        EXPECT_EQ(scroll != nullptr, c.scrolls);
        // The scroll box exists only for the long text. There the visible area is the box and not
        // the text inside it, so the box is what has to stay between title and buttons.
        Rect box = rectOf(root, scroll ? "DialogScroll" : "DialogText");
        EXPECT_GE(panel.y, 0.f);
        EXPECT_LE(panel.y + panel.height, 720.f);
        // Canvas y grows upwards, so y is the lower edge and y plus height the upper one. Half a
        // pixel is allowed for rounding.
        EXPECT_LE(box.y + box.height, title.y + 0.5f) << "text under the title";
        EXPECT_GE(box.y + 0.5f, ok.y + ok.height) << "text above the buttons";
        EXPECT_LE(title.y + title.height, panel.y + panel.height + 0.5f);
        Text* titleText = alert->title->GetText();
        EXPECT_GE(title.height + 0.5f, titleText->preferredHeight()) << "the whole title";
        Text* text = alert->description->GetText();
        // Measured against the text's own rectangle and not the scroll box: scrolling text may be
        // taller than the box, but its rectangle has to be tall enough for the last line to be
        // reached.
        EXPECT_LE(text->Layout(1).height, RectTransform::Of(&text->gameObject())->size().y + 0.5f)
            << "the whole text in its box";
        // The dialog is closed and given time to vanish, so the next case is measured with no
        // other dialog open.
        alert->Close(false);
        engine.RunFor(0.3);
    }

    std::vector<std::string> deck;
    // Forty lines are far more than the short list used earlier, which puts the list's own scroll
    // box to the test.
    for (int i = 1; i <= 40; ++i) deck.push_back("Starter card " + std::to_string(i));
    KyxAlertManager::CreateConfirmDeckAlert("Your starter deck", deck, [] {});
    engine.RunFor(0.3);
    GameObject* root = GameObject::Find("ConfirmDeckAlert");
    ASSERT_NE(root, nullptr);
    Rect title = rectOf(root, "DialogTitle"), box = rectOf(root, "CardListScroll"),
         ok = rectOf(root, "DialogOk");
    // The same order from top to bottom as in the plain dialogs: title, scroll box, button.
    EXPECT_LE(box.y + box.height, title.y + 0.5f);
    EXPECT_GE(box.y + 0.5f, ok.y + ok.height);
    Text* list = root->FindChild("CardList")->GetComponent<Text>();
    EXPECT_GE(RectTransform::Of(&list->gameObject())->size().y + 0.5f, list->preferredHeight())
        << "the whole list, scrolling in its box";
}

}  // namespace
}  // namespace kyx::test
