/*
 * Reads lessons from JSON into tutorialLevels, where the index is the lesson number. LoadFromFile
 * fetches the text and derives the graph folder, LoadFromText walks the array, and ReadLevel fills
 * one lesson through small readers that return an error text, empty on success. A refused lesson
 * is logged and leaves an empty slot, so the others still load and keep their numbers.
 * NumberLessonCards then gives the community cards new ids. The lookups return pointers into the
 * loaded list, so a new load invalidates them.
 */
#include "src/lessons/TutorialData.h"

#include <array>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Paths.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnGraph.h"
#include "src/match/TurnGraphLoader.h"

namespace kyx {

namespace {

using nlohmann::json;

// The extra one is the game-end round. Raising kMaxRounds may therefore call for a higher kRounds,
// and the build stops until it has one.
static_assert(TutorialData::kMaxRounds + 1 < RoundEffectManager::kRounds,
              "a lesson's rounds and its game-end round must have round-effect lists");

// Returns a pointer into the catalogue, good only while that vector is unchanged. The first match
// wins, and an unknown id gives null.
const CommunityCardValues* FindCard(const std::vector<CommunityCardValues>& catalogue,
                                    const std::string& id) {
    for (auto& card : catalogue)
        if (card.cardID == id) return &card;
    return nullptr;
}

// Catalogue ids -> copies of their entries. Returns an error text or "".
std::string ReadCommunityCards(const json& list, const std::vector<CommunityCardValues>& catalogue,
                               const char* what, std::vector<CommunityCardValues>& out) {
    if (!list.is_array()) return std::string(what) + " is not a list";
    for (const json& id : list) {
        // An entry that is not text takes the same path as an unknown id; dump() can print either
        // in the error.
        const CommunityCardValues* card =
            id.is_string() ? FindCard(catalogue, id.get<std::string>()) : nullptr;
        if (!card) return "community card " + id.dump() + " is not in the catalogue";
        // Copied because NumberLessonCards later overwrites the id and the copy count, which must
        // not reach the catalogue. An id listed twice gives two entries.
        out.push_back(*card);
    }
    return "";
}

// A deck override: {"faction": "razorcorp", "cards": ["02-1-002", ...]}. Returns an error text or "".
std::string ReadFactionDeck(const json& j, FactionDeckOverride& out) {
    // The position is cast to Factions, so this order must follow the enum: "shadowcell" at index
    // 2 becomes the value 2. The comparison is exact, capitals included.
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
    // Ids are only checked to be text; they are not looked up in a catalogue here.
    for (auto& id : j["cards"]) {
        if (!id.is_string()) return "a deck card id that is not text";
        out.factionDeck.push_back(id.get<std::string>());
    }
    return "";
}

// A graph named by file name in the lesson graph folder; never a path.
std::string ReadGraph(const json& name, const std::string& folder, std::shared_ptr<TurnGraph>& out) {
    if (!name.is_string()) return "a turn graph name that is not text";
    const std::string file = name.get<std::string>();
    // The name is joined to the folder below, and a separator or ".." could lead out of it. The
    // dots are refused wherever they stand, so "intro..json" fails too.
    if (file.empty() || file.find_first_of("/\\") != std::string::npos ||
        file.find("..") != std::string::npos)
        return "turn graph \"" + file + "\" is not a plain file name";
    // With an empty folder the joined path would begin with "/" and point at the root of the file
    // system.
    if (folder.empty()) return "turn graph \"" + file + "\" without a graph folder";
    TurnGraphLoad load = LoadTurnGraphFile(folder + "/" + file, TurnGraphKind::Lesson);
    if (!load.graph) return "turn graph " + file + ": " + load.error;
    out = std::move(load.graph);
    return "";
}

std::string ReadGraphList(const json& list, const std::string& folder,
                          std::vector<std::shared_ptr<TurnGraph>>& out) {
    if (!list.is_array()) return "a turn graph list that is not a list";
    for (const json& entry : list) {
        // The slot is added before the null test, so positions hold: [null, "a"] gives an empty
        // pointer at index 0 and the graph at index 1.
        out.emplace_back();
        if (entry.is_null()) continue;
        if (std::string error = ReadGraph(entry, folder, out.back()); !error.empty()) return error;
    }
    return "";
}

std::string ReadTexts(const json& list, std::vector<TutorialLevel::TutorialText>& out) {
    if (!list.is_array()) return "texts is not a list";
    for (const json& entry : list) {
        if (!entry.is_object()) return "a text line that is not an object";
        TutorialLevel::TutorialText line;
        try {
            // value() falls back to the default when the key is absent but throws when the stored
            // value cannot be converted, which the catch below turns into an error text.
            line.screenX = entry.value("x", 0.0f);
            line.screenY = entry.value("y", 0.0f);
            line.text = entry.value("note", std::string());
            line.waitUntilEnd = entry.value("waitUntilEnd", true);
            line.stayUntilNext = entry.value("stayUntilNext", false);
            line.canBeDismissed = entry.value("canBeDismissed", true);
        } catch (const json::exception&) {
            // The failing line is not in the list yet, so the size of the list is its index,
            // counted from 0.
            return "text line " + std::to_string(out.size()) + " has a field of the wrong kind";
        }
        out.push_back(std::move(line));
    }
    return "";
}

std::string ReadPossibleFactions(const json& list,
                                 std::vector<std::optional<TutorialLevel::PossibleFactionsOverride>>& out) {
    if (!list.is_array()) return "possibleFactionsOverrides is not a list";
    for (const json& entry : list) {
        // A null entry stays without an override, while [] becomes an override that holds no
        // cards; the two are kept apart.
        out.emplace_back();
        if (entry.is_null()) continue;
        if (!entry.is_array()) return "a round's allowed cards are not a list";
        out.back().emplace();
        for (const json& id : entry) {
            if (!id.is_string()) return "an allowed card id that is not text";
            out.back()->possibleCards.push_back(id.get<std::string>());
        }
    }
    return "";
}

// An unknown name gives nullopt rather than a default, so that ReadLevel can refuse the lesson.
std::optional<TutorialLevel::TurnOrder> StarterNamed(const std::string& name) {
    using T = TutorialLevel::TurnOrder;
    if (name == "Machine") return T::Machine;
    if (name == "Player") return T::Player;
    if (name == "PlayerDecides") return T::PlayerDecides;
    if (name == "Random") return T::Random;
    return std::nullopt;
}

// Reads one lesson; returns an error text or "".
std::string ReadLevel(const json& entry, const std::vector<CommunityCardValues>& catalogue,
                      const std::string& graphFolder, TutorialLevel& level) {
    // Each of these keys may be absent, and the defaults of 8 rounds and 6 draws apply before the
    // range checks below. One value of the wrong kind refuses the whole lesson.
    try {
        level.tutorialTitle = entry.value("tutorialTitle", std::string());
        level.forceArena = entry.value("forceArena", std::string());
        level.minutes = entry.value("minutes", 0);
        level.gifAnimation = entry.value("gifAnimation", std::string());
        level.backAnimation = entry.value("backAnimation", std::string());
        level.creditsReward = entry.value("creditsReward", 0);
        level.finishTutorial = entry.value("finishTutorial", false);
        level.evenRounds = entry.value("evenRounds", true);
        level.roundLimitOverride = entry.value("roundLimitOverride", 8);
        level.initialCommunityDrawsOverride = entry.value("initialCommunityDrawsOverride", 6);
        level.redrawFactionCards = entry.value("redrawFactionCards", false);
        level.useFactionCards = entry.value("useFactionCards", false);
        level.startShowingAfterlife = entry.value("startShowingAfterlife", false);
        level.showMatchStartAnimation = entry.value("showMatchStartAnimation", false);
        level.showRoundUI = entry.value("showRoundUI", false);
        level.showZoomUI = entry.value("showZoomUI", false);
    } catch (const json::exception&) {
        return "a field of the wrong kind";
    }
    // Holds lesson data to the limit that the static_assert above relies on.
    if (level.roundLimitOverride < 1 || level.roundLimitOverride > TutorialData::kMaxRounds)
        return "roundLimitOverride " + std::to_string(level.roundLimitOverride) + " is outside 1.." +
               std::to_string(TutorialData::kMaxRounds);
    if (level.initialCommunityDrawsOverride < 0 || level.initialCommunityDrawsOverride > 20)
        return "initialCommunityDrawsOverride is outside 0..20";
    // Without the key, the level keeps the starter it was constructed with.
    if (entry.contains("whoStartsOverride")) {
        const json& who = entry["whoStartsOverride"];
        auto starter = who.is_string() ? StarterNamed(who.get<std::string>()) : std::nullopt;
        if (!starter)
            return "whoStartsOverride " + who.dump() + " is not Machine, Player, PlayerDecides or Random";
        level.whoStartsOverride = *starter;
    }
    std::string error;
    // Runs a reader only while no error has occurred, so the first error is the one returned and
    // later keys are skipped. The contains() test must come before entry[key], because indexing a
    // const json object with a missing key is undefined. A partly filled level does no harm, as
    // LoadFromText drops it on an error.
    auto read = [&](const char* key, auto&& reader) {
        if (error.empty() && entry.contains(key)) error = reader(entry[key]);
    };
    read("communityDeck", [&](const json& j) {
        // Set by the presence of the key, so an empty list still counts as an override.
        level.hasCommunityDeckOverride = true;
        return ReadCommunityCards(j, catalogue, "communityDeck", level.communityDeckOverride.communityDeck);
    });
    read("startingRows", [&](const json& j) -> std::string {
        if (!j.is_array() || j.size() > 7) return "startingRows is not a list of at most 7 rows";
        for (const json& row : j) {
            // A null row keeps its place as an empty row: [null, ["x"]] leaves row 0 empty and
            // puts the card in row 1.
            level.startingRows.emplace_back();
            if (row.is_null()) continue;
            if (std::string e = ReadCommunityCards(row, catalogue, "a starting row",
                                                   level.startingRows.back().communityDeck);
                !e.empty())
                return e;
        }
        return "";
    });
    read("playerDeck", [&](const json& j) {
        level.hasPlayerDeckOverride = true;
        return ReadFactionDeck(j, level.playerDeckOverride);
    });
    read("machineDeck", [&](const json& j) {
        level.hasMachineDeckOverride = true;
        return ReadFactionDeck(j, level.machineDeckOverride);
    });
    read("playerTurnOverrides",
         [&](const json& j) { return ReadGraphList(j, graphFolder, level.playerTurnOverrides); });
    read("aiTurnOverrides",
         [&](const json& j) { return ReadGraphList(j, graphFolder, level.aiTurnOverrides); });
    // Unlike the entries of the graph lists, null is an error here, since ReadGraph accepts only
    // text. A lesson without such a graph leaves the key out.
    read("gameEndGraphOverride",
         [&](const json& j) { return ReadGraph(j, graphFolder, level.gameEndGraphOverride); });
    read("possibleFactionsOverrides",
         [&](const json& j) { return ReadPossibleFactions(j, level.possibleFactionsOverrides); });
    read("texts", [&](const json& j) { return ReadTexts(j, level.texts); });
    return error;
}

}  // namespace

bool TutorialData::LoadFromText(std::string_view text, const std::vector<CommunityCardValues>& catalogue,
                                const std::string& source, const std::string& graphFolder) {
    // Cleared before parsing, so a text that is refused leaves no lessons instead of the previous
    // ones.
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
        // A null entry is a deliberate gap: it takes up a number like a refused lesson but logs
        // nothing.
        if (entry.is_null()) {
            tutorialLevels.emplace_back(std::nullopt);
            continue;
        }
        TutorialLevel level;
        std::string error =
            entry.is_object() ? ReadLevel(entry, catalogue, graphFolder, level) : "not an object";
        if (!error.empty()) {
            kyx::Debug::LogError(source + ": lesson " + std::to_string(index) + " refused: " + error);
            tutorialLevels.emplace_back(std::nullopt);
            continue;
        }
        tutorialLevels.emplace_back(std::move(level));
    }
    NumberLessonCards();
    // True means that the outer shape was right; single lessons may still have been refused.
    return true;
}

bool TutorialData::LoadFromFile(const std::string& path, const std::vector<CommunityCardValues>& catalogue) {
    std::string text;
    // A file that cannot be read returns before anything is cleared, so lessons loaded earlier
    // remain.
    if (!ReadFile(path, text)) {
        kyx::Debug::LogError("Lessons file could not be read: " + path);
        return false;
    }
    // "data/lessons.json" leads to "data/turngraphs/lessons", and a bare "lessons.json" to
    // "./turngraphs/lessons". Only "/" counts as a separator.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return LoadFromText(text, catalogue, path, folder + "/turngraphs/lessons");
}

// Gives each card of a community deck an id of its own, even when the same catalogue card is
// listed twice. Cards in the starting rows keep their catalogue ids.
void TutorialData::NumberLessonCards() {
    for (auto& level : tutorialLevels) {
        if (!level) continue;
        auto& deck = level->communityDeckOverride.communityDeck;
        for (size_t i = 0; i < deck.size(); ++i) {
            char id[32];
            // The position is padded to three digits and followed by a literal 0: the first card
            // becomes "99-1-0010" and the twelfth "99-1-0120". Numbering starts again in each
            // lesson.
            std::snprintf(id, sizeof id, "99-1-%03zu0", i + 1);
            deck[i].cardID = id;
            // Repeats are separate entries in the list, so each entry stands for one card.
            deck[i].numberOfCopies = 1;
        }
    }
}

const TutorialLevel* TutorialData::Level(int number) const {
    // The negative test comes before the cast, which would turn -1 into a huge number, and the
    // range test comes before the indexing. Empty slots give null as well.
    if (number < 0 || static_cast<size_t>(number) >= tutorialLevels.size() || !tutorialLevels[number])
        return nullptr;
    return &*tutorialLevels[number];
}

TutorialLevel* TutorialData::Level(int number) {
    // as_const selects the const overload, without which the call would recurse. Casting const
    // away is allowed because this object is not const here.
    return const_cast<TutorialLevel*>(std::as_const(*this).Level(number));
}

bool TutorialData::Exists(int lesson) const {
    return Level(lesson) != nullptr;
}

const CommunityDeckOverride* TutorialData::CommunityDeck(int lesson) const {
    const TutorialLevel* level = Level(lesson);
    // Null covers both a missing lesson and a lesson that brings no community deck.
    return level && level->hasCommunityDeckOverride ? &level->communityDeckOverride : nullptr;
}

const FactionDeckOverride* TutorialData::FactionDeck(int lesson, int player) const {
    const TutorialLevel* level = Level(lesson);
    if (!level) return nullptr;
    // Player 1 gets the player deck and 2 the machine deck; other numbers fall through to null.
    if (player == 1) return level->hasPlayerDeckOverride ? &level->playerDeckOverride : nullptr;
    if (player == 2) return level->hasMachineDeckOverride ? &level->machineDeckOverride : nullptr;
    return nullptr;
}

}  // namespace kyx
