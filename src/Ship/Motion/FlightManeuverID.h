#pragma once

#include <cstdint>
#include <vector>

/// The number that FlightManeuverManager gives a manoeuvre.
using FlightManeuverID = std::int32_t;

inline constexpr FlightManeuverID kNoFlightManeuver = 0;

/// Manoeuvres to pick from at random.
using ManeuverList = std::vector<FlightManeuverID>;
