#pragma once
// The cards that bring community cards back from the afterlife.

void RegisterReviveCards();
