#include "Sound/SoundManager.h"

#include <memory>

namespace {

constexpr float kShortFade = 0.25f;

std::unique_ptr<SoundManager> s_instance;

void storeVolume(float& stored, float volume) {
    if (volume >= 0.0f && volume <= 1.0f)
        stored = volume;
}

}  // namespace

bool SoundManager::startup(std::string_view plugInFolder) {
    s_instance = std::make_unique<SoundManager>();  // PENDING(Sound): open the audio device, if there is one, and say
                                                    // so in m_hasDevice
    return true;
}

void SoundManager::shutdown() {
    s_instance.reset();
}

SoundManager* SoundManager::instance() {
    return s_instance.get();
}

void SoundManager::setSFXVolume(float volume) {
    storeVolume(m_sfxVolume, volume);
}

void SoundManager::setSpeechVolume(float volume) {
    storeVolume(m_speechVolume, volume);
}

void SoundManager::setMusicVolume(float volume) {
    storeVolume(m_musicVolume, volume);
}

SoundChannel SoundManager::play2D(std::string_view path, float fadeIn) {
    return play2D(PatchHandle(path), fadeIn);
}

SoundChannel SoundManager::playByPath(std::string_view path, const vector3& position, bool forced) {
    return play3D(PatchHandle(path), position, forced);
}

void SoundManager::stopSound(SoundChannel channel) {
    stopChannel(channel, kShortFade);
}

// PENDING(Sound): everything below is silent until there is a sound engine.

void SoundManager::update() {}
void SoundManager::pause(bool paused, float fade) {}
void SoundManager::reload() {}
void SoundManager::stopAllSounds() {}
bool SoundManager::prepareForGame() {
    return true;
}
void SoundManager::setListener(const vector3& eye, const vector3& up, const vector3& forward) {}
void SoundManager::reportNearestShip(float cameraDistance, bool inCombat) {}

SoundChannel SoundManager::play2D(const PatchHandle& patch, float fadeIn) {
    return kNoSoundChannel;
}
SoundChannel SoundManager::play3D(const PatchHandle& patch, const vector3& position, bool forced) {
    return kNoSoundChannel;
}

bool SoundManager::isChannelPlaying(SoundChannel channel) const {
    return false;
}
bool SoundManager::updateChannelPosition(SoundChannel channel, const vector3& position) {
    return false;
}
void SoundManager::setChannelVolume(SoundChannel channel, float volume) {}
void SoundManager::stopChannel(SoundChannel channel, float fade) {}
float SoundManager::soundLength(SoundChannel channel) const {
    return 0.0f;
}
float SoundManager::getChannelTime(SoundChannel channel) const {
    return 0.0f;
}

SoundEntityHandle SoundManager::addWorldSound(const PatchHandle& patch, const vector3& position) {
    return {};
}
void SoundManager::removeWorldSound(SoundEntityHandle sound) {}
bool SoundManager::isWorldSoundValid(SoundEntityHandle sound) const {
    return false;
}
void SoundManager::setWorldSoundPosition(SoundEntityHandle sound, const vector3& position) {}
void SoundManager::setWorldSoundVelocity(SoundEntityHandle sound, const vector3& velocity) {}
void SoundManager::setWorldSoundHeading(SoundEntityHandle sound, const vector3& heading) {}
void SoundManager::setWorldSoundPaused(SoundEntityHandle sound, bool paused) {}

SoundChannel SoundManager::playPatch(const PatchHandle& patch) {
    return kNoSoundChannel;
}
SoundChannel SoundManager::playSpeech(std::string_view file) {
    return kNoSoundChannel;
}
SoundChannel SoundManager::playActorSpeech(std::string_view name, std::string_view actorFolder) {
    return kNoSoundChannel;
}
void SoundManager::stopSpeech() {}

void SoundManager::playDefaultMusic() {}
void SoundManager::playLevelMusic() {}
void SoundManager::playMusic(const PatchHandle& patch, int slot, float fade) {}
void SoundManager::queueMusic(const PatchHandle& patch, float fade) {}
void SoundManager::playStinger(const PatchHandle& patch) {}
void SoundManager::stopMusic(float fade) {}
