// What a cinematic asks of the presentation: the interface, the sound, the camera and the effects. The shell gives the
// manager one when a game starts; without one (a tool, a test of the simulation) a cinematic plays just the same and
// shows nothing.
#pragma once

#include "Math/Matrix.h"

#include <cstdint>
#include <string_view>

class Selection;
class Sob;
class Ship;

/// Every call only shows or plays something: nothing that the simulation computes depends on an answer, so a game
/// with a cinematic gives the same steps whether it is drawn or not. The answers (the game camera, where an object is
/// drawn) feed only the cinematic's own camera.
class NISView {
public:
    /// Where the player's camera stood when a cinematic took it.
    struct CameraPose {
        vector3 eye;
        vector3 target;
        matrix3 rotation;  ///< of the view
        float fieldOfView = 70.0f;
        bool focusedOnSobs = false;
    };

    virtual ~NISView() = default;

    // The cinematic mode. Entering saves what it changes (the screens, input, overlays, fog-of-war view, detail
    // scaling, speech, volumes, subtitles, nav-light speed and the camera's state); leaving puts it back.

    virtual void enterCinematic(bool keepScreens, bool skippable) = 0;
    /// With keepCinematic the letterbox, overlays and screens stay as the cinematic left them; with stayFaded so does
    /// the fade. showScreens: whether the game's screens come back.
    virtual void leaveCinematic(bool keepCinematic, bool stayFaded, bool showScreens, bool skippable) = 0;
    virtual CameraPose gameCamera() const = 0;
    /// The objects the game camera focused on when the cinematic began; empty when it looked at a point.
    virtual void focusAtStart(Selection& sobs, vector3& point) const = 0;

    // The camera while a cinematic shows its own view

    virtual void showView(float fieldOfView, const matrix4& view) = 0;
    /// The game camera runs as usual again, with the field of view and the orbit (angles and distance) it had as the
    /// cinematic began.
    virtual void releaseView() = 0;
    /// For a look round while a cinematic plays: on, the player steers the game camera as in the game; off, the
    /// cinematic holds it again.
    virtual void letPlayerSteer(bool on) = 0;
    virtual void focusOn(const Selection& sobs) = 0;
    virtual void focusOnPoint(const vector3& point) = 0;
    virtual void lookFrom(const vector3& eye, const vector3& target) = 0;
    /// Seconds since the last step, for drawing between steps.
    virtual float renderOffset() const = 0;
    /// Where an object is drawn, between its last two steps.
    virtual vector3 drawnPosition(const Sob& sob) const = 0;
    virtual matrix3 drawnOrientation(const Sob& sob) const = 0;
    virtual void catchUpInterpolation(const Sob& sob) = 0;

    // The interface

    virtual void letterboxOn(float seconds) = 0;
    virtual void letterboxOff(float seconds) = 0;
    virtual void fade(float level, float seconds) = 0;
    virtual void setFadeLevel(float level) = 0;

    // Sound; names are paths of patches without the extension

    virtual bool queueMusic(std::string_view patch, float fade) = 0;
    virtual bool playMusic(std::string_view patch) = 0;
    virtual void stopMusic(float fade) = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void setSpeechVolume(float volume) = 0;
    virtual void setSFXVolume(float volume) = 0;
    virtual bool playSound(std::string_view patch) = 0;
    /// A line of speech from the folder, with its subtitle: the name without a leading "$" is the file, the name the
    /// text's id.
    virtual void speak(std::string_view folder, std::string_view name, float seconds) = 0;
    virtual void stopSpeech() = 0;

    // Ships and effects

    /// Off, the cinematic leads the glow and the trails' speed with the two below; on, the engines lead again.
    virtual void setEngineGlowManual(const Ship& ship, bool automatic) = 0;
    virtual void setEngineGlowLevel(const Ship& ship, float level) = 0;
    virtual void setEngineGlowVelocity(const Ship& ship, const vector3& velocity) = 0;
    virtual void setNavLightPower(const Ship& ship, float power) = 0;
    virtual void setNavLightSpeed(float speed) = 0;
    virtual void startAnimationEvent(const Sob& sob, std::string_view name, float time) = 0;
    /// 0 when there is no effect of that name.
    virtual std::uint32_t startEffect(std::string_view name, const matrix4& placement, float scale) = 0;
    virtual bool isEffectDone(std::uint32_t effect) const = 0;
    virtual void stopEffect(std::uint32_t effect) = 0;
    virtual void destroyEffect(std::uint32_t effect) = 0;
};
