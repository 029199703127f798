#pragma once

#include "Sim/Save/Saveable.h"

#include <cstdint>
#include <memory>
#include <vector>

class Scriptory;
class TeamColour;

/// Owns a game's team colours. Players, and objects that keep the colours they were built in, hold a handle, which
/// stays good for the whole game.
class TeamColourRegistry final : public Saveable {
public:
    static constexpr std::int32_t kNoHandle = -1;

    /// Null outside a game.
    static TeamColourRegistry* instance();
    static bool startModule();
    static bool stopModule();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);

    TeamColourRegistry();
    ~TeamColourRegistry() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

    /// Keeps a copy and returns its handle.
    std::int32_t add(const TeamColour& colour);
    bool isValid(std::int32_t handle) const { return static_cast<std::size_t>(handle) < m_teamColours.size(); }
    /// Handles come from files too, so one that names no colour gives the colours of nobody's ships.
    TeamColour& getTeamColour(std::int32_t handle);
    void setTeamColour(std::int32_t handle, const TeamColour& colour);

    // The table "TeamColours", in which a campaign carries the colours from one mission to the next.

    void writeTeamColours(Scriptory& lua) const;
    /// Adds to the colours that are there.
    void readTeamColours(Scriptory& lua);
    /// The handle that the last table's colour of that index has got; kNoHandle when there is no such colour.
    std::int32_t loadedHandle(std::int32_t index) const;

private:
    std::vector<std::unique_ptr<TeamColour>> m_teamColours;
    std::unique_ptr<TeamColour> m_fallback;
    std::int32_t m_firstLoaded = 0;
};
