// Plain value types of the engine: points, sizes, rectangles, colours and 2D affine transforms.
// Logical points, origin lower left, y up. Angles are in degrees, clockwise positive.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;

inline float degreesToRadians(float degrees) { return degrees * kPi / 180.0f; }
inline float radiansToDegrees(float radians) { return radians * 180.0f / kPi; }

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares exactly, with no tolerance, so two results that differ only by rounding are
    // unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// Only the origin and the extent are stored; the far edges and the middle are computed on each
// call. A negative width puts maxX() left of minX(), and containsPoint() is then false for every
// point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }

    // Inclusive on every edge, as hit tests of touches expect.
    constexpr bool containsPoint(Vec2 p) const {
        // Because the edges count, a rectangle of zero size at (3, 4) still contains the point (3,
        // 4), and a point on the border shared by two neighbours is inside both.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        // Looks for a gap on either axis. Touching edges leave no gap: {0, 0, 10, 10} and {10, 0,
        // 5, 5} intersect, since 10 < 10 is false.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // An empty rectangle is not skipped; its origin still counts. The union of {0, 0, 0, 0} and
    // {10, 10, 5, 5} is {0, 0, 15, 15}, so an accumulation should start from the first real
    // rectangle, not from a default one.
    Rect unionWithRect(const Rect& o) const {
        float x0 = std::min(minX(), o.minX());
        float y0 = std::min(minY(), o.minY());
        float x1 = std::max(maxX(), o.maxX());
        float y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// Colour with components in 0..1, used where values are interpolated (particles).
struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr bool operator==(const Color4F&) const = default;
};

// 2D affine transform. A point p maps to (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    // (a, b) is where the unit x vector lands and (c, d) where the unit y vector lands; the
    // defaults make the identity.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static constexpr Affine identity() { return {}; }
    static constexpr Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, as fits directions and offsets: under translation(5, 0) the vector (1,
    // 0) stays (1, 0), while apply() gives (6, 0).
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // (this * o): apply o first, then this.
    constexpr Affine operator*(const Affine& o) const {
        // Order matters: translation(10, 0) * scaling(2, 2) sends (1, 1) to (12, 2), but
        // scaling(2, 2) * translation(10, 0) sends it to (22, 2).
        return {a * o.a + c * o.b,  b * o.a + d * o.b,
                a * o.c + c * o.d,  b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    Affine inverted() const {
        float det = a * d - b * c;
        // A zero determinant, as for scaling(0, 1), means the plane collapses and no inverse
        // exists. The identity returned then looks the same as the inverse of an identity, so a
        // caller that must tell them apart has to test for it beforehand.
        if (det == 0.0f) return identity();
        float inv = 1.0f / det;
        Affine r;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
        // The inverse has to undo the translation after its own linear part is applied. For a
        // scale of 2 with tx = 10, det is 4, r.a is 0.5 and r.tx is -20 / 4 = -5, so 12 maps back
        // to 6 - 5 = 1.
        r.tx = (c * ty - d * tx) * inv;
        r.ty = (b * tx - a * ty) * inv;
        return r;
    }

    constexpr bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    constexpr bool operator==(const Affine&) const = default;
};

// Axis-aligned box of a transformed rectangle.
inline Rect transformRect(const Affine& t, const Rect& r) {
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // extreme one. With a = 0, b = 1, c = -1, d = 0, the rectangle {0, 0, 2, 1} becomes {-1, 0, 1,
    // 2}.
    Vec2 p0 = t.apply({r.minX(), r.minY()});
    Vec2 p1 = t.apply({r.maxX(), r.minY()});
    Vec2 p2 = t.apply({r.minX(), r.maxY()});
    Vec2 p3 = t.apply({r.maxX(), r.maxY()});
    float x0 = std::min({p0.x, p1.x, p2.x, p3.x});
    float x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    float y0 = std::min({p0.y, p1.y, p2.y, p3.y});
    float y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
