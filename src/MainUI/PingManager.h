#pragma once

#include <string>
#include <string_view>

class Selection;
class Sob;

/// The labelled markers of the sensors map. A ping's number is the manager's count after it was made, so 0 names none;
/// numbers that name no ping are ignored.
class PingManager {
public:
    // PENDING(MainUI): the pings, their templates from "data:UI\Pings\Pings.lua", their drawing and saving
    /// A ping that follows the object. The template name ignores case.
    static int addOwnerPing(std::u16string_view label, std::string_view pingTemplate, Sob& owner) { return 0; }
    /// A ping over the ships of the selection.
    static int addSelectionPing(std::u16string_view label, std::string_view pingTemplate, const Selection& ships) {
        return 0;
    }
    static void removePing(int ping) {}
    static void setLabelVisible(int ping, bool visible) {}
    /// Lines 0 to 3; any other line is ignored.
    static void setDescription(int ping, int line, std::u16string_view text) {}
};
