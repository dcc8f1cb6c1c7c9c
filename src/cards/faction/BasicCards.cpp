/*
 * Implements cards that are driven by JSON settings, plus one card played by the computer.
 * ApplySettings turns the text into members, StartTick prepares the play, and Step or NextStep
 * queues drags and draws that the base class ticks one after another. A card whose text is not a
 * JSON object goes on with an empty object, so its missing entries fall back to defaults. The
 * computer's card bypasses those steps and runs its own countdown in CustomAIUpdate.
 */
#include "src/cards/faction/BasicCards.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/cards/faction/EmptyFactionCard.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"

using json = nlohmann::json;

namespace {

// The settings object, or an empty one (logged) when the text is not an object.
json Settings(const std::string& cardID, const std::string& text) {
    std::string refused;
    json settings = kyx::ParseOutsideJson(text, refused);
    if (settings.is_object()) return settings;
    // The parser gave no reason, so the text was valid JSON of another kind, such as an array or a
    // number.
    if (refused.empty()) refused = "not an object";
    kyx::Debug::LogError("Card " + cardID + ": settings refused (" + refused + "); defaults kept");
    return json::object();
}

// Anything but a known colour name, a missing entry's null included, is logged and yields the
// fallback.
CardColors ColourSetting(const std::string& cardID, const json& value, CardColors fallback) {
    if (value.is_string())
        if (auto color = CardColorFromName(value.get<std::string>())) return *color;
    kyx::Debug::LogError("Card " + cardID + ": unknown colour " + value.dump() + " in its settings");
    return fallback;
}

}  // namespace

// ---- MoveCards

void MoveCards::ApplySettings(const std::string& text) {
    json settings = Settings(cardID, text);
    // Settings replace the list instead of adding to it, so applying them twice does not double
    // the movements.
    cardMovements.clear();
    const json& list = settings.contains("cardMovements") ? settings["cardMovements"] : json::array();
    for (const json& entry : list.is_array() ? list : json::array()) {
        if (!entry.is_object()) continue;
        CardMovement m;
        m.movementColor = ColourSetting(cardID, entry.value("movementColor", json()), m.movementColor);
        m.ambivalent = entry.value("ambivalent", false);
        m.indivisible = entry.value("indivisible", false);
        m.movementSize = entry.value("movementSize", 1);
        m.assymmetrical = entry.value("assymmetrical", false);
        if (entry.contains("possiblePositions") && entry["possiblePositions"].is_array())
            for (const json& row : entry["possiblePositions"])
                if (row.is_number_integer()) m.possiblePositions.push_back(row.get<int>());
        cardMovements.push_back(std::move(m));
    }
}

void MoveCards::StartTick() {
    // The play consumes a copy, so cardMovements stays whole. stepCounter has to match the copy's
    // size: Step takes the front entry without checking for an empty list, so it must not run more
    // often than there are entries.
    cardMovementsRemaining = cardMovements;
    stepCounter = static_cast<int>(cardMovementsRemaining.size());
}

bool MoveCards::Step(int) {
    CardMovement m = cardMovementsRemaining.front();
    cardMovementsRemaining.erase(cardMovementsRemaining.begin());
    auto candidates = Candidates(CardFilter().InnerRows().Movable().Colour(m.movementColor));
    // Offered even when empty: the drag then ends by itself.
    if (m.assymmetrical)
        DragToRows(std::move(candidates), m.possiblePositions, false);
    else
        DragByRows(std::move(candidates), m.movementSize, m.ambivalent, m.indivisible, false);
    return true;
}

// ---- MoveCommCard

void MoveCommCard::ApplySettings(const std::string& text) {
    json settings = Settings(cardID, text);
    const json draws = settings.value("commDraws", json(0));
    // Anything but an integer counts as 0, and a negative number is raised to 0: -2 gives no
    // draws.
    commDraws = draws.is_number_integer() ? std::max(0, draws.get<int>()) : 0;
}

void MoveCommCard::StartTick() {
    stepCounter = totalMovements;  // the movements left
    alreadyMovedCards.clear();
}

bool MoveCommCard::Step(int) {
    CardFilter movable = CardFilter().InnerRows().Movable();
    for (CommunityCard* moved : alreadyMovedCards) movable.Except(moved);
    DragByRows(Candidates(movable), 1, ambivalentMovements, false, false);
    return true;
}

void MoveCommCard::NextStep() {
    // While movements are left the base class makes the steps. After that, the first call queues
    // the draws and the next one, on an empty list again, finishes; with commDraws at 0 nothing is
    // queued between the two.
    if (stepCounter > 0) return CardScript::NextStep();
    if (addedDrawActions) return Finish();
    CardHooks::Get().SetSelectingCardBackground(false);
    addedDrawActions = true;
    for (int i = 0; i < commDraws; ++i) {
        Append(std::make_shared<CommDrawRequestAction>(3, "null"));
        // Each draw adds its own 75 ticks: two draws start the timer at 150, with marks at 75 and
        // 0.
        drawTimer += 75;
    }
}

void MoveCommCard::AfterHeadTick() {
    if (drawTimer > 0) drawTimer -= 1;
    // The draws are paced: a draw request still heading the list at each mark stops waiting.
    if (drawTimer % 75 == 0 && !actions.empty() && actions.front()->TypeName() == "CommDrawRequestAction")
        actions.erase(actions.begin());
}

// ---- MoveToAllies

void MoveToAllies::ApplySettings(const std::string& text) {
    json settings = Settings(cardID, text);
    if (settings.contains("color")) color = ColourSetting(cardID, settings["color"], color);
}

void MoveToAllies::StartTick() {
    // The one drag of the play is queued here; NextStep, called once the list is empty, just
    // finishes.
    DragToRows(Candidates(CardFilter().InnerRows().Movable().Colour(color)), {0}, false);
}

// ---- FactionalMayhem

void FactionalMayhem::CustomAIUpdate() {
    // Alternates between starting a draw and waiting for it. Starting takes one tick and the
    // countdown 75, so a draw spans 76 ticks and five draws 380.
    if (drawing_) {
        ActionPtr head = actions.empty() ? nullptr : actions.front();
        auto* draw = dynamic_cast<CommDrawAction*>(head.get());
        // The flag makes this happen once per draw, on the first tick that finds the drawn card;
        // without it the card would be moved again on every remaining tick.
        if (draw && draw->cardDraw && !alreadySelectedCard) {
            if (draw->cardDraw->properties.factionDraws > 0 && CardManager::instance)
                CardManager::instance->MoveCard(draw->cardDraw, 5);
            alreadySelectedCard = true;
        }
        // The 75 ticks run whether or not the draw is still on the list, so a draw that ended
        // early cannot hold the card.
        if (--counter <= 0) {
            if (draw) RemoveFromActionList(actions, draw);
            drawing_ = alreadySelectedCard = false;
            // Leaves at once after the last draw; if other actions are still queued, the code at
            // the bottom works them off and leaves afterwards.
            if (cardsToDraw == 0 && actions.empty()) LeaveComputerPlay();
            return;
        }
        if (head) head->CustomUpdate();
        return;
    }
    if (cardsToDraw > 0) {
        drawing_ = true;
        DrawForComputer(3);
        --cardsToDraw;
        counter = 75;
        return;
    }
    if (actions.empty()) return LeaveComputerPlay();
    ActionPtr head = actions.front();
    head->CustomUpdate();
}

void RegisterBasicCards() {
    FactionCardScripts::Register<EmptyFactionCard>("EmptyFactionCard");
    FactionCardScripts::Register<KyxConvert>("KyxConvert");
    FactionCardScripts::Register<UselessAICard>("UselessAICard");
    FactionCardScripts::Register<FactionalMayhem>("FactionalMayhem");
    FactionCardScripts::Register<MoveCards>("MoveCards");
    FactionCardScripts::Register<MoveCommCard>("MoveCommCard");
    FactionCardScripts::Register<MoveToAllies>("MoveToAllies");
}
