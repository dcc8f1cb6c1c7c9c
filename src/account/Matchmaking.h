#pragma once
// From the room request to the match scene: the waiting panel with its clock and the start
// countdown, the host's decks and shuffles, the match against the computer, the change to the
// match scene behind the loading overlay, and the loaded and ready signals of the two clients.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace kyx {

class NetworkManager;
class PlayerData;
struct AsyncOperation;

// The waiting panel: one component on the menu object "Matchmaking UI", whose first child is the
// panel shown while queued.
class MatchmakingUI : public Component {
  public:
    bool lookingForRoom = false;
    bool matchReady = false;
    int timerTicks = 0;
    int timerWhenReady = 0;
    std::string clockText;  // the clock text shown under the panel
    std::string panelText;  // the panel's own text

    void SetLookingForRoom(bool on) { lookingForRoom = on; }
    void MatchFound();
    void FixedUpdate() override;
    // "MM:SS" after this many ticks.
    static std::string ClockOf(int ticks);
    // The panel of the active scene; made (without pictures) when the scene has none, so that a
    // found match always starts.
    static MatchmakingUI& InScene();
};

class Matchmaking : public Component {
  public:
    static inline Matchmaking* instance = nullptr;

    // Adds the component to the link's object and takes over the link's match-start events and
    // the main-menu loader.
    static Matchmaking& Install(NetworkManager& link);

    // The shuffles' source; seeded from the clock (or from fixedSeed when set), the seed logged.
    RandomSource random{RandomSource::SeedFromClock()};
    // A run's fixed shuffle seed (--shuffle-seed, development builds only): the matches this
    // client hosts deal the same decks every run. 0: none.
    static inline uint64_t fixedSeed = 0;
    // The computer's deck outside the lessons.
    static const std::vector<std::string>& MachineDeck();

    void JoinRoom(const std::vector<std::string>& cards, const std::string& roomType);
    // Lesson n against the computer, with the lesson's deck (or the player's own when it has
    // none); false when there is no such lesson.
    bool StartLesson(int lesson);
    // The leave-queue button: ignored once a room is found.
    void CancelMatchMakingButton();
    void StartMatch();
    void StartAIMatch();
    void PlayerHasLoaded();
    void PlayerIsReady(const std::string& cardPositions);
    void ShuffleDeck(std::vector<std::string>& cards);
    // Every catalogue card numberOfCopies times with its copy number appended; a lesson's
    // community override first.
    static std::vector<std::string> BuildCommunityDeck(PlayerData& hub);
    // Repeats the opponent's redraw on the local copy of its deck: the first three cards go to
    // the three positions "p0-p1-p2", in card order. False (deck untouched) on a bad text.
    template <class T>
    static bool ApplyOpponentRedraw(std::vector<T>& deck, const std::string& positions);

    // The match's side of the ready signal: the opponent's redraw repeated on its faction deck
    // (false: positions outside the deck) and the host's start of the shared colour sequence.
    std::function<bool(const std::string& positions)> redrawOpponentDeck;
    std::function<void()> startColorSync;
    // The server's arena index when it came before the match scene's arena chooser; the scene
    // takes it.
    std::optional<int> announcedArena;

    // The link's events of the match start.
    void OnEvent(const std::string& event, const nlohmann::ordered_json& args);

    // From the countdown of a found room until the match scene is up.
    bool StartUnderWay() const;
    // Ends a start under way without a match: the countdown or the scene change stops, the
    // loading overlay closes and a dialog (text key) leads back to the main menu.
    void EndStart(std::string_view dialogKey);

    void Awake() override;
    void OnDestroy() override;

    // The scene loader's hooks: this client has loaded (told to the server unless a record plays),
    // and whether both players have.
    void MarkLocalPlayerLoaded();
    static bool BothPlayersLoaded();

  private:
    static bool ParsePositions(const std::string& text, int out[3]);
    static MatchmakingUI* PanelInScene();
    void EmitPlayerStatus(const char* status);
    void Emit(const std::string& event, const nlohmann::ordered_json& args);
    void ChangeToMatchScene();
    Sequence LoadMatchScene();
    void OnReceivedCards(const nlohmann::ordered_json& args);
    void OnOpponentIsReady(const nlohmann::ordered_json& args);
    void OnAlreadySelectedStartingPlayer(const nlohmann::ordered_json& args);
    void OnGeneratedRandomBoard(const nlohmann::ordered_json& args);
    void OnMatchMakingCanceled();

    NetworkManager* link_ = nullptr;
    bool changingScene_ = false;
};

template <class T>
bool Matchmaking::ApplyOpponentRedraw(std::vector<T>& deck, const std::string& positions) {
    int p[3];
    if (!ParsePositions(positions, p) || deck.size() < 3) return false;
    // Each insertion may land at most one past the end of the deck as it is then.
    for (int i = 0; i < 3; ++i)
        if (static_cast<size_t>(p[i]) > deck.size() - 3 + static_cast<size_t>(i)) return false;
    std::vector<T> first(deck.begin(), deck.begin() + 3);
    deck.erase(deck.begin(), deck.begin() + 3);
    for (int i = 0; i < 3; ++i) deck.insert(deck.begin() + p[i], first[static_cast<size_t>(i)]);
    return true;
}

}  // namespace kyx
