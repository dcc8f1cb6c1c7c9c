#include "src/presentation/hud/SelectTurnOrder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/WorldText.h"
#include "src/account/PlayerData.h"
#include "src/actions/BoardActionHooks.h"
#include "src/match/GameManager.h"
#include "src/menus/KyXButton.h"
#include "src/presentation/kit/MenuShell.h"
#include "src/services/audio/KyXSoundManager.h"

using kyx::GameObject;
using kyx::Vector3;

namespace {

constexpr float kSide = 30, kY = 6, kZ = -4, kSize = 12;

float Towards(float from, float to, float factor) {
    return from + (to - from) * std::min(factor, 1.f);
}

Vector3 Towards(Vector3 from, Vector3 to, float factor) {
    return {Towards(from.x, to.x, factor), Towards(from.y, to.y, factor), Towards(from.z, to.z, factor)};
}

// A round mark: a disc with a lighter rim, tinted by the faction's colour.
std::shared_ptr<kyx::Sprite> Mark() {
    static std::shared_ptr<kyx::Sprite> mark = [] {
        constexpr int n = 64;
        std::vector<uint32_t> pixels(n * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                uint32_t v = 0;
                if (r < 28) v = 0xB0B0B0FFu;
                if (r >= 28 && r < 32) v = 0xFFFFFFFFu;
                pixels[static_cast<size_t>(y * n + x)] = v;
            }
        return kyx::Sprite::Create(kyx::Texture::FromPixels(n, n, pixels, "startmark"), {}, {0.5f, 0.5f}, n);
    }();
    return mark;
}

}  // namespace

bool AnyMenuTakesThePointer() {
    return kyx::KyXButton::menuOpen || (MenuManager::instance && MenuManager::instance->isAnyMenuOpen());
}

// ---- SelectTurnOrder

void SelectTurnOrder::CreatePair() {
    for (bool enemy : {false, true}) {
        GameObject* o = GameObject::Create(enemy ? "StartPictureOpponent" : "StartPictureSelf");
        o->transform().SetPosition({enemy ? kSide : -kSide, kY, kZ});
        o->transform().localScale = {kSize, kSize, 1};
        auto* sprite = o->AddComponent<kyx::SpriteRenderer>();
        sprite->sprite = Mark();
        sprite->sortingLayer = 2;
        o->AddComponent<kyx::CircleCollider2D>()->radius = 0.5f;
        GameObject* label = GameObject::Create("Name", o);
        label->transform().localPosition = {0, -0.62f, 0};
        label->transform().localScale = {1 / kSize, 1 / kSize, 1};
        auto* name = label->AddComponent<kyx::WorldText>();
        name->fontSize = 1.8f;
        name->size = {24, 3};
        name->richText = false;
        name->enableWordWrapping = false;
        name->sortingLayer = 2;
        auto* picture = o->AddComponent<SelectTurnOrder>();
        picture->isEnemy = enemy;
        picture->rend = sprite;
        picture->nameText = name;
        (enemy ? razor : alpha) = picture;
        o->SetActive(false);
    }
}

void SelectTurnOrder::ShowPair(bool shown) {
    bool changed = false;
    for (SelectTurnOrder* picture : {alpha, razor}) {
        if (!picture || picture->gameObject().activeSelf() == shown) continue;
        changed = true;
        picture->mouseOver = picture->hovered_ = false;
        if (shown) picture->transform().localScale = {0, 0, 0};  // it grows in by itself
        picture->gameObject().SetActive(shown);
    }
    if (changed && shown) StarterPicker::PlayClashSound();
}

bool SelectTurnOrder::PairShown() {
    return alpha && alpha->gameObject().activeSelf();
}

void SelectTurnOrder::Colorize(int faction, const std::string& name) {
    kyx::PlayerData* hub = kyx::PlayerData::instance;
    if (rend && hub && faction >= 0 && faction < static_cast<int>(hub->factionColors.size()))
        rend->color = hub->factionColors[static_cast<size_t>(faction)];
    // A player's name is outside text: shown as typed.
    if (nameText) nameText->text = name;
}

void SelectTurnOrder::Start() {
    if (!rend) rend = gameObject().GetComponent<kyx::SpriteRenderer>();
    // Sized as placed; shown later, it may start from nothing.
    initialSize = kSize;
    initialZ = transform().localPosition.z;
    smallSize = {initialSize, initialSize, initialSize};
    bigSize = {initialSize + growth * initialSize, initialSize + growth * initialSize,
               initialSize + growth * initialSize};
}

void SelectTurnOrder::OnDestroy() {
    if (alpha == this) alpha = nullptr;
    if (razor == this) razor = nullptr;
}

void SelectTurnOrder::Update() {
    const auto t = static_cast<float>(kyx::Time::deltaTime());
    Vector3& scale = transform().localScale;
    scale = Towards(scale, smallSize, growthSpeed * t);
    const bool over = hovered_ && !AnyMenuTakesThePointer();
    if (over) {
        mouseOver = true;
        scale = Towards(scale, bigSize, growthSpeed * t);
        transform().localPosition.z = initialZ - 10;
    } else if (mouseOver) {
        mouseOver = false;
        transform().localPosition.z = initialZ;
    }
    if (SelectTurnOrder* other = Other(); other && other->rend)
        other->rend->sortingOrder = mouseOver ? -1 : 0;
    if (nameText) nameText->color.a = rend ? rend->color.a : 1;
}

void SelectTurnOrder::OnPointerEnter(kyx::PointerEventData&) {
    hovered_ = true;
}

void SelectTurnOrder::OnPointerExit(kyx::PointerEventData&) {
    hovered_ = false;
}

void SelectTurnOrder::OnPointerClick(kyx::PointerEventData&) {
    if (AnyMenuTakesThePointer() || !GameManager::instance) return;
    kyx::Debug::Log(std::string("Start picture: ") + (isEnemy ? "the opponent starts" : "I start"));
    GameManager::instance->PickTurnOrder(isEnemy);
}

// ---- HideTurnOrderPicker

void HideTurnOrderPicker::Update() {
    if (kyx::Input::GetMouseButtonDown(0) && !AnyMenuTakesThePointer()) hidden = true;
    if (kyx::Input::GetMouseButtonUp(0)) hidden = false;
}

void HideTurnOrderPicker::OnDestroy() {
    hidden = false;
}

void HideTurnOrderPicker::OnPointerDown(kyx::PointerEventData&) {
    if (!AnyMenuTakesThePointer()) hidden = true;
}

void HideTurnOrderPicker::OnPointerUp(kyx::PointerEventData&) {
    hidden = false;
}

// ---- StarterPicker

void StarterPicker::PlayClashSound() {
    if (kyx::KyXSoundManager* sound = kyx::KyXSoundManager::instance) sound->PlayMenuClashSound();
    // The shake is counted in fixed ticks.
    BoardActionHooks::Get().CameraShake(kShakeIntensity, kShakeTicks / 50.f);
}
