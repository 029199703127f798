/*
 * Builds rotations and orientation frames, multiplies and transposes 4x4 matrices, and inverts
 * both sizes. An affine 4x4 matrix is inverted through the same 3x3 adjugate that matrix3 uses,
 * any other by elimination. Where no inverse is found the identity comes back, and the caller gets
 * no other sign of failure.
 */
#include "Math/Matrix.h"

#include <utility>

namespace {

constexpr float kSmallestInvertibleDeterminant = 0.001f;

/// Stands in for the world's up when the heading itself points there.
constexpr vector3 kTiltedUp{0.0f, 0.9928768f, 0.11914522f};

// Each row is the cross product of two columns, so it is perpendicular to both, and its dot
// product with the third is determinant / determinant = 1. The caller must rule out a zero
// determinant.
matrix3 inverseByAdjugate(const matrix3& a, float determinant) {
    return matrix3::fromRows(cross(a.column(1), a.column(2)) / determinant,
                             cross(a.column(2), a.column(0)) / determinant,
                             cross(a.column(0), a.column(1)) / determinant);
}

matrix4 affineInverse(const matrix4& a) {
    const matrix3 block = a.getMatrix3();
    const float determinant = block.determinant();
    // Refuses only an exact zero, whereas matrix3::inverted() has a threshold: a uniform scale of
    // 0.05, determinant 0.000125, is inverted here but gives the identity there.
    if (determinant == 0.0f)
        return {};
    const matrix3 inverse = inverseByAdjugate(block, determinant);
    return matrix4::fromMatrix3(inverse, -(inverse * a.translation()));
}

/// Elimination with pivoting, because a view-projection matrix can have a singular upper-left block.
matrix4 generalInverse(matrix4 a) {
    matrix4 inverse;
    for (int step = 0; step < 4; ++step) {
        int pivotRow = step;
        for (int row = step + 1; row < 4; ++row) {
            if (std::abs(a(row, step)) > std::abs(a(pivotRow, step)))
                pivotRow = row;
        }
        // Copied before the swap and division below, which overwrite the entry it came from.
        const float pivot = a(pivotRow, step);
        if (pivot == 0.0f)
            return {};

        for (matrix4* side : {&a, &inverse}) {
            for (int column = 0; column < 4; ++column) {
                std::swap((*side)(step, column), (*side)(pivotRow, column));
                (*side)(step, column) /= pivot;
            }
        }
        for (int row = 0; row < 4; ++row) {
            if (row == step)
                continue;
            // Copied, because the subtraction at column `step` clears this entry while later
            // columns still need it.
            const float factor = a(row, step);
            for (int column = 0; column < 4; ++column) {
                a(row, column) -= factor * a(step, column);
                inverse(row, column) -= factor * inverse(step, column);
            }
        }
    }
    return inverse;
}

}  // namespace

// The values are listed column by column, so the second column is (0, c, -s): a quarter turn takes
// Y to -Z.
matrix3 matrix3::rotationX(float radians) {
    const float s = Math::sin(radians), c = Math::cos(radians);
    return {{1, 0, 0, 0, c, -s, 0, s, c}};
}

matrix3 matrix3::rotationY(float radians) {
    const float s = Math::sin(radians), c = Math::cos(radians);
    return {{c, 0, s, 0, 1, 0, -s, 0, c}};
}

matrix3 matrix3::rotationZ(float radians) {
    const float s = Math::sin(radians), c = Math::cos(radians);
    return {{c, -s, 0, s, c, 0, 0, 0, 1}};
}

matrix3 matrix3::fromEuler(float x, float y, float z) {
    return rotationZ(z) * rotationY(y) * rotationX(x);
}

matrix3 matrix3::fromDirectionAndUp(const vector3& direction, const vector3& up) {
    const vector3 forward = direction.normalized();
    // Removes the part of `up` along `forward`, so the two need not be perpendicular; if they are
    // parallel, nothing is left to normalise.
    const vector3 trueUp = (up - forward * dot(up, forward)).normalized();
    return fromRows(cross(trueUp, forward), trueUp, forward);
}

matrix3 matrix3::inverted() const {
    const float det = determinant();
    return std::abs(det) <= kSmallestInvertibleDeterminant ? identity() : inverseByAdjugate(*this, det);
}

matrix4 matrix4::multiply(const matrix4& a, const matrix4& b) {
    matrix4 product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row)
            product(row, column) = a.row(row).dot(b.column(column));
    }
    return product;
}

matrix4 matrix4::transposed() const {
    matrix4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row)
            result(row, column) = (*this)(column, row);
    }
    return result;
}

matrix4 matrix4::inverted() const {
    return isAffine() ? affineInverse(*this) : generalInverse(*this);
}

matrix3 orientationFromHeading(const vector3& heading) {
    const vector3 forward = heading.normalized();
    // For a heading straight up, unitY would give a zero cross product. The tilted hint gives
    // right = -X and up = +Z.
    const vector3 upHint = forward == vector3::unitY() ? kTiltedUp : vector3::unitY();
    // Normalised first: heading straight down the product is zero, and up must follow the fallback axis.
    const vector3 right = cross(upHint, forward).normalized();
    return matrix3::fromColumns(right, cross(forward, right).normalized(), forward);
}

// `up` and `forward` go in unaltered, so the result is a rotation only if they are perpendicular.
matrix3 orientationFromHeadingAndUp(const vector3& forward, const vector3& up) {
    return matrix3::fromColumns(cross(up, forward).normalized(), up, forward);
}

matrix3 orientationFromForwardAndRight(const vector3& forward, const vector3& right) {
    return matrix3::fromColumns(right, cross(forward, right).normalized(), forward);
}
