/*
 * Runs the script text attached to moments of a cinematic and gives it the keywords to act on the
 * game. The constructor binds the keywords to the methods below in one Lua state, m_lua, that all
 * events of the cinematic share. runEvent() stores the node and the object of the event before it
 * runs the text, and the methods take their target from there instead of from an argument. From
 * then on a keyword reaches the cinematic itself, the view, the ship with its squadron, or the
 * manager. A keyword whose target or view is absent mostly does nothing, so the same script also
 * runs unseen.
 */
#include "NIS/NISScript.h"

#include "Command/DeSpawnCommand.h"
#include "Command/Hyperspace/HyperSpaceCommand.h"
#include "Debug/Debug.h"
#include "NIS/Motion/MotionNode.h"
#include "NIS/NIS.h"
#include "NIS/NISManager.h"
#include "NIS/NISView.h"
#include "Rules/Players/ResourceUnits.h"
#include "ScriptAPI/Vorn.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/Weapon.h"
#include "Sim/Selection.h"
#include "Sim/TimecodeText.h"
#include "Sim/Universe.h"
#include "Sob/Animation/MADState.h"
#include "Sob/Resource/Resource.h"
#include "Sob/SobWithMesh.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr const char* kMusicFolder = "data:sound/music/";
constexpr const char* kNisMusicFolder = "data:sound/music/nis/";
constexpr const char* kSfxFolder = "data:sound/sfx/";
constexpr const char* kCardFolder = "data:";
constexpr float kDefaultMusicFade = -1.0f;
constexpr float kSecondsPerHour = 3600.0f;
constexpr float kSecondsPerMinute = 60.0f;
constexpr float kMostHours = 24.0f;
constexpr float kMostMinutesOrSeconds = 60.0f;

float unit(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

/// "h:m:s:f", each a decimal number read without the locale; missing parts are 0.
std::array<float, 4> readTimecode(std::string_view text) {
    // Parts that are never reached keep this 0. "0:1:30:12" gives 0, 1, 30 and 12, while a lone
    // "5" fills the first part and so means five hours. Anything after a fourth colon is ignored.
    std::array<float, 4> parts{};
    for (float& part : parts) {
        const std::size_t colon = text.find(':');
        const std::string_view piece = text.substr(0, colon);
        float value = 0.0f;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // An empty piece is an error and becomes 0. Characters after the number are not checked,
        // so "12x" counts as 12. The finite test is needed because from_chars also accepts "inf"
        // and "nan".
        part = error == std::errc() && std::isfinite(value) ? value : 0.0f;
        if (colon == std::string_view::npos)
            break;
        text.remove_prefix(colon + 1);
    }
    return parts;
}

}  // namespace

// The keywords are bound to this object's address, so it has to stay where it is for as long as
// m_lua can run.
NISScript::NISScript(NIS& nis) : m_nis(nis) {
    m_lua.RegisterDefaultLibs(Scriptory::BaseLib | Scriptory::MathLib);
    bindKeywords();
}

// The strings are what the scripts write, so changing one breaks the scripts that use it. Some
// differ in case from their method, such as SFXVolume and SMPTEOn.
void NISScript::bindKeywords() {
    m_lua.bind("wideScreenIn", this, &NISScript::wideScreenIn);
    m_lua.bind("wideScreenOut", this, &NISScript::wideScreenOut);
    m_lua.bind("nisOut", this, &NISScript::nisOut);
    m_lua.bind("fadeTo", this, &NISScript::fadeTo);
    m_lua.bind("fadeSet", this, &NISScript::fadeSet);
    m_lua.bind("displayCard", this, &NISScript::displayCard);
    m_lua.bind("hide", this, &NISScript::hide);
    m_lua.bind("show", this, &NISScript::show);
    m_lua.bind("invincible", this, &NISScript::invincible);
    m_lua.bind("vincible", this, &NISScript::vincible);
    m_lua.bind("cameraCut", this, &NISScript::cameraCut);
    m_lua.bind("cameraBlendIn", this, &NISScript::cameraBlendIn);
    m_lua.bind("cameraFadeIn", this, &NISScript::cameraFadeIn);
    m_lua.bind("cameraLeave", this, &NISScript::cameraLeave);
    m_lua.bind("musicStart", this, &NISScript::musicStart);
    m_lua.bind("musicStartFade", this, &NISScript::musicStartFade);
    m_lua.bind("musicStop", this, &NISScript::musicStop);
    m_lua.bind("musicStartAtEnd", this, &NISScript::musicStartAtEnd);
    m_lua.bind("death", this, &NISScript::death);
    m_lua.bind("attack", this, &NISScript::attack);
    m_lua.bind("haltAttack", this, &NISScript::haltAttack);
    m_lua.bind("fire", this, &NISScript::fire);
    m_lua.bind("musicVolume", this, &NISScript::musicVolume);
    m_lua.bind("speechVolume", this, &NISScript::speechVolume);
    m_lua.bind("speechSetDir", this, &NISScript::speechSetDir);
    m_lua.bind("SFXVolume", this, &NISScript::sfxVolume);
    m_lua.bind("soundEvent", this, &NISScript::soundEvent);
    m_lua.bind("speechEvent", this, &NISScript::speechEvent);
    m_lua.bind("fleetSpeechEvent", this, &NISScript::fleetSpeechEvent);
    m_lua.bind("health", this, &NISScript::health);
    m_lua.bind("lockLOD", this, &NISScript::lockLOD);
    m_lua.bind("remainAtEnd", this, &NISScript::remainAtEnd);
    m_lua.bind("keepMovingAtEnd", this, &NISScript::keepMovingAtEnd);
    m_lua.bind("meshAnimStart", this, &NISScript::meshAnimStart);
    m_lua.bind("meshAnimStop", this, &NISScript::meshAnimStop);
    m_lua.bind("meshAnimPause", this, &NISScript::meshAnimPause);
    m_lua.bind("setMADState", this, &NISScript::setMADState);
    m_lua.bind("newNIS", this, &NISScript::newNIS);
    m_lua.bind("focusAtEnd", this, &NISScript::focusAtEnd);
    m_lua.bind("focus", this, &NISScript::focus);
    m_lua.bind("pauseUniverse", this, &NISScript::pauseUniverse);
    m_lua.bind("hideUniverse", this, &NISScript::hideUniverse);
    m_lua.bind("trailZero", this, &NISScript::trailZero);
    m_lua.bind("trailMove", this, &NISScript::trailMove);
    m_lua.bind("hyperspaceIn", this, &NISScript::hyperspaceIn);
    m_lua.bind("hyperspaceOut", this, &NISScript::hyperspaceOut);
    m_lua.bind("setInHyperspace", this, &NISScript::setInHyperspace);
    m_lua.bind("navlightSpeed", this, &NISScript::navlightSpeed);
    m_lua.bind("navlightPower", this, &NISScript::navlightPower);
    m_lua.bind("engineSoundVolume", this, &NISScript::engineSoundVolume);
    m_lua.bind("ambientSoundVolume", this, &NISScript::ambientSoundVolume);
    m_lua.bind("startEffectEvent", this, &NISScript::startEffectEvent);
    m_lua.bind("setEnginePower", this, &NISScript::setEnginePower);
    m_lua.bind("triggerEffect", this, &NISScript::triggerEffect);
    m_lua.bind("destroyEffect", this, &NISScript::destroyEffect);
    m_lua.bind("setPlayer", this, &NISScript::setPlayer);
    m_lua.bind("setResourceValue", this, &NISScript::setResourceValue);
    m_lua.bind("runVorn", this, &NISScript::runVorn);
    m_lua.bind("stayFadedAtEnd", this, &NISScript::stayFadedAtEnd);
    m_lua.bind("SMPTEOn", this, &NISScript::smpteOn);
    m_lua.bind("SMPTEOff", this, &NISScript::smpteOff);
}

void NISScript::runEvent(MotionFollower* node, Sob* sob, std::string_view text, float time) {
    // A default string_view has no buffer at all and is skipped here; an empty text that has one
    // still runs.
    if (text.data() == nullptr)
        return;
    // Both are set before the text runs and stay set afterwards, until the next event replaces
    // them. Either may be null, so each keyword has to check the one it uses.
    m_currentNode = node;
    m_currentSob = sob;
    m_lua.RunBuffer(text, strFormat("%s.script at %.2f s", m_nis.name().c_str(), time));
}

NISView* NISScript::view() const {
    return m_nis.view();
}

Ship* NISScript::ship() const {
    return m_currentSob ? m_currentSob->asShip() : nullptr;
}

// Null unless the object is a ship with both a squadron and an owner. The keywords that give the
// squadron an order of its own, such as attack() and hyperspaceOut(), go through this check.
Squadron* NISScript::ownedSquadron() const {
    Ship* current = ship();
    return current && current->getSquadron() && current->getOwner() ? current->getSquadron() : nullptr;
}

// The screen

void NISScript::wideScreenIn(float seconds) {
    if (NISView* v = view())
        v->letterboxOn(seconds);
}

// wideScreenIn() goes straight to the view, but the way out goes through the cinematic and marks
// the script as ending, as nisOut() does.
void NISScript::wideScreenOut(float seconds) {
    m_ending = true;
    m_nis.wideScreenOut(seconds);
}

void NISScript::nisOut(float seconds) {
    m_ending = true;
    m_nis.nisOut(seconds);
}

void NISScript::fadeTo(float level, float seconds) {
    if (NISView* v = view())
        v->fade(level, seconds);
}

void NISScript::fadeSet(float level) {
    if (NISView* v = view())
        v->setFadeLevel(level);
}

// The fade starts at the render time of the call: at 12 s with a duration of 3 it is complete at
// 15 s. The folder is part of the name the manager compares, so a second call with the same name
// restarts the fade of the same card.
void NISScript::displayCard(std::string name, float x0, float y0, float x1, float y1, float alphaFrom, float alphaTo,
                            float duration) {
    NISManager* manager = NISManager::instance();
    if (manager &&
        !manager->addCard(kCardFolder + name, {x0, y0}, {x1, y1}, alphaFrom, alphaTo, m_nis.renderTime(), duration))
        dbTracef("NISScript::displayCard: no texture '%s'", name.c_str());
}

// The object

void NISScript::hide() {
    if (!m_currentSob)
        return;
    // The node's effects are stopped separately from hiding the object, and show() does not start
    // them again.
    if (m_currentNode)
        m_currentNode->stopEffects(view());
    m_currentSob->setHidden(true);
}

void NISScript::show() {
    if (m_currentSob)
        m_currentSob->setHidden(false);
}

void NISScript::invincible() {
    if (m_currentSob)
        m_currentSob->setInvulnerable(true);
}

void NISScript::vincible() {
    if (m_currentSob)
        m_currentSob->setInvulnerable(false);
}

void NISScript::death(std::string deathName) {
    if (!m_currentSob)
        return;
    // Lifted first so that an earlier invincible() does not stand in the way of the damage.
    m_currentSob->setInvulnerable(false);
    m_currentSob->applyDamage(kFloatMax, deathName, 0);
}

// Takes a fraction of the maximum, not a number of points: 0.25 on a maximum of 8000 sets 2000.
// The fraction is not clamped here; only infinities and NaN are ignored.
void NISScript::health(float fraction) {
    if (m_currentSob && std::isfinite(fraction))
        m_currentSob->setHealth(m_currentSob->getMaxHealth() * fraction);
}

void NISScript::lockLOD(bool on) {
    if (m_currentSob)
        m_currentSob->setLocalFlags(SobLocalFlag::InCinematic, on);
}

void NISScript::setResourceValue(float amount) {
    if (!m_currentSob || !std::isfinite(amount))
        return;
    const SobType type = m_currentSob->getSobType();
    // The cast to Resource below relies on this test, since it is unchecked and these are the two
    // types let through to it.
    if (type != SobType::Asteroid && type != SobType::Salvage)
        return;
    // Clamped before the conversion, because turning a float outside the range of the integer into
    // one is undefined. The fraction is cut off: 99.9 becomes 99 and a negative amount 0.
    const float whole = std::clamp(amount, 0.0f, static_cast<float>(kMaxWholeRU));
    static_cast<Resource*>(m_currentSob)->setResourceValue(toFixedRU(static_cast<std::int32_t>(whole)));
}

void NISScript::startEffectEvent(std::string name) {
    if (NISView* v = view(); v && m_currentSob && m_currentSob->getSobVis())
        v->startAnimationEvent(*m_currentSob, name, m_nis.renderTime());
}

// Cameras

void NISScript::cameraCut(std::string name) {
    m_nis.cameraCut(name);
}

void NISScript::cameraBlendIn(std::string name, float seconds) {
    m_nis.cameraBlendIn(name, seconds);
}

void NISScript::cameraFadeIn(std::string name, float fadeOut, float hold, float fadeIn) {
    m_nis.cameraFadeIn(name, fadeOut, hold, fadeIn);
}

void NISScript::cameraLeave() {
    m_nis.cameraLeave();
}

// Sound

void NISScript::musicStart(std::string name) {
    if (NISView* v = view())
        v->queueMusic(kNisMusicFolder + name, kDefaultMusicFade);
}

void NISScript::musicStartFade(std::string name, float fade) {
    if (NISView* v = view())
        v->queueMusic(kNisMusicFolder + name, fade);
}

void NISScript::musicStop(float fade) {
    if (NISView* v = view())
        v->stopMusic(fade);
}

// Looks in the general music folder, unlike musicStart() and musicStartFade(), which queue from
// the one for cinematics.
void NISScript::musicStartAtEnd(std::string name) {
    if (NISView* v = view())
        v->playMusic(kMusicFolder + name);
}

void NISScript::musicVolume(float volume) {
    if (NISView* v = view())
        v->setMusicVolume(unit(volume));
}

void NISScript::speechVolume(float volume) {
    if (NISView* v = view())
        v->setSpeechVolume(unit(volume));
}

void NISScript::sfxVolume(float volume) {
    if (NISView* v = view())
        v->setSFXVolume(unit(volume));
}

void NISScript::speechSetDir(std::string folder) {
    m_nis.speechSetDir(folder);
}

void NISScript::soundEvent(std::string name) {
    if (NISView* v = view())
        v->playSound(kSfxFolder + name);
}

void NISScript::speechEvent(std::string name, float seconds) {
    m_nis.speechEvent(name, seconds);
}

// Ships

void NISScript::attack(std::string nodeName) {
    Squadron* squadron = ownedSquadron();
    const MotionFollower* target = m_nis.findFollower(nodeName);
    Sob* targetSob = target ? target->getSob() : nullptr;
    if (!squadron || !targetSob)
        return;
    Selection targets;
    targets.add(targetSob);
    squadron->attack(targets, CommandOrigin::Script);
}

void NISScript::haltAttack() {
    if (Squadron* squadron = ownedSquadron())
        squadron->idle(CommandOrigin::Script);
}

// Fires each weapon directly instead of giving the squadron an order, so neither a squadron nor an
// owner is needed.
void NISScript::fire() {
    if (Ship* current = ship()) {
        for (const auto& weapon : current->getWeapons())
            weapon->fireImmediate(WeaponActivation::Normal, current->getPosition());
    }
}

// Marks the node and stores the group with it; this method itself leaves the object as it is.
void NISScript::remainAtEnd(std::string group) {
    if (!m_currentNode)
        return;
    m_currentNode->setFlag(FollowerFlags::RemainAtEnd, true);
    m_currentNode->setRemainTarget(std::move(group));
}

void NISScript::keepMovingAtEnd(std::string target) {
    if (!m_currentNode)
        return;
    m_currentNode->setFlag(FollowerFlags::KeepMovingAtEnd, true);
    m_currentNode->setKeepMovingTarget(std::move(target));
}

void NISScript::meshAnimStart(std::string animation) {
    if (Ship* current = ship(); current && current->getMadState())
        current->getMadState()->startAnimation(animation);
}

void NISScript::meshAnimStop(std::string animation) {
    if (Ship* current = ship(); current && current->getMadState())
        current->getMadState()->stopAnimation(animation);
}

void NISScript::meshAnimPause(std::string animation) {
    if (Ship* current = ship(); current && current->getMadState())
        current->getMadState()->pauseAnimation(animation);
}

void NISScript::setMADState(std::string state) {
    if (Ship* current = ship(); current && current->getMadState())
        current->getMadState()->setState(state);
}

// Brings the squadron of the event's ship out at the position the ship has now. An owner is not
// required here, unlike in hyperspaceOut(). With neither of the two commands present, only the
// formation is touched.
void NISScript::hyperspaceIn() {
    Ship* current = ship();
    Squadron* squadron = current ? current->getSquadron() : nullptr;
    if (!squadron)
        return;
    // A cinematic that is being skipped goes without the effects.
    const bool effects = !m_nis.isSkipping();
    // Done before the arrival is ordered, so that the formation is already gathered at its lead
    // ship when the squadron appears.
    if (!squadron->getFormations().empty())
        squadron->getFormations().front()->snapToLeadShip(true);
    // The hyperspace command takes precedence; the despawn command is looked for only when there
    // is none.
    if (auto* jump = dynamic_cast<HyperSpaceCommand*>(squadron->getCommandOfType(CommandType::HyperSpace))) {
        jump->setExitPosition(current->getPosition(), effects);
    } else if (auto* away = dynamic_cast<DeSpawnCommand*>(squadron->getCommandOfType(CommandType::DeSpawn))) {
        away->spawnAt(current->getPosition(), effects, false);
        // Without effects there is nothing to wait for, so the command is brought to its end at
        // once.
        if (!effects)
            away->completeEffect();
    }
}

void NISScript::hyperspaceOut() {
    if (Squadron* squadron = ownedSquadron())
        squadron->hyperspaceOffMap(CommandOrigin::Script, !m_nis.isSkipping());
}

void NISScript::setInHyperspace() {
    Squadron* squadron = ownedSquadron();
    if (!squadron)
        return;
    if (!squadron->getFormations().empty())
        squadron->getFormations().front()->snapToLeadShip(true);
    squadron->despawn(CommandOrigin::Game);
}

void NISScript::navlightSpeed(float speed) {
    if (NISView* v = view())
        v->setNavLightSpeed(speed);
}

void NISScript::navlightPower(float power) {
    if (NISView* v = view(); v && ship())
        v->setNavLightPower(*ship(), unit(power));
}

void NISScript::setEnginePower(float level) {
    if (NISView* v = view(); v && ship())
        v->setEngineGlowLevel(*ship(), unit(level));
}

void NISScript::setPlayer(float index) {
    const int last = Universe::instance().getPlayerCount() - 1;
    // Script numbers arrive as floats and are cut towards zero: 1.9 picks player 1, and -0.5
    // becomes zero and picks player 0. Infinities and NaN turn into -1, which the range test
    // refuses. With no players last is -1, so every index is refused.
    const float truncated = std::isfinite(index) ? std::trunc(index) : -1.0f;
    if (truncated < 0.0f || truncated > static_cast<float>(last)) {
        dbTracef("    NISScript::setPlayer(%d) Player index is out of range.  Max is %d\n",
                 std::isfinite(index) ? static_cast<int>(std::clamp(truncated, -1.0e9f, 1.0e9f)) : -1, last);
        return;
    }
    if (Ship* current = ship(); current && current->getSquadron())
        Vorn::transferSquadronToPlayer(*current->getSquadron(), static_cast<int>(truncated));
}

// Effects

void NISScript::triggerEffect(float scale) {
    // The node may be null here and is passed on as it is, whereas destroyEffect() checks it
    // first.
    m_nis.triggerEffect(m_currentNode, scale);
}

void NISScript::destroyEffect() {
    if (m_currentNode)
        m_currentNode->destroyEffects(view());
}

// The game

void NISScript::newNIS(std::string name) {
    // This cinematic is normally still playing when its script runs, so playNext() loads the name
    // now and starts it from stop().
    if (NISManager* manager = NISManager::instance())
        manager->playNext(name);
}

void NISScript::focusAtEnd() {
    if (m_currentNode)
        m_currentNode->setFlag(FollowerFlags::FocusAtEnd, true);
}

void NISScript::focus() {
    m_nis.focus();
}

void NISScript::pauseUniverse(bool on) {
    // The same hold that the manager sets on entering the cinematic mode: turning it off lets the
    // universe run during the cinematic. Leaving the mode releases it whatever was set here.
    Universe::instance().setNISHold(on);
}

void NISScript::hideUniverse(bool on) {
    m_nis.hideUniverse(on);
}

void NISScript::runVorn(std::string text) {
    // Runs in the mission script's own state, not in m_lua, so the keywords bound above are not
    // what this text works with.
    if (Vorn* mission = Vorn::i())
        mission->getState().RunString(text);
}

void NISScript::stayFadedAtEnd() {
    m_nis.setStayFadedAtEnd();
}

void NISScript::smpteOn(std::string timecode, float x, float y) {
    // Has to be above 0, because it is both the upper bound of the frames and their divisor.
    const float rate = m_nis.getFrameRate();
    const auto [hours, minutes, seconds, frames] = readTimecode(timecode);
    // At 30 frames a second "1:2:3:15" gives 3600 + 120 + 3 + 0.5 = 3723.5 s. Each part is clamped
    // by itself without a carry: 75 seconds count as 60, and 45 frames as 30, which is one second.
    const float shown = std::clamp(hours, 0.0f, kMostHours) * kSecondsPerHour +
                        std::clamp(minutes, 0.0f, kMostMinutesOrSeconds) * kSecondsPerMinute +
                        std::clamp(seconds, 0.0f, kMostMinutesOrSeconds) + std::clamp(frames, 0.0f, rate) / rate;
    auto display = std::make_unique<TimecodeText>();
    display->setColour({1.0f, 1.0f, 1.0f, 1.0f});
    // Set back by the wanted timecode, so that render time less start time equals it at this
    // moment. At 10 s with 3723.5 s wanted, the start is -3713.5.
    display->setStartTime(m_nis.renderTime() - shown);
    display->setFrameRate(rate);
    display->setFontName("default");
    display->setPosition(x, y);
    m_nis.setSmpteDisplay(std::move(display));
}

// Handing over null leaves no display, which NISManager::renderCards() tests for before it draws.
void NISScript::smpteOff() {
    m_nis.setSmpteDisplay(nullptr);
}
