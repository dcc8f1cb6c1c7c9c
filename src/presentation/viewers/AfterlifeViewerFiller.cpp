/*
 * Shows the current afterlife on a fixed grid of faces made in advance, either in one call or
 * batch by batch from FixedUpdate. The batched way is steered by state: loading ends in full,
 * unloading hides the grid in one tick and ends in empty, and those two end states do no work.
 */
#include "src/presentation/viewers/AfterlifeViewerFiller.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/match/CardManager.h"

namespace ui = kyx::UIFactory;

namespace {

constexpr int kColumns = 10;
constexpr float kFaceWidth = 120, kFaceHeight = 170;

}  // namespace

AfterlifeViewerFiller* AfterlifeViewerFiller::Create(kyx::GameObject* parent) {
    kyx::GameObject* root = &ui::Stretched(parent, "AfterlifeViewerFiller")->gameObject();
    auto* filler = root->AddComponent<AfterlifeViewerFiller>();
    for (int i = 0; i < kFaces; ++i) {
        // Faces run left to right, then down from the top left corner. Face 23 is in column 3, row
        // 2, so with a gap of 6 it sits at x = 3 * 126 = 378 and y = -2 * 176 = -352.
        const float x = static_cast<float>(i % kColumns) * (kFaceWidth + 6);
        const float y = -static_cast<float>(i / kColumns) * (kFaceHeight + 6);
        CanvasCommCardDesigner* face = CanvasCommCardDesigner::Create(
            root, "Face" + std::to_string(i), {{0, 1}, {x, y}, {kFaceWidth, kFaceHeight}, {0, 1}});
        face->gameObject().SetActive(false);
        filler->cards[static_cast<size_t>(i)] = face;
    }
    return filler;
}

void AfterlifeViewerFiller::ClearAfterlifeViewer() {
    for (CanvasCommCardDesigner* face : cards) face->gameObject().SetActive(false);
}

void AfterlifeViewerFiller::FillAfterlifeViewer(bool withButton, const std::string& buttonText) {
    // Hides faces left from a longer pile, which the loop below would not reach.
    ClearAfterlifeViewer();
    const std::vector<CommunityCard*>& afterlife = CardManager::CurrentAfterlife();
    // Cards past the grid's faces are left out.
    for (size_t i = 0; i < afterlife.size() && i < cards.size(); ++i) {
        cards[i]->gameObject().SetActive(true);
        cards[i]->BuildCard(*afterlife[i], withButton, withButton ? buttonText : "Select");
    }
}

void AfterlifeViewerFiller::FixedUpdate() {
    switch (state) {
        case FillerStates::unloading:
            ClearAfterlifeViewer();
            state = FillerStates::empty;
            break;
        case FillerStates::loading: {
            kyx::Debug::Log("loaderCounter: " + std::to_string(loaderCounter));
            const int batch = loaderCounter;
            // Runs 1, 2, 3, 4 and back to 1, so the counter is ready for the next load once the
            // last batch is done.
            loaderCounter = batch % kBatches + 1;
            const std::vector<CommunityCard*>& afterlife = CardManager::CurrentAfterlife();
            // Batch 2 covers indices 20 to 39. With 25 cards it stops after index 24, and batches
            // 3 and 4 still take their ticks without building anything before the state becomes
            // full.
            for (int i = kBatch * (batch - 1); i < kBatch * batch; ++i) {
                if (static_cast<size_t>(i) >= afterlife.size()) break;
                CanvasCommCardDesigner* face = cards[static_cast<size_t>(i)];
                face->gameObject().SetActive(true);
                face->BuildCard(*afterlife[static_cast<size_t>(i)], action, "Select");
            }
            if (batch == kBatches) state = FillerStates::full;
            break;
        }
        case FillerStates::empty:
        case FillerStates::full:
            break;
    }
}
