/*
 * Writes the wire strings for kill and revive requests and rebuilds the actions from such strings
 * through the Build functions listed in kMoveTypes. Both actions follow one scheme: Begin looks
 * the card up, records the move and prepares the display, then Step compares the remaining ticks
 * with fixed marks. The count falls, so larger marks run first, and nearly all marks are tested
 * for equality, so a skipped tick value would drop its effect. A kill passes each tick to ModeStep
 * for the mode's own animation before it handles the marks shared by all modes.
 */
#include "src/actions/KillReviveActions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveType.h"
#include "src/actions/MoveEncoders.h"
#include "src/actions/TurnActionHooks.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"

using namespace BoardActions;
using kyx::Vector3;
using Particle = BoardActionHooks::Particle;
using Sound = BoardActionHooks::Sound;

// ---- CardKillRequest

CardKillRequest::CardKillRequest(std::string id, KillMode mode) : cardToKill(std::move(id)), killMode(mode) {}

std::string CardKillRequest::BuildWireString() {
    return MoveWire::CardKill(HubLocalName(), cardToKill, origin, originREList, killMode);
}

// ---- CardKillAction

int CardKillAction::StartTicks(KillMode mode) {
    // The start has to lie above the highest mark ModeStep tests for the mode, or that mark is not
    // reached: Azrael starts at 135 for a hammer shown at 105, Chained at 275 for chains cast at
    // 230. Cobalt and Normal share the default 120, with first marks at 87 and 90.
    switch (mode) {
        case KillMode::DarkScar:
            return 87;
        case KillMode::Azrael:
            return 135;
        case KillMode::Chained:
            return 275;
        default:
            return 120;
    }
}

CardKillAction::CardKillAction(std::string id, int mode, int lec)
    : cardToKill_string(std::move(id)),
      killMode(mode >= 0 && mode <= 4 ? static_cast<KillMode>(mode) : KillMode::Normal),
      lecPosition(lec) {
    // Uses the checked member instead of the raw number, so a mode of 9 gets Normal's 120 ticks
    // along with Normal's animation.
    processTicks = StartTicks(killMode);
}

// Redraws until the point differs from the previous one by more than 1.7 in both x and y. With
// scale 1 and a previous point of (0, 0), (2, -2.5) is kept, while (2.5, 1) is drawn again because
// of its y. At scale 0.2 the range is -0.6 to 0.6, no two points are far enough apart, and the
// loop ends after 17 draws, the first and 16 repeats.
Vector3 CardKillAction::DrawImpactPoint(kyx::RandomSource& random, Vector3 scale, float z, Vector3 previous) {
    Vector3 point;
    for (int attempt = 0; attempt <= kMaxImpactRedraws; ++attempt) {
        // Braces evaluate from left to right, so x is taken from the random source before y;
        // swapping them changes the points a given sequence yields.
        point = {random.Range(-3 * scale.x, 3 * scale.x), random.Range(-3 * scale.y, 3 * scale.y), z};
        if (std::abs(point.x - previous.x) > 1.7f && std::abs(point.y - previous.y) > 1.7f) break;
    }
    return point;
}

bool CardKillAction::Begin() {
    cardAffected = cardToKill = BoardCard(cardToKill_string);
    // When the lookup yields no card, Begin ends before the background, the record or a card's
    // size is touched.
    if (!cardToKill) return false;
    if (killMode == KillMode::Chained) {
        SetSelectingBackground(false);
        cardToKill->SetDisplSize(DisplaySize::downAnim);
    } else {
        SetSelectingBackground(true);
        cardToKill->SetDisplSize(DisplaySize::big);
    }
    if (TestMode() && LocalTurn()) {
        Hooks().NoteTestTurnAction("KILL: " + cardToKill->properties.cardName);
        Hooks().SetDarkOverlayEmpty();
    }
    BoardRecord record;
    record.kind = BoardRecord::Kind::CommKill;
    record.cardID = cardToKill_string;
    record.killMode = static_cast<int>(killMode);
    record.lecPosition = lecPosition;
    Record(record);
    // BuildKill passes -1, so a kill built from the wire shows no row particles. Step stops them
    // at tick 0 under the same condition; the two tests have to stay alike or the particles keep
    // running.
    if (HubReplaying() && lecPosition != -1) CardHooks::Get().ShowRowTriggerParticles(lecPosition);
    return true;
}

// Stores the point for the next draw and sets drewImpact_, which keeps Step from clearing the
// point at the end of this tick.
void CardKillAction::Shoot() {
    Vector3 at = cardToKill->transform().position();
    lastRandomPos =
        DrawImpactPoint(MatchRandom(), cardToKill->transform().localScale, at.z - 1, lastRandomPos);
    drewImpact_ = true;
}

// The board kills the card first; the round-effect cards and the score follow, so both work on the
// state after the kill.
void CardKillAction::KillVictim(bool hide) {
    CardManager* board = CardManager::instance;
    if (hide) cardToKill->MakeVisible(false);
    if (board) board->KillCard(cardToKill);
    // The round-effect cards that collect the dead learn of it, on both tables: a card that reacts
    // on its owner's client only would leave the table there and stay on the other.
    if (RoundEffectManager* table = RoundEffectManager::instance)
        for (auto* row : {&table->roundEffects1, &table->roundEffects2})
            for (FactionCard* card : *row) card->OnCommunityCardKilled(*cardToKill);
    RefreshScore();
    cardToKill->cardParticleState = CardParticleState::none;
    // The selection must not keep pointing at a card that has just been killed.
    if (board && board->selectedCard == cardToKill) board->selectedCard = nullptr;
}

// Both chains share source and target and differ in curve and increment. Three random numbers are
// taken for either value of Turn(), two for the first chain and one for the second, so the draw
// count does not depend on whose turn it is.
void CardKillAction::CastChains() {
    kyx::RandomSource& random = MatchRandom();
    bool local = Turn() == 1;
    BoardActionHooks::Chain one, two;
    one.source = two.source = Hooks().FactionBubblePosition() + Vector3{local ? 10.f : -10.f, -7, 0};
    one.target = two.target = cardToKill->transform().position();
    one.increment = {0, random.Range(0.5f, 1.5f), random.Range(0.5f, 1.f)};
    two.curvesLeft = false;
    two.increment = {0, local ? random.Range(0.2f, 0.7f) : random.Range(0.5f, 1.5f), 0.1f};
    Hooks().CastChains(one, two);
}

void CardKillAction::ModeStep(int t) {
    Vector3 at = cardToKill->transform().position();
    switch (killMode) {
        case KillMode::Cobalt:
            // Fires on the multiples of 3 from 87 down to 12, which makes 26 shots.
            if (t >= 12 && t <= 87 && t % 3 == 0) {
                Shoot();
                Hooks().CastParticle(Particle::Minigun, lastRandomPos);
                Hooks().PlaySound(Sound::Minigun);
                Hooks().CameraShake(3, 0.4f);
            } else if (t == 10) {
                Dust(cardToKill);
            } else if (t == 4) {
                Hooks().RemoveBulletHoles();
                KillVictim(true);
            }
            return;
        case KillMode::DarkScar:
            // A point is drawn on every tick of this mode, although blasts are cast at just 42, 34
            // and 26. A blast is therefore measured against the point of the tick before, not
            // against the previous blast.
            Shoot();
            if (t == 42 || t == 34 || t == 26) {
                Hooks().CastParticle(Particle::Blaster, lastRandomPos);
                Hooks().PlaySound(Sound::Blaster);
                Hooks().CameraShake(5, 1);
            } else if (t == 11) {
                Dust(cardToKill);
            } else if (t == 5) {
                Hooks().RemoveBulletHoles();
                KillVictim(true);
            }
            return;
        case KillMode::Azrael:
            // The hammer is shown 15 ticks before its strike at 90 and stays until 10; the victim
            // is killed 6 ticks after that.
            if (t == 105) {
                Hooks().ShowHammer(true, {-0.019f, -9.2f, -73.22f});
            } else if (t == 90) {
                Hooks().CastParticle(Particle::Hammer, at + Vector3{0, 0, -1});
                Hooks().PlaySound(Sound::Hammer);
                Hooks().CameraShake(7, 0.5f);
            } else if (t == 10) {
                Hooks().ShowHammer(false, {-0.019f, -9.2f, -73.22f});
                Dust(cardToKill);
            } else if (t == 4) {
                KillVictim(true);
            }
            return;
        case KillMode::Chained:
            if (t == 230) {
                CastChains();
            } else if (t == 210) {
                Hooks().CastParticle(Particle::ChainsCube, at);
            } else if (t == 75) {
                Hooks().DeleteChains();
                cardToKill->MakeVisible(false);
            } else if (t == 5) {
                // Passes false because mark 75 already made the victim invisible.
                KillVictim(false);
            }
            return;
        case KillMode::Normal:
            if (t == 90)
                Hooks().CastParticle(Particle::Slash, at + Vector3{0, 0, -5});
            else if (t == 10)
                Dust(cardToKill);
            else if (t == 4)
                KillVictim(true);
            return;
    }
}

bool CardKillAction::Step(int t) {
    drewImpact_ = false;
    ModeStep(t);
    // A tick without a shot forgets the last point. Cobalt fires on every third tick, so its shots
    // are measured from zero, whereas DarkScar draws on each tick and keeps its chain of points.
    if (!drewImpact_) lastRandomPos = {};
    CardManager* board = CardManager::instance;
    if (t == 5 && board) {
        board->RemoveCardFromAllLists(cardToKill);
    } else if (t == 0) {
        SetSelectingBackground(false);
        if (GameManager* gm = GameManager::instance)
            for (CommunityCard* card : gm->possiblePicks) {
                card->possibleSelect = false;
                card->SetDisplSize(DisplaySize::normal);
            }
        // Undoes the hiding done by the mode's marks; without it the card would stay invisible
        // after the kill.
        cardToKill->MakeVisible(true);
        if (HubReplaying() && lecPosition != -1) CardHooks::Get().StopRowTriggerParticles(lecPosition);
    } else if (t <= -1) {
        // Tick 0 still does the cleanup above, so the action leaves on the tick after it.
        return Leave();
    }
    return false;
}

// ---- CardReviveRequest

CardReviveRequest::CardReviveRequest(CommunityCard* card, int row)
    : cardToRevive(card), rowToAddCard(std::clamp(row, 0, 7)) {}

// The row goes out as the named player sees it, and BuildRevive mirrors it on a client where the
// move is not its own. A request without a card is still sent, with "null" as its id.
std::string CardReviveRequest::BuildWireString() {
    // On the computer's turn its own revives go out under its name, so the row is read as its.
    bool computersMove = HubOpponentIsAI() && Turn() == 2 && origin != ActionOrigins::roundEffect;
    if (TestMode() && cardToRevive)
        Hooks().NoteTestTurnAction("REVIVE: " + cardToRevive->properties.cardName);
    return MoveWire::CardRevive(computersMove ? HubOpponentName() : HubLocalName(),
                                cardToRevive ? cardToRevive->cardID : "null", rowToAddCard, origin,
                                originREList);
}

// ---- CardReviveAction

CardReviveAction::CardReviveAction(std::string id, int row) : position(row), cardID(std::move(id)) {
    // Has to exceed Step's first mark, 145, or the card would not be put into its row.
    processTicks = 147;
    playerControlled = false;
}

bool CardReviveAction::Begin() {
    if (Turn() == 1) TurnActionHooks::Get().UpdateAchievement("Use any afterlife card", 1);
    CardManager* board = CardManager::instance;
    if (board) board->DisableAllCardParticles();
    cardToRevive = AfterlifeCard(cardID);
    if (!cardToRevive) return false;
    if (origin == ActionOrigins::gameManager) board->cardToHandle = cardToRevive;
    // Hidden here so that the move into the row at 145 is not seen; mark 75 shows the card again.
    cardToRevive->MakeVisible(false);
    Hooks().CastParticle(Particle::Revive, {0, -2.5f, -35});
    if (InGameEvents::instance) InGameEvents::instance->ReviveCard(LocalTurn(), cardToRevive, position);
    BoardRecord record;
    record.kind = BoardRecord::Kind::CommRevive;
    record.cardID = cardID;
    record.position = position;
    Record(record);
    return true;
}

bool CardReviveAction::Step(int t) {
    CardManager* board = CardManager::instance;
    CommunityCard* card = cardToRevive;
    switch (t) {
        case 145:
            if (board) board->ReviveCard(card, position);
            if (position == CardManager::kPlateau) card->castedDustParticles = true;
            card->displayFace = DisplayFace::front;
            card->SetDisplSize(DisplaySize::big);
            card->displayRotation = DisplayRotation::straight;
            return false;
        case 75:
            card->MakeVisible(true);
            card->DisableButton();
            card->cardParticleState = CardParticleState::none;
            return false;
        case 1:
            card->SetDisplSize(DisplaySize::normal);
            RefreshScore();
            card->cardParticleState = CardParticleState::none;
            if (position == 0 || position == 6) card->statusManager.Add<ProtectedStatus>(nullptr);
            if (position == 3) card->statusManager.Add<ActiveDrawIconsStatus>();
            // Comes after the additions for rows 0, 3 and 6 so that the update already includes
            // the new status.
            card->statusManager.UpdateStatus();
            return false;
        default:
            // Positive ticks between the marks just wait; from 0 down the action leaves.
            if (t > 0) return false;
            card->cardParticleState = CardParticleState::none;
            return Leave();
    }
}

// ---- factories

namespace {

ActionPtr BuildKill(MoveReader& r) {
    std::string id = CardId(r, 2);
    auto origin = MoveWire::ParseOrigin(r.Text(3));
    // A kill from a round-effect list always animates as Normal; its mode field is not read.
    int mode = origin == ActionOrigins::faction ? r.Int(5) : 0;
    // The reader is asked once, after the last read, so one test covers all fields. The mode goes
    // on as read, since the constructor turns numbers outside 0 to 4 into Normal.
    return r.ok() ? std::make_shared<CardKillAction>(id, mode, -1) : nullptr;
}

ActionPtr BuildRevive(MoveReader& r) {
    std::string id = CardId(r, 2);
    // Clamped before mirroring, so MirrorRow gets a row from 0 to 7 whatever number the string
    // holds.
    int row = std::clamp(r.Int(3), 0, 7);
    if (!r.own()) row = MoveWire::MirrorRow(row, true);
    return r.ok() ? std::make_shared<CardReviveAction>(id, row) : nullptr;
}

}  // namespace

using T = WireType;

// The records of this family's move types.
constexpr MoveType kMoveTypes[] = {
    {T::CardKillAction,
     "CardKillAction",
     6,
     {MoveEcho::Server, 3, {ToFactionCard(), ToRoundEffect(4)}, MatchStats::CommKills, true},
     BuildKill},
    {T::CardReviveAction,
     "CardReviveAction",
     6,
     {MoveEcho::Server, 4, {ToFactionCard(), ToRoundEffect(5)}, MatchStats::CommRevived, true},
     BuildRevive},
};

// The span views a constant with static storage, so it stays valid for the whole run without a
// copy.
std::span<const MoveType> KillReviveMoveTypes() {
    return kMoveTypes;
}
