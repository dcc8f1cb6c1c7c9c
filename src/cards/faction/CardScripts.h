#pragma once
// Registers every card family's script classes under their catalogue class names. Called once by
// whoever sets up a match client (the app, a test), beside the action factories.
void RegisterCardScripts();
