#pragma once

/// The history of chat messages.
class ChatMsg {
public:
    // PENDING(Menus): all but these entry points
    static bool shutdown() { return true; }
};
