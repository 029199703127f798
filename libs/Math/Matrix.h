// Matrices, stored column by column and applied to column vectors: (a * b) * v does b first. Both start as the
// identity.
#pragma once

#include "Math/Vector.h"

/// A rotation, perhaps with a scale. As an orientation its columns are the object's right, up and forward axes in the
/// world, so it turns local coordinates into world coordinates and its transpose turns them back.
struct matrix3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row r of column c is m[3 * c + r]

    static constexpr matrix3 identity() { return {}; }
    static constexpr matrix3 fromColumns(const vector3& a, const vector3& b, const vector3& c) {
        return {{a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z}};
    }
    static constexpr matrix3 fromRows(const vector3& a, const vector3& b, const vector3& c) {
        return {{a.x, b.x, c.x, a.y, b.y, c.y, a.z, b.z, c.z}};
    }

    // These turn vectors by MINUS the angle in the right-handed sense; transpose them for the other.
    static matrix3 rotationX(float radians);
    static matrix3 rotationY(float radians);
    static matrix3 rotationZ(float radians);
    static matrix3 fromEuler(float x, float y, float z);
    static matrix3 fromEuler(const vector3& radians) { return fromEuler(radians.x, radians.y, radians.z); }

    /// The world-to-local matrix of a frame: right, up and forward are its ROWS.
    static matrix3 fromDirectionAndUp(const vector3& direction, const vector3& up);

    constexpr bool operator==(const matrix3&) const = default;
    VKR_INLINE constexpr float& operator[](int element) { return m[element]; }
    VKR_INLINE constexpr float operator[](int element) const { return m[element]; }
    VKR_INLINE constexpr float& operator()(int row, int column) { return m[3 * column + row]; }
    VKR_INLINE constexpr float operator()(int row, int column) const { return m[3 * column + row]; }
    const float* data() const { return m; }

    VKR_INLINE constexpr vector3 column(int i) const { return {m[3 * i], m[3 * i + 1], m[3 * i + 2]}; }
    VKR_INLINE constexpr vector3 row(int i) const { return {m[i], m[i + 3], m[i + 6]}; }
    VKR_INLINE constexpr vector3 right() const { return column(0); }
    VKR_INLINE constexpr vector3 up() const { return column(1); }
    VKR_INLINE constexpr vector3 forward() const { return column(2); }

    constexpr void setIdentity() { *this = {}; }
    constexpr void setColumn(int i, const vector3& v) {
        m[3 * i] = v.x;
        m[3 * i + 1] = v.y;
        m[3 * i + 2] = v.z;
    }
    constexpr void setRow(int i, const vector3& v) {
        m[i] = v.x;
        m[i + 3] = v.y;
        m[i + 6] = v.z;
    }

    constexpr vector3 operator*(const vector3& v) const {
        return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                m[2] * v.x + m[5] * v.y + m[8] * v.z};
    }
    /// transposed() * v: a world direction in the frame of this orientation.
    constexpr vector3 toLocal(const vector3& v) const { return {dot(right(), v), dot(up(), v), dot(forward(), v)}; }
    constexpr matrix3 operator*(const matrix3& b) const {
        return fromColumns(*this * b.column(0), *this * b.column(1), *this * b.column(2));
    }
    constexpr matrix3& operator*=(const matrix3& b) { return *this = *this * b; }

    constexpr matrix3 transposed() const { return {{m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]}}; }
    constexpr void transpose() { *this = transposed(); }
    constexpr float determinant() const {
        return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
               m[2] * (m[3] * m[7] - m[4] * m[6]);
    }

    /// The identity for a matrix that is singular or nearly so.
    matrix3 inverted() const;
    void invert() { *this = inverted(); }
};

/// A placement in space (rotation and scale in the first three columns, position in the last) or a projection.
struct matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // row r of column c is m[4 * c + r]

    static constexpr matrix4 identity() { return {}; }
    static constexpr matrix4 fromMatrix3(const matrix3& r, const vector3& position = {}) {
        return {{r[0], r[1], r[2], 0, r[3], r[4], r[5], 0, r[6], r[7], r[8], 0, position.x, position.y, position.z, 1}};
    }
    static constexpr matrix4 fromTranslation(const vector3& position) { return fromMatrix3({}, position); }
    static matrix4 multiply(const matrix4& a, const matrix4& b);

    constexpr bool operator==(const matrix4&) const = default;
    VKR_INLINE constexpr float& operator[](int element) { return m[element]; }
    VKR_INLINE constexpr float operator[](int element) const { return m[element]; }
    VKR_INLINE constexpr float& operator()(int row, int column) { return m[4 * column + row]; }
    VKR_INLINE constexpr float operator()(int row, int column) const { return m[4 * column + row]; }
    const float* data() const { return m; }
    float* data() { return m; }

    constexpr vector4 column(int i) const { return {columnXYZ(i), m[4 * i + 3]}; }
    constexpr vector4 row(int i) const { return {m[i], m[i + 4], m[i + 8], m[i + 12]}; }
    VKR_INLINE constexpr vector3 columnXYZ(int i) const { return {m[4 * i], m[4 * i + 1], m[4 * i + 2]}; }
    constexpr vector3 right() const { return columnXYZ(0); }
    constexpr vector3 up() const { return columnXYZ(1); }
    constexpr vector3 forward() const { return columnXYZ(2); }
    constexpr vector3 translation() const { return columnXYZ(3); }
    constexpr matrix3 getMatrix3() const { return matrix3::fromColumns(right(), up(), forward()); }
    constexpr bool isAffine() const { return row(3) == vector4(0, 0, 0, 1); }

    constexpr void setIdentity() { *this = {}; }
    constexpr void setColumnXYZ(int i, const vector3& v) {
        m[4 * i] = v.x;
        m[4 * i + 1] = v.y;
        m[4 * i + 2] = v.z;
    }
    constexpr void setTranslation(const vector3& position) { setColumnXYZ(3, position); }

    /// Scales along the outer axes, leaving the translation.
    constexpr void scaleRows(const vector3& scale) {
        for (int i = 0; i < 3; ++i)
            setColumnXYZ(i, columnXYZ(i).scaled(scale));
    }
    /// Scales the first three columns.
    constexpr void scaleAxes(float scale) {
        for (int i = 0; i < 12; ++i)
            m[i] *= scale;
    }

    /// Transforms a point: the translation applies.
    constexpr vector3 operator*(const vector3& point) const { return transformDirection(point) + translation(); }
    constexpr vector3 transformDirection(const vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    constexpr vector4 operator*(const vector4& v) const {
        return {row(0).dot(v), row(1).dot(v), row(2).dot(v), row(3).dot(v)};
    }
    matrix4 operator*(const matrix4& b) const { return multiply(*this, b); }
    matrix4& operator*=(const matrix4& b) { return *this = multiply(*this, b); }

    matrix4 transposed() const;
    void transpose() { *this = transposed(); }

    /// The identity for a singular matrix.
    matrix4 inverted() const;
    void invertInPlace() { *this = inverted(); }
};

/// The orientation that faces along a heading with its wings level.
matrix3 orientationFromHeading(const vector3& heading);

// These take their two unit axes as given and derive the third.
matrix3 orientationFromHeadingAndUp(const vector3& forward, const vector3& up);
matrix3 orientationFromForwardAndRight(const vector3& forward, const vector3& right);
