// A small cinematic for the tests: a frigate and a fighter that fly a straight route, and a camera that watches.
#pragma once

#include "Assets/Formats/CinematicData.h"
#include "Support/Game/TestGame.h"

#include <string>

inline Assets::CinematicData flyBy(float seconds = 4.0f) {
    Assets::CinematicData data;
    data.frameRate = 10;
    // Frames count from 0, so the default 4 s at 10 frames a second end at frame 39.
    data.endFrame = static_cast<int>(seconds * 10) - 1;
    // Degree 1 with two points and the knots 0, 0, 1, 1 gives one straight segment, 6000 units
    // along z.
    data.curves.push_back({"route", 1, {{0, 0, -3000}, {0, 0, 3000}}, {0, 0, 1, 1}});
    data.paths.push_back({.name = "flight", .end = seconds, .curve = "route"});
    data.leaders.push_back({.name = "Lead", .path = "flight"});
    data.followers.push_back({.name = "Frigate", .leader = "Lead", .type = "ship", .definition = "Kor_AssaultFrigate"});
    data.followers.push_back(
        {.name = "Fighter", .leader = "Lead", .type = "ship", .definition = "Kor_Fighter", .translation = {300, 0, 0}});
    // The eye names no leader, while "Look" rides on "Lead" with the ships, so the camera watches
    // them pass from a fixed place.
    data.followers.push_back({.name = "Eye", .type = "camera", .translation = {2000, 500, 0}});
    data.followers.push_back({.name = "Look", .leader = "Lead", .type = "camera_target"});
    data.cameras.push_back({.name = "Watch", .eye = "Eye", .target = "Look", .lens = 10, .aperture = 8});
    return data;
}

// Give the name without an extension: the data and its event script must share it, and the same
// name then loads the cinematic.
inline void writeCinematic(TestGame& game, const std::string& name, const Assets::CinematicData& data,
                           const std::string& script) {
    const std::vector<std::uint8_t> bytes = Assets::writeCinematic(data);
    game.writeData(name + ".nis", std::string(bytes.begin(), bytes.end()));
    game.writeData(name + ".script", script);
}
