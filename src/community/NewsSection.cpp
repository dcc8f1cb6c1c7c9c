/*
 * Fills the news tiles and the announcement area from two backend lists. NewsSection loads once on
 * Start, sets the featured item apart from a capped list of small tiles, builds them and fades the
 * section in. AnnouncementManager repeats its load for as long as the menu scene is active and
 * lists its entries from the most important down. In both, an answer that failed or could not be
 * read comes back as an empty optional, which leaves the display as it was and raises a toast.
 */
#include "src/community/NewsSection.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/net/WebRequest.h"
#include "engine/text/ColorUtility.h"
#include "engine/ui/Graphic.h"
#include "src/account/BackendRequests.h"
#include "src/community/NotificationManager.h"
#include "src/menus/OpenURL.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/menus/Widgets.h"
#include "src/services/JsonHelper.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/content/LoadImageFromWeb.h"

namespace kyx {

namespace {

// Only web addresses are loaded or linked; anything else is dropped with a log line.
std::string WebOnly(const std::string& address, const char* what) {
    // An empty address passes without a log line, since an item may simply have no link or
    // picture.
    if (address.empty() || OpenURL::IsWebAddress(address)) return address;
    Debug::LogWarning(std::string("News: a ") + what + " that is not a web address is ignored");
    return {};
}

}  // namespace

// ---- SubSection

void SubSection::UpdateSection(const std::string& imageUrl, const std::string& title,
                               const std::string& link) {
    const std::string picture = WebOnly(imageUrl, "picture");
    if (image && !picture.empty()) image->LoadImg(picture);
    // The backend's title: shown as plain text.
    if (text) text->SetPlainText(title);
    // Unlike the picture, the link is assigned even when empty, so a rejected address clears
    // whatever the button held before.
    if (button) button->UrlToOpen = WebOnly(link, "link");
}

// Fades the tile darker while selected and back to white afterwards. At 60 frames a second a step
// is about 0.117, so the shade goes 1, 0.88, 0.77, 0.65 and stops, a little under 0.7. The clamp
// matters on long frames: 0.2 seconds gives a step of 1.4, which would otherwise leave the range 0
// to 1.
void SubSection::Update() {
    const float step = 7 * static_cast<float>(Time::deltaTime());
    if (isSelected && _color > 0.7f) _color = std::clamp(_color - step, 0.0f, 1.0f);
    if (!isSelected && _color < 1) _color = std::clamp(_color + step, 0.0f, 1.0f);
    if (buttonImage) buttonImage->color = {_color, _color, _color, 1};
}

void SubSection::OnPointerEnter(PointerEventData&) {
    if (EventSystem::current()) EventSystem::current()->SetSelectedGameObject(&gameObject());
}

void SubSection::OnPointerExit(PointerEventData&) {
    // The selection is cleared only if it is still this tile. Otherwise leaving one tile after
    // another was selected would wipe the new selection.
    if (EventSystem::current() && EventSystem::current()->currentSelectedGameObject() == &gameObject())
        EventSystem::current()->SetSelectedGameObject(nullptr);
}

// ---- NewsSection

void NewsSection::Start() {
    LoadElements();
}

void NewsSection::OnEnable() {
    UpdateImages();
}

void NewsSection::LoadElements() {
    StartSequence(Load());
}

Sequence NewsSection::Load() {
    auto request = WebRequest::Get(BackendRequests::Url("news"));
    co_await request->Send();
    // The failure check comes first, so the text is parsed only for a request that succeeded.
    auto items = BackendRequests::Failed(*request, "News") ? std::nullopt : ReadNews(request->text());
    if (!items) {
        // The section stays unseen; the toast says why.
        NotificationManager::Notify(BackendRequests::CouldNotLoad("loc_not_notifyarea_newsError",
                                                                  BackendRequests::FaultOf(*request)));
        co_return;
    }
    Fill(std::move(*items));
}

std::optional<std::vector<NewsPanel>> NewsSection::ReadNews(std::string_view answer) {
    return JsonHelper::getJsonArray<NewsPanel>(answer);
}

void NewsSection::Fill(std::vector<NewsPanel> items) {
    subPanels.clear();
    size_t others = 0;
    // If several items are featured, the last one wins and the earlier ones are neither listed nor
    // counted. The counter runs on past the cap, so with two items too many the log line gets
    // kSmallTiles + 2 as the total. Items are moved out, so the list must not be read after this
    // loop.
    for (NewsPanel& item : items) {
        if (item.featured)
            mainPanel = std::move(item);
        else if (++others <= kSmallTiles)
            subPanels.push_back(std::move(item));
    }
    if (others > kSmallTiles) JsonHelper::LogCutList("News", others, kSmallTiles);
    // Without a featured item the large tile has nothing to show: it is hidden.
    if (mainTile) mainTile->SetActive(mainPanel.has_value());
    if (mainPanel) FillMain(true);
    // The vector holds plain pointers, so the old tiles are destroyed before it is cleared;
    // otherwise they would stay on screen beside the new ones.
    for (SubSection* old : subSections) GameObject::Destroy(&old->gameObject());
    subSections.clear();
    if (subPanelObj)
        for (const NewsPanel& item : subPanels) {
            SubSection* tile = subPanelObj(subPanelPivot);
            tile->UpdateSection(item.image_url, item.title, item.link);
            subSections.push_back(tile);
        }
    shown = true;
    FadePanelIn(&gameObject());
}

// Requires mainPanel to hold an item, which both callers check. A colour that cannot be parsed
// leaves the outline as it is.
void NewsSection::FillMain(bool withColor) {
    if (mainSectionButton) mainSectionButton->UrlToOpen = WebOnly(mainPanel->link, "link");
    const std::string picture = WebOnly(mainPanel->image_url, "picture");
    if (mainSectionImage && !picture.empty()) mainSectionImage->LoadImg(picture);
    if (mainSectionText) mainSectionText->SetPlainText(mainPanel->title);
    Color color;
    if (withColor && mainOutline && ColorUtility::TryParseHtmlString(mainPanel->main_color, color)) {
        mainOutline->effectColor = color;
        if (mainRoundedButton) mainRoundedButton->UpdateColors();
    }
}

// Asks for the large picture again when the section is enabled and the picture has not loaded yet.
// On the first enable, before an answer has arrived, mainPanel is empty and nothing happens.
void NewsSection::UpdateImages() {
    if (!mainSectionImage || mainSectionImage->imageLoaded || !mainSectionButton ||
        mainSectionButton->UrlToOpen.empty() || !mainPanel)
        return;
    FillMain(false);
}

// ---- AnnouncementElement

Color AnnouncementManager::ImportanceColor(int importance) {
    if (importance == 2) return {1, 0.36f, 0.36f, 1};
    if (importance == 1) return {1, 0.78f, 0.27f, 1};
    return {1, 1, 1, 1};
}

void AnnouncementElement::UpdateTexts(const std::string& title, const std::string& text,
                                      int importanceLevel) {
    realHeader = title;
    realDescription = text;
    if (header) header->SetPlainText(title);
    if (description) description->SetPlainText(text);
    if (importance) importance->color = AnnouncementManager::ImportanceColor(importanceLevel);
}

void AnnouncementElement::CreateBigAlert() {
    // Climbs from this entry through its parents to the nearest manager and closes its list, so
    // that the list does not stay open with the alert. The alert appears even if no manager is
    // found.
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* manager = o->GetComponent<AnnouncementManager>()) {
            manager->HideAnnouncements();
            break;
        }
    KyxAlertManager::CreateAnnouncementAlert(realHeader, realDescription);
}

// ---- AnnouncementManager

void AnnouncementManager::Start() {
    // The fallback to the first child must come before the load, because TakeAnswer shows and
    // hides the area through pivot.
    if (!pivot && !gameObject().children().empty()) pivot = gameObject().children().front().get();
    GetAnnouncements();
}

void AnnouncementManager::GetAnnouncements() {
    // Stopping the earlier cycle first means a repeated call reloads at once and still leaves a
    // single loop running.
    cycle_.Stop();
    cycle_ = StartSequence(Cycle());
}

Sequence AnnouncementManager::Cycle() {
    while (true) {
        auto request = WebRequest::Get(BackendRequests::Url("announcement"));
        co_await request->Send();
        auto answer = BackendRequests::Failed(*request, "Announcements") ? std::nullopt
                                                                         : ReadAnnouncements(request->text());
        if (answer) {
            // A success rearms the toast: two failures, a success and another failure give two
            // toasts, not three.
            toldFailure_ = false;
            TakeAnswer(std::move(*answer));
        } else if (!toldFailure_) {
            // The area keeps what it showed; one toast per run of failed loads.
            toldFailure_ = true;
            NotificationManager::Notify(BackendRequests::CouldNotLoad("loc_not_notifyarea_announcementsError",
                                                                      BackendRequests::FaultOf(*request)));
        }
        co_await WaitForSeconds(kReloadSeconds);
        // The scene is checked after the wait, so once the menu is left the loop ends at its next
        // wake without sending another request.
        Engine* engine = Engine::Current();
        if (!engine || engine->activeSceneName() != kMenuScene) co_return;
    }
}

std::optional<std::vector<KYX_Announcement>> AnnouncementManager::ReadAnnouncements(std::string_view answer) {
    return JsonHelper::getJsonArray<KYX_Announcement>(answer);
}

void AnnouncementManager::TakeAnswer(std::vector<KYX_Announcement> answer) {
    announcements = std::move(answer);
    // An empty list only hides the area; the old entries stay in it until the next list that has
    // any replaces them.
    if (pivot) pivot->SetActive(!announcements.empty());
    if (!announcements.empty()) InstantiatePanels();
}

void AnnouncementManager::InstantiatePanels() {
    for (AnnouncementElement* e : elements) GameObject::Destroy(&e->gameObject());
    elements.clear();
    if (!announcementElement) return;
    size_t listed = 0;
    // One pass per level puts the higher levels first and keeps the backend's order within each.
    // An entry with another level is neither shown nor counted. When the cap is reached, the least
    // important entries are the ones cut.
    for (int level : {2, 1, 0})
        for (const KYX_Announcement& a : announcements)
            if (a.importance == level && ++listed <= kShownEntries) {
                AnnouncementElement* e = announcementElement(announcementPivot);
                e->UpdateTexts(a.title, a.text, a.importance);
                elements.push_back(e);
            }
    if (listed > kShownEntries) JsonHelper::LogCutList("Announcements", listed, kShownEntries);
}

void AnnouncementManager::SwitchAnnouncementsView() {
    if (showingAnnouncements)
        HideAnnouncements();
    else
        ShowAnnouncements();
}

void AnnouncementManager::ShowAnnouncements() {
    if (announcementPivot) announcementPivot->SetActive(true);
    showingAnnouncements = true;
}

void AnnouncementManager::HideAnnouncements() {
    if (announcementPivot) announcementPivot->SetActive(false);
    // The flag is kept here and not in SwitchAnnouncementsView because CreateBigAlert also hides
    // the list. With a stale flag the next switch would hide it again instead of showing it.
    showingAnnouncements = false;
}

}  // namespace kyx
