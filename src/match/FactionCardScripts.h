#pragma once
// The script registry: each catalogue class name maps to the script class that plays it. Card
// families register their classes once at start; the faction manager makes every card object of
// a match through Create.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "src/match/FactionCardData.h"

class FactionCard;

class FactionCardScripts {
  public:
    // Adds the script component to a fresh card object.
    using Factory = std::function<FactionCard*(kyx::GameObject&)>;

    static void Register(const std::string& className, Factory factory);
    template <class Script>
    static void Register(const std::string& className) {
        Register(className,
                 [](kyx::GameObject& object) -> FactionCard* { return object.AddComponent<Script>(); });
    }
    static bool Has(const std::string& className);
    static void Clear();

    // A card object for the catalogue record, named after its id, with the record's values and
    // settings applied. A class without a script gives a plain card that cannot be played; it is
    // reported once by name.
    static FactionCard* Create(const FactionCardData& data, kyx::GameObject* parent);
    // The class names of cards that have no script, each once, in the order given.
    static std::vector<std::string> Unscripted(const std::vector<const FactionCardData*>& cards);
};
