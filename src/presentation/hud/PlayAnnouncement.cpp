#include "src/presentation/hud/PlayAnnouncement.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "src/match/FactionCard.h"
#include "src/presentation/faces/FactionCardDesigner.h"

namespace ui = kyx::UIFactory;

void EpicScreenDesigner::AssignCard(FactionCard& card) {
    FactionCardDesignerCanvas::AssignCard(card);
    if (cardName) cardName->SetPlainText(card.cardName);
}

std::string PlayAnnouncement::ScreenFor(const FactionCard& card) {
    switch (card.rarity) {
        case Rarities::epic:
            return "PlayedEpicScreen/PlayedEpicScreen_Razor_PFC";
        case Rarities::legendary:
            return "PlayedEpicScreen/PlayedLegendaryScreen_Razor_PFC";
        case Rarities::action:
        case Rarities::neutral:
            break;
    }
    return "PlayedEpicScreen/PlayedCommonScreen_Razor_PFC";
}

PlayAnnouncement* PlayAnnouncement::Create() {
    kyx::Canvas* canvas = ui::CreateCanvas("PlayAnnouncement", {1280, 720}, 14);
    kyx::GameObject* root = &canvas->gameObject();
    auto* announcement = root->AddComponent<PlayAnnouncement>();
    kyx::Image* screen =
        ui::CreateImage(root, "EpicScreen", {0, 0, 0, 0.55f}, {{1, 0.5f}, {-150, 0}, {300, 470}});
    screen->raycastTarget = false;
    announcement->epicScreen = &screen->gameObject();
    auto* designer = FactionCardDesignerCanvas::Create<EpicScreenDesigner>(
        announcement->epicScreen, "CardImage", {{0.5f, 0.5f}, {0, -8}, {260, 364}});
    designer->mouseOverHighLight = false;
    designer->cardImage = &designer->gameObject();
    designer->cardName = ui::CreateText(announcement->epicScreen, "CardName", "", 22,
                                        {{0.5f, 0}, {0, 10}, {280, 30}, {0.5f, 0}});
    designer->cardName->alignment = kyx::TextAnchor::UpperCenter;
    designer->frameSp->raycastTarget = false;
    announcement->designer = designer;
    announcement->epicScreen->SetActive(false);
    return announcement;
}

void PlayAnnouncement::Show(FactionCard& card) {
    shownScreen = ScreenFor(card);
    // The screen of the rarity: common dark, epic violet, legendary gold.
    const kyx::Color tint = card.rarity == Rarities::epic        ? kyx::Color{0.35f, 0.15f, 0.5f, 0.7f}
                            : card.rarity == Rarities::legendary ? kyx::Color{0.55f, 0.42f, 0.1f, 0.7f}
                                                                 : kyx::Color{0, 0, 0, 0.55f};
    if (auto* screen = epicScreen->GetComponent<kyx::Image>()) screen->color = tint;
    epicScreen->SetActive(true);
    designer->AssignCard(card);
}

void PlayAnnouncement::Hide() {
    epicScreen->SetActive(false);
    shownScreen.clear();
}

bool PlayAnnouncement::Shown() const {
    return epicScreen->activeSelf();
}
