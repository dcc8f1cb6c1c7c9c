/*
 * Makes, tracks and removes the board's visual effects. One-shot bursts go through Cast, which
 * builds an instance from a template, places it, marks it as a BoardEffect and seeds its
 * particles. Effects that must be found again, such as the hammer, arrow, smoke, chains, bullet
 * holes and lasting visuals, are also kept as raw pointers, which are read through Alive and
 * dropped by Forget. Row and slot highlights are existing objects that are only switched on and
 * off. A missing template means that its effect is not shown.
 */
#include "src/presentation/effects/ParticleManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/presentation/effects/CardEffects.h"
#include "src/presentation/effects/Chains.h"
#include "src/presentation/effects/EffectComponents.h"
#include "src/match/CardFilter.h"
#include "src/match/LastingEffectBase.h"
#include "src/services/audio/KyXSoundManager.h"

using namespace kyx;

namespace {
// Goes depth first, an object's own components before its children, and draws one seed per
// particle system. The same casts in the same order therefore give the same particles; a new
// particle system in a template shifts the seeds of those after it.
void SeedAll(GameObject& o, RandomSource& seeds) {
    for (auto& c : o.components())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) p->Seed(seeds.Next());
    for (auto& child : o.children()) SeedAll(*child, seeds);
}

void SetActive(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void ParticleManager::Awake() {
    instance = this;
    currentEffectMode = EffectMode::Normal;
}

void ParticleManager::OnDestroy() {
    // Another manager may have become the instance through OnEnable, and its registration must
    // survive this one's end.
    if (instance == this) instance = nullptr;
}

// Reads the object's destroyed flag, so the pointer must still lead to an object. That is why
// Forget has to drop a reference before the object's memory goes.
GameObject* ParticleManager::Alive(GameObject* o) {
    return o && !o->destroyed() ? o : nullptr;
}

void ParticleManager::Forget(GameObject& o) {
    auto drop = [&o](GameObject*& field) {
        if (field == &o) field = nullptr;
    };
    drop(blinkArrow_);
    drop(hammerObj_);
    drop(smokeContainer_);
    drop(imgSmoke_);
    drop(imgShine_);
    std::erase(bulletHoles_, &o);
    // The entries are set to null and not erased: chainObjects_ and chains_ run in parallel, and
    // index i must keep meaning the same chain in both. The lasting visuals below keep their slots
    // for the same reason, while bullet holes and pooled dusts have no fixed index and can be
    // erased.
    for (size_t i = 0; i < chainObjects_.size(); ++i)
        if (chainObjects_[i] == &o) {
            chainObjects_[i] = nullptr;
            chains_[i] = nullptr;
        }
    std::erase(dustsCardParticles, &o);
    for (GameObject*& vfx : lastingVFX_) drop(vfx);
}

// The one path by which the board's templates become objects. It returns null when the template is
// empty or builds nothing, so callers that keep or use the result have to check it.
GameObject* ParticleManager::Cast(const Template& made, Vector3 position, Vector3 rotation,
                                  bool underManager) {
    if (!made) return nullptr;
    GameObject* o = made(underManager ? &gameObject() : nullptr);
    if (!o) return nullptr;
    // The position is in world space but the rotation is local, so under the manager any turn of
    // the manager adds to it.
    o->transform().SetPosition(position);
    o->transform().localEulerAngles = rotation;
    // A template may bring its own BoardEffect; a second one is not added.
    if (!o->GetComponent<BoardEffect>()) o->AddComponent<BoardEffect>();
    SeedAll(*o, seeds_);
    return o;
}

// Picks the mode from the card's exact name; an unknown name resets it to Normal. Only "Third Eye"
// also starts the smoke, and no branch takes an existing smoke container away.
void ParticleManager::AutoStartParticleEffect(const std::string& name) {
    if (name == "Third Eye") {
        currentEffectMode = EffectMode::ThirdEyeEffect;
        CastSmokeContainer();
    } else if (name == "Quattro") {
        currentEffectMode = EffectMode::QuattroEffect;
    } else if (name == "Phantom Moon") {
        currentEffectMode = EffectMode::PhantomEffect;
    } else if (name == "Reversi") {
        currentEffectMode = EffectMode::ReversiEffect;
    } else {
        currentEffectMode = EffectMode::Normal;
    }
}

SmokeSpriteController* ParticleManager::smokeContainer() const {
    GameObject* o = Alive(smokeContainer_);
    return o ? o->GetComponent<SmokeSpriteController>() : nullptr;
}

void ParticleManager::CastSmokeContainer() {
    // While the old container still exists, even one that was told to stop, a new cast does
    // nothing.
    if (Alive(smokeContainer_)) return;
    smokeContainer_ = Cast(smokeContainerPrefab, {0, 0, 0}, {}, true);
}

void ParticleManager::DestroySmokeContainer() {
    // The removal is left to the controller, which stops the particles before the object goes, so
    // smokeContainer_ is not cleared here.
    if (SmokeSpriteController* smoke = smokeContainer()) smoke->StopParticlesAndDelete();
}

void ParticleManager::CastDustParticle(Vector3 position) {
    // The sound belongs to the landing and plays even if no dust can be shown.
    if (KyXSoundManager* sound = KyXSoundManager::instance) sound->PlayCardSitSound();
    // Reuses the first pooled dust that is inactive in the hierarchy, which makes inactive the
    // sign for free. It is moved before it is switched on, so it never shows at its last place,
    // and played after that.
    for (GameObject* dust : dustsCardParticles) {
        if (!dust || dust->activeInHierarchy()) continue;
        dust->transform().SetPosition(position);
        dust->SetActive(true);
        if (auto* effect = dust->GetComponent<ParticleSystem>()) effect->Play();
        return;
    }
    if (!dustCardParticle) {
        Debug::LogError("ParticleManager: every landing dust is busy and there is no extra dust to make");
        return;
    }
    // With the whole pool busy, one more dust is built. It does not join dustsCardParticles, so
    // the pool keeps its size.
    if (GameObject* extra = Cast(dustCardParticle, position, {}, true))
        if (auto* effect = extra->GetComponent<ParticleSystem>()) effect->Play();
}

void ParticleManager::CastSlashParticle(Vector3 position) {
    Cast(killSlashCardParticle, position, {}, true);
    if (KyXSoundManager* sound = KyXSoundManager::instance) sound->PlayCardSlashSound();
}

void ParticleManager::CastKillDustParticle(Vector3 position) {
    Cast(killDustCardParticle, position, {-57.215f, 90, -90}, false);
}

void ParticleManager::CastMinigunParticle(Vector3 position) {
    Cast(minigunParticlePrefab, position, {-90, 0, 0}, true);
    // The hole sits 3 units lower in z than the burst: a hit at z 0 leaves its hole at z -3.
    CastBulletHole(position + Vector3{0, 0, -3});
}

void ParticleManager::CastBlasterParticle(Vector3 position) {
    Cast(blasterParticlePrefab, position, {-180, 0, 0}, true);
    CastBulletHole(position + Vector3{0, 0, -3});
}

void ParticleManager::CastBulletHole(Vector3 position) {
    // Only holes that were really made are listed, so DestroyAllBulletHoles does not meet a null
    // from a missing template.
    if (GameObject* hole = Cast(bulletHolePrefab, position, {}, true)) bulletHoles_.push_back(hole);
}

// The list is not emptied here. Entries leave it through Forget, and Alive skips those already
// destroyed, so a second call does no harm.
void ParticleManager::DestroyAllBulletHoles() {
    for (GameObject* hole : bulletHoles_)
        if (Alive(hole)) GameObject::Destroy(hole);
}

void ParticleManager::CastHammerParticle(Vector3 position) {
    Cast(hammerParticlePrefab, position, {-90, 0, 0}, true);
}

void ParticleManager::ShowHammer(Vector3 position) {
    // A second hammer replaces the reference only; the first one stays where it is.
    if (GameObject* hammer = Cast(hammerObjectPrefab, position, {}, false)) hammerObj_ = hammer;
}

void ParticleManager::HideHammer() {
    // hammerObj_ keeps its value after this; Alive makes the hammer count as gone once it is
    // marked destroyed.
    if (GameObject* hammer = Alive(hammerObj_)) GameObject::Destroy(hammer);
}

void ParticleManager::CastBlinkParticles(Vector3 position) {
    Cast(blinkParticlePrefab, position, {-90, 0, 0}, true);
}

GameObject* ParticleManager::CastBlinkClone(Vector3 position, Vector3 rotation) {
    return Cast(blinkClone, position, rotation, false);
}

LineRenderer* ParticleManager::blinkArrow() const {
    GameObject* o = Alive(blinkArrow_);
    return o ? o->GetComponent<LineRenderer>() : nullptr;
}

void ParticleManager::ShowBlinkArrow() {
    if (Alive(blinkArrow_)) return;
    blinkArrow_ = Cast(blinkArrowPrefab, {0, 0, -4}, {}, true);
}

void ParticleManager::SetBlinkArrowStartPos(Vector3 position) {
    LineRenderer* arrow = blinkArrow();
    // A line needs two points here: index 1 holds the start and index 0 the end.
    if (!arrow || arrow->positions.size() < 2) return;
    // The start moves only while the end is still at the origin. Once SetBlinkArrowEndPos has
    // stored another point, later start positions are ignored, so the start has to be set first.
    if (arrow->positions[0] == Vector3{0, 0, 0}) arrow->positions[1] = position;
}

void ParticleManager::SetBlinkArrowEndPos(Vector3 position) {
    LineRenderer* arrow = blinkArrow();
    if (arrow && !arrow->positions.empty()) arrow->positions[0] = position;
}

void ParticleManager::SetBlinkArrowColor(Color color) {
    LineRenderer* arrow = blinkArrow();
    if (arrow && arrow->material) arrow->material->SetColor("_TintColor", color);
}

void ParticleManager::HideBlinkArrow() {
    if (GameObject* arrow = Alive(blinkArrow_)) GameObject::Destroy(arrow);
}

void ParticleManager::CastPMoonSmokePrefab(Vector3 position) {
    Cast(PMoonSmokePrefab, position, {-90, 0, 0}, true);
}

void ParticleManager::CastRessParticle(Vector3 position) {
    Cast(ressCardParticle, position, {-90, 0, 0}, false);
    if (KyXSoundManager* sound = KyXSoundManager::instance) sound->PlayCardRezSound();
}

void ParticleManager::ShowAreaParticles(int minPos, int maxPos, CardParticleState) {
    // The upper bound is excluded, so 7 is a valid limit though the last row is 6. For example, -2
    // to 3 lights rows 0, 1 and 2, and 5 to 9 lights rows 5 and 6. If minPos is not below maxPos,
    // nothing is lit.
    minPos = std::clamp(minPos, 0, 7);
    maxPos = std::clamp(maxPos, 0, 7);
    for (int r = minPos; r < maxPos; ++r) SetActive(basicAreaParticles[static_cast<size_t>(r)], true);
}

void ParticleManager::ShowAreaParticles(int pos, CardParticleState) {
    if (pos < 0 || pos >= static_cast<int>(basicAreaParticles.size())) {
        Debug::LogWarning("ParticleManager: no board row " + std::to_string(pos) + " to light");
        return;
    }
    SetActive(basicAreaParticles[static_cast<size_t>(pos)], true);
}

void ParticleManager::ShowAreaHover(int pos) {
    // Rows past the end are pulled to the last one, so 9 lights row 6, while anything below 0
    // becomes -1 and matches no row. The loop sets all rows, so the previous hover goes out in the
    // same pass.
    pos = std::clamp(pos, -1, 6);
    for (size_t r = 0; r < areaHoverParticles.size(); ++r)
        SetActive(areaHoverParticles[r], static_cast<int>(r) == pos);
}

void ParticleManager::ShowRowParticles(int slot) {
    // Takes a slot from 0 to 3 and not a board row; the row-based calls translate through
    // BoardRows::SlotOf first.
    if (slot < 0 || slot >= static_cast<int>(basicRowParticles.size())) {
        Debug::LogWarning("ParticleManager: no lasting-effect slot " + std::to_string(slot) + " to light");
        return;
    }
    SetActive(basicRowParticles[static_cast<size_t>(slot)], true);
}

void ParticleManager::ClearRowParticles() {
    for (GameObject* o : basicRowParticles) SetActive(o, false);
}

void ParticleManager::ClearAreaParticles() {
    for (GameObject* o : basicAreaParticles) SetActive(o, false);
}

int ParticleManager::SlotOfRow(int row) {
    return std::max(BoardRows::SlotOf(row), 0);  // a row without a slot glows with slot 0's
}

void ParticleManager::ShowRowTriggerParticles(int row) {
    // The object is switched on before its particles start; ClearRowTriggerParticles stops the
    // particles but leaves the object's active state alone.
    if (rowTriggerParticles* glow = basicRowTriggerParticles[static_cast<size_t>(SlotOfRow(row))]) {
        glow->gameObject().SetActive(true);
        glow->StartParticles();
    }
}

void ParticleManager::ClearRowTriggerParticles(int row) {
    if (rowTriggerParticles* glow = basicRowTriggerParticles[static_cast<size_t>(SlotOfRow(row))])
        glow->StopParticles();
}

void ParticleManager::CastChains(const std::vector<ChainData>& data) {
    deletedChains_ = false;
    // Both lists get one entry per requested chain, and a chain that could not be made stays null
    // at its index. The old references are overwritten without destroying their objects, so
    // DeleteChains has to run before another cast.
    chains_.assign(data.size(), nullptr);
    chainObjects_.assign(data.size(), nullptr);
    if (!ChainsPrefab) return;
    for (size_t i = 0; i < data.size(); ++i) {
        GameObject* chain = Cast(ChainsPrefab, {0, 0, 0}, {}, true);
        if (!chain) continue;
        chainObjects_[i] = chain;
        chains_[i] = chain->GetComponent<ChainLineRendererController>();
        if (chains_[i]) chains_[i]->SetStartPos(&data[i]);
    }
}

void ParticleManager::DeleteChains() {
    for (GameObject* chain : chainObjects_)
        if (Alive(chain)) GameObject::Destroy(chain);
    // Stays true until the next CastChains, also when there was no chain to delete.
    deletedChains_ = true;
}

void ParticleManager::CastChainsCubePrefab(Vector3 position) {
    Cast(ChainsCubePrefab, position, {}, true);
}

namespace {
// The slot of a lasting-effect row, or -1 (logged) for a row without one.
int SlotOrLog(int row) {
    const int slot = BoardRows::SlotOf(row);
    if (slot < 0)
        Debug::LogWarning("ParticleManager: row " + std::to_string(row) + " has no lasting-effect slot");
    return slot;
}
}  // namespace

void ParticleManager::ShowLastingEffectVFX(int row, bool placedByLocalPlayer) {
    const int slot = SlotOrLog(row);
    if (slot < 0) return;
    // The slot holds one visual, so the old one goes before its reference is replaced.
    DestroyLastingEffectVFX(row);
    // The slot's highlight object marks the place, lit or not; without one the visual lands at the
    // origin.
    const Vector3 at = basicRowParticles[static_cast<size_t>(slot)]
                           ? basicRowParticles[static_cast<size_t>(slot)]->transform().position()
                           : Vector3{};
    lastingVFX_[static_cast<size_t>(slot)] =
        Cast(placedByLocalPlayer ? ownLastingEffectVFX : opponentLastingEffectVFX, at, {}, true);
}

void ParticleManager::DestroyLastingEffectVFX(int row) {
    const int slot = SlotOrLog(row);
    if (slot < 0) return;
    if (GameObject* vfx = Alive(lastingVFX_[static_cast<size_t>(slot)])) GameObject::Destroy(vfx);
    // Cleared at once, so the slot counts as empty without waiting for Forget.
    lastingVFX_[static_cast<size_t>(slot)] = nullptr;
}

namespace {
// A UI image of the epic screen at position + (0, 0, 5), drawn behind the parent's other children.
GameObject* PlaceImage(GameObject* image, Vector3 position) {
    if (!image) return nullptr;
    // UI images are placed by anchored position in x and y, and only the depth comes from the
    // local z: a z of 2 becomes 7.
    RectTransform::Of(image)->anchoredPosition = {position.x, position.y};
    image->transform().localPosition.z = position.z + 5;
    image->SetSiblingIndex(0);
    return image;
}

void Tint(Image* image, Color color) {
    if (image && image->material) image->material->SetColor("_TintColor", color);
}
}  // namespace

Image* ParticleManager::imgSmoke() const {
    GameObject* o = Alive(imgSmoke_);
    return o ? o->GetComponent<Image>() : nullptr;
}

Image* ParticleManager::imgShine() const {
    GameObject* o = Alive(imgShine_);
    return o ? o->GetComponent<Image>() : nullptr;
}

void ParticleManager::CastSmokeParticle(Vector3 position, GameObject* parent, bool smokeCanGrow) {
    // imgSmoke() needs a living object with an Image on it, so a destroyed smoke does not block a
    // new one.
    if (imgSmoke() || !smokeParticlePrefab) return;
    imgSmoke_ = PlaceImage(smokeParticlePrefab(parent), position);
    if (!imgSmoke_) return;
    if (!imgSmoke_->GetComponent<BoardEffect>()) imgSmoke_->AddComponent<BoardEffect>();
    if (auto* grow = imgSmoke_->GetComponent<SmokeParticleGrow>()) grow->canGrow = smokeCanGrow;
}

void ParticleManager::CastSmokeParticle(Vector3 position, GameObject* parent, bool smokeCanGrow,
                                        Vector2 smokeInitialSize, Vector2 maxGrowSize) {
    // Checked before the call below, so that a smoke already on screen is not resized as if it
    // were the new one. The second check covers a smoke that could not be made.
    if (imgSmoke()) return;
    CastSmokeParticle(position, parent, smokeCanGrow);
    if (!imgSmoke()) return;
    RectTransform::Of(imgSmoke_)->sizeDelta = smokeInitialSize;
    if (auto* grow = imgSmoke_->GetComponent<SmokeParticleGrow>()) grow->maxSize = maxGrowSize;
}

void ParticleManager::SetSmokeColor(Color color) {
    Tint(imgSmoke(), color);
}

void ParticleManager::CastShine(Vector3 position, GameObject* parent) {
    if (imgShine() || !shinePrefab) return;
    imgShine_ = PlaceImage(shinePrefab(parent), position);
    // These images do not pass through Cast, so the BoardEffect mark is added here as well.
    if (imgShine_ && !imgShine_->GetComponent<BoardEffect>()) imgShine_->AddComponent<BoardEffect>();
}

void ParticleManager::SetShineColor(Color color) {
    Tint(imgShine(), color);
}
