'use strict';
// "play": the client announces its player; the answer names the client version the server expects.

function register(socket, { options, log }) {
  socket.on('play', (data) => {
    const account = socket.data.account;
    if (!data || typeof data !== 'object' || data.name !== account.username) {
      log(`refused "play" for another player from ${account.username}`);
      return;
    }
    socket.data.player = data;
    socket.emit('play', account.username, options.clientVersion);
  });
}

module.exports = { register };
