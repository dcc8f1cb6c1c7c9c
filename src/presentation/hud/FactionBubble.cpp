/*
 * Shows one faction card in a bubble beside the board, with its art, name, a draining clock and a
 * rule text that peeks in by itself and toggles on a click. Create builds the parts and Awake
 * finds them again by name. ShowAssignCard fills and places the bubble and stamps peekFrom_, from
 * which Update works out the rule's alpha on later frames, while ShowClock copies the clock kept
 * by LocalTimerManager. Hiding only fades the root group, so the object stays active for the next
 * card.
 */
#include "src/presentation/hud/FactionBubble.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/FactionCard.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHub.h"
#include "src/presentation/faces/FactionCardDesigner.h"
#include "src/services/content/ArtLoaderManager.h"

using kyx::Color;
namespace ui = kyx::UIFactory;

namespace {

constexpr Color kPanel{0.1f, 0.11f, 0.16f, 0.94f};
// Indexed by the numeric value of card.faction, so the order must follow that enum; ShowAssignCard
// checks for 0 to 3 before using it.
constexpr const char* kArtFactions[] = {"alphaguard", "razorcorp", "shadowcell", "dawnlight"};
// The rule peek: in after the bubble's fade, 1 s in, 4 s shown, 1 s out, 1 s before it is put away.
constexpr double kPeekIn = 1, kPeekHold = 4, kPeekOut = 1, kPeekRest = 1;

}  // namespace

// The children and both canvas groups are made before the FactionBubble component is added,
// because its Awake looks them up. Renaming a child here means renaming it there too, or its
// pointer stays null and that part is skipped.
FactionBubble* FactionBubble::Create(kyx::GameObject* parent) {
    kyx::Image* box = ui::CreateImage(parent, "FactionBubble", kPanel, {{0, 0}, {180, 620}, kSize, {0, 1}});
    kyx::GameObject* root = &box->gameObject();
    kyx::Image* art =
        ui::CreateImage(root, "FactionImg", Color::White(), {{0, 1}, {6, -6}, {52, 52}, {0, 1}});
    art->raycastTarget = false;
    // The width leaves 40 units free on the right: the text starts at 64 and is kSize.x - 104
    // wide, while the clock takes the last 34 (26 plus a margin of 8).
    kyx::Text* name =
        ui::CreateText(root, "NameText", "", 16, {{0, 1}, {64, -6}, {kSize.x - 104, 66}, {0, 1}},
                       Color::White(), kyx::TextAnchor::MiddleLeft);
    name->enableAutoSizing = true;
    name->fontSizeMin = 10;
    name->fontSizeMax = 16;
    // The clock: a ring that drains downwards over its track, the seconds on top.
    kyx::Image* track =
        ui::CreateImage(root, "TimerTrack", {0, 0, 0, 0.5f}, {{1, 1}, {-8, -8}, {26, 26}, {1, 1}});
    track->raycastTarget = false;
    kyx::Image* ring = ui::CreateImage(&track->gameObject(), "TimerRing", {1, 0.86f, 0.45f, 1},
                                       {{0.5f, 0.5f}, {0, 0}, {26, 26}});
    ring->raycastTarget = false;
    ring->type = kyx::ImageType::Filled;
    ring->fillMethod = kyx::FillMethod::Vertical;
    kyx::Text* seconds = ui::CreateText(&track->gameObject(), "TimerTxt", "", 13,
                                        {{0.5f, 0.5f}, {0, 0}, {26, 26}}, {0, 0, 0, 1});
    seconds->fontStyle = kyx::FontStyle::Bold;
    // The rule shows over the bubble itself, so it needs no room beside it.
    kyx::Image* rule = ui::CreateImage(root, "RulePanel", kPanel, {{0, 1}, {0, 0}, kSize, {0, 1}});
    // The open rule covers the bubble, so it must let the pointer through to the box below, or a
    // second click could not close it.
    rule->raycastTarget = false;
    kyx::Text* ruleText =
        ui::CreateText(&rule->gameObject(), "RuleText", "", 13,
                       {{0.5f, 0.5f}, {0, 0}, {kSize.x - 8, kSize.y - 8}}, {0.85f, 0.87f, 0.92f, 1});
    ruleText->enableAutoSizing = true;
    ruleText->fontSizeMin = 8;
    ruleText->fontSizeMax = 13;
    rule->gameObject().AddComponent<kyx::CanvasGroup>()->alpha = 0;
    auto* group = root->AddComponent<kyx::CanvasGroup>();
    group->alpha = 0;
    auto* bubble = root->AddComponent<FactionBubble>();
    // The whole bubble is the click that toggles the rule.
    auto* button = root->AddComponent<kyx::Button>();
    button->targetGraphic = box;
    button->onClick.AddListener([bubble] { bubble->ToggleRule(); });
    return bubble;
}

void FactionBubble::Awake() {
    instance = this;
    kyx::GameObject& root = gameObject();
    group = root.GetComponent<kyx::CanvasGroup>();
    rectTransform = root.GetComponent<kyx::RectTransform>();
    auto find = [&](const char* name) { return root.FindChild(name); };
    if (auto* o = find("FactionImg")) factionImg = o->GetComponent<kyx::Image>();
    if (auto* o = find("NameText")) nameText1 = o->GetComponent<kyx::Text>();
    if (auto* o = find("TimerRing")) timerRing = o->GetComponent<kyx::Image>();
    if (auto* o = find("TimerTxt")) timerTxt = o->GetComponent<kyx::Text>();
    ruleGameObj = find("RulePanel");
    if (ruleGameObj) {
        ruleGroup = ruleGameObj->GetComponent<kyx::CanvasGroup>();
        if (auto* o = ruleGameObj->FindChild("RuleText")) ruleText1 = o->GetComponent<kyx::Text>();
        // Switched off only after RuleText has been looked up; the peek or a click switches it on
        // again.
        ruleGameObj->SetActive(false);
    }
    if (group) group->alpha = 0;
}

void FactionBubble::OnDestroy() {
    // A newer bubble may have taken over instance in its own Awake, and destroying the older one
    // must not clear that.
    if (instance == this) instance = nullptr;
}

void FactionBubble::ShowAssignCard(FactionCard& card) {
    const bool local = card.currentOwner == HubLocalName();
    bubbleSide = local ? Side::Left : Side::Right;
    // Place computes canvas coordinates from the bottom left corner, so both anchors sit there.
    // The pivot is the top left corner for the local player's card and the top right for the
    // opponent's, which makes the anchored x the bubble's outer edge on either side.
    rectTransform->anchorMin = rectTransform->anchorMax = kyx::Vector2{0, 0};
    rectTransform->pivot = {local ? 0.f : 1.f, 1};
    // Placed here because LateUpdate skips a bubble whose alpha is still 0.
    Place();
    if (group) kyx::Tweens::Fade(group, 1, animationTime);
    const int f = static_cast<int>(card.faction);
    if (factionImg) {
        factionImg->sprite = f >= 0 && f < 4 ? kyx::ArtLoaderManager::GetFactionCardArt(
                                                   kArtFactions[f], RarityName(card.rarity), card.cardName)
                                             : nullptr;
        // Without a picture the image becomes a flat square in the faction's colour.
        factionImg->color =
            factionImg->sprite ? Color::White() : FactionCardDesigner::FactionColor(card.faction);
    }
    if (timerRing) timerRing->fillAmount = 1;
    if (timerTxt) timerTxt->gameObject().SetActive(false);
    assignedID = card.cardID;
    if (nameText1) nameText1->SetPlainText(card.cardName);
    if (ruleText1) ruleText1->SetPlainText(card.rule);
    // A value of -1 means no peek is running. Update uses the rule panel and its group unchecked
    // during a peek, so one starts only when both exist.
    peekFrom_ = ruleGameObj && ruleGroup ? kyx::Time::time() : -1;
}

void FactionBubble::Hide(const std::string& cardID) {
    // A late hide for an earlier card must not fade out the card that has since replaced it.
    if (cardID != assignedID || !group) return;
    kyx::Tweens::Fade(group, 0, animationTime);
}

void FactionBubble::RequestHide(const std::string& cardID, const std::string& owner) {
    MatchHub* hub = MatchHub::Get();
    if (!hub) return;
    // Only sends the action through the hub; the bubble itself is not faded here.
    hub->SendAction(MoveWire::HideFactionBubble(hub->LocalPlayerName(), cardID, owner));
}

void FactionBubble::ToggleRule() {
    if (!ruleGameObj || !ruleGroup) return;
    // Update writes the alpha on each frame of a running peek, which would override the fade
    // started below.
    peekFrom_ = -1;  // the player's click takes over from the peek
    const bool in = ruleGroup->alpha == 1;
    kyx::Tweens::Fade(ruleGroup, in ? 0.f : 1.f, animationTime);
    ruleGameObj->SetActive(!ruleGameObj->activeSelf());
}

float FactionBubble::Alpha() const {
    return group ? group->alpha : 0;
}

bool FactionBubble::RuleShown() const {
    // Both tests are needed: in the last second of a peek the panel is still active but its alpha
    // is 0.
    return ruleGameObj && ruleGameObj->activeSelf() && ruleGroup && ruleGroup->alpha > 0;
}

// While the bubble clock counts, its seconds and ring; once run out, "0", an empty ring and no
// seconds. A clock stopped early leaves them (the bubble is hidden then).
void FactionBubble::ShowClock() {
    const LocalTimerManager* timers = LocalTimerManager::instance;
    if (!timers || !timerRing || !timerTxt) return;
    if (timers->bubbleStatus == BubbleTimerStatus::Counting) {
        // Remembers that a count was seen, so the ending below runs once per count. Otherwise a
        // lingering Finished status would keep emptying the ring that ShowAssignCard had refilled.
        clockShown_ = true;
        if (!timerTxt->gameObject().activeSelf()) timerTxt->gameObject().SetActive(true);
        if (timerTxt->text != timers->bubbleFace.label) timerTxt->SetPlainText(timers->bubbleFace.label);
        timerRing->fillAmount = std::clamp(timers->bubbleFace.fill, 0.f, 1.f);
        return;
    }
    if (!clockShown_) return;
    clockShown_ = false;
    if (timers->bubbleStatus != BubbleTimerStatus::Finished) return;
    timerTxt->SetPlainText("0");
    timerTxt->gameObject().SetActive(false);
    timerRing->fillAmount = 0;
}

const std::string& FactionBubble::TimerText() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return timerTxt && timerTxt->gameObject().activeSelf() ? timerTxt->text : none;
}

float FactionBubble::TimerFill() const {
    return timerRing ? timerRing->fillAmount : 0;
}

void FactionBubble::Place() {
    kyx::Camera* camera = kyx::Camera::main();
    kyx::Canvas* canvas = rectTransform ? rectTransform->canvas() : nullptr;
    if (!camera || !canvas) return;
    const bool own = bubbleSide == Side::Left;
    const kyx::Vector2 corner = canvas->ScreenToCanvas(
        camera->WorldToScreenPoint({own ? -kStripEndWorldX : kStripEndWorldX, kStripTopWorldY, 0}));
    // Screen y runs down and canvas y runs up, so the top right screen point gives the canvas's
    // full extent.
    const kyx::Vector2 far = canvas->ScreenToCanvas(
        {static_cast<float>(kyx::Screen::width()), 0});  // the canvas's width and height
    // x is the left edge for the own side and the right edge for the other, so the limits differ
    // by the bubble's width. With a canvas 1000 wide, a clearance of 10 and a width of 200, they
    // would be 10 to 790 and 210 to 990. The inner std::max keeps the upper limit from dropping
    // below the lower on a narrow canvas, where std::clamp would be undefined.
    const float x =
        own ? std::clamp(corner.x, kSideClear, std::max(kSideClear, far.x - kSideClear - kSize.x))
            : std::clamp(corner.x, kSideClear + kSize.x, std::max(kSideClear + kSize.x, far.x - kSideClear));
    // y is the top edge, so the lower limit of kSize.y keeps the bottom edge on the canvas.
    const float y = std::clamp(corner.y, kSize.y, std::max(kSize.y, far.y - kTopClear));
    rectTransform->anchoredPosition = {x, y};
}

void FactionBubble::LateUpdate() {
    // The board's place on screen changes with the window's shape and the zoom.
    if (group && group->alpha > 0) Place();
}

void FactionBubble::Update() {
    // Faded out, it leaves the pointer to what lies under it.
    if (group) group->blocksRaycasts = group->alpha > 0.5f;
    ShowClock();
    if (peekFrom_ < 0) return;
    // Counted from the end of the bubble's own fade, so t is negative while that still runs. At t
    // = 0.5 the rule is at half alpha, from 1 to 5 it is full, at 5.5 it is back at half, and from
    // 7 the panel is switched off.
    const double t = kyx::Time::time() - peekFrom_ - animationTime;
    if (t < 0) return;
    if (t < kPeekIn) {
        if (!ruleGameObj->activeSelf()) ruleGameObj->SetActive(true);
        ruleGroup->alpha = static_cast<float>(t / kPeekIn);
    } else if (t < kPeekIn + kPeekHold) {
        ruleGroup->alpha = 1;
    } else if (t < kPeekIn + kPeekHold + kPeekOut) {
        ruleGroup->alpha = static_cast<float>(1 - (t - kPeekIn - kPeekHold) / kPeekOut);
    } else if (t < kPeekIn + kPeekHold + kPeekOut + kPeekRest) {
        ruleGroup->alpha = 0;
    } else {
        ruleGameObj->SetActive(false);
        peekFrom_ = -1;
    }
}
