#pragma once
// The board's particle effects in a match: the one owner of every burst, decal, arrow, chain and
// highlight the match, its actions and the card drags ask for. It decides nothing about the match;
// callers give a world position or a row and it shows the matching effect from its templates.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "src/match/Card.h"
#include "src/match/MatchTypes.h"

namespace kyx {
class Image;
class LineRenderer;
}  // namespace kyx

class ChainLineRendererController;
class SmokeSpriteController;
class rowTriggerParticles;
struct ChainData;

class ParticleManager : public kyx::Component {
  public:
    // Builds one instance of an effect under parent (null: the scene root) and returns its object.
    using Template = std::function<kyx::GameObject*(kyx::GameObject* parent)>;

    static inline ParticleManager* instance = nullptr;

    Template ressCardParticle, killSlashCardParticle, minigunParticlePrefab, blasterParticlePrefab,
        bulletHolePrefab, hammerParticlePrefab, hammerObjectPrefab, ChainsPrefab, ChainsCubePrefab,
        killDustCardParticle, blinkParticlePrefab, blinkArrowPrefab, PMoonSmokePrefab, smokeContainerPrefab,
        dustCardParticle, ownLastingEffectVFX, opponentLastingEffectVFX;
    // The ghost a community card's teleport trail leaves on its way (a unit the card's aspect scales).
    Template blinkClone;
    // The epic card screen's smoke and shine: UI images, made under the parent given.
    Template smokeParticlePrefab, shinePrefab;
    std::vector<kyx::GameObject*> dustsCardParticles;
    std::array<kyx::GameObject*, 7> basicAreaParticles{};
    std::array<kyx::GameObject*, 7> areaHoverParticles{};
    std::array<kyx::GameObject*, 4> basicRowParticles{};
    std::array<rowTriggerParticles*, 4> basicRowTriggerParticles{};
    EffectMode currentEffectMode = EffectMode::Normal;

    // The board's effects with the authored templates, highlights and dust pool, under the scene
    // root. rowAreas: the world rectangle of each board row; slotAreas: of each lasting-effect slot.
    // The seed makes every effect's particles repeatable (the match's seed, mixed).
    // Under parent when given: a manager that rests with its parent gives up being the instance.
    static ParticleManager* Create(const std::array<kyx::Rect, 7>& rowAreas,
                                   const std::array<kyx::Rect, 4>& slotAreas, uint64_t seed,
                                   kyx::GameObject* parent = nullptr);

    void Awake() override;
    // The running manager is the instance (two clients of one test each have theirs).
    void OnEnable() override { instance = this; }
    void OnDestroy() override;

    void AutoStartParticleEffect(const std::string& cardName);
    void CastSmokeContainer();
    void DestroySmokeContainer();
    void CastDustParticle(kyx::Vector3 position);
    void CastSlashParticle(kyx::Vector3 position);
    void CastKillDustParticle(kyx::Vector3 position);
    void CastMinigunParticle(kyx::Vector3 position);
    void CastBlasterParticle(kyx::Vector3 position);
    void CastBulletHole(kyx::Vector3 position);
    void DestroyAllBulletHoles();
    void CastHammerParticle(kyx::Vector3 position);
    void ShowHammer(kyx::Vector3 position);
    void HideHammer();
    void CastBlinkParticles(kyx::Vector3 position);
    // A free ghost for the teleport trail, which destroys it; none without the template.
    kyx::GameObject* CastBlinkClone(kyx::Vector3 position, kyx::Vector3 rotation);
    void ShowBlinkArrow();
    void SetBlinkArrowStartPos(kyx::Vector3 position);
    void SetBlinkArrowEndPos(kyx::Vector3 position);
    void SetBlinkArrowColor(kyx::Color color);
    void HideBlinkArrow();
    void CastPMoonSmokePrefab(kyx::Vector3 position);
    void CastRessParticle(kyx::Vector3 position);
    // One smoke at a time, behind the parent's other children; it grows when asked.
    void CastSmokeParticle(kyx::Vector3 position, kyx::GameObject* parent, bool smokeCanGrow);
    void CastSmokeParticle(kyx::Vector3 position, kyx::GameObject* parent, bool smokeCanGrow,
                           kyx::Vector2 smokeInitialSize, kyx::Vector2 maxGrowSize);
    void SetSmokeColor(kyx::Color color);
    void CastShine(kyx::Vector3 position, kyx::GameObject* parent);
    void SetShineColor(kyx::Color color);
    // Rows minPos up to, not including, maxPos, each clamped into 0..7.
    void ShowAreaParticles(int minPos, int maxPos, CardParticleState color);
    void ShowAreaParticles(int pos, CardParticleState color);
    // -1 hides every hover highlight.
    void ShowAreaHover(int pos);
    void ShowRowParticles(int slot);
    void ClearRowParticles();
    void ClearAreaParticles();
    void ShowRowTriggerParticles(int row);
    void ClearRowTriggerParticles(int row);
    void CastChains(const std::vector<ChainData>& data);
    void DeleteChains();
    void CastChainsCubePrefab(kyx::Vector3 position);
    // The lasting visual under a lasting-effect slot's card (rows 1, 2, 4, 5), by who placed it.
    void ShowLastingEffectVFX(int row, bool placedByLocalPlayer);
    void DestroyLastingEffectVFX(int row);

    // What exists now (a destroyed object counts as none).
    kyx::LineRenderer* blinkArrow() const;
    kyx::GameObject* hammerObj() const { return Alive(hammerObj_); }
    kyx::Image* imgSmoke() const;
    kyx::Image* imgShine() const;
    const std::vector<kyx::GameObject*>& bulletHoles() const { return bulletHoles_; }
    const std::vector<ChainLineRendererController*>& chains() const { return chains_; }
    bool deletedChains() const { return deletedChains_; }
    SmokeSpriteController* smokeContainer() const;
    // The lasting-effect slot a board row belongs to (rows 1, 2, 4, 5; any other row: slot 0).
    static int SlotOfRow(int row);
    // An instance ends: every reference to it goes.
    void Forget(kyx::GameObject& object);

  private:
    static kyx::GameObject* Alive(kyx::GameObject* object);
    // An instance of the template at position and rotation (degrees), under the manager or free.
    kyx::GameObject* Cast(const Template& made, kyx::Vector3 position, kyx::Vector3 rotation,
                          bool underManager);

    kyx::RandomSource seeds_;
    kyx::GameObject* blinkArrow_ = nullptr;
    kyx::GameObject* hammerObj_ = nullptr;
    kyx::GameObject* smokeContainer_ = nullptr;
    kyx::GameObject* imgSmoke_ = nullptr;
    kyx::GameObject* imgShine_ = nullptr;
    std::vector<kyx::GameObject*> bulletHoles_;
    std::vector<kyx::GameObject*> chainObjects_;
    std::vector<ChainLineRendererController*> chains_;
    std::array<kyx::GameObject*, 4> lastingVFX_{};
    bool deletedChains_ = false;
};
