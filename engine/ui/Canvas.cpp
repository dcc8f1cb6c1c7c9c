/*
 * Lays out, draws and hit-tests UI trees, and converts between canvas units, screen pixels and
 * world space. PrepareCovers and DrawScreen share one recursive walk that carries group alpha and
 * mask clips down the tree; the first records opaque areas, the second draws. Raycasts use a
 * separate walk in the same order, so a graphic drawn later gets a greater depth. A nested canvas
 * is handled by the walk of the canvas above unless it overrides sorting, in which case it starts
 * its own. Scale and size come from the topmost canvas.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace kyx {
namespace {
// Such a canvas gets its own DrawScreen and Raycast, so walking it here too would draw and hit it
// twice. The owner is exempt because the walk starts on it.
bool DrawnElsewhere(const GameObject& o, const Canvas& owner) {
    auto* c = o.GetComponent<Canvas>();
    return c && c != &owner && c->overrideSorting;
}

// The object's graphics redrawn in the effect colour at the offsets, behind the real ones.
void DrawEffect(GameObject& o, RectTransform& rt, const Outline& effect, UIDrawContext& ui) {
    Vector2 d = effect.effectDistance;
    // A Shadow is one copy at the given distance; a plain Outline is four copies, one for each
    // diagonal.
    std::vector<Vector2> offsets =
        dynamic_cast<const Shadow*>(&effect)
            ? std::vector<Vector2>{d}
            : std::vector<Vector2>{{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
    // Anchored positions are in the parent's units, so offsets are divided by its scale: at scale
    // 2 an offset of 4 moves the position by 2. A zero scale gives no offset.
    Vector2 scale = rt.parentRect() ? rt.parentRect()->CanvasScale() : Vector2{1, 1};
    Vector2 saved = rt.anchoredPosition;
    for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        Color keepColor = g->color, keepTint = g->tint;
        Color e = effect.effectColor;
        // The tint's alpha has to be folded in here, since the tint itself is replaced by white
        // for the effect.
        if (effect.useGraphicAlpha) e.a *= keepColor.a * keepTint.a;
        g->color = e;
        g->tint = Color::White();
        for (Vector2 off : offsets) {
            // Offsets are in canvas units whatever the object's own scale.
            rt.anchoredPosition = {saved.x + (scale.x != 0 ? off.x / scale.x : 0),
                                   saved.y + (scale.y != 0 ? off.y / scale.y : 0)};
            ui.context.NextUnit();
            g->DrawUI(ui);
        }
        // The component's real fields were changed for the draws, so they are put back before the
        // next graphic and the normal draw read them.
        rt.anchoredPosition = saved;
        g->color = keepColor;
        g->tint = keepTint;
    }
}

// The walk of what a canvas draws, in drawing order: visit(object, its rectangle, the context)
// for each object drawn, inside its mask's clip and with its groups' alpha.
template <class Visit>
void WalkDrawn(GameObject& o, const Canvas& canvas, RenderContext& ctx, float alpha, Visit& visit) {
    if (!o.activeInHierarchy() || o.destroyed() || DrawnElsewhere(o, canvas)) return;
    // A parent alpha of 0.5 and a group of 0.8 give 0.4, or 0.8 if the group ignores its parents.
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled())
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    // This return and the one above come before PushClip, so they leave the clip stack balanced.
    if (alpha <= 0.001f) return;
    RectMask2D* mask = o.GetComponent<RectMask2D>();
    RectTransform* rt = o.GetComponent<RectTransform>();
    bool clip = mask && mask->enabled() && rt;
    // Pushed before the visit, so the mask clips the object's own graphics as well as its
    // children's, and popped once the children are done.
    if (clip) ctx.PushClip(canvas.ToScreen(rt->CanvasRect()));
    UIDrawContext ui{ctx, canvas, alpha};
    visit(o, rt, ui);
    for (size_t i = 0; i < o.children().size(); ++i) WalkDrawn(*o.children()[i], canvas, ctx, alpha, visit);
    if (clip) ctx.PopClip();
}

void DrawTree(GameObject& root, const Canvas& canvas, RenderContext& ctx, float alpha) {
    auto draw = [](GameObject& o, RectTransform* rt, UIDrawContext& ui) {
        // The effect goes first so that the object's graphics land on top of it. Children follow
        // in the walk and cover both.
        if (auto* outline = o.GetComponent<Outline>();
            outline && outline->enabled() && rt && outline->effectColor.a > 0)
            DrawEffect(o, *rt, *outline, ui);
        for (size_t i = 0; i < o.components().size(); ++i)
            if (auto* g = dynamic_cast<Graphic*>(o.components()[i].get()); g && g->isActiveAndEnabled()) {
                ui.context.NextUnit();
                g->DrawUI(ui);
            }
    };
    WalkDrawn(root, canvas, ctx, alpha, draw);
}

// DrawTree's walk without its draws: the same units, and the opaque fills named as covers.
void CoverTree(GameObject& root, const Canvas& canvas, RenderContext& ctx, float alpha) {
    auto cover = [](GameObject& o, RectTransform* rt, UIDrawContext& ui) {
        if (auto* outline = o.GetComponent<Outline>();
            outline && outline->enabled() && rt && outline->effectColor.a > 0) {
            // These counts and conditions must match DrawEffect and DrawTree call for call: one
            // unit per copy, then one per graphic. A mismatch would attach covers to the wrong
            // units.
            const int offsets = dynamic_cast<const Shadow*>(outline) ? 1 : 4;
            for (auto& c : o.components())
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
                    for (int k = 0; k < offsets; ++k) ui.context.NextUnit();
        }
        for (size_t i = 0; i < o.components().size(); ++i)
            if (auto* g = dynamic_cast<Graphic*>(o.components()[i].get()); g && g->isActiveAndEnabled()) {
                ui.context.NextUnit();
                Rect dst;
                if (g->OpaqueCover(ui, dst)) ui.context.AddCover(dst);
            }
    };
    WalkDrawn(root, canvas, ctx, alpha, cover);
}

// Collects the graphics under a point given in canvas units. The clip is passed by value, so a
// mask affects its own subtree and not its siblings, while depth is shared by reference across the
// whole walk. Colour and alpha are not looked at, so a transparent graphic can still be hit.
void HitTree(GameObject& o, const Canvas& canvas, Vector2 point, bool hasClip, Rect clip, int& depth,
             int order, std::vector<RaycastResult>& out) {
    if (!o.activeInHierarchy() || o.destroyed() || DrawnElsewhere(o, canvas)) return;
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return;
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled() && rt) {
        // Nested masks narrow each other; a point must lie in the overlap of them all.
        clip = hasClip ? clip.Intersection(rt->CanvasRect()) : rt->CanvasRect();
        hasClip = true;
    }
    for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget || !rt) continue;
        // Counted even when the point misses, so depth follows the walk order and not the number
        // of hits.
        ++depth;
        if (rt->ContainsCanvasPoint(point) && (!hasClip || clip.Contains(point)))
            out.push_back({&o, order, depth, {point.x, point.y, 0}});
    }
    for (auto& child : o.children()) HitTree(*child, canvas, point, hasClip, clip, depth, order, out);
}
}  // namespace

void Canvas::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// Keeps overwriting the result on the way up, so the topmost canvas wins; without one above, it is
// this canvas.
const Canvas& Canvas::Root() const {
    const Canvas* root = this;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return *root;
}

// The root's own camera comes first, then the one rendering now, then the main camera. Callers
// check the result for null.
Camera* Canvas::EventCamera() const {
    const Canvas& r = Root();
    if (r.worldCamera) return r.worldCamera;
    if (RenderSystem* rs = RenderSystem::Current(); rs && rs->renderingCamera()) return rs->renderingCamera();
    return Camera::main();
}

Vector2 Canvas::WorldScale() const {
    Vector3 s = const_cast<Canvas&>(Root()).transform().lossyScale();
    return {s.x, s.y};
}

// Steps back from the pivot to the lower left corner: a canvas 800 units wide at x = 0 with pivot
// 0.5 and scale 0.01 starts at x = -4.
Vector3 Canvas::WorldOrigin() const {
    const Canvas& r = Root();
    auto* rt = r.gameObject().GetComponent<RectTransform>();
    Vector2 size = r.canvasSize(), k = WorldScale();
    Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    Vector3 p = const_cast<Canvas&>(r).transform().position();
    return {p.x - pivot.x * size.x * k.x, p.y - pivot.y * size.y * k.y, p.z};
}

// A nested canvas takes the root's factor. In the world it is camera pixels per world unit times
// world units per canvas unit: 100 times 0.01 gives 1.
float Canvas::scaleFactor() const {
    const Canvas& root = Root();
    if (&root != this) return root.scaleFactor();
    if (renderMode == RenderModeUI::WorldSpace) {
        Camera* cam = EventCamera();
        return cam ? cam->PixelsPerUnit() * std::fabs(WorldScale().y) : 1.f;
    }
    auto* scaler = gameObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->ComputeScale(Screen::width(), Screen::height());
}

Vector2 Canvas::canvasSize() const {
    const Canvas& root = Root();
    if (root.renderMode == RenderModeUI::WorldSpace) {
        auto* rt = root.gameObject().GetComponent<RectTransform>();
        return rt ? rt->sizeDelta : Vector2{100, 100};
    }
    float k = scaleFactor();
    return {static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k};
}

// Canvas y grows upwards and screen y downwards, so the top edge is y + height. On a 1080 pixel
// high overlay at factor 1, y 100 with height 50 becomes y 930, height 50. Taking minimum and
// absolute value keeps the size non-negative when the scale mirrors the canvas.
Rect Canvas::ToScreen(Rect r) const {
    Vector2 a = CanvasToScreen({r.x, r.y + r.height}), b = CanvasToScreen({r.x + r.width, r.y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// For an overlay, flips y and divides by the factor: pixel (200, 80) on a 1080 high screen at
// factor 2 is (100, 500). In the world it goes through the camera and WorldOrigin; without a
// camera the result is a default point.
Vector2 Canvas::ScreenToCanvas(Vector2 s) const {
    if (Root().renderMode == RenderModeUI::WorldSpace) {
        Camera* cam = EventCamera();
        if (!cam) return {};
        Vector3 w = cam->ScreenToWorldPoint(s), o = WorldOrigin();
        Vector2 k = WorldScale();
        return {k.x != 0 ? (w.x - o.x) / k.x : 0, k.y != 0 ? (w.y - o.y) / k.y : 0};
    }
    float k = scaleFactor();
    return {s.x / k, (static_cast<float>(Screen::height()) - s.y) / k};
}

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
    if (Root().renderMode == RenderModeUI::WorldSpace) {
        Camera* cam = EventCamera();
        if (!cam) return {};
        Vector3 o = WorldOrigin();
        Vector2 k = WorldScale();
        return cam->WorldToScreenPoint({o.x + p.x * k.x, o.y + p.y * k.y, o.z});
    }
    float k = scaleFactor();
    return {p.x * k, static_cast<float>(Screen::height()) - p.y * k};
}

void Canvas::DrawScreen(RenderContext& context) {
    if (!isRootCanvas() && !overrideSorting) return;
    // PrepareCovers may already have laid out this frame. If it did not run, layout happens here;
    // the flag is then reset so the next frame is laid out again.
    if (!laidOut_)
        if (auto* rt = gameObject().GetComponent<RectTransform>()) LayoutRebuilder::RebuildTree(rt);
    laidOut_ = false;
    // Starts from the parent because the walk multiplies in this object's own group. Starting here
    // would count it twice, turning 0.5 into 0.25.
    float alpha = gameObject().parent() ? CanvasGroups::Alpha(gameObject().parent()) : 1.f;
    DrawTree(gameObject(), *this, context, alpha);
}

// Has to come before DrawScreen in the frame, which then reuses this layout, so covers and draws
// use the same rectangles.
void Canvas::PrepareCovers(RenderContext& context) {
    if (!isRootCanvas() && !overrideSorting) return;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) LayoutRebuilder::RebuildTree(rt);
    laidOut_ = true;
    float alpha = gameObject().parent() ? CanvasGroups::Alpha(gameObject().parent()) : 1.f;
    CoverTree(gameObject(), *this, context, alpha);
}

// Invalid sizes fall back to 1 because callers divide by the result. Averaging logarithms treats
// doubling and halving alike: width at 2 times and height at 1 times the reference, matched at
// 0.5, give 2^0.5, about 1.41, and 2 times with 0.5 times gives 1.
float CanvasScaler::ComputeScale(int w, int h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    float lw = std::log2(static_cast<float>(w) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(h) / referenceResolution.y);
    return std::pow(2.f, Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& results) {
    Canvas* canvas = gameObject().GetComponent<Canvas>();
    if (!canvas || (!canvas->isRootCanvas() && !canvas->overrideSorting)) return;
    // Groups above the canvas are checked here, since HitTree looks from the canvas object
    // downwards.
    if (gameObject().parent() && !CanvasGroups::BlocksRaycasts(gameObject().parent())) return;
    Vector2 p = canvas->ScreenToCanvas(screen);
    int depth = 0;
    // Canvases in the world lie under every overlay canvas.
    int order = canvas->InWorld() ? canvas->sortingOrder - (1 << 24) : canvas->sortingOrder;
    HitTree(gameObject(), *canvas, p, false, {}, depth, order, results);
}

namespace CanvasGroups {
// Includes the object's own group; disabled groups are passed over, and null gives 1.
float Alpha(const GameObject* o) {
    float a = 1;
    for (; o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
            a *= g->alpha;
            if (g->ignoreParentGroups) break;
        }
    return a;
}
// A group's own flag is tested before its ignoreParentGroups, so a group that is off still blocks
// what is below it. BlocksRaycasts works the same way.
bool Interactable(const GameObject* o) {
    for (; o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}
bool BlocksRaycasts(const GameObject* o) {
    for (; o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}
}  // namespace CanvasGroups

}  // namespace kyx
