/*
 * Holds the one shared set of camera tuning values and fills it from a script file. create() sets
 * up the defaults, and load() then writes over them with what the file has. Two tables tie script
 * names to constants and to members, so another plain number needs just a field and a row. The
 * held pan keys live in the same object, and loadCameraTuning() reads files for classes that keep
 * their own values.
 */
#include "SimVis/Camera/CameraSettings.h"

#include "Debug/Debug.h"
#include "Platform/CmdLine.h"
#include "Platform/WindowInterface.h"
#include "Scriptory/Scriptory.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<CameraSettings> s_instance;

using S = CameraSettings;

// Names that the script can use for the two pan choices in place of bare numbers.
constexpr std::pair<const char*, int> kConstants[] = {
    {"PAN_VerticalGoesForward", int(S::PanModel::Forward)},
    {"PAN_VerticalGoesForwardLocked", int(S::PanModel::ForwardLocked)},
    {"PAN_VerticalGoesUp", int(S::PanModel::Up)},
    {"PMA_Unused", int(S::PanModifierAction::Unused)},
    {"PMA_Required", int(S::PanModifierAction::Required)},
    {"PMA_UpWorld", int(S::PanModifierAction::UpWorld)},
    {"PMA_UpCamera", int(S::PanModifierAction::UpCamera)},
};

// Holds float members only; load() reads those of other types one by one.
constexpr std::pair<const char*, float S::*> kNumbers[] = {
    {"cameraDefaultMaxDistance", &S::defaultMaxDistance},
    {"cameraDistanceMin", &S::minDistance},
    {"cameraDistanceMax", &S::maxDistance},
    {"cameraFloatEnableTime", &S::floatEnableTime},
    {"cameraFloatShape", &S::floatShape},
    {"cameraFloatFrequency", &S::floatFrequency},
    {"cameraFloatDistanceFactor", &S::floatDistanceFactor},
    {"panVerticalZone", &S::panVerticalZone},
    {"panHorizontalZone", &S::panHorizontalZone},
    {"cameraTwkPanAccelTime", &S::panAccelTime},
    {"cameraTwkPanAccelCurve", &S::panAccelCurve},
    {"cameraTwkPanUnfocussedDist", &S::panUnfocussedDistance},
    {"cameraTwkPanDecelTime", &S::panDecelTime},
    {"cameraTwkPanSpeedFactor", &S::panSpeedFactor},
    {"cameraTwkMinPanSpeed", &S::minPanSpeed},
    {"cameraTwkMaxPanSpeed", &S::maxPanSpeed},
    {"cameraTwkPanUnderFactor", &S::panUnderFactor},
    {"nearClip", &S::nearClip},
    {"farClip", &S::farClip},
    {"verticalFOV", &S::verticalFOV},
    {"farClipCullFactor", &S::farClipCullFactor},
    {"cameraMaxDeclination", &S::maxDeclination},
    {"cameraMinDeclination", &S::minDeclination},
    {"cameraZoomFactor", &S::zoomFactor},
    {"cameraZoomDecel", &S::zoomDecel},
    {"CAM_CUBIC_EVAL_TWEAK", &S::cubicTweak},
    {"CAM_CUBIC_EVAL_ANGLE_TWEAK", &S::cubicAngleTweak},
    {"RENDER_VIEWABLE_DISTANCE_SQR", &S::viewableDistanceSq},
    {"RENDER_VIEWABLE_DISTANCE_SM_SQR", &S::viewableDistanceSmallSq},
    {"RENDER_VIEWABLE_DISTANCE_MIN_SQR", &S::viewableDistanceMinSq},
    {"RENDER_VIEWABLE_DISTANCE_MAX_SQR", &S::viewableDistanceMaxSq},
};

}  // namespace

// The camera code here uses the result without a test for null, so the settings have to exist
// before it runs.
CameraSettings* CameraSettings::instance() {
    return s_instance ? &*s_instance : nullptr;
}

// Replaces an existing object, so the pan keys held in it are forgotten as well.
CameraSettings& CameraSettings::create() {
    return s_instance.emplace();
}

void CameraSettings::destroy() {
    s_instance.reset();
}

bool CameraSettings::load(std::string_view path) {
    Scriptory file{{}, Scriptory::DataBudget};
    // Must come before the file is loaded, as the script may refer to these names while it runs.
    for (const auto& [name, value] : kConstants)
        file.SetNumber(name, value);
    if (!file.LoadFile(path))
        return false;

    // The results are ignored, so a missing key draws no warning from here, unlike in
    // loadCameraTuning().
    for (const auto& [key, member] : kNumbers)
        file.Get(key, this->*member);
    file.Get("cameraFloatAmplitude", floatAmplitude);
    file.Get("panModifierKey", panModifierKey);
    file.Get("retainDistanceFocusCloser", retainDistanceFocusCloser);
    file.Get("retainDistanceFocusFarther", retainDistanceFocusFarther);
    // The present value goes in as the fallback, so a missing key leaves the choice unchanged.
    panModel = PanModel(file.GetOr("panModel", int(panModel)));
    panModifierAction = PanModifierAction(file.GetOr("panModifierAction", int(panModifierAction)));
    // Comes after the file's numbers, or cameraDistanceMin would overrule the option.
    if (CmdLine::Exist("superZoom"))
        minDistance = kSuperZoomDistance;
    return true;
}

// The bitset's operator[] does not check its index, so the range test has to come first.
void CameraSettings::setPanKey(int key, bool down) {
    if (key >= 0 && key < PanKeyCount)
        m_panKeys[key] = down;
}

bool CameraSettings::isPanModifierHeld() const {
    return InputInterface::i()->isKeyDown(panModifierKey) || m_panKeys[PanUp] || m_panKeys[PanDown];
}

// Uses the sine because the edges of the view touch the sphere at its sides, nearer than its
// centre. At 70 degrees in a wide window, radius 100 gives 100 / sin(35°), about 174. An aspect
// ratio of 0.5 halves the angle and gives about 333.
float CameraSettings::fittingDistance(float radius) const {
    const float angle = verticalFOV * std::min(WindowInterface::i()->getAspectRatio(), 1.0f);
    return radius / Math::sin(0.5f * degToRad(angle));
}

bool loadCameraTuning(const char* owner, std::string_view path,
                      std::initializer_list<std::pair<const char*, float*>> values) {
    // A string_view need not end in a null character, which %s relies on, hence the copy.
    const std::string name(path);
    Scriptory file{{}, Scriptory::DataBudget};
    if (!file.LoadFile(path)) {
        dbWarningf("%s file '%s' could not be open for loading.", owner, name.c_str());
        return false;
    }
    // One missing key does not stop the rest, so true says only that the file was read.
    for (const auto& [key, value] : values) {
        if (!file.Get(key, *value))
            dbWarningf("Error loading %s tuning value '%s' from '%s'.", owner, key, name.c_str());
    }
    return true;
}
