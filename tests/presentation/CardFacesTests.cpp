/*
 * Checks community and faction card faces against the face table that supplies their colours,
 * sprites and strings. The tests deal or make a card, dress it with a designer component, run the
 * engine so that the face builds, and compare its parts with the table's entries; the palette test
 * also reads rendered pixels. Further tests cover the teleport trail's ghosts and the markup
 * around community names. Settings, card data and hooks change between frames, so the number of
 * frames run before an expectation is part of the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RenderSystem.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/cards/effects/InterruptionRFX.h"
#include "src/presentation/faces/FactionCardDesigner.h"
#include "engine/render/Texture.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/presentation/faces/CommCardDesigner.h"
#include "src/presentation/faces/CommunityNameTextColorizer.h"
#include "src/presentation/hud/PresentationCardHooks.h"
#include "src/presentation/effects/EffectComponents.h"
#include "src/presentation/effects/ParticleManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "src/presentation/faces/FactionMiniList.h"
#include "src/services/settings/SettingsManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MatchHarness.h"

using kyx::Color;
using kyx::CommunitySettings;
using kyx::Vector2;
using kyx::test::CardBoard;

namespace {

// Compares red, green and blue within 0.03, about 7 steps of an 8-bit channel, so small rounding
// differences in rendering do not matter. Alpha is left out; where it counts, the tests check it
// separately.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
}

// A dealt board with the face table, the settings and the faces of its cards.
class CardFaces : public ::testing::Test {
  protected:
    // The member b is constructed before this body runs, so the board and its engine exist when
    // the objects are created. The sprite folder is set first so that it is in place for the
    // table. The recolorCards callback carries a palette change from the settings to the faces on
    // the board.
    CardFaces() {
        CardDesignerManager::spriteFolder = std::string(KYX_BINARY_DIR) + "/cardfaces";
        kyx::GameObject* settingsObject = kyx::GameObject::Create("Settings");
        settings = settingsObject->AddComponent<kyx::SettingsManager>();
        settings->recolorCards = [] { CardDesignerManager::RecolorBoardFaces(); };
        table = kyx::GameObject::Create("CardDesignerManager")->AddComponent<CardDesignerManager>();
    }
    // spriteFolder is static and would otherwise carry over into the next test.
    ~CardFaces() override { CardDesignerManager::spriteFolder.clear(); }

    // Returns null when no card was dealt, so callers assert the result before using it. No frame
    // is run here: the face is still unbuilt on return, which the test of who may build a face
    // relies on.
    CommCardDesigner* DealWithFace(int row, CardColors color) {
        CommunityCard* card = b.Deal(row, color);
        if (!card) return nullptr;
        card->RefreshCard();
        return CommCardDesigner::Dress(*card);
    }

    CardBoard b;
    kyx::SettingsManager* settings = nullptr;
    CardDesignerManager* table = nullptr;
};

TEST_F(CardFaces, APaletteSwitchRecoloursEveryBoardFaceInTheFrameItIsMade) {
    // The dummy video driver lets SDL start without a display; it has to be chosen before the
    // renderer opens.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    kyx::RenderSystem render;
    ASSERT_TRUE(render.Open({kyx::RenderMode::Offscreen, 640, 360}));
    b.engine().AddSystem(&render);
    kyx::GameObject* eye = kyx::GameObject::Create("Main Camera");
    eye->transform().localPosition = {0, 8, 0};
    auto* camera = eye->AddComponent<kyx::Camera>();
    camera->orthographicSize = 30;

    const CardColors colours[7] = {CardColors::blue,   CardColors::black,  CardColors::green,
                                   CardColors::orange, CardColors::purple, CardColors::brown,
                                   CardColors::red};
    std::vector<CommCardDesigner*> faces;
    for (int row = 0; row < 7; ++row) {
        faces.push_back(DealWithFace(row, colours[row]));
        ASSERT_TRUE(faces.back()) << row;
    }
    b.engine().RunFrames(120);  // built, face up and settled in their rows
    ASSERT_TRUE(table->squareBorder) << "the card-face sprites were not drawn into the build";
    EXPECT_EQ(faces[0]->currentAspect, CommDesignerAspect::Ally);
    EXPECT_EQ(faces[6]->currentAspect, CommDesignerAspect::Ally);
    EXPECT_EQ(faces[3]->currentAspect, CommDesignerAspect::Square);

    // The custom colours run from (0, 0.9, 0.5) to (0.7, 0.2, 0.5). Neighbours differ by 0.1 in
    // red and green, well beyond the 0.03 tolerance, so a face wearing another entry's colour
    // fails.
    for (size_t i = 0; i < 8; ++i) settings->customCommunityColor[i] = {0.1f * i, 0.9f - 0.1f * i, 0.5f, 1};
    const float k = camera->PixelsPerUnit();
    // Projects each card's centre to the screen and reads one pixel in the middle of its left
    // border, then compares it with the palette entry for the card's colour. It also saves the
    // frame as a picture under the given name.
    auto expectBorders = [&](CommunitySettings choice, const char* shot) {
        for (size_t row = 0; row < faces.size(); ++row) {
            const CommunityCard& card = *faces[row]->communityCard;
            const size_t c = static_cast<size_t>(card.properties.cardColor);
            Color expected = table->PaletteFor(choice)[c];
            if (choice == CommunitySettings::Default && card.properties.cardColor == CardColors::black)
                expected = {77 / 255.f, 77 / 255.f, 77 / 255.f, 1};  // the black cards' own border
            Vector2 centre = camera->WorldToScreenPoint(card.transform().position());
            float width = Card::kFaceSize.x * k;
            // The frame takes a fixed share of the shorter side. For a face 60 pixels wide with a
            // 6-pixel frame, the sample lies 30 - 3 = 27 pixels left of the centre.
            float border = std::min(width, Card::kFaceSize.y * k) * CommCardDesigner::kFrameShare;
            int x = static_cast<int>(std::lround(centre.x - width / 2 + border / 2));
            int y = static_cast<int>(std::lround(centre.y));
            EXPECT_TRUE(Near(render.ReadPixel(x, y), expected))
                << shot << ": row " << row << " at " << x << "," << y;
        }
        auto dir = std::filesystem::path(KYX_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(render.SaveScreenshot((dir / shot).string()));
    };
    expectBorders(CommunitySettings::Default, "faces_default.png");
    // Each switch shows in the very next rendered frame.
    for (auto [choice, shot] : {std::pair{CommunitySettings::Deuteranopia, "faces_deuteranopia.png"},
                                {CommunitySettings::Custom, "faces_custom.png"},
                                {CommunitySettings::Default, "faces_default_again.png"}}) {
        // The change reaches the faces through recolorCards. Just one frame is run, so a face that
        // recoloured a frame late would fail. Ending on the default palette also checks that the
        // black card gets its own border back.
        settings->ChangedCommunityCardsDropdown(choice);
        b.engine().RunFrames(1);
        expectBorders(choice, shot);
    }
    // The engine was given a pointer to this local renderer, so it is taken out before render is
    // destroyed.
    b.engine().RemoveSystem(&render);
}

TEST_F(CardFaces, TheBuildShowsValueTagsMovementBadgesAndLabelsFromTheTable) {
    CommCardDesigner* face = DealWithFace(2, CardColors::blue);
    ASSERT_TRUE(face);
    CommunityCardValues& values = face->communityCard->properties;
    values.movements = {};
    values.movements[static_cast<size_t>(CardColors::blue)] = 2;
    values.movements[static_cast<size_t>(CardColors::red)] = -1;
    b.engine().RunTicks(2);
    ASSERT_TRUE(face->built);
    // Redraws the badges from the changed movements. Colours without movement take no badge: blue
    // (entry 0) fills the first and red (entry 4) the second, with no gap between them. The sign
    // and the amount stand on separate lines.
    face->UpdateMovements();
    const CommAspect& square = face->squareAspect;
    EXPECT_EQ(square.moveText[0].text, "+\n2");
    EXPECT_TRUE(Near(square.moveBack[0].color, table->darkCommColors[0]));
    EXPECT_EQ(square.moveText[1].text, "-\n1");
    EXPECT_TRUE(Near(square.moveBack[1].color, table->darkCommColors[4]));
    EXPECT_FALSE(square.moveBack[2].shown);
    EXPECT_EQ(face->bigAspect.moveText[1].text, "-\n1");

    const int start = values.startingValue;
    struct Case {
        int value;
        std::string text;
        bool darker;
    };
    // With a start of 4, 6 is tagged green, 3 red, and 4 carries no tag, since only a changed
    // value is coloured and given the darker back. The unchanged case comes last, so it also shows
    // that the tag and the darker back are removed again.
    for (const Case& c : {Case{start + 2, "<color=#00FF00>" + std::to_string(start + 2) + "</color>", true},
                          Case{start - 1, "<color=#FF0000>" + std::to_string(start - 1) + "</color>", true},
                          Case{start, std::to_string(start), false}}) {
        face->Value(c.value);
        EXPECT_EQ(square.valueText.text, c.text);
        EXPECT_EQ(face->allyAspect.valueText.text, c.text);
        EXPECT_TRUE(
            Near(square.valueBack.color, c.darker ? table->darkerCommColors[0] : table->darkCommColors[0]))
            << c.value;
    }
    const size_t p = PositionIndex(static_cast<int>(values.startingPosition));
    EXPECT_EQ(face->bigAspect.startPosAndComm.text, "<color=#" + HexRGB(table->positionColors[p]) + ">" +
                                                        table->startingPosStrings[p] + "</color> | <color=#" +
                                                        HexRGB(table->lightCommColors[0]) + ">" +
                                                        table->communitiesStrings[0] + "</color>");
}

TEST_F(CardFaces, AspectFollowsTheDisplaySizeAndRowButHoldsDuringThePhantomEffect) {
    CommCardDesigner* face = DealWithFace(3, CardColors::green);
    ASSERT_TRUE(face);
    CommunityCard& card = *face->communityCard;
    b.engine().RunFrames(2);
    EXPECT_EQ(face->currentAspect, CommDesignerAspect::Square);
    card.displaySize = DisplaySize::big;
    b.engine().RunFrames(1);
    EXPECT_EQ(face->currentAspect, CommDesignerAspect::Big);
    // In this mode the size change below must not reach the face, so it stays Big although the
    // card is back to normal. Once the mode ends, the next frame takes up both the normal size and
    // the new row, giving Ally.
    CardHooks::Get().SetEffectMode(EffectMode::PhantomEffect);
    card.displaySize = DisplaySize::normal;
    b.engine().RunFrames(1);
    EXPECT_EQ(face->currentAspect, CommDesignerAspect::Big);
    CardHooks::Get().SetEffectMode(EffectMode::Normal);
    b.board().MoveCard(&card, 0);
    b.engine().RunFrames(1);
    EXPECT_EQ(face->currentAspect, CommDesignerAspect::Ally);
}

// The teleport trail leaves ghosts from the board effects' template, each the size of the face the
// card shows (a row's square face, a back row's small one), and takes them all away on arrival;
// without the template it leaves none and still ends.
TEST_F(CardFaces, TheTeleportTrailsGhostsTakeTheSizeOfTheFaceShownAndGoOnArrival) {
    ParticleManager* effects = ParticleManager::Create({}, {}, 1);
    PresentationCardHooks presentation;
    // The hooks are reached through CardHooks::Get() and this object is local, so the fixture's
    // own hooks are put back at the end of the test.
    CardHooks::Set(&presentation);
    // Runs a trail of 30 units; the most ghosts seen at once and whether each had the size.
    auto trail = [&](CommunityCard& card, kyx::Vector3 size) {
        card.transform().localScale = {1.25f, 1.25f, 1.25f};  // released from a drag: it glides
        card.transform().SetPosition(card.position + kyx::Vector3{30, 0, 0});
        card.ShowBlinkTrail();
        card.StartBlinkClone();
        size_t most = 0;
        // This stays true when no ghost ever appears, so the size check means something only
        // together with the returned count, which the callers compare with 2 or 0.
        bool sized = true;
        for (int frame = 0; frame < 90; ++frame) {
            b.engine().RunFrames(1);
            most = std::max(most, card.BlinkClones().size());
            for (kyx::GameObject* ghost : card.BlinkClones())
                sized = sized && (ghost->transform().localScale - size).Length() < 1e-4f &&
                        ghost->GetComponentInChildren<kyx::ShapeRenderer>();
        }
        EXPECT_TRUE(sized);
        EXPECT_TRUE(card.BlinkClones().empty());
        return most;
    };
    struct Case {
        int row;
        kyx::Vector3 size;
    };
    for (const Case& c : {Case{3, {9.6f, 10.8f, 0.05f}}, Case{0, {4.68f, 4.82f, 0.05f}}}) {
        CommCardDesigner* face = DealWithFace(c.row, CardColors::green);
        ASSERT_TRUE(face);
        b.engine().RunFrames(120);  // face up and settled in its row
        EXPECT_GE(trail(*face->communityCard, c.size), 2u) << "row " << c.row;
    }
    EXPECT_TRUE(b.engine().FindObjectsOfType<BoardEffect>().empty()) << "no ghost is left";

    // Taking the template away stops new ghosts. The empty size passed below is then never
    // compared with anything, and the trail must still finish.
    effects->blinkClone = nullptr;
    CommCardDesigner* face = DealWithFace(4, CardColors::blue);
    ASSERT_TRUE(face);
    b.engine().RunFrames(120);
    EXPECT_EQ(trail(*face->communityCard, {}), 0u);
    CardHooks::Set(&b.hooks);
}

TEST_F(CardFaces, OnlyTheFaceItsCardAndTheBoardMayBuildAndUnknownHighlightsAreLogged) {
    CommCardDesigner* face = DealWithFace(1, CardColors::red);
    ASSERT_TRUE(face);
    kyx::test::LogCapture log;
    // BuildCard takes the object that asks for the build. The table is refused with a logged error
    // and the face stays unbuilt; the board is accepted.
    face->BuildCard(table);
    EXPECT_FALSE(face->built);
    EXPECT_TRUE(log.Contains("ERROR: OBJECT CardDesignerManager of type", kyx::LogLevel::Error));
    face->BuildCard(&b.board());
    EXPECT_TRUE(face->built);
    face->SetHighlight("draws", true);
    EXPECT_TRUE(face->highlights[1]);
    face->SetHighlight("sparkles", true);
    EXPECT_TRUE(log.Has("Name of highlight does not exist: sparkles", kyx::LogLevel::Error));
}

// A faction card of the local hand with its world face.
FactionCardDesigner* HandCard(Factions faction, Rarities rarity, const std::string& name) {
    kyx::GameObject* object = kyx::GameObject::Create(name);
    auto* card = object->AddComponent<FactionCard>();
    card->faction = faction;
    card->rarity = rarity;
    card->cardName = name;
    FactionManager::instance->P1Hand.push_back(card);
    return FactionCardDesigner::Dress(*card);
}

struct TestInterruption : InterruptionRFX {
    void DoActionsAndLeadRequests() override {}
};

TEST_F(CardFaces, FactionFacesTakeTheFramesOfTheirRarityAndFactionAndShowTheirLabels) {
    // The two lists follow the order of the Factions and Rarities values, because the loops cast
    // their indexes straight to those enums.
    const char* factions[] = {"alphaguard", "razorcorp", "shadowcell", "dawnlight"};
    const char* rarities[] = {"action", "neutral", "epic", "legendary"};
    std::vector<std::pair<FactionCardDesigner*, std::string>> faces;
    for (int f = 0; f < 4; ++f)
        for (int r = 0; r < 4; ++r) {
            // Neutral cards share one frame across the factions. For f = 1 the names are
            // frame_razorcorp_action for r = 0, frame_neutral for r = 1 and frame_razorcorp_epic
            // for r = 2.
            std::string frame =
                r == 1 ? "frame_neutral" : std::string("frame_") + factions[f] + "_" + rarities[r];
            faces.emplace_back(HandCard(static_cast<Factions>(f), static_cast<Rarities>(r), frame), frame);
        }
    b.engine().RunFrames(2);  // shown in the hand: each face builds
    for (auto& [face, frame] : faces) {
        ASSERT_TRUE(face && face->frameSp) << frame;
        EXPECT_EQ(face->frameSp->name, frame);
        const FactionCard& card = *face->factionCard;
        // Power frames are chosen by another rule: action cards take their faction's, the others
        // their rarity's. A razorcorp action card expects powerframe_razorcorp, a razorcorp epic
        // one powerframe_epic.
        std::string expected = card.rarity == Rarities::action
                                   ? std::string("powerframe_") + factions[static_cast<int>(card.faction)]
                                   : std::string("powerframe_") + rarities[static_cast<int>(card.rarity)];
        ASSERT_TRUE(face->powerIconFramesSp[0]) << frame;
        EXPECT_EQ(face->powerIconFramesSp[0]->name, expected) << frame;
        EXPECT_FALSE(face->roundEffectLabel || face->lastingeffectLabel) << frame;
    }

    // A round-effect card face down, and an interruption also offered at the game end.
    kyx::GameObject* object = kyx::GameObject::Create("Interruption");
    auto* interruption = object->AddComponent<TestInterruption>();
    interruption->EndOfGame = true;
    interruption->facePlayed = Face::down;
    FactionManager::instance->P1Hand.push_back(interruption);
    FactionCardDesigner* face = FactionCardDesigner::Dress(*interruption);
    b.engine().RunFrames(1);
    EXPECT_TRUE(face->roundEffectLabel);
    EXPECT_FALSE(face->lastingeffectLabel);
    // Near ignores alpha, so opacity is checked by itself: an icon that applies has full alpha,
    // and one that does not is dimmed to 0.2 rather than removed.
    EXPECT_TRUE(Near(face->faceDownIco, Color::White()) && face->faceDownIco.a == 1);
    EXPECT_EQ(face->overtimeIco.a, 1);
    interruption->facePlayed = Face::up;
    interruption->EndOfGame = false;
    b.engine().RunFrames(1);
    EXPECT_FLOAT_EQ(face->faceDownIco.a, 0.2f);
    EXPECT_FLOAT_EQ(face->overtimeIco.a, 0.2f);

    // An unknown faction keeps the frame it had.
    FactionCard& first = *faces[0].first->factionCard;
    first.faction = static_cast<Factions>(7);
    faces[0].first->AssignCard(first);
    EXPECT_EQ(faces[0].first->frameSp->name, faces[0].second);
}

TEST_F(CardFaces, PowerIconsFollowTheCardsPowersWithTheLastingEffectOnlyOnTheCanvasFace) {
    FactionCardDesigner* world = HandCard(Factions::alphaguard, Rarities::epic, "Three Powers");
    ASSERT_TRUE(world);
    FactionCard& card = *world->factionCard;
    // The round effect gets no icon on either face. The lasting effect is a label on the world
    // face but takes an icon slot on the canvas face, which is why the expected lists have two and
    // three names.
    card.factionPowers = {FactionPower::kill, FactionPower::lastingeffect, FactionPower::roundeffect,
                          FactionPower::draw};
    b.engine().RunFrames(2);
    ASSERT_TRUE(table->factionCards.powerIcons[5]) << "the power icons were not drawn into the build";
    // Collects the sprite names of the shown slots in order. A shown slot without a sprite gives
    // the word none, so it fails the comparison instead of dropping out.
    auto names = [](const auto& sprites, const auto& shown) {
        std::vector<std::string> out;
        for (size_t i = 0; i < sprites.size(); ++i)
            if (shown(i)) out.push_back(sprites[i] ? sprites[i]->name : "none");
        return out;
    };
    EXPECT_EQ(names(world->powerIconsSp, [&](size_t i) { return world->powerSlotShown[i]; }),
              (std::vector<std::string>{"power_5", "power_11"}));
    EXPECT_TRUE(world->lastingeffectLabel);

    kyx::Canvas* canvas = kyx::UIFactory::CreateCanvas("Faces");
    auto* face =
        FactionCardDesignerCanvas::Create(&canvas->gameObject(), "Face", {{0.5f, 0.5f}, {0, 0}, {240, 340}});
    face->AssignCard(card);
    std::vector<SpriteRef> canvasSprites;
    for (size_t i = 0; i < FactionCardDesignerCanvas::kPowerSlots; ++i)
        canvasSprites.push_back(face->powerIcons[i]->activeSelf() ? face->powerIconsSp[i]->sprite : nullptr);
    EXPECT_EQ(names(canvasSprites, [&](size_t i) { return canvasSprites[i] != nullptr; }),
              (std::vector<std::string>{"power_5", "power_9", "power_11"}));
    EXPECT_EQ(face->powerIconFramesSp[0]->sprite, table->factionCards.epicPowerIcon);

    // More powers than slots: the rest are not shown.
    card.factionPowers = {FactionPower::move, FactionPower::swap, FactionPower::freeze, FactionPower::spy};
    face->AssignCard(card);
    EXPECT_TRUE(face->powerIcons[2]->activeSelf());
    EXPECT_EQ(face->powerIconsSp[2]->sprite, table->factionCards.powerIcons[4]);
    EXPECT_EQ(PowersShown(card, true, 3).size(), 3u);
}

}  // namespace

namespace {

TEST_F(CardFaces, CommunityNamesInATextWearTheirPaletteColourInTheDisplayFontOnce) {
    auto* texts = kyx::GameObject::Create("Texts")->AddComponent<kyx::LocalizationManager>();
    texts->LoadLocalization(kyx::Languages::english);
    const std::vector<std::string> names = texts->GetCommunities();
    ASSERT_EQ(names.size(), 8u);
    b.engine().RunFrames(1);  // the settings have loaded
    // A palette of the player's own: one colour too dark to read on black.
    settings->communityColors = CommunitySettings::Custom;
    settings->customCommunityColor = table->DefaultCommColors();
    // Entry 1 becomes nearly black and should get the light CCCCCC mark, while entry 0 keeps its
    // default colour and the black 000000 mark, so one text covers both cases.
    settings->customCommunityColor[1] = {0.1f, 0.1f, 0.1f, 1};
    auto decorated = [](const std::string& mark, Color c, const std::string& name) {
        return "<nobr><mark=#" + mark +
               " padding=\"15, 15, 5, 5\">-<font=\"Audiowide-Regular SDF\" "
               "material=\"Audiowide-Regular-Plain\"><color=#" +
               HexRGB(c) + ">" + name + "</color></font>-</mark></nobr>";
    };
    kyx::GameObject* holder = kyx::GameObject::Create("Rule");
    auto* text = holder->AddComponent<kyx::Text>();
    text->text = "Kill a " + names[1] + " card, then a " + names[0] + " and a " + names[1] + " card.";
    auto* colorizer = holder->AddComponent<CommunityNameTextColorizer>();
    b.engine().RunFrames(1);
    const std::string dark = decorated("CCCCCC", {0.1f, 0.1f, 0.1f, 1}, names[1]);
    const std::string light = decorated("000000", table->DefaultCommColors()[0], names[0]);
    EXPECT_EQ(text->text, "Kill a " + dark + " card, then a " + light + " and a " + dark + " card.");
    const std::string first = text->text;
    // The decorated text still contains the plain names, so the component has to recognise its own
    // result, which prevText holds. Otherwise each frame would wrap the names again.
    b.engine().RunFrames(3);
    EXPECT_EQ(text->text, first);  // decorated once, not again each frame
    EXPECT_EQ(colorizer->prevText, first);
    // The display font is installed under its name.
    EXPECT_EQ(kyx::FontLibrary::Get().Find(CommunityNameTextColorizer::kFont)->name,
              CommunityNameTextColorizer::kFont);
}

}  // namespace
