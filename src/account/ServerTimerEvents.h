#pragma once
// The server turn clock's events ("timeStart", "timeOut", "remainingTime", "remainingBankTime",
// "timeBankOut") go to the match scene's TimerManager when it has one, and are ignored otherwise;
// the manager's requests go out through the link.

namespace kyx {

class NetworkManager;

namespace ServerTimerEvents {
void Install(NetworkManager& link);
}

}  // namespace kyx
