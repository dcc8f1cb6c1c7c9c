#pragma once
// The one table of colours, sprites and strings every card face is built from. The community
// colours in force follow the player's colour setting: the normal palette, the colour-blind one or
// the player's own.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/match/FactionCardData.h"
#include "src/match/MatchTypes.h"

namespace kyx {
struct Sprite;
enum class CommunitySettings;
}  // namespace kyx

using SpriteRef = std::shared_ptr<kyx::Sprite>;

// The faction-face sprites.
struct FactionCardDesignerManager {
    SpriteRef neutralFrame;
    SpriteRef alphaActionFrame, alphaEpicFrame, alphaLegendaryFrame;
    SpriteRef razorActionFrame, razorEpicFrame, razorLegendaryFrame;
    SpriteRef shadowActionFrame, shadowEpicFrame, shadowLegendaryFrame;
    SpriteRef dawnActionFrame, dawnEpicFrame, dawnLegendaryFrame;
    SpriteRef neutralPowerIcon, epicPowerIcon, legendaryPowerIcon;
    SpriteRef alphaPowerIcon, razorPowerIcon, shadowPowerIcon, dawnPowerIcon;
    std::array<SpriteRef, kFactionPowerCount> powerIcons;  // by FactionPower
    std::array<SpriteRef, 4> factionIcon, cardback;        // by Factions
};

class CardDesignerManager : public kyx::Singleton<CardDesignerManager> {
  public:
    // The folder of the face sprites (drawn at build time), loaded when the table wakes; set
    // before adding the component (the static default is the app's).
    static inline std::string spriteFolder;

    std::array<SpriteRef, 8> borders, commMoveBacks, commMoveBacksRounded;
    std::array<SpriteRef, 3> headers, factIcons;
    std::array<std::string, 3> startingPosStrings{"Recruits", "Loyalists", "Allies"};
    std::array<std::string, 8> communitiesStrings{"Law Enforcers", "Underground", "Religion",
                                                  "Union",         "Government",  "Entertainers",
                                                  "Corporation",   "Activists"};
    std::array<kyx::Color, 3> positionColors;
    std::array<kyx::Color, 8> lightCommColors, darkCommColors, darkerCommColors, deuteranopiaCommColors;
    SpriteRef squareBorder, bigBorder, allyBorder;
    SpriteRef squareBorderBlack, bigBorderBlack, allyBorderBlack;
    FactionCardDesignerManager factionCards;

    CardDesignerManager();
    // The registered table, else one found in the loaded scenes.
    static CardDesignerManager* Instance();
    // The registered table, made (app-wide) when there is none yet.
    static CardDesignerManager* Ensure();
    // The palette in force, chosen from the colour setting on every read.
    std::array<kyx::Color, 8> CommColors() const;
    const std::array<kyx::Color, 8>& DefaultCommColors() const { return darkCommColors; }
    // The palette of a setting (the custom one is the player's, kept by the settings).
    std::array<kyx::Color, 8> PaletteFor(kyx::CommunitySettings choice) const;
    // Whether the normal palette is in force (black cards then take their own borders).
    bool DefaultPaletteInForce() const;

    // A palette change: every board face of the match takes the colours in force at once.
    static void RecolorBoardFaces();

    // Loads every sprite table from a folder; a missing picture stays empty (drawn as a plain tint).
    void LoadSprites(const std::string& folder);

    void Awake() override;
    void OnDestroy() override;
};

// Colour index helpers: p = the starting position's table index, clamped to 0..2.
inline size_t PositionIndex(int startingPosition) {
    return static_cast<size_t>(
        startingPosition - 1 < 0 ? 0 : (startingPosition - 1 > 2 ? 2 : startingPosition - 1));
}
inline bool IsCommunityColor(CardColors c) {
    return static_cast<int>(c) >= 0 && static_cast<int>(c) < 8;
}
// hex(c): RRGGBB upper case, each channel rounded and clamped.
std::string HexRGB(kyx::Color c);
