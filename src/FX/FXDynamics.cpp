/*
 * Turns a particle's velocity and position into its transform at each update, with drift() as the
 * shared step that damps first and then moves; the planar kind only places it. The wind is one
 * value for all Newton particles, so setWind() also acts on those in flight. Only the local kind
 * ever asks to stop.
 */
#include "FX/FXDynamics.h"

#include "FX/FXMath.h"
#include "FX/FXType.h"

namespace {

constexpr float kDragPeriod = 0.1f;
constexpr vector3 kGravity{0.0f, -58.86f, 0.0f};
vector3 s_wind;

}  // namespace

// With drag 0.8, a step of 0.05 gives 1 - 0.2 * 0.5 = 0.9. Steps beyond kDragPeriod damp no
// further than 0.8.
float FXDynamics::dampingFactor(float drag, float dt) {
    return std::max(1.0f - (1.0f - drag) * std::clamp(dt / kDragPeriod, 0.0f, 1.0f), 0.0f);
}

void FXManager::Dynamics::drift(float dt) {
    m_velocity *= FXDynamics::dampingFactor(m_drag, dt);
    m_position += m_velocity * dt;
}

void FXDynamicsNewton::setWind(const vector3& wind) {
    s_wind = wind;
}

bool FXDynamicsNewton::update(FXManager::Object& object, float dt) {
    m_velocity += (kGravity * m_gravityFactor + s_wind * m_windFactor) * dt;
    drift(dt);
    object.setTransform(fxMatrixFromForward(m_velocity, m_position));
    return false;
}

bool FXDynamicsPlanar::update(FXManager::Object& object, float dt) {
    object.setTransform(matrix4::fromTranslation(m_position));
    return false;
}

bool FXDynamicsLocal::update(FXManager::Object& object, float dt) {
    const FXManager& manager = *FXManager::instance();
    const std::optional<matrix4> parent = manager.getTransform(object.getParent());
    if (!parent)
        return true;
    const matrix3 axes = parent->getMatrix3();
    const vector3 anchor = *parent * manager.getVectorValue(object.getParent()).value_or(vector3());
    // Position and velocity arrive in world space and are converted once, at the first update,
    // when the parent's frame is known.
    if (!m_inParentFrame) {
        m_inParentFrame = true;
        m_position = axes.toLocal(m_position - anchor);
        m_velocity = axes.toLocal(m_velocity);
    }
    drift(dt);
    object.setTransform(matrix4::fromMatrix3(axes, anchor + axes * m_position));
    return false;
}

bool FXDynamicsGravwell::update(FXManager::Object& object, float dt) {
    const FXManager& manager = *FXManager::instance();
    if (const std::optional<matrix4> parent = manager.getTransform(object.getParent())) {
        // At the very centre there is no direction to normalize, so the pull is skipped.
        if (const vector3 towards = parent->translation() - m_position; !towards.isZero())
            m_velocity += towards.normalized() * (manager.getStrength(object.getParent()) * dt);
    }
    drift(dt);
    object.setTransform(matrix4::fromMatrix3(object.getTransform().getMatrix3(), m_position));
    return false;
}
