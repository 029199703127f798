/*
 * Builds the projection and derives from it and the view what callers ask about: the eye, the
 * frustum, pick directions and apparent sizes. The view must be set before update reads the eye
 * out of its inverse, and updateFrustum must come after update because it uses that eye.
 */
#include "SimVis/Camera/Camera.h"

#include <algorithm>

namespace {

float halfHeightOf(float fieldOfView) {
    return Math::tan(0.5f * degToRad(fieldOfView));
}

}  // namespace

matrix4 perspectiveFromFieldOfView(float fieldOfView, float aspect, float nearPlane, float farPlane,
                                   const ViewWindow& window) {
    matrix4 projection;
    if (nearPlane <= 0.0f || farPlane <= 0.0f)
        return projection;

    // The window cuts a part out of the whole near rectangle. At 90 degrees, aspect 1 and near
    // plane 3, x from 0.5 to 1 gives left 0 and right 3, so the horizontal scale is 2 and the
    // shift 1.
    const float halfHeight = nearPlane * halfHeightOf(fieldOfView);
    const float halfWidth = halfHeight * aspect;
    const float left = lerpFloat(-halfWidth, halfWidth, window.x0);
    const float right = lerpFloat(-halfWidth, halfWidth, window.x1);
    const float bottom = lerpFloat(-halfHeight, halfHeight, window.y0);
    const float top = lerpFloat(-halfHeight, halfHeight, window.y1);

    projection(0, 0) = 2.0f * nearPlane / (right - left);
    projection(1, 1) = 2.0f * nearPlane / (top - bottom);
    projection(0, 2) = (right + left) / (right - left);
    projection(1, 2) = (top + bottom) / (top - bottom);
    projection(2, 2) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    projection(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    projection(3, 2) = -1.0f;
    projection(3, 3) = 0.0f;
    return projection;
}

void Camera::update() {
    m_projection = perspectiveFromFieldOfView(m_fieldOfView, m_aspect, m_nearPlane, m_farPlane, m_viewport);
    m_halfHeight = halfHeightOf(m_fieldOfView);
    m_eye = m_view.inverted().translation();
}

void Camera::updateFrustum() {
    m_frustum = Frustum(m_eye, matrix3::fromColumns(getRight(), getUp(), getForward()), 0.5f * degToRad(m_fieldOfView),
                        0.5f * degToRad(getHorizontalFieldOfView()));
}

// Works on a plane where the view is 1 high, hence 0.5 / m_halfHeight forward. At 90 degrees,
// (0.5, 1) gives equal parts forward and up.
vector3 Camera::getPickDirection(float x, float y) const {
    return (getForward() * (0.5f / m_halfHeight) + getRight() * ((x - 0.5f) * m_aspect) + getUp() * (y - 0.5f))
        .normalized();
}

float Camera::projectedSize(const vector4& viewPoint, float length) const {
    // Clip space is 2 wide, hence the final half.
    return m_projection(0, 0) * length / m_projection.row(3).dot(viewPoint) * 0.5f;
}

float Camera::projectedSizeAt(const vector3& point, float length) const {
    return projectedSize({m_view * point, 1.0f}, length);
}

float Camera::projectedArea(const vector3& point, float radius) const {
    // The near plane is the least depth, so a point beside or behind the eye can't give a zero or
    // negative divisor.
    const float depth = std::max(-m_view.row(2).dot({point, 1.0f}), m_nearPlane);
    return kPi * square(radius / depth / m_halfHeight);
}
