#pragma once

#include "Sim/Save/Saveable.h"

#include <string>
#include <string_view>

/// One mission, as the campaign file describes it.
struct MissionData {
    // PENDING(Rules): the other members
    std::u16string loadingScreenTitle;
    std::u16string loadingScreenDesc;
};

/// The campaign that is open, and the mission that it has reached.
class Campaign {
public:
    // PENDING(Rules): all but these entry points
    static bool create() { return true; }
    static bool destroy() { return true; }
    static Campaign* instance() {
        static Campaign campaign;
        return &campaign;
    }

    void beginCampaign(std::string_view name) {}
    void endCampaign() {}
    void setMissionByLevel(std::string_view levelName) {}
    void setMission(int number) {}
    void start() {}
    bool setUpGame() { return true; }
    void applyPersistentFleet() {}
    /// Brings in the carried-over fleet round a carrier of that type, then runs the reactive fleet.
    void loadPersistentFleet(std::uint32_t carrierTypeId) {}
    void postLoadMission() {}
    bool SaveGame(std::string_view fileName) { return false; }
    bool missionComplete(bool success) { return true; }
    /// The game module's hooks, in a campaign game.
    static bool saveModule(SaveGameData& data, SaveMode mode) { return true; }
    static bool loadModule(SaveGameData& data) { return true; }

    std::string getName() const { return {}; }
    int getCurrentMission() const { return 0; }
    int getMissionCount() const { return 0; }
    /// The current mission's folder, without a closing separator.
    std::string getLevelFolder() const { return {}; }
    const MissionData& getMissionData() const { return m_missionData; }

private:
    MissionData m_missionData;
};
