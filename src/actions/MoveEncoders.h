/*
 * Declares free functions that turn the arguments of a move into the string sent to the other
 * client. The sender is the first parameter of them all, and the result is a complete string that
 * needs no further step. Requests call them from BuildWireString with the local player's name, and
 * MoveWire::Decode splits the string again on arrival. Since S is a view, the arguments need to
 * live only until the call returns. Many neighbouring parameters have the same type, so the
 * compiler does not notice swapped ids, owners or rows.
 */
#pragma once
// One writer per move type, so the field order of every string lives in one place. Rows are in
// the sender's numbering; card ids, names and list names are written as they are.

#include <string>
#include <string_view>
#include <vector>

#include "src/actions/MoveWire.h"

namespace MoveWire {

using Ids = std::vector<std::string>;
using S = std::string_view;

// The score and the movement are adjacent ints and travel in this order.
std::string AINewCommMove(S sender, S cardId, int score, int movement, ActionOrigins origin);
std::string InGameMessage(S sender, S text);
std::string EndMatch(S sender, ActionOrigins origin, RoundEffectMode list);
std::string StartOvertime(S sender, ActionOrigins origin, RoundEffectMode list);
// Carries no origin or list name, unlike CommDragConsequence.
std::string CommDrag(S sender, S cardId, int newRow, int drawPhase);
// Both rows travel, the old one before the new one.
std::string CommDragConsequence(S sender, S cardId, int oldRow, int newRow, ActionOrigins origin,
                                RoundEffectMode list, EffectMode effect);
// "{0}/CommDrawAction/{1}/{2}/{3}/{4}//{5}/{6}"
std::string CommDraw(S sender, int row, S cardId, ActionOrigins origin, RoundEffectMode list, int drawPhase,
                     int draws);
// The type alone says everything; there are no arguments.
std::string EndTurn(S sender);
std::string FactDraw(S sender, ActionOrigins origin, S deckOwner, S handOwner);
std::string InsertFactionCard(S sender, S cardId, S handOwner);
std::string RoundEffectReveal(S sender, S cardId, S currentOwner, ActionOrigins origin, RoundEffectMode list);
std::string PlaceLastingEffect(S sender, S cardId, int row, S handOwner, ActionOrigins origin);
// firstOwner is the player under whom the receiver finds the played copy; currentOwner is the one
// on whose side the card is placed. They may differ, so both are sent.
std::string AddRoundEffect(S sender, S cardId, S firstOwner, Face face, S currentOwner);
std::string CheckForMoveTriggeredLEC(S sender, ActionOrigins origin);
std::string CheckForDrawTriggeredLEC(S sender, ActionOrigins origin, RoundEffectMode list, S drawnCardId);
std::string CardKill(S sender, S cardId, ActionOrigins origin, RoundEffectMode list, KillMode mode);
std::string CommPlaceOnTopDeck(S sender, S cardId, ActionOrigins origin);
std::string RemoveFactionCard(S sender, S cardId, S owner);
std::string CardRevive(S sender, S cardId, int row, ActionOrigins origin, RoundEffectMode list);
std::string SwapWithAfterlife(S sender, S cardToKill, S cardToRevive, ActionOrigins origin, int row);
std::string SwapCommCards(S sender, S card1, S card2, int row1, int row2, ActionOrigins origin,
                          RoundEffectMode list);
std::string CommValueChange(S sender, S cardId, int newValue, S fatherId, S fatherOwner, ActionOrigins origin,
                            RoundEffectMode list);
// valueToAdd is a difference, while CommValueChange sends the new value itself.
std::string CommValueAdd(S sender, S cardId, int valueToAdd, S fatherId, S fatherOwner, ActionOrigins origin);
std::string CommProtect(S sender, S cardId, S fatherId, S fatherOwner, ActionOrigins origin,
                        RoundEffectMode list);
std::string CommFreeze(S sender, S cardId, S fatherId, S fatherOwner, ActionOrigins origin,
                       RoundEffectMode list);
std::string ChangeColor(S sender, S cardId, S fatherId, S fatherOwner, ActionOrigins origin, CardColors color,
                        RoundEffectMode list);
// The two flags are given from the sender's side, so a receiver has to read them the other way
// round for itself.
std::string CommDrawToPlateau(S sender, ActionOrigins origin, bool visibleToSender, bool visibleToReceiver,
                              S cardId, RoundEffectMode list);
std::string RemoveCardFromHand(S sender, S cardId, S handOwner, ActionOrigins origin, RoundEffectMode list);
// The order of the ids is kept on the wire.
std::string CardShuffle(S sender, ActionOrigins origin, int row, RoundEffectMode list, const Ids& ids);
std::string EvenDealShuffle(S sender, ActionOrigins origin, int row1, int row2, const Ids& ids);
std::string RemoveLEC(S sender, S owner, S cardId, ActionOrigins origin);
// owner is the card's owner, not its current owner as in DestroyREC; the receiver looks the
// standing copy up by it. The request clamps the round to 1 to 8 before it gets here.
std::string RemoveREC(S sender, S cardId, S owner, RoundEffectMode list, int round);
std::string DestroyREC(S sender, S cardId, S currentOwner, ActionOrigins origin, RoundEffectMode list);
// round is the first round to book. With allFollowingRounds the receiver also books the later
// ones, up to its last bookable round.
std::string AddRECToList(S sender, S cardId, S owner, RoundEffectMode list, ActionOrigins origin, int round,
                         bool allFollowingRounds);
std::string AddPointsToList(S sender, ActionOrigins origin, RoundEffectMode list, int points, S fatherId,
                            S fatherOwner, const Ids& ids);
std::string ChangeValuesToList(S sender, ActionOrigins origin, RoundEffectMode list, int newValue, S fatherId,
                               S fatherOwner, const Ids& ids);
std::string DupeCommCard(S sender, ActionOrigins origin, S cardId, int row);
std::string SyncRandomColorGenerators(S sender, int firstIndex, bool backwards);
std::string SpawnFactionCard(S sender, S cardId, S owner, ActionOrigins origin);
std::string SelectedTurnOrder(S sender, S firstPlayer);
std::string SelectEOGOrder(S sender, S chooser, ActionOrigins origin, RoundEffectMode list);
std::string SelectedEOGOrder(S sender, S firstPlayer, ActionOrigins origin, RoundEffectMode list);
std::string EndMoveDetect(S sender, ActionOrigins origin, RoundEffectMode list);
std::string AddActiveDrawsStatus(S sender, ActionOrigins origin, RoundEffectMode list);
std::string RFXInterruption(S sender, S interrupter, S moment, ActionOrigins origin, RoundEffectMode list);
std::string ActivatedIRFX(S sender, S cardId, S owner, S turn, ActionOrigins origin, RoundEffectMode list,
                          S moment);
// list says where the request came from; target is the mode the receiver changes to.
std::string ChangeRoundEffectMode(S sender, ActionOrigins origin, RoundEffectMode list,
                                  RoundEffectMode target);
std::string AIMovedCard(S sender, S cardId, int newRow, ActionOrigins origin, RoundEffectMode list);
std::string PhaseStartUI(S sender, int phase);
std::string HideFactionBubble(S sender, S cardId, S owner);
std::string BeginParticleEffects(S sender, S owner, int effect);
std::string EndParticleEffects(S sender, S owner, int effect);
// "{0}/LocalTimerOrder/{1}/{2}/{3}/{4}", or with no card "{0}/LocalTimerOrder/{1}/{2}/ /{3}"
std::string LocalTimerOrderMove(S sender, LocalTimerOrder order, S data, S cardId);
std::string FactCardOnTop(S sender, int playerNumber, S factionCardName);
// list serves twice on arrival: it names the list the action is queued on and the one the
// resulting draw is added to.
std::string GetNextActionFactionCard(S sender, Rarities rarity, RoundEffectMode list);

}  // namespace MoveWire
