/*
 * Tests the canvas versions of the community card face, the full face and the mini, together with
 * the buttons that pick a card and the skins its owner can put on it. The full face can be built
 * from a live CommunityCard or from plain CommunityCardValues, and the expected result depends on
 * which: the live path tints with the table's colours, the other takes ready sprites and fixed
 * colour tags. The CanvasFaces fixture supplies the board, settings, table and canvas for this.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/account/PlayerData.h"
#include "src/actions/SelectionActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/presentation/faces/CommCanvasFaces.h"
#include "src/presentation/faces/CommCardDesigner.h"
#include "src/services/settings/SettingsManager.h"
#include "tests/support/MatchHarness.h"

using kyx::Color;
using kyx::CommunitySettings;
using kyx::test::CardBoard;
namespace ui = kyx::UIFactory;

namespace {

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
}

// A part that was never created counts as hidden. Just the part's own active flag is read, so a
// hidden parent does not show up here.
bool Shown(const kyx::Component* part) {
    return part && part->gameObject().activeSelf();
}

// A dealt board with the face table and the settings, and a canvas for the off-board faces.
class CanvasFaces : public ::testing::Test {
  protected:
    CanvasFaces() {
        CardDesignerManager::spriteFolder = std::string(KYX_BINARY_DIR) + "/cardfaces";
        settings = kyx::GameObject::Create("Settings")->AddComponent<kyx::SettingsManager>();
        table = kyx::GameObject::Create("CardDesignerManager")->AddComponent<CardDesignerManager>();
        canvas = ui::CreateCanvas("Faces");
    }
    ~CanvasFaces() override { CardDesignerManager::spriteFolder.clear(); }

    // A card of the colour with movements blue +2 and red -1 and a value above its start.
    CommunityCard* MovingCard(CardColors color) {
        CommunityCard* card = b.Deal(2, color);
        if (!card) return nullptr;
        CommunityCardValues& v = card->properties;
        // Clears whatever movements the deal gave, so that blue and red alone move. One community
        // draw and no faction draw let the tests check both a shown and a hidden icon.
        v.movements = {};
        v.movements[static_cast<size_t>(CardColors::blue)] = 2;
        v.movements[static_cast<size_t>(CardColors::red)] = -1;
        v.communityDraws = 1;
        v.factionDraws = 0;
        return card;
    }

    CardBoard b;
    kyx::SettingsManager* settings = nullptr;
    CardDesignerManager* table = nullptr;
    kyx::Canvas* canvas = nullptr;
};

TEST(CanvasValueTextTest, AStartOfZeroAndAnUnchangedValueShowWhiteAChangeGreenOrRed) {
    struct Case {
        int value, start;
        const char* text;
    };
    // A start of 0 switches the comparison off: 5 from 0 stays white although it is higher, while
    // 6 from 4 is green and 3 from 4 is red. White is written as a tag too, unlike on the board
    // face, where an unchanged value has no tag.
    for (const Case& c : {Case{5, 0, "<color=#FFFFFF>5</color>"}, Case{-2, 0, "<color=#FFFFFF>-2</color>"},
                          Case{4, 4, "<color=#FFFFFF>4</color>"}, Case{6, 4, "<color=#00FF00>6</color>"},
                          Case{3, 4, "<color=#FF0000>3</color>"}})
        EXPECT_EQ(CanvasValueText(c.value, c.start), c.text) << c.value << " from " << c.start;
}

TEST_F(CanvasFaces, TheLiveCanvasFaceWalksMovementsFromBlueAndTheMiniFromPurple) {
    CommunityCard* card = MovingCard(CardColors::green);
    ASSERT_TRUE(card);
    auto* face =
        CanvasCommCardDesigner::Create(&canvas->gameObject(), "Preview", {{0.5f, 0.5f}, {0, 0}, {200, 280}});
    face->BuildCard(*card, true, "Revive");
    // The badges go through the colours from blue on and skip those without movement, so blue's +2
    // comes first, red's -1 second, and the third badge stays hidden.
    EXPECT_EQ(face->commMoveTexts[0]->text, "+\n2");
    EXPECT_TRUE(Near(face->commMoveBacks[0]->color, table->darkCommColors[0]));
    EXPECT_EQ(face->commMoveTexts[1]->text, "-\n1");
    EXPECT_TRUE(Near(face->commMoveBacks[1]->color, table->darkCommColors[4]));
    EXPECT_FALSE(Shown(face->commMoveBacks[2]));
    EXPECT_TRUE(Shown(face->commDrawIcons[0]));
    EXPECT_FALSE(Shown(face->commDrawIcons[1]));
    EXPECT_FALSE(Shown(face->factionBorder));
    EXPECT_TRUE(Near(face->border->color, table->darkCommColors[3]));
    EXPECT_TRUE(Shown(face->button));
    EXPECT_EQ(face->buttonText->text, "Revive");
    const size_t p = PositionIndex(static_cast<int>(card->properties.startingPosition));
    EXPECT_EQ(face->startPosAndSector->text,
              "<color=#" + HexRGB(table->positionColors[p]) + ">" + table->startingPosStrings[p] +
                  "</color><color=#FFFFFF> | </color><color=#" + HexRGB(table->lightCommColors[3]) + ">" +
                  table->communitiesStrings[3] + "</color>");
    face->BuildCard(*card, false, "Revive");
    EXPECT_FALSE(Shown(face->button));

    auto* mini = CC_MiniDesigner::Create(&canvas->gameObject(), "Mini", {{0.5f, 0.5f}, {0, -200}, {320, 40}});
    mini->UpdateDesign(*card);
    // The mini starts at purple instead, so it meets red before blue and the two badges change
    // places. It also writes the sign and the amount on one line.
    EXPECT_EQ(mini->moveText[0]->text, "-1");
    EXPECT_TRUE(Near(mini->moveColor[0]->color, table->darkCommColors[4]));
    EXPECT_EQ(mini->moveText[1]->text, "+2");
    EXPECT_TRUE(Near(mini->moveColor[1]->color, table->darkCommColors[0]));
    EXPECT_FALSE(Shown(mini->moveColor[2]));
    EXPECT_EQ(mini->communityDraws->text, "x1");
    EXPECT_FALSE(Shown(mini->factionIcon));
    card->properties.value = card->properties.startingValue - 1;
    mini->UpdateValue(*card);
    EXPECT_TRUE(Near(mini->value->color, {1, 0, 0, 1}));
}

TEST_F(CanvasFaces, ABlackCardTakesTheBlackBordersOnlyInTheNormalPaletteAndAWhiteMiniInEvery) {
    CommunityCard* card = MovingCard(CardColors::black);
    ASSERT_TRUE(card);
    CommCardDesigner* board = CommCardDesigner::Dress(*card);
    ASSERT_TRUE(board);
    auto* mini = CC_MiniDesigner::Create(&canvas->gameObject(), "Mini", {{0.5f, 0.5f}, {0, 0}, {320, 40}});
    for (CommunitySettings choice :
         {CommunitySettings::Default, CommunitySettings::Deuteranopia, CommunitySettings::Custom}) {
        settings->ChangedCommunityCardsDropdown(choice);
        // This fixture sets no recolorCards callback, so the board face is told to recolour itself
        // after each change of palette.
        board->UpdateCardColor();
        const bool normal = choice == CommunitySettings::Default;
        // In the default palette a black card has a border sprite of its own, drawn with a white
        // tint so that the sprite's colours stay as they are. In the other palettes it takes the
        // common sprite, tinted with palette entry 1.
        EXPECT_EQ(board->squareAspect.border.sprite, normal ? table->squareBorderBlack : table->squareBorder);
        EXPECT_TRUE(
            Near(board->squareAspect.border.color, normal ? Color::White() : table->PaletteFor(choice)[1]))
            << static_cast<int>(choice);
        mini->UpdateDesign(*card);
        EXPECT_TRUE(Near(mini->cardColor->color, Color::White())) << static_cast<int>(choice);
    }
}

TEST_F(CanvasFaces, ACatalogueFaceTakesTheSpriteTablesWithTheRoundedBadgeFirstAndFixedTags) {
    CommunityCardValues values;
    values.cardName = "Night Owl";
    values.cardColor = CardColors::red;
    values.startingPosition = StartingPosition::allies;
    values.value = values.startingValue = 3;
    values.blue = 2;
    values.red = -1;
    values.communityDraws = 2;
    values.factionDraws = 1;
    auto* face =
        CanvasCommCardDesigner::Create(&canvas->gameObject(), "Entry", {{0.5f, 0.5f}, {0, 0}, {200, 280}});
    // Builds from values alone, with no card on the board, so the movements are given in the blue
    // and red fields rather than in the movements array.
    face->BuildCard(values);
    ASSERT_TRUE(table->commMoveBacksRounded[0]) << "the card-face sprites were not drawn into the build";
    EXPECT_EQ(face->border->sprite, table->borders[4]);
    EXPECT_EQ(face->header->sprite, table->headers[2]);
    // The first badge takes a rounded sprite; red comes second and gets the plain one of its
    // entry, 4. The inequality check below makes sure that the two tables really hold different
    // sprites.
    EXPECT_EQ(face->commMoveBacks[0]->sprite, table->commMoveBacksRounded[0]);
    EXPECT_EQ(face->commMoveBacks[1]->sprite, table->commMoveBacks[4]);
    EXPECT_NE(face->commMoveBacks[1]->sprite, table->commMoveBacksRounded[4]);
    EXPECT_EQ(face->commMoveTexts[1]->text, "-\n1");
    EXPECT_FALSE(Shown(face->commMoveBacks[2]));
    EXPECT_TRUE(Shown(face->commDrawIcons[1]));
    EXPECT_FALSE(Shown(face->commDrawIcons[2]));
    EXPECT_EQ(face->factionBorder->sprite, table->factIcons[2]);
    EXPECT_EQ(face->startPosAndSector->text, "<color=#fff23f>" + table->startingPosStrings[2] +
                                                 "</color><color=#FFFFFF> | </color><color=#ff0000>" +
                                                 table->communitiesStrings[4] + "</color>");
    EXPECT_EQ(face->value->text, "<color=#FFFFFF>3</color>");
    EXPECT_FALSE(Shown(face->button));
}

TEST_F(CanvasFaces, TheChoiceButtonsPickTheirCardOnlyForTheChoiceTheyServe) {
    CommunityCard* card = MovingCard(CardColors::blue);
    ASSERT_TRUE(card);
    GameManager* gm = GameManager::instance;
    ASSERT_TRUE(gm);
    auto* face =
        CanvasCommCardDesigner::Create(&canvas->gameObject(), "Preview", {{0.5f, 0.5f}, {0, 0}, {200, 280}});
    face->BuildCard(*card, true, "Revive");

    // The preview's button serves an afterlife choice, and no other.
    auto board = std::make_shared<CommSelectAction>(std::vector<CommunityCard*>{card}, "Pick", false);
    // The action at the front of pendingActions decides what a button may pick. The later steps
    // replace that front entry instead of adding another, so the single erase at the end removes
    // what was inserted here.
    gm->pendingActions.insert(gm->pendingActions.begin(), board);
    face->button->onClick.Invoke();
    EXPECT_EQ(CardManager::instance->selectedCard, nullptr);
    auto afterlife = std::make_shared<CommSelectAfterlife>("Revive");
    gm->pendingActions.front() = afterlife;
    // An afterlife choice takes the card into its own selectedCard, whereas the pick from the
    // board further down lands in CardManager's.
    face->button->onClick.Invoke();
    EXPECT_EQ(afterlife->selectedCard, card);

    // The board card's floating button serves a pick among board cards; shown big during it,
    // the card shows the button with the choice's text.
    GenericCardButton* floating = GenericCardButton::Create(*card);
    ASSERT_EQ(card->genericButtonPivot, &floating->gameObject());
    EXPECT_FALSE(floating->gameObject().activeSelf());
    board->inProcess = true;  // its first step would show the card small
    gm->pendingActions.front() = board;
    gm->possiblePicks = {card};
    // The next frame uses this state to show the floating button and give it its text. Switching
    // cardButtonOn off at the end is enough for a later frame to hide the button again.
    CardManager::instance->cardButtonOn = true;
    CardManager::instance->cardButtonText = "Pick";
    card->displaySize = DisplaySize::show;
    b.engine().RunFrames(1);
    EXPECT_TRUE(floating->gameObject().activeSelf());
    auto* pressed = floating->gameObject().GetComponentInChildren<kyx::Button>();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->gameObject().GetComponentInChildren<kyx::Text>()->text, "Pick");
    pressed->onClick.Invoke();
    EXPECT_EQ(CardManager::instance->selectedCard, card);
    CardManager::instance->cardButtonOn = false;
    b.engine().RunFrames(1);
    EXPECT_FALSE(floating->gameObject().activeSelf());
    gm->pendingActions.erase(gm->pendingActions.begin());
}

TEST_F(CanvasFaces, AnActiveSkinOfItsOwnerChangesTheFaceAndAListWithoutOneLeavesIt) {
    auto* players = kyx::PlayerData::instance;
    if (!players) players = kyx::GameObject::Create("PlayerData")->AddComponent<kyx::PlayerData>();
    CommunityCard* card = MovingCard(CardColors::orange);
    ASSERT_TRUE(card);
    CommCardDesigner* face = CommCardDesigner::Dress(*card);
    ASSERT_TRUE(face);
    face->BuildCard(face);
    const std::string id = card->properties.cardID;
    const std::string artBefore = card->properties.artwork;
    players->localPlayer.playerName = "Alice";
    players->oponentPlayer.playerName = "Bob";
    // A skin's name is the card's id followed by a dash and a number. ZZ-9-1 belongs to another
    // card, so Bob has none for this one and the face falls back to number 0.
    players->localPlayer.communitySkins = {"ZZ-9-1", id + "-3"};
    players->oponentPlayer.communitySkins = {"ZZ-9-1"};

    // Bob comes first, while the artwork is still untouched and can be compared with artBefore;
    // Alice's skin then replaces it.
    face->UpdateSkin("Bob");  // nothing of this card in Bob's list
    EXPECT_EQ(face->currentSkin, id + "-0");
    EXPECT_EQ(card->activeSkin, id + "-0");
    EXPECT_EQ(card->properties.artwork, artBefore);
    EXPECT_FALSE(face->squareAspect.artworkFront.shown);

    face->UpdateSkin("Alice");
    EXPECT_EQ(face->currentSkin, id + "-3");
    EXPECT_EQ(card->activeSkin, id + "-3");
    EXPECT_TRUE(face->squareAspect.artworkFront.shown);
    EXPECT_EQ(card->properties.artwork, players->CommunitySpriteName(id + "-3"));
}

}  // namespace
