/*
 * Shows the texts of the card the board has enlarged, using its own scale to decide when they may
 * change. Each frame Update asks Active whether the window already holds that card and moves scale
 * and opacity towards open or shut. Once the window is nearly flat, ChangeCardShowing takes
 * whatever card is enlarged at that moment. A change of card thus passes through a collapse, and
 * the texts are swapped while there is next to nothing to see.
 */
#include "src/presentation/viewers/CardInfoWindow.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/actions/BoardActionSupport.h"
#include "src/actions/SelectionActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/match/MatchLesson.h"
#include "src/services/localization/LocalizationManager.h"

namespace ui = kyx::UIFactory;

namespace {

constexpr float kWidth = 300, kHeight = 420;

// The catalogue id of a community card by its name (the lessons' cards carry lesson skins).
std::string CommunityIdOfName(const std::string& name) {
    MatchHub* hub = MatchHub::Get();
    if (!hub) return {};
    // The first entry with the name wins. An empty id stands both for no hub and for a name the
    // catalogue lacks.
    for (const CommunityCardValues& entry : hub->CommunityCards())
        if (entry.cardName == name) return entry.cardID;
    return {};
}

}  // namespace

CardInfoWindow* CardInfoWindow::Create(kyx::Canvas& canvas) {
    kyx::RectTransform* rect = ui::CreateRect(&canvas.gameObject(), "CardInfoWindow",
                                              {{1, 0.5f}, {-20, 0}, {kWidth, kHeight}, {1, 0.5f}});
    kyx::GameObject* root = &rect->gameObject();
    ui::CreateImage(root, "Back", {0.06f, 0.07f, 0.1f, 0.94f}, {{0.5f, 0.5f}, {}, {kWidth, kHeight}})
        ->raycastTarget = false;
    // y is the distance down from the parent's top edge, hence the changed sign below. The
    // subtitle and rule texts pass 0 because their parents are already in position, and hiding the
    // parent hides the text with it.
    auto text = [&](kyx::GameObject* parent, const char* name, float size, float y, float height,
                    kyx::Color color) {
        kyx::Text* t = ui::CreateText(parent, name, "", size,
                                      {{0.5f, 1}, {0, -y}, {kWidth - 30, height}, {0.5f, 1}}, color);
        t->alignment = kyx::TextAnchor::UpperCenter;
        return t;
    };
    auto* window = root->AddComponent<CardInfoWindow>();
    window->titleText = text(root, "Title", 22, 14, 30, kyx::Color::White());
    window->subtitleLine =
        &ui::CreateRect(root, "SubtitleLine", {{0.5f, 1}, {0, -46}, {kWidth, 24}, {0.5f, 1}})->gameObject();
    window->subtitleText = text(window->subtitleLine, "Subtitle", 14, 0, 24, {0.75f, 0.75f, 0.8f, 1});
    window->ruleDetail = &ui::CreateImage(root, "RuleDetail", {1, 1, 1, 0.15f},
                                          {{0.5f, 1}, {0, -76}, {kWidth - 40, 2}, {0.5f, 1}})
                              ->gameObject();
    window->rulePanel =
        &ui::CreateRect(root, "Rule", {{0.5f, 1}, {0, -86}, {kWidth, 170}, {0.5f, 1}})->gameObject();
    window->ruleText = text(window->rulePanel, "RuleText", 17, 0, 170, kyx::Color::White());
    window->flavorText = text(root, "Flavor", 15, 270, 140, {0.8f, 0.75f, 0.6f, 1});
    window->flavorText->fontStyle = kyx::FontStyle::Italic;
    window->canvasGroup = root->AddComponent<kyx::CanvasGroup>();
    // Opacity and scale alone hide the window. Its object stays active, since Update has to keep
    // running to notice the next enlarged card.
    window->canvasGroup->alpha = 0;
    window->canvasGroup->blocksRaycasts = false;
    return window;
}

Card* CardInfoWindow::CardToShow() {
    return CardManager::instance ? CardManager::instance->CardShowing() : nullptr;
}

// More than a query: during an action that affects community cards it also tells the board to stop
// showing the card. Update calls it each frame, so that request is repeated for as long as such a
// card is enlarged.
bool CardInfoWindow::Active() {
    Card* toShow = CardToShow();
    if (!toShow) return false;
    if (dynamic_cast<CommunityCard*>(toShow)) {
        KyXAction* current = GameManager::instance ? GameManager::instance->GetCurrentAction() : nullptr;
        if (dynamic_cast<CommSelectAction*>(current)) return false;
        if (dynamic_cast<AffectCommunityCardAction*>(current)) {
            // The instance needs no test here, because the card being examined was obtained from
            // it.
            CardManager::instance->StopShowingCard();
            return false;
        }
    }
    // False from the moment another card is enlarged until the window has collapsed and taken that
    // card over, which is what starts the collapse.
    return cardShowing && cardShowing == toShow;
}

void CardInfoWindow::Start() {
    // minSize is flat in height only, so the window unfolds vertically at its full width.
    transform().localScale = minSize;
}

void CardInfoWindow::Update() {
    const bool active = Active();
    // At speed 5 and 60 frames a second the step is about 0.083, so a fully open window needs
    // about 27 frames to collapse below 0.1. The clamp stops a long frame from overshooting.
    const float step = std::clamp(static_cast<float>(kyx::Time::deltaTime()) * animationSpeed, 0.f, 1.f);
    kyx::Vector3& scale = transform().localScale;
    const kyx::Vector3 target = active ? kyx::Vector3{1, 1, 1} : minSize;
    scale = scale + (target - scale) * step;
    canvasGroup->alpha += ((active ? 1.f : 0.f) - canvasGroup->alpha) * step;
    // Runs in each frame that ends below the threshold, also while growing: from 0 the first step
    // reaches about 0.083, so the same card is laid out again. Laying out must therefore be
    // harmless to repeat.
    if ((minSize - scale).Length() < 0.1f) ChangeCardShowing();
}

void CardInfoWindow::ChangeCardShowing() {
    cardShowing = CardToShow();
    if (!cardShowing) return;
    if (auto* faction = dynamic_cast<FactionCard*>(cardShowing))
        DesignInfoWindow(*faction);
    else if (auto* community = dynamic_cast<CommunityCard*>(cardShowing))
        DesignInfoWindow(*community);
}

// The window is reused for both kinds of card, so each overload sets all three faction parts on or
// off and relies on nothing the card before left behind. Without a localization manager the rule
// falls back to the card's own text and the flavour text is empty.
void CardInfoWindow::DesignInfoWindow(FactionCard& card) {
    const kyx::LocalizationManager* texts = kyx::LocalizationManager::instance;
    titleText->SetPlainText(card.cardName);
    subtitleLine->SetActive(true);
    subtitleText->SetPlainText(card.Subtitle());
    ruleDetail->SetActive(true);
    rulePanel->SetActive(true);
    ruleText->SetText(texts ? texts->GetFactionCardRule(card.cardID) : card.rule);
    // The empty placeholder card has no catalogue texts.
    flavorText->SetPlainText(texts && !card.cardID.empty() ? texts->GetFactionCardLore(card.cardID) : "");
}

void CardInfoWindow::DesignInfoWindow(CommunityCard& card) {
    const kyx::LocalizationManager* texts = kyx::LocalizationManager::instance;
    titleText->SetPlainText(card.properties.cardName);
    subtitleLine->SetActive(false);
    ruleDetail->SetActive(false);
    rulePanel->SetActive(false);
    // Stays empty without a localization manager, which clears the flavour text of the card
    // before. While a lesson plays, the card's name and the lookup by name go along with its skin.
    std::string lore;
    if (texts)
        lore = MatchLesson::Get().Playing()
                   ? texts->GetCommunityCardLore(card.activeSkin, card.properties.cardName, true,
                                                 CommunityIdOfName)
                   : texts->GetCommunityCardLore(card.activeSkin);
    flavorText->SetPlainText(lore);
}
