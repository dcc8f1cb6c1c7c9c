/*
 * Every late frame this walks the board's piles and rows and gives each community card's drawn
 * face the texture named after its community and card name. The applied name is kept on the face,
 * so a texture is asked for only when that name changes.
 */
#include "app/CommunityArt.h"

#include "src/match/CardManager.h"
#include "src/match/CommCardFaceDrawing.h"
#include "src/match/CommunityCard.h"
#include "src/services/content/AssetBundleManager.h"

namespace kyx {

namespace {
constexpr int kCommunityArtBundle = 0;

void Bind(CommunityCard* card) {
    auto* face = card ? card->gameObject().GetComponent<CommCardFaceDrawing>() : nullptr;
    if (!face) return;
    std::string name = std::string(card->GetCommunityName()) + "_";
    // Spaces are dropped: community "Red" with card "Old Oak" gives "Red_OldOak".
    for (char c : card->properties.cardName)
        if (c != ' ') name += c;
    if (name == face->artworkName) return;
    face->artworkName = name;
    face->artwork = AssetBundleManager::instance
                        ? AssetBundleManager::instance->LoadTexture(kCommunityArtBundle, name)
                        : nullptr;
}
}  // namespace

void CommunityArt::LateUpdate() {
    if (!board_) return;
    for (auto* list : {&board_->deckCards, &board_->afterlifeCards, &board_->commLeftCards,
                       &board_->commRightCards, &board_->plateauCards})
        for (CommunityCard* card : *list) Bind(card);
    for (auto& row : board_->cardsOnBoard)
        for (CommunityCard* card : row) Bind(card);
}

}  // namespace kyx
