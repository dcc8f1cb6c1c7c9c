// The afterlife grid filler: four batches of twenty faces, one a fixed tick, whatever the size of
// the afterlife; the one-call fill and its eighty-face limit.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "src/match/CardManager.h"
#include "src/presentation/viewers/AfterlifeViewerFiller.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/TestCards.h"

namespace {

// Kill takes its cards from this deck, so the deck has to hold at least the ninety that the
// eighty-face test asks for; the raised copy count makes it large enough.
kyx::test::MatchConfig ManyCopies() {
    kyx::test::MatchConfig config = kyx::test::CardBoard::Config("Alice", "Bob", true);
    config.catalogue = kyx::test::DefaultCatalogue();
    for (CommunityCardValues& card : config.catalogue)
        card.numberOfCopies = 10;  // the most a one-digit copy number allows
    return config;
}

class AfterlifeFiller : public ::testing::Test {
  protected:
    // `count` is the total wanted in the afterlife, not a number to add. Cards go straight from
    // the back of the deck, without a match being played. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void Kill(size_t count) {
        CardManager& cards = board.board();
        while (cards.afterlifeCards.size() < count && !cards.deckCards.empty()) {
            cards.afterlifeCards.push_back(cards.deckCards.back());
            cards.deckCards.pop_back();
        }
        ASSERT_EQ(cards.afterlifeCards.size(), count);
    }
    // The faces shown, each as the index of the afterlife card it holds (-1: another card).
    std::vector<int> Shown() {
        std::vector<int> shown;
        const auto& dead = board.board().afterlifeCards;
        for (CanvasCommCardDesigner* face : filler->cards)
            if (face->gameObject().activeSelf()) {
                const auto at = std::find(dead.begin(), dead.end(), face->copiedCard);
                shown.push_back(at == dead.end() ? -1 : static_cast<int>(at - dead.begin()));
            }
        return shown;
    }
    static std::vector<int> Upto(int count) {
        std::vector<int> all;
        for (int i = 0; i < count; ++i) all.push_back(i);
        return all;
    }
    // Members are initialised in the order declared, so the board exists before the filler is
    // created.
    kyx::test::CardBoard board{ManyCopies()};
    AfterlifeViewerFiller* filler =
        AfterlifeViewerFiller::Create(&kyx::UIFactory::CreateCanvas("Grid")->gameObject());
};

}  // namespace

TEST_F(AfterlifeFiller, TwentyFiveCardsFillInTwoBatchesAndTheGridIsFullAfterTheFourth) {
    Kill(25);
    filler->state = FillerStates::loading;
    // Batch one covers faces 0 to 19 and batch two 20 to 39, of which only 20 to 24 have a card.
    // Batches three and four find no cards left but still take their tick.
    const std::vector<std::vector<int>> afterTick = {Upto(20), Upto(25), Upto(25), Upto(25)};
    for (size_t tick = 0; tick < afterTick.size(); ++tick) {
        EXPECT_NE(filler->state, FillerStates::full) << "before tick " << tick + 1;
        filler->FixedUpdate();
        EXPECT_EQ(Shown(), afterTick[tick]) << "after tick " << tick + 1;
    }
    EXPECT_EQ(filler->state, FillerStates::full);
    EXPECT_EQ(filler->loaderCounter, 1) << "the next filling starts with the first batch";
    filler->FixedUpdate();
    EXPECT_EQ(Shown(), Upto(25)) << "full: nothing more";
    // Unloading is not batched: one tick hides all the faces and ends in the empty state.
    filler->state = FillerStates::unloading;
    filler->FixedUpdate();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(filler->state, FillerStates::empty);
}

TEST_F(AfterlifeFiller, TheOneCallFillShowsAtMostEightyFaces) {
    Kill(90);
    filler->FillAfterlifeViewer(true, "REVIVE");
    EXPECT_EQ(Shown(), Upto(80)) << "cards past the eighty faces are left out";
    // No clear comes between the two fills, so the second one must itself hide the 77 faces left
    // over from the first.
    board.board().afterlifeCards.resize(3);
    filler->FillAfterlifeViewer(false, "REVIVE");
    EXPECT_EQ(Shown(), Upto(3));
    filler->ClearAfterlifeViewer();
    EXPECT_TRUE(Shown().empty());
}
