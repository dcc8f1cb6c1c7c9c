#pragma once
// The host's start of the shared colour sequence: a start index and a direction, sent to both
// clients without waiting for the echo. Nothing on the guest.
void StartColorSequence();
