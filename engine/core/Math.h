/*
 * Plain float value types for positions, colours and rectangles, with interpolation helpers. The
 * operators return new values, apart from the += of Vector3, and equality is exact, without a
 * tolerance. Interpolation does not clamp its factor; callers that need 0 to 1 can pass it through
 * Clamp01 first.
 */
#pragma once
// Small value types shared by every engine module and the game code.
#include <cmath>
#include <cstdint>

namespace kyx {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    // z may be left out, so a 2D position can be written with two numbers.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // A t outside 0 to 1 continues along the line: t = 2 lands as far beyond b as a lies before
    // it.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Moves from a towards b by at most maxStep, never past b.
    static Vector3 MoveTowards(Vector3 a, Vector3 b, float maxStep) {
        Vector3 d = b - a;
        float len = d.Length();
        // Returning b itself makes arrival exact, so comparing with == works afterwards; the zero
        // test also prevents a division by zero when maxStep is negative.
        if (len <= maxStep || len == 0.f) return b;
        // From (0, 0) towards (3, 4) with maxStep 2, the length is 5 and the factor 0.4, giving
        // (1.2, 1.6).
        return a + d * (maxStep / len);
    }
};

struct Color {
    // Opaque white by default, unlike Clear, whose four channels are zero.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool Contains(Vector2 p) const {
        // All four edges count as inside, so a point on the border shared by two neighbouring
        // rectangles is in both.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
    // The overlap of two rectangles; of no size, at the overlap's corner, where they do not meet.
    constexpr Rect Intersection(Rect o) const {
        auto larger = [](float a, float b) { return a < b ? b : a; };
        auto smaller = [](float a, float b) { return b < a ? b : a; };
        const float x0 = larger(x, o.x), y0 = larger(y, o.y);
        const float x1 = smaller(x + width, o.x + o.width), y1 = smaller(y + height, o.y + o.height);
        // For x = 0, width 2 against x = 5, width 2, x0 is 5 and x1 is 2; the negative width
        // becomes 0.
        return {x0, y0, larger(0.f, x1 - x0), larger(0.f, y1 - y0)};
    }
};

// A NaN fails both comparisons and comes back unchanged.
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace kyx
