#pragma once

#include "Math/Matrix.h"
#include "Math/Vector.h"
#include "Sim/Selection.h"

class Camera;

/// The disc on which the player picks the destination of a move.
class PiePlate {
public:
    // PENDING(MainUI): all but these entry points; the disc is hidden and its destination is its centre
    /// Null without the in-game interface.
    static PiePlate* instance() { return nullptr; }

    bool isActive() const { return m_state != kHidden; }
    /// Of the destination above the disc's centre.
    float getMoveHeight() const { return 0.0f; }
    /// While on, the destination stays above or below the point.
    void lockXZ(bool on, const vector3& point) {}

    static constexpr int kShown = 0;
    static constexpr int kHidden = 2;

    void show(bool grow) {}
    void reset() { m_state = kHidden; }
    int getState() const { return m_state; }
    void setState(int state) { m_state = state; }
    bool isState(int state) const { return m_state == state; }
    void setShips(const Selection& ships) {}
    void setOrderType(int orderType) {}
    void setShape(int shape) {}
    void resetHeight() {}
    void addHeight(float height) {}
    bool isHeightMode() const { return false; }
    void setHeightMode(bool on) {}
    bool isAngleMode() const { return false; }
    void setAngleMode(bool on) {}
    bool isHoldingPlanarPoint() const { return false; }
    void setHoldPlanarPoint(bool on) {}
    void setShowDestination(bool on) {}
    bool allowsMouseOver() const { return false; }
    void setAllowMouseOver(bool on) {}
    void setHyperspaceCost(int cost) {}
    const vector3& getCentre() const { return m_centre; }
    const vector3& getDestination() const { return m_centre; }
    bool isDestinationInvalid() const { return false; }
    vector3 getBoxCorner() const { return m_centre; }
    void snapToHighlightedFoot() {}
    void updateCentre() {}
    void update(float mouseX, float mouseY, Camera& camera) {}
    /// False when the destination is behind the camera.
    bool getDestinationScreenPoint(float& x, float& y, const matrix4& view, const matrix4& projection) const {
        return false;
    }

private:
    int m_state = kHidden;
    vector3 m_centre;
};
