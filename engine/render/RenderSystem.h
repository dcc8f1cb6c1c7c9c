#pragma once
// The render system joins the engine loop: each frame it draws the world renderers through the
// main camera, then the screen layers (UI canvases). Three modes: a window (hardware renderer where
// a graphics device is, software otherwise), an offscreen software surface for screenshots, and a null mode
// that draws nothing but keeps a screen size for layout and picking.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace kyx {

class Camera;
class Renderer;
class ScreenLayer;

enum class RenderMode { Null, Offscreen, Window };

struct Resolution {
    int width = 0, height = 0, refreshRate = 60;
    bool operator==(const Resolution&) const = default;
};

struct RenderSettings {
    RenderMode mode = RenderMode::Null;
    int width = 1280, height = 720;
    bool fullScreen = false;
    std::string title = "kyx";
    // Where a desktop's graphics devices appear (Linux); see HasGraphicsDevice.
    std::string graphicsDevices = "/dev/dri";
};

// Whether OpenGL here would run on a graphics device. Without one (a server, a virtual display)
// OpenGL is a CPU rasterizer that holds some 85 MB and twice the CPU time of the software
// renderer for the same frame, so a window draws with the software renderer instead. Only a
// Linux desktop is asked; elsewhere a device is assumed.
bool HasGraphicsDevice(const std::string& deviceFolder);

class RenderSystem : public EngineSystem {
  public:
    RenderSystem() = default;
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Opens the display for the mode and becomes the current render system. A window that cannot
    // open falls back to the offscreen mode with a logged error; false only when nothing works.
    bool Open(const RenderSettings& settings);
    void Close();
    static RenderSystem* Current();

    void Render() override;

    RenderMode mode() const { return mode_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool fullScreen() const { return fullScreen_; }
    const std::string& rendererName() const { return rendererName_; }
    int lastDrawCalls() const { return lastDrawCalls_; }
    // On a software surface, what lies wholly under a later opaque fill of a screen layer is not
    // drawn (the same pixels result); off draws everything.
    bool leaveOutCovered = true;
    // The camera of the frame being drawn (null outside Render): saves a scene walk per lookup.
    Camera* renderingCamera() const { return renderingCamera_; }
    SDL_Window* window() const { return window_; }

    // Window mode and size; in the offscreen and null modes the frame is resized instead.
    void SetResolution(int width, int height, bool fullScreen, int refreshRate = 0);
    void SetFullScreen(bool on) { SetResolution(width_, height_, on); }
    void ToggleFullScreen() { SetFullScreen(!fullScreen_); }
    std::vector<Resolution> AvailableResolutions() const;
    Resolution currentResolution() const { return {width_, height_, refreshRate_}; }

    // The last rendered frame (offscreen and window modes).
    Color ReadPixel(int x, int y) const;
    bool SaveScreenshot(const std::string& pngPath) const;
    // The last frame as a picture (null in the null mode).
    std::shared_ptr<class Texture> ReadScreenPixels() const;

    // What the frame draws, in the tree's order: a world renderer or a screen layer.
    struct Drawable {
        Renderer* renderer;
        ScreenLayer* layer;
    };

  private:
    struct WorldItem {
        Renderer* renderer;
        ScreenLayer* layer;  // a layer placed in the world
        int sortingLayer, sortingOrder;
        float z;
        size_t order;
    };
    struct ScreenItem {
        ScreenLayer* layer;
        size_t order;
    };
    SDL_Surface* CaptureFrame() const;  // caller frees
    void SyncOutputSize();

    RenderMode mode_ = RenderMode::Null;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    std::shared_ptr<int> lifetime_;  // textures made on renderer_ watch this token
    int width_ = 1280, height_ = 720, refreshRate_ = 60;
    bool fullScreen_ = false;
    bool videoInitialized_ = false;
    bool software_ = false;
    std::string rendererName_ = "null";
    int lastDrawCalls_ = 0;
    Camera* renderingCamera_ = nullptr;
    // The active renderers and layers, gathered again when the tree changes.
    std::vector<Drawable> drawables_;
    uint64_t drawablesRevision_ = ~uint64_t{0};
    std::vector<WorldItem> world_;
    std::vector<ScreenItem> screen_;
};

// Screen size of the current render system (1280x720 when none is open).
namespace Screen {
int width();
int height();
}  // namespace Screen

}  // namespace kyx
