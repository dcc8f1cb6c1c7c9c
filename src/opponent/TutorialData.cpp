/*
 * Turns the JSON lessons text into the list of lesson levels that a match looks up by lesson
 * number. LoadFromFile reads the text and hands it to LoadFromText, which checks each entry,
 * copies the named community cards out of the catalogue and appends one slot per entry, filled or
 * unset. Because the position in the list is the lesson number, a refused lesson still takes up
 * its slot. NumberLessonCards runs last, once the list is complete, and renames the copied cards.
 */
#include "src/opponent/TutorialData.h"

#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Paths.h"

namespace kyx {

namespace {

using nlohmann::json;

// The pointer leads into the caller's catalogue, so the card has to be copied before that list
// changes; an unknown id gives null.
const CommunityCardValues* FindCard(const std::vector<CommunityCardValues>& catalogue,
                                    const std::string& id) {
    for (auto& card : catalogue)
        if (card.cardID == id) return &card;
    return nullptr;
}

// A deck override: {"faction": "razorcorp", "cards": ["02-1-002", ...]}. Returns an error text or "".
std::string ReadFactionDeck(const json& j, FactionDeckOverride& out) {
    // The index found here is cast straight to Factions, so the names must stay in the enum's
    // order: "razorcorp" at index 1 becomes the value 1.
    static constexpr std::array<const char*, 4> names{"alphaguard", "razorcorp", "shadowcell", "dawnlight"};
    if (!j.is_object() || !j.contains("faction") || !j["faction"].is_string())
        return "deck without a faction";
    const std::string faction = j["faction"];
    bool known = false;
    for (size_t i = 0; i < names.size(); ++i)
        if (faction == names[i]) {
            out.faction = static_cast<Factions>(i);
            known = true;
        }
    if (!known) return "unknown faction \"" + faction + "\"";
    if (!j.contains("cards") || !j["cards"].is_array()) return "deck without a card list";
    for (auto& id : j["cards"]) {
        // Only the type is checked here: an id that names no known card still enters the deck.
        if (!id.is_string()) return "a deck card id that is not text";
        out.factionDeck.push_back(id.get<std::string>());
    }
    return "";
}

}  // namespace

bool TutorialData::LoadFromText(std::string_view text, const std::vector<CommunityCardValues>& catalogue,
                                const std::string& source) {
    // Clearing comes first, so a text that is then rejected leaves no lessons behind, whereas an
    // unreadable file makes LoadFromFile return earlier and keeps the old ones.
    tutorialLevels.clear();
    std::string refused;
    json root = ParseOutsideJson(text, refused);
    if (root.is_discarded()) {
        kyx::Debug::LogError(source + ": not a lessons file (" + refused + ")");
        return false;
    }
    if (!root.is_object() || !root.contains("lessons") || !root["lessons"].is_array()) {
        kyx::Debug::LogError(source + ": not a lessons file (an object with a \"lessons\" array expected)");
        return false;
    }
    for (size_t index = 0; index < root["lessons"].size(); ++index) {
        const json& entry = root["lessons"][index];
        auto fail = [&](const std::string& why) {
            kyx::Debug::LogError(source + ": lesson " + std::to_string(index) + " refused: " + why);
            tutorialLevels.emplace_back(std::nullopt);
        };
        // A null entry is a plain gap: it holds its lesson number without an error in the log.
        if (entry.is_null()) {
            tutorialLevels.emplace_back(std::nullopt);
            continue;
        }
        if (!entry.is_object()) {
            fail("not an object");
            continue;
        }
        TutorialLevel level;
        level.tutorialTitle = entry.value("tutorialTitle", std::string());
        std::string error;
        if (entry.contains("communityDeck")) {
            if (!entry["communityDeck"].is_array()) error = "communityDeck is not a list";
            // The error is tested before the size, so a value that is not a list is never walked,
            // and the first unknown card ends the loop.
            for (size_t i = 0; error.empty() && i < entry["communityDeck"].size(); ++i) {
                const json& id = entry["communityDeck"][i];
                const CommunityCardValues* card =
                    id.is_string() ? FindCard(catalogue, id.get<std::string>()) : nullptr;
                if (!card)
                    error = "community card " + id.dump() + " is not in the catalogue";
                else
                    level.communityDeckOverride.communityDeck.push_back(*card);
            }
            level.hasCommunityDeckOverride = true;
        }
        if (error.empty() && entry.contains("playerDeck")) {
            error = ReadFactionDeck(entry["playerDeck"], level.playerDeckOverride);
            level.hasPlayerDeckOverride = true;
        }
        if (error.empty() && entry.contains("machineDeck")) {
            error = ReadFactionDeck(entry["machineDeck"], level.machineDeckOverride);
            level.hasMachineDeckOverride = true;
        }
        if (!error.empty()) {
            fail(error);
            continue;
        }
        tutorialLevels.emplace_back(std::move(level));
    }
    NumberLessonCards();
    return true;
}

bool TutorialData::LoadFromFile(const std::string& path, const std::vector<CommunityCardValues>& catalogue) {
    std::string text;
    if (!ReadFile(path, text)) {
        kyx::Debug::LogError("Lessons file could not be read: " + path);
        return false;
    }
    return LoadFromText(text, catalogue, path);
}

void TutorialData::NumberLessonCards() {
    for (auto& level : tutorialLevels) {
        if (!level) continue;
        auto& deck = level->communityDeckOverride.communityDeck;
        for (size_t i = 0; i < deck.size(); ++i) {
            char id[32];
            // The third card becomes "99-1-0030" and the tenth "99-1-0100". Numbering by position
            // gives two copies of the same catalogue card different ids.
            std::snprintf(id, sizeof id, "99-1-%03zu0", i + 1);
            deck[i].cardID = id;
            deck[i].numberOfCopies = 1;
        }
    }
}

}  // namespace kyx
