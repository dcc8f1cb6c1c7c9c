#pragma once
// What the board sets on a card object: its target position and display state. The card
// animates itself from these; game logic never moves an object directly.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/match/MatchTypes.h"

class CommunityCard;

enum class DisplaySize : int {
    normal = 0,
    big = 1,
    iaDrag = 3,
    show = 4,
    showTop = 5,
    showBot = 6,
    smallSlow = 10,
    smallCommRow = 11,
    droppedInRow = 14,
};
enum class DisplayRotation : int { turned = 0, straight = 1, hand = 2 };
enum class DisplayFace : int { back = 0, front = 1 };
enum class CardParticleState : int { none = 0, white = 1, blue = 2, red = 3, yellow = 4 };

class Card : public kyx::Component {
public:
    std::string cardID;
    kyx::Vector3 position;  // target the object glides to
    DisplaySize displaySize = DisplaySize::normal;
    DisplayRotation displayRotation = DisplayRotation::turned;
    DisplayFace displayFace = DisplayFace::back;
    bool isInDeck = false;
    bool isInRow = false;
    bool possibleSelect = false;
    CardParticleState cardParticleState = CardParticleState::none;
    bool facePartOn = false;
};

// A community card with the row it is to go to (clamped to 0..7).
struct CardAndPosition {
    CommunityCard* card = nullptr;
    int position = 0;
    CardAndPosition(CommunityCard* c, int row) : card(c), position(row < 0 ? 0 : (row > 7 ? 7 : row)) {}
};
