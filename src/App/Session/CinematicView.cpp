/*
 * Hands the game's interface, sound, camera and effects to a cinematic and gives them back
 * afterwards. enterCinematic notes in m_saved the settings that it or the cinematic will change;
 * leaveCinematic restores them from there, and m_inCinematic ties the two together. In between,
 * the other overrides pass the cinematic's wishes on to the game's managers, each looked up at the
 * time of the call and skipped when absent. Effects are known to the cinematic by numbers, which
 * m_effects maps to handles. A task that lives as long as the view updates the cinematic's view
 * once a drawn frame.
 */
#include "App/Session/CinematicView.h"

#include "App/Subtitle/SubtitleManager.h"
#include "FX/FXManager.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUICommand.h"
#include "Menus/MenuSupport.h"
#include "NIS/NISManager.h"
#include "NIS/NISView.h"
#include "Ship/Ship.h"
#include "Sim/Selection.h"
#include "Sim/Task/Task.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/DetailScaler.h"
#include "SimVis/Engines/ShipEngineTrails.h"
#include "SimVis/FogOfWarVis.h"
#include "SimVis/NavLightManager.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/InterpolSobData.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Sob.h"
#include "Sob/SobVis.h"
#include "Sound/PatchHandle.h"
#include "Sound/SoundManager.h"

#include <map>

namespace {

constexpr int kHiddenSubtitleRegion = static_cast<int>(SubtitleManager::Region::TimeCounter);
constexpr int kCinematicSubtitleRegion = 6;
constexpr int kNoActor = 0;

/// Once a drawn frame: the cinematic's camera.
class CinematicFrame final : public Task {
public:
    // The manager is looked up on each run, and the task goes on without one, so cinematics may
    // come and go while it runs.
    int execute(float) override {
        if (NISManager* cinematics = NISManager::instance())
            cinematics->updateView();
        return kContinue;
    }
};

class CinematicView final : public NISView {
public:
    // The task is tied to the view's life, not to a cinematic: it runs from construction until the
    // destructor stops it.
    CinematicView() { m_frame.start("NISFrame", 0.0f, TaskList::OncePerFrame); }
    ~CinematicView() override { m_frame.stop(); }

    // Each setting is read before it is changed, since leaveCinematic has only m_saved to go by.
    // Each call needs its leaveCinematic before the next one; a second entry would save the
    // cinematic's own settings as the game's.
    void enterCinematic(bool keepScreens, bool skippable) override {
        if (!keepScreens)
            MenuSupport::hideGameScreens();
        // Only noted here; setNavLightSpeed is what changes it during the cinematic.
        m_saved.navLightTimeScale = NavLightManager::getTimeScale();
        if (MainUI* ui = mainUI()) {
            ui->setInputEnabled(false);
            // Cancel stays usable in a cinematic that can be skipped. leaveCinematic must get the
            // same flag, or the command is not switched back to match.
            if (!skippable)
                ui->disableCommand(static_cast<int>(MainUICommand::Cancel));
            ui->allowPlayerOrders(false);
            ui->setMouseOverEnabled(false);
            ui->setOverlaysVisible(false);
        }
        m_saved.fogOfWarView = FogOfWarVis::isEnabled();
        FogOfWarVis::setEnabled(false);
        if (DetailScaler* scaler = DetailScaler::instance()) {
            m_saved.detailScaler = scaler->isEnabled();
            scaler->setEnabled(false);
        }
        // Speech is switched off, while the three volumes are only noted, because the cinematic
        // may set them itself through the volume calls below.
        if (SoundManager* sound = SoundManager::instance()) {
            m_saved.speechEnabled = sound->isSpeechEnabled();
            sound->setSpeechEnabled(false);
            m_saved.sfx = sound->getSFXVolume();
            m_saved.speech = sound->getSpeechVolume();
            m_saved.music = sound->getMusicVolume();
        }
        // The region is hidden by a scale of zero; its former scale is what goes into
        // subtitleOpacity.
        if (SubtitleManager* subtitles = SubtitleManager::i()) {
            Subtitle_Region& region = subtitles->getRegion(kHiddenSubtitleRegion);
            m_saved.subtitleOpacity = region.scale;
            region.scale = 0.0f;
        }
        if (CameraCommand* command = CameraCommand::instance()) {
            m_saved.cameraState = command->getCurrentCamera();
            m_saved.fov = command->getCamera().getFieldOfView();
            // These three switches belong together: scripted movement on, interpolation and player
            // control off. letPlayerSteer and leaveCinematic turn them the other way.
            command->setScriptedMove(true);
            command->setInterpolate(false);
            command->allowControl(false);
            // setCollision hands back the former setting, which is restored on leaving.
            m_saved.cameraCollision = command->setCollision(false);
        }
        m_inCinematic = true;
    }

    void leaveCinematic(bool keepCinematic, bool stayFaded, bool showScreens, bool skippable) override {
        // Leaving twice, or without having entered, does nothing. Without this test, stale or
        // default values from m_saved would be written over the game's settings.
        if (!m_inCinematic)
            return;
        m_inCinematic = false;
        NavLightManager::setTimeScale(m_saved.navLightTimeScale);
        if (MainUI* ui = mainUI()) {
            ui->setInputEnabled(true);
            if (!skippable)
                ui->enableCommand(static_cast<int>(MainUICommand::Cancel));
            ui->allowPlayerOrders(true);
            ui->setMouseOverEnabled(true);
            // With stayFaded the fade level is left as the cinematic set it.
            if (!stayFaded)
                ui->setFadeLevel(0.0f);
            // With keepCinematic the letterbox stays and the overlays remain hidden, and
            // showScreens then has no effect, as it is asked only in here.
            if (!keepCinematic) {
                ui->setLetterboxAmount(0.0f);
                ui->setOverlaysVisible(true);
                if (showScreens)
                    MenuSupport::showGameScreens();
            }
        }
        FogOfWarVis::setEnabled(m_saved.fogOfWarView);
        if (DetailScaler* scaler = DetailScaler::instance())
            scaler->setEnabled(m_saved.detailScaler);
        if (SubtitleManager* subtitles = SubtitleManager::i())
            subtitles->getRegion(kHiddenSubtitleRegion).scale = m_saved.subtitleOpacity;
        if (SoundManager* sound = SoundManager::instance()) {
            // The switch comes back as it was; a last line that outlasts the cinematic is heard to its end all the
            // same, with the game's speech on or off.
            if (m_saved.speechEnabled)
                sound->setSpeechEnabled(true);
            else
                sound->setSpeechOffAfterLine();
            sound->setSFXVolume(m_saved.sfx);
            sound->setSpeechVolume(m_saved.speech);
            sound->setMusicVolume(m_saved.music);
        }
        // Stops the effects that the cinematic started and has not destroyed. Once the map is
        // cleared, their numbers count as done in isEffectDone.
        for (const auto& [serial, effect] : m_effects) {
            if (FXManager* fx = FXManager::instance())
                fx->stopEffect(effect);
        }
        m_effects.clear();
        if (CameraCommand* command = CameraCommand::instance()) {
            GameCamera& camera = command->getCamera();
            // The supplied view is dropped first, so the camera goes by its own state again, with
            // the field of view it had on entry.
            camera.setUseSuppliedView(false);
            camera.setFieldOfView(m_saved.fov);
            command->setScriptedMove(false);
            command->setInterpolate(true);
            command->allowControl(true);
            command->setCollision(m_saved.cameraCollision);
        }
    }

    // Without a camera command the pose comes back as constructed, so a caller gets defaults and
    // not an error.
    CameraPose gameCamera() const override {
        CameraPose game;
        if (CameraCommand* command = CameraCommand::instance()) {
            const GameCamera& camera = command->getCamera();
            game.eye = camera.getEyePosition();
            game.target = camera.getTarget();
            const matrix4& view = camera.getOrientation();
            // The first three columns of the camera's matrix make the rotation; its fourth column
            // is left out, as the position is already in the eye.
            game.rotation = matrix3::fromColumns(view.columnXYZ(0), view.columnXYZ(1), view.columnXYZ(2));
            game.fieldOfView = camera.getFieldOfView();
            game.focusedOnSobs = command->isFocusSelection();
        }
        return game;
    }

    // Writes one of the two results and leaves the other alone: the selection if the camera is
    // focused on one, else the point it looks at. Without a camera command neither is written, so
    // the caller must set both beforehand.
    void focusAtStart(Selection& sobs, vector3& point) const override {
        if (CameraCommand* command = CameraCommand::instance()) {
            if (command->isFocusSelection())
                sobs = command->getFocusSelection();
            else
                point = command->getCurrentCamera().target;
        }
    }

    // The update comes last, when the view, the switch that makes the camera use it and the field
    // of view are all in place.
    void showView(float fieldOfView, const matrix4& view) override {
        if (CameraCommand* command = CameraCommand::instance()) {
            GameCamera& camera = command->getCamera();
            camera.setSuppliedView(view);
            camera.setUseSuppliedView(true);
            camera.setFieldOfView(fieldOfView);
            camera.update();
        }
    }

    // Returns to the game's own camera while the cinematic is still on. The field of view and the
    // orbit come from m_saved, which stays as it is, since leaveCinematic needs it later.
    void releaseView() override {
        if (CameraCommand* command = CameraCommand::instance()) {
            GameCamera& camera = command->getCamera();
            camera.setUseSuppliedView(false);
            camera.setFieldOfView(m_saved.fov);
            // The orbit that the player's camera had as the cinematic began: its angles and distance. Where it looks
            // is the cinematic's hand-over, which comes after.
            CameraState& goal = command->getCurrentCamera();
            goal.rotation = m_saved.cameraState.rotation;
            goal.declination = m_saved.cameraState.declination;
            goal.roll = m_saved.cameraState.roll;
            goal.distance = m_saved.cameraState.distance;
            goal.autoMove = false;
            camera.getState().rotation = goal.rotation;
        }
    }

    // Switching on sets scripted movement to false, and interpolation and control to true;
    // switching off does the opposite. The orbit is saved only when switching off, so a
    // releaseView that follows puts back the player's last orbit and not the one from before the
    // cinematic.
    void letPlayerSteer(bool on) override {
        if (CameraCommand* command = CameraCommand::instance()) {
            if (!on) {
                // A later look round starts from the orbit the player leaves the camera in now.
                const CameraState& now = command->getCurrentCamera();
                m_saved.cameraState.rotation = now.rotation;
                m_saved.cameraState.declination = now.declination;
                m_saved.cameraState.roll = now.roll;
                m_saved.cameraState.distance = now.distance;
            }
            command->setScriptedMove(!on);
            command->setInterpolate(on);
            command->allowControl(on);
        }
    }

    void focusOn(const Selection& sobs) override {
        if (CameraCommand* command = CameraCommand::instance())
            command->focusOnSelection(sobs, false, false, false);
    }

    void focusOnPoint(const vector3& point) override {
        if (CameraCommand* command = CameraCommand::instance())
            command->focusOnPoint(point);
    }

    void lookFrom(const vector3& eye, const vector3& target) override {
        if (CameraCommand* command = CameraCommand::instance())
            command->useCameraPoint({target, eye}, false, true);
    }

    float renderOffset() const override { return Interpolator::instance().getRenderTime(); }
    vector3 drawnPosition(const Sob& sob) const override { return getInterpolatedPosition(sob); }
    matrix3 drawnOrientation(const Sob& sob) const override { return getInterpolatedOrientation(sob); }
    // Restarts the interpolation from the position and orientation that the sob has now, so that
    // what is drawn afterwards begins there and not at an earlier pose.
    void catchUpInterpolation(const Sob& sob) override {
        resetInterpolation(sob, sob.getPosition(), sob.getOrientation());
    }

    void letterboxOn(float seconds) override {
        if (MainUI* ui = mainUI())
            ui->letterboxOn(seconds);
    }
    void letterboxOff(float seconds) override {
        if (MainUI* ui = mainUI())
            ui->letterboxOff(seconds);
    }
    void fade(float level, float seconds) override {
        if (MainUI* ui = mainUI())
            ui->fade(level, seconds);
    }
    void setFadeLevel(float level) override {
        if (MainUI* ui = mainUI())
            ui->setFadeLevel(level);
    }

    // False means that there is no sound manager or that the name gives no valid patch; true means
    // only that the request was passed on. playMusic and playSound answer in the same way.
    bool queueMusic(std::string_view patch, float fade) override {
        SoundManager* sound = SoundManager::instance();
        const PatchHandle music(patch);
        if (!sound || !music)
            return false;
        sound->queueMusic(music, fade);
        return true;
    }
    bool playMusic(std::string_view patch) override {
        SoundManager* sound = SoundManager::instance();
        const PatchHandle music(patch);
        if (!sound || !music)
            return false;
        sound->playMusic(music);
        return true;
    }
    void stopMusic(float fade) override {
        if (SoundManager* sound = SoundManager::instance())
            sound->stopMusic(fade);
    }
    void setMusicVolume(float volume) override {
        if (SoundManager* sound = SoundManager::instance())
            sound->setMusicVolume(volume);
    }
    void setSpeechVolume(float volume) override {
        if (SoundManager* sound = SoundManager::instance())
            sound->setSpeechVolume(volume);
    }
    void setSFXVolume(float volume) override {
        if (SoundManager* sound = SoundManager::instance())
            sound->setSFXVolume(volume);
    }
    bool playSound(std::string_view patch) override {
        SoundManager* sound = SoundManager::instance();
        const PatchHandle effect(patch);
        if (!sound || !effect)
            return false;
        sound->play2D(effect);
        return true;
    }
    // The folder and the speech switch are set around addSubtitle and put back after it, so the
    // order here matters. Without a subtitle manager the line is dropped; without a sound manager
    // it is still added as a subtitle.
    void speak(std::string_view folder, std::string_view name, float seconds) override {
        SoundManager* sound = SoundManager::instance();
        SubtitleManager* subtitles = SubtitleManager::i();
        if (!subtitles)
            return;
        // The cinematic's own folder for this line only; speech that the cinematic switched off still speaks here.
        const std::string savedFolder = sound ? sound->getSpeechSubtitlePath() : std::string();
        const bool savedEnabled = sound && sound->isSpeechEnabled();
        if (sound) {
            // One trailing slash is cut off: "speech/intro/" becomes "speech/intro".
            sound->setSpeechSubtitlePath(folder.ends_with('/') ? folder.substr(0, folder.size() - 1) : folder);
            sound->setSpeechEnabled(true);
        }
        // A leading dollar sign belongs to the text's name but not to the file's: "$1234" is
        // passed on as the file "1234" and the name "$1234".
        const std::string_view file = name.starts_with('$') ? name.substr(1) : name;
        subtitles->addSubtitle(kNoActor, file, name, seconds, kCinematicSubtitleRegion);
        if (sound) {
            sound->setSpeechSubtitlePath(savedFolder);
            // Speech is normally off here, since enterCinematic switched it off. It then goes off
            // again only after the line, which would otherwise be lost.
            if (savedEnabled)
                sound->setSpeechEnabled(true);
            else
                sound->setSpeechOffAfterLine();
        }
    }
    // The subtitles and the sound are stopped separately, so either is stopped even when the
    // other's manager is missing.
    void stopSpeech() override {
        if (SubtitleManager* subtitles = SubtitleManager::i())
            subtitles->stop();
        if (SoundManager* sound = SoundManager::instance())
            sound->stopSpeech();
    }

    // The flag is passed on unchanged, so true asks for automatic glow.
    void setEngineGlowManual(const Ship& ship, bool automatic) override {
        if (ShipEngineTrails* engines = enginesOf(ship))
            engines->setAutomatic(automatic);
    }
    void setEngineGlowLevel(const Ship& ship, float level) override {
        if (ShipEngineTrails* engines = enginesOf(ship))
            engines->setGlowLevel(level);
    }
    void setEngineGlowVelocity(const Ship& ship, const vector3& velocity) override {
        if (ShipEngineTrails* engines = enginesOf(ship))
            engines->setGlowVelocity(velocity);
    }
    void setNavLightPower(const Ship& ship, float power) override {
        if (Viewer* viewer = Viewer::instance())
            viewer->makeNavLights(ship).setPower(power);
    }
    // The scale is shared by all nav lights, not kept per ship; leaveCinematic puts the game's
    // value back.
    void setNavLightSpeed(float speed) override { NavLightManager::setTimeScale(speed); }
    void startAnimationEvent(const Sob& sob, std::string_view name, float time) override {
        if (SobVis* visual = sob.getSobVis())
            visual->startAnimation(name, time);
    }

    // Returns a number for the effect, or 0 if it could not be started. The counter is raised
    // before use, so the first effect gets 1 and 0 stays free to mean none. It is not reset
    // between cinematics, so an old number does not come to mean a newer effect.
    std::uint32_t startEffect(std::string_view name, const matrix4& placement, float scale) override {
        FXManager* fx = FXManager::instance();
        const FXHandle effect = fx ? fx->startEffect(name) : FXHandle{};
        if (!effect)
            return 0;
        fx->setTransform(effect, placement);
        fx->setScale(effect, scale);
        m_effects[++m_lastEffect] = effect;
        return m_lastEffect;
    }
    // A number that is unknown or already destroyed counts as done, and so does any number without
    // an effects manager, so that waiting for an effect's end cannot go on for ever in those
    // cases.
    bool isEffectDone(std::uint32_t effect) const override {
        const auto found = m_effects.find(effect);
        return found == m_effects.end() || !FXManager::instance() || FXManager::instance()->isDone(found->second);
    }
    // The entry stays in the map, so isEffectDone can still follow the effect to its end;
    // destroyEffect is what removes it.
    void stopEffect(std::uint32_t effect) override {
        if (const auto found = m_effects.find(effect); found != m_effects.end() && FXManager::instance())
            FXManager::instance()->stopEffect(found->second);
    }
    void destroyEffect(std::uint32_t effect) override {
        if (const auto found = m_effects.find(effect); found != m_effects.end()) {
            if (FXManager::instance())
                FXManager::instance()->destroyEffect(found->second);
            // The number is forgotten even when there is no manager to destroy the effect.
            m_effects.erase(found);
        }
    }

private:
    // The game's settings as enterCinematic found them. The defaults serve when a manager was
    // missing on entry but is there on leaving. The orbit in cameraState is the exception to the
    // rule: letPlayerSteer overwrites it during the cinematic.
    struct Saved {
        bool detailScaler = true;
        bool speechEnabled = true;
        float sfx = 1.0f;
        float speech = 1.0f;
        float music = 1.0f;
        float subtitleOpacity = 1.0f;
        CameraState cameraState;
        float fov = 70.0f;
        bool cameraCollision = true;
        bool fogOfWarView = true;
        float navLightTimeScale = 1.0f;
    };

    // Existence is asked first, so instance() is not called when there is no main interface.
    static MainUI* mainUI() { return MainUI::exists() ? MainUI::instance() : nullptr; }
    /// Made for the ship when first asked for, as the view does; none without engines or outside a game.
    static ShipEngineTrails* enginesOf(const Ship& ship) {
        Viewer* viewer = Viewer::instance();
        return viewer ? &viewer->makeEngineTrails(ship) : nullptr;
    }

    CinematicFrame m_frame;
    Saved m_saved;
    bool m_inCinematic = false;
    // Keyed by the numbers handed out in startEffect. Entries go in destroyEffect, or all together
    // in leaveCinematic.
    std::map<std::uint32_t, FXHandle> m_effects;
    std::uint32_t m_lastEffect = 0;
};

}  // namespace

// The caller owns the view, and with it the frame task, which starts here and not with the first
// cinematic.
std::unique_ptr<NISView> makeCinematicView() {
    return std::make_unique<CinematicView>();
}
