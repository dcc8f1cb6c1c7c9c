#pragma once
// The arena of the match (the table's look and its three ambient loops). The host draws one at
// once; the guest takes the index the server announces, or after 5 seconds without one draws its
// own (the arena is cosmetic: the two may then differ). Set once per match.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"

struct KyxBoard {
    std::string name;
    bool available = true;
};

class RandomBoard : public kyx::Component {
  public:
    static inline RandomBoard* instance = nullptr;
    static constexpr int kFallbackTicks = 5 * 50;

    RandomBoard() { instance = this; }
    ~RandomBoard() override {
        if (instance == this) instance = nullptr;
    }

    // Scene value: the arenas to choose from. None available: the first is used.
    std::vector<KyxBoard> tabletops;
    // Host-only draws come from their own stream, so the match's shared one stays in step.
    kyx::RandomSource random;
    // The server's notice, when it came before the arena chooser started.
    std::optional<int> announced;

    int GenerateRandomIndex();
    // Builds the arena of that index; an index that names no arena, or one after the arena was
    // built, is logged and ignored.
    void InstantiateArena(int randomIndex);
    bool Finished() const { return built_ >= 0; }
    int BuiltIndex() const { return built_; }

    void Start() override;
    void FixedUpdate() override;

  private:
    int built_ = -1;
    int fallback_ = 0;
};
