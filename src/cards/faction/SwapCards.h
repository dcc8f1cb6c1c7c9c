#pragma once
// The cards built on exchanging the rows of two community cards.

void RegisterSwapCards();
