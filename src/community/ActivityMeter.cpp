/*
 * Polls SocialLink in an endless sequence and receives the answers as a listener. Each level
 * reaches SetActivityImage, which compares it with currentActivity to choose the effect. Listening
 * lasts only while the component is enabled, so hiding the object also cuts it off from later
 * levels.
 */
#include "src/community/ActivityMeter.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "src/account/SocialLink.h"

namespace kyx {

namespace {
constexpr double kFirstAsk = 0.25, kAskEvery = 2;
constexpr float kFlashSeconds = 0.3f, kPulseScale = 1.5f;
}  // namespace

void ActivityMeter::Awake() {
    instance = this;
    if (!image) image = gameObject().GetComponent<Image>();
}

void ActivityMeter::Start() {
    StartSequence(AskRegularly());
}

void ActivityMeter::OnEnable() {
    if (SocialLink::instance) SocialLink::instance->Listen(this);
}

void ActivityMeter::OnDisable() {
    if (SocialLink::instance) SocialLink::instance->Unlisten(this);
}

void ActivityMeter::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Sequence ActivityMeter::AskRegularly() {
    co_await WaitForSeconds(kFirstAsk);
    for (;;) {
        GetActivity();
        co_await WaitForSeconds(kAskEvery);
    }
}

void ActivityMeter::GetActivity() {
    if (SocialLink::instance) SocialLink::instance->GetActivityMeter();
}

void ActivityMeter::SetActivityImage(int level) {
    if (level < 0) {
        Debug::LogWarning("Activity level " + std::to_string(level) + " is not a level; ignored");
        return;
    }
    // The empty check matters: size() - 1 on an empty table would wrap to a huge index.
    if (image && !sprites.empty())
        image->sprite = sprites[std::min(static_cast<size_t>(level), sprites.size() - 1)];
    if (level >= kHiddenLevel) gameObject().SetActive(false);
    if (level > currentActivity) {
        // Ends a pulse still running, so that two tweens do not drive the same scale.
        pulse_.Kill();
        gameObject().transform().localScale = {kPulseScale, kPulseScale, 1};
        pulse_ = Tweens::Scale(&gameObject(), {1, 1, 1}, kFlashSeconds);
        ChangeColor({0, 1, 0, 1});
    } else if (level < currentActivity) {
        ChangeColor({1, 0, 0, 1});
    }
    // Stored last, because the comparisons above need the previous level. An equal level has no
    // effect beyond the picture.
    currentActivity = level;
}

void ActivityMeter::ChangeColor(Color colour) {
    if (!image) return;
    // A flash still under way would otherwise keep writing its own colour over the new one.
    tint_.Kill();
    image->color = colour;
    Image* shown = image;
    tint_ = Tweens::ColorTo(
        &gameObject(), [shown] { return shown->color; }, [shown](Color c) { shown->color = c; },
        Color::White(), kFlashSeconds);
}

}  // namespace kyx
