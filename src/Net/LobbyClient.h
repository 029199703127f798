#pragma once

/// The one door to whichever lobby is in use.
class LobbyClient {
public:
    // PENDING(Net): all but these entry points
    bool start() { return true; }
    bool stop() { return true; }
};
