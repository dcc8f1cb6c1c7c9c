// The look of the board's effects: every template of the particle manager, the row and slot
// highlights, the trigger glows, the slot glows and the landing-dust pool. The templates' particle
// designs are data (EffectData.h). Sizes are world units (the table is about 140 wide); effects
// over the cards draw on layer 4, highlights under them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/match/CommunityCard.h"
#include "src/presentation/effects/CardEffects.h"
#include "src/presentation/effects/Chains.h"
#include "src/presentation/effects/EffectData.h"
#include "src/presentation/effects/EffectComponents.h"
#include "src/presentation/effects/ParticleManager.h"

using namespace kyx;

namespace {

constexpr int kOverCards = 4, kUnderCards = -1;

// Callers use the returned pointer to set what is not a parameter here, such as sortingOrder or
// the seed.
ParticleSystem* AddEffect(GameObject* o, const ParticleSettings& s, Color start, int layer,
                          bool playOnAwake = true) {
    auto* p = o->AddComponent<ParticleSystem>();
    p->settings = s;
    p->startColor = start;
    p->sortingLayer = layer;
    p->playOnAwake = playOnAwake;
    return p;
}

ParticleSystem* AddEffect(GameObject* o, const EffectDesign& design, int layer, bool playOnAwake = true) {
    return AddEffect(o, design.settings, design.colour, layer, playOnAwake);
}

// A burst of the named design that ends by itself once its particles are gone.
ParticleManager::Template Burst(std::string name) {
    // The design is looked up once, when the template is made, and captured by value. Each
    // instance then copies its settings from the capture, so a missing design is logged at setup
    // and not at each spawn.
    return [name, design = EffectDesignOf(name)](GameObject* parent) {
        GameObject* o = GameObject::Create(name, parent);
        AddEffect(o, design, kOverCards);
        o->AddComponent<BoardEffect>()->endsWhenDone = true;
        return o;
    };
}

// Each shape is a child object of its own, placed by a local offset, so it follows when the parent
// is moved, turned or scaled.
ShapeRenderer* Shape(GameObject* parent, const std::string& name, ShapeKind kind, Vector2 size, Color c,
                     int layer, Vector3 offset = {}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = offset;
    auto* shape = o->AddComponent<ShapeRenderer>();
    shape->shape = kind;
    shape->size = size;
    shape->color = c;
    shape->sortingLayer = layer;
    return shape;
}

// The four corners are the rectangle's own coordinates, not offsets from o, which Highlight places
// at the centre. They run around the edge in order, and loop joins the last back to the first.
LineRenderer* Outline(GameObject* o, Rect r, Color c, int layer, int order) {
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositions({{r.x, r.y, 0},
                        {r.x + r.width, r.y, 0},
                        {r.x + r.width, r.y + r.height, 0},
                        {r.x, r.y + r.height, 0}});
    line->loop = true;
    line->width = 0.3f;
    line->color = c;
    line->sortingLayer = layer;
    line->sortingOrder = order;
    return line;
}

// A Rect's x and y are a corner, not the middle: {10, 20, 30, 8} has its centre at (25, 24).
Vector3 Centre(Rect r) {
    return {r.x + r.width / 2, r.y + r.height / 2, 0};
}

// A highlight over a rectangle: a translucent fill, an outline when asked, slow rising motes.
GameObject* Highlight(GameObject* parent, const std::string& name, Rect area, Color fill, Color motes,
                      bool outline, int order) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPosition(Centre(area));
    // Fill, outline and motes take order, order + 1 and order + 2, so callers must space their
    // values by three. AuthorHighlights passes 0 for areas, 3 for hovers and 6 for rows, which
    // stacks them without a tie on the shared layer.
    Shape(o, name + " Fill", ShapeKind::Rectangle, {area.width, area.height}, fill, kUnderCards)
        ->sortingOrder = order;
    if (outline) Outline(o, area, {0.8f, 0.92f, 1, 1}, kUnderCards, order + 1);
    auto* p = AddEffect(o,
                        {.maxParticles = 40,
                         .looping = true,
                         .rateOverTime = 10,
                         .lifetime = {1, 2},
                         .speed = {1, 3},
                         .spreadDegrees = 20,
                         .box = {area.width, area.height},
                         .startSize = {0.3f, 0.6f},
                         .endSize = 0.5f},
                        motes, kUnderCards);
    p->sortingOrder = order + 2;
    // A highlight starts hidden and shows nothing until its object is activated. AuthorHighlights
    // seeds its particle system after this point, while it is still inactive.
    o->SetActive(false);
    return o;
}

// Paints a 64 by 64 pixel block once and shares it between all cubes. At 8 pixels per unit the
// sprite is 8 world units wide.
std::shared_ptr<Sprite> CubeSprite() {
    static std::shared_ptr<Sprite> sprite = [] {
        const int n = 64;
        std::vector<uint32_t> px(static_cast<size_t>(n * n));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The edge is a frame 4 pixels thick. The keyhole joins a disc of radius 6 around
                // (32, 26) with a slot covering x 30 to 34 and y 27 to 41: pixel (32, 40) is 14
                // away from the disc's centre but inside the slot, so it is dark.
                const bool edge = x < 4 || y < 4 || x >= n - 4 || y >= n - 4;
                const bool keyhole =
                    (x - 32) * (x - 32) + (y - 26) * (y - 26) < 36 || (x > 29 && x < 35 && y > 26 && y < 42);
                px[static_cast<size_t>(y * n + x)] = edge ? 0x3A3F4AFFu : keyhole ? 0x101218FFu : 0x8C93A3FFu;
            }
        return Sprite::Create(Texture::FromPixels(n, n, px, "chains cube"), {}, {0.5f, 0.5f}, 8);
    }();
    return sprite;
}

// A white disc fading out to its edge.
std::shared_ptr<Sprite> SoftDisc() {
    static std::shared_ptr<Sprite> sprite = [] {
        const int n = 64;
        std::vector<uint32_t> px(static_cast<size_t>(n * n));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The centre is 31.5 because pixel indices run from 0 to 63. Alpha falls with the
                // square of 1 - d: pixel (47, 31) has d of about 0.485, which gives 67 of 255. In
                // the corners d exceeds 1, and without the clamp to 0 the square would make them
                // visible again, about 39 at (0, 0).
                const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.f;
                const auto alpha = static_cast<uint32_t>(255 * std::max(0.f, 1 - d) * std::max(0.f, 1 - d));
                px[static_cast<size_t>(y * n + x)] = 0xFFFFFF00u | alpha;
            }
        return Sprite::Create(Texture::FromPixels(n, n, px, "soft disc"));
    }();
    return sprite;
}

// Fills the manager's template fields with functions that build a fresh instance under the given
// parent when called. They run after this function has returned, so they capture designs by value;
// a reference to a local here would dangle. The only objects created right away are the six pooled
// dust puffs at the end.
void AuthorTemplates(ParticleManager& m) {
    const EffectDesign slash = EffectDesignOf("KillSlash");
    // This is not a Burst because ParticleCardSlash removes the object itself, so no endsWhenDone
    // is set.
    m.killSlashCardParticle = [slash](GameObject* parent) {
        GameObject* o = GameObject::Create("KillSlash", parent);
        AddEffect(o, slash, kOverCards);
        o->AddComponent<ParticleCardSlash>();
        return o;
    };
    m.killDustCardParticle = Burst("KillDust");
    m.minigunParticlePrefab = Burst("MinigunBurst");
    m.blasterParticlePrefab = Burst("BlasterBurst");
    m.hammerParticlePrefab = Burst("HammerImpact");
    m.blinkParticlePrefab = Burst("BlinkFlash");
    m.PMoonSmokePrefab = Burst("PhantomMoonSmoke");
    m.ressCardParticle = Burst("ReviveBurst");
    // A pale copy of the face: the trail scales this unit to the card's face of the moment.
    m.blinkClone = [](GameObject* parent) {
        GameObject* o = GameObject::Create("BlinkClone", parent);
        Shape(o, "Ghost", ShapeKind::Rectangle, {1 / 1.2f, 1 / 1.2f}, {0.6f, 0.9f, 1, 0.3f}, 0)
            ->sortingOrder = -5;
        return o;
    };
    m.bulletHolePrefab = [](GameObject* parent) {
        GameObject* o = GameObject::Create("BulletHole", parent);
        Shape(o, "Rim", ShapeKind::Circle, {1.6f, 1.6f}, {0.25f, 0.22f, 0.2f, 0.9f}, kOverCards);
        // The hole shares the rim's layer, so its higher order is what keeps the smaller dark disc
        // on top of the rim.
        Shape(o, "Hole", ShapeKind::Circle, {0.9f, 0.9f}, {0.03f, 0.03f, 0.03f, 1}, kOverCards)
            ->sortingOrder = 1;
        return o;
    };
    m.hammerObjectPrefab = [](GameObject* parent) {
        GameObject* o = GameObject::Create("Hammer", parent);
        // The handle is 12 long around y = -4, so it spans -10 to 2, and the head spans 1 to 5.
        // They overlap by one unit, which leaves no gap, and the head's higher order hides the
        // joint. The object's origin, about which it turns, lies in the handle just below the
        // head.
        Shape(o, "Handle", ShapeKind::Rectangle, {1.6f, 12}, {0.45f, 0.3f, 0.18f, 1}, kOverCards, {0, -4, 0});
        Shape(o, "Head", ShapeKind::Rectangle, {9, 4}, {0.6f, 0.63f, 0.7f, 1}, kOverCards, {0, 3, 0})
            ->sortingOrder = 1;
        return o;
    };
    m.blinkArrowPrefab = [](GameObject* parent) {
        GameObject* o = GameObject::Create("BlinkArrow", parent);
        auto* line = o->AddComponent<LineRenderer>();
        // Both points start at the origin, so the arrow has no length until its ends are set. It
        // draws one layer above the other effects over the cards.
        line->SetPositions({{0, 0, 0}, {0, 0, 0}});
        line->width = 0.8f;
        line->material = Material::Create("blink arrow");
        line->sortingLayer = kOverCards + 1;
        return o;
    };
    m.ChainsPrefab = [](GameObject* parent) {
        GameObject* o = GameObject::Create("Chain", parent);
        auto* line = o->AddComponent<LineRenderer>();
        line->width = 0.7f;
        line->color = {0.72f, 0.74f, 0.8f, 1};
        line->sortingLayer = kOverCards;
        o->AddComponent<ChainLineRendererController>();
        return o;
    };
    m.ChainsCubePrefab = [](GameObject* parent) {
        GameObject* o = GameObject::Create("ChainsCube", parent);
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->sprite = CubeSprite();
        // Each cube gets its own material, so a change of _DissolveAmount on one does not show on
        // the others, although they share the sprite. The order of 1 puts the cube above the chain
        // lines, which use the same layer.
        sprite->material = Material::Create("chains cube");
        sprite->material->SetFloat("_DissolveAmount", 1);
        sprite->sortingLayer = kOverCards;
        sprite->sortingOrder = 1;
        o->AddComponent<ChainsCube>();
        return o;
    };
    const EffectDesign smokeDesign = EffectDesignOf("Smoke");
    m.smokeContainerPrefab = [smokeDesign](GameObject* parent) {
        GameObject* o = GameObject::Create("SmokeContainer", parent);
        auto* smoke = o->AddComponent<SmokeSpriteController>();
        // Two layers of one design sit 12 units above and below the container, Smoke1 at +12 and
        // Smoke2 at -12. They draw on layer 3, beneath the bursts on layer 4, and both systems are
        // listed in particleRender for the controller to reach.
        for (int i = 0; i < 2; ++i) {
            GameObject* layer = GameObject::Create("Smoke" + std::to_string(i + 1), o);
            layer->transform().localPosition = {0, i == 0 ? 12.f : -12.f, 0};
            smoke->particleRender.push_back(AddEffect(layer, smokeDesign, 3));
        }
        return o;
    };
    // Unlike Burst, this adds no BoardEffect, so nothing set up here ends the instance by itself.
    // The name is captured as a bare pointer, which holds because both callers pass string
    // literals; the text of a temporary string would be gone by the time the template runs.
    auto lasting = [](const char* name) {
        return [name, design = EffectDesignOf(name)](GameObject* parent) {
            GameObject* o = GameObject::Create(name, parent);
            AddEffect(o, design, kOverCards);
            return o;
        };
    };
    m.ownLastingEffectVFX = lasting("OwnLastingEffectVFX");
    m.opponentLastingEffectVFX = lasting("OpponentLastingEffectVFX");
    // The epic screen's smoke and shine: soft discs, tinted through their material.
    auto image = [](const char* name, Color colour, bool grows) {
        return [name, colour, grows](GameObject* parent) {
            GameObject* o = GameObject::Create(name, parent);
            RectTransform::Of(o)->sizeDelta = {300, 300};
            auto* picture = o->AddComponent<Image>();
            picture->sprite = SoftDisc();
            picture->color = colour;
            picture->raycastTarget = false;
            // A material per instance lets one picture be tinted without changing the others that
            // use the shared disc. As in lasting, the captured name must be a string literal.
            picture->material = Material::Create(name);
            if (grows) o->AddComponent<SmokeParticleGrow>();
            return o;
        };
    };
    m.smokeParticlePrefab = image("EpicSmoke", {0.55f, 0.5f, 0.6f, 0.7f}, true);
    m.shinePrefab = image("EpicShine", {1, 0.95f, 0.7f, 0.8f}, false);
    const EffectDesign dust = EffectDesignOf("LandingDust");
    // Template for the extras beyond the pool: with isInPool false, a puff is destroyed when it is
    // done instead of being parked. It does not play on awake, so whoever takes one must start it.
    m.dustCardParticle = [dust](GameObject* parent) {
        GameObject* o = GameObject::Create("LandingDust", parent);
        AddEffect(o, dust, kOverCards, false);
        o->AddComponent<ParticleCardDust>()->isInPool = false;
        return o;
    };
    // The pool of six is built directly and not through the template, because these need isInPool
    // true and their own BoardEffect. endsWhenDone keeps its default of false there, since a
    // pooled puff has to survive for reuse. Each waits inactive at the park position.
    for (int i = 0; i < 6; ++i) {
        GameObject* o = GameObject::Create("LandingDust " + std::to_string(i + 1), &m.gameObject());
        AddEffect(o, dust, kOverCards, false);
        o->AddComponent<ParticleCardDust>()->isInPool = true;
        o->AddComponent<BoardEffect>();
        o->transform().SetPosition(ParticleCardDust::kParkPosition);
        o->SetActive(false);
        m.dustsCardParticles.push_back(o);
    }
}

void AuthorHighlights(ParticleManager& m, const std::array<Rect, 7>& rows, const std::array<Rect, 4>& slots,
                      uint64_t seed) {
    // Mixing a constant into the seed gives the highlights a different stream from the manager's
    // own, which Create seeds with the plain value. The same seed still gives the same highlights
    // each time.
    RandomSource seeds(seed ^ 0x68696768ull);
    // Seeds are handed out in order of creation: 14 for the areas and hovers, 8 for the rows and
    // triggers, then 4 for the slot glows. Adding or moving a seeded object changes the seeds of
    // all that follow. The particle system must already be attached, or the object is passed over
    // without drawing a seed.
    auto seeded = [&seeds](GameObject* o) {
        if (auto* p = o->GetComponent<ParticleSystem>()) p->Seed(seeds.Next());
        return o;
    };
    // The array index is the link between a row and its two highlights, so rows must arrive in the
    // order the users of these arrays expect. Both cover the same rectangle, and the hover's
    // higher order lays it over the basic one.
    for (size_t r = 0; r < rows.size(); ++r) {
        m.basicAreaParticles[r] =
            seeded(Highlight(&m.gameObject(), "AreaParticles " + std::to_string(r), rows[r],
                             {0.25f, 0.5f, 0.95f, 0.35f}, {0.55f, 0.78f, 1, 0.6f}, false, 0));
        m.areaHoverParticles[r] = seeded(Highlight(&m.gameObject(), "AreaHover " + std::to_string(r), rows[r],
                                                   {0.45f, 0.72f, 1, 0.3f}, {0.8f, 0.92f, 1, 0.8f}, true, 3));
    }
    for (size_t s = 0; s < slots.size(); ++s) {
        m.basicRowParticles[s] =
            seeded(Highlight(&m.gameObject(), "RowParticles " + std::to_string(s), slots[s],
                             {0.3f, 0.6f, 1, 0.3f}, {0.6f, 0.85f, 1, 0.7f}, true, 6));
        GameObject* trigger = GameObject::Create("RowTriggerParticles " + std::to_string(s), &m.gameObject());
        trigger->transform().SetPosition(Centre(slots[s]));
        // The trigger glow uses layer 2, above the highlights and below the effects on layer 4.
        // Its object stays active, unlike a highlight, but the system does not play on awake: it
        // waits for rowTriggerParticles, whose StartParticles and StopParticles control it.
        AddEffect(trigger,
                  {.maxParticles = 60,
                   .looping = true,
                   .rateOverTime = 30,
                   .lifetime = {0.5f, 1},
                   .speed = {1, 3},
                   .box = {slots[s].width, slots[s].height},
                   .startSize = {0.4f, 0.9f},
                   .endSize = 0.3f},
                  {1, 0.85f, 0.3f, 0.85f}, 2, false);
        seeded(trigger);
        m.basicRowTriggerParticles[s] = trigger->AddComponent<rowTriggerParticles>();
    }
    GameObject* glows = GameObject::Create("LastingEffectParticlesManager", &m.gameObject());
    auto* lasting = glows->AddComponent<LastingEffectParticlesManager>();
    // Each entry spells out Color because std::array wraps an inner array: with bare nested
    // braces, the first pair would be taken for that whole inner array and the rest would not
    // compile. The colours are found by position, so reordering them changes which community gets
    // which glow.
    lasting->communityColors = {Color{0.3f, 0.55f, 1, 0.6f},      Color{0.35f, 0.35f, 0.4f, 0.6f},
                                Color{0.65f, 0.45f, 0.25f, 0.6f}, Color{0.35f, 0.85f, 0.4f, 0.6f},
                                Color{1, 0.3f, 0.3f, 0.6f},       Color{1, 0.6f, 0.2f, 0.6f},
                                Color{0.7f, 0.7f, 0.72f, 0.6f},   Color{0.7f, 0.4f, 0.9f, 0.6f}};
    for (size_t s = 0; s < slots.size(); ++s) {
        GameObject* o = GameObject::Create("SlotGlow " + std::to_string(s), glows);
        o->transform().SetPosition(Centre(slots[s]));
        // The white start colour is only neutral ground, as LastingEffectParticlesManager picks
        // the slot's colour from the list above. Nothing plays on awake, and index s ties each
        // system to its slot.
        lasting->particles[s] = AddEffect(o,
                                          {.maxParticles = 30,
                                           .looping = true,
                                           .rateOverTime = 8,
                                           .lifetime = {1, 2},
                                           .speed = {0.5f, 1.5f},
                                           .spreadDegrees = 30,
                                           .box = {slots[s].width, slots[s].height},
                                           .startSize = {0.4f, 0.8f}},
                                          {1, 1, 1, 0.6f}, kUnderCards, false);
        seeded(o);
    }
}

}  // namespace

namespace {
// The frames of a status overlay: a border of the colour growing from thin to thick, faintly filled.
std::vector<std::shared_ptr<Sprite>> StatusFrames(uint32_t rgb, const char* name) {
    const int w = 32, h = 36, frames = 6;
    std::vector<std::shared_ptr<Sprite>> out;
    for (int f = 0; f < frames; ++f) {
        // Integer division thickens the border on every second frame: 1, 1, 2, 2, 3, 3 pixels for
        // frames 0 to 5.
        const int border = 1 + f / 2;
        std::vector<uint32_t> px(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool edge = x < border || y < border || x >= w - border || y >= h - border;
                // The border keeps one strong alpha while the inside goes from 0 in the first
                // frame to 50 of 255 in the last, so the card's face stays readable beneath.
                const uint32_t alpha = edge ? 0xE0 : static_cast<uint32_t>(f * 10);
                // The shift binds tighter than the or, so 0x9BE3FF with a border alpha of 0xE0
                // packs to 0x9BE3FFE0. The colour must fit in 24 bits, or its top bits are lost.
                px[static_cast<size_t>(y * w + x)] = rgb << 8 | alpha;
            }
        // Dividing the pixel width by the face's width gives the pixels per unit that make a frame
        // exactly as wide as the card, whatever size the face has.
        out.push_back(Sprite::Create(Texture::FromPixels(w, h, px, std::string(name) + std::to_string(f)), {},
                                     {0.5f, 0.5f}, w / ::Card::kFaceSize.x));
    }
    return out;
}

// Hangs one overlay under the card: a sprite renderer, a sparkle system and the StatusAnimation
// that holds the frames. Both frame sets are painted on the first call, whichever type is asked
// for, and later cards reuse their textures. A type other than Freeze gets the protection look.
void StatusOverlay(CommunityCard& card, StatusAnimationTypes type) {
    static const auto frozen = StatusFrames(0x9BE3FF, "frozen");
    static const auto protectedFrames = StatusFrames(0xFFD25A, "protected");
    const bool freeze = type == StatusAnimationTypes::Freeze;
    GameObject* o =
        GameObject::Create(freeze ? "FreezeAnimation" : "AllyProtectionAnimation", &card.gameObject());
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sortingOrder = 5;
    GameObject* sparkles = GameObject::Create("Particles", o);
    AddEffect(sparkles,
              {.maxParticles = 20,
               .looping = true,
               .rateOverTime = 8,
               .lifetime = {0.6f, 1.2f},
               .speed = {0.3f, 1},
               .box = {::Card::kFaceSize.x, ::Card::kFaceSize.y},
               .startSize = {0.2f, 0.4f}},
              freeze ? Color{0.75f, 0.92f, 1, 0.9f} : Color{1, 0.9f, 0.5f, 0.9f}, 0)
        ->sortingOrder = 6;
    // Only the sparkles are switched off. The overlay object stays active, and its renderer is
    // given no sprite here, so there is no frame to show at first.
    sparkles->SetActive(false);
    auto* animation = o->AddComponent<StatusAnimation>();
    animation->animationType = type;
    animation->animationFrames = freeze ? frozen : protectedFrames;
}
}  // namespace

void DressCommunityCardEffects(CommunityCard& card) {
    // The glow component serves as the mark that a card is already dressed, so a second call adds
    // no duplicate glow or overlays. A card that has a CardParticleGeneric from elsewhere would
    // get no overlays either.
    if (card.gameObject().GetComponentInChildren<CardParticleGeneric>()) return;
    GameObject* glowObject = GameObject::Create("CardParticleController", &card.gameObject());
    auto* glow = glowObject->AddComponent<CardParticleGeneric>();
    glow->relatedCard = &card;
    GameObject* edge = GameObject::Create("Glow", glowObject);
    // The box is 0.6 larger than the face each way, which lets the glow reach 0.3 past every edge
    // from its place under the card. The start colour has alpha 0 and the system does not play on
    // awake, so the glow is invisible until it is both coloured and started.
    auto* effect = AddEffect(edge,
                             {.maxParticles = 60,
                              .looping = true,
                              .rateOverTime = 40,
                              .lifetime = {0.4f, 0.8f},
                              .speed = {0.5f, 1.5f},
                              .box = {::Card::kFaceSize.x + 0.6f, ::Card::kFaceSize.y + 0.6f},
                              .startSize = {0.5f, 1},
                              .endSize = 1.4f,
                              .shape = ParticleShape::Circle},
                             {1, 1, 1, 0}, kUnderCards, false);
    // Seeding from the card's id gives a card the same pattern each time without drawing from the
    // manager's seeds. Cards with equal ids share a pattern, and std::hash may give other values
    // with another standard library.
    effect->Seed(std::hash<std::string>{}(card.cardID));
    glow->particles = {effect};
    StatusOverlay(card, StatusAnimationTypes::Freeze);
    StatusOverlay(card, StatusAnimationTypes::AllyProtection);
}

// Builds a manager that is ready to use: its seed, then its templates, then the highlights and
// glows as children of its object. Row and slot areas must be in world coordinates, because their
// centres are set as world positions. The authoring steps create new objects each time they run,
// so they belong here, once per manager.
ParticleManager* ParticleManager::Create(const std::array<Rect, 7>& rowAreas,
                                         const std::array<Rect, 4>& slotAreas, uint64_t seed,
                                         GameObject* parent) {
    GameObject* o = GameObject::Create("ParticleManager", parent);
    auto* m = o->AddComponent<ParticleManager>();
    m->seeds_.Reseed(seed);
    AuthorTemplates(*m);
    AuthorHighlights(*m, rowAreas, slotAreas, seed);
    return m;
}
