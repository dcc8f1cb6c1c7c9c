/*
 * Paints the menu's decorations pixel by pixel at run time, hangs them under one root object and
 * animates them every frame. BuildMenuProps creates the root, four builders attach sprites,
 * colliders and behaviours to it, and a separate switch object shows, places and scales the root
 * to match a rectangle on the menu's canvas. The behaviours move in local coordinates, so the
 * root's scaling carries their motion along. Partners are wired by pointers in the builders,
 * except the light, which looks up its mover and fader on its own object.
 */
#include "src/presentation/props/MenuProps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/presentation/effects/CameraEffects.h"
#include "src/presentation/kit/AlphaFades.h"
#include "src/presentation/kit/ObjectMovement.h"

using namespace kyx;

// ---- icosphere

void icosphere::Start() {
    GenericRotator::Start();
    // The rest height is read once, so the sphere has to be in place before Start runs; Update
    // then rewrites y from it every frame.
    origYPos = transform().localPosition.y;
    // Both speeds take the same draw, so the sphere begins settled; the sign of the draw decides
    // which way it turns.
    speed = origSpeed = random.Range(-30.f, 30.f);
    displacement = random.Range(0.f, 1.f);
}

void icosphere::Update() {
    const float dt = static_cast<float>(Time::deltaTime());
    // Each frame closes 2 * dt of the gap, so the slowdown is quick at first and gentle later: at
    // dt 0.02, a speed of 1200 over an own speed of 20 drops by 47.2 to 1152.8. The cap of 1 keeps
    // a very long frame from overshooting, and the last hundredth is snapped.
    if (std::fabs(speed - origSpeed) > 0.01f)
        speed += (origSpeed - speed) * std::min(1.f, 2 * dt);
    else
        speed = origSpeed;
    GenericRotator::Update();
    // The height is worked out from origYPos instead of being added up, so the bob can't drift; it
    // stays within travel of the rest height.
    transform().localPosition.y = origYPos + travel * std::sin(timeSoFar + displacement);
}

void icosphere::OnPointerClick(PointerEventData&) {
    // Only the sign of the draw counts. origSpeed stays untouched, so Update pulls the spin back
    // to it, and another click during the spin restarts it at full speed, perhaps the other way.
    speed = random.Range(-1.f, 1.f) < 0 ? -kClickSpeed : kClickSpeed;
}

// ---- InteractiveObject

void InteractiveObject::OnPointerClick(PointerEventData&) {
    if (!interactive) return;
    // The lock is set before the listeners run, so a click raised from inside one of them is
    // ignored.
    interactive = false;
    StartSequence(EnableAfterAnimation());
    onClickEvent.Invoke();
}

Sequence InteractiveObject::EnableAfterAnimation() {
    co_await WaitForSeconds(animationTime);
    EnableInteractivity();
}

// ---- TurbinaController

void TurbinaController::StopRotating(float seconds) {
    // A rotor that is already stopped is left alone: the first pause keeps its length and no
    // second restart is queued.
    if (!rotator || !rotator->enabled()) return;
    rotator->SetEnabled(false);
    StartSequence(StartAfter(seconds));
}

Sequence TurbinaController::StartAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    StartRotating();
}

void TurbinaController::Accelerate(float seconds) {
    if (!accelerator) return;
    // The target is relative to the present angle, so repeated calls carry on from where the
    // object stands: with angleToAccelerate at -540, an angle of 0 goes to -540, one and a half
    // turns.
    Vector3 to = accelerator->transform().localEulerAngles;
    to.z += angleToAccelerate;
    Tweens::Rotate(accelerator, to, seconds).SetEase(Ease::OutBack);
}

void TurbinaController::StartRotating() {
    if (rotator) rotator->SetEnabled(true);
}

// ---- ShadowcellLight

void ShadowcellLight::OnEnable() {
    Listen();
}

// The mover may be added after the light: it is looked for again once everything has woken.
void ShadowcellLight::Start() {
    Listen();
}

void ShadowcellLight::Listen() {
    auto* mover = gameObject().GetComponent<ObjectMovement>();
    // A listener_ of 0 stands for not subscribed. Start can therefore call this again after
    // OnEnable without the light answering each arrival twice.
    if (!mover || listener_) return;
    listener_ = mover->OnFinalPosition.AddListener([this](int point) {
        // The fader is looked up on each arrival, so it may be added after the subscription is
        // made.
        auto* fader = gameObject().GetComponent<AlphaFadeSpriteRend>();
        if (!fader) return;
        if (point == 1) fader->TurnOnAlpha();
        if (point == 0) fader->TurnOffAlpha();
    });
}

void ShadowcellLight::OnDisable() {
    if (auto* mover = gameObject().GetComponent<ObjectMovement>(); mover && listener_)
        mover->OnFinalPosition.RemoveListener(listener_);
    // Back to 0, so that the next OnEnable subscribes again.
    listener_ = 0;
}

// ---- ResetHelicopterPosition

void ResetHelicopterPosition::Start() {
    startPos = transform().localPosition;
}

void ResetHelicopterPosition::Update() {
    // This test comes before the height test on purpose: a reset leaves the trails at zero length
    // until the next Update, which restores them here.
    if (!trailsActive) {
        trailsActive = true;
        for (TrailRenderer* trail : trails)
            if (trail) trail->time = kTrailSeconds;
    }
    // With the home area's numbers, a climb from -1.9 to 1.3 at 0.6 a second brings a reset about
    // every 5.3 seconds.
    if (transform().localPosition.y > maxYPosition) {
        trailsActive = false;
        for (TrailRenderer* trail : trails)
            if (trail) trail->time = 0;
        transform().localPosition = startPos;
    }
}

// ---- the props on the home area

namespace kyx {

namespace {

constexpr float kPi = 3.14159265f;

uint32_t Rgba(float r, float g, float b, float a) {
    // Adding 0.5 rounds to the nearest step, so 0.5 becomes 128. The clamp keeps the value within
    // one byte, so a channel can't spill into its neighbour.
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return byte(r) << 24 | byte(g) << 16 | byte(b) << 8 | byte(a);
}

// A picture painted point by point; the painter gets (u, v) in -1..1, v up.
std::shared_ptr<Sprite> Painted(const std::string& name, int w, int h, float pixelsPerUnit,
                                const std::function<uint32_t(float, float)>& paint) {
    std::vector<uint32_t> rgba(static_cast<size_t>(w * h));
    // Pixels are sampled at their centres: at a width of 160, u runs from -0.99375 to 0.99375.
    // Rows are stored from the top, so v falls as y grows.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba[static_cast<size_t>(y * w + x)] = paint((x + 0.5f) / w * 2 - 1, 1 - (y + 0.5f) / h * 2);
    return Sprite::Create(Texture::FromPixels(w, h, rgba, name), {}, {0.5f, 0.5f}, pixelsPerUnit);
}

// A sphere of flat facets (sectors by rings), each its own shade, so its spin shows; brighter
// towards the middle for the roundness.
std::shared_ptr<Sprite> SphereSprite() {
    return Painted("menu_icosphere", 160, 160, 80, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        if (r > 1) return 0u;
        // Rings are thirds of the radius; the min keeps r = 1 in ring 2 instead of opening a
        // fourth.
        const int ring = std::min(2, static_cast<int>(r * 3));
        const float turn = (std::atan2(v, u) + kPi) / (2 * kPi);
        const int sectors = 5 + ring * 5;
        // The middle ring is shifted by half a sector, so its seams don't line up with those of
        // its neighbours. Its value can reach 10.5, which the modulo below wraps from sector 10 to
        // 0.
        const float at = turn * sectors + (ring % 2) * 0.5f;
        const int sector = static_cast<int>(at) % sectors;
        // The shade depends only on sector and ring, so all pixels of a facet agree and the
        // picture is the same on every run. The remainder 0..96 maps to a shade of 0.62..1.
        const uint32_t hash =
            (static_cast<uint32_t>(sector) * 2654435761u) ^ (static_cast<uint32_t>(ring) * 40503u);
        const float shade = 0.62f + 0.38f * static_cast<float>(hash % 97) / 96.f;
        const float light = shade * (1.05f - 0.3f * r);
        const float edge = at - std::floor(at);
        // Darkens the seams: within 0.04 of a sector's side, or within 0.01 of the radius from a
        // ring's border.
        const bool line = edge < 0.04f || edge > 0.96f || std::fabs(r * 3 - std::round(r * 3)) < 0.03f;
        const float k = line ? 0.55f : 1.f;
        return Rgba(0.3f * light * k, 0.72f * light * k, 0.9f * light * k, r > 0.985f ? 0.5f : 1);
    });
}

// The turbine's tower: a grey mast narrowing upwards.
std::shared_ptr<Sprite> TowerSprite() {
    return Painted("menu_turbine_tower", 40, 300, 100, [](float u, float v) {
        // The half width grows from 0.45 at the top to 0.85 at the foot, as a share of half the
        // picture's width.
        const float half = 0.45f + 0.4f * (1 - v) / 2;
        if (std::fabs(u) > half) return 0u;
        const float shade = 0.62f + 0.2f * (u < 0 ? 1.f : 0.f);
        return Rgba(shade, shade + 0.02f, shade + 0.06f, 1);
    });
}

// Three blades round a hub, one blade tipped red.
std::shared_ptr<Sprite> BladesSprite() {
    return Painted("menu_turbine_blades", 240, 240, 100, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // Tested before the blades, so the hub covers their roots.
        if (r < 0.12f) return Rgba(0.85f, 0.86f, 0.9f, 1);
        if (r > 1) return 0u;
        for (int b = 0; b < 3; ++b) {
            const float a = kPi / 2 + b * 2 * kPi / 3;
            // Turns the point into the blade's own axes. The blade's half width then shrinks from
            // 0.08 at the root to 0.038 at the tip, and along > 0 rules out a mirror blade on the
            // far side.
            const float along = u * std::cos(a) + v * std::sin(a);
            const float across = -u * std::sin(a) + v * std::cos(a);
            if (along > 0 && std::fabs(across) < 0.07f * (1 - along * 0.6f) + 0.01f)
                return b == 0 && along > 0.8f ? Rgba(0.85f, 0.25f, 0.22f, 1) : Rgba(0.9f, 0.91f, 0.94f, 1);
        }
        return 0u;
    });
}

// A soft violet glow.
std::shared_ptr<Sprite> GlowSprite() {
    return Painted("menu_shadowcell_light", 128, 128, 80, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        if (r > 1) return 0u;
        // The factor 1.4 with the cap gives a solid core out to about r = 0.23; at r = 0.5 the
        // alpha is about 0.57.
        const float a = std::min(1.f, 1.4f * std::pow(1 - r, 1.3f));
        return Rgba(0.72f + 0.28f * a, 0.45f + 0.4f * a, 1, a);
    });
}

// A small helicopter seen from the side, nose to the left.
std::shared_ptr<Sprite> HelicopterSprite() {
    return Painted("menu_helicopter", 200, 100, 110, [](float u, float v) {
        // The first test that matches wins, so the order of the tests is the layering: the cabin
        // hides the start of the tail boom.
        const Color body{0.92f, 0.72f, 0.24f, 1}, dark{0.2f, 0.22f, 0.28f, 1}, glass{0.55f, 0.8f, 0.95f, 1};
        auto rgba = [](Color c) { return Rgba(c.r, c.g, c.b, c.a); };
        const float cu = (u + 0.35f) / 0.45f, cv = (v + 0.05f) / 0.45f;  // the cabin's ellipse
        if (cu * cu + cv * cv < 1) return rgba(cu < -0.2f && cv > -0.1f ? glass : body);
        if (u > 0 && u < 0.9f && std::fabs(v - 0.05f) < 0.08f - u * 0.04f) return rgba(body);  // tail boom
        if (u > 0.78f && u < 0.92f && v > 0.02f && v < 0.4f) return rgba(body);                // fin
        if (std::fabs(v - 0.55f) < 0.04f && std::fabs(u + 0.3f) < 0.62f) return rgba(dark);    // rotor
        if (std::fabs(u + 0.3f) < 0.03f && v > 0.35f && v < 0.56f) return rgba(dark);          // mast
        if (std::fabs(v + 0.72f) < 0.04f && std::fabs(u + 0.32f) < 0.42f) return rgba(dark);   // skid
        // Two struts between the cabin and the skid.
        if (std::fabs(v + 0.58f) < 0.12f && (std::fabs(u + 0.55f) < 0.025f || std::fabs(u + 0.1f) < 0.025f))
            return rgba(dark);
        return 0u;
    });
}

SpriteRenderer* SpriteObject(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite,
                             Vector3 at, int order) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform().localPosition = at;
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->sortingOrder = order;
    return renderer;
}

// The props show on the home area only; the other areas and the play section have them away. They
// stand in their place on the home area (the free corner right of the play card, under the
// announcements and above the missions), laid out around its middle for its size on a 1280x720
// window, and follow it as the window's size and shape change.
class PropsWithHome : public Component {
  public:
    static constexpr float kPlaceHeight = 226.f / 72;  // world units at 1280x720
    UIManagerMainMenu* menu = nullptr;
    GameObject* props = nullptr;
    RectTransform* place = nullptr;
    void Update() override {
        // Without a menu this is false, so the props stay hidden.
        const bool home = menu && menu->state == 0;
        if (props && props->activeSelf() != home) props->SetActive(home);
        Camera* camera = Camera::main();
        if (!home || !place || !camera || !place->canvas()) return;
        const Rect r = place->CanvasRect();
        // The top and bottom middle of the place go from canvas to screen to world. Their distance
        // gives the scale, and fabs makes it independent of which way y grows.
        const Vector2 top = place->canvas()->CanvasToScreen({r.x + r.width / 2, r.y});
        const Vector2 bottom = place->canvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height});
        const Vector3 a = camera->ScreenToWorldPoint(top), b = camera->ScreenToWorldPoint(bottom);
        const float scale = std::fabs(a.y - b.y) / kPlaceHeight;
        props->transform().localPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
        props->transform().localScale = {scale, scale, 1};
    }
};

// What lifts the helicopter: a steady climb with a gentle sway; its reset sends it back down.
class HelicopterClimb : public Component {
  public:
    float climb = 0.6f;  // units of the props' place a second
    float swayX = 0.35f;
    float baseX = 0;
    void Start() override { baseX = transform().localPosition.x; }
    void Update() override {
        // The height is accumulated while x is derived from baseX, so a reset of the position
        // restarts the climb without disturbing the sway.
        transform().localPosition.y += climb * static_cast<float>(Time::deltaTime());
        transform().localPosition.x = baseX + swayX * std::sin(static_cast<float>(Time::time()) * 1.3f);
        // The cosine matches the sway's pace, so the tilt is largest when the sideways motion is
        // fastest.
        transform().localEulerAngles.z = 4 * std::cos(static_cast<float>(Time::time()) * 1.3f);
    }
};

void BuildSphere(GameObject* props) {
    SpriteRenderer* sphere = SpriteObject(props, "Icosphere", SphereSprite(), {-1.2f, 0.45f, 0}, 1);
    sphere->transform().localScale = {0.6f, 0.6f, 1};
    // 160 pixels at 80 to the unit make a disc of radius 1, which the collider matches before the
    // object's scale applies.
    sphere->gameObject().AddComponent<CircleCollider2D>()->radius = 1;
    auto* spin = sphere->gameObject().AddComponent<icosphere>();
    spin->typeOfRotator = RotatorType::random;
    spin->travel = 0.25f;
}

void BuildTurbine(GameObject* props) {
    SpriteRenderer* tower = SpriteObject(props, "Turbine", TowerSprite(), {1.3f, -0.5f, 0}, 1);
    tower->transform().localScale = {0.7f, 0.7f, 1};
    tower->gameObject().AddComponent<BoxCollider2D>()->size = {0.4f, 3};
    // The hub sits between tower and blades so that the click's turn and the steady spin act on
    // different objects and neither overwrites the other's angle.
    GameObject* hub = GameObject::Create("Accelerator", &tower->gameObject());
    hub->transform().localPosition = {0, 1.45f, 0};
    SpriteRenderer* blades = SpriteObject(hub, "Blades", BladesSprite(), {}, 2);
    blades->gameObject().AddComponent<CircleCollider2D>()->radius = 1.1f;
    auto* rotor = blades->gameObject().AddComponent<Fx_Rotator>();
    rotor->Zspeed = -70;
    auto* turbine = tower->gameObject().AddComponent<TurbinaController>();
    turbine->rotator = rotor;
    turbine->accelerator = hub;
    turbine->angleToAccelerate = -540;
    turbine->animationTime = 1.4f;
    // A click pauses the steady spin while the rotor whips round and settles.
    turbine->onClickEvent.AddListener([turbine] {
        // The pause, the turn and the click lock all take animationTime, so they run out together
        // after 1.4 seconds.
        turbine->StopRotating(turbine->animationTime);
        turbine->Accelerate(turbine->animationTime);
    });
}

void BuildLight(GameObject* props) {
    SpriteRenderer* glow = SpriteObject(props, "ShadowcellLight", GlowSprite(), {-1.6f, -1.1f, 0}, 3);
    // Starts invisible, since the light begins at waypoint 0 and is faded in at waypoint 1.
    glow->color.a = 0;
    GameObject* light = &glow->gameObject();
    auto* mover = light->AddComponent<ObjectMovement>();
    mover->objectPositions = {{0.9f, {-1.6f, -1.1f, 0}, 1, false, EasingType::Cuadratic},
                              {0.9f, {0.1f, -0.8f, 0}, 1, false, EasingType::Cuadratic}};
    auto* fader = light->AddComponent<AlphaFadeSpriteRend>();
    fader->finalAlpha = 0.9f;
    fader->speed = 0.6f;
    light->AddComponent<ShadowcellLight>();
}

void BuildHelicopter(GameObject* props) {
    SpriteRenderer* body = SpriteObject(props, "Helicopter", HelicopterSprite(), {-0.3f, -1.9f, 0}, 2);
    body->transform().localScale = {0.7f, 0.7f, 1};
    GameObject* helicopter = &body->gameObject();
    auto* reset = helicopter->AddComponent<ResetHelicopterPosition>();
    reset->maxYPosition = 1.3f;
    // Trails from the tail and the skid.
    for (Vector3 at : {Vector3{0.8f, 0.05f, 0}, Vector3{-0.3f, -0.33f, 0}}) {
        // The tips are children of the helicopter, so they follow its sway and tilt.
        GameObject* tip = GameObject::Create("Trail", helicopter);
        tip->transform().localPosition = at;
        auto* trail = tip->AddComponent<TrailRenderer>();
        trail->time = ResetHelicopterPosition::kTrailSeconds;
        trail->width = 0.06f;
        trail->color = {0.85f, 0.9f, 1, 0.8f};
        trail->sortingOrder = 1;
        reset->trails.push_back(trail);
    }
    helicopter->AddComponent<HelicopterClimb>();
}

}  // namespace

void BuildMenuProps(UIManagerMainMenu* menu) {
    GameObject* props = GameObject::Create("MenuProps");
    BuildSphere(props);
    BuildTurbine(props);
    BuildLight(props);
    BuildHelicopter(props);
    // The switch needs an object of its own: on the props' root it would be deactivated with them
    // and could never show them again.
    auto* shown = GameObject::Create("MenuPropsSwitch")->AddComponent<PropsWithHome>();
    shown->menu = menu;
    shown->props = props;
    // On the home area's stage, so the place shrinks with it.
    if (menu && !menu->panels.empty())
        shown->place =
            UIFactory::CreateRect(menu->panels[0], "PropsPlace", {{1, 0}, {-10, 74}, {330, 226}, {1, 0}});
}

}  // namespace kyx
