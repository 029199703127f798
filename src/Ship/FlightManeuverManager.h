#pragma once

#include "Math/Vector.h"
#include "Ship/Motion/FlightManeuverID.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// One stage of a manoeuvre. Directions are in the frame that the ship had when the manoeuvre began, and speeds are
/// shares of the ship's top speeds.
struct FlightManeuverPoint {
    vector3 forward{};
    vector3 up{};
    float timeDelay = 0.0f;  ///< The least number of seconds that the stage lasts.
    float wishForwardBackwardSpeed = 0.0f;
    float wishLeftRightSpeed = 0.0f;
    float wishUpDownSpeed = 0.0f;
    vector3 wishRotation{};          ///< Unless it is zero, the ship spins instead of turning towards `forward`.
    bool ignoreOrientation = false;  ///< The stage may end before the ship faces `forward`.
    float accelerationMultiplier = 0.0f;
    float rotationAccelerationMultiplier = 0.0f;
};

/// A loop, a roll or a break turn.
struct FlightManeuver {
    /// Null past the end.
    const FlightManeuverPoint* getPoint(std::int32_t index) const {
        return static_cast<std::size_t>(index) < points.size() ? &points[index] : nullptr;
    }

    std::string name;
    std::vector<FlightManeuverPoint> points;
};

/// The flight manoeuvres that the data defines, numbered in the order of their file.
class FlightManeuverManager {
public:
    static FlightManeuverManager& instance();
    static bool startup();
    static bool shutdown();

    /// Appends those of the file. A missing file, or a manoeuvre without a name, is fatal.
    void load();
    void reload();

    /// NoFlightManeuver for "None"; any other unknown name is fatal.
    FlightManeuverID getManeuver(std::string_view name) const;
    /// Null for an id that names none.
    const FlightManeuver* getManeuverById(FlightManeuverID id) const;
    bool isValidManeuverId(FlightManeuverID id) const { return getManeuverById(id) != nullptr; }

private:
    static constexpr FlightManeuverID kFirstId = 100;

    std::vector<FlightManeuver> m_maneuvers;
    std::map<std::string, FlightManeuverID, std::less<>> m_idByName;
};
