/*
 * Copies the size of the chosen faction deck into a text; the last number written starts at -1, so
 * even an empty deck shows its 0.
 */
#include "src/presentation/hud/FactionDeckCount.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "src/match/FactionManager.h"

void FactionDeckCount::Start() {
    if (!tm) tm = gameObject().GetComponent<kyx::Text>();
}

void FactionDeckCount::Update() {
    const FactionManager* fm = FactionManager::instance;
    if (!fm || !tm) return;
    const int count = static_cast<int>((self ? fm->P1FactionDeck : fm->P2FactionDeck).size());
    if (count != shown_) tm->SetPlainText(std::to_string(shown_ = count));
}
