#pragma once

#include "Math/Vector.h"
#include "Platform/InputInterface.h"

#include <bitset>
#include <initializer_list>
#include <string_view>
#include <utility>

/// The camera's tuning values, and the pan keys that are held. Distances are in world units, times in seconds.
class CameraSettings {
public:
    static constexpr std::string_view kFile = "data:ui/camera.lua";

    /// Where vertical pan input leads.
    enum class PanModel { Forward = 0, ForwardLocked = 1, Up = 2 };
    enum class PanModifierAction { Unused = 0, Required = 1, UpWorld = 2, UpCamera = 3 };
    /// The last two also count as holding the modifier.
    enum PanKey { PanForward, PanBack, PanLeft, PanRight, PanUp, PanDown, PanKeyCount };

    /// Null before create(), which also brings back the defaults.
    static CameraSettings* instance();
    static CameraSettings& create();
    static void destroy();

    /// A value that the file lacks stays as it is.
    bool load(std::string_view path);

    /// Ignores an index that names no key.
    void setPanKey(int key, bool down);
    bool isPanKeyDown(PanKey key) const { return m_panKeys[key]; }
    void clearPanKeys() { m_panKeys.reset(); }
    bool isPanModifierHeld() const;

    /// How far away a sphere just fills the narrower side of the view.
    float fittingDistance(float radius) const;

    float defaultMaxDistance = 0.0f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;  // of the sensors view

    float floatEnableTime = 0.0f;
    float floatShape = 0.0f;
    float floatFrequency = 0.0f;  // radians per second
    vector2 floatAmplitude;
    float floatDistanceFactor = 0.0f;

    float panVerticalZone = 1.0f / 512;  // of the view's height
    float panHorizontalZone = 1.0f / 512;
    PanModel panModel = PanModel::ForwardLocked;
    KeyCode panModifierKey = Key::None;
    PanModifierAction panModifierAction = PanModifierAction::Unused;
    float panAccelTime = 0.0f;
    float panAccelCurve = 0.0f;
    float panUnfocussedDistance = 0.0f;
    float panDecelTime = 0.0f;
    float panSpeedFactor = 1.0f;
    float minPanSpeed = 0.0f;
    float maxPanSpeed = kFloatMax;
    float panUnderFactor = 0.0f;

    float nearClip = 3.0f;
    float farClip = 900000.0f;
    float verticalFOV = 70.0f;  // degrees

    bool retainDistanceFocusCloser = false;
    bool retainDistanceFocusFarther = false;
    float farClipCullFactor = 1.0f;

    // Read from the file and kept, though the camera goes by other values.
    float maxDeclination = 89.942696f;
    float minDeclination = -89.942696f;
    float zoomFactor = 0.0f;
    float zoomDecel = 0.0f;
    float cubicTweak = 0.0f;
    float cubicAngleTweak = 0.0f;
    float viewableDistanceSq = 0.0f;
    float viewableDistanceSmallSq = 0.0f;
    float viewableDistanceMinSq = 0.0f;
    float viewableDistanceMaxSq = 0.0f;

private:
    std::bitset<PanKeyCount> m_panKeys;
};

/// How close the option "superZoom" lets the camera come.
inline constexpr float kSuperZoomDistance = 0.1f;

/// Reads the named numbers of one of the camera's tuning files. A number that the file lacks keeps its value, with a
/// warning that names `owner`; a file that cannot be read changes nothing and gives false.
bool loadCameraTuning(const char* owner, std::string_view path,
                      std::initializer_list<std::pair<const char*, float*>> values);
