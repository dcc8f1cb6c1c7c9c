/*
 * Turns three JSON texts into faction cards, community cards and a machine deck, checking the
 * fields of an entry before it is taken. LoadFolder reads the files and passes each text to its
 * reader; a reader first checks the root with ReadListFile, then goes through the list, collecting
 * the first fault of a card in an EntryReader and handing it to Refuse. The faction cards must be
 * read before the machine deck, whose ids are looked up among them. A reader returns false only
 * when the whole text is refused, so true can still come with new entries in errors.
 */
#include "src/account/CatalogueLoader.h"

#include <cmath>
#include <limits>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Paths.h"

namespace kyx {

namespace {

using nlohmann::json;

// Reads one field; on a missing or mistyped field `error` names it and the default stays.
struct EntryReader {
    // Keeps a reference, so the JSON entry must outlive the reader.
    explicit EntryReader(const json& e) : entry(e) {}
    const json& entry;
    std::string error;

    // A required field must be present, be text and not be empty; an optional one may be absent or
    // empty, but a wrong type is still a fault.
    std::string Text(const char* key, bool required = true) {
        auto it = entry.find(key);
        if (it == entry.end()) {
            if (required) Fail(std::string("missing \"") + key + "\"");
            return {};
        }
        if (!it->is_string()) {
            Fail(std::string("\"") + key + "\" is not text");
            return {};
        }
        std::string text = *it;
        if (required && text.empty()) Fail(std::string("\"") + key + "\" is empty");
        return text;
    }
    // An absent field is no fault and gives the fallback, so a caller that needs the field must
    // check for it itself, as ReadCommunityCards does for "value". Both limits are allowed values.
    int Int(const char* key, int fallback, int min, int max) {
        auto it = entry.find(key);
        if (it == entry.end()) return fallback;
        if (!it->is_number_integer()) {
            Fail(std::string("\"") + key + "\" is not a whole number");
            return fallback;
        }
        // Compared as long long, so that 4294967297 is refused and not cut down to 1.
        auto value = it->get<long long>();
        if (value < min || value > max) {
            Fail(std::string("\"") + key + "\" is " + std::to_string(value) + ", outside " +
                 std::to_string(min) + ".." + std::to_string(max));
            return fallback;
        }
        return static_cast<int>(value);
    }
    void Fail(const std::string& why) {
        // The first fault stays: later checks may only fail because of it.
        if (error.empty()) error = why;
    }
};

// Entry 3 with a text "cardID" of 01-2-004 becomes "entry 3 (01-2-004)"; without one only the
// index, counted from 0, is left.
std::string EntryLabel(size_t index, const json& entry) {
    std::string label = "entry " + std::to_string(index);
    if (entry.is_object())
        if (auto it = entry.find("cardID"); it != entry.end() && it->is_string())
            label += " (" + it->get<std::string>() + ")";
    return label;
}

const std::regex& FactionIdPattern() {
    // Built once, at the first call, as compiling a regular expression is costly; the caller
    // matches the whole id, so 02-3-017 passes and 02-3-0171 does not.
    static const std::regex pattern("0[1-4]-[1-4]-[0-9]{3}");
    return pattern;
}

// A catalogue file's root: an object with a list under `list`; otherwise discarded, with why.
json ReadListFile(std::string_view text, const char* list, std::string& refused) {
    json root = ParseOutsideJson(text, refused);
    if (root.is_discarded()) return root;
    // The order matters: contains must hold before root[list], which would add a null member to a
    // non-const object.
    if (!root.is_object() || !root.contains(list) || !root[list].is_array()) {
        refused = std::string("an object with a \"") + list + "\" list expected";
        // A discarded value is the failure mark shared with the parser, so callers need a single
        // is_discarded test.
        return json(json::value_t::discarded);
    }
    return root;
}

}  // namespace

void CatalogueLoader::Refuse(const std::string& source, const std::string& what) {
    std::string message = "Catalogue " + source + ": " + what;
    Debug::LogError(message);
    errors.push_back(std::move(message));
}

GameCatalogue CatalogueLoader::LoadFolder(const std::string& folder) {
    GameCatalogue catalogue;
    // Each file is tried on its own: one that cannot be read is refused and leaves its part of the
    // catalogue empty, while the others still load.
    auto read = [&](const char* name, std::string& text) {
        if (ReadFile(folder + "/" + name, text)) return true;
        Refuse(name, "file could not be read from " + folder);
        return false;
    };
    std::string text;
    if (read(factionCardsFile, text)) ReadFactionCards(text, factionCardsFile, catalogue.factions);
    if (read(communityCardsFile, text))
        ReadCommunityCards(text, communityCardsFile, catalogue.communityCards);
    // Comes after the faction cards; if those failed, catalogue.factions is empty and every id of
    // the deck is refused.
    if (read(machineDeckFile, text))
        ReadMachineDeck(text, machineDeckFile, catalogue.factions, catalogue.machineDeck);
    return catalogue;
}

bool CatalogueLoader::ReadFactionCards(std::string_view text, const std::string& source, FactionArrays& out) {
    std::string refused;
    json root = ReadListFile(text, "factions", refused);
    if (root.is_discarded()) {
        Refuse(source, "file refused: " + refused);
        return false;
    }
    for (size_t f = 0; f < root["factions"].size(); ++f) {
        const json& group = root["factions"][f];
        EntryReader header(group);
        // A group that is no object gets an empty name here. The reader's own error is not
        // reported: a header fault gets the one message below.
        std::string factionText = group.is_object() ? header.Text("faction") : "";
        auto faction = ParseFactionCodeName(factionText);
        if (!group.is_object() || !faction || !group.contains("cards") || !group["cards"].is_array()) {
            Refuse(source, "faction " + std::to_string(f) +
                               " refused: needs a known \"faction\" and a \"cards\" list");
            continue;
        }
        // The faction's enum value is its index. A filled slot, also one filled before this call,
        // means a repeat, and the first listing stays.
        auto& slot = out[static_cast<size_t>(*faction)];
        if (slot) {
            Refuse(source, "faction " + factionText + " refused: listed twice");
            continue;
        }
        slot = std::make_shared<Faction>();
        slot->name = group.value("name", factionText);
        const json& cards = group["cards"];
        for (size_t i = 0; i < cards.size(); ++i) {
            const json& entry = cards[i];
            const std::string where = factionText + " " + EntryLabel(i, entry) + " refused: ";
            if (!entry.is_object()) {
                Refuse(source, where + "not an object");
                continue;
            }
            EntryReader r(entry);
            auto card = std::make_shared<FactionCardData>();
            // The fields are read without stopping at a fault, since the reader keeps the first
            // one; the checks after them run only while there is none, so they do not work on a
            // missing field.
            card->cardID = r.Text("cardID");
            card->className = r.Text("className");
            card->cardName = r.Text("cardName");
            card->rule = r.Text("rule");
            std::string factionName = r.Text("faction");
            std::string rarity = r.Text("rarity");
            std::string kind = r.Text("kind");
            if (r.error.empty() && !std::regex_match(card->cardID, FactionIdPattern()))
                r.Fail("\"cardID\" is not of the form FF-G-NNN (faction 01 to 04, group 1 to 4)");
            if (r.error.empty()) {
                if (auto v = ParseFactionCodeName(factionName))
                    card->faction = *v;
                else
                    r.Fail("unknown faction \"" + factionName + "\"");
            }
            // The faction whose enum value is 0 needs the prefix 01, the one with 3 needs 04. Runs
            // after card->faction is set, else it would compare with the default.
            if (r.error.empty() &&
                IdentifierPrefix(card->cardID) != "0" + std::to_string(static_cast<int>(card->faction) + 1))
                r.Fail("\"cardID\" does not start with the number of faction " + factionName);
            if (r.error.empty()) {
                if (auto v = ParseRarity(rarity))
                    card->rarity = *v;
                else
                    r.Fail("unknown rarity \"" + rarity + "\"");
            }
            if (r.error.empty()) {
                if (auto v = ParseFactionCardKind(kind))
                    card->kind = *v;
                else
                    r.Fail("unknown kind \"" + kind + "\"");
            }
            if (r.error.empty() && entry.contains("settings")) {
                if (entry["settings"].is_object())
                    card->settings = entry["settings"].dump();
                else
                    r.Fail("\"settings\" is not an object");
            }
            if (r.error.empty() && entry.contains("factionPowers")) {
                const json& powers = entry["factionPowers"];
                if (!powers.is_array()) r.Fail("\"factionPowers\" is not a list");
                for (size_t k = 0; r.error.empty() && powers.is_array() && k < powers.size(); ++k) {
                    // An item that is no text counts as unknown too; the first unknown one ends
                    // the loop and is quoted in the message as JSON.
                    auto power = powers[k].is_string() ? ParseFactionPower(powers[k].get<std::string>())
                                                       : std::nullopt;
                    if (power)
                        card->factionPowers.push_back(*power);
                    else
                        r.Fail("unknown power " + powers[k].dump() + " in \"factionPowers\"");
                }
            }
            if (r.error.empty() && entry.contains("notInPlayerDecks")) {
                if (entry["notInPlayerDecks"].is_boolean())
                    card->notInPlayerDecks = entry["notInPlayerDecks"].get<bool>();
                else
                    r.Fail("\"notInPlayerDecks\" is not true or false");
            }
            if (!r.error.empty()) {
                Refuse(source, where + r.error);
                continue;
            }
            // Reached only without a fault, so a faction never gets a half-read card; a faction
            // whose cards were all refused still fills its slot.
            slot->cards.push_back(std::move(card));
        }
    }
    return true;
}

bool CatalogueLoader::ReadCommunityCards(std::string_view text, const std::string& source,
                                         std::vector<CommunityCardValues>& out) {
    std::string refused;
    json root = ReadListFile(text, "communityCards", refused);
    if (root.is_discarded()) {
        Refuse(source, "file refused: " + refused);
        return false;
    }
    // Only accepted ids go in, so a refused card does not block a later one with the same id.
    std::set<std::string> seen;
    const json& cards = root["communityCards"];
    for (size_t i = 0; i < cards.size(); ++i) {
        const json& entry = cards[i];
        const std::string where = EntryLabel(i, entry) + " refused: ";
        if (!entry.is_object()) {
            Refuse(source, where + "not an object");
            continue;
        }
        EntryReader r(entry);
        CommunityCardValues card;
        card.cardID = r.Text("cardID");
        card.cardName = r.Text("cardName");
        if (r.error.empty() && card.cardID.size() != 8) r.Fail("\"cardID\" must have eight characters");
        if (r.error.empty() && seen.count(card.cardID)) r.Fail("\"cardID\" is used by an earlier card");
        card.value = r.Int("value", 0, -99, 99);
        // Int takes an absent field for the fallback 0, so absence is made a fault here.
        if (!entry.contains("value")) r.Fail("missing \"value\"");
        std::string position = r.Text("startingPosition");
        if (r.error.empty()) {
            if (position == "recruits")
                card.startingPosition = StartingPosition::recruits;
            else if (position == "loyalists")
                card.startingPosition = StartingPosition::loyalists;
            else if (position == "allies")
                card.startingPosition = StartingPosition::allies;
            else
                r.Fail("unknown startingPosition \"" + position + "\"");
        }
        // Absent means one copy and 0 is allowed; ten is the most, as the copy numbers 0 to 9 each
        // fit one digit.
        card.numberOfCopies = r.Int("numberOfCopies", 1, 0, maxCopiesPerMatch);
        std::string color = r.Text("cardColor");
        if (r.error.empty()) {
            if (auto v = ParseCardColor(color))
                card.cardColor = *v;
            else
                r.Fail("unknown cardColor \"" + color + "\"");
        }
        if (r.error.empty() && entry.contains("movements")) {
            const json& moves = entry["movements"];
            if (!moves.is_object())
                r.Fail("\"movements\" is not an object");
            else {
                // Indexed by the value ParseCardColor gives, so the order here must be that of the
                // colour enum; a wrong order would put a count on another colour.
                int32_t* counts[8] = {&card.blue, &card.black,  &card.brown, &card.green,
                                      &card.red,  &card.orange, &card.grey,  &card.purple};
                for (auto& [name, count] : moves.items()) {
                    auto c = ParseCardColor(name);
                    if (!c) {
                        r.Fail("unknown colour \"" + name + "\" in \"movements\"");
                        break;
                    }
                    if (!count.is_number_integer() || count.get<long long>() < 0 ||
                        count.get<long long>() > 9) {
                        r.Fail("movement count of " + name + " must be a whole number 0..9");
                        break;
                    }
                    *counts[static_cast<int>(*c)] = count.get<int>();
                }
            }
        }
        card.communityDraws = r.Int("communityDraws", 0, 0, 9);
        card.factionDraws = r.Int("factionDraws", 0, 0, 9);
        // An absent field means unknown, but one that is present and empty is a fault, as Text
        // requires a value.
        std::string sex = entry.contains("sex") ? r.Text("sex") : "unknown";
        if (r.error.empty()) {
            if (sex == "unknown")
                card.sex = Sex::unknown;
            else if (sex == "male")
                card.sex = Sex::male;
            else if (sex == "female")
                card.sex = Sex::female;
            else
                r.Fail("unknown sex \"" + sex + "\"");
        }
        if (auto it = entry.find("robot"); r.error.empty() && it != entry.end()) {
            if (it->is_boolean())
                card.robot = it->get<bool>();
            else
                r.Fail("\"robot\" is not true or false");
        }
        if (auto it = entry.find("miniHeight"); r.error.empty() && it != entry.end()) {
            // The range is tested as double before the cast, because converting a value beyond the
            // float range, such as 1e39, is undefined.
            if (it->is_number() && std::fabs(it->get<double>()) <= std::numeric_limits<float>::max())
                card.miniHeight = static_cast<float>(it->get<double>());
            else
                r.Fail("\"miniHeight\" is not a number within range");
        }
        if (!r.error.empty()) {
            Refuse(source, where + r.error);
            continue;
        }
        // The starting values copy what was just read and checked, so they must be set after the
        // last field and before the card is moved away.
        card.startingValue = card.value;
        card.startingCardColor = card.cardColor;
        card.currentNumberOfCopies = card.numberOfCopies;
        card.StoreMovements();
        card.skins = std::vector<CommunityCardSkin>{};  // filled by the skins load
        seen.insert(card.cardID);
        out.push_back(std::move(card));
    }
    return true;
}

bool CatalogueLoader::ReadMachineDeck(std::string_view text, const std::string& source,
                                      const FactionArrays& factions, std::vector<std::string>& out) {
    std::string refused;
    json root = ReadListFile(text, "cards", refused);
    if (root.is_discarded()) {
        Refuse(source, "file refused: " + refused);
        return false;
    }
    // Searches the cards of all loaded factions for each id; empty slots are skipped, so a faction
    // that was refused makes its ids unknown.
    auto known = [&](const std::string& id) {
        for (auto& faction : factions)
            if (faction)
                for (auto& card : faction->cards)
                    if (card && card->cardID == id) return true;
        return false;
    };
    const json& cards = root["cards"];
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i].is_string()) {
            Refuse(source, "entry " + std::to_string(i) + " refused: not a card id");
            continue;
        }
        std::string id = cards[i];
        if (!known(id)) {
            Refuse(source,
                   "entry " + std::to_string(i) + " (" + id + ") refused: not in the faction catalogue");
            continue;
        }
        // List order and repeats are kept: an id listed twice goes into the deck twice.
        out.push_back(std::move(id));
    }
    return true;
}

}  // namespace kyx
