#pragma once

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
    void start() {}
    const MissionData& getMissionData() const { return m_missionData; }

private:
    MissionData m_missionData;
};
