#pragma once

/// The running game.
class GameObj {
public:
    // PENDING(App/Session): all but these entry points
    static bool exists() { return false; }
    static void prepareCampaignMission() {}
    static bool start() { return false; }
    static void end() {}
};
