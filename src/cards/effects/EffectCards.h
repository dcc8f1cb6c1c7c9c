#pragma once
// The one entry point of src/cards/effects: registers every lasting-effect, round-effect,
// interruption and trap class under its catalogue class name. Called beside RegisterFactionCards.
void RegisterEffectCards();
