#pragma once
// The window (or offscreen surface), input and audio systems of a run, joined to the engine's loop.
#include <memory>
#include <string>

namespace kyx {

class Engine;
struct AppOptions;

class PresentationSystems {
  public:
    // A window unless headless; headless with a screenshot file draws offscreen, else draws nothing.
    PresentationSystems(Engine& engine, const AppOptions& options);
    ~PresentationSystems();
    PresentationSystems(const PresentationSystems&) = delete;
    PresentationSystems& operator=(const PresentationSystems&) = delete;

    // Writes the last frame to the screenshot file when one was asked; false on failure.
    bool WriteScreenshotIfAsked();

  private:
    struct Parts;
    Engine& engine_;
    std::string screenshot_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace kyx
