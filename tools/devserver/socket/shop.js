'use strict';
// The shop's live side: "buy item" at the server's price, accepted with the account's credits, DNA
// and packs after it, and the choice of an opened pack, which the server settles itself
// (domain/store.js) and only when the pack could have given it.
const { quote } = require('../logline');
const { text } = require('../input');

const MAX_CLAIM = 1e6;

function register(socket, context) {
  const { store, log } = context;
  const account = socket.data.account;
  const name = account.username;

  socket.on('buy item', (data) => {
    const code = text(data?.code);
    const type = text(data?.type);
    const outcome = store.buy(account.id, code, type);
    if (outcome.refused) {
      log(`refused "buy item" ${quote(data?.code)} for ${quote(data?.type)} from ${name}: ${outcome.refused}`);
      return;
    }
    socket.emit('buy accepted', store.balanceOf(account.id));
  });

  // The client sends its DNA count of the kept owned cards first, then the new cards it unlocks.
  socket.on('duplicated card', (amount) => {
    socket.data.duplicateClaim = Number.isSafeInteger(amount) && amount >= 0 && amount <= MAX_CLAIM ? amount : undefined;
  });

  socket.on('unlock cards', (list) => {
    const outcome = store.settlePack(account.id, text(list), socket.data.duplicateClaim);
    socket.data.duplicateClaim = undefined;
    if (outcome.refused) {
      log(`refused "unlock cards" ${quote(text(list))} from ${name}: ${outcome.refused}`);
      return;
    }
    log(`pack of ${name} settled: ${outcome.unlocked.length} new cards, ${outcome.dna} DNA${outcome.skin ? `, skin ${outcome.skin}` : ''}`);
  });
}

module.exports = { register };
