#pragma once
// The one entry point of src/cards/faction: registers every family's script classes under their
// catalogue class names. Called once by whoever sets up a match client (the app, a test), beside
// RegisterEffectCards and the action factories.
void RegisterFactionCards();
