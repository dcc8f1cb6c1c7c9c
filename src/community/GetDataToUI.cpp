/*
 * Turns the string key in dataToGet into a text, a colour, a sprite or a fill amount on the object
 * that carries the component. Start runs Write once for the player and match keys, which read the
 * PlayerData hub, while a caller that has loaded a profile passes it to UpdateProfile for the
 * profile keys. Between OnEnable and OnDisable two event subscriptions redraw just the avatar and
 * the level title; other values stay as last written. Both writers compare the key in one if
 * chain, and "ExperienceTXT" appears in both, so the later call decides what it shows.
 */
#include "src/community/GetDataToUI.h"

#include "src/community/AvatarManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/resources/Resources.h"
#include "engine/text/RichText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "src/account/LevelingSystem.h"
#include "src/account/PlayerData.h"
#include "src/match/CardManager.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

namespace {

// The index is the faction number from 0 and must match the second index of win, lose and tie in
// KyxProfile. These spellings are compared with statistics keys, while the titles below are for
// display and must keep the same order.
const char* const kFactionNames[] = {"veravudare", "razorcorp", "shadowcell", "dawnlight"};
const char* const kFactionTitles[] = {"Veravudare", "Razorcorp", "Shadowcell", "Dawnlight"};

Text* TextOf(GameObject& o) {
    return o.GetComponent<Text>();
}

// Assigns the string as markup, which the colour tag from ExperienceText needs. An object without
// a Text is left alone.
void Show(GameObject& o, const std::string& value) {
    if (Text* t = TextOf(o)) t->text = value;
}

// Player-written values (names, tags) show as typed.
void ShowPlain(GameObject& o, const std::string& value) {
    if (Text* t = TextOf(o)) t->SetPlainText(value);
}

GameObject* Grandparent(GameObject& o) {
    return o.parent() ? o.parent()->parent() : nullptr;
}

// The object two levels up holds the whole gain display, so a gain of 0 hides its label and icon
// together instead of showing "+0".
void ShowGain(GameObject& o, int gained) {
    GameObject* holder = Grandparent(o);
    if (gained != 0) Show(o, "+" + std::to_string(gained));
    if (holder) holder->SetActive(gained != 0);
}

// Expects a fixed shape: the second child of the object's first child carries the amount. A reward
// below 1 hides the whole object, and an object of another shape keeps its text.
void ShowReward(GameObject& o, int reward) {
    if (reward < 1) {
        o.SetActive(false);
        return;
    }
    if (o.children().empty()) return;
    GameObject& first = *o.children().front();
    if (first.children().size() < 2) return;
    Show(*first.children()[1], "x" + std::to_string(reward));
}

// With 120 experience and 500 needed for the next level this reads "120 / 500", the slash and the
// target in grey.
std::string ExperienceText(int experience, int level) {
    return std::to_string(experience) + " <color=#8E8E8EFF>/ " +
           std::to_string(LevelingSystem::GetExperienceToNextLevel(level)) + "</color>";
}

// The faction number 1 to 4 of a deck's first card ("03-..." is 3), clamped.
int FactionNumber(const KyxPlayer& p) {
    if (p.cards.empty()) return 1;
    // Without a '-' the find gives npos and the whole card id becomes the head.
    const std::string head = p.cards.front().substr(0, p.cards.front().find('-'));
    int n = 1;
    try {
        // stoi throws both for a head without digits and for a number too large for an int, and
        // either ends as faction 1. A head of "07" parses to 7 and the clamp brings it to 4, so
        // callers can index a table of four with the result minus 1.
        n = std::stoi(head);
    } catch (...) {
        n = 1;
    }
    return std::clamp(n, 1, 4);
}

// The backend's counts are added wide: their sums may pass an int.
int64_t Sum(const std::array<int, 4>& byFaction) {
    // Widening the first term is enough, since the additions run left to right and each later int
    // is promoted to 64 bits.
    return int64_t{byFaction[0]} + byFaction[1] + byFaction[2] + byFaction[3];
}

// The percentage is cut, not rounded: 2 wins in 3 games is 66.67 and shows "66%". The early return
// also keeps a profile without games from dividing by zero.
std::string WinRate(int64_t wins, int64_t games) {
    if (wins == 0 || games == 0) return "0%";
    const double rate = 100.0 * (double(wins) / double(games));
    return std::to_string(int64_t(rate)) + "%";
}

}  // namespace

LevelTitle GetDataToUI::LevelTitleOf(int level) {
    // Titles run from 1 to 21, one for each five levels up to 94: level 0 to 4 gives 1, level 94
    // gives 94 / 5 + 1 = 19. Levels 95 to 98 share title 20, and 99 or more gives 21. Negative
    // levels count as 0, so title - 1 stays inside the key table below.
    const int title = level >= 99 ? 21 : level >= 95 ? 20 : std::max(0, level) / 5 + 1;
    // In levels the colour changes at 25, 50, 70 and 99, where titles 6, 11, 15 and 21 begin.
    Color color = title <= 5    ? Color{0.78f, 0.58f, 0.39f}
                  : title <= 10 ? Color{0.76f, 0.76f, 0.76f}
                  : title <= 14 ? Color{1, 0.8f, 0}
                  : title <= 20 ? Color{0.5f, 0.4f, 1}
                                : Color{1, 0.45f, 0.4f};
    static const char* const kKeys[] = {
        "loc_txt_home_profiletlevel1",  "loc_txt_home_profiletlevel2",  "loc_txt_home_profiletlevel3",
        "loc_txt_home_profiletlevel4",  "loc_txt_home_profiletlevel5",  "loc_txt_home_profiletlevel6",
        "loc_txt_home_profiletlevel7",  "loc_txt_home_profiletlevel8",  "loc_txt_home_profiletlevel9",
        "loc_txt_home_profiletlevel10", "loc_txt_home_profiletlevel11", "loc_txt_home_profiletlevel12",
        "loc_txt_home_profiletlevel13", "loc_txt_home_profiletlevel14", "loc_txt_home_profiletlevel15",
        "loc_txt_home_profiletlevel16", "loc_txt_home_profiletlevel17", "loc_txt_home_profiletlevel18",
        "loc_txt_home_profiletlevel19", "loc_txt_home_profiletlevel20", "loc_txt_home_profiletlevel21"};
    return {kKeys[title - 1], color};
}

// A key is split at its first two underscores: "win_ranked_razorcorp" reads win[1][1], and
// "winrate_casual_overall" takes casual games of all four factions. Any unknown part gives an
// empty string, which UpdateProfile takes as a sign to write nothing.
std::string GetDataToUI::StatisticText(const std::string& key, const KyxProfile& p) {
    // stat_mode_faction, or games_overall / winrate_overall for all games.
    const size_t first = key.find('_');
    if (first == std::string::npos) return {};
    const std::string stat = key.substr(0, first);
    const std::string rest = key.substr(first + 1);
    if (stat != "win" && stat != "lose" && stat != "tie" && stat != "games" && stat != "winrate") return {};
    // Adds up the cells that pass both filters, in 64 bits, so one function serves a single cell,
    // a row, a column and the whole table.
    auto counts = [&](int mode, int faction) {
        // wins, losses, ties of a mode (-1 both) and a faction (-1 all).
        std::array<int64_t, 3> c{};
        for (int m = 0; m < 2; ++m) {
            if (mode >= 0 && m != mode) continue;
            for (int f = 0; f < 4; ++f) {
                if (faction >= 0 && f != faction) continue;
                c[0] += p.win[m][f];
                c[1] += p.lose[m][f];
                c[2] += p.tie[m][f];
            }
        }
        return c;
    };
    auto show = [&](std::array<int64_t, 3> c) -> std::string {
        if (stat == "win") return std::to_string(c[0]);
        if (stat == "lose") return std::to_string(c[1]);
        if (stat == "tie") return std::to_string(c[2]);
        // Ties count as games played and so lower the win rate: 5 wins, 3 losses and 2 ties make
        // 10 games and "50%".
        const int64_t games = c[0] + c[1] + c[2];
        if (stat == "games") return std::to_string(games);
        return WinRate(c[0], games);
    };
    // Must come before the second split, because "games_overall" has no second underscore and
    // would be rejected there. "win_overall" and its like give an empty text.
    if (rest == "overall") return stat == "games" || stat == "winrate" ? show(counts(-1, -1)) : std::string();
    const size_t second = rest.find('_');
    if (second == std::string::npos) return {};
    const std::string mode = rest.substr(0, second), faction = rest.substr(second + 1);
    // -1 already means both modes or all factions, so -2 marks a word that was not recognised.
    const int m = mode == "casual" ? 0 : mode == "ranked" ? 1 : mode == "overall" ? -1 : -2;
    int f = faction == "overall" ? -1 : -2;
    for (int i = 0; i < 4; ++i)
        if (faction == kFactionNames[i]) f = i;
    if (m == -2 || f == -2) return {};
    // Combinations the list leaves out: overall-overall totals of win/lose/tie, and games of a mode
    // over all factions.
    if (m == -1 && f == -1) return {};
    // The win rate of a mode over all factions still passes: "winrate_ranked_overall" gives a
    // text, "games_ranked_overall" does not.
    if (stat == "games" && m >= 0 && f == -1) return {};
    return show(counts(m, f));
}

// The result points into the PlayerData hub, which keeps ownership, and is null while there is no
// hub.
const KyxPlayer* GetDataToUI::Chosen() const {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return nullptr;
    return playerToGetData == PlayerToGetData::LocalPlayer ? &hub->localPlayer : &hub->oponentPlayer;
}

// An id of -1 means not subscribed, and the checks keep a repeated enable from adding a second
// listener. The callbacks hold a bare this, so OnDisable has to remove them.
void GetDataToUI::OnEnable() {
    if (LocalizationManager* texts = LocalizationManager::Instance(); texts && localizationSubscription_ < 0)
        localizationSubscription_ =
            texts->OnLoadLocalization.Subscribe([this] { UpdatePlayerLevelAchieve(); });
    if (avatarSubscription_ < 0)
        avatarSubscription_ = AvatarManager::OnAvatarChanged.AddListener([this] { UpdatePlayerAvatar(); });
}

void GetDataToUI::OnDisable() {
    if (LocalizationManager* texts = LocalizationManager::instance; texts && localizationSubscription_ >= 0)
        texts->OnLoadLocalization.Unsubscribe(localizationSubscription_);
    // Reset even when the manager is already gone, so that the next enable subscribes afresh.
    localizationSubscription_ = -1;
    if (avatarSubscription_ >= 0) AvatarManager::OnAvatarChanged.RemoveListener(avatarSubscription_);
    avatarSubscription_ = -1;
}

void GetDataToUI::Start() {
    Write();
}

// Runs on the avatar event, and from Write for "PlayerAvatar". A profile card compares the name
// kept by UpdateProfile with the local player's, so a card about somebody else keeps its picture.
void GetDataToUI::UpdatePlayerAvatar() {
    // The profile card follows a new avatar of the player whose profile it shows.
    if (dataToGet == "ProfileAvatar" && PlayerData::instance &&
        profileName_ == PlayerData::instance->localPlayer.playerName) {
        if (Image* image = gameObject().GetComponent<Image>())
            image->sprite =
                PlayerData::instance->GetAvatarSprite(PlayerData::instance->localPlayer.playerAvatar);
        return;
    }
    if (dataToGet != "PlayerAvatar") return;
    const KyxPlayer* p = Chosen();
    if (Image* image = gameObject().GetComponent<Image>(); image && p && PlayerData::instance)
        image->sprite = PlayerData::instance->GetAvatarSprite(p->playerAvatar);
}

void GetDataToUI::UpdatePlayerLevelAchieve() {
    if (dataToGet != "PlayerLevelAchieve" || !PlayerData::instance) return;
    const LevelTitle title = LevelTitleOf(PlayerData::instance->localPlayer.level);
    // The title goes through a LocalizedText, added on first use, while the colour is set on the
    // Text itself.
    auto* binder = gameObject().GetComponent<LocalizedText>();
    if (!binder) binder = gameObject().AddComponent<LocalizedText>();
    binder->AssignText(Localized(title.key));
    if (Text* t = TextOf(gameObject())) t->color = title.color;
}

// Without a hub nothing is written and nothing retries, so the hub has to exist before this object
// starts. Player keys read the chosen player; the match, reward and tutorial keys read the hub
// whichever player is chosen.
void GetDataToUI::Write() {
    PlayerData* hub = PlayerData::instance;
    const KyxPlayer* p = Chosen();
    if (!hub || !p) return;
    GameObject& o = gameObject();
    const std::string& k = dataToGet;
    const MatchType& match = hub->currentMatch;
    if (k == "PlayerName" || k == "PlayerNameTMP") {
        ShowPlain(o, p->playerName);
    } else if (k == "PlayerNameAndTag") {
        // The syndicate may be null, so it is tested before its tag is read. A tag "ABC" and a
        // name "Nova" give "[ABC] Nova"; an empty tag leaves the bare name without brackets.
        const bool tagged = p->currentSyndicate && !p->currentSyndicate->syn_tag.empty();
        ShowPlain(o, tagged ? "[" + p->currentSyndicate->syn_tag + "] " + p->playerName : p->playerName);
    } else if (k == "PlayerLevel") {
        Show(o, std::to_string(p->level));
    } else if (k == "PlayerLevelPlus1") {
        Show(o, std::to_string(p->level + 1));
    } else if (k == "PlayerLevelText") {
        Show(o, "LVL " + std::to_string(p->level));
    } else if (k == "PlayerLevelAchieve") {
        UpdatePlayerLevelAchieve();
    } else if (k == "PlayerAvatar") {
        UpdatePlayerAvatar();
    } else if (k == "PlayerFaction" || k == "PlayerFactionTMP") {
        // Faction numbers start at 1 and the title and colour tables at 0, hence n - 1.
        const int n = FactionNumber(*p);
        Show(o, k == "PlayerFaction" ? kFactionTitles[n - 1] : KyxAlertManager::FactionNameUpper(n - 1));
        if (Text* t = TextOf(o)) t->color = hub->factionColors[n - 1];
    } else if (k == "Energy") {
        Show(o, std::to_string(p->common_currency));
    } else if (k == "ADN") {
        Show(o, std::to_string(p->premium_currency));
    } else if (k == "Packs") {
        Show(o, std::to_string(p->packages));
    } else if (k == "ExperienceTXT") {
        if (playerToGetData == PlayerToGetData::LocalPlayer) Show(o, ExperienceText(p->experience, p->level));
    } else if (k == "ExperienceBar") {
        const int target = LevelingSystem::GetExperienceToNextLevel(p->level);
        // The bar shows the share of the next level's target: 150 of 600 fills 0.25. A target of 0
        // gives an empty bar instead of a division by zero, and a binder set to the opponent keeps
        // its fill.
        if (Image* bar = o.GetComponent<Image>(); bar && playerToGetData == PlayerToGetData::LocalPlayer)
            bar->fillAmount = target > 0 ? float(p->experience) / float(target) : 0;
    } else if (k == "P1Score" || k == "P2Score") {
        if (CardManager* board = CardManager::instance)
            Show(o, std::to_string(k == "P1Score" ? board->Player1Score() : board->Player2Score()));
    } else if (k == "MatchCurrencyGained") {
        ShowGain(o, match.currencyGained);
    } else if (k == "MatchExperienceGained") {
        ShowGain(o, match.experienceGained);
    } else if (k == "MatchMmrGained") {
        GameObject* holder = Grandparent(o);
        const bool ranked = match.type == TypeOfMatch::ranked;
        // to_string already writes the minus of a loss, so just a gain needs a sign: 12 shows
        // "+12", -8 shows "-8". Unlike the other gains, a change of 0 stays visible after a ranked
        // match.
        if (ranked) Show(o, (match.mmrGained >= 1 ? "+" : "") + std::to_string(match.mmrGained));
        if (holder) holder->SetActive(ranked);
    } else if (k == "LevelRewardCredits") {
        ShowReward(o, match.levelCurrencyReward);
    } else if (k == "LevelRewardDna") {
        ShowReward(o, match.levelDnaReward);
    } else if (k == "LevelRewardPacks") {
        ShowReward(o, match.levelPacksReward);
    } else if (k == "TutorialCreditReward") {
        Show(o, hub->hasCompletedAdvancedTutorial ? "x500" : "x250");
    }
}

void GetDataToUI::UpdateProfile(const KyxProfile& profile) {
    GameObject& o = gameObject();
    const std::string& k = dataToGet;
    // Index 1 is the ranked mode. Wins, losses and ties of all factions together decide below
    // whether a rating is shown.
    const int64_t rankedGames = Sum(profile.win[1]) + Sum(profile.lose[1]) + Sum(profile.tie[1]);
    if (k == "ProfileName") {
        ShowPlain(o, profile.username);
        if (o.parent())
            if (o.parent()->GetComponent<HorizontalLayoutGroup>())
                LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(o.parent()));
    } else if (k == "ProfileAvatar") {
        // Kept for UpdatePlayerAvatar, which has no profile at hand when the avatar event arrives.
        profileName_ = profile.username;
        if (Image* image = o.GetComponent<Image>(); image && PlayerData::instance)
            image->sprite = PlayerData::instance->GetAvatarSprite(profile.selected_avatar);
    } else if (k == "ProfileLevel") {
        Show(o, std::to_string(profile.level));
    } else if (k == "ProfileLevelAchieve") {
        const LevelTitle title = LevelTitleOf(profile.level);
        if (Text* t = TextOf(o)) {
            t->text = Localized(title.key);
            t->color = title.color;
        }
    } else if (k == "ExperienceTXT") {
        Show(o, ExperienceText(profile.experience, profile.level));
    } else if (k == "ProfileExperienceBar") {
        // Levels below 1 have no curve: the lowest a level can be keeps the subtraction in range.
        const int from = LevelingSystem::GetExperienceToNextLevel(std::max(profile.level, 0) - 1);
        const int to = LevelingSystem::GetExperienceToNextLevel(profile.level);
        // The bar covers just the span of the current level: with from 1000, to 1500 and 1200
        // experience it fills 200 / 500 = 0.4. The experience is subtracted as a double so that
        // the difference cannot overflow an int, and a span that is not positive gives 0.
        if (Image* bar = o.GetComponent<Image>())
            bar->fillAmount = to > from ? float(double(profile.experience) - from) / float(to - from) : 0;
    } else if (k == "ProfileMmr") {
        // Fewer than 10 ranked games show a localized text in place of the rating, and the icon
        // branch below uses the same limit so that both agree.
        Show(o, rankedGames >= 10 ? std::to_string(profile.mmr) : Localized("loc_txt_profile_rank"));
    } else if (k == "ProfileMmrIcon") {
        if (Image* image = o.GetComponent<Image>())
            image->sprite = rankedGames >= 10 ? PlayerData::GetMmrIcon(profile.mmr)
                                              : Resources::Load<Sprite>("RankIcons/0_unranked");
    } else if (std::string text = StatisticText(k, profile); !text.empty()) {
        // Statistics keys are tried last, after the fixed names. A count of zero still shows,
        // since "0" is not an empty text.
        Show(o, text);
    }
}

}  // namespace kyx
