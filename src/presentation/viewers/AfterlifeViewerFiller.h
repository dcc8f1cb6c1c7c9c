#pragma once
// A grid of up to 80 full faces of the afterlife, filled in four batches of 20, one batch a fixed
// tick, so that a long afterlife never fills in one frame. What sets it loading or unloading is
// the screen that holds it.
#include <array>
#include <string>

#include "src/presentation/faces/CommCanvasFaces.h"
#include "src/presentation/kit/MenuShell.h"

class AfterlifeViewerFiller : public kyx::Component {
  public:
    static constexpr int kFaces = 80, kBatch = 20, kBatches = kFaces / kBatch;
    // The grid under parent, every face hidden.
    static AfterlifeViewerFiller* Create(kyx::GameObject* parent);

    std::array<CanvasCommCardDesigner*, kFaces> cards{};
    FillerStates state = FillerStates::empty;
    int loaderCounter = 1;  // the next batch, 1..4
    bool action = false;    // the faces show their button

    // Every afterlife card at once, with the button and its text when action is set.
    void FillAfterlifeViewer(bool withButton, const std::string& buttonText);
    void ClearAfterlifeViewer();

    void FixedUpdate() override;
};
