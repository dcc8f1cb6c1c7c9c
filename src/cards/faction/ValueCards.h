#pragma once
// The cards that change the values or colours of community cards or add copies of them to a row.

void RegisterValueCards();
