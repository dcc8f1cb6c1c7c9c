/*
 * Turns typed move arguments into slash-separated strings. Each function starts a Writer with the
 * sender and the wire type, which become fields 0 and 1, appends its arguments in a fixed order
 * and returns the text. The functions share no state and check nothing they are given. The order
 * of the Add calls is the format: the factories in RoundEffectActions.cpp, for example, read
 * fields by position, so swapping two calls means changing the factory and the field numbers in
 * the type's record as well.
 */
#include "src/actions/MoveEncoders.h"

namespace MoveWire {

namespace {
// Gives the number behind an enum for AddNumber. EffectMode, KillMode, CardColors, LocalTimerOrder
// and Rarities have no Add overload that writes a word, so their numeric values are part of the
// wire format, and renumbering an enumerator changes what a receiver reads.
int N(auto e) {
    return static_cast<int>(e);
}
}  // namespace

using W = Writer;
using T = WireType;

std::string AINewCommMove(S s, S id, int score, int movement, ActionOrigins o) {
    // Add returns a reference to the temporary Writer, so str() picks its const overload and
    // copies the text out before the temporary dies at the end of the statement.
    return W(s, T::AINewCommMove).Add(id).Add(score).Add(movement).Add(o).str();
}
std::string InGameMessage(S s, S text) {
    // The text is written unescaped, so a slash inside it would split into further fields on
    // decoding.
    return W(s, T::InGameMessage).Add(text).str();
}
std::string EndMatch(S s, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::EndMatchAction).Add(o).Add(l).str();
}
std::string StartOvertime(S s, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::StartOvertimeAction).Add(o).Add(l).str();
}
std::string CommDrag(S s, S id, int newRow, int drawPhase) {
    // The row and the draw phase are both plain ints; swapping them still compiles and only shows
    // in the decoded move.
    return W(s, T::CommDrag).Add(id).Add(newRow).Add(drawPhase).str();
}
std::string CommDragConsequence(S s, S id, int oldRow, int newRow, ActionOrigins o, RoundEffectMode l,
                                EffectMode e) {
    // The effect goes last as a number, after the origin and list words.
    return W(s, T::CommDragConsequence).Add(id).Add(oldRow).Add(newRow).Add(o).Add(l).AddNumber(N(e)).str();
}
std::string CommDraw(S s, int row, S id, ActionOrigins o, RoundEffectMode l, int drawPhase, int draws) {
    // The empty field keeps position 6 filled, so drawPhase stays field 7 and draws field 8. Row
    // 3, card c7, phase 1 and 2 draws from Ann with origin gameManager give
    // "Ann/CommDrawAction/3/c7/gameManager/", the list name, then "//1/2".
    return W(s, T::CommDrawAction).Add(row).Add(id).Add(o).Add(l).Add(S{}).Add(drawPhase).Add(draws).str();
}
std::string EndTurn(S s) {
    // Sender and type alone make two fields, the fewest Decode accepts for a move.
    return W(s, T::EndTurnAction).str();
}
std::string FactDraw(S s, ActionOrigins o, S deckOwner, S handOwner) {
    return W(s, T::FactDrawAction).Add(o).Add(deckOwner).Add(handOwner).str();
}
std::string InsertFactionCard(S s, S id, S handOwner) {
    return W(s, T::InsertFactionCardAction).Add(id).Add(handOwner).str();
}
std::string RoundEffectReveal(S s, S id, S owner, ActionOrigins o, RoundEffectMode l) {
    // The origin lands in field 4 and the list name in field 5, the positions the type's record
    // uses to choose the route.
    return W(s, T::RoundEffectRevealAction).Add(id).Add(owner).Add(o).Add(l).str();
}
std::string PlaceLastingEffect(S s, S id, int row, S handOwner, ActionOrigins o) {
    return W(s, T::PlaceLastingEffectAction).Add(id).Add(row).Add(handOwner).Add(o).str();
}
std::string AddRoundEffect(S s, S id, S firstOwner, Face f, S currentOwner) {
    // The face sits between the two owners, so the first owner is field 3, the face field 4 and
    // the current owner field 5.
    return W(s, T::AddRoundEffectAction).Add(id).Add(firstOwner).Add(f).Add(currentOwner).str();
}
std::string CheckForMoveTriggeredLEC(S s, ActionOrigins o) {
    return W(s, T::CheckForMoveTriggeredLEC).Add(o).str();
}
std::string CheckForDrawTriggeredLEC(S s, ActionOrigins o, RoundEffectMode l, S drawnId) {
    return W(s, T::CheckForDrawTriggeredLECAction).Add(o).Add(l).Add(drawnId).str();
}
std::string CardKill(S s, S id, ActionOrigins o, RoundEffectMode l, KillMode m) {
    return W(s, T::CardKillAction).Add(id).Add(o).Add(l).AddNumber(N(m)).str();
}
std::string CommPlaceOnTopDeck(S s, S id, ActionOrigins o) {
    return W(s, T::CommPlaceOnTopDeck).Add(id).Add(o).str();
}
std::string RemoveFactionCard(S s, S id, S owner) {
    return W(s, T::RemoveFactionCard).Add(id).Add(owner).str();
}
std::string CardRevive(S s, S id, int row, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::CardReviveAction).Add(id).Add(row).Add(o).Add(l).str();
}
std::string SwapWithAfterlife(S s, S kill, S revive, ActionOrigins o, int row) {
    // The origin comes before the row here, while CardRevive writes the row first.
    return W(s, T::SwapWithAfterlifeAction).Add(kill).Add(revive).Add(o).Add(row).str();
}
std::string SwapCommCards(S s, S c1, S c2, int r1, int r2, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::SwapCommCardsAction).Add(c1).Add(c2).Add(r1).Add(r2).Add(o).Add(l).str();
}
std::string CommValueChange(S s, S id, int value, S fid, S fowner, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::CommValueChangeAction).Add(id).Add(value).Add(fid).Add(fowner).Add(o).Add(l).str();
}
std::string CommValueAdd(S s, S id, int value, S fid, S fowner, ActionOrigins o) {
    // Unlike CommValueChange, this move ends at the origin and carries no list name.
    return W(s, T::CommValueAddAction).Add(id).Add(value).Add(fid).Add(fowner).Add(o).str();
}
std::string CommProtect(S s, S id, S fid, S fowner, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::CommProtectAction).Add(id).Add(fid).Add(fowner).Add(o).Add(l).str();
}
std::string CommFreeze(S s, S id, S fid, S fowner, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::CommFreezeAction).Add(id).Add(fid).Add(fowner).Add(o).Add(l).str();
}
std::string ChangeColor(S s, S id, S fid, S fowner, ActionOrigins o, CardColors c, RoundEffectMode l) {
    // The color number stands between the origin and the list name, which puts the list in field
    // 7.
    return W(s, T::ChangeColorAction).Add(id).Add(fid).Add(fowner).Add(o).AddNumber(N(c)).Add(l).str();
}
std::string CommDrawToPlateau(S s, ActionOrigins o, bool visSender, bool visReceiver, S id,
                              RoundEffectMode l) {
    // Both flags go through the bool overload and travel as "True" or "False", the two spellings
    // ParseBool accepts.
    return W(s, T::CommDrawToPlateau).Add(o).Add(visSender).Add(visReceiver).Add(id).Add(l).str();
}
std::string RemoveCardFromHand(S s, S id, S handOwner, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::RemoveCardFromHandAction).Add(id).Add(handOwner).Add(o).Add(l).str();
}
std::string CardShuffle(S s, ActionOrigins o, int row, RoundEffectMode l, const Ids& ids) {
    // The ids come last because their number varies: they start at field 5 and run to the end. An
    // empty list adds nothing, so the string then ends with the list name.
    return W(s, T::CardShuffleAction).Add(o).Add(row).Add(l).AddAll(ids).str();
}
std::string EvenDealShuffle(S s, ActionOrigins o, int r1, int r2, const Ids& ids) {
    return W(s, T::EvenDealShuffleAction).Add(o).Add(r1).Add(r2).AddAll(ids).str();
}
std::string RemoveLEC(S s, S owner, S id, ActionOrigins o) {
    // The owner precedes the card id, the reverse of RemoveREC and DestroyREC below.
    return W(s, T::RemoveLECAction).Add(owner).Add(id).Add(o).str();
}
std::string RemoveREC(S s, S id, S owner, RoundEffectMode l, int round) {
    // No origin is written: the record for this type has no origin field and takes its one route,
    // the card's own list for this mode and round.
    return W(s, T::RemoveRECAction).Add(id).Add(owner).Add(l).Add(round).str();
}
std::string DestroyREC(S s, S id, S owner, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::DestroyRECAction).Add(id).Add(owner).Add(o).Add(l).str();
}
std::string AddRECToList(S s, S id, S owner, RoundEffectMode l, ActionOrigins o, int round, bool all) {
    // The list name comes before the origin, so the origin is field 5, as the record states, and
    // not field 4 as in DestroyREC.
    return W(s, T::AddRECToListAction).Add(id).Add(owner).Add(l).Add(o).Add(round).Add(all).str();
}
std::string AddPointsToList(S s, ActionOrigins o, RoundEffectMode l, int points, S fid, S fowner,
                            const Ids& ids) {
    return W(s, T::AddPointsToListAction).Add(o).Add(l).Add(points).Add(fid).Add(fowner).AddAll(ids).str();
}
std::string ChangeValuesToList(S s, ActionOrigins o, RoundEffectMode l, int value, S fid, S fowner,
                               const Ids& ids) {
    return W(s, T::ChangeValuesToListAction).Add(o).Add(l).Add(value).Add(fid).Add(fowner).AddAll(ids).str();
}
std::string DupeCommCard(S s, ActionOrigins o, S id, int row) {
    return W(s, T::DupeCommCardAction).Add(o).Add(id).Add(row).str();
}
std::string SyncRandomColorGenerators(S s, int firstIndex, bool backwards) {
    return W(s, T::SyncRandomColorGenerators).Add(firstIndex).Add(backwards).str();
}
std::string SpawnFactionCard(S s, S id, S owner, ActionOrigins o) {
    return W(s, T::SpawnFactionCardAction).Add(id).Add(owner).Add(o).str();
}
std::string SelectedTurnOrder(S s, S first) {
    return W(s, T::SelectedTurnOrderAction).Add(first).str();
}
std::string SelectEOGOrder(S s, S chooser, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::SelectEOGOrderAction).Add(chooser).Add(o).Add(l).str();
}
std::string SelectedEOGOrder(S s, S first, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::SelectedEOGOrderAction).Add(first).Add(o).Add(l).str();
}
std::string EndMoveDetect(S s, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::EndMoveDetectAction).Add(o).Add(l).str();
}
std::string AddActiveDrawsStatus(S s, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::AddActiveDrawsStatusAction).Add(o).Add(l).str();
}
std::string RFXInterruption(S s, S interrupter, S moment, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::RFXInterruptionAction).Add(interrupter).Add(moment).Add(o).Add(l).str();
}
std::string ActivatedIRFX(S s, S id, S owner, S turn, ActionOrigins o, RoundEffectMode l, S moment) {
    return W(s, T::ActivatedIRFXAction).Add(id).Add(owner).Add(turn).Add(o).Add(l).Add(moment).str();
}
std::string ChangeRoundEffectMode(S s, ActionOrigins o, RoundEffectMode l, RoundEffectMode target) {
    // Two list names follow each other: field 3 is the list the request came from and field 4 the
    // mode to change to, which is the one the factory reads.
    return W(s, T::ChangeRoundEffectModeAction).Add(o).Add(l).Add(target).str();
}
std::string AIMovedCard(S s, S id, int newRow, ActionOrigins o, RoundEffectMode l) {
    return W(s, T::AIMovedCardAction).Add(id).Add(newRow).Add(o).Add(l).str();
}
std::string PhaseStartUI(S s, int phase) {
    return W(s, T::PhaseStartUIAction).Add(phase).str();
}
std::string HideFactionBubble(S s, S id, S owner) {
    return W(s, T::HideFactionBubble).Add(id).Add(owner).str();
}
std::string BeginParticleEffects(S s, S owner, int effect) {
    return W(s, T::BeginParticleEffects).Add(owner).Add(effect).str();
}
std::string EndParticleEffects(S s, S owner, int effect) {
    // The enumerator has a small p. The text that travels comes from the type's record, not from
    // this identifier.
    return W(s, T::EndparticleEffects).Add(owner).Add(effect).str();
}
// Writes six fields with or without a card: the order as a number, the data, the card id and a
// flag saying whether the id is real.
std::string LocalTimerOrderMove(S s, LocalTimerOrder order, S data, S cardId) {
    W w(s, T::LocalTimerOrder);
    w.AddNumber(N(order)).Add(data);
    // A single space fills the id's place when there is no card, and the flag is then False. The S
    // around the literal matters: a bare char pointer converts to bool in preference to
    // string_view, so Add would write "True" instead of the space.
    if (cardId.empty())
        w.Add(S(" ")).Add(false);
    else
        w.Add(cardId).Add(true);
    // The named Writer is finished with, so the rvalue str() moves its buffer out instead of
    // copying it.
    return std::move(w).str();
}
std::string FactCardOnTop(S s, int playerNumber, S name) {
    return W(s, T::FactCardOnTop).Add(playerNumber).Add(name).str();
}
std::string GetNextActionFactionCard(S s, Rarities rarity, RoundEffectMode l) {
    return W(s, T::GetNextActionFactionCardAction).AddNumber(N(rarity)).Add(l).str();
}

}  // namespace MoveWire
