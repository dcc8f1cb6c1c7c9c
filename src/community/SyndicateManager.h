#pragma once
// The syndicate screen: a player without a syndicate creates one (with its emblem) or finds one and
// asks to join; a member sees the page (emblem, level and experience, texts, members); the leader
// also edits the syndicate and its emblem, answers join requests and removes members. Every text a
// player wrote (names, descriptions, tags) is shown as plain text.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/services/CommunityRecords.h"

namespace kyx {

class Button;
class Image;
class InputField;
class Sprite;
class Text;
class Toggle;
class SyndicateIcon;
class SyndicateManager;

struct SyndicateMembers {
    std::string username;
    int avatar = 0;
    int mmr = 0;
    int level = 0;
};
void to_json(nlohmann::json& j, const SyndicateMembers& record);
void from_json(const nlohmann::json& j, SyndicateMembers& record);

// "syndicates/get_all/": the syndicate (first entry) and its members.
struct SyndicatePage {
    std::vector<SyndicateInfo> syndicate;
    std::vector<SyndicateMembers> members;
};
void to_json(nlohmann::json& j, const SyndicatePage& record);
void from_json(const nlohmann::json& j, SyndicatePage& record);

// One entry of "syndicates/get_random".
struct SyndicateListItem {
    SyndicateInfo syndicate;
    std::vector<SyndicateMembers> members;
};
void to_json(nlohmann::json& j, const SyndicateListItem& record);
void from_json(const nlohmann::json& j, SyndicateListItem& record);

struct SyndicateJoinRequest {
    int id = 0, syndicate_id = 0, selected_avatar = 0, mmr = 0, level = 0;
    std::string username, date_sent, message, status, type;
};
void to_json(nlohmann::json& j, const SyndicateJoinRequest& record);
void from_json(const nlohmann::json& j, SyndicateJoinRequest& record);

struct HttpError {
    std::string text;
};
void to_json(nlohmann::json& j, const HttpError& record);
void from_json(const nlohmann::json& j, HttpError& record);

// The body of "syndicates/new", fields in the order they go out.
struct CreateSyndicateElements {
    std::string username, syndicate_name, syndicate_description, tag, Banner_id, icon_id, faction,
        position_style, Level, is_public;
    int icon_img_front = 0, icon_img_middle = 0, icon_img_back = 0;
    std::string icon_color_front, icon_color_middle, icon_color_back;

    CreateSyndicateElements() = default;
    CreateSyndicateElements(std::string name, std::string tag, std::string faction, std::string description,
                            std::string positionStyle, bool isPublic);
    void SetIconAndColors(int front, int middle, int back, std::string frontColor, std::string middleColor,
                          std::string backColor);
};
void to_json(nlohmann::ordered_json& j, const CreateSyndicateElements& record);

// A leader-only control: its button is enabled, or its object shown, exactly for the leader.
class DisableAdminSyndicateObj : public Component {
  public:
    enum class ListOptions { Button = 0, Object = 1 };
    ListOptions listOptions = ListOptions::Button;
    Button* targetBtn = nullptr;
    GameObject* targetObj = nullptr;
    void EnableOrDisable(bool isLeader);
};

// A member row of the page.
class MembersElement : public Component {
  public:
    Text* playerName = nullptr;
    Image* icon = nullptr;
    Text* level = nullptr;
    GameObject* rank = nullptr;
    Text* mmr = nullptr;
    Image* mmrIcon = nullptr;
    Image* mmrBackground = nullptr;
    GameObject* kickOption = nullptr;
    SyndicateManager* manager = nullptr;

    void UpdateUi(const std::string& name, int avatar, int lv, bool isLeader, int rating, bool showKick);
    void CreateConfirmationKickAlert();
    void ConfirmKick();
    void KickThisPlayer();

  private:
    Sequence KickRequest();
};

// A join-request row of the request dialog.
class SynRequestObj : public Component {
  public:
    Text* playerName = nullptr;
    Image* icon = nullptr;
    Text* level = nullptr;
    Text* mmr = nullptr;
    Image* mmrIcon = nullptr;
    Image* mmrBackground = nullptr;
    SyndicateManager* manager = nullptr;  // the screen that opened the request list

    void UpdateUi(const std::string& name, int avatar, int lv, int rating);
    void AcceptRequest();
    void DeclineRequest();
};

// One entry of the search list.
class SyndicatePanel : public Component {
  public:
    Text* synName = nullptr;
    Text* synLevel = nullptr;
    Text* membersCount = nullptr;
    SyndicateIcon* icon = nullptr;
    GameObject* padLock = nullptr;
    SyndicateListItem page;
    SyndicateManager* manager = nullptr;

    void Initialize(const SyndicateListItem& entry);
    void HighLightSyndicate();
};

// The image grid of the emblem editors: one cell per sprite of a set, the current one marked.
class SyndicateSpriteSelection;
class SyndicateIconsGrid : public Component {
  public:
    GameObject* pivot = nullptr;
    int spriteToModify = 0;
    Image* sprites[3] = {nullptr, nullptr, nullptr};  // the edited emblem's parts
    SyndicateManager* manager = nullptr;
    std::vector<SyndicateSpriteSelection*> cells;

    void LoadAllShields(int currentIndex, int part);
    void LoadAllSymbols(int currentIndex, int part);
    void ClickedNewSprite(SyndicateSpriteSelection* cell);

  private:
    void Load(const std::vector<std::shared_ptr<Sprite>>& set, int currentIndex, int part);
};

class SyndicateSpriteSelection : public Component {
  public:
    int index = 0;
    std::shared_ptr<Sprite> sprite;
    SyndicateIconsGrid* grid = nullptr;
    void Initialize(std::shared_ptr<Sprite> picture, int position);
    void SetSelected();
    void SetUnselected();
    void OnClick();
};

// The palette: one swatch per colour; a pick tints the target images and sets the part's colour.
class SynColorPickerManager : public Component {
  public:
    std::vector<Image*> targetImages;
    int modifyIndex = 0;
    SyndicateManager* manager = nullptr;
    void Build(GameObject* swatches);
    void ChangeColor(Color c);
};

// The leader's editor of the syndicate's emblem: picks as in the create view, then six updates.
class ChangeSyndicateIcon : public Component {
  public:
    GameObject* iconPicker = nullptr;
    GameObject* iconModifier = nullptr;
    SyndicateIcon* _icon = nullptr;
    SyndicateIconsGrid* grid = nullptr;
    SyndicateManager* manager = nullptr;
    bool saved[6] = {};
    bool failed[6] = {};
    bool saving = false;

    void OnEnable() override;
    void OpenIconPicker(int part);
    void OpenIconModifier();
    void SaveNewIcon();
    void OnDisabled();

  private:
    Sequence _SaveNewIcon();
    Sequence _ChangeIconPart(std::string field, std::string value, int flag);
};

class SyndicateManager : public Component {
  public:
    // The screen's whole tree under parent (the main menu's syndicate area).
    static SyndicateManager* Create(GameObject* parent);

    // ---- Create view
    InputField* syn_name = nullptr;
    InputField* syn_tag = nullptr;
    InputField* syn_description = nullptr;
    std::vector<std::string> factionOptions, positionOptions;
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

    // What a handled answer shows: a loaded page, a join answer, a creation answer.
    void ShowPage(SyndicatePage page);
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
