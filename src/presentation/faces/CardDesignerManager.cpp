/*
 * Holds the colours and sprites that card faces are built from, and picks which community palette
 * applies. The constructor fixes the colours, waking fills the sprite slots from a folder, and
 * callers reach the table through Instance or Ensure. The palette is chosen from the settings
 * singleton on each read and handed out by value, so a face that has already copied a colour needs
 * RecolorBoardFaces to pick up a change. Without a settings object the dark palette applies.
 */
#include "src/presentation/faces/CardDesignerManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/render/Texture.h"
#include "engine/text/ColorUtility.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/presentation/faces/CommCardDesigner.h"
#include "src/services/settings/SettingsManager.h"

using kyx::Color;
using kyx::CommunitySettings;

namespace {

// The parser's success flag is not looked at, so the text must be a well-formed colour.
Color Html(const char* html) {
    Color c;
    kyx::ColorUtility::TryParseHtmlString(html, c);
    return c;
}

// Keeps the order given. Readers index the result with the number of a CardColors value, so the
// eight entries must stay in that enum's order.
std::array<Color, 8> Palette(std::array<const char*, 8> html) {
    std::array<Color, 8> colors;
    for (size_t i = 0; i < 8; ++i) colors[i] = Html(html[i]);
    return colors;
}

}  // namespace

std::string HexRGB(Color c) {
    // Rounds first and clamps after: 0.5 gives 127.5, rounds to 128 and prints as 80, while 1.2
    // gives 306 and is held at 255, FF. The clamp also keeps each channel to two digits, which the
    // buffer below relies on.
    auto channel = [](float v) { return std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

CardDesignerManager::CardDesignerManager() {
    // Blue, black, brown, green, red, orange, gray, purple.
    darkCommColors =
        Palette({"#3366E6", "#4D4D4D", "#8C5933", "#33B34D", "#D93333", "#F28C1A", "#A6A6A6", "#994DCC"});
    lightCommColors =
        Palette({"#3DB1FF", "#DDDDDD", "#B78A3C", "#75F738", "#FF4040", "#FF8A23", "#BABABA", "#B414FF"});
    darkerCommColors =
        Palette({"#1F3D8A", "#262626", "#54351F", "#1F6B2E", "#821F1F", "#915410", "#636363", "#5C2E7A"});
    // Told apart without red and green.
    deuteranopiaCommColors =
        Palette({"#0072B2", "#333333", "#CC79A7", "#009E73", "#D55E00", "#E69F00", "#A0A0A0", "#F0E442"});
    // Indexed through PositionIndex, so entry 0 belongs to starting position 1.
    positionColors = {Html("#F9BF7C"), Html("#D8D8D8"), Html("#FFF23F")};
}

void CardDesignerManager::Awake() {
    // When the singleton base declines this component, its sprites are not loaded.
    if (!SingletonAwake()) return;
    if (!spriteFolder.empty()) LoadSprites(spriteFolder);
}

void CardDesignerManager::OnDestroy() {
    // Only the registered table clears the pointer, so destroying a second one leaves the first in
    // use.
    if (instance == this) instance = nullptr;
}

CardDesignerManager* CardDesignerManager::Instance() {
    // The lookup goes by object name, so it must match the name Ensure creates. A miss leaves the
    // pointer null and the search runs again on the next call.
    if (!instance)
        if (kyx::GameObject* found = kyx::GameObject::Find("CardDesignerManager"))
            instance = found->GetComponent<CardDesignerManager>();
    return instance;
}

// The sprite folder has to be set before the first call that creates the table, because waking
// reads it.
CardDesignerManager* CardDesignerManager::Ensure() {
    if (CardDesignerManager* table = Instance()) return table;
    return kyx::GameObject::Create("CardDesignerManager")->AddComponent<CardDesignerManager>();
}

std::array<Color, 8> CardDesignerManager::PaletteFor(CommunitySettings choice) const {
    switch (choice) {
        case CommunitySettings::Custom:
            // The player's own colours live in the settings object. With none, the custom choice
            // falls back to the dark palette.
            if (kyx::SettingsManager::instance) return kyx::SettingsManager::instance->customCommunityColor;
            return darkCommColors;
        case CommunitySettings::Deuteranopia:
            return deuteranopiaCommColors;
        case CommunitySettings::Default:
            // Leaves the switch for the shared return below, which also covers a value outside the
            // named choices.
            break;
    }
    return darkCommColors;
}

std::array<Color, 8> CardDesignerManager::CommColors() const {
    kyx::SettingsManager* settings = kyx::SettingsManager::instance;
    return PaletteFor(settings ? settings->communityColors : CommunitySettings::Default);
}

bool CardDesignerManager::DefaultPaletteInForce() const {
    kyx::SettingsManager* settings = kyx::SettingsManager::instance;
    // Tests the choice, not the colours: a custom palette equal to the normal one still answers
    // false.
    return !settings || settings->communityColors == CommunitySettings::Default;
}

void CardDesignerManager::RecolorBoardFaces() {
    CardManager* board = CardManager::instance;
    if (!board) return;
    auto recolour = [](CommunityCard* card) {
        if (!card) return;
        // A face that is not built yet is passed over.
        if (auto* face = card->gameObject().GetComponent<CommCardDesigner>(); face && face->built)
            face->UpdateCardAndMovementColors();
    };
    for (auto* list : {&board->deckCards, &board->afterlifeCards, &board->commLeftCards,
                       &board->commRightCards, &board->plateauCards})
        for (CommunityCard* card : *list) recolour(card);
    // Cells may hold null for an empty place; the helper skips those.
    for (auto& row : board->cardsOnBoard)
        for (CommunityCard* card : row) recolour(card);
}

// Can run again with another folder: each slot is overwritten, and one whose picture is absent
// there becomes null.
void CardDesignerManager::LoadSprites(const std::string& folder) {
    auto load = [&](const std::string& name) -> SpriteRef {
        std::filesystem::path file = std::filesystem::path(folder) / (name + ".png");
        std::error_code error;
        // The error-code overload answers false for an unreadable path instead of throwing. The
        // empty-folder test keeps the names from being looked up in the working directory.
        if (folder.empty() || !std::filesystem::exists(file, error)) return nullptr;
        return kyx::Sprite::LoadFile(file.string(), name);
    };
    for (size_t c = 0; c < 8; ++c) {
        const std::string community = CommunityCard::CommunityName(static_cast<CardColors>(c));
        borders[c] = load("border_" + community);
        commMoveBacks[c] = load("moveback_" + community);
        commMoveBacksRounded[c] = load("moveback_rounded_" + community);
    }
    for (size_t p = 0; p < 3; ++p) {
        // File numbers start at 1 and indices at 0, so header_1 lands in slot 0, the slot of
        // starting position 1.
        headers[p] = load("header_" + std::to_string(p + 1));
        factIcons[p] = load("facticon_" + std::to_string(p + 1));
    }
    squareBorder = load("square_border");
    bigBorder = load("big_border");
    allyBorder = load("ally_border");
    squareBorderBlack = load("square_border_black");
    bigBorderBlack = load("big_border_black");
    allyBorderBlack = load("ally_border_black");

    FactionCardDesignerManager& f = factionCards;
    f.neutralFrame = load("frame_neutral");
    // Pointers to the named fields let the loop fill them. Rows must follow kFactions and columns
    // kRarities: row 1, column 2 is razorLegendaryFrame, read from frame_razorcorp_legendary.png.
    SpriteRef* frames[4][3] = {{&f.alphaActionFrame, &f.alphaEpicFrame, &f.alphaLegendaryFrame},
                               {&f.razorActionFrame, &f.razorEpicFrame, &f.razorLegendaryFrame},
                               {&f.shadowActionFrame, &f.shadowEpicFrame, &f.shadowLegendaryFrame},
                               {&f.dawnActionFrame, &f.dawnEpicFrame, &f.dawnLegendaryFrame}};
    static const char* kFactions[] = {"alphaguard", "razorcorp", "shadowcell", "dawnlight"};
    static const char* kRarities[] = {"action", "epic", "legendary"};
    for (size_t i = 0; i < 4; ++i) {
        for (size_t r = 0; r < 3; ++r)
            *frames[i][r] = load(std::string("frame_") + kFactions[i] + "_" + kRarities[r]);
        f.factionIcon[i] = load(std::string("factionicon_") + kFactions[i]);
        f.cardback[i] = load(std::string("cardback_") + kFactions[i]);
    }
    f.neutralPowerIcon = load("powerframe_neutral");
    f.epicPowerIcon = load("powerframe_epic");
    f.legendaryPowerIcon = load("powerframe_legendary");
    f.alphaPowerIcon = load("powerframe_alphaguard");
    f.razorPowerIcon = load("powerframe_razorcorp");
    f.shadowPowerIcon = load("powerframe_shadowcell");
    f.dawnPowerIcon = load("powerframe_dawnlight");
    // Pictures are named by the power's number, so renumbering the enum means renaming the files.
    for (size_t power = 0; power < f.powerIcons.size(); ++power)
        f.powerIcons[power] = load("power_" + std::to_string(power));
}
