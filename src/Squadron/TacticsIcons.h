#pragma once

/// The application's module that loads what Tactics::getIcon() gives.
class TacticsIcons {
public:
    static bool startup();
    static bool shutdown();
};
