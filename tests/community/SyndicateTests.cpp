// The syndicate screen without a server: the emblem sets' natural order, the page as the leader
// and as a plain member sees it, the create form's rules and its answer, the join answers, the emblem
// editors' pickers and palette, and an emblem save whose updates all fail still ending.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/community/SyndicateIcon.h"
#include "src/community/SyndicateManager.h"
#include "src/community/SyndicateEmblemEditor.h"
#include "src/community/SyndicateRows.h"
#include "src/services/KyxDefaultAlert.h"
#include "tests/menus/MenuTestSupport.h"

namespace kyx::test {
namespace {

// Fixture with the real screen and a logged-in Ann but no server. Pages and answers are handed
// straight to the screen, as if they had arrived.
class Syndicates : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        GameObject* canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
        screen = SyndicateManager::Create(canvas);
    }
    // Builds a page whose member count includes Ann: 7 gives Ann and P1 to P6. Ann is the first
    // member whoever the leader is, so naming Bob shows the page as a plain member sees it.
    static SyndicatePage Page(int level, int members, const std::string& leader) {
        SyndicatePage page;
        SyndicateInfo s;
        s.syn_id = 7;
        // The markup is deliberate: the name has to appear letter for letter and not in bold.
        s.syn_name = "<b>Night</b>";
        s.syn_level = level;
        s.syn_user_creator = leader;
        s.syn_tag = "NGT";
        s.syn_xp = 500;
        // 0 means not public, which is what makes the padlock show.
        s.syn_public = 0;
        s.syn_icon_color_middle = "12AB9F";
        page.syndicate.push_back(s);
        page.members.push_back({"Ann", 1, 1200, 4});
        for (int i = 1; i < members; ++i) page.members.push_back({"P" + std::to_string(i), 0, 900, 2});
        return page;
    }
    // Returns the rows in page order, leaving out those already destroyed, since they can stay in
    // the list until a frame has run.
    std::vector<MembersElement*> Rows() {
        std::vector<MembersElement*> rows;
        for (const auto& child : screen->membersPivot->children())
            if (auto* row = child->GetComponent<MembersElement>(); row && !child->destroyed())
                rows.push_back(row);
        return rows;
    }
    // The text of the last dialog opened, or "".
    static std::string LastDialogText() {
        GameObject* dialog = GameObject::Find("Alert");
        return dialog ? dialog->GetComponent<KyxDefaultAlert>()->DescriptionShown() : std::string();
    }
    PlayerData* hub = nullptr;
    SyndicateManager* screen = nullptr;
};

// Runs of digits compare as numbers, so 2 comes before 10. Equal numbers written differently still
// get an order: 007 goes after 7. A name that is the beginning of another comes first.
TEST(SyndicateArt, NamesSortNaturallyAndAnIndexIsTheSpriteNumberedOneMore) {
    struct Case {
        const char* x;
        const char* y;
        int sign;
    } cases[] = {{"syndicate_icon2", "syndicate_icon10", -1},
                 {"syndicate_icon10", "syndicate_icon9", 1},
                 {"icon007", "icon7", 1},
                 {"a", "b", -1},
                 {"icon1", "icon1b", -1},
                 {"icon", "icon", 0}};
    for (const Case& c : cases) {
        const int got = AlphanumComparatorFast::Compare(c.x, c.y);
        // Reduces the result to its sign, since the size of the difference does not matter: -5
        // gives 0 - 1 = -1.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.x << " vs " << c.y;
    }
}

// Indices count from 0 and file names from 1, so index 9 is icon10. Sorted as plain text, icon10
// would come straight after icon1 and each stored index from 1 on would find the wrong emblem.
TEST_F(Syndicates, TheSetsListTwelveInNaturalOrderAndAnIndexFindsItsSprite) {
    const auto shapes = SyndicateArt::GetAllSyndicateShields();
    const auto symbols = SyndicateArt::GetAllSyndicateSymbols();
    ASSERT_EQ(shapes.size(), 12u);
    ASSERT_EQ(symbols.size(), 12u);
    EXPECT_EQ(SyndicateArt::GetSyndicateShield(9), shapes[9]);
    EXPECT_NE(shapes[9]->name.find("syndicate_icon10"), std::string::npos) << shapes[9]->name;
    EXPECT_NE(shapes[1]->name.find("syndicate_icon2"), std::string::npos) << shapes[1]->name;
    EXPECT_EQ(SyndicateArt::GetSyndicateSymbol(0), symbols[0]);
}

TEST_F(Syndicates, TheLeaderSeesKicksOnOthersAndTheControlsAMemberSeesNeither) {
    screen->ShowPage(Page(2, 7, "Ann"));
    EXPECT_EQ(screen->cSynMembers->text, "Members 7/20");
    EXPECT_EQ(screen->cSynName->text, "<b>Night</b>");
    EXPECT_FALSE(screen->cSynName->richText) << "the name is the players' own text";
    EXPECT_TRUE(screen->cSynPadLock->activeSelf());
    EXPECT_EQ(screen->cSynExperienceText->text, "500 / 4000");
    // The expected shade goes through the same colour reader as the page, so this checks that the
    // stored colour reaches the middle part and not how it is parsed.
    EXPECT_EQ(SyndicateArt::ReadColor("12AB9F").g, screen->c_syn_icon->middle->color.g);
    std::vector<MembersElement*> rows = Rows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_TRUE(rows[0]->rank->activeSelf());
    EXPECT_FALSE(rows[0]->kickOption->activeSelf()) << "no kick on the leader's own row";
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_TRUE(rows[i]->kickOption->activeSelf());
        EXPECT_FALSE(rows[i]->rank->activeSelf());
    }
    ASSERT_FALSE(screen->adminControls.empty());
    for (DisableAdminSyndicateObj* c : screen->adminControls) EXPECT_TRUE(c->targetBtn->interactable);

    // A kicked member's row goes and the count follows.
    screen->DeleteMemberPanel(rows[3]);
    EXPECT_EQ(screen->cSynMembers->text, "Members 6/20");

    // Shown over the previous page, so it also checks that the leader's rows and controls do not
    // linger.
    screen->ShowPage(Page(5, 3, "Bob"));
    for (MembersElement* row : Rows()) EXPECT_FALSE(row->kickOption->activeSelf());
    for (DisableAdminSyndicateObj* c : screen->adminControls) EXPECT_FALSE(c->targetBtn->interactable);
    // The page still carries 500 experience; at the top level that number is ignored and the full
    // amount stands on both sides.
    EXPECT_EQ(screen->cSynExperienceText->text, "30000 / 30000") << "level 5 shows the bar full";
    // Levels just outside 1 to 5 need nothing more, so both ends give 0.
    EXPECT_EQ(SyndicateManager::GetSyndicateRemainingExperience(0), 0);
    EXPECT_EQ(SyndicateManager::GetSyndicateRemainingExperience(6), 0);
}

TEST_F(Syndicates, TheCreateFormNamesTheFirstBrokenRuleAndTheTagIsTypedInCapitals) {
    // Two letters are too few for a name and three are enough. An empty result means that the form
    // may be sent.
    struct Case {
        const char* name;
        const char* tag;
        const char* error;
    } cases[] = {{"", "NG", "loc_txt_syndicate_nameerror1"},
                 {"ab", "NG", "loc_txt_syndicate_nameerror2"},
                 {"abc", "", "loc_txt_syndicate_tagerror"},
                 {"abc", "NG", ""}};
    for (const Case& c : cases) {
        screen->syn_name->SetText(c.name);
        screen->syn_tag->SetText(c.tag);
        EXPECT_EQ(screen->CheckSyndicateCreateInputs(), c.error) << c.name << "/" << c.tag;
    }
    screen->syn_tag->SetText("ng7x");
    EXPECT_EQ(screen->syn_tag->text(), "NG7X");
}

TEST_F(Syndicates, OnlyAnAnswerThatIsNoNoticeMakesThePlayerAMember) {
    struct Case {
        const char* answer;
        const char* shown;
        int membership;
    } cases[] = {{"This Syndicate is full, you must go to the next level.", "This syndicate is full.", 0},
                 {"request Added", "Your request was sent; the leader will answer it.", 0},
                 {"This user already have a Request or Invite to a Syndicate Number 4",
                  "You have already asked to join a syndicate.", 0},
                 {"joined", "", 9}};
    for (const Case& c : cases) {
        // An empty syndicate has id 0, the value the refused rows expect to find afterwards.
        hub->localPlayer.currentSyndicate = SyndicateInfo{};
        if (GameObject* old = GameObject::Find("Alert")) GameObject::Destroy(old);
        // The old dialog is found by name, so it must be really gone before the next answer;
        // otherwise its text could be read as the new one.
        engine.RunFrames(1);
        // 9 is the syndicate asked for. It becomes the membership only for the last answer; the 4
        // inside the third is part of a notice and must not be taken as an id.
        screen->TakeJoinAnswer(9, c.answer);
        if (*c.shown) EXPECT_EQ(LastDialogText(), c.shown) << c.answer;
        // For an accepted answer no particular text is required, only that none of the refusal
        // notices was shown.
        for (const Case& notice : cases)
            if (*c.shown == 0 && *notice.shown) EXPECT_NE(LastDialogText(), notice.shown) << c.answer;
        EXPECT_EQ(hub->localPlayer.currentSyndicate->syn_id, c.membership) << c.answer;
    }
}

// The creation's answer is the new syndicate's id, the whole of it; anything else names none.
TEST(SyndicateCreateAnswer, OnlyAWholePositiveNumberIsTheNewId) {
    // Spaces and line ends around the number are allowed, but 500 followed by words is an error
    // page and not syndicate 500. The eleven-digit number does not fit an int and must be turned
    // down, not wrapped round.
    const struct {
        const char* answer;
        std::optional<int> id;
    } cases[] = {{"42", 42},          {" 42\n", 42},        {"500 Internal Server Error", std::nullopt},
                 {"0", std::nullopt}, {"-3", std::nullopt}, {"99999999999", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) {
        const SyndicateManager::CreateAnswer read = SyndicateManager::ReadCreateAnswer(c.answer);
        EXPECT_EQ(read.id, c.id) << c.answer;
        // Unreadable text is not a refusal either: the two outcomes have separate fields.
        EXPECT_FALSE(read.refusal) << c.answer;
    }
}

TEST_F(Syndicates, PickersMarkTheCurrentPartAndAPaletteChangesOnlyItsPartsColour) {
    screen->OpenCreateNewSyndicateMain();
    screen->currentBackgroundId = 4;
    screen->currentMiddleId = 9;
    screen->currentForegroundId = 2;
    // Part 0 is the background, 1 the middle and 2 the foreground. The three indices differ, so a
    // picker that read another part's index would mark the wrong cell.
    const int expected[] = {4, 9, 2};
    for (int part = 0; part < 3; ++part) {
        screen->OpenIconPicker(part);
        ASSERT_EQ(screen->n_grid->cells.size(), 12u);
        // The mark is the cell image's alpha: 1 on the current part's cell and 0 on the rest.
        for (SyndicateSpriteSelection* cell : screen->n_grid->cells)
            EXPECT_EQ(cell->gameObject().GetComponent<Image>()->color.a,
                      cell->index == expected[part] ? 1 : 0)
                << "part " << part << " cell " << cell->index;
    }
    // A pick in the symbol grid: the emblem's symbol and the current symbol index.
    screen->n_grid->ClickedNewSprite(screen->n_grid->cells[7]);
    // The loop ended with part 2, so the open grid is the symbol grid and the pick goes to the
    // foreground.
    EXPECT_EQ(screen->currentForegroundId, 7);
    EXPECT_EQ(screen->n_syn_icon->foreground->sprite, screen->n_grid->cells[7]->sprite);

    // Copies taken before the change, so the later comparison would notice a palette that wrote to
    // a neighbouring part.
    const std::string back = screen->currentBackgroundColor, front = screen->currentForegroundColor;
    auto* palette = screen->n_iconModifier->FindChild("Palette1")->GetComponent<SynColorPickerManager>();
    palette->ChangeColor({0.2f, 0.45f, 0.9f, 1});
    // Channels are rounded, not cut off: 0.45 * 255 = 114.75 becomes 115, hex 73, and 0.9 * 255 =
    // 229.5 becomes 230, hex E6. Cutting off would give 72 and E5.
    EXPECT_EQ(screen->currentMiddleColor, "3373E6") << "six upper-case digits, no '#', no alpha";
    EXPECT_EQ(screen->currentBackgroundColor, back);
    EXPECT_EQ(screen->currentForegroundColor, front);
    // The tolerance is finer than one colour step: E6 read back is about 0.902 and would fail. The
    // emblem therefore has to show the colour as picked, not the one rounded for storage.
    EXPECT_NEAR(screen->n_syn_icon->middle->color.b, 0.9f, 1e-3);
    EXPECT_EQ(screen->n_syn_icon->GetMiddleColor(), "3373E6");
}

TEST_F(Syndicates, AnEmblemSaveWhosePartsAllFailEndsWithTheEditorOpen) {
    screen->ShowPage(Page(1, 2, "Ann"));
    screen->emblemEditor->gameObject().SetActive(true);
    screen->emblemEditor->SaveNewIcon();
    // Without a server the updates fail. The wait has a limit, so a save that never clears its
    // flag fails the test instead of hanging it.
    ASSERT_TRUE(engine.RunUntil([&] { return !screen->emblemEditor->saving; }, 600));
    // The editor stays open after the failure, so the emblem being edited is still in front of the
    // player when the dialog appears.
    EXPECT_TRUE(screen->emblemEditor->gameObject().activeSelf());
    EXPECT_EQ(LastDialogText(), "The emblem could not be saved completely.");
}

}  // namespace
}  // namespace kyx::test
