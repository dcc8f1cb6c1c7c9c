/*
 * Walks an object's subtree to gather the components of one type, and fetches a single component
 * or adds it when there is none.
 */
#pragma once
// Finding components below an object, inactive children included.
#include <vector>

#include "engine/core/Object.h"

// Depth first: the object's own matches, then each child's subtree. Matches are appended to out,
// which is not cleared.
template <class T>
void CollectInChildren(const kyx::GameObject& object, std::vector<T*>& out) {
    for (const auto& c : object.components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : object.children()) CollectInChildren(*child, out);
}

template <class T>
std::vector<T*> ComponentsInChildren(const kyx::GameObject& object) {
    std::vector<T*> out;
    CollectInChildren(object, out);
    return out;
}

template <class T>
T* GetOrAddComponent(kyx::GameObject& object) {
    if (T* t = object.GetComponent<T>()) return t;
    return object.AddComponent<T>();
}
