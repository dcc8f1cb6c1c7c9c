#pragma once
// The dialog service's card lists ("CardListShowAlert", and "ConfirmDeckAlert" with its accept)
// drawn as faces: the listed cards as mini faces in a scrolling column beside the big preview of
// the card pinned or hovered, under the title. The service's list keeps the ids, the answer and
// the opening and closing; the panel shows them, the first card pinned when a list opens.
#include <memory>
#include <string>
#include <vector>

#include "src/presentation/faces/FactionMiniList.h"

namespace kyx {
class CardListShow;
}

class CardListPanel : public FactionMiniList {
  public:
    static constexpr size_t kRows = 40;
    // Puts the two templates over the service's plain ones.
    static void RegisterTemplates();
    static void Build(kyx::GameObject& root, bool accept);

    kyx::CardListShow* list = nullptr;
    kyx::Text* title = nullptr;
    kyx::GameObject* body = nullptr;
    // The cards listed, from the catalogue by id, in order (ids it does not know are left out).
    const std::vector<FactionCard*>& Cards() const { return cards_; }

    bool IsOpen() const override;
    void UpdateList() override;
    void Start() override;
    void OnDestroy() override;

  protected:
    void FrameUpdate() override;

  private:
    void ListChanged();
    kyx::GameObject* holder_ = nullptr;  // the catalogue cards' objects, never shown
    std::vector<FactionCard*> cards_;
    int listener_ = -1;
};
