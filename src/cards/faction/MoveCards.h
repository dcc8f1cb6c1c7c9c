#pragma once
// The cards whose whole effect is to move community cards between rows.

void RegisterMoveFamilyCards();
