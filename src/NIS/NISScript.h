// The event language of cinematics: each line of an event script is a Lua statement that calls these keywords.
#pragma once

#include "Scriptory/Scriptory.h"

#include <string>
#include <string_view>

class MotionFollower;
class NIS;
class NISView;
class Ship;
class Sob;
class Squadron;

/// Runs event lines in a state of its own, which knows the keywords and nothing of the operating system. A line may
/// come from a mod, so it runs under the data budget, as text: a line that fails is reported and the cinematic goes on.
///
/// A keyword that acts on "the object" acts on the live object of the event's follower, and does nothing without one.
class NISScript {
public:
    explicit NISScript(NIS& nis);
    NISScript(const NISScript&) = delete;
    NISScript& operator=(const NISScript&) = delete;

    /// Null text runs nothing. An error in the line is told with the cinematic's name and the line's time (seconds).
    void runEvent(MotionFollower* node, Sob* sob, std::string_view text, float time);
    bool isEnding() const { return m_ending; }
    void resetEnding() { m_ending = false; }
    Scriptory& lua() { return m_lua; }

private:
    void bindKeywords();
    NISView* view() const;
    Ship* ship() const;
    /// The ship's squadron, when the ship has one and an owner.
    Squadron* ownedSquadron() const;

    // The keywords, in the order in which they are registered
    void wideScreenIn(float seconds);
    void wideScreenOut(float seconds);
    void nisOut(float seconds);
    void fadeTo(float level, float seconds);
    void fadeSet(float level);
    void displayCard(std::string name, float x0, float y0, float x1, float y1, float alphaFrom, float alphaTo,
                     float duration);
    void hide();
    void show();
    void invincible();
    void vincible();
    void cameraCut(std::string name);
    void cameraBlendIn(std::string name, float seconds);
    void cameraFadeIn(std::string name, float fadeOut, float hold, float fadeIn);
    void cameraLeave();
    void musicStart(std::string name);
    void musicStartFade(std::string name, float fade);
    void musicStop(float fade);
    void musicStartAtEnd(std::string name);
    void death(std::string deathName);
    void attack(std::string nodeName);
    void haltAttack();
    void fire();
    void musicVolume(float volume);
    void speechVolume(float volume);
    void speechSetDir(std::string folder);
    void sfxVolume(float volume);
    void soundEvent(std::string name);
    void speechEvent(std::string name, float seconds);
    void fleetSpeechEvent(std::string name) {}
    void health(float fraction);
    void lockLOD(bool on);
    void remainAtEnd(std::string group);
    void keepMovingAtEnd(std::string target);
    void meshAnimStart(std::string animation);
    void meshAnimStop(std::string animation);
    void meshAnimPause(std::string animation);
    void setMADState(std::string state);
    void newNIS(std::string name);
    void focusAtEnd();
    void focus();
    void pauseUniverse(bool on);
    void hideUniverse(bool on);
    void trailZero() {}
    void trailMove() {}
    void hyperspaceIn();
    void hyperspaceOut();
    void setInHyperspace();
    void navlightSpeed(float speed);
    void navlightPower(float power);
    void engineSoundVolume(float volume) {}
    void ambientSoundVolume(float volume) {}
    void startEffectEvent(std::string name);
    void setEnginePower(float level);
    void triggerEffect(float scale);
    void destroyEffect();
    void setPlayer(float index);
    void setResourceValue(float amount);
    void runVorn(std::string text);
    void stayFadedAtEnd();
    void smpteOn(std::string timecode, float x, float y);
    void smpteOff();

    NIS& m_nis;
    Scriptory m_lua{"", Scriptory::kDataBudget};
    MotionFollower* m_currentNode = nullptr;
    Sob* m_currentSob = nullptr;
    bool m_ending = false;
};
