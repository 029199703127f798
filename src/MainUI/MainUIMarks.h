// The marks that the main screen draws over objects each frame: the selection's, the mouse-over's, every squadron's,
// the band box's and the missiles'.
#pragma once

#include <cstdint>
#include <vector>

class MainUIImpl;
class Selection;
class Ship;
class Squadron;
class SubSystem;
class UISelection;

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

/// A mark of the selection's pass: a subsystem's, or a squadron's once for each of its selected ships (the overdraw
/// shows), with the flags of its mark and of its ranges.
struct SelectionMark {
    const SubSystem* subsystem = nullptr;
    const Squadron* squadron = nullptr;
    std::uint32_t flags = 0;
    std::uint32_t rangeFlags = 0;
};
/// The marks of a selection, in its order, from the pass's base flags; the mouse-over is looked up once a pass.
std::vector<SelectionMark> selectionMarks(const Selection& sobs, const UISelection& selection, std::uint32_t base);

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
