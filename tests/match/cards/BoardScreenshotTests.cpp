#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Engine.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/presentation/faces/CommCardDesigner.h"
#include "tests/support/MatchHarness.h"

using kyx::Color;
using kyx::Vector2;
using kyx::test::CardBoard;

namespace {

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
}

TEST(BoardScreenshot, ADealtBoardShowsEveryCardInItsRow) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    CardBoard b;
    CardDesignerManager* table = CardDesignerManager::Ensure();
    kyx::RenderSystem render;
    ASSERT_TRUE(render.Open({kyx::RenderMode::Offscreen, 640, 360}));
    b.engine().AddSystem(&render);
    kyx::GameObject* eye = kyx::GameObject::Create("Main Camera");
    eye->transform().localPosition = {0, 8, 0};  // the rows fill from their top end
    auto* camera = eye->AddComponent<kyx::Camera>();
    camera->orthographicSize = 30;  // 6 pixels per unit: the seven rows fill the width
    const Color background{0.05f, 0.06f, 0.08f, 1};
    camera->backgroundColor = background;

    const CardColors colours[7] = {CardColors::blue,   CardColors::red,    CardColors::green,
                                   CardColors::orange, CardColors::purple, CardColors::brown,
                                   CardColors::gray};
    std::vector<CommunityCard*> dealt;
    for (int row = 0; row < 7; ++row) {
        CommunityCard* card = b.Deal(row, colours[row]);
        ASSERT_TRUE(card) << row;
        CommCardDesigner::Dress(*card);
        dealt.push_back(card);
    }
    for (const auto& row : b.board().cardsOnBoard)
        for (CommunityCard* card : row) card->RefreshCard();
    b.engine().RunFrames(120);  // every card turns face up and settles in its row

    auto dir = std::filesystem::path(KYX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(render.SaveScreenshot((dir / "dealt_board.png").string()));
    EXPECT_GT(std::filesystem::file_size(dir / "dealt_board.png"), 0u);

    const float k = camera->PixelsPerUnit();
    for (size_t row = 0; row < dealt.size(); ++row) {
        CommunityCard* card = dealt[row];
        ASSERT_EQ(b.board().FindCurrentPosition(card), static_cast<int>(row));
        Vector2 centre = camera->WorldToScreenPoint(card->transform().position());
        // The left edge of the frame carries the card's colour, the middle its dark panel.
        float width = Card::kFaceSize.x * k;
        float border = std::min(width, Card::kFaceSize.y * k) * CommCardDesigner::kFrameShare;
        int frameX = static_cast<int>(std::lround(centre.x - width / 2 + border / 2));
        int y = static_cast<int>(std::lround(centre.y));
        EXPECT_TRUE(Near(render.ReadPixel(frameX, y),
                         table->DefaultCommColors()[static_cast<size_t>(card->properties.cardColor)]))
            << "row " << row << " at " << frameX << "," << y;
        // A card of an outer row is protected: a light strip along the top of its panel.
        float height = Card::kFaceSize.y * k;
        int stripY = static_cast<int>(std::floor(centre.y - height / 2 + border));
        bool strip = Near(render.ReadPixel(static_cast<int>(std::lround(centre.x)), stripY), Color::White());
        EXPECT_EQ(strip, row == 0 || row == 6) << "row " << row;
        // Between this row and the next nothing is drawn (the neutral row's halves reach its edges).
        if (row != 2 && row != 3 && row < 6) {
            const auto& d = b.board().xDivisions;
            int gapX = static_cast<int>(
                std::lround(camera->WorldToScreenPoint({d[row + 1], card->transform().position().y, 0}).x));
            EXPECT_TRUE(Near(render.ReadPixel(gapX, y), background))
                << "between rows " << row << " and " << row + 1;
        }
    }

    // A card that may be picked now is ringed, in its highlight's colour; the others are not.
    dealt[2]->possibleSelect = true;
    dealt[5]->cardParticleState = CardParticleState::white;
    b.engine().RunFrames(1);
    for (CommunityCard* card : {dealt[2], dealt[4], dealt[5]}) {
        Vector2 centre = camera->WorldToScreenPoint(card->transform().position());
        int ringX = static_cast<int>(
            std::lround(centre.x - (Card::kFaceSize.x + CommCardDesigner::kPickableRing) * k / 2));
        EXPECT_EQ(Near(render.ReadPixel(ringX, static_cast<int>(std::lround(centre.y))),
                       CommCardDesigner::kPickableColor),
                  card != dealt[4])
            << card->cardID;
    }
    b.engine().RemoveSystem(&render);
}

}  // namespace
