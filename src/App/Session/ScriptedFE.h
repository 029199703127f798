#pragma once

#include <string_view>

/// A front end that is a script, for games that start without a player.
class ScriptedFE {
public:
    // PENDING(App/Session): all but these entry points
    static void create(std::string_view script) {}
    static void destroy() {}
    static bool exists() { return false; }
};
