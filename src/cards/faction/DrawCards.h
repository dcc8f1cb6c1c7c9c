#pragma once
// The cards that draw community cards into rows and then move the cards that match them.

void RegisterDrawCards();
