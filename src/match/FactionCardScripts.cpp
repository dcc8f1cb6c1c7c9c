/*
 * Maps script class names to factories and builds card objects from catalogue records. The lookup
 * happens once, in Create, so a class must be registered before its cards are made; a card created
 * without a script stays unplayable.
 */
#include "src/match/FactionCardScripts.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "src/match/FactionCard.h"

namespace {

// Built on first use, so a Register call made during static initialisation still finds it ready.
std::map<std::string, FactionCardScripts::Factory>& Registry() {
    static std::map<std::string, FactionCardScripts::Factory> registry;
    return registry;
}

Place PlaceOf(FactionCardKind kind) {
    return kind == FactionCardKind::lastingEffect ? Place::row : Place::board;
}

}  // namespace

// A second registration under the same name replaces the first.
void FactionCardScripts::Register(const std::string& className, Factory factory) {
    Registry()[className] = std::move(factory);
}

bool FactionCardScripts::Has(const std::string& className) {
    return Registry().count(className) > 0;
}

void FactionCardScripts::Clear() {
    Registry().clear();
}

FactionCard* FactionCardScripts::Create(const FactionCardData& data, kyx::GameObject* parent) {
    kyx::GameObject* object = kyx::GameObject::Create("FactionCard " + data.cardID, parent);
    auto it = Registry().find(data.className);
    FactionCard* card = nullptr;
    if (it != Registry().end()) card = it->second(*object);
    // Covers both an unknown class and a factory that returned null.
    if (!card) {
        static std::set<std::string> reported;
        if (reported.insert(data.className).second)
            kyx::Debug::LogWarning("Faction card class " + data.className + " has no script yet (" +
                                   data.cardID + " and its class-mates cannot be played)");
        card = object->AddComponent<FactionCard>();
        card->hasScript = false;
    }
    card->CopyTemplateValues(data);
    card->place = PlaceOf(data.kind);
    card->factionPowers = data.factionPowers;
    // Settings come last, so a script reads them with the record's values already in place.
    if (card->hasScript) card->ApplySettings(data.settings);
    return card;
}

std::vector<std::string> FactionCardScripts::Unscripted(const std::vector<const FactionCardData*>& cards) {
    std::vector<std::string> names;
    for (const FactionCardData* card : cards)
        if (card && !Has(card->className) &&
            std::find(names.begin(), names.end(), card->className) == names.end())
            names.push_back(card->className);
    return names;
}
