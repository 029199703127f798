// The marks that the main screen draws over objects each frame: the selection's, the mouse-over's, every squadron's,
// the band box's and the missiles'.
#pragma once

#include <cstdint>
#include <vector>

class MainUIImpl;
class Ship;

namespace MainUIMarks {

/// The base flags of the selection's marks.
std::uint32_t selectionBase(bool sensorsView, bool blinkOn);
/// The base flags of the mouse-over's marks and of every squadron's.
std::uint32_t mouseOverBase(bool sensorsView);
/// "AVF_NearTOs" for a squadron whose owner's side the tactical overlay's settings show near: "friendly" for the local
/// player's, "enemy" for the others'.
std::uint32_t nearFlag(bool localPlayers, std::uint32_t overlaySettings);
/// A selected squadron's mark: with its icons and group number, and the name and mouse-over marks while the mouse is
/// over one of its ships.
std::uint32_t selectedSquadronFlags(std::uint32_t base, bool underMouse);

/// A sphere about a ship that shows how far one of its abilities reaches.
struct RangeSphere {
    float radius = 0.0f;
    bool atWork = false;  ///< drawn as a modifier at work: a field that is on, an inhibitor while a jump is placed
};
/// The ranges of a ship's cloak, defense field and hyperspace inhibitor, from its type, each with a radius above 0.
std::vector<RangeSphere> rangesOf(const Ship& ship);

/// The passes in order, while the interface is shown.
void draw(MainUIImpl& ui, bool sensorsView);

}  // namespace MainUIMarks
