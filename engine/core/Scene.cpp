/*
 * Searches, takes in and hands out the root objects, which the scene owns; Adopt and Release keep
 * each object's scene pointer in step with the list.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace kyx {

Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view objectName) const {
    for (auto& o : roots_) {
        // A destroyed root may still be in the list; it is skipped together with its children.
        if (o->destroyed()) continue;
        if (o->name == objectName) return o.get();
        if (auto* found = o->FindChild(objectName)) return found;
    }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == object; });
    if (it == roots_.end()) return nullptr;
    // Moved out before the erase, which would otherwise delete the object.
    auto owned = std::move(*it);
    roots_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

}  // namespace kyx
