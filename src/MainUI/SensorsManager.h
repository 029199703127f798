// The sensors view: the strategic map of the game. On request the camera zooms far out over a short time, the view
// switches to a far clip range, letterbox bars and an ambient sound come in, and the ships show as dots and blobs over
// a world grid. A second request zooms back and restores every camera and projection value that the view changed.
//
// The main interface owns the one manager and routes the toggle and the frame's update to it; everything else asks
// the static entry points below, which do nothing while no game runs.
#pragma once

#include "MainUI/ATIElement.h"
#include "Math/Vector.h"
#include "SimVis/Camera/OrbitCamera.h"
#include "Sound/PatchHandle.h"
#include "Sound/SoundHandles.h"

#include <array>
#include <memory>

class Camera;
class OutlineCircleList;
class Scriptory;
class Selection;

/// The settings of "Data:UI\SensorsManager\SensorsManager.lua"; a key that the file lacks keeps its value here.
struct SensorsSettings {
    float zoomTime = 0.33f;      ///< seconds of the zoom out and of the zoom in
    float zoomMainView = 0.25f;  ///< share of the zoom at which the view switches
    float zoomOutDistance = 60000.0f;
    float minZoomOutDistance = 25000.0f;
    float maxZoomOutDistance = 100000.0f;
    float nearClipPlane = 20000.0f;
    float farClipPlane = 2000000.0f;
    float focusCull = 20000.0f;
    float maxMovementDistance = 300000.0f;
    bool widescreen = true;
    float blinkOnFraction = 0.7f;
    float blinkTransitionTime = 0.1f;
    float highlightMaxAlpha = 0.3f;
    vector4 friendlyPixelColour{0, 1, 0, 1}, alliedPixelColour{1, 1, 0, 1}, enemyPixelColour{1, 0, 0, 1};
    vector4 neutralPixelColour{0.9f, 0.9f, 0.3f, 1};
    float friendlyPixelSize = 1, alliedPixelSize = 1, enemyPixelSize = 1;
    float missilePixelSize = 4;
    vector4 missilePixelColour{1, 0.349f, 0.199f, 1};
    float miscPixelSize = 2;
    vector4 miscPixelColour{0.5f, 0.5f, 0.5f, 1};
    vector4 worldPlaneColour{0.64f, 0.46f, 0, 1}, worldLineColour{0.64f, 0.46f, 0, 1};
    float worldPlaneToWorldBoundSize = 1.0f;
    float horizonToCameraZoom = 2.0f;
    float letterboxAspect = 1.85f;

    void read(Scriptory& config);
};

/// Stands in for the camera's zoom distance and limits while a script holds the zoom: it records them, and answers
/// and stores in its own record until switched off, which gives the recorded limits back to the camera.
class SensorsCameraLimits {
public:
    void switchOn(float maxZoomOutDistance);
    void switchOff();
    bool isOn() const { return m_on; }

    float getDistance() const;
    void setDistance(float distance);
    float getMinDistance() const;
    float getMaxDistance() const;
    void setMinDistance(float distance);
    void setMaxDistance(float distance);

private:
    bool m_on = false;
    float m_distance = 0.0f;
    float m_min = 0.0f;
    float m_max = 0.0f;
};

class SensorsManager {
public:
    enum class State : int { MainView = 0, Up = 1, ZoomingIn = 2, ZoomingOut = 3 };

    SensorsManager();
    ~SensorsManager();
    SensorsManager(const SensorsManager&) = delete;
    SensorsManager& operator=(const SensorsManager&) = delete;

    /// The "Sensors Manager" game module: the keywords, the settings and the world graphics.
    static bool startModule();
    static bool stopModule();
    /// Reads a settings file in place of the game's; for the module and for tests.
    static void loadSettings(std::string_view path);
    static SensorsSettings& settings();
    static constexpr std::string_view kFile = "Data:UI\\SensorsManager\\SensorsManager.lua";

    /// The manager of the running game's interface; null outside a game.
    static SensorsManager* current();

    // The manager itself

    /// Ignored unless enabled; the zoom out from the main view, the zoom in from the map, nothing while zooming.
    void toggleView();
    void enter();
    void leave();
    /// Per frame: the zoom, then the blink clock. Steps longer than a tenth of a second count as one.
    void update(float seconds);
    /// The camera focuses on the objects (the local player's ships for none) near their centre, and the view leaves.
    void focusOnObjects(const Selection& objects);
    void setSensorsDistance(float distance);
    void setMaxZoomOut(float distance);
    void setMinZoomOut(float distance);
    void enableCameraZoom(bool enabled);
    bool cameraZoomEnabled() const { return !m_cameraLimits.isOn(); }
    void setFlash(bool on) { m_flashOn = on; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    State getState() const { return m_state; }
    bool isActive() const { return m_viewSwitched; }
    float getZoomProgress() const { return m_zoomProgress; }
    float getSensorsDistance() const { return m_smDistance; }
    float blinkValue() const { return m_blinkValue; }
    bool blinkOn() const { return m_blinkValue > 0.5f; }

    /// The world grid of the settings' "worldGraphics", over the whole map; while the view is up.
    void drawWorldGraphics(float seconds);
    /// The outlines of the nebulae and dust clouds; while the view is up. Each kind is outlined on its own, so a cloud
    /// inside a nebula keeps its outline, in the dust clouds' tuned "sensorsOutlineColour".
    void drawOutlines();
    enum class OutlineKind : std::size_t { Nebulae = 0, DustClouds = 1 };
    /// As the last drawOutlines() left them.
    const OutlineCircleList& getOutlines(OutlineKind kind) const { return *m_outlines[static_cast<std::size_t>(kind)]; }
    /// The flags of the world graphics for this frame.
    std::uint32_t worldGraphicsFlags(const vector3& eye) const;

    // The entry points of the other folders and of scripts.

    static bool isUp();
    /// From 0 in the normal view to 1 in this one.
    static float getTransition();
    static void open();
    static void close();
    static void toggle();
    static void setToggleAllowed(bool allowed);
    static void setFlashWorldPlane(bool on);
    static void setCameraZoomLocked(bool locked);
    static bool isCameraZoomEnabled();
    static void setMinZoomOutDistance(float distance);
    static void setMaxZoomOutDistance(float distance);
    static void setZoomOutDistance(float distance);
    static bool acceptsFocus(const Selection& sobs);
    static void focusOn(const Selection& sobs);
    static bool isBlinkOn();
    static float highlightMaxAlpha();

private:
    void applyCamera();
    void switchView();
    void restoreView();
    void finish();
    void keepFocusDistance();
    void updateBlink(float seconds);

    State m_state = State::MainView;
    float m_zoomTimer = 0.0f;
    float m_zoomProgress = 0.0f;
    float m_mainViewDistance = 0.0f;
    float m_smDistance = 0.0f;
    float m_savedNearClip = 0.0f;
    float m_savedFarClip = 0.0f;
    float m_savedMaxDistance = 0.0f;
    float m_savedMinDistance = 0.0f;
    float m_savedMovementLimit = 0.0f;  // of the pie plate, while the map is up
    bool m_enabled = true;
    bool m_viewSwitched = false;
    bool m_ambientOn = false;
    float m_blinkTime = 0.0f;
    float m_blinkValue = 1.0f;
    CameraState m_fromCamera;
    CameraState m_toCamera;
    std::array<std::unique_ptr<OutlineCircleList>, 2> m_outlines;  // by OutlineKind
    std::array<PatchHandle, 3> m_sounds;
    SoundChannel m_ambientChannel = kNoSoundChannel;
    bool m_flashOn = false;
    float m_flashTime = 0.0f;
    SensorsCameraLimits m_cameraLimits;
};
