/*
 * Reads the manoeuvres from a Lua script into a list and a map from name to id. An id is a fixed
 * offset plus the position in the list, so looking one up needs no search. Startup and reload fill
 * the single instance, and shutdown empties it.
 */
#include "Ship/FlightManeuverManager.h"

#include "Debug/Debug.h"
#include "Math/Scalar.h"
#include "Scriptory/Scriptory.h"

namespace {

// A missing key leaves the value untouched, which lets it carry over from the point before.
void readDegrees(const Scriptory& lua, const char* key, float& radians) {
    if (float degrees = 0.0f; lua.Get(key, degrees))
        radians = degToRad(degrees);
}

/// What a point leaves out stays as it was in the point before.
std::vector<FlightManeuverPoint> readPoints(Scriptory& lua) {
    std::vector<FlightManeuverPoint> points;
    // Declared outside the loop so that values carry over: a second point giving only "up" keeps
    // the first one's "forward" and speeds.
    FlightManeuverPoint point;
    const auto table = lua.Enter("points");
    lua.ForEachTable([&](const std::string&) {
        lua.Get("forward", point.forward);
        lua.Get("up", point.up);
        lua.Get("timeDelay", point.timeDelay);
        lua.Get("wishForwardBackwardSpeed", point.wishForwardBackwardSpeed);
        lua.Get("wishLeftRightSpeed", point.wishLeftRightSpeed);
        lua.Get("wishUpDownSpeed", point.wishUpDownSpeed);
        readDegrees(lua, "wishRotationXSpeed", point.wishRotation.x);
        readDegrees(lua, "wishRotationYSpeed", point.wishRotation.y);
        readDegrees(lua, "wishRotationZSpeed", point.wishRotation.z);
        lua.Get("ignoreOrientation", point.ignoreOrientation);
        lua.Get("accelerationMultiplier", point.accelerationMultiplier);
        lua.Get("rotationAccelerationMultiplier", point.rotationAccelerationMultiplier);
        points.push_back(point);
    });
    return points;
}

}  // namespace

FlightManeuverManager& FlightManeuverManager::instance() {
    static FlightManeuverManager manager;
    return manager;
}

bool FlightManeuverManager::startup() {
    instance().reload();
    return true;
}

bool FlightManeuverManager::shutdown() {
    instance() = {};
    return true;
}

void FlightManeuverManager::load() {
    Scriptory lua{{}, Scriptory::DataBudget};
    if (!lua.LoadFile("data:scripts\\FlightManeuvers.lua"))
        dbFatalf("Cannot load scripts\\FlightManeuvers.lua!");

    const auto table = lua.Enter("flightManeuvers");
    // Files may number their entries from 0 or, as a plain list does, from 1.
    const int first = lua.DoesExist(0) ? 0 : 1;
    // With three entries numbered from 1, this reads keys 1 to 3, while the error below counts
    // from 0.
    const int count = lua.CountEntry();
    for (int index = 0; index < count; ++index) {
        const auto entry = lua.Enter(first + index);
        FlightManeuver maneuver;
        if (!lua.Get("name", maneuver.name))
            dbFatalf("Error in scripts\\FlightManeuvers.lua! Maneuver Entry %d", index);
        maneuver.points = readPoints(lua);
        // Must come before the push, while the size is still the new entry's position and the name
        // has not been moved away. The third manoeuvre gets the first id plus 2. If a name
        // repeats, the map points to the later entry.
        m_idByName[maneuver.name] = FirstId + static_cast<FlightManeuverID>(m_maneuvers.size());
        m_maneuvers.push_back(std::move(maneuver));
    }
}

// Loading appends, so it goes into a fresh manager to avoid doubling the list. Pointers from
// getManeuverById do not outlive a reload, and ids shift if the file's order changes.
void FlightManeuverManager::reload() {
    FlightManeuverManager fresh;
    fresh.load();
    *this = std::move(fresh);
}

FlightManeuverID FlightManeuverManager::getManeuver(std::string_view name) const {
    // Tested before the map, so a manoeuvre called "None" in the data could not be found by name.
    if (name == "None")
        return NoFlightManeuver;
    const auto found = m_idByName.find(name);
    if (found == m_idByName.end())
        dbFatalf("The FlightManeuver %s was not found. Make sure the name you typed matches the name in the "
                 "flightmaneuver script!",
                 std::string(name).c_str());
    return found->second;
}

const FlightManeuver* FlightManeuverManager::getManeuverById(FlightManeuverID id) const {
    return id >= FirstId && id - FirstId < std::ssize(m_maneuvers) ? &m_maneuvers[id - FirstId] : nullptr;
}
