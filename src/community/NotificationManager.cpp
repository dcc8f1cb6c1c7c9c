/*
 * Builds the toast and achievement banner objects and moves them. The toast is driven by a queue:
 * callers only append, and FixedUpdate works on the front entry until it has slid in, held and
 * slid out, then erases it and turns to the next. The banner has no queue and runs as a timed
 * sequence. The manager sits on the canvas root rather than on the toast object, so the toast can
 * be switched off between messages.
 */
#include "src/community/NotificationManager.h"

#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

namespace {
// Moves by a share of the distance left, so repeated calls slow down near the target and need a
// threshold to end; t is not clamped.
Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
}  // namespace

NotificationManager* NotificationManager::Create() {
    Canvas* canvas = UIFactory::CreateCanvas("NotificationManager", {1280, 720}, 300);
    GameObject* root = &canvas->gameObject();
    auto* manager = root->AddComponent<NotificationManager>();
    // When another manager already holds the instance, that one is returned and no toast or banner
    // is built here.
    if (manager->instance != manager) return instance;
    // The toast: a strip under the top bar's right end whose panel slides up into view.
    RectTransform* strip =
        UIFactory::CreateRect(root, "Notification", {{1, 1}, {-20, -96}, {660, 36}, {1, 1}});
    // Clips the panel to the 36-high strip, so it shows only as far as it has moved up into it.
    strip->gameObject().AddComponent<RectMask2D>();
    manager->notificationObj = &strip->gameObject();
    Image* panel = UIFactory::CreateImage(manager->notificationObj, "NotificationPanel",
                                          {0.1f, 0.12f, 0.18f, 0.96f}, {{1, 0}, kHidden, {636, 35.4f}});
    panel->raycastTarget = false;  // over a match in play it must not take the player's pointer
    manager->notificationPanel = panel->rectTransform();
    Text* text = UIFactory::CreateText(&panel->gameObject(), "NotificationText", "", 18, {}, Color::White());
    RectTransform::Of(&text->gameObject())->Stretch();
    // Long texts shrink to fit the strip, while short ones stay at 18.
    text->enableAutoSizing = true;
    text->fontSizeMax = 18;
    manager->notificationText = text->gameObject().AddComponent<LocalizedText>();
    manager->notificationText->titleFont = false;
    manager->notificationObj->SetActive(false);
    // The achievement banner at the top middle.
    Image* banner = UIFactory::CreateImage(root, "AchievementBanner", {0.16f, 0.13f, 0.05f, 0.96f},
                                           {{0.5f, 1}, {0, 34}, {520, 64}});
    banner->raycastTarget = false;
    manager->achievementsObj = &banner->gameObject();
    manager->achievementPanel = banner->rectTransform();
    manager->achievementIcon = UIFactory::CreateImage(manager->achievementsObj, "AchievementIcon",
                                                      Color::White(), {{0, 0.5f}, {36, 0}, {52, 52}});
    manager->achievementIcon->raycastTarget = false;
    manager->achievementName = UIFactory::CreateText(manager->achievementsObj, "AchievementName", "", 20,
                                                     {{0, 1}, {80, -6}, {420, 26}, {0, 1}},
                                                     {1, 0.85f, 0.4f, 1}, TextAnchor::MiddleLeft);
    manager->achieveMentDescription =
        UIFactory::CreateText(manager->achievementsObj, "AchievementDescription", "", 15,
                              {{0, 0}, {80, 6}, {420, 26}, {0, 0}}, Color::White(), TextAnchor::MiddleLeft);
    manager->achievementsObj->SetActive(false);
    return manager;
}

void NotificationManager::CreateMessage(const std::string& text) {
    messages.push_back({text});
}

void NotificationManager::RemoveCurrentNotification() {
    // Cuts a shown message's hold short. The entry stays at the front, because FixedUpdate still
    // has to slide it out and erase it.
    if (!messages.empty()) messages.front().state = 2;
}

void NotificationManager::FixedUpdate() {
    if (messages.empty() || !notificationPanel) return;
    KyXMessage& head = messages.front();
    // Runs on the first tick of each message, since the previous one left the toast object
    // switched off.
    if (!head.once) {
        notificationObj->SetActive(true);
        head.once = true;
        if (notificationText) notificationText->AssignText(head.messageString);
        head.state = 1;
    }
    Vector2& p = notificationPanel->anchoredPosition;
    if (head.state == 1) {
        p = Lerp(p, kShown, 0.2f);
        // Ticks count only once the panel is nearly up. From -17.7 the 14th tick reaches about
        // 16.1, so the hold ends on the 93rd.
        if (p.y >= 15.8f && ++counter >= kHoldTicks) head.state = 2;
    } else if (head.state == 2) {
        p = Lerp(p, kHidden, 0.2f);
        if (p.y <= -16.6f) {
            // head refers into the vector and must not be used after this erase. The counter
            // restarts for the next message.
            messages.erase(messages.begin());
            counter = 0;
            notificationObj->SetActive(false);
        }
    }
}

void NotificationManager::ShowAchievementUnlocked(const std::string& name, const std::string& description,
                                                  std::shared_ptr<Sprite> icon) {
    if (!achievementsObj) return;
    achievementsObj->SetActive(true);
    // Achievement names come from the tables: shown as they stand.
    achievementName->text = name;
    achieveMentDescription->text = description;
    achievementIcon->sprite = std::move(icon);
    StartSequence(AchievementBanner());
}

Sequence NotificationManager::SlideBanner(float from, float to) {
    // Linear over 0.2 seconds: from 34 to -25, the banner is at 4.5 after 0.1 seconds.
    for (float t = 0; t < 0.2f; t += float(Time::deltaTime())) {
        achievementPanel->anchoredPosition = {0, from + (to - from) * (t / 0.2f)};
        co_await NextFrame();
    }
    // The loop ends before placing the banner at the full distance, so the end position is set
    // exactly here.
    achievementPanel->anchoredPosition = {0, to};
}

Sequence NotificationManager::AchievementBanner() {
    co_await SlideBanner(34, -25);
    co_await WaitForSeconds(3);
    co_await SlideBanner(-25, 34);
    achievementsObj->SetActive(false);
}

void NotificationCounterGeneric::ChangeNotificationCount(int newCount) {
    // Zero hides the badge and leaves its old number in place; other counts show it with the new
    // one.
    if (container) container->SetActive(newCount != 0);
    if (newCount != 0 && txtCount) txtCount->text = std::to_string(newCount);
}

}  // namespace kyx
