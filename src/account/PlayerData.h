#pragma once
// The player-data hub: everything the client knows about the logged-in player and the match at
// hand, the game catalogue and its lookups, and the automatic login at start-up.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/account/AccountRecords.h"
#include "src/account/FactionCatalogue.h"
#include "src/account/MatchType.h"
#include "src/services/CommunityRecords.h"
#include "src/match/CommunityCardValues.h"
#include "src/match/MatchHub.h"
#include "src/match/ServerEchoes.h"

namespace kyx {

class CredentialStore;
class LevelingSystem;
struct Sprite;
struct CommunityDeckOverride;
struct FactionDeckOverride;

class PlayerData : public Singleton<PlayerData>, public ::MatchHub {
  public:
    // ---- Static settings
    static inline std::string platformName;
    static inline std::vector<std::string> testServerUsers;
    static inline std::vector<std::string> testObjectsUsers;
    // A development build enables the platform override and the debug-tools accounts.
    static bool developmentBuild;
    // Where the catalogue files are read from when a hub is created.
    static std::string dataFolder;

    struct IconEntry {
        std::string iconName;
        int iconIndex = 0;
    };

    PlayerData() { tutorialNumber = -1; }

    // ---- Fields
    int tutorialNumber = -1;
    // The backend's progress: a lesson is passed once the next lesson lies beyond it.
    bool LessonPassed(int lesson) const { return localPlayer.next_tutorial > lesson; }
    bool guestAccount = false;
    bool hasLoadedFriendList = false;
    bool hasLoadedFriendRequests = false;
    bool hasLoadedStats = false;
    bool hasLoadedDecks = false;
    bool hasCompletedBasicTutorial = false;
    bool hasCompletedAdvancedTutorial = false;
    bool goBackToMenuAfterTutorial = false;
    bool isGettingDecks = false;
    std::vector<IconEntry> iconParser;
    std::vector<Friend> friendList;
    std::vector<std::string> turnActions;
    int difScorePreFaction = 0;
    std::vector<factionPlay> factionPlays;
    std::optional<factionPlay> currentFactionPlay;
    std::vector<CommunityCardValues> communityCards;
    FactionArrays factions;
    std::vector<std::string> communityDeck;
    MatchType currentMatch;
    KyxPlayer localPlayer;
    bool isHost = false;
    // The automated test mode: a lost connection goes back at once, the first player is drawn at random.
    bool automatedTestMode = false;
    bool isWaitingForPlayer = false;
    KyxPlayer oponentPlayer;
    std::vector<KyxDeck> KyxDecks;
    std::vector<std::string> unlockedCards;
    std::vector<ProfileBackground> profileBackgrounds;
    KyxDeck selectedDeck;
    // While a record is replayed: the recorded local player's faction, which the match shows as
    // its own side's (the record store sets it with the recorded player).
    std::optional<Factions> recordedLocalFaction;
    std::array<Color, 4> factionColors{Color(0.25f, 0.55f, 0.95f), Color(0.9f, 0.3f, 0.25f),
                                       Color(0.55f, 0.35f, 0.8f), Color(0.95f, 0.8f, 0.3f)};
    int roundSelected = 8;
    Stats stats;
    LevelingSystem* levelSystem = nullptr;
    std::vector<PendingPack> pendingPacks;
    std::string forcePlatform;
    bool debugMode = false;
    // The computer's faction deck outside the lessons, from the catalogue data.
    std::vector<std::string> machineDeck;

    // Own move strings sent and not yet echoed back (the waiting-for-server state of the match).
    ServerEchoes serverEchoes;

    // ---- What the match reads of the hub
    const std::string& LocalPlayerName() const override { return localPlayer.playerName; }
    const std::string& OpponentName() const override { return oponentPlayer.playerName; }
    bool OpponentIsAI() const override;
    bool IsHost() const override { return isHost; }
    bool AutomatedTestMode() const override { return automatedTestMode; }
    int LocalPlayerLevel() const override { return localPlayer.level; }
    bool ReplayingRecord() const override { return OnRecordMatch(); }
    TypeOfMatch CurrentMatchType() const override;
    int LessonNumber() const override { return tutorialNumber; }
    std::vector<CommunityCardValues>& CommunityCards() override { return communityCards; }
    const std::vector<std::string>& CommunityDeck() const override { return communityDeck; }
    ServerEchoes& Echoes() override { return serverEchoes; }
    bool IsWaitingForPlayer() const override { return isWaitingForPlayer; }
    void SetWaitingForPlayer(bool waiting) override { isWaitingForPlayer = waiting; }
    void SendAction(const std::string& wire) override;
    std::vector<const FactionCardData*> FactionCatalogue(Factions faction) const override {
        return CardsOf(faction);
    }
    const std::vector<std::string>& LocalFactionDeck() const override { return localPlayer.cards; }
    const std::vector<std::string>& OpponentFactionDeck() const override { return oponentPlayer.cards; }
    Factions LocalDeckFaction() const override;
    void SetRoundFactionCard(const std::string& cardID, int score1, int score2) override;
    void SetFactionCardScore(int score1, int score2) override;
    // The server link's "send action"; set by the link when it starts.
    std::function<void(const std::string&)> actionSender;

    // ---- Life
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    // After a lost connection: the login of the start-up again, kept trying while the server does
    // not answer.
    void LogInAgain();
    // The saved password is read from here; by default the owner-only store of the config folder.
    void SetCredentialStore(std::shared_ptr<CredentialStore> store) { credentials_ = std::move(store); }

    // ---- Catalogue and lookups
    std::vector<const FactionCardData*> veravudareCards() const { return CardsOf(Factions::alphaguard); }
    std::vector<const FactionCardData*> razorcorpCards() const { return CardsOf(Factions::razorcorp); }
    std::vector<const FactionCardData*> shadowcellCards() const { return CardsOf(Factions::shadowcell); }
    std::vector<const FactionCardData*> dawnlightCards() const { return CardsOf(Factions::dawnlight); }
    const FactionCardData* GetFactionCardFromID(std::string_view id) const;
    std::vector<const FactionCardData*> GetAllFactionCards(const std::vector<Rarities>& rarities,
                                                           const std::vector<Factions>& factionList) const;
    // The first card of ids that only the computer or a lesson plays; empty when there is none.
    std::string FirstCardNotForPlayers(const std::vector<std::string>& ids) const;
    CommunityCardValues* GetCommunityCardValuesFromID(std::string_view id);
    CommunityCardSkin GetCommunitySkin(std::string_view skinCode) const;
    // The code of the skin equipped for each catalogue community card, in catalogue order ("" for a
    // card with none): what the room and a friend's match are told.
    std::vector<std::string> EquippedCommunitySkins() const;
    // The art of a community skin: its asset name in the community bundle (empty when the code
    // names no skin), and the sprite loaded from the bundle (null when it is not there).
    std::string CommunitySpriteName(std::string_view skinCode) const;
    std::shared_ptr<Sprite> GetCommunitySprite(std::string_view skinCode) const;
    // The colour's art prefix followed by the name without its blanks, and that picture of the
    // community bundle (null when it is not there).
    static std::string CommunityArtName(CardColors color, std::string_view name);
    static std::shared_ptr<Sprite> CommunityArt(const std::string& artName);
    std::shared_ptr<Sprite> GetAvatarSprite(int index) const;
    static std::string GetRankString(int rating);
    static std::string MmrIconName(int rating);
    static std::shared_ptr<Sprite> GetMmrIcon(int rating);
    Factions GetLocalPlayerFaction() const { return FactionOfDeck(localPlayer); }
    Factions GetOpponentPlayerFaction() const { return FactionOfDeck(oponentPlayer); }
    const CommunityDeckOverride* GetCommunityDeckOverride(std::string_view caller = {}) const;
    const FactionDeckOverride* GetFactionDeckOverride(int player, std::string_view caller = {}) const;
    static bool IsTestServerAccount(std::string_view userName);
    static bool IsTestObjectAccount(std::string_view userName);
    static std::string Platform();
    static bool Mobile();
    static bool PC() { return !Mobile(); }
    static bool musicMute();
    static bool sfxMute();
    bool DebugMode() const { return debugMode; }
    // Development builds only: debug mode on, and a new object for the debug panel (else null).
    GameObject* EnableDebugMode();
    static bool OnRecordMatch();
    std::vector<std::string>& CommunityDeck() { return communityDeck; }

    // The start-up check of the faction arrays; each finding is logged as an error.
    static void CheckFactionCatalogue(const FactionArrays& arrays);

    // ---- Player state
    void selectDeck(int deckIndex);  // the deck is remembered for the next start ("ChosenDeck")
    // The deck chosen last (on this machine), else the first; nothing while no deck is loaded.
    void SelectRememberedDeck();
    void UpdatePlayerCurrencyAndXP(std::string_view element, int amount);
    void UpdateDynamicsTxt();
    // The local player's credits, DNA and packs as the server counts them after a change it made
    // (a record with "common_currency", "premium_currency" and "packages"), the counters
    // refreshed; false, and nothing changed, when the record does not carry all three as counts.
    bool AdoptServerBalance(const nlohmann::ordered_json& record);
    void DeleteDeckConfirmation(int deckID, GameObject* deckButton);

  private:
    std::vector<const FactionCardData*> CardsOf(Factions faction) const;
    static Factions FactionOfDeck(const KyxPlayer& player);
    Sequence AutomaticLogin(bool keepTrying);
    void DeleteDeck(int deckID);

    std::shared_ptr<CredentialStore> credentials_;
    bool startedUp_ = false;
};

}  // namespace kyx
