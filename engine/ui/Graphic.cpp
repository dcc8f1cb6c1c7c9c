/*
 * Draws a canvas's pictures, flat boxes, focus frames and text, and tells layout what size each
 * would like. Images, raw images and focus frames go through PrepareDraw, which settles colour,
 * screen rectangle, angle and visibility before they issue their draw calls. Text does its own
 * culling, since a line can run past its rectangle, and takes its layout from a cache fed with
 * Settings. Each OpaqueCover repeats the conditions of the matching DrawUI, so the two must change
 * together. Drawing works in screen pixels, preferred sizes in canvas units.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace kyx {
namespace {
Color Mul(Color a, Color b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

// The alpha's byte as the renderer makes it is 255.
bool OpaqueByte(float alpha) {
    // Rounds rather than truncates: 0.999 gives 254.745 and counts as opaque, 0.99 gives 252.45
    // and does not.
    return std::lround(Clamp01(alpha) * 255.f) == 255;
}

// Sums the local z angles from the object up to the nearest canvas. That canvas's own angle is
// included, because it is added before the break.
float AngleUpToCanvas(GameObject& o) {
    float a = 0;
    for (GameObject* p = &o; p; p = p->parent()) {
        a += p->transform().localEulerAngles.z;
        if (p->GetComponent<Canvas>()) break;
    }
    return a;
}
}  // namespace

RectTransform* Graphic::rectTransform() {
    return RectTransform::Of(&gameObject());
}

// False means nothing should be drawn. An alpha of zero returns before dst and o are filled, so
// callers must not use them after a false.
bool Graphic::PrepareDraw(UIDrawContext& ui, Color& c, Rect& dst, DrawOptions& o) {
    RectTransform* rt = rectTransform();
    c = Mul(color, tint, ui.alpha);
    if (c.a <= 0) return false;
    dst = ui.canvas.ToScreen(rt->CanvasRect());
    o.color = c;
    o.angle = -AngleUpToCanvas(gameObject());
    // A list's items scrolled out of its mask cost nothing (a turned one may reach in: drawn).
    if (o.angle == 0 && ui.context.Culled(dst)) return false;
    // The transform's pivot counts y from the bottom and the draw options from the top, so a
    // bottom-left pivot (0, 0) becomes (0, 1).
    o.pivot = {rt->pivot.x, 1 - rt->pivot.y};
    o.material = material.get();
    return true;
}

// ---- FocusFrame

void FocusFrame::DrawUI(UIDrawContext& ui) {
    Color c;
    Rect dst;
    DrawOptions o;
    if (!PrepareDraw(ui, c, dst, o)) return;
    // Capped at half the shorter side so opposite strips meet without overlapping: a box 4 pixels
    // high with thickness 3 gets strips of 2.
    const float t = std::min({thickness, dst.width / 2, dst.height / 2});
    ui.context.FillRect({dst.x, dst.y, dst.width, t}, c);
    ui.context.FillRect({dst.x, dst.y + dst.height - t, dst.width, t}, c);
    // The side strips run between the top and bottom ones, so a translucent colour is not laid
    // twice in the corners.
    ui.context.FillRect({dst.x, dst.y + t, t, dst.height - 2 * t}, c);
    ui.context.FillRect({dst.x + dst.width - t, dst.y + t, t, dst.height - 2 * t}, c);
}

// ---- Image

void Image::DrawUI(UIDrawContext& ui) {
    Color c;
    Rect dst;
    DrawOptions o;
    if (!PrepareDraw(ui, c, dst, o)) return;
    RectTransform* rt = rectTransform();
    if (!sprite || !sprite->texture) {
        // A plain filled image (a bar) shows its share from its origin.
        if (type == ImageType::Filled) {
            const float f = Clamp01(fillAmount);
            if (f <= 0) return;
            if (fillMethod == FillMethod::Horizontal) {
                // Screen y grows downwards, so filling from the right or from the bottom must move
                // the start edge as well. With width 200 and a share of 0.25 from the right, x
                // moves by 150 and 50 remain.
                if (fillOrigin) dst.x += dst.width * (1 - f);
                dst.width *= f;
            } else {
                if (!fillOrigin) dst.y += dst.height * (1 - f);
                dst.height *= f;
            }
        }
        // FillRect takes neither an angle nor a material, so a turned or custom-material box is
        // drawn as a white texture tinted by o.color.
        if (o.angle == 0 && !material)
            ui.context.FillRect(dst, c);
        else
            ui.context.DrawTexture(*Texture::White(), {}, dst, o);
        return;
    }
    if (type == ImageType::Filled) {
        float f = Clamp01(fillAmount);
        if (f <= 0) return;
        // Source and target are cut by the same share, so the picture is cropped and not squeezed:
        // at 0.25 a 64-pixel-wide sprite shows 16 of its columns over a quarter of the rectangle.
        Rect src = sprite->rect;
        if (fillMethod == FillMethod::Horizontal) {
            float w = dst.width * f, sw = src.width * f;
            if (fillOrigin) {
                dst.x += dst.width - w;
                src.x += src.width - sw;
            }
            dst.width = w;
            src.width = sw;
        } else {
            float h = dst.height * f, sh = src.height * f;
            if (!fillOrigin) {
                dst.y += dst.height - h;
                src.y += src.height - sh;
            }
            dst.height = h;
            src.height = sh;
        }
        ui.context.DrawTexture(*sprite->texture, src, dst, o);
        return;
    }
    // Fits the sprite inside the rectangle and shares the slack by the pivot. A 100x50 sprite
    // (aspect 2) in a 300x100 box becomes 200 wide, and a pivot x of 0.5 moves it 50 to the right.
    // The height tests keep the divisions off zero.
    if (preserveAspect && type == ImageType::Simple && sprite->rect.height > 0 && dst.height > 0) {
        float aspect = sprite->rect.width / sprite->rect.height;
        if (dst.width / dst.height > aspect) {
            float w = dst.height * aspect;
            dst.x += (dst.width - w) * rt->pivot.x;
            dst.width = w;
        } else {
            float h = dst.width / aspect;
            dst.y += (dst.height - h) * (1 - rt->pivot.y);
            dst.height = h;
        }
    }
    // The floor of 0.01 keeps a zero multiplier from dividing by zero.
    float borderScale =
        ui.canvas.scaleFactor() * rt->CanvasScale().y / std::max(0.01f, pixelsPerUnitMultiplier);
    ui.context.DrawSprite(*sprite, dst, o, type == ImageType::Sliced, borderScale);
}

// A plain image fills its rectangle with its colour; the fill is opaque where the colour's alpha
// makes the byte 255.
bool Image::OpaqueCover(UIDrawContext& ui, Rect& screen) {
    // A texture, a partial fill, a material or a turn could leave part of the rectangle uncovered,
    // so each of them rules a cover out. The screen rectangle counts only when the result is true.
    if ((sprite && sprite->texture) || type == ImageType::Filled || material) return false;
    Color c;
    DrawOptions o;
    return PrepareDraw(ui, c, screen, o) && o.angle == 0 && OpaqueByte(c.a);
}

// Without a sprite this asks for zero, unlike the base class's -1, which means no wish at all.
float Image::preferredWidth() {
    return sprite ? sprite->rect.width : 0;
}
float Image::preferredHeight() {
    return sprite ? sprite->rect.height : 0;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = rectTransform();
    rt->SetSizeWithCurrentAnchors(0, sprite->rect.width);
    rt->SetSizeWithCurrentAnchors(1, sprite->rect.height);
}

// ---- RawImage

void RawImage::DrawUI(UIDrawContext& ui) {
    Color c;
    Rect dst;
    DrawOptions o;
    if (!PrepareDraw(ui, c, dst, o)) return;
    if (!texture) {
        ui.context.FillRect(dst, c);
        return;
    }
    // uvRect holds fractions, so they are scaled to texels: x 0.5 on a 640-wide texture starts at
    // 320.
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    Rect src{uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h};
    ui.context.DrawTexture(*texture, src, dst, o);
}

// Without a texture DrawUI calls FillRect whatever the angle or material, so neither is tested
// here as it is for Image.
bool RawImage::OpaqueCover(UIDrawContext& ui, Rect& screen) {
    if (texture) return false;
    Color c;
    DrawOptions o;
    return PrepareDraw(ui, c, screen, o) && OpaqueByte(c.a);
}

float RawImage::preferredWidth() {
    return texture ? static_cast<float>(texture->width()) : 0;
}
float RawImage::preferredHeight() {
    return texture ? static_cast<float>(texture->height()) : 0;
}

// ---- Text

void Text::SetPlainText(const std::string& value) {
    // The escaping depends on richText at this moment, so set that flag before the text.
    text = richText ? RichText::Escape(value) : value;
}

TextSettings Text::Settings(float scale) {
    TextSettings s;
    s.font = font;
    s.base.size = fontSize;
    // White, because the real colour is handed to DrawTextLayout when drawing. A fade or tint
    // therefore leaves the layout inputs unchanged.
    s.base.color = Color::White();
    s.base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
    s.base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
    s.base.textCase = upperCase ? TextCase::Upper : TextCase::Normal;
    s.richText = richText;
    s.wrap = enableWordWrapping;
    Vector2 size = rectTransform()->size();
    s.width = size.x;
    s.height = size.y;
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.autoSize = enableAutoSizing;
    s.minSize = fontSizeMin;
    s.maxSize = fontSizeMax;
    s.keepWordsWhole = keepWordsWhole;
    s.scale = scale;
    return s;
}

void Text::DrawUI(UIDrawContext& ui) {
    if (text.empty()) return;
    RectTransform* rt = rectTransform();
    Color c = Mul(color, tint, ui.alpha);
    if (c.a <= 0) return;
    float scale = ui.canvas.scaleFactor() * rt->CanvasScale().y;
    if (scale <= 0) return;
    Rect dst = ui.canvas.ToScreen(rt->CanvasRect());
    const TextSettings settings = Settings(scale);
    // Out of the mask by more than its own size: even overflowing lines would not show. An
    // unwrapped line reaches as far as it is long (a field's line slid under its caret).
    if (ui.context.Culled({dst.x - dst.width, dst.y - dst.height, dst.width * 3, dst.height * 3})) {
        if (enableWordWrapping) return;
        // The line's real length decides. A 100-pixel box at x -350 fails the first test, but a
        // 600-pixel line widens the range to -950..350, which reaches the screen. The draw below
        // asks the cache for the same layout.
        const float reach = std::max(dst.width, layout_.Get(text, settings).width);
        if (ui.context.Culled({dst.x - reach, dst.y - dst.height, dst.width + 2 * reach, dst.height * 3}))
            return;
    }
    DrawTextLayout(ui.context, layout_.Get(text, settings), settings, {dst.x, dst.y}, c);
}

// Preferred sizes are asked several times per layout pass: keep the last answer per input.
Vector2 Text::Preferred() {
    TextSettings s = Settings(1);
    // What the preferred size does not depend on.
    if (!s.wrap) s.width = 0;
    // Neutral values here keep a change of height, alignment or auto-sizing from forcing a new
    // measurement. The width stays for wrapped text, whose height depends on it.
    s.height = 0;
    s.alignment = TextAnchor::UpperLeft;
    s.autoSize = false;
    s.minSize = s.maxSize = 0;
    if (!prefValid_ || text != prefText_ || !SameLayoutInputs(s, prefSettings_)) {
        // The width is that of the text unwrapped, the height that of the text wrapped at its
        // current width, hence two measurements.
        TextSettings unwrapped = s;
        unwrapped.wrap = false;
        pref_ = {PreferredTextSize(text, unwrapped).x, PreferredTextSize(text, s).y};
        prefText_ = text;
        prefSettings_ = s;
        prefValid_ = true;
    }
    return pref_;
}

float Text::preferredWidth() {
    return Preferred().x;
}
float Text::preferredHeight() {
    return Preferred().y;
}

// Measures the string as it stands, markup included, at fontSize even when auto-sizing is on. An
// index past the end gives the end of the line, and a missing face gives 0.
float Text::CaretX(size_t index) {
    FontLibrary& lib = FontLibrary::Get();
    auto asset = font ? font : lib.DefaultFont();
    bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
    bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
    FontFace* face = lib.Face(*asset, std::max(1, static_cast<int>(std::lround(fontSize))), bold, italic);
    if (!face) return 0;
    std::u32string cps = Utf8::Decode(upperCase ? Utf8::ToUpper(text) : text);
    float full = static_cast<float>(face->Measure(cps));
    float part =
        static_cast<float>(face->Measure(std::u32string_view(cps).substr(0, std::min(index, cps.size()))));
    Vector2 size = rectTransform()->size();
    // Alignments come in rows of three: left, centre, right. An 80-wide line centred in a width of
    // 200 starts at 60.
    int h = static_cast<int>(alignment) % 3;
    float start = h == 0 ? 0 : h == 1 ? (size.x - full) / 2 : size.x - full;
    return start + part;
}

}  // namespace kyx
