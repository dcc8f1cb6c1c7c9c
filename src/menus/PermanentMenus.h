#pragma once
// The app-wide canvas of the options menu, kept across scenes: a light blocker over the screen (a
// press on it closes the menu) and a panel of quick switches (music, sound effects, the two kinds
// of card tooltips), each a row whose press flips it and whose slider shows it, with the way on to
// the settings screen.
namespace kyx {

class PermanentMenuCanvas;

// Builds the canvas and its options menu once; later calls give the first canvas.
PermanentMenuCanvas* CreatePermanentMenuCanvas();

}  // namespace kyx
