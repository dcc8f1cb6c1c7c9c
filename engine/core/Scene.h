#pragma once
// A scene: the named root of the objects a builder makes; loading another destroys them, except
// those kept across scenes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kyx {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string n) : name_(std::move(n)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* Find(std::string_view objectName) const;

  private:
    friend class GameObject;
    friend class Engine;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Progress of a background scene load. Activation waits for allowSceneActivation, as the
// loading overlay needs to decide when the new scene shows.
struct AsyncOperation {
    float progress = 0;  // 0..0.9 while loading, 1 when active
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string sceneName;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace kyx
