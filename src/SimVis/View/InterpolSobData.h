#pragma once

#include "Math/Matrix.h"
#include "Math/Quaternion.h"
#include "Math/Vector.h"
#include "Sim/Save/Saveable.h"

class Sob;

/// The two latest simulated poses of a space object and their blend for the frame being drawn. The view keeps one
/// for each object (SobViewState) and fills it from the object after each step; it belongs to this machine.
class InterpolSobData final : public Saveable {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

    /// Forgets the older pose, so that the object is drawn at the new one at once.
    void reset(const Sob& sob, const vector3& position, const matrix3& orientation);
    /// Brings the blend up to date. Objects at rest (`wanted` false) or far away snap to their newest pose.
    void update(const Sob& sob, bool wanted, float cameraDistanceSquared);

    const vector3& getPosition() const { return m_interpolPosition; }
    const matrix3& getOrientation() const { return m_interpolCoordSys; }
    const vector3& getGeometricPosition() const { return m_interpolGeometricPosition; }
    /// No step has been taken since the object appeared.
    bool isBrandNew() const { return m_brandNew; }

    /// Places the drawn object directly, for cinematics and hyperspace windows.
    void setPose(const vector3& position, const matrix3& orientation) {
        m_interpolPosition = position;
        m_interpolCoordSys = orientation;
    }

private:
    void takeNewState(const Sob& sob, bool blending);

    // The drawn pose first, together: the sounds that follow a ship's joints read it every step, drawn or not.
    vector3 m_interpolPosition{};
    matrix3 m_interpolCoordSys{};
    vector3 m_oldPosition{};
    vector3 m_newPosition{};
    vector3 m_oldGeometricPosition{};
    vector3 m_newGeometricPosition{};
    vector3 m_interpolGeometricPosition{};
    float m_geometricRadius = 0.0f;
    quaternion m_oldCoordSys{};
    quaternion m_newCoordSys{};
    float m_oldSimulationTime = -1.0f;  // negative, so that the first update finds a new step
    bool m_bCloseEnough = false;
    bool m_brandNew = true;
};
