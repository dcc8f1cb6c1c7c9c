/*
 * Draws the match clocks: the round, both players' time banks and the bubble timer, each as a bar
 * with its seconds. Create builds the widgets once on the HUD's root, and Update then copies label
 * and fill from LocalTimerManager each frame. No time is counted here; when there is no timer
 * manager or the clocks are off, the whole strip is hidden.
 */
#include "app/MatchClocks.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/match/LocalTimerManager.h"

namespace kyx {

namespace {

constexpr Color kTrack{0, 0, 0, 0.5f};
constexpr Color kRound{0.95f, 0.95f, 0.98f, 1};

// Falls back to grey without player data or for an index outside the colour list. The negative
// check has to come before the cast to size_t, which would turn -1 into a huge index.
Color FactionColor(int faction) {
    PlayerData* hub = PlayerData::instance;
    if (!hub || faction < 0 || faction >= static_cast<int>(hub->factionColors.size()))
        return {0.6f, 0.6f, 0.6f, 1};
    return hub->factionColors[static_cast<size_t>(faction)];
}

}  // namespace

MatchClocks* MatchClocks::Create(GameObject* hudRoot) {
    auto* clocks = hudRoot->AddComponent<MatchClocks>();
    // The strip is a fully transparent image that serves as the common parent, so one SetActive
    // hides all the clocks.
    clocks->strip_ =
        &UIFactory::CreateImage(hudRoot, "Clocks", {0, 0, 0, 0}, {{0.5f, 1}, {0, -44}, {900, 30}, {0.5f, 1}})
             ->gameObject();
    // Builds a track, a bar over it and the seconds beside it. The seconds stand 28 units beyond
    // the right end if fromRight is set, otherwise beyond the left: SelfBank at -300 with width
    // 200 gets them at -172, OppBank at 172, so both face the centre.
    auto make = [clocks](const std::string& name, float x, float width, bool fromRight) {
        Clock c;
        UIFactory::CreateImage(clocks->strip_, name + "Track", kTrack, {{0.5f, 0.5f}, {x, 0}, {width, 8}});
        c.bar =
            UIFactory::CreateImage(clocks->strip_, name + "Bar", kRound, {{0.5f, 0.5f}, {x, 0}, {width, 8}});
        c.bar->type = ImageType::Filled;
        c.bar->fillOrigin = fromRight;
        c.label = UIFactory::CreateText(
            clocks->strip_, name + "Seconds", "", 18,
            {{0.5f, 0.5f}, {x + (fromRight ? width / 2 + 28 : -width / 2 - 28), 0}, {50, 28}});
        return c;
    };
    clocks->self_ = make("SelfBank", -300, 200, true);
    clocks->round_ = make("RoundClock", 0, 240, false);
    clocks->opponent_ = make("OppBank", 300, 200, false);
    clocks->bubble_ = make("BubbleClock", 0, 120, false);
    // Drops the bubble's bar to 16 below the row. Bars are 8 high, so it spans -20 to -12 and
    // stays clear of the round bar, which ends at -4.
    clocks->bubble_.bar->gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -16};
    clocks->bubble_.label->gameObject().GetComponent<RectTransform>()->anchoredPosition = {-90, -16};
    return clocks;
}

void MatchClocks::Update() {
    LocalTimerManager* timers = LocalTimerManager::instance;
    const bool shown = timers && !LocalTimerManager::ClocksOff();
    if (strip_->activeSelf() != shown) strip_->SetActive(shown);
    // While hidden the labels keep their last texts, so the text getters below can return old
    // values; check Shown first.
    if (!shown) return;
    auto show = [](Clock& c, const ClockFace& face, Color color) {
        c.label->SetPlainText(face.label);
        // Limits the fill to the range 0 to 1: a face of 1.2 draws a full bar, one of -0.1 an
        // empty bar.
        c.bar->fillAmount = face.fill < 0 ? 0 : (face.fill > 1 ? 1 : face.fill);
        c.bar->color = color;
    };
    show(round_, timers->roundFace, kRound);
    show(self_, timers->selfBankFace, FactionColor(timers->selfFaction));
    show(opponent_, timers->oppBankFace, FactionColor(timers->oppFaction));
    // The bubble clock appears only while its timer is counting and is left unwritten otherwise.
    const bool bubble = timers->bubbleStatus == BubbleTimerStatus::Counting;
    bubble_.label->gameObject().SetActive(bubble);
    bubble_.bar->gameObject().SetActive(bubble);
    if (bubble) show(bubble_, timers->bubbleFace, {1, 0.86f, 0.45f, 1});
}

const std::string& MatchClocks::RoundText() const {
    return round_.label->text;
}
const std::string& MatchClocks::SelfBankText() const {
    return self_.label->text;
}
const std::string& MatchClocks::OpponentBankText() const {
    return opponent_.label->text;
}
bool MatchClocks::Shown() const {
    return strip_->activeSelf();
}

}  // namespace kyx
