/*
 * Draws the match table in world space and sets up the camera that frames it. DrawBoard creates
 * one renderer, which reads the CardManager again at each draw, and a set of text labels beside
 * it; the deck and afterlife labels are handed to the renderer so that it can refresh their
 * counts. RowAreas and SlotAreas turn the board's divisions and positions into the rectangles that
 * get painted. The camera refits its view each frame from the window's shape and the two zoom
 * scales. The renderer keeps a bare pointer to the board, so the board must outlive it.
 */
#include "src/presentation/match/BoardDrawing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/text/WorldText.h"
#include "src/match/Card.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/presentation/faces/CommCardDesigner.h"
#include "src/presentation/effects/CameraEffects.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

// The rows as bands across the table (local side, neutral row, opponent's side), the plateau,
// the deck and the afterlife places, so a player sees where cards may go.
class BoardDrawing : public Renderer {
  public:
    // DrawBoard sets this right after adding the component. LateUpdate and Draw use it without a
    // null test.
    CardManager* board = nullptr;
    WorldText* deckLabel = nullptr;
    WorldText* afterlifeLabel = nullptr;

    // The deck's cards are not drawn one by one: its place shows a back and the count.
    void LateUpdate() override {
        // Rebuilt each frame, so a changed count shows without any event from the card manager.
        if (deckLabel)
            deckLabel->text =
                Localized("loc_txt_match_deck") + " (" + std::to_string(board->deckCards.size()) + ")";
        if (afterlifeLabel)
            afterlifeLabel->text = Localized("loc_txt_match_afterlife") + " (" +
                                   std::to_string(board->afterlifeCards.size()) + ")";
    }

    void Draw(RenderContext& context, const Camera& camera) override {
        const auto rows = RowAreas(*board);
        for (size_t r = 0; r < rows.size(); ++r)
            Fill(context, camera, rows[r], RowColor(static_cast<int>(r)));
        // The lasting-effect slots at the foot of rows 1, 2, 4 and 5.
        for (Rect slot : SlotAreas(*board)) Outline(context, camera, slot, {0.55f, 0.6f, 0.75f, 1});
        const auto& d = board->xDivisions;
        Vector3 p = board->plateauPosition;
        // Spans all rows and starts 0.6 above them, at y 25.6. With the plateau at y 32 the height
        // is 32 + 5.5 - 25 = 12.5, which puts the top edge at 38.1.
        Fill(context, camera, {d.front(), kRowTop + 0.6f, d.back() - d.front(), p.y + 5.5f - kRowTop},
             {0.16f, 0.18f, 0.14f, 1});
        for (Vector3 at : {board->deckPosition, board->afterlifePosition})
            Outline(context, camera, {at.x - 5, at.y - 5.5f, 10, 11}, {0.6f, 0.62f, 0.7f, 1});
        // The back lies on its side, so the face's height is used as the width. An empty deck
        // leaves just the outline.
        if (!board->deckCards.empty()) {
            Vector3 at = board->deckPosition;
            Vector2 face = ::Card::kFaceSize;
            Fill(context, camera, {at.x - face.y / 2, at.y - face.x / 2, face.y, face.x},
                 CommCardDesigner::kBackColor);
        }
    }
    // Fixed numbers, not derived from the board: x from -70 to 70, y from -40 to 40. A wider or
    // taller layout needs them changed too.
    Rect WorldBounds() const override { return {-70, -40, 140, 80}; }

  private:
    // A world rectangle starts at its bottom edge and a screen one at its top, so the top left
    // corner gives the screen origin and the bottom right corner gives the size.
    static void Fill(RenderContext& context, const Camera& camera, Rect world, Color color) {
        Vector2 a = camera.WorldToScreenPoint({world.x, world.y + world.height, 0});
        Vector2 b = camera.WorldToScreenPoint({world.x + world.width, world.y, 0});
        context.FillRect({a.x, a.y, b.x - a.x, b.y - a.y}, color);
    }
    static void Outline(RenderContext& context, const Camera& camera, Rect world, Color color) {
        std::vector<Vector2> points;
        for (Vector3 w : {Vector3{world.x, world.y, 0}, Vector3{world.x + world.width, world.y, 0},
                          Vector3{world.x + world.width, world.y + world.height, 0},
                          Vector3{world.x, world.y + world.height, 0}})
            points.push_back(camera.WorldToScreenPoint(w));
        context.DrawPolyline(points, 2, color, true);
    }
};

// Layer -1 lies between the board drawing at -2 and whatever is sorted at 0 or above. The pointer
// is returned so that a caller can change the text later.
WorldText* Label(const std::string& text, Vector3 at, float width, Color color = {0.85f, 0.87f, 0.92f, 1}) {
    GameObject* o = GameObject::Create("Label " + text);
    o->transform().SetPosition(at);
    auto* t = o->AddComponent<WorldText>();
    t->text = text;
    t->richText = false;
    t->fontSize = 1.8f;
    t->size = {width, 3};
    t->color = color;
    t->sortingLayer = -1;
    return t;
}

// Half the table's width with the deck and the afterlife (at x = -60 and 60, 10 wide) and a margin;
// half the height of the rows with the plateau above and the labels below.
constexpr float kTableHalfWidth = 67, kTableHalfHeight = 40;

class BoardCamera : public Component {
  public:
    void LateUpdate() override {
        auto* camera = gameObject().GetComponent<Camera>();
        Rect px = camera ? camera->PixelRect() : Rect{};
        // The size computed below divides by the pixel width. A window without area keeps the last
        // view size.
        if (!camera || px.width <= 0 || px.height <= 0) return;
        // The zoom level's field of view and the push-in while a card is shown big narrow the view.
        const float zoom = ZoomController::instance ? ZoomController::instance->ViewScale() : 1;
        // Without a controller its scale counts as 1, which leaves the view at full size.
        const float push = CameraZoom::instance ? CameraZoom::instance->ViewScale() : 1;
        // The size is half the view's height. At 1280x720 the width asks for 67 * 720 / 1280 =
        // 37.7, so the 40 of the height wins; at 1024x768 it asks for 50.25 and wins. The zoom
        // scales come after the max, so they may cut off the table's edges.
        camera->orthographicSize =
            std::max(kTableHalfHeight, kTableHalfWidth * px.height / px.width) * zoom * push;
    }
};

}  // namespace

Camera* CreateBoardCamera() {
    GameObject* o = GameObject::Create("Main Camera");
    auto* camera = o->AddComponent<Camera>();
    camera->backgroundColor = {0.05f, 0.06f, 0.08f, 1};
    camera->orthographicSize = kTableHalfHeight;
    // CreateBoardZoom takes the distance to the table from this z, so it has to stay negative.
    o->transform().SetPosition({0, 2, -50});
    // Run once by hand so that the view already fits before the first frame.
    o->AddComponent<BoardCamera>()->LateUpdate();
    return camera;
}

// Rows 0 to 2 are blue, 3 is grey and the rest are red. Odd rows are 15% brighter, so neighbours
// of one side can be told apart: row 1 has a green of 0.22 * 1.15 = 0.253.
Color RowColor(int row) {
    Color c = row < 3    ? Color{0.13f, 0.22f, 0.36f, 1}
              : row == 3 ? Color{0.2f, 0.2f, 0.24f, 1}
                         : Color{0.36f, 0.15f, 0.16f, 1};
    if (row % 2 == 1) c = {c.r * 1.15f, c.g * 1.15f, c.b * 1.15f, 1};
    return c;
}

// Each band lies between two neighbouring divisions, drawn in by 0.3 at both sides: divisions 10
// and 20 give x 10.3 and width 9.4. With fewer than eight divisions the remaining rectangles stay
// empty.
std::array<Rect, 7> RowAreas(const CardManager& board) {
    std::array<Rect, 7> rows{};
    const auto& d = board.xDivisions;
    for (size_t r = 0; r + 1 < d.size() && r < rows.size(); ++r)
        rows[r] = {d[r] + 0.3f, kRowBottom, d[r + 1] - d[r] - 0.6f, kRowTop - kRowBottom};
    return rows;
}

// Each slot is 9 by 11, centred on its row's x and on rowEffectCardY, in the order of kSlotRows.
std::array<Rect, 4> SlotAreas(const CardManager& board) {
    std::array<Rect, 4> slots{};
    for (size_t s = 0; s < slots.size(); ++s)
        slots[s] = {board.xPositions[static_cast<size_t>(BoardRows::kSlotRows[s])] - 4.5f,
                    board.rowEffectCardY - 5.5f, 9, 11};
    return slots;
}

GameObject* DrawBoard(CardManager& board) {
    GameObject* o = GameObject::Create("Board");
    // Farther from the camera than the labels at z 10. Draw projects its shapes at z 0, so moving
    // this object does not move them.
    o->transform().SetPosition({0, 0, 20});
    auto* drawing = o->AddComponent<BoardDrawing>();
    drawing->board = &board;
    drawing->sortingLayer = -2;
    const char* rowKeys[7] = {"loc_txt_match_row0", "loc_txt_match_row1", "loc_txt_match_row2",
                              "loc_txt_match_row3", "loc_txt_match_row4", "loc_txt_match_row5",
                              "loc_txt_match_row6"};
    // Reads divisions 0 to 7 and positions 0 to 6 unchecked, so the board must be laid out before
    // this call.
    for (int r = 0; r < 7; ++r) {
        float w = board.xDivisions[static_cast<size_t>(r) + 1] - board.xDivisions[static_cast<size_t>(r)];
        Label(Localized(rowKeys[r]), {board.xPositions[static_cast<size_t>(r)], kRowBottom - 2.2f, 10}, w);
    }
    Label(Localized("loc_txt_match_plateau"), {board.xDivisions.front() + 6, board.plateauPosition.y + 4, 10},
          12);
    // Placeholder text, replaced at the drawing's first LateUpdate.
    drawing->deckLabel = Label("Deck", {board.deckPosition.x, board.deckPosition.y - 7.5f, 10}, 14);
    drawing->afterlifeLabel =
        Label("Afterlife", {board.afterlifePosition.x, board.afterlifePosition.y - 7.5f, 10}, 14);
    return o;
}

}  // namespace kyx
