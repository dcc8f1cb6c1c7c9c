#pragma once
// The app-wide toasts: any part of the client queues a short, already localised text and the
// toast panel shows the queue one at a time (slide in, hold 80 fixed ticks, slide out); the same
// object shows the achievement banner. Also the small count badge.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {

class Image;
class LocalizedText;
class RectTransform;
class Text;
struct Sprite;

struct KyXMessage {
    std::string messageString;
    bool once = false;
    int state = 0;  // 0 queued, 1 shown, 2 leaving
};

class NotificationManager : public Singleton<NotificationManager> {
  public:
    static constexpr Vector2 kShown{-318.4f, 17.7f}, kHidden{-318.4f, -17.7f};
    static constexpr int kHoldTicks = 80;

    GameObject* notificationObj = nullptr;
    RectTransform* notificationPanel = nullptr;
    LocalizedText* notificationText = nullptr;
    std::vector<KyXMessage> messages;
    int counter = 0;
    GameObject* achievementsObj = nullptr;
    RectTransform* achievementPanel = nullptr;
    Text* achievementName = nullptr;
    Text* achieveMentDescription = nullptr;
    Image* achievementIcon = nullptr;

    // The manager on its own app-wide canvas, with the toast and banner objects.
    static NotificationManager* Create();

    void Awake() override { SingletonAwake(); }
    void FixedUpdate() override;
    void CreateMessage(const std::string& text);
    // Queues the toast on the manager, when there is one.
    static void Notify(const std::string& text) {
        if (instance) instance->CreateMessage(text);
    }
    void RemoveCurrentNotification();
    void ShowAchievementUnlocked(const std::string& name, const std::string& description,
                                 std::shared_ptr<Sprite> icon);

  private:
    Sequence AchievementBanner();
    Sequence SlideBanner(float from, float to);
};

class NotificationCounterGeneric : public Component {
  public:
    GameObject* container = nullptr;
    Text* txtCount = nullptr;
    void ChangeNotificationCount(int newCount);
};

}  // namespace kyx
