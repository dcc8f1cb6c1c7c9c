#pragma once
// Installs the makers of the action families (the requests the turn graph, the cards and the
// clocks ask for). Called once by whoever sets up a match client (the app, a test).
void RegisterActionFactories();
