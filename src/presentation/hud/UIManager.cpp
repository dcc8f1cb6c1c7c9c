/*
 * Builds the match HUD and keeps it in step with the match. Create lays out the pieces under an
 * inactive root and adds the component last; waking it lets Awake find many of those pieces again
 * by name. After that, events such as banners, markers, scores and the end arrive as method calls,
 * while Update polls the piles, the turn, the waiting flag, the replay and the lesson, and
 * FixedUpdate steps the banner and the shuffle sign. EndGame sets over_, which stops later
 * banners, hints and turn changes from showing.
 */
#include "src/presentation/hud/UIManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/EndGameRecords.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/cards/effects/RoundEffectViewerHooks.h"
#include "src/lessons/TutorialLevel.h"
#include "src/lessons/TutorialManagerNew.h"
#include "src/match/CardManager.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchRecording.h"
#include "src/presentation/hud/PhaseIndicator.h"
#include "src/presentation/hud/FactionBubble.h"
#include "src/presentation/hud/FactionDeckCount.h"
#include "src/presentation/hud/HudController.h"
#include "src/presentation/hud/NextMovement.h"
#include "src/presentation/hud/SkipButton.h"
#include "src/presentation/hud/TurnOrderPicker.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/matchcontext/testmode/TestMode.h"
#include "src/services/localization/LocalizationManager.h"

using kyx::Color;
using kyx::GameObject;
using kyx::Text;
namespace ui = kyx::UIFactory;

namespace {

// Also what FactionColor returns for an unknown faction, so pieces coloured through it stay
// visible.
constexpr Color kMuted{0.78f, 0.8f, 0.86f, 1};
constexpr Color kPanel{0.1f, 0.11f, 0.16f, 0.96f};
constexpr Color kRoundGrey{0.28f, 0.28f, 0.28f, 1};
// The rim of the local side's pieces when both sides play one faction.
constexpr Color kSideRim{1, 1, 1, 0.95f};
// The top bar fits a 4:3 window, whose canvas is 960 units wide.
constexpr float kRoundWidth = 160, kNameWidth = 210, kTurnWidth = 170;
// Shared by the round numbers and IndicatorPlace; the indicators stay under their numbers only
// while both use the same step.
constexpr float kRoundMarkStep = 20;

// A bar keeps its height and edge and spans the canvas, whatever the window's shape.
void AcrossTheWidth(kyx::Image& bar) {
    // With the anchors at both sides of the parent, a sizeDelta.x of 0 means exactly the parent's
    // width. Both anchors keep the same y, so sizeDelta.y remains the plain height.
    auto* rect = bar.gameObject().GetComponent<kyx::RectTransform>();
    float y = rect->anchorMin.y;
    rect->anchorMin = {0, y};
    rect->anchorMax = {1, y};
    rect->sizeDelta = {0, rect->sizeDelta.y};
}

// Shows text as typed and then suffix, the text cut with an ellipsis where the whole would be wider
// than width (canvas units).
void FitPlainText(Text& label, const std::string& text, float width, const std::string& suffix = "",
                  const std::string& prefix = "") {
    // The label itself is the measure: the whole line is set first, then one code point at a time
    // is dropped from the end of text until the line fits. Prefix and suffix are never cut, and at
    // least one code point of text stays, so a line with a very long suffix can remain wider than
    // width.
    label.SetPlainText(prefix + text + suffix);
    std::u32string codes = kyx::Utf8::Decode(text);
    while (codes.size() > 1 && label.preferredWidth() > width) {
        codes.pop_back();
        label.SetPlainText(prefix + kyx::Utf8::Encode(codes) + "\u2026" + suffix);
    }
}

// Moves a share of the way and is called repeatedly, which gives a fade that slows near its goal.
// The cap at 1 stops a long frame from overshooting: with 5 * t, a frame of 0.3 s gives 1.5 and
// simply lands on the goal.
float Towards(float from, float to, float factor) {
    return from + (to - from) * std::min(factor, 1.f);
}

Color Towards(Color from, Color to, float factor) {
    return {Towards(from.r, to.r, factor), Towards(from.g, to.g, factor), Towards(from.b, to.b, factor),
            Towards(from.a, to.a, factor)};
}

// Where a round indicator stands at waypoint k: before the first mark (0), under round k (1..8),
// past the last (9).
kyx::Vector2 IndicatorPlace(int step, float y) {
    // Gives the indicator's centre, half a step right of where the number starts: step 1 is 16 +
    // 20 * 0.5 = 26, under the number that begins at 16. Step 0 gives 6 and step 9 gives 186,
    // either side of the row.
    return {16 + kRoundMarkStep * (static_cast<float>(std::clamp(step, 0, 9)) - 0.5f), y};
}

Color FactionColor(int faction) {
    kyx::PlayerData* hub = kyx::PlayerData::instance;
    // A missing hub or a faction outside the table gives the muted grey, so callers need no check
    // of their own.
    if (!hub || faction < 0 || faction >= static_cast<int>(hub->factionColors.size())) return kMuted;
    return hub->factionColors[static_cast<size_t>(faction)];
}

void SetPositionOf(kyx::Image* image, kyx::Vector2 at) {
    if (image) image->gameObject().GetComponent<kyx::RectTransform>()->anchoredPosition = at;
}

}  // namespace

float BannerCaptionSize(const std::string& caption) {
    size_t units = 0;
    // Length is counted in UTF-16 units, where a code point from 0x10000 up takes two. Eleven
    // units still get size 43, 12 to 16 get 35, 17 to 24 get 25, and anything longer returns 0,
    // which YourTurnSprt takes as leaving the font size alone.
    for (char32_t c : kyx::Utf8::Decode(caption)) units += c >= 0x10000 ? 2 : 1;
    if (units < 12) return 43;
    if (units <= 16) return 35;
    if (units <= 24) return 25;
    return 0;
}

// Index 0 is the front marker, at the top when there are several. For no markers or more than
// three the list is empty, and AlignNextMovementUI then moves none of them.
std::vector<float> MarkerHeights(size_t count) {
    switch (count) {
        case 1:
            return {0};
        case 2:
            return {50, -50};
        case 3:
            return {95, 0, -85};
        default:
            return {};
    }
}

// Gives the banner frame that starts on this tick, or -1 when nothing changes. Each step lasts f
// ticks: with f = 3, tick 6 starts frame 2, tick 7 gives -1, frame 5 holds from tick 15 until tick
// 90, and tick 102 gives the closing 0.
int UIManager::BannerFrameAt(int counter, int f) {
    const int steps[][2] = {{1, 1},  {2, 2},  {3, 3},  {4, 4},  {5, 5},
                            {30, 4}, {31, 3}, {32, 2}, {33, 1}, {34, 0}};
    for (const auto& step : steps)
        if (counter == step[0] * f) return step[1];
    return -1;
}

UIManager* UIManager::Create(const std::string& localName, const std::string& opponentName) {
    kyx::Canvas* canvas = ui::CreateCanvas("MatchHud", {1280, 720}, 10);
    GameObject* root = &canvas->gameObject();
    root->SetActive(false);  // its parts are in place before it wakes

    // The top bar, left to right: the round, the local name, the scores, the opponent's name, whose
    // turn it is. Names are fitted to their place, so none runs into the next.
    AcrossTheWidth(
        *ui::CreateImage(root, "TopBar", {0, 0, 0, 0.45f}, {{0.5f, 1}, {0, 0}, {1280, 40}, {0.5f, 1}}));
    // Awake, ColorizeUI and DisableNonTutorialUI look pieces up by the names given in this
    // function, and a name they can't find is mostly passed over in silence. Change a name here
    // and in those places together.
    Text* round = ui::CreateText(root, "Round", "", 20, {{0, 1}, {16, -4}, {kRoundWidth, 32}, {0, 1}}, kMuted,
                                 kyx::TextAnchor::MiddleLeft);
    Text* localText =
        ui::CreateText(root, "Player1NameTXT", "", 20, {{0.5f, 1}, {-70, -4}, {kNameWidth, 32}, {1, 1}},
                       Color::White(), kyx::TextAnchor::MiddleRight);
    GameObject* scores =
        &ui::CreateRect(root, "Scores", {{0.5f, 1}, {0, -4}, {130, 32}, {0.5f, 1}})->gameObject();
    Text* opponentText =
        ui::CreateText(root, "Player2NameTXT", "", 20, {{0.5f, 1}, {70, -4}, {kNameWidth, 32}, {0, 1}},
                       Color::White(), kyx::TextAnchor::MiddleLeft);
    Text* turn = ui::CreateText(root, "Turn", "", 20, {{1, 1}, {-16, -4}, {kTurnWidth, 32}, {1, 1}}, kMuted,
                                kyx::TextAnchor::MiddleRight);
    Text* score = ui::CreateText(scores, "ScoreLine", "", 24, {{0.5f, 0.5f}, {0, 0}, {130, 32}});
    score->fontStyle = kyx::FontStyle::Bold;
    score->color = {0, 0, 0, 0};  // read by the layout checks; the two scores below are what shows
    for (bool own : {true, false}) {
        Text* s = ui::CreateText(scores, own ? "P1Score" : "P2Score", "0", 24,
                                 {{0.5f, 0.5f}, {own ? -34.f : 34.f, 0}, {56, 32}});
        s->fontStyle = kyx::FontStyle::Bold;
    }
    ui::CreateText(scores, "Dash", "-", 24, {{0.5f, 0.5f}, {0, 0}, {16, 32}});
    // Each text of the bar is one line: fitted at the canvas's size, a name drawn at another
    // window's pixel size may come out a little wider than its place, and must not wrap there.
    for (Text* line : {round, localText, opponentText, turn}) line->enableWordWrapping = false;

    // The round marks under the round line, with the two round indicators under them.
    GameObject* marks =
        &ui::CreateRect(root, "RoundMarkers", {{0, 1}, {0, -42}, {kRoundWidth + 16, 40}, {0, 1}})
             ->gameObject();
    for (int i = 0; i < kRounds; ++i) {
        // Numbers are one-based in name and text, while i is zero-based: i = 2 makes RoundText3 at
        // x 56.
        Text* t = ui::CreateText(marks, "RoundText" + std::to_string(i + 1), std::to_string(i + 1), 16,
                                 {{0, 1}, {16 + kRoundMarkStep * static_cast<float>(i), 0}, {18, 20}, {0, 1}},
                                 kRoundGrey);
        // The stroke has to be the number's first child, because ShowPlayableRounds and
        // RoundMarked reach it through children().front().
        kyx::Image* mark = ui::CreateImage(&t->gameObject(), "NotPlayed", {0.85f, 0.25f, 0.2f, 0.9f},
                                           {{0.5f, 0.5f}, {0, 0}, {16, 3}});
        mark->raycastTarget = false;
    }
    for (bool own : {true, false}) {
        // The two heights keep the indicators apart when both stand under one round: with the
        // pivot at the top and a height of 5, the local one covers -22 to -27 and the other -30 to
        // -35. The same heights are repeated wherever the indicators are moved.
        kyx::Image* ind =
            ui::CreateImage(marks, own ? "SelfRoundInd" : "OppRoundInd", kMuted,
                            {{0, 1}, IndicatorPlace(0, own ? -22.f : -30.f), {10, 5}, {0.5f, 1}});
        ind->raycastTarget = false;
    }

    AcrossTheWidth(
        *ui::CreateImage(root, "BottomBar", {0, 0, 0, 0.45f}, {{0.5f, 0}, {0, 0}, {1280, 40}, {0.5f, 0}}));
    ui::CreateText(root, "ActionLine", "", 20, {{0.5f, 0}, {0, 4}, {760, 32}, {0.5f, 0}},
                   {1, 0.86f, 0.45f, 1});
    // The pile counters at the bottom left: the two discard piles in their faction's colour, the
    // afterlife.
    const char* piles[] = {"DiscardOwn", "DiscardOpp", "Afterlife"};
    for (int i = 0; i < 3; ++i) {
        // The bubbles are 44 wide and 52 apart, so they start at 16, 68 and 120.
        kyx::Image* bubble =
            ui::CreateImage(root, piles[i], {0.3f, 0.3f, 0.34f, 1},
                            {{0, 0}, {16 + 52.f * static_cast<float>(i), 6}, {44, 28}, {0, 0}});
        bubble->raycastTarget = false;
        ui::CreateText(&bubble->gameObject(), "Count", "0", 18, {{0.5f, 0.5f}, {0, 0}, {44, 28}});
    }
    // Beside them the cards left in each faction deck, under a bar of the deck's faction colour.
    for (bool own : {true, false}) {
        // 172 is the next place in the same row, 16 + 3 * 52, so the deck counters must move along
        // if a bubble is added.
        kyx::Image* deck =
            ui::CreateImage(root, own ? "FactionDeckOwn" : "FactionDeckOpp", {0.16f, 0.17f, 0.22f, 1},
                            {{0, 0}, {172 + (own ? 0.f : 52.f), 6}, {44, 28}, {0, 0}});
        deck->raycastTarget = false;
        ui::CreateImage(&deck->gameObject(), "FactionBar", kMuted, {{0.5f, 1}, {0, 0}, {44, 4}, {0.5f, 1}})
            ->raycastTarget = false;
        Text* count =
            ui::CreateText(&deck->gameObject(), "Count", "0", 18, {{0.5f, 0.5f}, {0, -2}, {44, 24}}, kMuted);
        count->gameObject().AddComponent<FactionDeckCount>()->self = own;
    }

    GameObject* nextMoves =
        &ui::CreateRect(root, "NextMoves", {{1, 0.5f}, {-60, 0}, {80, 300}})->gameObject();
    (void)nextMoves;
    HudController::Create(root);

    // The banner: a band that widens through its frames with the caption on it. It lies over the
    // top bar's names and scores for its two seconds, where no card of the board can be under it.
    kyx::Image* banner = ui::CreateImage(root, "YourTurnImg", {0.08f, 0.09f, 0.14f, 0.96f},
                                         {{0.5f, 1}, {0, 0}, {620, 56}, {0.5f, 1}});
    banner->raycastTarget = false;
    ui::CreateText(&banner->gameObject(), "Caption", "", 43, {{0.5f, 0.5f}, {0, 0}, {600, 56}},
                   {1, 0.86f, 0.45f, 1});

    ui::CreateText(root, "LocalMessage", "", 22, {{0.5f, 0.5f}, {0, 110}, {700, 36}}, {1, 0.6f, 0.5f, 1});

    // The waiting-for-opponent panel, faded by its group.
    kyx::Image* waiting =
        ui::CreateImage(root, "WaitingForOpponent", kPanel, {{0.5f, 0.5f}, {0, -110}, {420, 56}});
    waiting->raycastTarget = false;
    ui::CreateText(&waiting->gameObject(), "WaitingText", kyx::Localized("loc_txt_match_waitingopponent"), 22,
                   {{0.5f, 0.5f}, {0, 0}, {400, 50}}, kMuted);
    auto* waitingGroup = waiting->gameObject().AddComponent<kyx::CanvasGroup>();
    waitingGroup->alpha = 0;
    // Even at full opacity the panel lets clicks through to what lies under it.
    waitingGroup->blocksRaycasts = false;

    // The shuffle sign and the lesson pointers.
    kyx::Image* shuffle =
        ui::CreateImage(root, "ShuffleSprite", {1, 1, 1, 0}, {{1, 1}, {-48, -70}, {48, 48}});
    shuffle->raycastTarget = false;
    // Alpha 0 and scale 0.3 are the values FixedUpdate heads for while the sign is off, so it
    // rests from the first tick and does not fade out at the start.
    shuffle->gameObject().transform().localScale = {0.3f, 0.3f, 0.3f};
    struct Pointer {
        const char* name;
        ui::Placement at;
    };
    const Pointer pointers[] = {{"AfterlifeHighlight", {{0, 0}, {122, 20}, {56, 40}}},
                                {"DiscardHighlight", {{0, 0}, {44, 20}, {104, 40}}},
                                {"Score1Highlight", {{0.5f, 1}, {-34, -20}, {64, 40}}},
                                {"Score2Highlight", {{0.5f, 1}, {34, -20}, {64, 40}}}};
    for (const Pointer& p : pointers) {
        kyx::Image* ring = ui::CreateImage(root, p.name, {1, 0.85f, 0.3f, 0.45f}, p.at);
        ring->raycastTarget = false;
        // Hidden until SetHighlight shows it; Awake maps these object names to the short names
        // that lessons use.
        ring->gameObject().SetActive(false);
    }

    // What a player still needs under an open menu (a pinned round-effect card among them) lies
    // over the menus' dark overlay: the faction bubble, whose rule a click shows, and the skip
    // button.
    GameObject* overMenus = &ui::CreateCanvas("HudOverMenus", {1280, 720}, 13)->gameObject();
    FactionBubble::Create(overMenus);
    TurnOrderPicker::Create(root);
    SkipButton::Create(overMenus);

    // The notice panel: a title, a line, the way back.
    auto panel = [root](const std::string& name, Text*& title, Text*& line) {
        // The title and line come back through the reference parameters and the holder as the
        // result. Switching the holder switches the backdrop and the box together.
        GameObject* holder = &ui::Stretched(root, name)->gameObject();
        ui::CreateImage(holder, "Backdrop", {0, 0, 0, 0.5f}, {{0.5f, 0.5f}, {}, {4000, 4000}});
        kyx::Image* box = ui::CreateImage(holder, name + "Box", kPanel, {{0.5f, 0.5f}, {}, {620, 280}});
        GameObject* p = &box->gameObject();
        title = ui::CreateText(p, name + "Title", "", 34, {{0.5f, 1}, {0, -26}, {580, 48}, {0.5f, 1}});
        line = ui::CreateText(p, name + "Line", "", 20, {{0.5f, 1}, {0, -90}, {580, 90}, {0.5f, 1}}, kMuted);
        kyx::Button* back = ui::CreateButton(p, name + "Back", kyx::Localized("loc_but_match_backtomenu"),
                                             {{0.5f, 0}, {0, 24}, {260, 48}, {0.5f, 0}});
        back->onClick.AddListener([] { UIManager::BackToMenu(); });
        holder->SetActive(false);
        return holder;
    };
    Text *noticeTitle = nullptr, *noticeLine = nullptr;
    GameObject* noticePanel = panel("NoticePanel", noticeTitle, noticeLine);
    noticeTitle->SetPlainText(kyx::Localized("loc_tit_match_unavailable"));

    // Added while the root is still inactive, so the fields below are set before Awake runs.
    auto* hud = root->AddComponent<UIManager>();
    hud->localName_ = localName;
    hud->opponentName_ = opponentName;
    hud->round_ = round;
    hud->localNameText_ = localText;
    hud->opponentNameText_ = opponentText;
    hud->turn_ = turn;
    hud->score_ = score;
    hud->notice_ = noticeLine;
    hud->noticePanel_ = noticePanel;
    // Only the labels are shortened; localName_ and opponentName_ keep the full names for the
    // score line, messages and effect viewers.
    FitPlainText(*localText, localName, kNameWidth);
    FitPlainText(*opponentText, opponentName, kNameWidth);
    // Waking the root runs Awake, which finds the score and round labels. The three updates below
    // write to those labels, so they have to come after it.
    root->SetActive(true);
    hud->UpdateScoreUI(0, 0);
    hud->UpdateRoundUI(0);
    hud->SetTurn(0);
    return hud;
}

void UIManager::Awake() {
    instance = this;
    GameObject& root = gameObject();
    // A piece that isn't found gives null, which is why many of these fields are tested before
    // use.
    auto text = [&](const char* name) {
        GameObject* o = root.FindChild(name);
        return o ? o->GetComponent<Text>() : nullptr;
    };
    auto image = [&](const char* name) {
        GameObject* o = root.FindChild(name);
        return o ? o->GetComponent<kyx::Image>() : nullptr;
    };
    p1Score_ = text("P1Score");
    p2Score_ = text("P2Score");
    for (int i = 0; i < kRounds; ++i)
        roundTexts_[static_cast<size_t>(i)] = text(("RoundText" + std::to_string(i + 1)).c_str());
    selfRoundInd_ = image("SelfRoundInd");
    oppRoundInd_ = image("OppRoundInd");
    txtAction_ = text("ActionLine");
    nextMoves_ = root.FindChild("NextMoves");
    discardBubbleOwn_ = image("DiscardOwn");
    discardBubbleOpp_ = image("DiscardOpp");
    // The number is a Text under the bubble, so it is reached through the bubble and not by name:
    // each bubble's label is called Count.
    auto countOf = [](kyx::Image* bubble) {
        return bubble ? bubble->gameObject().GetComponentInChildren<Text>() : nullptr;
    };
    discardCountOwn_ = countOf(discardBubbleOwn_);
    discardCountOpp_ = countOf(discardBubbleOpp_);
    afterlifeCount_ = countOf(image("Afterlife"));
    yourTurnImg_ = image("YourTurnImg");
    yourTurnText_ = yourTurnImg_ ? yourTurnImg_->gameObject().GetComponentInChildren<Text>() : nullptr;
    if (yourTurnImg_) yourTurnImg_->SetEnabled(false);
    if (yourTurnText_) yourTurnText_->SetEnabled(false);
    message_ = text("LocalMessage");
    if (GameObject* w = root.FindChild("WaitingForOpponent"))
        waitingForOpponent_ = w->GetComponent<kyx::CanvasGroup>();
    // The name is the key for SetSpriteEnabled; the sign starts switched off.
    animatedSprites_.push_back({"shuffle", image("ShuffleSprite"), false});
    highlights_ = {{"afterlife", root.FindChild("AfterlifeHighlight")},
                   {"discard", root.FindChild("DiscardHighlight")},
                   {"score1", root.FindChild("Score1Highlight")},
                   {"score2", root.FindChild("Score2Highlight")}};

    // The dimmer darkens the table behind the cards, so the cards to pick stand out.
    GameObject* dim = GameObject::Create("SelectingBackground");
    // The dimmer is an object of its own in the world, not a child of the HUD, so OnDestroy has to
    // remove it explicitly.
    dim->transform().SetPosition({0, 0, 15});
    dimmer_ = dim->AddComponent<kyx::ShapeRenderer>();
    dimmer_->size = {600, 400};
    dimmer_->color = {0, 0, 0, 0};
    dimmer_->sortingLayer = -1;

    // Sparks rising over the local hand while it is the local player's turn.
    yourTurnParticles = GameObject::Create("YourTurnParticles")->AddComponent<kyx::ParticleSystem>();
    // At 30 sparks a second living at most 1.6 seconds, no more than about 48 exist at once, well
    // under the cap of 90. Raising the rate or the lifetime may require a higher cap.
    yourTurnParticles->settings = {.maxParticles = 90,
                                   .looping = true,
                                   .rateOverTime = 30,
                                   .lifetime = {0.8f, 1.6f},
                                   .speed = {2, 6},
                                   .directionDegrees = 90,
                                   .spreadDegrees = 40,
                                   .box = {34, 2},
                                   .startSize = {0.3f, 0.8f},
                                   .endSize = 0.2f,
                                   .shape = kyx::ParticleShape::Circle};
    yourTurnParticles->startColor = {1, 0.85f, 0.3f, 0.8f};
    // Emission waits for StartTurnParticles, called when the local player's turn banner comes.
    yourTurnParticles->playOnAwake = false;
    // Without a FactionManager the default position stands for now; Update takes the hand's
    // position once there is one.
    if (FactionManager* fm = FactionManager::instance)
        yourTurnParticlesPosition = fm->hand1Position + kyx::Vector3{0, 10, 0};
    yourTurnParticles->transform().SetPosition(yourTurnParticlesPosition);
}

void UIManager::Start() {
    // A replayed record's rounds are known once its replay starts (see Update); a lesson shows
    // what it uses; otherwise every round can be played. Not on creation: the match, and with it
    // the lesson being played, is set up after the HUD.
    if (kyx::PlayerData::OnRecordMatch()) return;
    if (kyx::TutorialManagerNew::PlayingTutorial())
        DisableNonTutorialUI();
    else
        ShowPlayableRounds(kRounds);
}

void UIManager::OnDestroy() {
    // Another HUD may already have taken the place of this one; its pointer must survive.
    if (instance == this) instance = nullptr;
    if (dimmer_) GameObject::Destroy(&dimmer_->gameObject());
    dimmer_ = nullptr;
    if (yourTurnParticles) GameObject::Destroy(&yourTurnParticles->gameObject());
    yourTurnParticles = nullptr;
}

// ---- Banner

void UIManager::YourTurnSprt(const std::string& caption) {
    if (over_) return;  // the match is over: no more banners
    // The caption itself tells whose turn begins, by comparison with the localized texts, so
    // callers must pass exactly those strings. Any other caption shows a banner but moves no
    // indicator and leaves the sparks as they are.
    if (caption == kyx::Localized("loc_tlt_match_turn_yourturn")) {
        if (!kyx::TutorialManagerNew::PlayingTutorial()) StartTurnParticles();
        // Waypoint 9 lies past the last number, and further turns leave the indicator there.
        selfRoundStep = std::min(selfRoundStep + 1, 9);
        SetPositionOf(selfRoundInd_, IndicatorPlace(selfRoundStep, -22));
    } else if (caption == kyx::Localized("loc_tlt_match_turn_oppturn")) {
        StopTurnParticles();
        oppRoundStep = std::min(oppRoundStep + 1, 9);
        SetPositionOf(oppRoundInd_, IndicatorPlace(oppRoundStep, -30));
    }
    // The turn sound comes with the banner (the scene's hooks play it).
    yourTurnCounter = 0;
    enableYourTurnSprite = true;
    if (yourTurnText_) {
        yourTurnText_->SetPlainText(caption);
        if (float size = BannerCaptionSize(caption); size > 0) yourTurnText_->fontSize = size;
        // The caption stays off while the band is narrow; BannerTick turns it on when frame 2
        // starts. A banner called during another one starts over from the first frame.
        yourTurnText_->SetEnabled(false);
    }
    ShowBannerFrame(0);
    if (yourTurnImg_) yourTurnImg_->SetEnabled(true);
}

void UIManager::ShowBannerFrame(int frame) {
    bannerFrame = frame;
    // Frame 5 is full width, and frame 0 is drawn as narrow as frame 1. The caption is a child of
    // the band, so it gets the inverse scale and its letters keep their shape: at frame 2 the band
    // is at 0.4, the caption at 2.5, and together they make 1. Frame 0 leaves the caption alone,
    // since the inverse would divide by zero.
    if (yourTurnImg_) yourTurnImg_->gameObject().transform().localScale = {std::max(frame, 1) / 5.f, 1, 1};
    if (yourTurnText_ && frame > 0)
        yourTurnText_->gameObject().transform().localScale = {5.f / static_cast<float>(frame), 1, 1};
}

bool UIManager::CaptionShown() const {
    return yourTurnText_ && yourTurnText_->enabled() && yourTurnImg_ && yourTurnImg_->enabled();
}

float UIManager::CaptionFontSize() const {
    return yourTurnText_ ? yourTurnText_->fontSize : 0;
}

// Counts fixed ticks, so the banner's length does not depend on the frame rate. With f = 3 the
// caption shows from tick 6 to tick 96 and the band goes at tick 102.
void UIManager::BannerTick() {
    if (!enableYourTurnSprite) return;
    ++yourTurnCounter;
    const int f = yourTurnAnimationFrames;
    const int frame = BannerFrameAt(yourTurnCounter, f);
    // Ticks that start no frame end here. The marks tested below, 2, 32 and 34 times f, are all
    // steps of BannerFrameAt; a mark that isn't one would never be reached.
    if (frame < 0) return;
    ShowBannerFrame(frame);
    if (yourTurnCounter == 2 * f && yourTurnText_) yourTurnText_->SetEnabled(true);
    if (yourTurnCounter == 32 * f && yourTurnText_) yourTurnText_->SetEnabled(false);
    if (yourTurnCounter == 34 * f) {
        if (yourTurnImg_) yourTurnImg_->SetEnabled(false);
        enableYourTurnSprite = false;
    }
}

// ---- The your-turn particles

void UIManager::StartTurnParticles() {
    if (yourTurnParticles) yourTurnParticles->Play();
}

void UIManager::StopTurnParticles() {
    if (yourTurnParticles) yourTurnParticles->Stop();
}

bool UIManager::TurnParticlesPlaying() const {
    return yourTurnParticles && yourTurnParticles->isEmitting();
}

// ---- Rounds, scores, piles

void UIManager::UpdateRoundUI(int round) {
    const int limit = GameManager::instance ? GameManager::instance->RoundLimit() : kRounds;
    for (Text* t : roundTexts_)
        if (t) t->color = kRoundGrey;
    if (round >= 1 && round <= std::min(limit, kRounds))
        roundTexts_[static_cast<size_t>(round - 1)]->color = Color::White();
    if (round <= 0)
        round_->SetPlainText(kyx::Localized("loc_txt_match_settingup"));
    else if (limit > 0 && round > limit)
        round_->SetPlainText(kyx::Localized("loc_txt_match_finalround"));
    else
        round_->SetPlainText(
            kyx::Localized("loc_txt_match_round") + " " + std::to_string(round) +
            (limit > 0 ? " " + kyx::Localized("loc_txt_match_of") + " " + std::to_string(limit) : ""));
}

void UIManager::UpdateScoreUI(int local, int opponent) {
    if (p1Score_) p1Score_->SetPlainText(std::to_string(local));
    if (p2Score_) p2Score_->SetPlainText(std::to_string(opponent));
    // This label is transparent, but its text also forms the middle of scoreLine_, so it has to be
    // written first.
    score_->SetPlainText(std::to_string(local) + "  -  " + std::to_string(opponent));
    // Player names are outside text: shown as typed.
    scoreLine_ = localName_ + "  " + score_->text + "  " + opponentName_;
    // Each call also goes to the recording, including the 0 to 0 that Create sets.
    MatchRecording::Get().SetPlayerScores(local, opponent);
}

// Called each frame by Update; without a FactionManager both piles count as empty. The remembered
// count is assigned inside the call that writes the label, so it changes only when the text does.
void UIManager::UpdateDiscardCounts() {
    FactionManager* fm = FactionManager::instance;
    const int own = fm ? static_cast<int>(fm->p1Discard.size()) : 0;
    const int opp = fm ? static_cast<int>(fm->p2Discard.size()) : 0;
    // Texts change only with the piles: nothing is written on a frame where they stay.
    if (own != shownDiscardOwn_ && discardCountOwn_)
        discardCountOwn_->SetPlainText(std::to_string(shownDiscardOwn_ = own));
    if (opp != shownDiscardOpp_ && discardCountOpp_)
        discardCountOpp_->SetPlainText(std::to_string(shownDiscardOpp_ = opp));
}

// Works as UpdateDiscardCounts does, with the board's afterlife cards; no board counts as zero.
void UIManager::UpdateAfterlifeCount() {
    CardManager* board = CardManager::instance;
    const int count = board ? static_cast<int>(board->afterlifeCards.size()) : 0;
    if (count != shownAfterlife_ && afterlifeCount_)
        afterlifeCount_->SetPlainText(std::to_string(shownAfterlife_ = count));
}

// Strikes out the rounds that can't be played: a count of 5 leaves numbers 1 to 5 clear and shows
// the stroke from 6 on. Strokes are also switched off, so a later call with a higher count clears
// them again.
void UIManager::ShowPlayableRounds(int count) {
    for (int i = 0; i < kRounds; ++i)
        if (Text* t = roundTexts_[static_cast<size_t>(i)]; t && !t->gameObject().children().empty())
            t->gameObject().children().front()->SetActive(i >= count);
}

void UIManager::MoveRoundIndicatorsToGameEnd() {
    // The counters move along with the pictures, so a later turn banner does not pull an indicator
    // back into the row.
    selfRoundStep = oppRoundStep = 9;
    SetPositionOf(selfRoundInd_, IndicatorPlace(9, -22));
    SetPositionOf(oppRoundInd_, IndicatorPlace(9, -30));
}

// ---- Action line and markers

void UIManager::UpdateActionText(const std::string& text, Color color) {
    txtAction_->SetPlainText(text);
    txtAction_->color = color;
}

// The hint is always remembered but waits while movement markers hold the action line;
// RemoveLastMovementUI puts it there when the last marker goes.
void UIManager::SetHint(const std::string& text) {
    hint_ = text;
    if (nextMovesItemArray_.empty() && !over_) UpdateActionText(text);
}

void UIManager::CreateNextMovementUI(CardColors color, int count) {
    UpdateActionText("Make your moves");
    NextMovement* marker = NextMovement::Create(nextMoves_);
    // Added at the back and before aligning, because the heights depend on the new number of
    // markers.
    nextMovesItemArray_.push_back(marker);
    marker->UpdateInfo(color, count);
    AlignNextMovementUI();
}

// Run after each change of the list. When the front marker goes, the next one takes index 0 and so
// becomes Front; two markers stand at 50 and -50, and a single one moves to 0.
void UIManager::AlignNextMovementUI() {
    const std::vector<float> heights = MarkerHeights(nextMovesItemArray_.size());
    for (size_t i = 0; i < heights.size(); ++i) {
        nextMovesItemArray_[i]->position = heights[i];
        nextMovesItemArray_[i]->state = i == 0 ? NextMovement::Front : NextMovement::Queued;
    }
}

// Despite the name it takes the front marker, the one being worked off. It leaves the list before
// the others are aligned so that they close up, and it isn't destroyed here but only set to
// Leaving.
void UIManager::RemoveLastMovementUI() {
    if (nextMovesItemArray_.empty()) return;
    NextMovement* front = nextMovesItemArray_.front();
    nextMovesItemArray_.erase(nextMovesItemArray_.begin());
    front->state = NextMovement::Leaving;
    AlignNextMovementUI();
    if (nextMovesItemArray_.empty()) UpdateActionText(hint_);
}

void UIManager::RemoveAllMovementUI() {
    while (!nextMovesItemArray_.empty()) RemoveLastMovementUI();
}

// The marker's text is the only store of the count, so it is read back, changed and written again.
// A value of -1 turns 3 into 2, and turns 1 into 0, which removes the marker and brings the next
// one forward.
void UIManager::ChangeRemainingMovements(int value) {
    if (nextMovesItemArray_.empty()) return;
    NextMovement* front = nextMovesItemArray_.front();
    int count = 0;
    try {
        count = std::stoi(front->CountText());
    } catch (const std::exception&) {
        // Text that is no number, or one too large for an int, is logged and the count goes on
        // from 0.
        kyx::Debug::LogError("A movement marker reads no count: " + front->CountText());
    }
    count += value;
    front->txtMovements->SetPlainText(std::to_string(count));
    kyx::Debug::Log(count == 0 ? std::string("Movement marker: gone")
                               : "Movement marker: counts " + std::to_string(count));
    if (count == 0) RemoveLastMovementUI();
}

std::string UIManager::MovementsText() const {
    return nextMovesItemArray_.empty() ? std::string() : nextMovesItemArray_.front()->CountText();
}

// ---- Dimmer, sprites, pointers, colours

float UIManager::DimmerAlpha() const {
    return dimmer_ ? dimmer_->color.a : 0;
}

float UIManager::WaitingPanelAlpha() const {
    return waitingForOpponent_ ? waitingForOpponent_->alpha : 0;
}

// Only sets the goal; FixedUpdate does the fading and growing. An unknown name is ignored without
// a log entry.
void UIManager::SetSpriteEnabled(const std::string& name, bool enabled) {
    for (AnimatedSprite& sprite : animatedSprites_)
        if (sprite.name == name) {
            sprite.activated = enabled;
            return;
        }
}

bool UIManager::SetHighlight(const std::string& name, bool active) {
    for (Highlight& h : highlights_)
        if (name == h.name) {
            // The result tells whether the name is known, so a known pointer whose object is
            // missing still counts as success.
            if (!h.effect) return true;
            // Stopped, it is switched off and on again so it restarts clean.
            h.effect->SetActive(false);
            if (active) h.effect->SetActive(true);
            return true;
        }
    kyx::Debug::LogError("Name of highlight does not exist: " + name);
    return false;
}

bool UIManager::HighlightShown(const std::string& name) const {
    for (const Highlight& h : highlights_)
        if (name == h.name) return h.effect && h.effect->activeSelf();
    return false;
}

void UIManager::DisableNonTutorialUI() {
    const kyx::TutorialLevel* level = kyx::TutorialManagerNew::CurrentLevel();
    // With no current level the HUD stays as it was built.
    if (!level) return;
    GameObject& root = gameObject();
    auto show = [&](const char* name, bool on) {
        if (GameObject* o = root.FindChild(name)) o->SetActive(on);
    };
    show("Afterlife", level->showAfterlife);
    // One setting covers four pieces, both discard counters and both faction deck counters, so
    // they appear or vanish together.
    show("DiscardOwn", level->useFactionCards);
    show("DiscardOpp", level->useFactionCards);
    show("FactionDeckOwn", level->useFactionCards);
    show("FactionDeckOpp", level->useFactionCards);
    show("RoundMarkers", level->showRoundUI);
    ShowPlayableRounds(level->roundLimitOverride);
}

// Recolours everything that shows a side, so it has to run again whenever the opponent's faction
// becomes known or changes. It also passes names and factions on to the effect viewers and the
// turn-order window.
void UIManager::ColorizeUI(int opponentFaction) {
    kyx::PlayerData* hub = kyx::PlayerData::instance;
    if (!hub) return;
    int own = static_cast<int>(hub->LocalDeckFaction());
    const Color ownColor = FactionColor(own), oppColor = FactionColor(opponentFaction);
    if (discardBubbleOwn_) discardBubbleOwn_->color = ownColor;
    if (discardBubbleOpp_) discardBubbleOpp_->color = oppColor;
    if (p1Score_) p1Score_->color = ownColor;
    if (p2Score_) p2Score_->color = oppColor;
    // Takes over the faction's colour but keeps the sparks' own transparency.
    if (yourTurnParticles)
        yourTurnParticles->startColor = {ownColor.r, ownColor.g, ownColor.b, yourTurnParticles->startColor.a};
    for (auto [name, color] : {std::pair{"FactionDeckOwn", ownColor}, std::pair{"FactionDeckOpp", oppColor}})
        if (GameObject* deck = gameObject().FindChild(name))
            if (GameObject* bar = deck->FindChild("FactionBar"))
                bar->GetComponent<kyx::Image>()->color = color;
    if (selfRoundInd_) selfRoundInd_->color = ownColor;
    if (oppRoundInd_) oppRoundInd_->color = oppColor;
    if (PhaseIndicator::instance) PhaseIndicator::instance->ColorizeUI(own, opponentFaction);
    if (TurnOrderPicker::instance) TurnOrderPicker::instance->Colorize(opponentFaction);
    RoundEffectViewerHooks& viewers = RoundEffectViewerHooks::Get();
    viewers.SetViewerName(1, localName_, static_cast<Factions>(own));
    viewers.SetViewerName(2, opponentName_, static_cast<Factions>(opponentFaction));
    // With equal factions the colours no longer tell the sides apart, so the local pieces get a
    // rim.
    MarkLocalSide(own == opponentFaction);
}

void UIManager::MarkLocalSide(bool sameFaction) {
    for (const char* name : kLocalSidePieces) {
        GameObject* piece = gameObject().FindChild(name);
        if (!piece) continue;
        auto* rim = piece->GetComponent<kyx::Outline>();
        if (!rim) {
            // A rim is made the first time it is needed; after that it is only switched on and
            // off, so repeated calls add no second one.
            if (!sameFaction) continue;
            rim = piece->AddComponent<kyx::Outline>();
            rim->effectColor = kSideRim;
            // A thin rim round the score's digits keeps them readable; the boxes take a wider one.
            const float width = piece->GetComponent<Text>() ? 1.f : 2.f;
            rim->effectDistance = {width, -width};
        }
        rim->SetEnabled(sameFaction);
    }
}

void UIManager::CloseRoundEffectsViewers() {
    // The same numbers ColorizeUI uses when naming the viewers: 1 for the local side, 2 for the
    // opponent.
    RoundEffectViewerHooks::Get().CloseViewer(1);
    RoundEffectViewerHooks::Get().CloseViewer(2);
}

// ---- Turn, message, end

void UIManager::SetTurn(int turn) {
    if (over_) turn = 0;  // once the match is over nobody is on turn
    localNameText_->color = turn == 2 ? kMuted : Color::White();
    opponentNameText_->color = turn == 1 ? kMuted : Color::White();
    if (turn == 2) {
        // The name stands where the language puts "*" and gives way when the line is too long.
        std::string line = kyx::Localized("loc_txt_match_theirturn");
        size_t star = line.find('*');
        // Without a star the whole line becomes the prefix and the name follows it. The star then
        // equals the length, and the min below keeps star + 1 from passing the end, where substr
        // would throw. A line such as "*'s turn" gives an empty prefix and "'s turn" as suffix.
        if (star == std::string::npos) star = line.size();
        FitPlainText(*turn_, opponentName_, kTurnWidth, line.substr(std::min(star + 1, line.size())),
                     line.substr(0, star));
    } else
        turn_->SetPlainText(turn == 1 ? kyx::Localized("loc_txt_match_yourturn") : std::string());
}

void UIManager::ShowLocalMessage(const std::string& text) {
    message_->SetPlainText(text);
    // Unscaled time, so the message lasts 2.5 seconds even if the game's time is slowed or
    // stopped. A new message replaces the old one and starts the time anew; Update clears it.
    messageUntil_ = kyx::Time::unscaledTime() + 2.5;
}

void UIManager::ShowOpponentMessage(const std::string& text) {
    ShowLocalMessage(opponentName_ + ": " + text);
}

void UIManager::EndGame(GameResults result) {
    kyx::PlayerData* hub = kyx::PlayerData::instance;
    if (hub) {
        hub->isWaitingForPlayer = false;
        hub->localPlayer.hasLoaded = false;
        hub->localPlayer.isReady = false;
    }
    // Cleared before the markers go, because removing the last marker would write the old hint
    // back to the action line.
    hint_.clear();
    RemoveAllMovementUI();
    UpdateActionText("");
    // Update then fades the dimmer out, so the table is visible again at the end.
    selectingCardBackground = false;
    // Set before SetTurn, and from here on Update no longer reads the turn, so the line stays
    // empty even if the GameManager still names a player.
    over_ = true;
    SetTurn(0);
    enableYourTurnSprite = false;
    StopTurnParticles();
    if (yourTurnImg_) yourTurnImg_->SetEnabled(false);
    if (yourTurnText_) yourTurnText_->SetPlainText("");
    // Everything above may run again without harm to the display, but the result is reported once
    // at most, and not at all for a replay.
    if (kyx::PlayerData::OnRecordMatch() || endOnce_) return;
    endOnce_ = true;
    // The host reports the result; the server answers both sides with their rewards.
    const int code = static_cast<int>(result);
    // Only the host reports, so the server gets one result per match and not one from each side.
    // Codes outside 0 to 6 are not sent.
    if (hub && hub->isHost && code >= 0 && code <= 6 && kyx::NetworkManager::instance)
        kyx::NetworkManager::instance->EndGame(std::string(kyx::ResultWord(result)));
    if (kyx::TestMode::instance) kyx::TestMode::instance->MatchEnded();
}

// The title is fixed in Create and only the line changes. The panel's button leads back to the
// menu; a second call just replaces the line.
void UIManager::ShowNotice(const std::string& text) {
    notice_->SetPlainText(text);
    noticePanel_->SetActive(true);
}

// Static, so the notice panel's button can call it without holding a pointer to the HUD.
void UIManager::BackToMenu() {
    // The match is over for this client: nothing of it may wait on the server any more.
    if (kyx::NetworkManager::instance) kyx::NetworkManager::instance->CleanUser();
    if (kyx::Engine* engine = kyx::Engine::Current()) engine->LoadScene("MainMenuNew");
}

bool UIManager::NoticeShown() const {
    return noticePanel_->activeSelf();
}
const std::string& UIManager::RoundText() const {
    return round_->text;
}
const std::string& UIManager::TurnText() const {
    return turn_->text;
}
// The text remains after the banner has gone; CaptionShown tells whether it is visible.
const std::string& UIManager::BannerText() const {
    return yourTurnText_->text;
}
const std::string& UIManager::ActionText() const {
    return txtAction_->text;
}
const std::string& UIManager::MessageText() const {
    return message_->text;
}
const std::string& UIManager::NoticeText() const {
    return notice_->text;
}
const std::string& UIManager::DiscardText(bool own) const {
    return (own ? discardCountOwn_ : discardCountOpp_)->text;
}
const std::string& UIManager::AfterlifeText() const {
    return afterlifeCount_->text;
}
// The index is zero-based, so round 1 is index 0, and it must be below kRounds since it is not
// checked here.
Color UIManager::RoundTextColor(int index) const {
    return roundTexts_[static_cast<size_t>(index)]->color;
}
// True when the round is struck out, that is, when it can't be played.
bool UIManager::RoundMarked(int index) const {
    const Text* t = roundTexts_[static_cast<size_t>(index)];
    return !t->gameObject().children().empty() && t->gameObject().children().front()->activeSelf();
}

// ---- Loop

void UIManager::FixedUpdate() {
    BannerTick();
    for (AnimatedSprite& sprite : animatedSprites_) {
        if (!sprite.rend) continue;
        const float goal = sprite.activated ? 1.f : 0.3f;
        // Each tick covers 15 percent of what is left: switched on, alpha goes 0, 0.15, 0.2775 and
        // so on. The colour goal is white in both cases, so only transparency changes visibly.
        sprite.rend->color = Towards(sprite.rend->color, {1, 1, 1, sprite.activated ? 1.f : 0.f}, 0.15f);
        kyx::Vector3& scale = sprite.rend->gameObject().transform().localScale;
        // x stands for all three axes, which start equal and are written back equal.
        const float s = Towards(scale.x, goal, 0.15f);
        scale = {s, s, s};
    }
}

void UIManager::Update() {
    const auto t = static_cast<float>(kyx::Time::deltaTime());
    // Only 1 and 2 are taken over below; other values leave the last turn line standing. Comparing
    // with shownTurn_ saves fitting the opponent's name anew on every frame.
    GameManager* gm = GameManager::instance;
    // Whose turn it is, read each frame: the names and the turn line.
    if (gm && !over_ && (gm->turn == 1 || gm->turn == 2) && gm->turn != shownTurn_)
        SetTurn(shownTurn_ = gm->turn);
    // Fades towards 0.65 while cards are being picked and back to 0 after; at 60 frames a second
    // each frame covers about a twelfth of what is left.
    if (dimmer_) dimmer_->color.a = Towards(dimmer_->color.a, selectingCardBackground ? 0.65f : 0.f, 5 * t);
    UpdateDiscardCounts();
    UpdateAfterlifeCount();
    // The sparks stay over the local hand, wherever something moved them.
    if (FactionManager* fm = FactionManager::instance)
        yourTurnParticlesPosition = fm->hand1Position + kyx::Vector3{0, 10, 0};
    // The position is written only when it differs, so a hand that stays put costs no update.
    if (yourTurnParticles && yourTurnParticles->transform().position() != yourTurnParticlesPosition)
        yourTurnParticles->transform().SetPosition(yourTurnParticlesPosition);
    kyx::PlayerData* hub = kyx::PlayerData::instance;
    // Fades in while the hub says a player is awaited and out otherwise. Once the match is over it
    // fades out whatever the flag says.
    if (waitingForOpponent_)
        waitingForOpponent_->alpha =
            Towards(waitingForOpponent_->alpha, hub && hub->isWaitingForPlayer && !over_ ? 1.f : 0.f, 5 * t);
    if (!message_->text.empty() && kyx::Time::unscaledTime() >= messageUntil_) message_->SetPlainText("");
    // A replay's driver is made when the recorder starts; from then its rounds are known.
    if (!recordedRoundsMarked_ && kyx::PlayerData::OnRecordMatch())
        if (kyx::MatchRecorderManager* recorder = kyx::MatchRecorderManager::INS)
            if (const kyx::ReplayDriver* replay = recorder->replay()) {
                ShowPlayableRounds(replay->maxRound());
                // Set only once a replay driver was found, so the search is repeated each frame
                // until then and the strokes are set a single time.
                recordedRoundsMarked_ = true;
            }
    // The lesson's pointer: the element its step points at.
    const kyx::TutorialManagerNew* lesson = kyx::TutorialManagerNew::instance;
    const std::string pointed = lesson ? lesson->Highlighted() : std::string();
    // Acts on a change only: SetHighlight switches the effect off and on, so calling it each frame
    // would keep restarting it.
    if (pointed != pointed_) {
        // An unknown element is the lesson manager's to report.
        auto known = [&](const std::string& name) {
            return std::any_of(highlights_.begin(), highlights_.end(),
                               [&](const Highlight& h) { return name == h.name; });
        };
        // The old pointer goes off before the new one comes on, so one at most is lit from here.
        // Names are tested first because SetHighlight logs an error for those it doesn't know.
        if (known(pointed_)) SetHighlight(pointed_, false);
        if (known(pointed)) SetHighlight(pointed, true);
        pointed_ = pointed;
    }
}
