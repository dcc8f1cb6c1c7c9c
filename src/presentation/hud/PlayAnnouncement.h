#pragma once
// The screen shown while a faction or round-effect card is played: the card's canvas face with
// its name, on the screen of its rarity (common, epic or legendary). It never takes the pointer.
#include <string>

#include "src/presentation/faces/FactionMiniList.h"

class EpicScreenDesigner : public FactionCardDesignerCanvas {
  public:
    kyx::Text* cardName = nullptr;
    kyx::GameObject* cardImage = nullptr;
    // The board's effects over the card (smoke, shine) have no particle system to run in yet:
    // the face is built and nothing more.
    void AssignCard(FactionCard& card) override;
};

class PlayAnnouncement : public kyx::Component {
  public:
    static PlayAnnouncement* Create();
    // The packed screen each rarity is shown on.
    static std::string ScreenFor(const FactionCard& card);

    EpicScreenDesigner* designer = nullptr;
    kyx::GameObject* epicScreen = nullptr;
    std::string shownScreen;

    void Show(FactionCard& card);
    void Hide();
    bool Shown() const;
};
