/*
 * Times the stages of a step on the session's StatMonitor and can log them as a table. A Stage
 * gets the monitor only while profiling is on and a host exists. finishStep() closes the step: it
 * logs the samples if asked to, then moves the monitor on. Logging and profiling are separate
 * switches, so logging alone does not make the stages take times.
 */
#include "Sim/StepProfile.h"

#include "Orvask/LogFile.h"
#include "Sim/GameHost.h"

#include <optional>

namespace StepProfile {
namespace {

/// The height of the chart.
constexpr float kMostMilliseconds = 50.0f;

// clang-format off
constexpr const char* kLoggedChannels[] = {
    "FormationUpdate", "ResourceUpdate", "ShipUpdate", "MissileUpdate", "WeaponUpdate", "WeaponFireUpdate",
    "EffectsUpdate", "PhysicsEngineUpdate", "Physics", "Net", "UnivTask", "Collision Detection", "Collision Response",
    "Avoidance Detection", "Avoidance Response", "WeaponFire Detection", "WeaponFire Response", "Fog", "NISUpdate",
    "CommandLayer:StrikeGroups", "CommandLayer:Squadrons", "Formation", "FuncShipMove", "Attack", "Idle", "Move",
    "Resource", "Docking", "SoftCollision", "setSpheres", "CheckSoftCollision", "HandleCollision", "closestNode",
    "SetThrust"};
// clang-format on

bool s_profiling = false;
bool s_logging = false;
std::optional<LogFile> s_log;

// A channel that the monitor lacks reads as 0, which keeps the columns in line with the header.
float currentSample(const StatMonitor& monitor, std::string_view name) {
    for (const StatMonitorChannel& channel : monitor)
        if (channel.name == name)
            return channel.samples[monitor.frameIndex()];
    return 0.0f;
}

void logStep(const StatMonitor& monitor) {
    // The first logged step creates the file and writes its header; after setLogging(false) the
    // next logged step does so again.
    if (!s_log) {
        s_log.emplace().Create("ProfileTimings", ".csv");
        for (const char* name : kLoggedChannels)
            s_log->printf("%s, ", name);
        s_log->puts("\n");
    }
    for (const char* name : kLoggedChannels)
        s_log->printf("%.0f, ", currentSample(monitor, name));
    s_log->puts("\n");
}

StatMonitor* profilingMonitor() {
    GameHost* host = s_profiling ? GameHost::i() : nullptr;
    return host ? &host->getStatMonitor() : nullptr;
}

}  // namespace

// Other stages name the whole step in the last argument; the whole step passes an empty name
// there.
Stage::Stage(std::string_view channel)
    : Timer(profilingMonitor(), channel, 0.0f, kMostMilliseconds,
            channel == kWholeStep ? std::string_view() : kWholeStep) {}

void setProfiling(bool on) {
    s_profiling = on;
}

bool isProfiling() {
    return s_profiling;
}

void setLogging(bool on) {
    s_logging = on;
    if (!on)
        s_log.reset();
}

void finishStep() {
    GameHost* host = GameHost::i();
    if (!host)
        return;
    StatMonitor& monitor = host->getStatMonitor();
    // Must come before nextFrame(), because the samples are read at the monitor's current frame
    // index.
    if (s_logging)
        logStep(monitor);
    monitor.nextFrame();
}

}  // namespace StepProfile
