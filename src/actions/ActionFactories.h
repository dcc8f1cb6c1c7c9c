#pragma once
// Registers the action constructor of every move type whose action family exists, so the
// dispatcher builds them. Called once by whoever sets up a match client (the app, a test).
void RegisterActionFactories();
