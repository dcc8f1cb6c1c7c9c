#pragma once
// The rows of the syndicate screen: a member of the page, a join request, an entry of the search
// list, and the controls only the leader may use. Every name in them is shown as plain text.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/community/SyndicateRecords.h"

namespace kyx {

class Button;
class Image;
class Text;
class SyndicateIcon;
class SyndicateManager;

// A syndicate's level as its page and its search entry show it: the level word and the number, in
// the language shown (again after a language load).
void ShowSyndicateLevel(Text* text, int level);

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

}  // namespace kyx
