#include "src/presentation/hud/PhaseIndicator.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/match/GameManager.h"
#include "src/match/TurnControl.h"
#include "src/presentation/faces/FactionCardDesigner.h"

using kyx::Color;
using kyx::GameObject;
namespace ui = kyx::UIFactory;

PhaseIndicator* PhaseIndicator::Create(GameObject* parent) {
    GameObject* root =
        &ui::CreateRect(parent, "PhaseIndicator", {{0.5f, 1}, {0, -52}, {420, 44}, {0.5f, 1}})->gameObject();
    root->SetActive(false);  // the strips are in place before it wakes
    auto build = [&](const char* name) {
        GameObject* strip = &ui::CreateRect(root, name, {{0.5f, 0.5f}, {0, 0}, {420, 44}})->gameObject();
        strip->AddComponent<kyx::CanvasGroup>();
        for (size_t i = 0; i < kPhases; ++i) {
            kyx::Image* icon = ui::CreateImage(strip, "Phase" + std::to_string(i), Color::White(),
                                               {{0, 0.5f}, {20 + 44.f * static_cast<float>(i), 0}, {28, 28}});
            icon->raycastTarget = false;
            icon->gameObject().AddComponent<kyx::CanvasGroup>();
        }
        for (int k = 0; k < 3; ++k) {
            kyx::Image* bubble =
                ui::CreateImage(strip, "DrawBubble" + std::to_string(k), {0.1f, 0.1f, 0.12f, 0.9f},
                                {{0, 0.5f}, {290 + 42.f * static_cast<float>(k), 0}, {30, 30}});
            bubble->raycastTarget = false;
            ui::CreateText(&bubble->gameObject(), "Count", "0", 16, {{0.5f, 0.5f}, {0, 0}, {30, 30}})
                ->alignment = kyx::TextAnchor::MiddleCenter;
            bubble->gameObject().SetActive(false);
        }
    };
    build("SelfStrip");
    build("OppStrip");
    auto* indicator = root->AddComponent<PhaseIndicator>();
    root->SetActive(true);
    return indicator;
}

void PhaseIndicator::Awake() {
    instance = this;
    auto collect = [&](Strip& strip, const char* name) {
        GameObject* object = gameObject().FindChild(name);
        if (!object) return;
        strip.group = object->GetComponent<kyx::CanvasGroup>();
        for (const auto& child : object->children()) {
            if (child->name.rfind("Phase", 0) == 0 && strip.iconTf.size() < kPhases) {
                strip.iconTf.push_back(child.get());
                strip.iconGroup.push_back(child->GetComponent<kyx::CanvasGroup>());
                strip.iconImg.push_back(child->GetComponent<kyx::Image>());
            } else if (child->name.rfind("DrawBubble", 0) == 0) {
                const size_t k = static_cast<size_t>(child->name.back() - '0');
                if (k >= 3) continue;
                strip.drawBubbleObj[k] = child.get();
                strip.drawBubbleTxt[k] = child->GetComponentInChildren<kyx::Text>();
            }
        }
        if (strip.group) strip.group->alpha = 0;
    };
    collect(self, "SelfStrip");
    collect(opp, "OppStrip");
}

void PhaseIndicator::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PhaseIndicator::ColorizeUI(int localFaction, int opponentFaction) {
    selfColor = FactionCardDesigner::FactionColor(static_cast<Factions>(localFaction));
    oppColor = FactionCardDesigner::FactionColor(static_cast<Factions>(opponentFaction));
}

void PhaseIndicator::StartTurn(bool localSide) {
    for (Strip* strip : {&self, &opp}) {
        for (kyx::Tween& t : strip->running) t.Kill();
        strip->running.clear();
    }
    Strip& shown = Side(localSide);
    Strip& hidden = Side(!localSide);
    if (shown.group) shown.running.push_back(kyx::Tweens::Fade(shown.group, 1, animationTime));
    if (hidden.group) hidden.running.push_back(kyx::Tweens::Fade(hidden.group, 0, animationTime));
    isPhaseActive = {true, true, true, true, false, true};
    for (size_t i = 0; i < shown.iconTf.size(); ++i) {
        if (shown.iconGroup[i]) shown.iconGroup[i]->alpha = isPhaseActive[i] ? 1.f : disabledAlpha;
        const float scale = i == 0 ? 1.2f : 1.f;
        shown.iconTf[i]->transform().localScale = {scale, scale, 1};
        if (shown.iconImg[i]) shown.iconImg[i]->color = i == 0 ? highlightColor : SideColor(localSide);
    }
    if (shown.drawBubbleTxt[2]) shown.drawBubbleTxt[2]->SetPlainText("1");
}

void PhaseIndicator::StartPhase(bool localSide, int phase) {
    // Both strips have the same icons: the opponent strip's count bounds both.
    if (phase < 1 || phase >= static_cast<int>(opp.iconTf.size())) {
        kyx::Debug::LogError("TRYING TO START NONEXISTANT PHASE: " + std::to_string(phase));
        return;
    }
    Strip& strip = Side(localSide);
    const auto p = static_cast<size_t>(phase);
    if (strip.iconGroup[p]) strip.iconGroup[p]->alpha = 1;
    strip.running.push_back(kyx::Tweens::Scale(strip.iconTf[p], {1.2f, 1.2f, 1}, animationTime));
    if (strip.iconImg[p]) strip.iconImg[p]->color = highlightColor;
    for (size_t i = 0; i < p; ++i) {
        if (strip.iconImg[i]) strip.iconImg[i]->color = SideColor(localSide);
        if (strip.iconGroup[i] && strip.iconGroup[i]->alpha != disabledAlpha)
            strip.running.push_back(kyx::Tweens::Fade(strip.iconGroup[i], disabledAlpha, animationTime));
        if (strip.iconTf[i]->transform().localScale.x != 1)
            strip.running.push_back(kyx::Tweens::Scale(strip.iconTf[i], {1, 1, 1}, animationTime));
    }
}

void PhaseIndicator::ActivatePhase(bool localSide, int phase) {
    Strip& strip = Side(localSide);
    if (phase < 1 || phase >= static_cast<int>(strip.iconTf.size())) {
        kyx::Debug::LogError("TRYING TO ACTIVATE NONEXISTANT PHASE: " + std::to_string(phase));
        return;
    }
    const auto p = static_cast<size_t>(phase);
    if (isPhaseActive[p]) return;
    isPhaseActive[p] = true;
    if (strip.iconGroup[p]) strip.running.push_back(kyx::Tweens::Fade(strip.iconGroup[p], 1, animationTime));
}

void PhaseIndicator::UpdateBubbles(bool localSide) {
    GameManager* gm = GameManager::instance;
    Strip& strip = Side(localSide);
    if (gm && gm->turnControl) {
        const int draws[3] = {gm->turnControl->draws0, gm->turnControl->draws1, gm->turnControl->draws2};
        for (size_t k = 0; k < 3; ++k)
            if (strip.drawBubbleTxt[k]) strip.drawBubbleTxt[k]->SetPlainText(std::to_string(draws[k]));
        if (draws[1] != 0) ActivatePhase(localSide, 3);
    }
    for (size_t k = 0; k < 3; ++k) {
        if (!strip.drawBubbleObj[k] || !strip.drawBubbleTxt[k]) continue;
        const bool shown = strip.drawBubbleTxt[k]->text != "0";
        if (strip.drawBubbleObj[k]->activeSelf() != shown) strip.drawBubbleObj[k]->SetActive(shown);
    }
}

void PhaseIndicator::Update() {
    GameManager* gm = GameManager::instance;
    UpdateBubbles(gm && gm->turn == 1);
}
