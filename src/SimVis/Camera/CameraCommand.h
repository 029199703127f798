#pragma once

#include "Sim/SobID.h"
#include "Sim/Task/Task.h"
#include "SimVis/Camera/CameraControl.h"
#include "SimVis/Camera/CameraFocus.h"
#include "SimVis/Camera/CameraInterpolation.h"

#include <optional>
#include <vector>

/// Something that must follow the camera, told after each of its moves.
class CameraCommandExtUpdate {
public:
    virtual void update(const Camera& camera) = 0;

protected:
    ~CameraCommandExtUpdate() = default;
};

/// Steers the game's camera.
///
/// Panning, the mouse, flights and scripts never move the camera itself. They move the goal, the state of the current
/// focus, and once a frame the camera glides towards that. Nothing here is saved, or reaches the simulation.
class CameraCommand final : public Task {
public:
    /// A pose, by the two points that fix it.
    struct Shot {
        vector3 target;
        vector3 eye;
    };

    /// Null outside a game.
    static CameraCommand* instance();
    static bool startModule();
    static bool stopModule();

    CameraCommand();
    int execute(float dt) override;

    GameCamera& getCamera() { return m_camera; }
    /// The goal.
    CameraState& getCurrentCamera() { return focus().state; }
    void setCameraParams(float fieldOfView, float aspect, float nearPlane, float farPlane);
    void addExtUpdate(CameraCommandExtUpdate& updater) { m_extUpdates.push_back(&updater); }
    void removeExtUpdate(CameraCommandExtUpdate& updater);

    void allowControl(bool allow) { m_controlAllowed = allow; }
    void setInterpolate(bool interpolate) { m_interpolate = interpolate; }
    void setScriptedMove(bool scripted) { m_scriptedMove = scripted; }
    /// Whether the camera is kept out of ships. Returns the previous setting.
    bool setCollision(bool on);

    // The player's input

    void setDragInput(float x, float y) { m_control.setDragInput(x, y); }
    void setWheelFactor(float factor) { m_control.setWheelFactor(factor); }
    void zoomClose(bool in);
    /// Once a frame, with amounts from -1 to 1.
    void pan(float dt, float vertical, float horizontal);

    // What the player has done, for tutorials.
    float getLastZoomAmount() const { return m_control.getLastZoom(); }
    float getPannedAmount() const { return m_pannedAmount; }
    float getRotatedAmount() const { return m_rotatedAmount; }
    void resetPanned() { m_pannedAmount = 0.0f; }
    void resetRotated() { m_rotatedAmount = 0.0f; }

    // Focus. With `keepSame`, focusing again on the same group moves in on it; with `exact`, any group fills the view;
    // `cull` leaves out the stragglers.

    void focusOnSelection(const Selection& selection, bool keepSame, bool exact, bool cull);
    void focusOnSob(Sob* sob, bool keepSame, bool exact);
    void focusOnPoint(const vector3& point);
    void focusOnSelectionKeepingEye(const Selection& selection);
    void focusOnPointKeepingEye(const vector3& point);
    /// Replaces the group of the current focus, with no new entry in the history.
    void focusOnSelectionCentre(const Selection& selection);
    /// Looks at the main body of the local player's fleet. False when there is none, or the camera is spoken for.
    bool refocusOwnShips();
    /// Jumps there.
    void useCameraPoint(const Shot& shot, bool autoMove = false, bool userControl = true);

    void cancelFocus();
    void focusForward();
    void resetFocusHistory() { m_history.keepNewestOnly(); }
    void saveFocus();
    void restoreFocus();
    void clearSavedFocus();

    bool isFocusSelection() const { return focus().isSelection; }
    const Selection& getFocusSelection() const { return focus().selection; }
    std::optional<vector3> getCurrentFocusPoint() const;
    bool isFocusedOn(const Selection& selection) const;
    bool hasFocused(const Sob* sob) const { return m_history.contains(sob); }

    // Moves that take time. A flight ends `distance` from its object; within `buffer` of that it is a jump.

    void flyTo(const vector3& position, float distance, float buffer, float seconds, const SobID& sob,
               bool userControl);
    void flyToSob(const Sob& sob, float distance, float buffer, float seconds);
    void flyToSobAtSpeed(const Sob& sob, float distance, float buffer, float speed, bool userControl);
    void startTimedMove(const Shot& from, const Shot& to, float seconds);

private:
    struct CameraFlight {
        SobID sob;
        vector3 position;  // the object's last known
        vector3 offset;    // from there to the eye's destination
        std::uint32_t timer = 0;
        float milliseconds = 0.0f;
        float length = 0.0f;
        bool floatWasEnabled = true;
    };

    struct TimedMove {
        Shot from;
        Shot to;
        float duration = 0.0f;
        float elapsed = 0.0f;
    };

    static constexpr float kRefocusDelay = 10000.0f;  // seconds

    CameraFocus& focus() const { return m_history.current(); }
    void clampGoalDistance();
    void cullStragglers(Selection& selection) const;
    void focusOnSelectionCore(const Selection& selection, bool keepSame, bool exact);
    void retainDistance();
    void snapKeepingEye();

    void steer(float dt);
    void follow(float dt);
    void updateRefocusTimer(float dt);

    bool isPanning() const;
    vector3 panDirection(float vertical, float horizontal) const;
    float panSpeed() const;
    vector3 applyPan(float dt);
    vector3 clampPanToWorld(const vector3& movement) const;

    bool updateFlyTo();
    void endFlight();
    void updateTimedMove(float dt);
    void checkCollision();
    const Sob* findShipAtEye(float margin) const;

    CameraInterpolation m_interpolation;
    CameraControl m_control;
    GameCamera m_camera;
    CameraFocusHistory m_history;
    std::vector<CameraCommandExtUpdate*> m_extUpdates;

    bool m_followContinuous = true;  // off for the frame after a jump to an object
    bool m_interpolate = true;
    bool m_controlAllowed = true;
    bool m_scriptedMove = false;
    bool m_collision = true;
    float m_refocusTimer = kRefocusDelay;

    vector3 m_panOffset;  // still to be moved
    vector3 m_panVelocity;
    SpringClock m_panClock;
    float m_panTime = 0.0f;  // how far into the ramp of speed
    vector2 m_lastPanInput;
    float m_pannedAmount = 0.0f;   // sum of squared moves
    float m_rotatedAmount = 0.0f;  // degrees

    Selection m_savedSelection;
    std::optional<Shot> m_savedShot;
    std::optional<CameraFlight> m_flight;
    std::optional<TimedMove> m_timedMove;
};
