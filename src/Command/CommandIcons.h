#pragma once

/// The icon of each kind of command.
class CommandIcons {
public:
    // PENDING(Command): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
};
