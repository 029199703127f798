#pragma once

#include "Platform/KeyCode.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One timed event of a played input file.
struct PlayedEvent {
    enum class Kind : std::uint8_t {
        Click,  ///< left button at a point, or at the centre of a named element
        RightClick,
        DoubleClick,
        Drag,  ///< left button from one point to another
        RightDrag,
        Wheel,    ///< `count` notches, negative down
        Key,      ///< a key name as key bindings write it, with SHIFT+ CTRL+ ALT+ prefixes
        KeyDown,  ///< a key pressed and held, until its KeyUp
        KeyUp,
        Type,        ///< a text typed character by character
        Hover,       ///< the pointer to the centre of a named element
        Screenshot,  ///< to the file `text`
        Resize,      ///< the window to `x1` by `y1` pixels, as a person dragging its border would
        Quit,
    };

    double seconds = 0;  ///< since the start of the run
    Kind kind = Kind::Quit;
    std::int32_t x1 = 0;  ///< canvas units (800 x 600, y down)
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    std::int32_t count = 0;
    std::string element;    ///< for Click and Hover by name; empty when given by point
    std::string text;       ///< key name, typed text or screenshot file
    std::int32_t line = 0;  ///< in the file, for messages
};

/// A played input file, parsed whole before the run: one event a line, "SECONDS VERB ARGUMENTS", "#" starts a comment.
/// Verbs: click X Y | click ELEMENT, rclick X Y, dblclick X Y, drag X1 Y1 X2 Y2, rdrag X1 Y1 X2 Y2, wheel N, key NAME,
/// keydown NAME, keyup NAME, type TEXT, hover ELEMENT, hover X Y, screenshot FILE, resize WIDTH HEIGHT (pixels), quit.
/// Numbers are read without the locale; times never go backwards; a key is let go only while held, and pressed again
/// only once let go.
struct PlayedScript {
    std::vector<PlayedEvent> events;
    std::string error;  ///< "line N: what" for the first line that does not parse; empty when all parse
};

PlayedScript parsePlayedInput(std::string_view text);

/// Plays a parsed file into the platform's input layer, as a person's input would arrive, as the frame clock reaches
/// each event. An element name resolves to the centre of the element of that name in the top shown screen that has
/// one. With a fixed frame rate the same file gives the same run on every machine.
class PlayedInput {
public:
    /// Writes the window as it is now to the file; false when it cannot.
    using ScreenshotWriter = std::function<bool(const std::string& path)>;

    explicit PlayedInput(PlayedScript script);
    void setScreenshotWriter(ScreenshotWriter writer) { m_screenshot = std::move(writer); }

    /// Plays every event due at `seconds`. An event that cannot be played (a name no shown screen has) ends the run:
    /// the result then names its line.
    enum class Status : std::uint8_t { Running, Quit, Failed };
    Status advance(double seconds);
    const std::string& failure() const { return m_failure; }

private:
    /// The steps in which a drag moves the pointer from its first point to its second.
    static constexpr int kDragSteps = 8;

    bool play(const PlayedEvent& event);
    /// Plays the next frame's part of the right drag in flight; true once its button has been let go.
    bool stepRightDrag();
    std::optional<std::pair<std::int32_t, std::int32_t>> elementCentre(std::string_view name) const;

    PlayedScript m_script;
    std::size_t m_next = 0;
    std::string m_failure;
    ScreenshotWriter m_screenshot;
    std::vector<KeyCode> m_held;             ///< pressed by keydown and not yet let go
    std::optional<PlayedEvent> m_rightDrag;  ///< pressed and not yet let go
    int m_rightDragStep = 0;                 ///< the steps of it played
};
