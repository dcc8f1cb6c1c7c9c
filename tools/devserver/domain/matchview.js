'use strict';
// The server's own view of one match, learnt from the moves it relays: whose turn it is, how many
// turns have ended, whose time bank counts and since when, and whether the match was played to
// its end. A result is accepted only when this view agrees with it; a move that contradicts it
// (a turn ended by the player not on turn, a bank-out for a bank that does not count) is refused.
const { BANK_SECONDS } = require('./turnclock');

// Eight rounds of two turns.
const TURNS_PER_MATCH = 16;
// The other side of a room against the computer, whose moves the player's client sends.
const MACHINE = 'Machine';

// Timer orders of the clients' match clocks (the wire's third field).
const ORDER = { startTimer: '0', startTimeBank: '3', timeBankOut: '4', stopBubbleTimer: '6' };
// A bank-out's fourth field: which bank ran out, as its sender counts them.
const OWN_BANK = '1';
const OTHER_BANK = '2';

class MatchView {
  // players: the member names; computer: one player's client plays both sides (an "ai" room), its
  // own and the Machine's, whose turns alternate like two players'.
  constructor(players, { computer = false, bankSeconds = BANK_SECONDS } = {}) {
    this.players = players;
    this.computer = computer;
    this.sides = computer ? [players[0], MACHINE] : players;
    this.bankSeconds = bankSeconds;
    this.turnOwner = undefined;  // known once the first player is named or a turn ends
    this.turnEnds = 0;
    this.turnsPerMatch = TURNS_PER_MATCH;  // a lesson's own rounds set fewer (socket/rooms.js)
    this.playedToEnd = false;
    this.banks = new Map(players.map((p) => [p, { leftMs: bankSeconds * 1000, since: undefined }]));
    this.timeLoser = undefined;  // a player whose time ran out by its own word or the server's clock
    this.bankClaim = undefined;  // { loser, dueAt }: the other player's bank said to be out
  }

  otherThan(player) {
    return this.players.find((p) => p !== player);
  }

  otherSideThan(side) {
    return this.sides.find((p) => p !== side);
  }

  startBank(player, now) {
    const bank = this.banks.get(player);
    if (bank && bank.since === undefined) bank.since = now;
  }

  stopBank(player, now) {
    const bank = this.banks.get(player);
    if (!bank || bank.since === undefined) return;
    bank.leftMs = Math.max(0, bank.leftMs - (now - bank.since));
    bank.since = undefined;
  }

  // Learns from a move of sender; answers why the move is refused, or undefined.
  noteMove(wire, sender, now) {
    const [, type, ...fields] = wire.split('/');
    if (type === 'SelectedTurnOrderAction' && this.turnOwner === undefined && this.sides.includes(fields[0])) {
      this.turnOwner = fields[0];
    }
    // The clocks of a match against the computer are off: its timer orders decide nothing.
    if (type === 'LocalTimerOrder') return this.computer ? undefined : this.noteTimerOrder(fields, sender, now);
    if (type === 'EndTurnAction') {
      if (this.turnOwner !== undefined && sender !== this.turnOwner) return 'a turn end from the side whose turn it is not';
      if (!this.computer) for (const p of this.players) this.stopBank(p, now);
      this.turnOwner = this.otherSideThan(sender);
      this.turnEnds += 1;
    }
    if (type === 'EndMatchAction' && fields[0] === 'gameManager' && this.turnEnds >= this.turnsPerMatch) {
      // In a two-player room the player on turn after the last turn end runs the game's end; in a
      // room against the computer the player's client runs it, whoever is on turn.
      if (sender === (this.computer ? this.players[0] : this.turnOwner)) this.playedToEnd = true;
    }
    return undefined;
  }

  noteTimerOrder([order, which], sender, now) {
    if (order === ORDER.startTimer) {
      if (this.turnOwner === undefined) this.turnOwner = sender;
      this.stopBank(sender, now);
    } else if (order === ORDER.startTimeBank) {
      // A player's own word that its round ("False") or its decision's bubble ("True") ran out.
      if (which === 'True' || which === 'False') this.startBank(sender, now);
    } else if (order === ORDER.stopBubbleTimer) {
      this.stopBank(sender, now);
    } else if (order === ORDER.timeBankOut) {
      // Only the player on turn counts a bank down to its end.
      if (sender !== this.turnOwner) return 'a bank-out from the player whose turn it is not';
      if (which === OWN_BANK) this.timeLoser = sender;
      if (which === OTHER_BANK) {
        const loser = this.otherThan(sender);
        const bank = this.banks.get(loser);
        if (!bank || bank.since === undefined) return `a bank-out for ${loser}, whose bank does not count`;
        this.bankClaim = { loser, dueAt: bank.since + bank.leftMs };
      }
    }
    return undefined;
  }

  // When a time result naming loser may be accepted: 'now', the time at which the server's clock
  // sees that bank run out, or undefined when nothing says the loser's time ran out.
  timeResultAt(loser, now) {
    if (this.timeLoser === loser) return 'now';
    if (this.bankClaim?.loser !== loser) return undefined;
    return now >= this.bankClaim.dueAt ? 'now' : this.bankClaim.dueAt;
  }
}

module.exports = { MatchView, TURNS_PER_MATCH, MACHINE };
