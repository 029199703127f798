#pragma once

#include "Math/Matrix.h"
#include "SimVis/Camera/Frustum.h"

/// The part of the whole view that a projection covers, as fractions of its width and height.
struct ViewWindow {
    float x0 = 0.0f;
    float x1 = 1.0f;
    float y0 = 0.0f;
    float y1 = 1.0f;
};

/// The identity unless both distances are positive. The field of view is vertical, in degrees.
matrix4 perspectiveFromFieldOfView(float fieldOfView, float aspect, float nearPlane, float farPlane,
                                   const ViewWindow& window = {});

/// A view and a projection. It looks along -Z of its own space.
///
/// The setters only store: the projection and the eye change at update(), and the frustum at updateFrustum().
class Camera {
public:
    Camera() { Camera::update(); }
    virtual ~Camera() = default;

    virtual void update();
    void updateFrustum();

    // Angles are in degrees.
    void setFieldOfView(float vertical) { m_fieldOfView = vertical; }
    void setNearPlane(float distance) { m_nearPlane = distance; }
    void setFarPlane(float distance) { m_farPlane = distance; }
    void setAspect(float aspect) { m_aspect = aspect; }
    void setViewport(const ViewWindow& window) { m_viewport = window; }
    float getFieldOfView() const { return m_fieldOfView; }
    float getHorizontalFieldOfView() const { return m_aspect * m_fieldOfView; }
    float getAspect() const { return m_aspect; }
    float getNearPlane() const { return m_nearPlane; }
    float getFarPlane() const { return m_farPlane; }
    const ViewWindow& getViewport() const { return m_viewport; }

    /// Lets a cinematic take the camera's place.
    void setSuppliedView(const matrix4& view) { m_suppliedView = view; }
    void setUseSuppliedView(bool use) { m_useSuppliedView = use; }

    const matrix4& getView() const { return m_view; }
    /// The view without its translation.
    const matrix4& getOrientation() const { return m_orientation; }
    const matrix4& getProjection() const { return m_projection; }
    const Frustum& getFrustum() const { return m_frustum; }
    const vector3& getEyePosition() const { return m_eye; }
    vector3 getRight() const { return m_view.row(0).xyz(); }
    vector3 getUp() const { return m_view.row(1).xyz(); }
    vector3 getForward() const { return -m_view.row(2).xyz(); }

    bool sphereInFrustum(const vector3& centre, float radius) const { return m_frustum.touchesSphere(centre, radius); }
    /// The direction through a place in the view, from 0 to 1 rightward and upward.
    vector3 getPickDirection(float x, float y) const;

    /// The fraction of the view's width that a length covers at a point in the camera's space, or in the world.
    float projectedSize(const vector4& viewPoint, float length) const;
    float projectedSizeAt(const vector3& point, float length) const;
    /// The apparent area of a disc, where half the view's height is 1.
    float projectedArea(const vector3& point, float radius) const;

protected:
    matrix4 m_view;
    matrix4 m_orientation;
    matrix4 m_suppliedView;
    bool m_useSuppliedView = false;

private:
    matrix4 m_projection;
    vector3 m_eye;
    ViewWindow m_viewport;
    float m_fieldOfView = 70.0f;
    float m_aspect = 1.0f;
    float m_nearPlane = 3.0f;
    float m_farPlane = 900000.0f;
    float m_halfHeight = 1.0f;  // of the view, at distance 1
    Frustum m_frustum;
};
