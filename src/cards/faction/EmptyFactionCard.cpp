/*
 * Ticks the action at the front of the placeholder's queue, after a first update that touches no
 * action and just sets inProcess.
 */
#include "src/cards/faction/EmptyFactionCard.h"

#include "src/match/CardManager.h"

void EmptyFactionCard::CustomUpdate() {
    if (!inProcess) {
        if (CardManager::instance) CardManager::instance->DisableAllCardParticles();
        inProcess = true;
        return;
    }
    if (!actions.empty()) {
        // The local ActionPtr keeps hold of the action while it updates, even if the queue changes
        // meanwhile.
        ActionPtr head = actions.front();
        head->CustomUpdate();
    }
}

EmptyFactionCard* EmptyFactionCard::Create(kyx::GameObject* parent) {
    kyx::GameObject* object = kyx::GameObject::Create("EmptyFactionCard", parent);
    return object->AddComponent<EmptyFactionCard>();
}
