#pragma once
// A discard tab of the pile window: one player's discard pile as faction mini faces, face up,
// with the preview of the card pinned or hovered.
#include "src/presentation/faces/FactionMiniList.h"

class DiscardViewer : public FactionMiniList {
  public:
    enum class Discard { Discard1 = 0, Discard2 = 1 };  // the local player's pile, the opponent's
    static constexpr size_t kRows = 40;
    static DiscardViewer* Create(kyx::GameObject* parent, Discard which,
                                 const kyx::UIFactory::Placement& listAt,
                                 const kyx::UIFactory::Placement& previewAt);

    Discard discardMode = Discard::Discard1;
    // The window says whether a pile is open, not its tabs.
    bool IsOpen() const override { return false; }
    void UpdateList() override;
    void Start() override;
};
