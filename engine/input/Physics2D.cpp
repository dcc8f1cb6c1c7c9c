/*
 * Finds the 2D colliders under a world point by walking the object trees of the active and the
 * persistent scene. Both shapes test the point after ToLocal has undone position, rotation and
 * scale, so they compare it with their own unscaled size.
 */
#include "engine/input/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace kyx {

Vector2 Collider2D::ToLocal(Vector2 world) const {
    Transform& t = transform();
    Vector3 p = t.position();
    Vector3 s = t.lossyScale();
    // The negated angle undoes the object's turn: at 90 degrees, an offset of (0, 2) from the
    // object becomes (2, 0).
    float a = -t.worldAngleZ() * 3.14159265358979f / 180.f;
    float dx = world.x - p.x, dy = world.y - p.y;
    float x = dx * std::cos(a) - dy * std::sin(a), y = dx * std::sin(a) + dy * std::cos(a);
    x = s.x != 0 ? x / s.x : 0;
    y = s.y != 0 ? y / s.y : 0;
    return {x - offset.x, y - offset.y};
}

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    Vector2 l = ToLocal(world);
    return std::fabs(l.x) <= size.x / 2 && std::fabs(l.y) <= size.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vector2 world) const {
    Vector2 l = ToLocal(world);
    return l.x * l.x + l.y * l.y <= radius * radius;
}

namespace Physics2D {
std::vector<Collider2D*> OverlapPointAll(Vector2 world) {
    std::vector<Collider2D*> hits;
    Engine* engine = Engine::Current();
    if (!engine) return hits;
    auto visit = [&](auto&& self, GameObject& o) -> void {
        // Returning here skips the children as well.
        if (!o.activeInHierarchy() || o.destroyed()) return;
        for (auto& c : o.components())
            if (auto* col = dynamic_cast<Collider2D*>(c.get());
                col && col->isActiveAndEnabled() && col->OverlapPoint(world))
                hits.push_back(col);
        for (auto& child : o.children()) self(self, *child);
    };
    for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()})
        for (auto& root : scene->roots()) visit(visit, *root);
    // Being stable, the sort leaves colliders of equal z in walk order, the active scene's first.
    std::stable_sort(hits.begin(), hits.end(), [](Collider2D* a, Collider2D* b) {
        return a->transform().position().z < b->transform().position().z;
    });
    return hits;
}

Collider2D* OverlapPoint(Vector2 world) {
    auto all = OverlapPointAll(world);
    return all.empty() ? nullptr : all.front();
}
}  // namespace Physics2D

}  // namespace kyx
