// Vectors of two, three and four floats. All start at zero and compare exactly.
//
// Members named with a verb change the vector (normalize); the others return a new one (normalized).
#pragma once

#include "Math/Scalar.h"

#include <initializer_list>

/// A point or a size in a plane: screen positions, texture coordinates.
struct vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr vector2() = default;
    VKR_INLINE constexpr vector2(float x, float y) : x(x), y(y) {}

    // Compares component by component as floats do: -0 equals 0, and a vector holding a NaN
    // differs even from itself.
    constexpr bool operator==(const vector2&) const = default;
    // Axis 0 is x and any other value is y, with no range check, so callers must keep to 0 and 1.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }

    constexpr vector2 operator-() const { return {-x, -y}; }
    constexpr vector2 operator+(const vector2& b) const { return {x + b.x, y + b.y}; }
    constexpr vector2 operator-(const vector2& b) const { return {x - b.x, y - b.y}; }
    constexpr vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr vector2& operator+=(const vector2& b) { return *this = *this + b; }
    constexpr vector2& operator-=(const vector2& b) { return *this = *this - b; }
    constexpr vector2& operator*=(float s) { return *this = *this * s; }
    constexpr vector2& operator/=(float s) { return *this = *this / s; }

    constexpr float dot(const vector2& b) const { return x * b.x + y * b.y; }
    constexpr float lengthSq() const { return dot(*this); }
    float length() const { return __builtin_sqrtf(lengthSq()); }

    /// A zero vector becomes (0, newLength).
    void setLength(float newLength) {
        // Measured first so that a zero length never becomes a divisor. (3, 4) has length 5, so a
        // new length of 10 scales it by 2 to (6, 8).
        const float current = length();
        *this = current > 0.0f ? *this * (newLength / current) : vector2(0.0f, newLength);
    }
    void normalize() { setLength(1.0f); }
};

/// A position, direction, velocity or extent in space. Y is up, and an object faces along its own Z.
struct vector3 {
    // data() hands out the address of x as a run of floats, so these three must stay together and
    // in this order.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    VKR_INLINE constexpr vector3() = default;
    VKR_INLINE constexpr vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    static constexpr vector3 unitX() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr vector3 unitY() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr vector3 unitZ() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr vector3 all(float value) { return {value, value, value}; }
    // Gives a at t = 0 and b at t = 1. t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static constexpr vector3 lerp(const vector3& a, const vector3& b, float t) { return a * (1.0f - t) + b * t; }

    constexpr bool operator==(const vector3&) const = default;
    // Any index besides 0 and 1 picks z, so callers must keep the axis within 0 to 2.
    VKR_INLINE constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    VKR_INLINE constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    const float* data() const { return &x; }
    float* data() { return &x; }

    VKR_INLINE constexpr vector3 operator-() const { return {-x, -y, -z}; }
    VKR_INLINE constexpr vector3 operator+(const vector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    VKR_INLINE constexpr vector3 operator-(const vector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    VKR_INLINE constexpr vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Divides without a test: a zero s gives infinities or NaNs. The length methods below check
    // for zero before they divide.
    VKR_INLINE constexpr vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    // The compound operators go through the binary ones, so a change to the arithmetic there
    // reaches both forms.
    VKR_INLINE constexpr vector3& operator+=(const vector3& b) { return *this = *this + b; }
    VKR_INLINE constexpr vector3& operator-=(const vector3& b) { return *this = *this - b; }
    VKR_INLINE constexpr vector3& operator*=(float s) { return *this = *this * s; }
    VKR_INLINE constexpr vector3& operator/=(float s) { return *this = *this / s; }

    VKR_INLINE constexpr float dot(const vector3& b) const { return x * b.x + y * b.y + z * b.z; }
    // The order matters: unitX cross unitY is unitZ, and swapping the two negates the result.
    // Parallel vectors give zero, so normalize such a result with care: it would come out as the Z
    // axis.
    VKR_INLINE constexpr vector3 cross(const vector3& b) const {
        return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
    }
    /// The product axis by axis.
    constexpr vector3 scaled(const vector3& b) const { return {x * b.x, y * b.y, z * b.z}; }
    vector3 abs() const { return {__builtin_fabsf(x), __builtin_fabsf(y), __builtin_fabsf(z)}; }

    // Enough for comparing distances without the cost of a root, provided that the other side is
    // squared too.
    VKR_INLINE constexpr float lengthSq() const { return x * x + y * y + z * z; }
    // The squares are summed as floats, so components beyond about 1.8e19 overflow to an infinite
    // length, and very small ones can vanish to a length of zero.
    VKR_INLINE float length() const { return __builtin_sqrtf(lengthSq()); }
    // An exact test on the components, stricter than a length of zero: (1e-30, 0, 0) is not zero
    // here, though its square underflows and length() returns 0.
    constexpr bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    /// The grey value of a colour.
    constexpr float luminance() const { return dot({0.299f, 0.587f, 0.114f}); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    /// A vector with no length has no direction, and is given that of the Z axis.
    vector3 withLength(float newLength) const {
        // The scale keeps the direction for a positive newLength and reverses it for a negative
        // one. (0, 3, 4) with a new length of 10 is scaled by 2 to (0, 6, 8).
        const float current = length();
        return current > 0.0f ? *this * (newLength / current) : vector3(0.0f, 0.0f, newLength);
    }
    vector3 normalized() const {
        // A NaN length fails the test below just as zero does, so both yield the Z axis instead of
        // spreading NaNs.
        const float current = length();
        return current > 0.0f ? *this / current : unitZ();
    }
    void setLength(float newLength) { *this = withLength(newLength); }
    void normalize() { *this = normalized(); }

    void clampLength(float min, float max) {
        // Measured once, and at most one of the limits is applied. A vector already within them is
        // left untouched, so it picks up no rounding; a zero vector with a positive min becomes
        // (0, 0, min).
        const float current = length();
        if (current < min)
            setLength(min);
        else if (current > max)
            setLength(max);
    }
    // A vector that is short enough is not rescaled, and a max of 0 reduces a longer finite one to
    // zero.
    void clampMaxLength(float max) {
        if (length() > max)
            setLength(max);
    }
    // With a positive min this never leaves a zero vector: one without a length comes out along Z,
    // min long.
    void clampMinLength(float min) {
        if (length() < min)
            setLength(min);
    }

    // Takes the smaller value on each axis by itself: (1, 5, 2) with (3, 4, 2) becomes (1, 4, 2).
    // Folding points in one after another gives the low corner of their bounding box. A NaN in b
    // is passed over, while one already here stays.
    constexpr void minComponents(const vector3& b) {
        *this = {b.x < x ? b.x : x, b.y < y ? b.y : y, b.z < z ? b.z : z};
    }
    // The counterpart for the high corner, with the same treatment of NaNs.
    constexpr void maxComponents(const vector3& b) {
        *this = {b.x > x ? b.x : x, b.y > y ? b.y : y, b.z > z ? b.z : z};
    }

    /// Where the limits cross, min wins.
    constexpr void clampComponents(const vector3& min, const vector3& max) {
        // The upper limit has to go first for min to win: with min 5 and max 3, a 4 drops to 3 and
        // is then raised to 5.
        minComponents(max);
        maxComponents(min);
    }
    constexpr void clampComponents(float min, float max) { clampComponents(all(min), all(max)); }

    /// The axis of the largest absolute component; of equals, the last.
    int largestAxis() const {
        const vector3 size = abs();
        // Neither this test nor the next accepts a tie, which moves equal sizes on to the later
        // axis: (2, -2, 1) gives 1, (3, 3, 3) gives 2, and so does the zero vector.
        const int axis = size.x > size.y ? 0 : 1;
        return size[axis] > size.z ? axis : 2;
    }
};

/// A colour (red, green, blue, alpha), a sphere (centre, radius), a plane or a homogeneous point.
struct vector4 {
    // As in vector3, data() relies on these four following one another in this order.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr vector4() = default;
    VKR_INLINE constexpr vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // Puts the fourth value behind a vector, such as the radius behind a sphere's centre; xyz()
    // takes the front part out again.
    VKR_INLINE constexpr vector4(const vector3& v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}

    static constexpr vector4 fromVector3(const vector3& v, float w) { return {v, w}; }
    static constexpr vector4 lerp(const vector4& a, const vector4& b, float t) { return a * (1.0f - t) + b * t; }

    constexpr bool operator==(const vector4&) const = default;
    constexpr float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    constexpr float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    const float* data() const { return &x; }
    float* data() { return &x; }
    // A copy, so changing it does not change this vector. w is dropped, not divided by, which
    // leaves the divide of a homogeneous point to the caller.
    VKR_INLINE constexpr vector3 xyz() const { return {x, y, z}; }

    // w takes part in this and the operators below. Negating a plane turns it to face the other
    // way, but a sphere would get a negative radius.
    constexpr vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr vector4 operator+(const vector4& b) const { return {x + b.x, y + b.y, z + b.z, w + b.w}; }
    constexpr vector4 operator-(const vector4& b) const { return {x - b.x, y - b.y, z - b.z, w - b.w}; }
    constexpr vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr vector4& operator+=(const vector4& b) { return *this = *this + b; }
    constexpr vector4& operator-=(const vector4& b) { return *this = *this - b; }
    constexpr vector4& operator*=(float s) { return *this = *this * s; }

    // For a plane and vector4(p, 1) this is the normal's dot product with p, plus the plane's w.
    constexpr float dot(const vector4& b) const { return x * b.x + y * b.y + z * b.z + w * b.w; }
    /// The product component by component, as when one colour tints another.
    constexpr vector4 scaled(const vector4& b) const { return {x * b.x, y * b.y, z * b.z, w * b.w}; }

    /// Where the limits cross, min wins.
    constexpr void clampComponents(float min, float max) {
        // The list holds addresses, so that the assignments reach the vector itself and not
        // copies.
        for (float* component : {&x, &y, &z, &w}) {
            // max is tested before min, which gives min the last word. A NaN fails both tests and
            // stays.
            if (*component > max)
                *component = max;
            if (*component < min)
                *component = min;
        }
    }
};

// Lets the factor stand on the left as well; the member operator does the work.
VKR_INLINE constexpr vector2 operator*(float s, const vector2& v) {
    return v * s;
}
VKR_INLINE constexpr vector3 operator*(float s, const vector3& v) {
    return v * s;
}
VKR_INLINE constexpr vector4 operator*(float s, const vector4& v) {
    return v * s;
}

// Free forms of the members, for formulas that read better with both operands as arguments.
VKR_INLINE constexpr float dot(const vector3& a, const vector3& b) {
    return a.dot(b);
}
VKR_INLINE constexpr vector3 cross(const vector3& a, const vector3& b) {
    return a.cross(b);
}
// Compare this with a squared range: points 5 apart give 25. The order of the points makes no
// difference.
VKR_INLINE constexpr float distanceSq(const vector3& a, const vector3& b) {
    return (a - b).lengthSq();
}
// Takes a root, so distanceSq is cheaper where two distances are merely compared.
VKR_INLINE float distance(const vector3& a, const vector3& b) {
    return (a - b).length();
}

/// Two unit vectors at right angles to each other and to the unit vector v.
void makePerpendicularAxes(const vector3& v, vector3& p, vector3& q);
