'use strict';
// The skins a player's cards show the other player: only those the account has equipped
// (domain/store.js). A forged one is dropped from the list and logged; the request itself goes on,
// so the deck stays playable.
const { quote } = require('../logline');
const { text } = require('../input');

// A list longer than this names far more skins than there are community cards.
const MAX_SKINS_TEXT = 2000;

function relayedSkins(context, account, event, value) {
  const list = text(value);
  if (list.length > MAX_SKINS_TEXT) {
    context.log(`dropped the skins of ${account.username} from ${quote(event)}: more than ${MAX_SKINS_TEXT} characters`);
    return '';
  }
  const { skins, dropped } = context.store.equippedOnly(account.id, list);
  if (dropped.length > 0) {
    context.log(`dropped skins ${quote(dropped.join('/'))} of ${account.username} from ${quote(event)}: not equipped`);
  }
  return skins;
}

module.exports = { relayedSkins, MAX_SKINS_TEXT };
