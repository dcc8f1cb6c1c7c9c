#pragma once
// The requests of the faction-card flow that the card base and the faction manager queue. They
// belong to the action family (which builds on the match engine and so cannot be named here);
// it fills these when it registers. An entry left empty queues nothing.

#include <functional>
#include <string>

#include "src/match/KyXAction.h"

struct FactionCardServices {
    std::function<ActionPtr(const std::string& cardID, bool fromOpponentHand)> insertFactionCardRequest;
    std::function<ActionPtr(const std::string& cardID, const std::string& owner)> removeFactionCardRequest;
    std::function<ActionPtr()> checkMoveLECRequest;

    static FactionCardServices& Get() {
        static FactionCardServices services;
        return services;
    }
};
