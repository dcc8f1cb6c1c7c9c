// The missions side panel (app-wide, over every scene): the rows of the unfinished missions with
// their bars and rewards, the time left until the daily reset, and the completion notice.
#include "src/community/MissionsPanel.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/match/GameManager.h"
#include "src/community/MissionsManager.h"
#include "src/community/NotificationManager.h"
#include "src/menus/KyXButton.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

const Color kPanel{0.1f, 0.11f, 0.16f, 1};
const Color kRow{0.18f, 0.2f, 0.27f, 1};
const Color kMuted{0.75f, 0.77f, 0.82f, 1};

Text* Line(GameObject* parent, const std::string& name, float size, const UIFactory::Placement& at,
           Color color = Color::White()) {
    return UIFactory::CreateText(parent, name, "", size, at, color, TextAnchor::MiddleLeft);
}

// One row: title, type, rule, the bar (its full width stands for the target) and the reward.
MissionsItem* BuildRow(GameObject* pivot) {
    // The height stands both in this placement and in the KeepHeight call below, so the two
    // numbers must change together.
    Image* back = UIFactory::CreateImage(pivot, "Mission", kRow, {{0.5f, 1}, {}, {400, 128}, {0.5f, 1}});
    GameObject* o = &back->gameObject();
    UIFactory::KeepHeight(o, 128);
    auto* row = o->AddComponent<MissionsItem>();
    // Room for a title of two lines (a longer one shrinks to fit), the rule beneath it.
    row->missionTitle = Line(o, "MissionTitle", 18, {{0, 1}, {12, -8}, {270, 44}, {0, 1}});
    row->missionTitle->enableAutoSizing = true;
    row->missionTitle->fontSizeMin = 12;
    row->missionTitle->fontSizeMax = 18;
    row->missionType = Line(o, "MissionType", 14, {{1, 1}, {-12, -8}, {100, 22}, {1, 1}}, kMuted);
    row->missionType->alignment = TextAnchor::MiddleRight;
    row->missionRule = Line(o, "MissionRule", 15, {{0, 1}, {12, -54}, {376, 24}, {0, 1}}, kMuted);
    // The bar's rectangle is scaled so that the row's own 1320 units fit its 300 pixels.
    RectTransform* track = UIFactory::CreateRect(o, "Track", {{0, 0}, {12, 12}, {300, 16}, {0, 0}});
    UIFactory::CreateImage(&track->gameObject(), "TrackBack", {0.1f, 0.1f, 0.13f, 1},
                           {{0, 0.5f}, {}, {300, 16}, {0, 0.5f}});
    RectTransform* scaled =
        UIFactory::CreateRect(&track->gameObject(), "Scaled", {{0, 0.5f}, {}, {1320, 16}, {0, 0.5f}});
    // A half-done mission fills 660 of the 1320 units, which this scale draws as 660 * 300 / 1320
    // = 150 pixels. Only the width is scaled; the height stays 16.
    scaled->gameObject().transform().localScale = {300.f / MissionsItem::kBarWidth, 1, 1};
    // The fill starts with no width and is pinned at its left edge, so widening it grows it to the
    // right. It has to sit under the scaled rectangle: placed straight on the track, a full bar
    // would run 1320 pixels across a row of 400.
    Image* fill = UIFactory::CreateImage(&scaled->gameObject(), "FillBar", {0.35f, 0.75f, 0.45f, 1},
                                         {{0, 0.5f}, {}, {0, 16}, {0, 0.5f}});
    row->fillBar = fill->rectTransform();
    // The progress text is a child of the row and not of the scaled rectangle, which would squeeze
    // its letters sideways along with the bar.
    row->fillTxt = UIFactory::CreateText(o, "FillTxt", "", 13, {{0, 0}, {12, 32}, {300, 18}, {0, 0}},
                                         Color::White(), TextAnchor::MiddleCenter);
    row->rewardTxt = Line(o, "RewardTxt", 17, {{1, 0}, {-12, 10}, {70, 24}, {1, 0}}, {0.98f, 0.85f, 0.3f, 1});
    row->rewardTxt->alignment = TextAnchor::MiddleRight;
    return row;
}

}  // namespace

// Builds the panel hidden and hands the manager its pointers and callbacks. The button and close
// callbacks hold the manager by reference, so it must outlive the canvas. Each call makes another
// canvas, so one call per manager is enough.
void BuildMissionsPanel(MissionsManager& manager) {
    Canvas* canvas = UIFactory::CreateCanvas("MissionsCanvas", {1280, 720}, 190);
    GameObject* root = &canvas->gameObject();
    // The manager keeps plain pointers into this canvas. If a scene change destroyed it, those
    // pointers would dangle.
    GameObject::DontDestroyOnLoad(root);
    Image* side =
        UIFactory::CreateImage(root, "MissionsPanel", kPanel, {{0, 1}, {0, -90}, {430, 600}, {0, 1}});
    GameObject* s = &side->gameObject();
    BindKey(UIFactory::CreateText(s, "Title", "", 26, {{0, 1}, {16, -10}, {240, 36}, {0, 1}}, Color::White(),
                                  TextAnchor::MiddleLeft),
            "loc_tit_missions", true);
    Text* left = UIFactory::CreateText(s, "MissionsTimerLeft", "", 16, {{0, 1}, {16, -46}, {240, 24}, {0, 1}},
                                       kMuted, TextAnchor::MiddleLeft);
    manager.missionsTimerLeft = left->gameObject().AddComponent<LocalizedText>();
    manager.missionsTimerLeft->SetText(left);
    KeyButton(s, "CloseMissions", "loc_but_close", {{1, 1}, {-12, -12}, {100, 36}, {1, 1}},
              {0.28f, 0.3f, 0.36f, 1})
        ->onClick.AddListener([&manager] { manager.ClosePanelSide(); });
    ScrollRect* list =
        UIFactory::CreateScrollView(s, "MissionsPivot", {{0.5f, 1}, {0, -80}, {410, 508}, {0.5f, 1}});
    // Rows are parented to the scroll view's content, not to the view itself, so that they scroll
    // with it.
    manager.missionsPivot = &list->content->gameObject();
    Text* none = UIFactory::CreateText(s, "NoMoreMissions", "", 18, {{0.5f, 0.5f}, {}, {380, 60}}, kMuted);
    BindKey(none, "loc_txt_missions_none");
    manager.noMoreMissionsUI = &none->gameObject();
    // BuildRow serves as the row factory: it returns a row whose texts are still empty and whose
    // bar has no width, ready to be given a mission.
    manager.missionObj = BuildRow;
    manager.missionCompleted = [](const std::string& title, const std::string& description,
                                  const std::string& type, int reward) {
        // The type must match exactly. Any other value, an empty one included, is named as
        // credits. Type "Carbon" with reward 3 gives "+3 " and the text of loc_txt_home_packs.
        const std::string kind = type == "DNA"      ? "loc_txt_home_dna"
                                 : type == "Carbon" ? "loc_txt_home_packs"
                                                    : "loc_txt_menu_credits";
        const std::string gain = "+" + std::to_string(reward) + " " + Localized(kind);
        // A dialog over a match in play would hold the player's pointer while the clock runs: there
        // the notice is a toast, which takes no input.
        if (GameManager::instance && NotificationManager::instance) {
            // The toast carries the title and the gain but leaves out the description. Without a
            // notification manager the dialog below is used even during a match.
            NotificationManager::instance->CreateMessage(title + "  " + gain);
            return;
        }
        KyxAlertManager::CreateAlert(title, description + "\n" + gain);
    };
    manager.panelSide = s;
    // This makes the same call as the close button, so both ways out leave the manager in the same
    // state.
    s->AddComponent<EscapeCloses>()->close = [&manager] { manager.ClosePanelSide(); };
    s->SetActive(false);
    // This comes after the pointers are set because it needs noMoreMissionsUI to give the notice
    // its first state.
    manager.CheckNoMoreMissionsUI();
}

// The early return keeps the notification colour from covering the grey of a replay, and the flag
// remembers the replay for later clicks.
void MissionsButton::Start() {
    if (PlayerData::OnRecordMatch()) {
        if (relatedImage) relatedImage->color = {0.3f, 0.3f, 0.3f, 1};
        onRecordMatch = true;
        return;
    }
    SetNotificationColor();
}

// This only turns the colour on. The way back to white is OpenMissions, so calling it again while
// notifications wait changes nothing.
void MissionsButton::SetNotificationColor() {
    MissionsManager* m = MissionsManager::instance;
    if (relatedImage && m && m->hasNotifications) relatedImage->color = notificationColor;
}

// Both the flag kept by Start and the present state are asked, so the button also refuses when a
// replay began after Start ran.
void MissionsButton::OpenMissions() {
    if (onRecordMatch || PlayerData::OnRecordMatch()) return;
    if (relatedImage) relatedImage->color = {1, 1, 1, 1};
    if (MissionsManager::instance) MissionsManager::instance->OpenPanelSide();
}

}  // namespace kyx
