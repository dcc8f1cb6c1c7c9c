#pragma once
// The match screen's heads-up display: the top bar (round, names, scores, whose turn), the round
// marks and indicators, the turn banner, the action line and the movement markers, the pile
// counts, the selection dimmer, the waiting panel, the lesson pointers and sprites, the faction
// colours, the local message, the end panel with the result report, and the notice panel of a
// match that cannot be played.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/match/MatchTypes.h"

namespace kyx {
class CanvasGroup;
class Image;
class ParticleSystem;
class ShapeRenderer;
class Text;
}  // namespace kyx

class NextMovement;

class UIManager : public kyx::Component {
  public:
    static inline UIManager* instance = nullptr;
    static constexpr int kRounds = 8;
    // Builds the canvas and its parts; the end and notice panels start hidden.
    static UIManager* Create(const std::string& localName, const std::string& opponentName);

    // ---- Banner
    int yourTurnAnimationFrames = 3;  // fixed ticks per banner step
    int yourTurnCounter = 0;
    bool enableYourTurnSprite = false;
    int bannerFrame = 0;  // 0..5
    // The banner with a caption, from frame 0; the your-turn and opponent-turn captions step the
    // round indicators.
    void YourTurnSprt(const std::string& caption);
    bool CaptionShown() const;
    float CaptionFontSize() const;
    // The frame that a counter value shows (-1: no change at that count), and whether it is the
    // last: the banner's schedule.
    static int BannerFrameAt(int counter, int framesPerStep);

    // ---- The your-turn particles: sparks over the local hand while it is the local turn.
    kyx::ParticleSystem* yourTurnParticles = nullptr;
    kyx::Vector3 yourTurnParticlesPosition{0, 0, 0};
    void StartTurnParticles();
    void StopTurnParticles();
    bool TurnParticlesPlaying() const;

    // ---- Rounds, scores, piles
    void UpdateRoundUI(int round);
    void UpdateScoreUI(int local, int opponent);
    void UpdateDiscardCounts();
    void UpdateAfterlifeCount();
    int selfRoundStep = 0, oppRoundStep = 0;  // round indicators' waypoints
    // The first count rounds show as playable; the later ones carry the not-played mark (a
    // lesson's limit, a replay's last recorded round).
    void ShowPlayableRounds(int count);
    void MoveRoundIndicatorsToGameEnd();

    // ---- Action line and movement markers
    void UpdateActionText(const std::string& text, kyx::Color color = kyx::Color::White());
    // What the card in play waits for (a pick's text); the line shows it while no marker counts
    // moves.
    void SetHint(const std::string& text);
    void CreateNextMovementUI(CardColors color, int count);
    void AlignNextMovementUI();
    void RemoveLastMovementUI();
    void RemoveAllMovementUI();
    void ChangeRemainingMovements(int value);
    const std::vector<NextMovement*>& Markers() const { return nextMovesItemArray_; }

    // ---- Dimmer, sprites, lesson pointers, colours
    bool selectingCardBackground = false;
    float DimmerAlpha() const;
    float WaitingPanelAlpha() const;
    void SetSpriteEnabled(const std::string& name, bool enabled);
    // "afterlife", "discard", "score1", "score2"; false for any other name (logged).
    bool SetHighlight(const std::string& name, bool active);
    bool HighlightShown(const std::string& name) const;
    void DisableNonTutorialUI();
    // Both factions' colours: the local deck's and the opponent's (0..3); the round-effect viewers
    // take their owners' names in them.
    void ColorizeUI(int opponentFaction);
    // The local side's pieces in its faction's colour: the score, the discard and faction-deck
    // counters, the round indicator and the time bank's bar.
    static constexpr const char* kLocalSidePieces[] = {"P1Score", "DiscardOwn", "FactionDeckOwn",
                                                       "SelfRoundInd", "SelfBankBar"};
    // Both round-effect viewers closed: the panels that open over them call it first.
    void CloseRoundEffectsViewers();

    // ---- The stand-in parts kept: whose turn, the local message, the end and notice panels
    // 1: the local player's turn, 2: the opponent's, else nobody's yet.
    void SetTurn(int turn);
    void ShowLocalMessage(const std::string& text);
    // An in-match message from the opponent, under its name.
    void ShowOpponentMessage(const std::string& text);
    // Closes the match on the HUD: the waiting flags off, the result shown; the host reports the
    // result once. Later turns and banners show nothing.
    void EndGame(GameResults result);
    void ShowNotice(const std::string& text);
    static void BackToMenu();

    bool NoticeShown() const;
    // The score line as read: local name, scores, opponent's name (names whole).
    const std::string& ScoreText() const { return scoreLine_; }
    std::vector<const kyx::Text*> TopBarTexts() const {
        return {round_, localNameText_, score_, opponentNameText_, turn_};
    }
    const std::string& RoundText() const;
    const std::string& TurnText() const;
    // The banner's caption as last assigned (shown only mid-banner), empty once the match is over.
    const std::string& BannerText() const;
    const std::string& ActionText() const;
    // The front marker's count ("+2"), empty without one.
    std::string MovementsText() const;
    const std::string& MessageText() const;
    const std::string& NoticeText() const;
    const std::string& DiscardText(bool own) const;
    const std::string& AfterlifeText() const;
    kyx::Color RoundTextColor(int index) const;
    bool RoundMarked(int index) const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct AnimatedSprite {
        std::string name;
        kyx::Image* rend = nullptr;
        bool activated = false;
    };
    struct Highlight {
        const char* name;
        kyx::GameObject* effect;
    };
    // With one faction on both sides the colour no longer tells the sides apart: the local
    // side's pieces get a light rim, the faction colours stay as they are.
    void MarkLocalSide(bool sameFaction);
    void BannerTick();
    void ShowBannerFrame(int frame);

    std::string localName_, opponentName_;
    kyx::Text *score_ = nullptr, *localNameText_ = nullptr, *opponentNameText_ = nullptr;
    kyx::Text *p1Score_ = nullptr, *p2Score_ = nullptr;
    std::string scoreLine_;
    kyx::Text *round_ = nullptr, *turn_ = nullptr;
    std::array<kyx::Text*, kRounds> roundTexts_{};
    kyx::Image *selfRoundInd_ = nullptr, *oppRoundInd_ = nullptr;
    kyx::Image* yourTurnImg_ = nullptr;
    kyx::Text* yourTurnText_ = nullptr;
    kyx::Text* txtAction_ = nullptr;
    kyx::GameObject* nextMoves_ = nullptr;
    std::vector<NextMovement*> nextMovesItemArray_;
    kyx::Image *discardBubbleOwn_ = nullptr, *discardBubbleOpp_ = nullptr;
    kyx::Text *discardCountOwn_ = nullptr, *discardCountOpp_ = nullptr, *afterlifeCount_ = nullptr;
    kyx::ShapeRenderer* dimmer_ = nullptr;
    kyx::CanvasGroup* waitingForOpponent_ = nullptr;
    std::vector<AnimatedSprite> animatedSprites_;
    std::vector<Highlight> highlights_;
    kyx::Text* message_ = nullptr;
    std::string hint_, pointed_;
    double messageUntil_ = 0;
    kyx::Text* notice_ = nullptr;
    kyx::GameObject* noticePanel_ = nullptr;
    bool over_ = false, endOnce_ = false;
    bool recordedRoundsMarked_ = false;
    int shownTurn_ = 0, shownDiscardOwn_ = -1, shownDiscardOpp_ = -1, shownAfterlife_ = -1;
};

// "Victory", "Defeat", "Draw", and the time and surrender forms.
const char* ResultTitle(GameResults result);
// The caption's font size by its length in UTF-16 units; 0 keeps the size it has.
float BannerCaptionSize(const std::string& caption);
// The marker heights for a queue of count markers; empty from four markers on (left as they are).
std::vector<float> MarkerHeights(size_t count);
