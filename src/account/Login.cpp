/*
 * Logs in by setting the player's name, selecting the third deck and then connecting, in that
 * order; with fewer than three decks it never connects.
 */
#include "src/account/Login.h"

#include "engine/core/Log.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"

namespace kyx {

void Login::LogIn() {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    hub->localPlayer.playerName = nombre;
    if (hub->KyxDecks.size() < 3) {
        Debug::LogError("Login: the third deck is not loaded");
        return;
    }
    hub->selectDeck(2);
    if (NetworkManager::instance) NetworkManager::instance->ConnectToServer();
}

}  // namespace kyx
