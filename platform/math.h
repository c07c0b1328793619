/*
 * Plain float aggregates with arithmetic that returns new values and leaves the operands alone.
 * Turning in the plane goes through Quat: FromEulerZ builds a rotation, operator* chains
 * rotations, Rotate applies one to a Vec3 and EulerZ reads the angle back. Nothing normalises a
 * quaternion, so callers must keep it at unit length.
 */
#pragma once
// Small value types shared by every layer: vectors, quaternion, colour, rectangle.
#include <algorithm>
#include <cmath>

namespace farm {

inline constexpr float kPi = 3.14159265358979323846f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vec2 can go wherever a Vec3 is taken, such as Distance, and
    // lands on z = 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
};

inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    // Compares components exactly, so q and its negation differ here although they rotate alike.
    constexpr bool operator==(const Quat&) const = default;
    static Quat FromEulerZ(float degrees) {
        // Half the angle in radians, hence 360 and not 180: 90 degrees gives h = pi/4 and z = w =
        // 0.7071.
        float h = degrees * kPi / 360.0f;
        return {0, 0, std::sin(h), std::cos(h)};
    }
    /// Rotation about z in degrees (the only axis a 2D scene turns about).
    float EulerZ() const {
        // atan2 limits the result to -180..180, so a rotation built from 270 degrees reads back as
        // about -90.
        return std::atan2(2 * (w * z + x * y), 1 - 2 * (y * y + z * z)) * 180.0f / kPi;
    }
    // The right operand turns first: (a * b).Rotate(v) matches a.Rotate(b.Rotate(v)).
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // The conjugate, which equals the inverse only at unit length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Vec3 Rotate(Vec3 v) const {
        // v' = v + 2w(q×v) + 2q×(q×v)
        Vec3 q{x, y, z};
        Vec3 t{2 * (q.y * v.z - q.z * v.y), 2 * (q.z * v.x - q.x * v.z),
               2 * (q.x * v.y - q.y * v.x)};
        return {v.x + w * t.x + (q.y * t.z - q.z * t.y), v.y + w * t.y + (q.z * t.x - q.x * t.z),
                v.z + w * t.z + (q.x * t.y - q.y * t.x)};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
};

/// Axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    // All four edges count as inside, so two rectangles sharing an edge both contain a point on
    // it.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
};

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    // t is not clamped: Lerp(0, 10, 1.5) gives 15.
    return a + (b - a) * t;
}

}  // namespace farm
