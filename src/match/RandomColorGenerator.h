#pragma once
// A colour sequence both clients walk in step: the host chooses where it starts and which way it
// goes, once per match; every random recolouring then takes the next colour, so both clients
// recolour alike without sending the colours.

#include <array>

#include "engine/core/Object.h"

class RandomColorGenerator : public kyx::Component {
  public:
    static inline RandomColorGenerator* instance = nullptr;
    static constexpr int kLength = 256;
    static const std::array<int, kLength> listOfColors;

    RandomColorGenerator() { instance = this; }
    ~RandomColorGenerator() override {
        if (instance == this) instance = nullptr;
    }

    // The colour at the position, then one step on (wrapping at both ends).
    int NextColor();
    void SyncRandomColorGenerators(int firstIndex, bool backwards);

    int nextIndex = 0;
    bool goesBackwards = false;
};
