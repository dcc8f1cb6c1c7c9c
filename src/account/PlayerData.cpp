/*
 * Keeps the client's hub of player and game data: the card catalogue, the local player with decks
 * and currencies, and the current match. Awake fills the catalogue from the data folder; Start
 * then checks it and launches the automatic login, which waits for the login screen. Card, skin,
 * sprite and deck lookups read that catalogue, so they find nothing before Awake has run. Lesson
 * decks and recorded matches take precedence over the selected deck when the local faction is
 * asked for. Static helpers reach the hub through the singleton instance and cope with its
 * absence.
 */
#include "src/account/PlayerData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

#include <nlohmann/json.hpp>

#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "src/account/CatalogueLoader.h"
#include "src/account/LessonDecks.h"
#include "src/account/LevelingSystem.h"
#include "src/account/LoginScreenController.h"
#include "src/account/PlayerDataLoads.h"
#include "src/match/CommunityCard.h"
#include "src/services/DynamicGetDataToUI.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/content/AssetBundleManager.h"
#include "src/services/LoadingUI.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/settings/SettingsManager.h"

namespace kyx {

namespace {

#if defined(__ANDROID__)
constexpr const char* kPlatformName = "android";
#else
constexpr const char* kPlatformName = "linux";
#endif

// An empty KYX_ASSETS_DIR counts as unset, so the path never becomes a bare "/data". Without the
// variable the folder is relative to the working directory.
std::string DefaultDataFolder() {
    if (const char* dir = std::getenv("KYX_ASSETS_DIR"); dir && *dir) return std::string(dir) + "/data";
    return "assets/data";
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// plain char yields for non-ASCII bytes on some platforms.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct RankTier {
    int atLeast;
    const char* name;
    const char* icon;
};
// Must stay sorted from the highest bound down, since TierOf takes the first row that fits. The
// INT32_MIN row accepts what the others refuse, negative ratings included.
constexpr std::array<RankTier, 7> kRankTiers{{
    {3600, "GrandMaster", "RankIcons/7_grandmaster"},
    {3400, "Master", "RankIcons/6_master"},
    {3200, "Diamond", "RankIcons/5_diamond"},
    {3000, "Platinum", "RankIcons/4_platinum"},
    {2800, "Gold", "RankIcons/3_gold"},
    {2600, "Silver", "RankIcons/2_silver"},
    {INT32_MIN, "Bronze", "RankIcons/1_bronze"},
}};

// Bounds are inclusive: 2800 is Gold, while 2799 fails that row and lands on Silver. The last
// return only satisfies the compiler's need for a value, as the Bronze row matches any int.
const RankTier& TierOf(int rating) {
    for (auto& tier : kRankTiers)
        if (rating >= tier.atLeast) return tier;
    return kRankTiers.back();
}

}  // namespace

bool PlayerData::developmentBuild =
#if defined(KYX_DEVELOPMENT_BUILD)
    true;
#else
    false;
#endif
// Read from the environment once, during static initialisation; a later change of the variable has
// no effect on it.
std::string PlayerData::dataFolder = DefaultDataFolder();

// ---------------------------------------------------------------- life

void PlayerData::OnDestroy() {}

bool PlayerData::OpponentIsAI() const {
    return currentMatch.type == TypeOfMatch::AI;
}
TypeOfMatch PlayerData::CurrentMatchType() const {
    return currentMatch.type;
}

// Moves leave through the actionSender callback, so the hub does not depend on the link's type.
// Without a sender the move is logged and dropped, not queued.
void PlayerData::SendAction(const std::string& wire) {
    if (actionSender)
        actionSender(wire);
    else
        Debug::LogError("No server link to send a move through: " + wire);
}

// The platform name is static and is set before the singleton test, so a later copy merely writes
// the same value again. Everything after the test belongs to the first hub alone.
void PlayerData::Awake() {
    platformName = kPlatformName;
    if (!SingletonAwake()) return;  // a later copy leaves the first hub as it was
    // The callback captures nothing and looks up the instance at each call, so it holds no pointer
    // to a destroyed hub; with no hub the counts come out as defaults.
    DynamicGetDataToUI::SetSource([] {
        const KyxPlayer* p = instance ? &instance->localPlayer : nullptr;
        return p ? DynamicGetDataToUI::Counts{p->common_currency, p->premium_currency, p->packages}
                 : DynamicGetDataToUI::Counts{};
    });
    friendList.clear();
    KyxDecks.clear();
    unlockedCards.clear();
    stats = Stats{};
    // Reuses a levelling component already on the object and adds one only if there is none, so
    // there are not two of them.
    levelSystem = gameObject().GetComponent<LevelingSystem>();
    if (!levelSystem) levelSystem = gameObject().AddComponent<LevelingSystem>();

    CatalogueLoader loader;
    GameCatalogue catalogue = loader.LoadFolder(dataFolder);
    factions = std::move(catalogue.factions);
    communityCards = std::move(catalogue.communityCards);
    machineDeck = std::move(catalogue.machineDeck);
    // A null array counts as empty here. The alert appears only if no faction has cards or the
    // community cards are missing; a single null faction array passes and is logged later by
    // CheckFactionCatalogue.
    bool noFactionCards =
        std::all_of(factions.begin(), factions.end(), [](auto& f) { return !f || f->cards.empty(); });
    if (noFactionCards || communityCards.empty())
        KyxAlertManager::CreateErrorAlert("The game data is missing or damaged. Please reinstall the game.");
}

// Runs its work once, and only for the hub that won the singleton; otherwise a second copy would
// start a second login.
void PlayerData::Start() {
    if (instance != this || startedUp_) return;
    startedUp_ = true;
    CheckFactionCatalogue(factions);
    StartSequence(AutomaticLogin(false));
}

// Same path as the start-up login, but the screen is told to keep trying until the server answers.
void PlayerData::LogInAgain() {
    StartSequence(AutomaticLogin(true));
}

// A coroutine: it gives up at once without an engine, then polls once per frame until a login
// screen exists. A stored user name selects the account login, its absence the guest login.
Sequence PlayerData::AutomaticLogin(bool keepTrying) {
    Engine* engine = Engine::Current();
    if (!engine) co_return;
    // The start-up scene (content bundles, intro) comes first; the login waits for its screen.
    LoginScreenController* screen = nullptr;
    while (!(screen = engine->FindObjectOfType<LoginScreenController>())) co_await NextFrame();
    KeyValueStore& store = engine->store();
    if (!store.HasKey("Username")) {
        // Set before the login starts, so the first attempt already runs under the retry rule; the
        // account path below keeps the same order.
        if (keepTrying) screen->KeepTryingUntilAnswered();
        screen->GuestLogin();
        co_return;
    }
    screen->SetInputFieldText("Username", store.GetString("Username"));
    if (!credentials_) credentials_ = std::make_shared<CredentialStore>(DefaultConfigPath());
    // With a name but no stored password the field is left for the player to fill in, and no login
    // is sent.
    if (auto password = credentials_->Load("Password")) {
        screen->SetInputFieldText("Password", *password);
        if (keepTrying) screen->KeepTryingUntilAnswered();
        screen->Login();
    }
}

// ---------------------------------------------------------------- catalogue

std::vector<const FactionCardData*> PlayerData::CardsOf(Factions faction) const {
    // The pointers are borrowed from the catalogue and may be null where an entry is null; callers
    // have to test them. A missing faction array gives an empty list.
    std::vector<const FactionCardData*> cards;
    if (auto& array = factions[static_cast<size_t>(faction)])
        for (auto& card : array->cards) cards.push_back(card.get());
    return cards;
}

// The prefix picks one faction array, then the first eight characters are compared with its card
// IDs. An empty ID returns null silently, as an empty slot would; a missing hyphen, an unknown
// prefix or an unknown card is logged and also returns null. The result stays owned by the
// catalogue.
const FactionCardData* PlayerData::GetFactionCardFromID(std::string_view id) const {
    if (id.empty()) return nullptr;
    if (id.find('-') == std::string_view::npos) {
        Debug::LogError("ERROR: Bad ID format! | ID: " + std::string(id));
        return nullptr;
    }
    std::string_view cardID = id.substr(0, 8);  // copies carry suffixes after the eighth character
    std::string_view prefix = IdentifierPrefix(cardID);
    const Faction* array = nullptr;
    if (prefix == "01")
        array = factions[0].get();
    else if (prefix == "02")
        array = factions[1].get();
    else if (prefix == "03")
        array = factions[2].get();
    else if (prefix == "04")
        array = factions[3].get();
    else
        Debug::Log("ERROR: No es alphaguard ni razorcorp");
    if (array)
        for (auto& card : array->cards)
            if (card && card->cardID == cardID) return card.get();
    Debug::LogError("ERROR: Faction card not found! | ID: " + std::string(cardID));
    return nullptr;
}

// Looks through the four factions without trusting the prefix, and compares only the first eight
// characters. Returns the offending ID whole, suffix included, or an empty string if none is
// barred. IDs absent from the catalogue are passed over, so an empty result does not prove that
// the cards exist.
std::string PlayerData::FirstCardNotForPlayers(const std::vector<std::string>& ids) const {
    for (const std::string& id : ids) {
        std::string_view cardID = std::string_view(id).substr(0, 8);
        for (const auto& array : factions)
            if (array)
                for (const auto& card : array->cards)
                    if (card && card->cardID == cardID && card->notInPlayerDecks) return id;
    }
    return {};
}

std::vector<const FactionCardData*> PlayerData::GetAllFactionCards(
    const std::vector<Rarities>& rarities, const std::vector<Factions>& factionList) const {
    std::vector<const FactionCardData*> result;
    // Walks the factions in enum order, so the result does not follow the order of factionList,
    // and a faction listed twice adds its cards once. An empty filter list matches nothing.
    for (int f = 0; f < 4; ++f) {
        Factions faction = static_cast<Factions>(f);
        if (std::find(factionList.begin(), factionList.end(), faction) == factionList.end()) continue;
        for (const FactionCardData* card : CardsOf(faction))
            if (card && std::find(rarities.begin(), rarities.end(), card->rarity) != rarities.end())
                result.push_back(card);
    }
    return result;
}

// Needs the exact ID, unlike the skin lookups. The pointer leads into communityCards and can be
// written through; it must not be kept across a reload of that container.
CommunityCardValues* PlayerData::GetCommunityCardValuesFromID(std::string_view id) {
    for (auto& card : communityCards)
        if (card.cardID == id) return &card;
    return nullptr;
}

// A skin code contains the ID of its card, so the substring test narrows the cards before the
// exact comparison of codes. An empty card ID is skipped because it would be found in any code. No
// match gives a default skin.
CommunityCardSkin PlayerData::GetCommunitySkin(std::string_view skinCode) const {
    CommunityCardSkin result;
    for (auto& card : communityCards) {
        if (card.cardID.empty() || skinCode.find(card.cardID) == std::string_view::npos || !card.skins)
            continue;
        for (auto& skin : *card.skins)
            if (skin.skinCode == skinCode) result = skin;
    }
    return result;
}

std::vector<std::string> PlayerData::EquippedCommunitySkins() const {
    std::vector<std::string> codes;
    for (const CommunityCardValues& card : communityCards) {
        std::string code;
        if (card.skins)
            for (const CommunityCardSkin& skin : *card.skins)
                if (skin.selected) {
                    code = skin.skinCode;
                    break;
                }
        // Pushed for cards without an equipped skin too, as an empty string, so that position i in
        // the result still belongs to community card i.
        codes.push_back(std::move(code));
    }
    return codes;
}

// The name is built from two sources: the colour comes from the card, the art name from the skin.
std::string PlayerData::CommunitySpriteName(std::string_view skinCode) const {
    CommunityCardSkin found;
    CardColors color = CardColors::blue;
    for (auto& card : communityCards) {
        if (card.cardID.empty() || skinCode.find(card.cardID) == std::string_view::npos) continue;
        color = card.cardColor;
        if (!card.skins) continue;
        for (auto& skin : *card.skins)
            if (skin.skinCode == skinCode) found = skin;
    }
    if (found.cardName.empty()) return {};  // no skin of that code: no sprite
    return CommunityArtName(color, found.cardName);
}

// Joins the colour's name and the card name without its spaces: if the colour's name were "Blue",
// "Iron Wolf" would give "Blue_IronWolf". Must match the texture names in the bundle. A colour
// without a name adds no underscore.
std::string PlayerData::CommunityArtName(CardColors color, std::string_view cardName) {
    std::string name = CommunityCard::CommunityName(color);
    if (!name.empty()) name += '_';
    for (char c : cardName)
        if (c != ' ') name += c;
    return name;
}

std::shared_ptr<Sprite> PlayerData::GetCommunitySprite(std::string_view skinCode) const {
    std::string name = CommunitySpriteName(skinCode);
    if (name.empty()) return nullptr;
    return CommunityArt(name);
}

std::shared_ptr<Sprite> PlayerData::CommunityArt(const std::string& name) {
    if (!AssetBundleManager::instance) {
        Debug::LogWarning("GetCommunitySprite: the content bundles are not loaded");
        return nullptr;
    }
    // Community art is bundle 0.
    std::shared_ptr<Texture> texture = AssetBundleManager::instance->LoadTexture(0, name);
    return texture ? Sprite::Create(std::move(texture)) : nullptr;
}

// The index is a position in the listing of the Avatars folder, so adding or removing a picture
// there can change what a given index shows. Negative indexes are refused before the cast, which
// would turn them into huge ones.
std::shared_ptr<Sprite> PlayerData::GetAvatarSprite(int index) const {
    std::vector<std::string> avatars = Resources::List("Avatars", Sprite::Extensions());
    if (index < 0 || static_cast<size_t>(index) >= avatars.size()) {
        Debug::LogError("GetAvatarSprite: no avatar " + std::to_string(index));
        return nullptr;
    }
    return Resources::Load<Sprite>(avatars[static_cast<size_t>(index)]);
}

std::string PlayerData::GetRankString(int rating) {
    return TierOf(rating).name;
}

std::string PlayerData::MmrIconName(int rating) {
    return TierOf(rating).icon;
}

std::shared_ptr<Sprite> PlayerData::GetMmrIcon(int rating) {
    return Resources::Load<Sprite>(MmrIconName(rating));
}

// Judges the deck by its first card alone. A prefix of "03" parses to 3 and gives the enum value
// 2. An empty deck or an unreadable prefix leaves 0, which the clamp raises to 1, the first
// faction; numbers above 4 become the fourth.
Factions PlayerData::FactionOfDeck(const KyxPlayer& player) {
    int number = 0;
    if (!player.cards.empty()) {
        std::string_view prefix = IdentifierPrefix(player.cards.front());
        std::from_chars(prefix.data(), prefix.data() + prefix.size(), number);
    } else {
        Debug::LogWarning("Faction asked of a player without cards");
    }
    return static_cast<Factions>(std::clamp(number, 1, 4) - 1);
}

// Null means that no lesson is being played, and the caller uses the ordinary deck. The caller's
// name serves only for the log; an empty one keeps the call quiet.
const CommunityDeckOverride* PlayerData::GetCommunityDeckOverride(std::string_view caller) const {
    if (!LessonDecks::Playing(currentMatch.type, tutorialNumber)) return nullptr;
    if (!caller.empty()) Debug::Log(std::string(caller) + " wants to know the community deck override");
    return LessonDecks::Get()->CommunityDeck(tutorialNumber);
}

// The player number is 1 or 2, not a zero-based index. It is checked only during a lesson; outside
// one the answer is null for any number.
const FactionDeckOverride* PlayerData::GetFactionDeckOverride(int player, std::string_view caller) const {
    if (!LessonDecks::Playing(currentMatch.type, tutorialNumber)) return nullptr;
    if (!caller.empty())
        Debug::Log(std::string(caller) + " wants to know the faction deck override for player " +
                   std::to_string(player));
    if (player == 1 || player == 2) return LessonDecks::Get()->FactionDeck(tutorialNumber, player);
    Debug::LogError("Player " + std::to_string(player) + " does not exist, should be 1 or 2.");
    return nullptr;
}

bool PlayerData::IsTestServerAccount(std::string_view userName) {
    std::string name = Lower(userName);
    return std::any_of(testServerUsers.begin(), testServerUsers.end(),
                       [&](auto& u) { return Lower(u) == name; });
}

// In development builds the test-server accounts count as well; in other builds nobody does,
// whatever the lists hold. Case is ignored in both lists.
bool PlayerData::IsTestObjectAccount(std::string_view userName) {
    if (!developmentBuild) return false;
    if (IsTestServerAccount(userName)) return true;
    std::string name = Lower(userName);
    return std::any_of(testObjectsUsers.begin(), testObjectsUsers.end(),
                       [&](auto& u) { return Lower(u) == name; });
}

// The forced platform is honoured only in development builds, and Mobile follows it, so a desktop
// build can be run with the mobile behaviour.
std::string PlayerData::Platform() {
    if (developmentBuild && instance && !instance->forcePlatform.empty()) return instance->forcePlatform;
    return platformName;
}

bool PlayerData::Mobile() {
    std::string platform = Platform();
    return platform == "android" || platform == "ios";
}

// Muted means a volume under 0.05, not exactly zero. Without a settings manager nothing counts as
// muted.
bool PlayerData::musicMute() {
    return SettingsManager::instance && SettingsManager::instance->musicVolume < 0.05f;
}
bool PlayerData::sfxMute() {
    return SettingsManager::instance && SettingsManager::instance->sfxVolume < 0.05f;
}

GameObject* PlayerData::EnableDebugMode() {
    if (!developmentBuild) {
        Debug::LogWarning("Debug mode is not part of this build");
        return nullptr;
    }
    Debug::Log("Debug mode ON");
    debugMode = true;
    return GameObject::Create("AlertDebugMode");
}

bool PlayerData::OnRecordMatch() {
    return instance && instance->currentMatch.type == TypeOfMatch::record;
}

// Start-up check of the catalogue arrays. FACTION is the first card's faction, I the position.
void PlayerData::CheckFactionCatalogue(const FactionArrays& arrays) {
    // Reports problems in the log only; the arrays stay as they are and the game goes on.
    for (size_t a = 0; a < arrays.size(); ++a) {
        const Faction* array = arrays[a].get();
        if (!array) {
            Debug::LogError("Checking a null faction card array.");
            continue;
        }
        const auto& cards = array->cards;
        // An empty array has no first card to take the reference prefix from, so it is skipped
        // without a message.
        if (cards.empty()) continue;
        const std::string arrayText = std::string(FactionCodeName(static_cast<Factions>(a))) + " card array";
        if (!cards[0]) {
            Debug::LogError("Null card on position 0 of array " + arrayText);
            continue;
        }
        const std::string reference(IdentifierPrefix(cards[0]->cardID));
        const std::string faction(FactionCodeName(cards[0]->faction));
        for (size_t i = 0; i < cards.size(); ++i) {
            const FactionCardData* card = cards[i].get();
            if (!card) {
                Debug::LogError("Null card on position " + std::to_string(i) + " of array " + arrayText);
                // A null entry ends the check of this array, so later cards in it are not examined
                // as i.
                break;
            }
            const std::string at = std::to_string(i) + " card: " + card->cardName;
            if (IdentifierPrefix(card->cardID) != reference)
                Debug::LogError(faction + " has a code from another faction at position" + at);
            // Compares with the whole array, not just the later cards, so a duplicate pair is
            // logged twice, once from each position. The same object listed twice is told apart
            // from two cards sharing an ID.
            for (size_t j = 0; j < cards.size(); ++j) {
                if (j == i || !cards[j]) continue;
                if (cards[j].get() == card)
                    Debug::LogError(faction + " has a duplicated card at position" + at);
                else if (cards[j]->cardID == card->cardID)
                    Debug::LogError(faction + "has a duplicated code at position" + at);
            }
        }
    }
}

// ---------------------------------------------------------------- player state

void PlayerData::selectDeck(int deckIndex) {
    if (deckIndex < 0 || static_cast<size_t>(deckIndex) >= KyxDecks.size()) {
        Debug::LogError("selectDeck: no deck at index " + std::to_string(deckIndex));
        return;
    }
    // A copy: later changes to the entry in KyxDecks do not reach the selected deck until it is
    // selected again.
    selectedDeck = KyxDecks[static_cast<size_t>(deckIndex)];
    localPlayer.cards = selectedDeck.factionCardsID;
    // Stores the deck's ID, not its index, because the index may mean another deck once the list
    // changes.
    if (Engine* engine = Engine::Current()) engine->store().SetInt("ChosenDeck", selectedDeck.ID);
}

void PlayerData::SelectRememberedDeck() {
    if (KyxDecks.empty()) return;
    Engine* engine = Engine::Current();
    const int remembered = engine ? engine->store().GetInt("ChosenDeck", -1) : -1;
    // A deck deleted since, or another account's: the first one.
    int index = 0;
    for (size_t i = 0; i < KyxDecks.size(); ++i)
        if (KyxDecks[i].ID == remembered) {
            index = static_cast<int>(i);
            break;
        }
    selectDeck(index);
}

// Changes local values only; the counters on screen wait for UpdateDynamicsTxt. Element names
// other than the two handled here are ignored.
void PlayerData::UpdatePlayerCurrencyAndXP(std::string_view element, int amount) {
    if (element == "experience") {
        const int threshold = LevelingSystem::GetExperienceToNextLevel(localPlayer.level);
        Debug::Log("Current: " + std::to_string(localPlayer.experience) +
                   " | Earned: " + std::to_string(amount) +
                   " | Remaining experience: " + std::to_string(localPlayer.experience - threshold));
        // Experience is a running total and is not reduced on a new level: with a threshold of
        // 100, 90 plus 15 gives the next level and leaves 105. The threshold is read before the
        // level changes.
        if (localPlayer.experience + amount >= threshold)
            localPlayer.level += 1;  // one level per call at most
        localPlayer.experience += amount;
        Debug::Log("EXPERIENCIA FINAL: " + std::to_string(localPlayer.experience) +
                   " | NIVEL: " + std::to_string(localPlayer.level));
    } else if (element == "common_currency") {
        localPlayer.common_currency += amount;
    }
}

void PlayerData::UpdateDynamicsTxt() {
    for (DynamicGetDataToUI* counter : DynamicGetDataToUI::Active())
        counter->UpdateText(localPlayer.common_currency, localPlayer.premium_currency, localPlayer.packages);
}

Factions PlayerData::LocalDeckFaction() const {
    // A recorded match comes first, since its faction may differ from the deck now selected; then
    // a lesson's deck, then the player's own.
    if (recordedLocalFaction && currentMatch.type == TypeOfMatch::record) return *recordedLocalFaction;
    if (const FactionDeckOverride* lesson = tutorialNumber >= 0 ? GetFactionDeckOverride(1) : nullptr)
        return lesson->faction;
    return selectedDeck.factions;
}

void PlayerData::SetRoundFactionCard(const std::string& cardID, int score1, int score2) {
    const FactionCardData* card = GetFactionCardFromID(cardID);
    if (!card) {
        // Nothing to log against: an unknown card must not reopen the previous entry.
        currentFactionPlay.reset();
        return;
    }
    currentFactionPlay = factionPlay(*card);
    // Keeps the lead before the card takes effect; SetFactionCardScore needs it, so this call must
    // come first.
    difScorePreFaction = score1 - score2;
}

void PlayerData::SetFactionCardScore(int score1, int score2) {
    if (!currentFactionPlay) return;
    // The card's worth is the change in lead: from 30-20 to 50-25 the lead grows from 10 to 25, so
    // the card scores 15. A negative result means that the opponent gained more.
    currentFactionPlay->factionScore = (score1 - score2) - difScorePreFaction;
    factionPlays.push_back(*currentFactionPlay);
}

// All or nothing: the three counts are gathered first and written only once each has passed, so a
// bad record cannot leave a half-updated balance. A missing key returns false without a log line.
bool PlayerData::AdoptServerBalance(const nlohmann::ordered_json& record) {
    if (!record.is_object()) return false;
    const char* const keys[] = {"common_currency", "premium_currency", "packages"};
    int counts[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto it = record.find(keys[i]);
        if (it == record.end()) return false;
        // Checked as long long before the narrowing to int, so 3000000000 is refused instead of
        // wrapping. Fractions, strings and null fail the integer test.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > INT_MAX) {
            Debug::LogWarning(std::string("The server's balance holds no count of ") + keys[i] +
                              "; not taken");
            return false;
        }
        counts[i] = it->get<int>();
    }
    localPlayer.common_currency = counts[0];
    localPlayer.premium_currency = counts[1];
    localPlayer.packages = counts[2];
    UpdateDynamicsTxt();
    return true;
}

// The button goes at once, before the deletion has been carried out. The loading panel is
// optional; the deletion is requested without it too.
void PlayerData::DeleteDeckConfirmation(int deckID, GameObject* deckButton) {
    if (deckButton) GameObject::Destroy(deckButton);
    if (LoadingUI::instance) {
        std::string text = Localized("loc_txt_decks_deleting");
        LoadingUI::instance->OpenLoadingUI(text);
    }
    DeleteDeck(deckID);
}

void PlayerData::DeleteDeck(int deckID) {
    PlayerDataLoads::Of(*this).DeleteDeck(deckID);
}

}  // namespace kyx
