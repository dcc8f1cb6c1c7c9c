#pragma once
// The two read-only feeds of the menu scene: the news section (one featured item as a large tile,
// the others as small tiles, each with a web picture, a title and a link) and the announcements
// (short texts by importance, fetched again every 120 seconds while the menu scene is shown).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/input/EventHandlers.h"
#include "src/community/BoardRecords.h"

namespace kyx {

class Image;
class LoadImageFromWeb;
class OpenURL;
class Outline;
class RoundedButton;
class Text;

class SubSection : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    LoadImageFromWeb* image = nullptr;
    Text* text = nullptr;
    OpenURL* button = nullptr;
    Image* buttonImage = nullptr;
    bool isSelected = false;
    float _color = 1;

    // A picture address or link that is not a web address is not loaded or linked.
    void UpdateSection(const std::string& imageUrl, const std::string& title, const std::string& link);
    void Update() override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnSelect() override { isSelected = true; }
    void OnDeselect() override { isSelected = false; }
};

class NewsSection : public Component {
  public:
    // The column under the large tile holds three small tiles; further items get none.
    static constexpr size_t kSmallTiles = 3;

    LoadImageFromWeb* mainSectionImage = nullptr;
    Text* mainSectionText = nullptr;
    RoundedButton* mainRoundedButton = nullptr;
    OpenURL* mainSectionButton = nullptr;
    Outline* mainOutline = nullptr;
    // Makes a small tile under the pivot.
    std::function<SubSection*(GameObject*)> subPanelObj;
    GameObject* subPanelPivot = nullptr;
    GameObject* mainTile = nullptr;
    std::optional<NewsPanel> mainPanel;
    std::vector<NewsPanel> subPanels;
    std::vector<SubSection*> subSections;
    bool shown = false;

    void Start() override;
    void OnEnable() override;
    void LoadElements();
    void UpdateImages();
    // The answer's items into the tiles (the last featured one large, the first kSmallTiles
    // others small), then the section fades in.
    void Fill(std::vector<NewsPanel> items);
    // The "news" answer as items; none when it is not a list of news items.
    static std::optional<std::vector<NewsPanel>> ReadNews(std::string_view answer);

  private:
    Sequence Load();
    void FillMain(bool withColor);
};

class AnnouncementElement : public Component {
  public:
    std::string realHeader, realDescription;
    Text* header = nullptr;
    Text* description = nullptr;
    Image* importance = nullptr;

    void UpdateTexts(const std::string& title, const std::string& text, int importanceLevel);
    void CreateBigAlert();
};

class AnnouncementManager : public Component {
  public:
    static constexpr double kReloadSeconds = 120;
    // Four entries fill the open list under its button; the most important ones are shown.
    static constexpr size_t kShownEntries = 4;
    static constexpr const char* kMenuScene = "MainMenuNew";

    std::vector<KYX_Announcement> announcements;
    GameObject* announcementPivot = nullptr;
    // Makes a list entry under the pivot.
    std::function<AnnouncementElement*(GameObject*)> announcementElement;
    std::vector<AnnouncementElement*> elements;
    GameObject* pivot = nullptr;
    bool showingAnnouncements = false;

    void Start() override;
    void GetAnnouncements();
    // A successful answer: the list is rebuilt and the area shown while there are any.
    void TakeAnswer(std::vector<KYX_Announcement> answer);
    // The "announcement" answer; none when it is not a list of announcements.
    static std::optional<std::vector<KYX_Announcement>> ReadAnnouncements(std::string_view answer);
    void InstantiatePanels();
    void SwitchAnnouncementsView();
    void ShowAnnouncements();
    void HideAnnouncements();
    static Color ImportanceColor(int importance);

  private:
    Sequence Cycle();
    SequenceHandle cycle_;
    bool toldFailure_ = false;  // a failed load is told once until a load succeeds
};

}  // namespace kyx
