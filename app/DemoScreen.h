#pragma once
// The first screen: the sign-in form built from the engine's widgets, over a few cards drawn in
// the world. The account flows replace its placeholder actions.
namespace kyx {
class Scene;
void BuildDemoScreen(Scene& scene);
}  // namespace kyx
