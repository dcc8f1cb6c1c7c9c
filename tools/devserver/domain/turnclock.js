'use strict';
// The server's turn clock of one room: a round timer for the player on turn, then that player's
// time bank; a bank that runs out is announced to both players. The clock functions are given,
// so tests run it on a clock of their own.

const ROUND_SECONDS = 120;
const BANK_SECONDS = 60;

class TurnClock {
  // players: the two names, host first; emit(event, ...args) reaches both.
  constructor(players, emit, clock = { setTimeout, clearTimeout, now: Date.now }, seconds = {}) {
    this.players = players;
    this.emit = emit;
    this.clock = clock;
    this.roundSeconds = seconds.round ?? ROUND_SECONDS;
    this.banks = new Map(players.map((p) => [p, seconds.bank ?? BANK_SECONDS]));
    this.state = 'idle';  // idle, round, bank
    this.turn = undefined;  // whose round timer or bank counts
    this.left = 0;  // seconds left on what counts, as of since
    this.since = 0;
    this.handle = undefined;
    this.bankOutOf = undefined;  // the player whose bank ran out
  }

  elapsed() {
    return (this.clock.now() - this.since) / 1000;
  }

  stop() {
    if (this.handle !== undefined) this.clock.clearTimeout(this.handle);
    this.handle = undefined;
  }

  run(state, player, seconds, done) {
    this.stop();
    this.state = state;
    this.turn = player;
    this.left = seconds;
    this.since = this.clock.now();
    this.handle = this.clock.setTimeout(done, Math.max(0, seconds) * 1000);
  }

  // The player on turn starts its round timer.
  start(player) {
    if (this.bankOutOf) return;
    this.run('round', player, this.roundSeconds, () => this.timeOut());
    this.emit('timeStart');
  }

  timeOut() {
    this.emit('timeOut');
    this.startBank(this.turn);
  }

  startBank(player) {
    if (this.bankOutOf) return;
    this.run('bank', player, this.banks.get(player), () => this.bankOut(player));
  }

  // The bank of the player who is not on turn (a decision during the other's turn).
  forceBank(player) {
    const other = this.players.find((p) => p !== player);
    this.startBank(other);
  }

  bankOut(player) {
    this.stop();
    this.banks.set(player, 0);
    this.state = 'idle';
    this.bankOutOf = player;
    this.emit('timeBankOut', player);
  }

  // Pauses what counts and reports what is left: the round's seconds, or both banks, host first.
  pause() {
    if (this.state === 'idle') return;
    const left = Math.max(0, Math.ceil(this.left - this.elapsed()));
    const state = this.state;
    this.stop();
    this.state = 'paused';
    this.pausedState = state;
    this.left = left;
    if (state === 'round') {
      this.emit('remainingTime', left);
    } else {
      this.banks.set(this.turn, left);
      this.emit('remainingBankTime', this.banks.get(this.players[0]), this.banks.get(this.players[1]));
    }
  }

  resume() {
    if (this.state !== 'paused') return;
    if (this.pausedState === 'round') this.run('round', this.turn, this.left, () => this.timeOut());
    else this.startBank(this.turn);
  }

  close() {
    this.stop();
  }
}

module.exports = { TurnClock, ROUND_SECONDS, BANK_SECONDS };
