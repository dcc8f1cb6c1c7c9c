#include "src/presentation/match/MatchClocks.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/match/LocalTimerManager.h"
#include "src/recording/MatchRecorderManager.h"

namespace kyx {

namespace {

constexpr Color kTrack{0, 0, 0, 0.5f};
constexpr Color kRound{0.95f, 0.95f, 0.98f, 1};

Color FactionColor(int faction) {
    PlayerData* hub = PlayerData::instance;
    if (!hub || faction < 0 || faction >= static_cast<int>(hub->factionColors.size()))
        return {0.6f, 0.6f, 0.6f, 1};
    return hub->factionColors[static_cast<size_t>(faction)];
}

// A friend match and a match against the computer run no clocks, so their replays show none.
bool ReplayOfAnUntimedMatch() {
    const MatchRecorderManager* recorder = MatchRecorderManager::INS;
    if (!PlayerData::OnRecordMatch() || !recorder || !recorder->record) return false;
    const TypeOfMatch recorded = recorder->record->matchType;
    return recorded == TypeOfMatch::friendMatch || recorded == TypeOfMatch::AI;
}

}  // namespace

MatchClocks* MatchClocks::Create(GameObject* hudRoot) {
    auto* clocks = hudRoot->AddComponent<MatchClocks>();
    clocks->strip_ = &UIFactory::Stretched(hudRoot, "Clocks")->gameObject();
    // A clock at anchor (canvas corner or edge): its seconds at secondsAt, its bar at barAt, the
    // bar emptying towards its origin side.
    auto make = [clocks](const std::string& name, Vector2 anchor, Vector2 secondsAt, float secondsWidth,
                         float height, Vector2 barAt, float barWidth, bool fromRight) {
        Clock c;
        const Vector2 pivot{anchor.x, 1};
        c.track = UIFactory::CreateImage(clocks->strip_, name + "Track", kTrack,
                                         {anchor, barAt, {barWidth, 8}, pivot});
        c.bar = UIFactory::CreateImage(clocks->strip_, name + "Bar", kRound,
                                       {anchor, barAt, {barWidth, 8}, pivot});
        c.bar->type = ImageType::Filled;
        c.bar->fillOrigin = fromRight;
        c.label = UIFactory::CreateText(clocks->strip_, name + "Seconds", "", height - 4,
                                        {anchor, secondsAt, {secondsWidth, height}, pivot});
        return c;
    };
    // Each clock on one line, its seconds and then its bar. The banks in the margins beside the
    // board, under the opponent menu's button and the options button, above the faction bubble,
    // their bars towards the middle. The turn clock under the phase icons, clear of them.
    constexpr float kSeconds = 44, kBankBar = 92, kHeight = 22, kBarDrop = (kHeight - 8) / 2;
    clocks->self_ = make("SelfBank", {0, 1}, {16, kBankTop}, kSeconds, kHeight,
                         {16 + kSeconds + 4, kBankTop - kBarDrop}, kBankBar, true);
    clocks->opponent_ = make("OppBank", {1, 1}, {-16, kBankTop}, kSeconds, kHeight,
                             {-16 - kSeconds - 4, kBankTop - kBarDrop}, kBankBar, false);
    constexpr float kTurnBar = 200, kTurnLeft = -(kSeconds + 4 + kTurnBar) / 2;
    clocks->round_ = make("RoundClock", {0.5f, 1}, {kTurnLeft + kSeconds / 2, kTurnTop}, kSeconds, kHeight,
                          {kTurnLeft + kSeconds + 4 + kTurnBar / 2, kTurnTop - kBarDrop}, kTurnBar, false);
    return clocks;
}

void MatchClocks::Update() {
    LocalTimerManager* timers = LocalTimerManager::instance;
    const bool shown = timers && !LocalTimerManager::ClocksOff() && !ReplayOfAnUntimedMatch();
    if (strip_->activeSelf() != shown) strip_->SetActive(shown);
    if (!shown) return;
    auto show = [](Clock& c, const ClockFace& face, Color color) {
        c.label->SetPlainText(face.label);
        c.bar->fillAmount = face.fill < 0 ? 0 : (face.fill > 1 ? 1 : face.fill);
        c.bar->color = color;
    };
    show(round_, timers->roundFace, kRound);
    show(self_, timers->selfBankFace, FactionColor(timers->selfFaction));
    show(opponent_, timers->oppBankFace, FactionColor(timers->oppFaction));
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
