#pragma once

#include "Math/Vector.h"
#include "Util/StatMonitor.h"

#include <cstdint>

class ScreenEffects;

/// What multiplies the frame's time for everything that moves with the game: 0 while paused, less than 1 in slow
/// motion.
float getRenderDeltaTime();

/// The frame of the main screen: the game view, and the flat layer over it.
namespace MainUIRender {

/// The interface's colours and sizes, which the tweak files may set. Colours are red, green, blue and alpha.
struct Tweaks {
    vector4 friendlyMouseOverColour{0.2f, 1.0f, 0.2f, 1.0f};
    vector4 allyMouseOverColour{0.2f, 0.2f, 1.0f, 1.0f};
    vector4 enemyMouseOverColour{1.0f, 0.2f, 0.2f, 1.0f};
    vector4 neutralMouseOverColour{0.9f, 0.9f, 0.3f, 1.0f};
    vector4 resourceMouseOverColour{0.9f, 0.9f, 0.3f, 1.0f};
    vector4 bandboxColour{0.0f, 1.0f, 0.0f, 1.0f};
    vector4 shipSelectionBoxColour{0.0f, 1.0f, 1.0f, 1.0f};
    vector4 hotkeyGroupTextColour{1.0f, 1.0f, 1.0f, 1.0f};
    vector4 friendlyHealthBarColour{0.0f, 1.0f, 0.0f, 1.0f};
    vector4 friendlyHealthBarColourHurt{1.0f, 1.0f, 0.0f, 1.0f};
    vector4 friendlyHealthBarColourDying{1.0f, 0.0f, 0.0f, 1.0f};
    vector4 friendlyHealthBarBackgroundColour{0.0f, 0.2f, 0.0f, 1.0f};
    vector4 friendlyHealthBarBackgroundColourHurt{0.2f, 0.2f, 0.0f, 1.0f};
    vector4 friendlyHealthBarBackgroundColourDying{0.2f, 0.0f, 0.0f, 1.0f};
    vector4 resourceBarColour{0.55f, 0.29f, 0.03f, 1.0f};
    vector4 resourceBarBackgroundColour{0.25f, 0.13f, 0.01f, 1.0f};
    vector4 allyHealthBarColour{0.0f, 0.0f, 1.0f, 1.0f};
    vector4 allyHealthBarBackgroundColour{0.0f, 0.0f, 0.2f, 1.0f};
    vector4 enemyHealthBarColour{1.0f, 0.0f, 0.0f, 1.0f};
    vector4 enemyHealthBarBackgroundColour{0.2f, 0.0f, 0.0f, 1.0f};
    float minimumHealthBarSize = 0.01f;
    float minimumSelectionBoxSize = 0.01f;
    float healthBarLengthFactor = 2.0f;
    std::int32_t showShipNames = 1;
    std::int32_t bandboxWidth = 2;  ///< pixels
    float sensorsFadeTime = 1.0f;   ///< seconds
    float secSensorNoise = 0.5f;
    float hurtHealthValue = 0.5f;
    float dyingHealthValue = 0.25f;
    float mouseOverAlpha = 0.3f;
    float mouseOverPulseAlphaOffset = 0.1f;
    float mouseOverPulseFreqMult = 1.5f;
    float widescreenAspect = 1.85f;
    vector4 letterBoxStartColour{0.5f, 0.5f, 0.5f, 1.0f};
    vector4 letterBoxEndColour{0.0f, 0.0f, 0.0f, 1.0f};
};

Tweaks& tweaks();
/// Makes the tweaks globals of the general script state, which must be current.
void bindTweaks();

/// The cursor shape of a command mode.
std::int32_t cursorForMode(std::int32_t commandMode);
/// The edge-scroll directions and their cursors.
enum class EdgeScroll : std::int32_t { None = 0, Left = 1, Top = 2, Right = 3, Bottom = 4 };
std::int32_t cursorForEdgeScroll(EdgeScroll direction);

/// The direction in which the mouse at (x, y), in window units with y upward, scrolls the camera, for edge zones of
/// these widths; in a corner the bottom or top wins.
EdgeScroll edgeScrollDirection(float x, float y, float horizontalZone, float verticalZone);
/// How fast the edge zones pan the camera (horizontal, vertical), each from -1 to 1; along an edge the pan leans
/// towards the end the pointer is nearer to.
vector2 edgeScrollAmounts(float x, float y, float horizontalZone, float verticalZone);

/// The height of one letterbox bar as a share of the screen.
float letterboxBarHeight(float width, float height, float aspect, float amount);
/// The bars' colour for an amount from 0 to 1.
vector4 letterboxColour(float amount);
/// Draws the bars and then the fade, in the unit square of the flat layer.
void drawLetterboxAndFade(const ScreenEffects& effects);

/// The fade between the normal view and the sensors view as the camera passes the threshold distance.
class SensorsFade {
public:
    enum class State : std::int32_t { Shown = 0, Hidden = 1, Fading = 2 };

    /// `wanted` says whether the sensors view should show; the level moves by dt / fadeTime towards it.
    void update(bool wanted, float dt, float fadeTime);
    float getLevel() const { return m_level; }
    State getState() const { return m_state; }

private:
    float m_level = 1.0f;
    State m_state = State::Shown;
};

/// Called once a frame after the flat layer: the shell's overlay and subtitles.
using FrameOverlay = void (*)();
void setFrameOverlay(FrameOverlay overlay);

/// Advances the render clock and the camera, and draws. Call it between Draw::begin2D and Draw::end2D.
void renderMainScreen();
/// Draws the same moment again, as for the tiles of a screenshot.
void redrawMainScreen();
/// Stops the camera's drift and shake.
void freezeCamera(bool frozen);
float getWidescreenAspect();

/// The main screen's chart of frame timings. Its channels keep one order, whichever pass runs first in a frame.
const StatMonitor& frameTimingChart();
/// The chart while the interface shows it, else null: a timer given null measures nothing.
StatMonitor* shownFrameTimings();
/// Times the rest of its scope in a pass's channel of the chart, while the chart shows.
StatMonitor::Timer timePass(std::string_view channel);

}  // namespace MainUIRender
