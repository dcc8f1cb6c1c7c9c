/*
 * Runs the syndicate views: the player's own syndicate page, the search list, the create form with
 * its emblem, and the leader's changes and join requests. A button handler starts a sequence,
 * which sends a web request, waits, and hands the answer to a Read or Take method that fills the
 * widgets. The syndicate id kept in PlayerData decides what Open shows, so code that joins or
 * leaves must update it before calling Open. cSyndicate holds the page last shown, and the leader
 * check and the edit dialogs read from it. Most changes to a syndicate are followed by a new load
 * of the page instead of patching the widgets.
 */
#include "src/community/SyndicateManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/text/ColorUtility.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "src/community/NotificationManager.h"
#include "src/community/SyndicateEmblemEditor.h"
#include "src/community/SyndicateIcon.h"
#include "src/community/SyndicateRequestOverlay.h"
#include "src/community/SyndicateRows.h"
#include "src/menus/KyXButton.h"
#include "src/services/JsonHelper.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

using UIFactory::Placement;

// Left-aligned plain text (names, descriptions and tags are the players' own).
Text* Plain(GameObject* parent, const std::string& name, float size, const Placement& at,
            Color color = Color::White(), TextAnchor anchor = TextAnchor::MiddleLeft) {
    return UIFactory::CreatePlainText(parent, name, size, at, color, anchor);
}

const Color kRow{0.18f, 0.2f, 0.27f, 1};
const Color kQuiet = UIFactory::kQuietText;
const Color kMuted = UIFactory::kMutedText;

// Empty while there is no PlayerData; the leader check and the request paths use this name to
// identify the player.
std::string LocalName() {
    return PlayerData::instance ? PlayerData::instance->localPlayer.playerName : std::string();
}

// The text is created empty because BindKey supplies the words from the localization key.
Text* Label(GameObject* parent, const std::string& name, const std::string& key, float size,
            const Placement& at, TextAnchor anchor = TextAnchor::MiddleLeft) {
    Text* text = UIFactory::CreateText(parent, name, "", size, at, kMuted, anchor);
    BindKey(text, key);
    return text;
}

// Capacity is ten members per level, so 12 members at level 3 read "12/30". The numbers are
// captured by value, so the composer can run again later without the caller's variables.
void ShowMembers(Text* text, int members, int level) {
    ShowComposed(text, "loc_txt_syndicate_members", [members, level](const std::string& word) {
        return word + " " + std::to_string(members) + "/" + std::to_string(level * 10);
    });
}

}  // namespace

// Gives nullopt both for text that is not a JSON object and for an object whose fields do not
// convert. A page with an empty syndicate list still counts as read, so callers must check for
// that before using front().
std::optional<SyndicatePage> SyndicateManager::ReadPage(std::string_view text) {
    std::string refused;
    nlohmann::json page = ParseOutsideJson(text, refused);
    if (!refused.empty() || !page.is_object()) {
        Debug::LogError("The syndicate answer is not a syndicate page");
        return std::nullopt;
    }
    try {
        auto read = page.get<SyndicatePage>();
        // The member list is cut to kListedMembers here, so the rows built and the count shown by
        // ShowPage stay within that limit.
        JsonHelper::KeepFirst(read.members, kListedMembers, "Syndicate members");
        return read;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("The syndicate page is malformed: ") + e.what());
        return std::nullopt;
    }
}

// nullopt means the answer could not be read, while an empty vector is a valid answer with no
// entries; the callers treat the two differently.
std::optional<std::vector<SyndicateListItem>> SyndicateManager::ReadSyndicateList(std::string_view answer) {
    return JsonHelper::getJsonArray<SyndicateListItem>(answer, kListedSyndicates, "Syndicates");
}

std::optional<std::vector<SyndicateJoinRequest>> SyndicateManager::ReadJoinRequests(std::string_view answer) {
    return JsonHelper::getJsonArray<SyndicateJoinRequest>(answer, kListedJoinRequests,
                                                          "Syndicate join requests");
}

// Listening starts before Open, and OnDisable ends it, so a disabled manager is not left
// registered with the link.
void SyndicateManager::OnEnable() {
    if (SocialLink::instance) SocialLink::instance->Listen(this);
    Open();
}

void SyndicateManager::OnDisable() {
    if (SocialLink::instance) SocialLink::instance->Unlisten(this);
}

void SyndicateManager::SyndicateChanged() {
    // The leader's page of the same syndicate: only its requests are new.
    const bool samePage = currentSyndicateObj && currentSyndicateObj->activeSelf() && LocalIsLeader() &&
                          cSyndicate.syndicate.front().syn_id == LocalSyndicateId();
    // LocalIsLeader is tested before front() in the condition above, and it is false for an empty
    // list, so front() is not reached without a syndicate. The lighter path keeps the page and its
    // rows as they are; every other case goes through Open and reloads.
    if (samePage)
        GetAllPendingRequests();
    else
        Open();
}

// 0 stands for "no syndicate" and is also the result without PlayerData. Open takes its decision
// from this value.
int SyndicateManager::LocalSyndicateId() const {
    PlayerData* hub = PlayerData::instance;
    return hub && hub->localPlayer.currentSyndicate ? hub->localPlayer.currentSyndicate->syn_id : 0;
}

// Leadership is a match between the creator's name on the loaded page and the local name, so the
// answer is about cSyndicate and is false until a page has been stored.
bool SyndicateManager::LocalIsLeader() const {
    return !cSyndicate.syndicate.empty() && cSyndicate.syndicate.front().syn_user_creator == LocalName();
}

// Passing nullptr hides all four views, since no view that exists equals it.
void SyndicateManager::ShowOnly(GameObject* view) {
    for (GameObject* v : {noSyndicateObj, createSyndicateObj, currentSyndicateObj, searchSyndicateObj})
        if (v) v->SetActive(v == view);
}

// For a member, all views stay hidden while the page loads, and ShowPage brings the right one
// back. Without a syndicate id no request is sent.
void SyndicateManager::Open() {
    if (LocalSyndicateId() != 0) {
        ShowOnly(nullptr);
        StartSequence(_LoadSyndicatePage());
        return;
    }
    ShowOnly(noSyndicateObj);
}

void SyndicateManager::OpenSearchSyndicate() {
    ShowOnly(searchSyndicateObj);
}

// Changes ASCII letters only. Values from 128 up pass through, so the bytes of a multi-byte UTF-8
// character stay intact when a tag is converted byte by byte.
char32_t SyndicateManager::SetToUpper(char32_t c) {
    return c < 128 ? static_cast<char32_t>(std::toupper(static_cast<int>(c))) : c;
}

// The experience target shown for each level. Levels outside 1 to 5 give 0, which ShowPage draws
// as an empty bar.
int SyndicateManager::GetSyndicateRemainingExperience(int level) {
    switch (level) {
        case 1:
            return 1000;
        case 2:
            return 4000;
        case 3:
            return 17000;
        case 4:
            return 30000;
        case 5:
            return 30000;
        default:
            return 0;
    }
}

void SyndicateManager::ClearMembers() {
    // Each row is hidden before it is destroyed, so it leaves the view at once even if the
    // destruction takes effect later.
    for (GameObject* row : memberRows_) {
        row->SetActive(false);
        GameObject::Destroy(row);
    }
    memberRows_.clear();
}

Sequence SyndicateManager::_LoadSyndicatePage() {
    // The requests button is hidden until the new answer is in; TakeJoinRequests shows it again if
    // the player leads and requests are waiting.
    if (cSynRequests) cSynRequests->SetActive(false);
    auto request =
        WebRequest::Get(BackendRequests::Url("syndicates/get_all/", std::to_string(LocalSyndicateId())));
    {
        // The overlay lives just as long as this block, so it covers the wait and is gone before
        // an alert or the page appears.
        SyndicateRequestOverlay overlay;
        co_await request->Send();
    }
    // Counted before the result is examined, so failed requests count as answers too.
    ++answers;
    std::optional<SyndicatePage> page;
    if (!BackendRequests::Failed(*request, "Syndicate page")) {
        Debug::Log(request->text());
        page = ReadPage(request->text());
    }
    // A page that did not come or cannot be read is a failure, not the player's leaving.
    if (!page) {
        KyxAlertManager::CreateAlert(
            Localized("loc_tit_store_error"),
            BackendRequests::CouldNotLoad("loc_txt_syndicate_pageerror", BackendRequests::FaultOf(*request)));
        co_return;
    }
    // ShowPage uses front() without checking, so an empty list has to be turned away here. Unlike
    // a failed load, it leads to the view for players without a syndicate.
    if (page->syndicate.empty()) {
        Debug::LogWarning("The syndicate page holds no syndicate");
        ShowOnly(noSyndicateObj);
        co_return;
    }
    ShowPage(std::move(*page));
}

// Needs at least one entry in page.syndicate. The page is stored before the widgets are filled
// because the leader check and the later edits read cSyndicate.
void SyndicateManager::ShowPage(SyndicatePage page) {
    cSyndicate = std::move(page);
    SyndicateInfo& s = cSyndicate.syndicate.front();
    // Written through a reference into cSyndicate, so DeleteMemberPanel can later count down from
    // the same number.
    s.membersCount = static_cast<int>(cSyndicate.members.size());
    cSynName->SetPlainText(s.syn_name);
    ShowSyndicateLevel(cSynLevel, s.syn_level);
    cSynFaction->SetPlainText(s.syn_faction_affiliation);
    cSynMoves->SetPlainText(s.syn_community_style);
    cSynDescription->SetPlainText(s.syn_description);
    cSynCurrency->SetPlainText(s.syn_coins);
    ShowMembers(cSynMembers, s.membersCount, s.syn_level);
    int xp = s.syn_xp, target = GetSyndicateRemainingExperience(s.syn_level);
    // Level 5 is the last one, so its bar is shown full as "30000 / 30000" whatever experience the
    // page reports.
    if (s.syn_level == 5) xp = target = 30000;
    // The test on target avoids a division by zero for unknown levels, and the clamp keeps surplus
    // experience inside the bar. At level 2 with 1000 experience the fill is 1000 / 4000 = 0.25.
    cSynExperienceFill->fillAmount = target > 0 ? std::clamp(static_cast<float>(xp) / target, 0.f, 1.f) : 0;
    cSynExperienceText->text = std::to_string(xp) + " / " + std::to_string(target);
    cSynPadLock->SetActive(s.syn_public == 0);
    c_syn_icon->LoadFromSyndicateInfo(s);
    // The old rows must go before new ones are added, or a reload would list the members twice.
    ClearMembers();
    // Must come after cSyndicate is replaced; earlier it would judge leadership by the previous
    // page.
    const bool leader = LocalIsLeader();
    const std::string local = LocalName();
    for (const SyndicateMembers& member : cSyndicate.members) {
        Image* back =
            UIFactory::CreateImage(membersPivot, "Member", kRow, {{0.5f, 1}, {}, {560, 56}, {0.5f, 1}});
        GameObject* o = &back->gameObject();
        UIFactory::KeepHeight(o, 56);
        auto* row = o->AddComponent<MembersElement>();
        row->manager = this;
        row->icon =
            UIFactory::CreateImage(o, "Avatar", Color::White(), {{0, 0.5f}, {8, 0}, {44, 44}, {0, 0.5f}});
        row->playerName = Plain(o, "PlayerName", 18, {{0, 0.5f}, {60, 0}, {200, 28}, {0, 0.5f}});
        row->level = Plain(o, "Level", 15, {{0, 0.5f}, {262, 0}, {60, 24}, {0, 0.5f}}, kMuted);
        row->mmrBackground =
            UIFactory::CreateImage(o, "MmrBackground", kQuiet, {{0, 0.5f}, {324, 0}, {100, 36}, {0, 0.5f}});
        row->mmrIcon = UIFactory::CreateImage(&row->mmrBackground->gameObject(), "MmrIcon", Color::White(),
                                              {{0, 0.5f}, {4, 0}, {28, 28}, {0, 0.5f}});
        row->mmr =
            Plain(&row->mmrBackground->gameObject(), "Mmr", 15, {{0, 0.5f}, {36, 0}, {60, 24}, {0, 0.5f}});
        Text* rank =
            Label(o, "Rank", "loc_txt_syndicate_leader", 14, {{0, 0.5f}, {430, 0}, {70, 24}, {0, 0.5f}});
        rank->color = {0.95f, 0.8f, 0.3f, 1};
        row->rank = &rank->gameObject();
        Button* kick = KeyButton(o, "KickOption", "loc_but_syndicate_kickbtn",
                                 {{1, 0.5f}, {-6, 0}, {90, 36}, {1, 0.5f}}, {0.6f, 0.22f, 0.2f, 1});
        // The row pointer is captured directly, as the button is a child of the row's object and
        // goes away with it.
        kick->onClick.AddListener([row] { row->CreateConfirmationKickAlert(); });
        row->kickOption = &kick->gameObject();
        // Called once all the row's widgets are assigned. The creator comparison marks the leader,
        // and the last argument is true just for a leader looking at someone else, so leaders are
        // not offered to kick themselves.
        row->UpdateUi(member.username, member.avatar, member.level, member.username == s.syn_user_creator,
                      member.mmr, leader && member.username != local);
        // Registered so that ClearMembers and DeleteMemberPanel can find the row again.
        memberRows_.push_back(o);
    }
    ShowOnly(currentSyndicateObj);
    Debug::Log("Leader controls: " + std::to_string(adminControls.size()));
    // The controls are set both ways on each page, since the same widgets may have served a page
    // where the player's role was different.
    for (DisableAdminSyndicateObj* control : adminControls) control->EnableOrDisable(leader);
    if (leader) GetAllPendingRequests();
}

void SyndicateManager::GetSyndicateInfo() {
    StartSequence(_GetSyndicateInfo());
}

// Refreshes the player's own record in PlayerData and leaves the visible page alone. It runs
// without an overlay, and a failed or unreadable answer ends it without an alert.
Sequence SyndicateManager::_GetSyndicateInfo() {
    auto request =
        WebRequest::Get(BackendRequests::Url("syndicates/get_all/", std::to_string(LocalSyndicateId())));
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Own syndicate")) co_return;
    std::optional<SyndicatePage> page = ReadPage(request->text());
    PlayerData* hub = PlayerData::instance;
    // PlayerData is fetched after the wait, not before, so the pointer is not carried across the
    // suspension.
    if (!page || page->syndicate.empty() || !hub) co_return;
    // The optional must hold a value before it is dereferenced on the next line.
    if (!hub->localPlayer.currentSyndicate) hub->localPlayer.currentSyndicate = SyndicateInfo{};
    hub->localPlayer.currentSyndicate->LoadFromSyndicatePage(page->syndicate.front());
    const SyndicateInfo& s = *hub->localPlayer.currentSyndicate;
    // Comes last because the chat is joined with the name, id and tag that were just copied from
    // the page.
    if (SocialLink::instance) SocialLink::instance->JoinSyndicateChat(s.syn_name, s.syn_id, s.syn_tag);
}

// Returns the localization key of the first problem found, or an empty string if the form can be
// sent. Name and tag are required, and a name needs at least three bytes: "ab" is refused and
// "abc" passes.
std::string SyndicateManager::CheckSyndicateCreateInputs() const {
    const std::string name = syn_name ? syn_name->text() : std::string();
    if (name.empty()) return "loc_txt_syndicate_nameerror1";
    if (name.size() <= 2) return "loc_txt_syndicate_nameerror2";
    if (!syn_tag || syn_tag->text().empty()) return "loc_txt_syndicate_tagerror";
    return {};
}

void SyndicateManager::CreateSyndicate() {
    // Passing this check also proves that syn_name and syn_tag exist, which the lines below rely
    // on.
    if (const std::string error = CheckSyndicateCreateInputs(); !error.empty()) {
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"), Localized(error));
        return;
    }
    std::string tag = syn_tag->text();
    // The unsigned cast maps bytes above 127 to 128..255, which SetToUpper returns unchanged; a
    // negative char would widen to a huge value instead. The tag "kyx" becomes "KYX".
    for (char& c : tag) c = static_cast<char>(SetToUpper(static_cast<unsigned char>(c)));
    // The community style is sent as its text in the current language, not as its key. syn_faction
    // and syn_position are used as indexes without a check, so they must stay within their lists.
    CreateSyndicateElements form(syn_name->text(), tag,
                                 factionOptions.empty() ? "" : factionOptions[syn_faction],
                                 syn_description ? syn_description->text() : "",
                                 Localized(kCommunityStyleKeys[syn_position]), syn_isPublic);
    // The order here is front, middle, back, the reverse of the order SyndicateIcon uses; swapping
    // arguments would still compile.
    form.SetIconAndColors(currentForegroundId, currentMiddleId, currentBackgroundId, currentForegroundColor,
                          currentMiddleColor, currentBackgroundColor);
    StartSequence(_CreateSyndicate(std::move(form)));
}

// The form is taken by value, so it lives in the sequence itself and not in the caller, which
// returns while the request is still running.
Sequence SyndicateManager::_CreateSyndicate(CreateSyndicateElements form) {
    // ordered_json keeps the fields in the order in which they are inserted, where plain json
    // would sort them by name.
    const std::string body = nlohmann::ordered_json(form).dump();
    Debug::Log(body);
    auto request = WebRequest::PostJson(BackendRequests::Url("syndicates/new"), body);
    {
        SyndicateRequestOverlay overlay;
        co_await request->Send();
    }
    if (BackendRequests::Failed(*request, "Syndicate creation")) co_return;
    TakeCreateAnswer(request->text());
}

// Sorts the answer into three outcomes: a refusal with a text to show, a syndicate id, or neither.
// A brace anywhere marks a refusal; without one the answer has to be a bare number.
SyndicateManager::CreateAnswer SyndicateManager::ReadCreateAnswer(std::string_view answer) {
    CreateAnswer read;
    if (answer.find('{') != std::string_view::npos) {
        // Set before parsing, so the player still gets a message if the error record cannot be
        // converted.
        read.refusal = Localized("loc_txt_syndicate_nameerror2");
        std::string refused;
        // The JSON is expected after a prefix of ten characters. Shorter answers get an empty
        // view, because substr throws when the start lies beyond the end.
        const auto j = ParseOutsideJson(answer.size() > 10 ? answer.substr(10) : std::string_view(), refused);
        try {
            read.refusal = j.get<HttpError>().text;
        } catch (const std::exception& e) {
            Debug::LogWarning(std::string("The creation's refusal is not an error record: ") + e.what());
        }
        return read;
    }
    // The whole answer is the number: "500 Internal Server Error" names no syndicate.
    const std::string_view number = JsonHelper::Trim(answer);
    int id = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), id);
    // All conditions matter: "42" gives 42, while "42abc" stops early at 'a', a number too large
    // for int sets error, and "0" or "-3" fails the range test.
    if (!number.empty() && error == std::errc() && end == number.data() + number.size() && id > 0)
        read.id = id;
    return read;
}

// A refusal is shown to the player, an unreadable answer is just logged, and an id makes the
// player a member.
void SyndicateManager::TakeCreateAnswer(const std::string& answer) {
    const CreateAnswer read = ReadCreateAnswer(answer);
    if (read.refusal) {
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"), *read.refusal);
        return;
    }
    if (!read.id) {
        Debug::LogError("The creation's answer is not a syndicate id (" + std::to_string(answer.size()) +
                        " bytes)");
        return;
    }
    const int id = *read.id;
    if (PlayerData* hub = PlayerData::instance) {
        if (!hub->localPlayer.currentSyndicate) hub->localPlayer.currentSyndicate = SyndicateInfo{};
        // The id must be stored before the two calls below, since both build their request from
        // LocalSyndicateId.
        hub->localPlayer.currentSyndicate->syn_id = id;
    }
    // Open loads the page to be shown, while GetSyndicateInfo fills the rest of the player's
    // record and joins the chat.
    Open();
    GetSyndicateInfo();
}

void SyndicateManager::ListRandomSyndicates() {
    StartSequence(_ListRandomSyndicates());
}

Sequence SyndicateManager::_ListRandomSyndicates() {
    // The old rows are removed before the request starts, so a failed load leaves no outdated
    // entries and ShowSyndicateList can simply append.
    for (GameObject* row : listRows_) {
        row->SetActive(false);
        GameObject::Destroy(row);
    }
    listRows_.clear();
    auto request = WebRequest::Get(BackendRequests::Url("syndicates/get_random"));
    {
        SyndicateRequestOverlay overlay;
        co_await request->Send();
    }
    ++answers;
    auto list = BackendRequests::Failed(*request, "Syndicate list") ? std::nullopt
                                                                    : ReadSyndicateList(request->text());
    // An answer that failed or could not be read raises the alert; an empty list is valid and goes
    // on to the view.
    if (!list) {
        KyxAlertManager::CreateAlert(
            Localized("loc_tit_store_error"),
            BackendRequests::CouldNotLoad("loc_txt_syndicate_listerror", BackendRequests::FaultOf(*request)));
        co_return;
    }
    ShowSyndicateList(*list);
}

// Appends rows without clearing, so the caller must have emptied listRows_ first.
void SyndicateManager::ShowSyndicateList(const std::vector<SyndicateListItem>& list) {
    ShowOnly(searchSyndicateObj);
    // The first entry is selected right away, which fills the detail side and gives the join
    // button a target before the player clicks a row.
    if (!list.empty()) HighLightSyndicate(list.front());
    for (const SyndicateListItem& entry : list) {
        Image* back = UIFactory::CreateImage(syndicatePanelPivot, "SyndicatePanel", kRow,
                                             {{0.5f, 1}, {}, {520, 64}, {0.5f, 1}});
        GameObject* o = &back->gameObject();
        UIFactory::KeepHeight(o, 64);
        auto* panel = o->AddComponent<SyndicatePanel>();
        panel->manager = this;
        panel->icon = SyndicateIcon::Create(o, "Icon", 52);
        RectTransform* at = RectTransform::Of(&panel->icon->gameObject());
        // Create anchors an icon at its parent's centre; in a row it is moved to the left edge,
        // ahead of the name that starts at 72.
        at->anchorMin = at->anchorMax = {0, 0.5f};
        at->anchoredPosition = {36, 0};
        panel->synName = Plain(o, "SynName", 18, {{0, 0.5f}, {72, 10}, {260, 26}, {0, 0.5f}});
        panel->synLevel = Plain(o, "SynLevel", 14, {{0, 0.5f}, {72, -14}, {160, 22}, {0, 0.5f}}, kMuted);
        panel->membersCount = Plain(o, "MembersCount", 16, {{1, 0.5f}, {-60, 0}, {80, 26}, {1, 0.5f}}, kMuted,
                                    TextAnchor::MiddleRight);
        Image* lock = UIFactory::CreateImage(o, "PadLock", {0.9f, 0.75f, 0.3f, 1},
                                             {{1, 0.5f}, {-14, 0}, {20, 24}, {1, 0.5f}});
        panel->padLock = &lock->gameObject();
        auto* button = o->AddComponent<Button>();
        button->targetGraphic = back;
        button->onClick.AddListener([panel] { panel->HighLightSyndicate(); });
        // Initialize comes after the widgets, the icon and the padlock are assigned, so that it
        // can fill them from the entry.
        panel->Initialize(entry);
        listRows_.push_back(o);
    }
}

// Besides filling the detail side, this records the id that JoinCurrentSyndicate will use, so the
// syndicate shown and the one joined stay the same.
void SyndicateManager::HighLightSyndicate(const SyndicateListItem& entry) {
    const SyndicateInfo& s = entry.syndicate;
    fSynIcon->LoadFromSyndicateInfo(s);
    fSynName->SetPlainText(s.syn_name);
    ShowSyndicateLevel(fSynLevel, s.syn_level);
    fSynDescription->SetPlainText(s.syn_description);
    fSynFaction->SetPlainText(s.syn_faction_affiliation);
    fSynMoves->SetPlainText(s.syn_community_style);
    selectedSyndicateID = s.syn_id;
}

void SyndicateManager::JoinCurrentSyndicate() {
    // 0 means nothing is selected, so no request goes out.
    if (selectedSyndicateID != 0) JoinSyndicateById(selectedSyndicateID);
}

// Hides the search view and sends nothing; the join request itself starts in JoinSyndicateById.
void SyndicateManager::JoinSyndicate() {
    if (searchSyndicateObj) searchSyndicateObj->SetActive(false);
}

void SyndicateManager::JoinSyndicateById(int id) {
    StartSequence(_JoinSyndicate(id));
}

void SyndicateManager::OpenSearchSyndicateInputField() {
    KyxAlertManager::CreateInputFieldAlert(
        Localized("loc_tit_store_alerttitle"), Localized("loc_txt_syndicate_enterid"),
        [this] { AcceptSearchInputField(KyxAlertManager::storedString.value_or("")); },
        InputField::ContentType::IntegerNumber);
}

// std::stoi stops at the first character that is not a digit, so the count of characters used is
// compared with the length: "12a" uses 2 of 3 and is refused. Empty text and numbers too large for
// int throw, and end in the same alert.
void SyndicateManager::AcceptSearchInputField(const std::string& typed) {
    int id = 0;
    size_t used = 0;
    try {
        id = std::stoi(typed, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != typed.size() || id <= 0) {
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_txt_syndicate_notfounderror"));
        return;
    }
    JoinSyndicateById(id);
    Debug::Log("Se esta intentando unir al syndicate: " + typed);
}

Sequence SyndicateManager::_JoinSyndicate(int id) {
    auto request =
        WebRequest::PostForm(BackendRequests::Url("syndicates/request_join_syndicate/", std::to_string(id)) +
                                 "/" + PercentEncodePathSegment(LocalName()) + "/request",
                             {});
    {
        SyndicateRequestOverlay overlay;
        co_await request->Send();
    }
    ++answers;
    if (BackendRequests::Failed(*request, "Syndicate join")) co_return;
    TakeJoinAnswer(id, request->text());
}

// The answer is told apart by its wording, so these texts must match the server's exactly. The
// first test needs the whole text, the other two a part of it. An answer that matches none of them
// is taken as membership.
void SyndicateManager::TakeJoinAnswer(int id, const std::string& answer) {
    Debug::Log(answer);
    if (answer == "This Syndicate is full, you must go to the next level.") {
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_txt_syndicate_fullerror"));
    } else if (answer.find("request Added") != std::string::npos) {
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_alerttitle"),
                                     Localized("loc_txt_syndicate_request"));
    } else if (answer.find("This user already have a Request or Invite to a Syndicate Number") !=
               std::string::npos) {
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_alerttitle"),
                                     Localized("loc_txt_syndicate_request2"));
    } else {
        if (PlayerData* hub = PlayerData::instance) {
            if (!hub->localPlayer.currentSyndicate) hub->localPlayer.currentSyndicate = SyndicateInfo{};
            // Stored first, as both calls below read the id from PlayerData.
            hub->localPlayer.currentSyndicate->syn_id = id;
        }
        GetSyndicateInfo();
        Open();
    }
}

void SyndicateManager::GetAllPendingRequests() {
    StartSequence(_GetAllPendingRequests());
}

// Runs without an overlay and reports failure as a notification instead of an alert, so the page
// stays usable meanwhile.
Sequence SyndicateManager::_GetAllPendingRequests() {
    auto request = WebRequest::Get(
        BackendRequests::Url("syndicates/pending_request/", std::to_string(LocalSyndicateId())));
    co_await request->Send();
    ++answers;
    std::optional<std::vector<SyndicateJoinRequest>> list;
    if (!BackendRequests::Failed(*request, "Syndicate requests")) {
        Debug::Log(request->text());
        list = ReadJoinRequests(request->text());
    }
    // On failure the previous request list and its badge are left as they were.
    if (!list) {
        NotificationManager::Notify(BackendRequests::CouldNotLoad("loc_txt_syndicate_requestserror",
                                                                  BackendRequests::FaultOf(*request)));
        co_return;
    }
    TakeJoinRequests(std::move(*list));
}

// Keeps the list for OpenPendingRequests, which builds its rows from it without asking the server
// again.
void SyndicateManager::TakeJoinRequests(std::vector<SyndicateJoinRequest> list) {
    cSynJoinRequests = std::move(list);
    const int n = static_cast<int>(cSynJoinRequests.size());
    if (cSynNotificationCount) {
        cSynNotificationCount->text = std::to_string(n);
        // The count sits inside its badge, so the parent is switched and the whole badge
        // disappears at 0.
        cSynNotificationCount->gameObject().parent()->SetActive(n > 0);
    }
    if (cSynRequests) cSynRequests->SetActive(n > 0);
}

void SyndicateManager::OpenPendingRequests() {
    // A dialog that is still open is replaced, so two are not stacked on each other.
    if (requestsDialog_) GameObject::Destroy(requestsDialog_);
    Image* window = UIFactory::CreateImage(&gameObject(), "AlertSyndicateRequests", {0.14f, 0.15f, 0.21f, 1},
                                           {{0.5f, 0.5f}, {}, {620, 480}});
    requestsDialog_ = &window->gameObject();
    BindKey(
        UIFactory::CreateText(requestsDialog_, "Title", "", 24, {{0.5f, 1}, {0, -14}, {560, 34}, {0.5f, 1}}),
        "loc_tit_syndicate_requests", true);
    EscapeCloses::PressOnEscape(
        KeyButton(requestsDialog_, "Close", "loc_but_close", {{1, 1}, {-10, -10}, {100, 36}, {1, 1}}, kQuiet))
        ->onClick.AddListener([this] {
            GameObject::Destroy(requestsDialog_);
            // Cleared with the destruction, because the next OpenPendingRequests would otherwise
            // destroy the same object again.
            requestsDialog_ = nullptr;
        });
    ScrollRect* scroll = UIFactory::CreateScrollView(requestsDialog_, "SynRequestPivot",
                                                     {{0.5f, 1}, {0, -60}, {590, 400}, {0.5f, 1}});
    // The rows are a snapshot: requests that arrive while the dialog is open appear after it is
    // opened again.
    for (const SyndicateJoinRequest& r : cSynJoinRequests) {
        Image* back = UIFactory::CreateImage(&scroll->content->gameObject(), "SynRequestObj", kRow,
                                             {{0.5f, 1}, {}, {570, 56}, {0.5f, 1}});
        GameObject* o = &back->gameObject();
        UIFactory::KeepHeight(o, 56);
        auto* row = o->AddComponent<SynRequestObj>();
        row->manager = this;
        row->icon =
            UIFactory::CreateImage(o, "Avatar", Color::White(), {{0, 0.5f}, {8, 0}, {44, 44}, {0, 0.5f}});
        row->playerName = Plain(o, "PlayerName", 18, {{0, 0.5f}, {60, 0}, {170, 28}, {0, 0.5f}});
        row->level = Plain(o, "Level", 15, {{0, 0.5f}, {232, 0}, {60, 24}, {0, 0.5f}}, kMuted);
        row->mmrBackground =
            UIFactory::CreateImage(o, "MmrBackground", kQuiet, {{0, 0.5f}, {294, 0}, {90, 36}, {0, 0.5f}});
        row->mmrIcon = UIFactory::CreateImage(&row->mmrBackground->gameObject(), "MmrIcon", Color::White(),
                                              {{0, 0.5f}, {4, 0}, {28, 28}, {0, 0.5f}});
        row->mmr =
            Plain(&row->mmrBackground->gameObject(), "Mmr", 15, {{0, 0.5f}, {36, 0}, {50, 24}, {0, 0.5f}});
        // Both buttons capture their row, which outlives them as their parent object, and the row
        // itself passes on the answer.
        KeyButton(o, "Accept", "loc_but_syndicate_accept", {{1, 0.5f}, {-96, 0}, {84, 36}, {1, 0.5f}})
            ->onClick.AddListener([row] { row->AcceptRequest(); });
        KeyButton(o, "Decline", "loc_but_syndicate_decline", {{1, 0.5f}, {-6, 0}, {84, 36}, {1, 0.5f}},
                  kQuiet)
            ->onClick.AddListener([row] { row->DeclineRequest(); });
        row->UpdateUi(r.username, r.selected_avatar, r.level, r.mmr);
    }
}

void SyndicateManager::RespondPendingRequest(const std::string& username, const std::string& status) {
    StartSequence(_RespondPendingRequest(username, status));
}

// Both strings are copies, since the references given to RespondPendingRequest may be gone by the
// time the wait ends.
Sequence SyndicateManager::_RespondPendingRequest(std::string username, std::string status) {
    const std::string url = BackendRequests::Url("syndicates/close_req_syndicate/", username) + "/" + status;
    Debug::Log(url);
    auto request = WebRequest::PostForm(url, {{"POST", ""}});
    {
        SyndicateRequestOverlay overlay;
        co_await request->Send();
    }
    if (BackendRequests::Failed(*request, "Syndicate request answer")) co_return;
    // Reloading the page also fetches the request list again for a leader, so the member rows and
    // the badge both follow the answer.
    Open();
}

// The input starts with the present name, or empty if no page has been loaded.
void SyndicateManager::ChangeSyndicateName() {
    const std::string current = cSyndicate.syndicate.empty() ? "" : cSyndicate.syndicate.front().syn_name;
    KyxAlertManager::CreateInputFieldAlert(
        Localized("loc_txt_syndicate_changename"), current,
        [this] { CheckNewSyndicateName(KyxAlertManager::storedString.value_or("")); },
        InputField::ContentType::Alphanumeric);
}

void SyndicateManager::CheckNewSyndicateName(const std::string& typed) {
    // The same limit as in CheckSyndicateCreateInputs: at least three bytes.
    if (typed.size() > 2)
        ChangeSyndicateInfo("name", typed);
    else
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_txt_syndicate_nameerror2"));
}

void SyndicateManager::ChangeSyndicateDescription() {
    const std::string current =
        cSyndicate.syndicate.empty() ? "" : cSyndicate.syndicate.front().syn_description;
    KyxAlertManager::CreateInputFieldAlert(
        Localized("loc_txt_syndicate_changedesc"), current,
        [this] { CheckSyndicateDescription(KyxAlertManager::storedString.value_or("")); },
        InputField::ContentType::Alphanumeric);
}

void SyndicateManager::CheckSyndicateDescription(const std::string& typed) {
    // Passed on without a length check, so an empty description reaches the update request as
    // well.
    ChangeSyndicateInfo("description", typed);
}

void SyndicateManager::ChangeSyndicateFaction() {
    KyxAlertManager::CreateDropdownAlert(
        Localized("loc_txt_syndicate_changefact"), "",
        [this] { CheckSyndicateFaction(KyxAlertManager::storedString.value_or("")); },
        {"Veravudare", "Razorcorp", "Dawnlight", "Shadowcell"});
}

void SyndicateManager::CheckSyndicateFaction(const std::string& chosen) {
    ChangeSyndicateInfo("faction_affiliation", chosen);
}

void SyndicateManager::ChangeSyndicateCommunity() {
    std::vector<std::string> options;
    // The options are the translated style names, and the chosen text itself is sent, as it is
    // when a syndicate is created.
    for (const char* key : kCommunityStyleKeys) options.push_back(Localized(key));
    KyxAlertManager::CreateDropdownAlert(
        Localized("loc_txt_syndicate_changecomm"), "",
        [this] { CheckSyndicateCommunity(KyxAlertManager::storedString.value_or("")); }, options);
}

void SyndicateManager::CheckSyndicateCommunity(const std::string& chosen) {
    ChangeSyndicateInfo("community_style", chosen);
}

// Flips the flag in the stored page and sends the new value: 1 becomes 0, and anything else
// becomes 1. The reload after a successful change replaces the stored page with the server's
// state.
void SyndicateManager::ChangeSyndicatePublic() {
    if (cSyndicate.syndicate.empty()) return;
    int& flag = cSyndicate.syndicate.front().syn_public;
    flag = flag == 1 ? 0 : 1;
    ChangeSyndicateInfo("public", std::to_string(flag));
}

void SyndicateManager::ChangeSyndicateInfo(const std::string& field, const std::string& value) {
    StartSequence(_ChangeSyndicateInfo(field, value));
}

// The shared end of all the edit dialogs. Field and value are copies that outlive the caller, and
// the syndicate id is read before the wait, so a page change meanwhile does not redirect the
// update.
Sequence SyndicateManager::_ChangeSyndicateInfo(std::string field, std::string value) {
    const int id = cSyndicate.syndicate.empty() ? 0 : cSyndicate.syndicate.front().syn_id;
    auto request =
        WebRequest::PostForm(BackendRequests::Url("syndicates/update/", std::to_string(id)) + "/" +
                                 PercentEncodePathSegment(field) + "/" + PercentEncodePathSegment(value),
                             {{"POST", ""}});
    {
        SyndicateRequestOverlay overlay;
        co_await request->Send();
    }
    if (BackendRequests::Failed(*request, "Syndicate change")) co_return;
    Debug::Log(request->text());
    // The page is loaded again, so the widgets show what the server stored and not what was typed.
    StartSequence(_LoadSyndicatePage());
}

// Removes one row and corrects the count without a reload; it sends no request itself.
void SyndicateManager::DeleteMemberPanel(MembersElement* row) {
    auto it = std::find(memberRows_.begin(), memberRows_.end(), &row->gameObject());
    // The row leaves the list before it is destroyed, so a later ClearMembers does not touch a
    // dead object.
    if (it != memberRows_.end()) memberRows_.erase(it);
    row->gameObject().SetActive(false);
    GameObject::Destroy(&row->gameObject());
    if (cSyndicate.syndicate.empty()) return;
    SyndicateInfo& s = cSyndicate.syndicate.front();
    // Works on the count that ShowPage stored: at level 3, "12/30" becomes "11/30".
    s.membersCount -= 1;
    ShowMembers(cSynMembers, s.membersCount, s.syn_level);
}

// Only asks for confirmation; the request is sent from the alert's callback.
void SyndicateManager::LeaveSyndicate() {
    KyxAlertManager::CreateConfirmationAlert(Localized("loc_tlt_syndicate_leave"),
                                             Localized("loc_txt_syndicate_leave"),
                                             [this] { RealLeaveSyndicate(); });
}

void SyndicateManager::RealLeaveSyndicate() {
    StartSequence(_RealLeaveSyndicate());
}

Sequence SyndicateManager::_RealLeaveSyndicate() {
    // Copied once, so the path and the form field carry the same name.
    const std::string name = LocalName();
    auto request = WebRequest::PostForm(BackendRequests::Url("syndicates/exit_group/", name), {{name, ""}});
    {
        SyndicateRequestOverlay overlay;
        co_await request->Send();
    }
    if (BackendRequests::Failed(*request, "Syndicate leave")) co_return;
    // The player's record and the stored page are both reset before Open, which looks at the id,
    // while the leader check looks at cSyndicate. A failed request returns earlier and leaves both
    // untouched.
    if (PlayerData* hub = PlayerData::instance) hub->localPlayer.currentSyndicate = SyndicateInfo{};
    cSyndicate = {};
    Open();
    Debug::Log("Leaved syndicate");
}

// ---- The create view's emblem

void SyndicateManager::OpenCreateNewSyndicateMain() {
    // Each visit to the create view starts with a new random emblem, and the info panel is shown
    // instead of the two editing panels.
    CreateRandomIcon();
    n_iconModifier->SetActive(false);
    n_iconPicker->SetActive(false);
    n_rightInfo->SetActive(true);
}

// Draws the three indexes and colours, keeps them in the current fields that CreateSyndicate
// sends, and shows the same choice in the preview.
void SyndicateManager::CreateRandomIcon() {
    // Static, so the generator is seeded once and continues its series from one call to the next.
    static std::mt19937 dice{std::random_device{}()};
    const auto shapes = SyndicateArt::GetAllSyndicateShields();
    const auto symbols = SyndicateArt::GetAllSyndicateSymbols();
    auto draw = [](size_t n) {
        // The bounds are inclusive, hence n - 1. With n = 0 that would wrap around to the largest
        // size_t, so an empty set gives 0 without a draw.
        return n == 0 ? 0 : static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(dice));
    };
    currentBackgroundId = draw(shapes.size());
    currentMiddleId = draw(shapes.size());
    currentForegroundId = draw(symbols.size());
    // Both sets must have entries, because an index of 0 from an empty one would read outside the
    // vector.
    if (!shapes.empty() && !symbols.empty())
        n_syn_icon->UpdateAllSprites(shapes[currentBackgroundId], shapes[currentMiddleId],
                                     symbols[currentForegroundId]);
    // Without colour options, the current colours and the preview's tints stay as they are.
    if (syn_color_options.empty()) return;
    const Color back = syn_color_options[draw(syn_color_options.size())];
    const Color mid = syn_color_options[draw(syn_color_options.size())];
    const Color front = syn_color_options[draw(syn_color_options.size())];
    // Kept as hex text for the create form, while the preview takes the Color values directly.
    currentBackgroundColor = ColorUtility::ToHtmlStringRGB(back);
    currentMiddleColor = ColorUtility::ToHtmlStringRGB(mid);
    currentForegroundColor = ColorUtility::ToHtmlStringRGB(front);
    n_syn_icon->UpdateAllColors(back, mid, front);
}

// Modifier, picker and info panel replace one another: each opening method switches all three, so
// one is visible at a time.
void SyndicateManager::OpenIconModifier() {
    n_iconModifier->SetActive(true);
    n_iconPicker->SetActive(false);
    n_rightInfo->SetActive(false);
}

// Part 0 is the background, 1 the middle and 2 the front. The grid receives the present index and
// the part number; the first two choose from shapes, the last from symbols.
void SyndicateManager::OpenIconPicker(int part) {
    n_iconPicker->SetActive(true);
    n_iconModifier->SetActive(false);
    n_rightInfo->SetActive(false);
    if (part == 0) n_grid->LoadAllShields(currentBackgroundId, 0);
    if (part == 1) n_grid->LoadAllShields(currentMiddleId, 1);
    if (part == 2) n_grid->LoadAllSymbols(currentForegroundId, 2);
}

// Uses the same part numbers as OpenIconPicker, and other values change nothing. It stores the
// choice for the create form and does not redraw the preview.
void SyndicateManager::SetCurrentIndex(int part, int index) {
    if (part == 0) currentBackgroundId = index;
    if (part == 1) currentMiddleId = index;
    if (part == 2) currentForegroundId = index;
}

// Expects the "RRGGBB" form that CreateRandomIcon stores; the text goes into the create form
// unchecked.
void SyndicateManager::SetCurrentColor(int part, const std::string& rrggbb) {
    if (part == 0) currentBackgroundColor = rrggbb;
    if (part == 1) currentMiddleColor = rrggbb;
    if (part == 2) currentForegroundColor = rrggbb;
}

}  // namespace kyx
