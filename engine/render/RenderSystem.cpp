/*
 * Draws one frame per Render call from the active scene and the persistent scene, and owns the SDL
 * window, renderer and surface it draws with. Open must come first and picks the output, stepping
 * down from window to offscreen to null when SDL refuses. Render keeps a list of drawables while
 * the tree is unchanged, sorts them afresh each frame and hands them a RenderContext. The capture
 * functions read the finished frame back from whichever output is in use.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace kyx {
namespace {
// Set by Open and not owned; a system opened later takes the place of an earlier one.
RenderSystem* g_current = nullptr;

// Walks depth first, an object's own components before its children, and an inactive or destroyed
// object cuts off its whole subtree. The resulting order matters: Render uses it to settle ties in
// sorting.
void Collect(GameObject& o, std::vector<RenderSystem::Drawable>& out) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    for (auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<Renderer*>(c.get()))
            out.push_back({r, nullptr});
        else if (auto* s = dynamic_cast<ScreenLayer*>(c.get()))
            out.push_back({nullptr, s});
    }
    for (auto& child : o.children()) Collect(*child, out);
}
}  // namespace

bool HasGraphicsDevice(const std::string& deviceFolder) {
#if defined(__linux__) && !defined(__ANDROID__)
    // With an error code a missing or unreadable folder gives an empty range instead of an
    // exception, so it counts as having no device.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(deviceFolder, error)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests for a prefix: "renderD128" and "card0" match, "by-path" does
        // not.
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
#else
    (void)deviceFolder;
    return true;
#endif
}

RenderSystem::~RenderSystem() {
    Close();
}

RenderSystem* RenderSystem::Current() {
    return g_current;
}

// The mode blocks follow one another instead of being alternatives, because a failed block changes
// mode_ and so sends control into the next one. Even when this returns false the system stays
// current, in null mode with its size kept.
bool RenderSystem::Open(const RenderSettings& s) {
    Close();
    width_ = s.width;
    height_ = s.height;
    fullScreen_ = s.fullScreen;
    mode_ = s.mode;
    g_current = this;
    // Each opening gets a new token, so whatever watches the token of an earlier opening sees it
    // expire instead of taking the new renderer for its own.
    lifetime_ = std::make_shared<int>(0);
    if (mode_ == RenderMode::Null) {
        rendererName_ = "null";
        return true;
    }
    if (mode_ == RenderMode::Window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Debug::LogError(std::string("Render: no video device (") + SDL_GetError() +
                            "); drawing offscreen");
            mode_ = RenderMode::Offscreen;
        } else {
            videoInitialized_ = true;
            Uint32 flags = SDL_WINDOW_RESIZABLE | (fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       width_, height_, flags);
            if (window_ && HasGraphicsDevice(s.graphicsDevices)) {
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            } else if (window_) {
                // The window's own surface, not a texture: a texture would load OpenGL after all.
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
                Debug::Log("Render: no graphics device; the window draws with the software renderer");
            }
            // Reached without a graphics device, and also when the accelerated renderer could not
            // be made, so the software renderer is the second try in both cases.
            if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            if (!window_ || !renderer_) {
                Debug::LogError(std::string("Render: cannot open a window (") + SDL_GetError() +
                                "); drawing offscreen");
                // Either one may exist without the other. The video subsystem stays initialized,
                // so Close still has to quit it.
                if (renderer_) SDL_DestroyRenderer(renderer_);
                if (window_) SDL_DestroyWindow(window_);
                renderer_ = nullptr;
                window_ = nullptr;
                mode_ = RenderMode::Offscreen;
            }
        }
    }
    if (mode_ == RenderMode::Offscreen) {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        // The renderer draws into target_ but does not own it, so the two are released separately.
        // renderer_ is still null below if either step failed.
        if (target_) renderer_ = SDL_CreateSoftwareRenderer(target_);
        if (!renderer_) {
            Debug::LogError(std::string("Render: cannot make the offscreen renderer: ") + SDL_GetError());
            if (target_) SDL_FreeSurface(target_);
            target_ = nullptr;
            mode_ = RenderMode::Null;
            rendererName_ = "null";
            return false;
        }
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) rendererName_ = info.name;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || rendererName_ == "software";
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SyncOutputSize();
    return true;
}

// Can be called at any time and more than once, since each handle is nulled after release. The
// token goes first, so watchers see it expired before the renderer is destroyed; the renderer goes
// before the surface or window it draws to.
void RenderSystem::Close() {
    lifetime_.reset();  // textures made on the renderer go with it
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    target_ = nullptr;
    window_ = nullptr;
    if (videoInitialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInitialized_ = false;
    // Closing an older system must not unset a newer one that has become current since.
    if (g_current == this) g_current = nullptr;
}

// The user can resize the window at will, so the size is asked of SDL. A failed query or a zero
// size keeps the last good values.
void RenderSystem::SyncOutputSize() {
    if (mode_ == RenderMode::Window && renderer_) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
            width_ = w;
            height_ = h;
        }
    }
}

void RenderSystem::Render() {
    SyncOutputSize();
    Engine* engine = Engine::Current();
    if (!engine) return;
    // What draws changes only with the tree; where and in which order it draws, every frame.
    if (drawablesRevision_ != Engine::hierarchyRevision()) {
        // The revision starts at the largest value, so the first frame gathers. The raw pointers
        // are kept between frames, which holds only while each removal or change of activity also
        // changes the hierarchy revision. Persistent objects are gathered last and so win ties by
        // drawing on top.
        drawables_.clear();
        for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()})
            for (auto& root : scene->roots()) Collect(*root, drawables_);
        drawablesRevision_ = Engine::hierarchyRevision();
    }
    // Clearing these members keeps their capacity, so a steady scene needs no new allocation for
    // its lists.
    std::vector<WorldItem>& world = world_;
    std::vector<ScreenItem>& screen = screen_;
    world.clear();
    screen.clear();
    size_t order = 0;
    for (const Drawable& d : drawables_) {
        if (Renderer* r = d.renderer) {
            world.push_back(
                {r, nullptr, r->sortingLayer, r->sortingOrder, r->transform().position().z, order++});
        } else if (d.layer->InWorld()) {
            world.push_back({nullptr, d.layer, d.layer->SortingLayer(), d.layer->SortingOrder(),
                             d.layer->transform().position().z, order++});
        } else {
            screen.push_back({d.layer, order++});
        }
    }

    // A new context each frame starts the draw call count, the clips and the covers from nothing.
    RenderContext context(renderer_, lifetime_, width_, height_, software_);
    if (mode_ == RenderMode::Offscreen) context.SetSoftwareTarget(target_);
    Camera* camera = Camera::main();
    renderingCamera_ = camera;
    // Without a camera the frame is black and the world pass is skipped, but the screen layers
    // still draw.
    context.Clear(camera ? camera->backgroundColor : Color::Black());
    if (camera) {
        // The z values are swapped between the two sides, so larger z draws first: with equal
        // layer and order, z 5 comes before z 2. The sorting layer outranks the rest, so layer 0
        // with order 99 still draws before layer 1 with order 0.
        std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
            return std::tie(a.sortingLayer, a.sortingOrder, b.z, a.order) <
                   std::tie(b.sortingLayer, b.sortingOrder, a.z, b.order);
        });
        for (auto& item : world) {
            if (item.renderer)
                item.renderer->Draw(context, *camera);
            else
                item.layer->DrawScreen(context);
        }
    }
    // Equal orders keep tree order: layers with orders 0, 10, 0 draw as first, third, second.
    std::stable_sort(screen.begin(), screen.end(), [](const ScreenItem& a, const ScreenItem& b) {
        return std::pair(a.layer->SortingOrder(), a.order) < std::pair(b.layer->SortingOrder(), b.order);
    });
    // On a software surface the screen layers first name their opaque fills, so that what lies
    // wholly under a later one is left out (menus stack panels over whole screens).
    if (leaveOutCovered) context.BeginCovers();
    // This loop and the drawing loop below must visit the same layers in the same order and call
    // NextUnit at the same points. Covers are matched to draws by unit number alone, so a mismatch
    // would leave out things that should show.
    if (context.CoversWork()) {
        context.SetDry(true);
        for (auto& item : screen) {
            context.NextUnit();
            item.layer->PrepareCovers(context);
        }
        context.SetDry(false);
        context.RestartUnits();
    }
    for (auto& item : screen) {
        context.NextUnit();
        item.layer->DrawScreen(context);
    }
    context.EndCovers();
    renderingCamera_ = nullptr;
    lastDrawCalls_ = context.drawCalls();
    // Only a window needs presenting; offscreen, the pixels are already in target_.
    if (mode_ == RenderMode::Window && renderer_) SDL_RenderPresent(renderer_);
}

// A window is changed in place, an offscreen surface is made anew, and null mode just stores the
// numbers. A size that is not positive changes nothing at all, and a refresh rate of 0 keeps the
// earlier one.
void RenderSystem::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    if (width <= 0 || height <= 0) return;
    fullScreen_ = fullScreen;
    if (refreshRate > 0) refreshRate_ = refreshRate;
    if (mode_ == RenderMode::Window && window_) {
        // Full screen takes the display's own mode: a mode switch can be refused, which left a
        // window drawing a frame of the asked size, only part of it seen.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_Rect display{};
        // Asked after leaving full screen. If the bounds cannot be read, the window branch runs
        // even when full screen was requested.
        const bool bounds = SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0;
        if (fullScreen && bounds) {
            // Covering the display by itself too: without a window manager the full-screen state
            // alone never resizes the window.
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, width, height);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        // Read back from SDL, since the request may not have been granted. The desktop full-screen
        // flag contains this bit, so one test covers both kinds.
        fullScreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SyncOutputSize();
        Debug::Log("Screen mode: " + std::to_string(width_) + "x" + std::to_string(height_) +
                   (fullScreen_ ? ", full screen" : ", in a window"));
        return;
    }
    width_ = width;
    height_ = height;
    if (mode_ == RenderMode::Offscreen) {
        // A surface cannot change size, so everything is reopened; textures tied to the old token
        // end with it.
        RenderSettings s{RenderMode::Offscreen, width, height, fullScreen, ""};
        Open(s);
    }
}

// Modes that differ only in pixel format become equal here and are listed once, while 60 and 144
// Hz at one size stay separate. A failed mode count is negative, so the loop is skipped and the
// fixed list is used.
std::vector<Resolution> RenderSystem::AvailableResolutions() const {
    std::vector<Resolution> out;
    if (videoInitialized_) {
        int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
        int n = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
            Resolution r{m.w, m.h, m.refresh_rate};
            if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
        }
    }
    if (out.empty()) out = {{1280, 720, 60}, {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    return out;
}

// Both paths return a new surface, so freeing it never touches target_. The window path relies on
// width_ and height_ matching the renderer's output, which SyncOutputSize sees to.
SDL_Surface* RenderSystem::CaptureFrame() const {
    if (mode_ == RenderMode::Offscreen && target_) return SDL_DuplicateSurface(target_);
    if (mode_ == RenderMode::Window && renderer_) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
            return s;
        if (s) SDL_FreeSurface(s);
    }
    return nullptr;
}

// Offscreen this reads target_ directly, but in a window each call copies the whole frame, so
// reading many pixels that way is slow.
Color RenderSystem::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    SDL_Surface* s = (mode_ == RenderMode::Offscreen) ? target_ : nullptr;
    SDL_Surface* owned = s ? nullptr : CaptureFrame();
    if (!s) s = owned;
    if (!s) return Color::Clear();
    // The pitch is in bytes and may exceed four times the width. With a pitch of 5120, pixel (3,
    // 2) lies at 2 * 5120 + 3 * 4 = 10252.
    Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    if (owned) SDL_FreeSurface(owned);
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

// The surface goes to the Texture and is not freed here, unlike in SaveScreenshot.
std::shared_ptr<Texture> RenderSystem::ReadScreenPixels() const {
    SDL_Surface* s = CaptureFrame();
    return s ? std::make_shared<Texture>(s, "screen") : nullptr;
}

bool RenderSystem::SaveScreenshot(const std::string& path) const {
    SDL_Surface* s = CaptureFrame();
    if (!s) {
        Debug::LogError("Render: no frame to save for " + path + " (null renderer)");
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Debug::LogError("Render: cannot write screenshot " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

namespace Screen {
// In a window this is the size at the last sync, so a resize by the user shows only from the next
// Render on.
int width() {
    return g_current ? g_current->width() : 1280;
}
int height() {
    return g_current ? g_current->height() : 720;
}
}  // namespace Screen

}  // namespace kyx
