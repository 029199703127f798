#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Background;
class Camera;
class CompoundStateBlock;
class StatMonitor;

/// Draws the world, once a frame: beginFrame() brings up to date all that drawing reads, and render3D() draws it pass
/// by pass. Each pass ends with a checkpoint, so that a frame can be followed in the renderer's log.
class GameRender {
public:
    /// What scripts can switch.
    struct Settings {
        bool renderShips = true;
        bool renderEffects = true;
        bool showBackground = true;
        bool showAIPaths = false;
        bool showLevelVolumes = false;
        bool showShipDebug = false;
        bool showPathTolerance = false;  ///< moving ships' goals and arrival distances
        bool showUnitCaps = false;       ///< each player's squadrons and caps by family, as text
        bool showResourceDebug = false;  ///< resources' amounts and the lines of harvesters to them
        bool showWeaponDebug = false;    ///< weapons' ranges and the lines to their targets
        bool wireframe = false;
        std::uint32_t enginesDebugMode = 0;  ///< kept for scripts; nothing draws it
        float glareIntensity = 0.35f;
        int lightingMode = 0;
    };

    /// The shaders that are drawn in place of a model's own. One that is missing is null.
    struct Blocks {
        CompoundStateBlock* shadowHyperspaceA = nullptr;
        CompoundStateBlock* shadowHyperspaceB = nullptr;
        CompoundStateBlock* hyperspacePlaneTextured = nullptr;
        CompoundStateBlock* shadowDepth = nullptr;
        CompoundStateBlock* backfacingWhite = nullptr;
        CompoundStateBlock* depthFill = nullptr;
    };

    /// The application's chart of drawing statistics, whose channel "fps" the info screens feed; null for none. Given
    /// before appStartup(), which makes the channel.
    static void setRenderStatMonitor(StatMonitor* monitor);
    static bool appStartup();
    static bool appShutdown();
    static bool levelStartup();
    static bool levelShutdown();

    static Settings& settings();
    /// Puts the fog, the glare, the lighting mode and the shadow colour back as they are when the program starts, so
    /// that a level shows what its own scripts set and nothing left by the level before.
    static void resetLevelLook();
    static const Blocks& blocks();
    /// Whether a game has started far enough to be drawn.
    static bool isReady();
    /// Gives the game's camera the view of the camera settings and the shape of the window.
    static void refreshRenderTargetInfo();
    static void loadBackground(const std::string& name);

    /// `period` is the real time since the last frame. The projection must be loaded; these load the view.
    static void beginFrame(Camera& camera, float period);
    static void render3D(const Camera& camera, float period);
    static std::uint32_t getFrameNumber();
    static void applyFog(bool on);

    // The developer's info screens, printed over the view's top left corner.

    /// The screens that are switched on; once a frame, in the flat pass after the world is drawn.
    static void drawDebugText();
    /// With a name (ignoring case), switches that screen; false when there is none. Without one, switches all, but
    /// leaves "extensions" and "help" off when switching on.
    static bool showInfo(const char* name, bool on);
    static bool isInfoShown(std::string_view name);
    /// Starts or stops the watch on the drawing of the world; gives the last time measured, in milliseconds.
    static float renderTimer(bool start);
    /// How often the render screen has been printed in the last second or so; `count` counts this frame.
    static float frameRateMeter(bool count);
    /// The view's typed globals of the general script state: "obbViewLevel", which nothing reads yet.
    static void bindScriptGlobals();
    static std::uint32_t getOBBViewLevel();
};

/// The level's; null when it has none.
Background* getBackground();
