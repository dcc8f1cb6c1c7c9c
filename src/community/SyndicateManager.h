#pragma once
// The syndicate screen: a player without a syndicate creates one (with its emblem) or finds one and
// asks to join; a member sees the page (emblem, level and experience, texts, members); the leader
// also edits the syndicate and its emblem, answers join requests and removes members. Every text a
// player wrote (names, descriptions, tags) is shown as plain text.
// Its rows are in SyndicateRows.h, its emblem editors in SyndicateEmblemEditor.h, the records it
// sends and takes in SyndicateRecords.h.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/account/SocialListener.h"
#include "src/community/SyndicateRecords.h"

namespace kyx {

class ChangeSyndicateIcon;
class DisableAdminSyndicateObj;
class Image;
class InputField;
class MembersElement;
class SynColorPickerManager;
class SyndicateIcon;
class SyndicateIconsGrid;
class Text;

class SyndicateManager : public Component, public SocialListener {
  public:
    // The screen's whole tree under parent (the main menu's syndicate area).
    static SyndicateManager* Create(GameObject* parent);

    // A syndicate of the top level takes 50 members, and a join request is a member to be; the
    // search lists a screenful of syndicates.
    static constexpr size_t kListedMembers = 50, kListedJoinRequests = 50, kListedSyndicates = 10;
    // The answers as the screen reads them: none when an answer is not what it should be. A
    // page keeps its first kListedMembers members; the lists their first entries.
    static std::optional<SyndicatePage> ReadPage(std::string_view answer);
    static std::optional<std::vector<SyndicateListItem>> ReadSyndicateList(std::string_view answer);
    static std::optional<std::vector<SyndicateJoinRequest>> ReadJoinRequests(std::string_view answer);
    // The creation's answer: the new syndicate's id (the whole text a number), or the text of
    // the server's refusal (an answer holding "{"), or neither.
    struct CreateAnswer {
        std::optional<int> id;
        std::optional<std::string> refusal;
    };
    static CreateAnswer ReadCreateAnswer(std::string_view answer);

    // ---- Create view
    InputField* syn_name = nullptr;
    InputField* syn_tag = nullptr;
    InputField* syn_description = nullptr;
    // The community styles a syndicate may take; the server keeps the chosen one's text.
    static constexpr std::array<const char*, 8> kCommunityStyleKeys = {
        "loc_tit_comcards_law", "loc_tit_comcards_und", "loc_txt_comcards_rel", "loc_txt_comcards_uni",
        "loc_txt_comcards_gov", "loc_txt_comcards_ent", "loc_tit_comcards_cor", "loc_tit_comcards_act"};
    std::vector<std::string> factionOptions;
    int syn_faction = 0, syn_position = 0;  // the chosen options
    Text* factionCaption = nullptr;
    Text* positionCaption = nullptr;
    bool syn_isPublic = true;
    SyndicateIcon* n_syn_icon = nullptr;
    std::vector<Color> syn_color_options;
    GameObject* n_rightInfo = nullptr;
    GameObject* n_iconModifier = nullptr;
    GameObject* n_iconPicker = nullptr;
    SyndicateIconsGrid* n_grid = nullptr;
    SynColorPickerManager* n_palette = nullptr;
    int currentBackgroundId = 0, currentMiddleId = 0, currentForegroundId = 0;
    std::string currentBackgroundColor = "FFFFFF", currentMiddleColor = "FFFFFF",
                currentForegroundColor = "FFFFFF";

    // ---- The four views
    GameObject* noSyndicateObj = nullptr;
    GameObject* createSyndicateObj = nullptr;
    GameObject* currentSyndicateObj = nullptr;
    GameObject* searchSyndicateObj = nullptr;

    // ---- Current view
    Text* cSynName = nullptr;
    Text* cSynLevel = nullptr;
    Text* cSynDescription = nullptr;
    Text* cSynFaction = nullptr;
    Text* cSynMoves = nullptr;
    Text* cSynCurrency = nullptr;
    Text* cSynMembers = nullptr;
    GameObject* cSynPadLock = nullptr;
    GameObject* cSynRequests = nullptr;
    Text* cSynNotificationCount = nullptr;
    Image* cSynExperienceFill = nullptr;
    Text* cSynExperienceText = nullptr;
    GameObject* membersPivot = nullptr;
    SyndicateIcon* c_syn_icon = nullptr;
    ChangeSyndicateIcon* emblemEditor = nullptr;
    SyndicatePage cSyndicate;
    std::vector<SyndicateJoinRequest> cSynJoinRequests;
    std::vector<DisableAdminSyndicateObj*> adminControls;

    // ---- Search view
    GameObject* syndicatePanelPivot = nullptr;
    SyndicateIcon* fSynIcon = nullptr;
    Text* fSynName = nullptr;
    Text* fSynLevel = nullptr;
    Text* fSynDescription = nullptr;
    Text* fSynFaction = nullptr;
    Text* fSynMoves = nullptr;
    int selectedSyndicateID = 0;

    // Grows when a page load, a listing or a request list has been handled (tests wait on it).
    int answers = 0;

    void OnEnable() override;
    void OnDisable() override;
    // While shown: the server changed the player's syndicate, or a join request came to its leader.
    void SyndicateChanged() override;

    void Open();
    void OpenSearchSyndicate();
    static char32_t SetToUpper(char32_t c);
    void SwitchIsPublic(bool on) { syn_isPublic = on; }
    void CreateSyndicate();
    // The first failing rule's text key, empty when the form is valid.
    std::string CheckSyndicateCreateInputs() const;
    void JoinCurrentSyndicate();
    void JoinSyndicate();
    static int GetSyndicateRemainingExperience(int level);
    void GetAllPendingRequests();
    void OpenPendingRequests();
    void RespondPendingRequest(const std::string& username, const std::string& status);
    void ChangeSyndicateName();
    void CheckNewSyndicateName(const std::string& typed);
    void ChangeSyndicateDescription();
    void CheckSyndicateDescription(const std::string& typed);
    void ChangeSyndicateFaction();
    void CheckSyndicateFaction(const std::string& chosen);
    void ChangeSyndicatePublic();
    void ChangeSyndicateCommunity();
    void CheckSyndicateCommunity(const std::string& chosen);
    void ChangeSyndicateInfo(const std::string& field, const std::string& value);
    void DeleteMemberPanel(MembersElement* row);
    void ListRandomSyndicates();
    void OpenSearchSyndicateInputField();
    void AcceptSearchInputField(const std::string& typed);
    void HighLightSyndicate(const SyndicateListItem& entry);
    void JoinSyndicateById(int id);
    void LeaveSyndicate();
    void RealLeaveSyndicate();
    void GetSyndicateInfo();

    // ---- Emblem, create view
    void OpenCreateNewSyndicateMain();
    void CreateRandomIcon();
    void OpenIconModifier();
    void OpenIconPicker(int part);
    void SetCurrentIndex(int part, int index);
    void SetCurrentColor(int part, const std::string& rrggbb);

    // What a handled answer shows: a loaded page, a listing, the join requests (the leader's
    // button and count), a join answer, a creation answer.
    void ShowPage(SyndicatePage page);
    void ShowSyndicateList(const std::vector<SyndicateListItem>& list);
    void TakeJoinRequests(std::vector<SyndicateJoinRequest> list);
    void TakeJoinAnswer(int id, const std::string& answer);
    void TakeCreateAnswer(const std::string& answer);

    // The leader as the loaded page names them.
    bool LocalIsLeader() const;
    int LocalSyndicateId() const;

  private:
    Sequence _LoadSyndicatePage();
    Sequence _GetSyndicateInfo();
    Sequence _CreateSyndicate(CreateSyndicateElements form);
    Sequence _ListRandomSyndicates();
    Sequence _JoinSyndicate(int id);
    Sequence _GetAllPendingRequests();
    Sequence _RespondPendingRequest(std::string username, std::string status);
    Sequence _ChangeSyndicateInfo(std::string field, std::string value);
    Sequence _RealLeaveSyndicate();
    void ShowOnly(GameObject* view);
    void ClearMembers();
    GameObject* requestsDialog_ = nullptr;
    std::vector<GameObject*> memberRows_;
    std::vector<GameObject*> listRows_;
};

}  // namespace kyx
