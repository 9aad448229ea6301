// Small value types shared by the engine and the game: vectors, colours and a few helpers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vox {

// Plain value types for 2D work that carries a z along, with the scalar and rotation helpers that
// go with them. The operators work component by component and return new values, except the
// compound assignments, which change the left side. Angles are given in degrees, and rotate turns
// them into radians for the trigonometry.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return x += o.x, y += o.y, *this; }
    constexpr Vec2& operator-=(Vec2 o) { return x -= o.x, y -= o.y, *this; }
    constexpr Vec2& operator*=(float s) { return x *= s, y *= s, *this; }
    // Exact comparison without tolerance: two results that differ in the last bit are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // A length of 1e-12 or less gives the zero vector, which avoids dividing by zero, so the
    // result is not always of length 1. (3, 4) has length 5 and gives (0.6, 0.8).
    Vec2 normalized() const {
        float l = length();
        return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // The conversion is implicit, so passing a Vec2 where a Vec3 is wanted sets z to 0 instead of
    // keeping an earlier z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: a 2D point is a 3D point on z = 0
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) { return x += o.x, y += o.y, z += o.z, *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Colour with components from 0 to 1.
struct Color {
    // The default is opaque white, which leaves the other colour unchanged when multiplied.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // Alpha is multiplied too: 0.5 times 0.5 gives 0.25.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Parses "#rrggbb" or "#rrggbbaa"; returns false on anything else.
    static bool parseHex(const char* text, Color& out);
};

constexpr float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t is not clamped, so values outside 0 to 1 extrapolate: lerp(2, 6, 1.5) is 8.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Positive angles turn from +x towards +y: (1, 0) by 90 degrees gives (0, 1), up to rounding.
inline Vec2 rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace vox
