#include "Sound/SoundManager.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "ScriptAPI/Vorn.h"
#include "Sound/Engine/SoundEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr float kShortFade = 0.25f;
constexpr float kMusicFade = 2.0f;
/// How far the music drops while a line of speech plays.
constexpr float kSpeechDuck = 0.35f;
/// Seconds for the music to dip under speech, and to come back after it.
constexpr float kDuckTime = 0.3f;
/// Seconds for the music to fade away under a movie, and to come back after it.
constexpr float kMovieDimTime = 1.0f;
/// Time steps longer than this (a stall, a breakpoint) move fades on by this much only.
constexpr float kLongestStep = 0.1f;
constexpr std::string_view kFrontEndMusic = "music/frontend";
constexpr std::string_view kCalmMusic = "music/calm";
constexpr std::string_view kBattleMusic = "music/battle";
/// A fight further from the camera than this, in metres, does not bring the battle music: about as far as a battle
/// of capital ships fills the view.
constexpr float kBattleMusicDistance = 25000.0f;
/// How long the battle music goes on after the last fight near the camera.
constexpr std::chrono::seconds kBattleMusicLinger{20};
constexpr float kMusicChangeFade = 3.0f;
/// Shots, hits and explosions asked for within a few seconds, and within that distance of the camera, that make a
/// fight, whichever ship is nearest the camera, and whether or not each won a voice; and how fast, in seconds, they
/// are forgotten.
constexpr float kFightLevel = 8.0f;
constexpr float kFightMemory = 4.0f;
/// The speed, in metres a second, at which an engine reaches its highest pitch, and that pitch.
constexpr float kEngineFullSpeed = 500.0f;
constexpr float kEngineRestPitch = 0.8f;
constexpr float kEngineFullPitch = 1.3f;

/// The subtitle file of a sound file: the same name with ".txt".
std::string subtitleOf(const std::string& sample) {
    const std::size_t dot = sample.rfind('.');
    const std::size_t slash = sample.find_last_of("/\\:");
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? sample.substr(0, dot) : sample;
    std::optional<std::string> text = FilePath::ReadTextFile(stem + ".txt");
    if (!text)
        return {};
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == ' '))
        text->pop_back();
    return *text;
}

std::unique_ptr<SoundManager> s_instance;

/// The subtitle region that spoken lines are written to, and the looks of the speakers' lines (the themes of the
/// subtitle definitions): the fleet's own, and the commander's for the lines that end a game.
constexpr int kSpeechRegion = 1;
constexpr int kFleetTheme = 10;
struct ActorTheme {
    std::string_view folder;
    int theme;
};
constexpr ActorTheme ActorThemes[] = {
    {"fleet", kFleetTheme},
    {"Special", 1},
};

void storeVolume(float& stored, float volume) {
    if (volume >= 0.0f && volume <= 1.0f)
        stored = volume;
}

}  // namespace

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

bool SoundManager::startup(std::string_view plugInFolder) {
    s_instance = std::make_unique<SoundManager>();
    std::string message;
    s_instance->m_engine = SoundEngine::open(message);
    s_instance->m_hasDevice = s_instance->m_engine != nullptr;
    if (!s_instance->m_hasDevice)
        dbWarningf("Sound: %s; the game runs silent", message.c_str());
    else
        s_instance->applyVolumes();
    return true;  // a game without sound is still a game
}

void SoundManager::shutdown() {
    s_instance.reset();
}

SoundManager* SoundManager::instance() {
    return s_instance.get();
}

void SoundManager::applyVolumes() {
    if (!m_engine)
        return;
    m_engine->setKindVolume(SoundKind::Effect, m_sfxVolume);
    // Switched off, speech is silent; only a line let speak to its end is still heard, also as it fades when stopped.
    const bool heard = m_speechEnabled || m_engine->isPlaying(m_lineLetThrough);
    m_engine->setKindVolume(SoundKind::Speech, heard ? m_speechVolume : 0.0f);
    m_engine->setKindVolume(SoundKind::Music, m_musicEnabled ? m_musicVolume : 0.0f);
}

void SoundManager::setSFXVolume(float volume) {
    storeVolume(m_sfxVolume, volume);
    applyVolumes();
}

void SoundManager::setSpeechVolume(float volume) {
    storeVolume(m_speechVolume, volume);
    applyVolumes();
}

void SoundManager::setMusicVolume(float volume) {
    storeVolume(m_musicVolume, volume);
    applyVolumes();
}

SoundChannel SoundManager::play2D(std::string_view path, float fadeIn) {
    return play2D(PatchHandle(path), fadeIn);
}

SoundChannel SoundManager::playByPath(std::string_view path, const vector3& position, bool forced, Fight fight) {
    return play3D(PatchHandle(path), position, forced, fight);
}

void SoundManager::stopSound(SoundChannel channel) {
    stopChannel(channel, kShortFade);
}

SoundChannel SoundManager::start(const PatchHandle& patch, bool positioned, const vector3& position, bool forced,
                                 float fadeIn, bool loop) {
    const SoundPatch* data = patch.get();
    if (!m_engine || !data)
        return kNoSoundChannel;
    SoundEngine::Request request;
    request.patch = &patch;
    request.positioned = positioned;
    request.position = position;
    request.forced = forced;
    request.fadeIn = std::max(fadeIn, 0.0f);
    request.loop = loop;
    const Variation variation = drawVariation(*data);
    request.sample = variation.sample;
    request.pitch = variation.pitch;
    return m_engine->play(request);
}

SoundManager::Variation SoundManager::drawVariation(const SoundPatch& patch) {
    Variation drawn;
    if (patch.samples.size() > 1)
        drawn.sample = m_random.randRange(0, static_cast<std::uint32_t>(patch.samples.size() - 1));
    if (patch.pitchVariation > 0.0f)
        drawn.pitch = 1.0f + m_random.getFloat(-patch.pitchVariation, patch.pitchVariation);
    return drawn;
}

void SoundManager::update() {
    const auto now = std::chrono::steady_clock::now();
    const float elapsed = std::min(std::chrono::duration<float>(now - m_lastUpdate).count(), kLongestStep);
    m_lastUpdate = now;
    if (!m_engine)
        return;
    m_fightLevel *= std::exp(-elapsed / kFightMemory);
    // The music dips under speech and comes back gradually, as a person at a mixing desk would move it. A line spoken
    // at no volume, as the options leave speech turned down or switched off, is heard by nobody: the music stays up.
    const float duck = m_speechVolume > 0.0f && m_engine->isPlaying(m_speech) ? kSpeechDuck : 1.0f;
    const float duckStep = (1.0f - kSpeechDuck) * elapsed / kDuckTime;
    m_speechDuck = std::clamp(duck, m_speechDuck - duckStep, m_speechDuck + duckStep);
    // Under a movie the music fades away where it is, and comes back from there after it.
    const float dimStep = elapsed / kMovieDimTime;
    m_movieDim = std::clamp(m_otherSoundsEnabled ? 1.0f : 0.0f, m_movieDim - dimStep, m_movieDim + dimStep);
    m_engine->setMusicDuck(m_speechDuck * m_movieDim);
    m_engine->update(elapsed);
    // A line let speak past the switch held the speech up: the frame it ends in, the switch is off in full again.
    if (m_lineLetThrough != kNoSoundChannel && !m_engine->isPlaying(m_lineLetThrough)) {
        m_lineLetThrough = kNoSoundChannel;
        applyVolumes();
    }
    if (m_queueDelay >= 0.0f) {
        m_queueDelay -= elapsed;
        if (m_queueDelay < 0.0f) {
            start(m_queuedMusic, false, {}, false, m_queuedMusicFade);
            m_queuedMusic.release();
        }
    }
    // A world sound that lost its voice, to louder ones or to distance, asks again as it comes back into hearing.
    for (WorldSound& sound : m_worldSounds) {
        if (sound.removed || sound.paused || !m_otherSoundsEnabled || m_engine->isPlaying(sound.channel))
            continue;
        // Most of a large battle is out of hearing: such a sound is refused as start() would refuse it, with the
        // same draws, and asks the engine for no voice.
        if (const SoundPatch* data = sound.patch.get(); data && m_engine->isOutOfHearing(*data, sound.position)) {
            drawVariation(*data);
            sound.channel = kNoSoundChannel;
            continue;
        }
        sound.channel = start(sound.patch, true, sound.position, false, kShortFade, true);
        if (sound.channel == kNoSoundChannel)
            continue;  // still out of hearing, or outdone by louder sounds
        m_engine->setVelocity(sound.channel, sound.velocity);
        m_engine->setPitch(sound.channel, pitchOf(sound));
        m_engine->setHeading(sound.channel, sound.heading);
    }
}

void SoundManager::pause(bool paused, float fade) {
    if (m_engine)
        m_engine->setPaused(paused, fade);
}

void SoundManager::reload() {
    stopAllSounds();
    forgetRefusedSoundPatches();
    if (m_engine)
        m_engine->forgetSamples();
    if (m_musicEnabled)
        playDefaultMusic();
}

void SoundManager::setOtherSoundsEnabled(bool enabled, SoundChannel ownTrack) {
    m_otherSoundsEnabled = enabled;
    m_movieTrack = enabled ? kNoSoundChannel : ownTrack;
    if (enabled || !m_engine)
        return;
    m_engine->setUndimmed(m_movieTrack);
    stopSpeech();
    for (SoundChannel channel : m_engine->channelsOf(SoundKind::Effect))
        if (m_engine->isPositioned(channel))
            m_engine->stop(channel, kShortFade);
}

void SoundManager::setSpeechEnabled(bool enabled) {
    m_speechEnabled = enabled;
    m_lineLetThrough = kNoSoundChannel;
    if (!enabled)
        stopSpeech();
    applyVolumes();
}

void SoundManager::setSpeechOffAfterLine() {
    m_speechEnabled = false;
    // Without a line speaking, one let through before and stopped since is still heard as it fades.
    if (isChannelPlaying(m_speech))
        m_lineLetThrough = m_speech;
    applyVolumes();
}

void SoundManager::setMusicEnabled(bool enabled) {
    m_musicEnabled = enabled;
    applyVolumes();
}

void SoundManager::stopAllSounds() {
    if (m_engine)
        m_engine->stopAll();
    for (WorldSound& sound : m_worldSounds)
        sound.channel = kNoSoundChannel;
    m_speech = kNoSoundChannel;
    m_queueDelay = -1.0f;
}

void SoundManager::stopGameSounds() {
    stopAllSounds();
    // The ids go on growing, so that a handle of the game that ended finds nothing in the next.
    m_worldSoundIds.clear();
    m_worldSounds.clear();
    m_removedWorldSounds = 0;
    m_nextMoved = 0;
    m_lastMoved = kNoPlace;
    // As a new universe has them, which says nothing until its level or script chooses otherwise.
    m_levelMusic.release();
    m_speechFolder.clear();
    m_mutedActor.clear();
    m_intelEvent = false;
    setSpeechEnabled(true);
}

bool SoundManager::prepareForGame() {
    m_queuedMusic.release();
    m_queueDelay = -1.0f;
    // Here, before the saved universe or the mission's script can choose the game's music again.
    m_scriptMusic = false;
    return true;
}

void SoundManager::setListener(const vector3& eye, const vector3& up, const vector3& forward) {
    m_listenerPosition = eye;
    if (m_engine)
        m_engine->setListener(eye, up, forward);
}

void SoundManager::reportNearestShip(float cameraDistance, bool inCombat) {
    // Over the strategic map the camera is far from every ship: the music stays as it was when the map came up.
    if (!m_engine || m_scriptMusic || m_sensorsManagerMode || !m_otherSoundsEnabled)
        return;
    const auto now = std::chrono::steady_clock::now();
    if ((inCombat && cameraDistance <= kBattleMusicDistance) || m_fightLevel >= kFightLevel)
        m_lastFight = now;
    const bool battle = m_lastFight.time_since_epoch().count() != 0 && now - m_lastFight < kBattleMusicLinger;
    if (battle == m_battleMusic)
        return;
    playGameMusic(battle);
}

void SoundManager::playGameMusic(bool battle) {
    m_battleMusic = battle;
    // One fades into the other on the second stream: waiting for the first to end left seconds without music.
    startMusic(battle         ? PatchHandle(kBattleMusic)
               : m_levelMusic ? m_levelMusic
                              : PatchHandle(kCalmMusic),
               kMusicChangeFade);
}

SoundChannel SoundManager::play2D(const PatchHandle& patch, float fadeIn) {
    const SoundPatch* data = patch.get();
    if (!m_otherSoundsEnabled || !data || (data->kind == SoundKind::Music && !m_musicEnabled) ||
        (data->kind == SoundKind::Speech && !m_speechEnabled))
        return kNoSoundChannel;
    return start(patch, false, {}, false, fadeIn);
}

SoundChannel SoundManager::play3D(const PatchHandle& patch, const vector3& position, bool forced, Fight fight) {
    if (!m_otherSoundsEnabled)
        return kNoSoundChannel;
    if (const SoundPatch* data = patch.get(); m_engine && data && fight == Fight::Yes && !data->loop &&
                                              data->kind == SoundKind::Effect &&
                                              (position - m_listenerPosition).length() <= kBattleMusicDistance)
        m_fightLevel += 1.0f;
    return start(patch, true, position, forced, 0.0f);
}

SoundChannel SoundManager::playMovieSound(std::string_view name, const std::vector<std::int16_t>& samples, int channels,
                                          int rate) {
    if (!m_engine || samples.empty())
        return kNoSoundChannel;
    const std::string key = "movie:" + std::string(name);
    m_engine->addSample(key, samples, channels, rate);
    auto patch = std::make_shared<SoundPatch>();
    patch->name = key;
    patch->samples.push_back(key);
    patch->priority = 100;
    patch->maxVoices = 1;
    return start(PatchHandle(std::move(patch)), false, {}, true, 0.0f);
}

bool SoundManager::isChannelPlaying(SoundChannel channel) const {
    return m_engine && m_engine->isPlaying(channel);
}

bool SoundManager::updateChannelPosition(SoundChannel channel, const vector3& position) {
    return m_engine && m_engine->setPosition(channel, position);
}

void SoundManager::setChannelVolume(SoundChannel channel, float volume) {
    if (m_engine)
        m_engine->setVolume(channel, volume);
}

void SoundManager::stopChannel(SoundChannel channel, float fade) {
    if (m_engine)
        m_engine->stop(channel, fade);
}

float SoundManager::soundLength(SoundChannel channel) const {
    return m_engine ? m_engine->length(channel) : 0.0f;
}

float SoundManager::getChannelTime(SoundChannel channel) const {
    return m_engine ? m_engine->time(channel) : 0.0f;
}

SoundEntityHandle SoundManager::addWorldSound(const PatchHandle& patch, const vector3& position) {
    if (!m_engine || !patch)
        return {};
    const std::uint32_t id = m_nextWorldSound++;
    m_worldSoundIds.push_back(id);
    WorldSound& sound = m_worldSounds.emplace_back();
    sound.patch = patch;
    sound.position = position;
    // Under a movie it waits, silent, for the other sounds to come back.
    if (m_otherSoundsEnabled)
        sound.channel = start(patch, true, position, false, kShortFade, true);
    return {id};
}

SoundManager::WorldSound* SoundManager::findWorldSound(SoundEntityHandle sound) {
    return const_cast<WorldSound*>(std::as_const(*this).findWorldSound(sound));
}

const SoundManager::WorldSound* SoundManager::findWorldSound(SoundEntityHandle sound) const {
    const std::vector<std::uint32_t>& ids = m_worldSoundIds;
    if (ids.empty() || sound.id < ids.front() || sound.id > ids.back())
        return nullptr;
    // Ids only grow: a sound lies no further into the list than its id is from the first one's, and
    // no nearer than that less the ids between them that are gone. While few went, that leaves few to search.
    const std::size_t offset = sound.id - ids.front();
    const std::size_t gone = std::size_t{ids.back() - ids.front()} + 1 - ids.size();
    const auto first = ids.begin() + static_cast<std::ptrdiff_t>(offset > gone ? offset - gone : 0);
    const auto last = ids.begin() + static_cast<std::ptrdiff_t>(std::min(offset, ids.size() - 1) + 1);
    const auto at = std::lower_bound(first, last, sound.id);
    if (at == last || *at != sound.id)
        return nullptr;
    const WorldSound& found = m_worldSounds[static_cast<std::size_t>(at - ids.begin())];
    return found.removed ? nullptr : &found;
}

void SoundManager::removeWorldSound(SoundEntityHandle sound) {
    WorldSound* found = findWorldSound(sound);
    if (!found)
        return;
    stopChannel(found->channel, kShortFade);
    *found = {};
    found->removed = true;
    // The gaps are swept out once they are half the list, in one pass that keeps the order.
    if (++m_removedWorldSounds * 2 <= m_worldSounds.size())
        return;
    std::size_t kept = 0;
    for (std::size_t index = 0; index < m_worldSounds.size(); ++index) {
        if (m_worldSounds[index].removed)
            continue;
        if (kept != index) {
            m_worldSoundIds[kept] = m_worldSoundIds[index];
            m_worldSounds[kept] = std::move(m_worldSounds[index]);
        }
        ++kept;
    }
    m_worldSoundIds.resize(kept);
    m_worldSounds.resize(kept);
    m_removedWorldSounds = 0;
}

bool SoundManager::isWorldSoundValid(SoundEntityHandle sound) const {
    return findWorldSound(sound) != nullptr;
}

void SoundManager::setWorldSoundPosition(SoundEntityHandle sound, const vector3& position) {
    if (WorldSound* found = findWorldSound(sound)) {
        found->position = position;
        updateChannelPosition(found->channel, position);
    }
}

void SoundManager::setWorldSoundVelocity(SoundEntityHandle sound, const vector3& velocity) {
    if (WorldSound* found = findWorldSound(sound)) {
        found->velocity = velocity;
        found->moving = true;
        // As in setWorldSoundMotion(): a sound without a voice gets its pitch when it finds one.
        if (m_engine && found->channel != kNoSoundChannel) {
            m_engine->setVelocity(found->channel, velocity);
            m_engine->setPitch(found->channel, pitchOf(*found));
        }
    }
}

void SoundManager::setWorldSoundHeading(SoundEntityHandle sound, const vector3& heading) {
    if (WorldSound* found = findWorldSound(sound)) {
        found->heading = heading;
        if (m_engine)
            m_engine->setHeading(found->channel, heading);
    }
}

void SoundManager::setWorldSoundMotion(SoundEntityHandle sound, const vector3& position, const vector3& velocity,
                                       const vector3& heading) {
    // Most often the sound is the one that followed the last moved the time before, which is tried before a search.
    const std::size_t guess = m_nextMoved;
    WorldSound* found =
        guess < m_worldSoundIds.size() && m_worldSoundIds[guess] == sound.id && !m_worldSounds[guess].removed
            ? &m_worldSounds[guess]
            : findWorldSound(sound);
    if (!found)
        return;
    // The places are only guesses, checked against the ids when used, so a sweep of the gaps that moves the sounds
    // costs no more than searches until they are learnt again.
    const std::size_t place = static_cast<std::size_t>(found - m_worldSounds.data());
    if (m_lastMoved < m_worldSounds.size())
        m_worldSounds[m_lastMoved].movedNext = static_cast<std::uint32_t>(place);
    m_lastMoved = place;
    // The next to be moved is most often the one that followed this one before, or else the next in the list: its
    // lines come while the caller steps on.
    m_nextMoved = found->movedNext != kNoPlace ? found->movedNext : place + 1;
    if (m_nextMoved < m_worldSounds.size()) {
        __builtin_prefetch(&m_worldSounds[m_nextMoved]);
        __builtin_prefetch(&m_worldSoundIds[m_nextMoved]);
    }
    WorldSound& kept = *found;
    kept.position = position;
    kept.velocity = velocity;
    kept.moving = true;
    kept.heading = heading;
    // The engine is told in the order of the three setters. A sound that has not found a voice has nothing to tell
    // it: the frame gives it its place and pitch when it does.
    if (m_engine && kept.channel != kNoSoundChannel)
        m_engine->setMotion(kept.channel, position, velocity, pitchOf(kept), heading);
}

void SoundManager::setWorldSoundPaused(SoundEntityHandle sound, bool paused) {
    if (WorldSound* found = findWorldSound(sound)) {
        found->paused = paused;
        if (m_engine)
            m_engine->setChannelPaused(found->channel, paused);
    }
}

std::optional<vector3> SoundManager::getWorldSoundPosition(SoundEntityHandle sound) const {
    const WorldSound* found = findWorldSound(sound);
    return found ? std::optional(found->position) : std::nullopt;
}

SoundChannel SoundManager::startSpeech(std::string_view path) {
    if (!m_engine || !m_speechEnabled || path.empty())
        return kNoSoundChannel;
    auto patch = std::make_shared<SoundPatch>();
    patch->name = path;
    patch->kind = SoundKind::Speech;
    patch->samples.emplace_back(path);
    return startSpeechPatch(PatchHandle(std::move(patch)));
}

SoundChannel SoundManager::startSpeechPatch(const PatchHandle& patch) {
    stopSpeech();
    m_speech = start(patch, false, {}, false, 0.0f);
    if (m_speech != kNoSoundChannel)
        m_subtitle = subtitleOf(m_engine->sampleOf(m_speech));
    return m_speech;
}

SoundChannel SoundManager::playPatch(const PatchHandle& patch) {
    if (!m_engine || !m_speechEnabled || !patch)
        return kNoSoundChannel;
    return startSpeechPatch(patch);
}

std::string SoundManager::getSubtitle() const {
    return isChannelPlaying(m_speech) ? m_subtitle : std::string();
}

float SoundManager::pitchOf(const WorldSound& sound) {
    return sound.moving ? enginePitch(sound.velocity.length()) : 1.0f;
}

float SoundManager::enginePitch(float speed) {
    const float along = std::clamp(speed / kEngineFullSpeed, 0.0f, 1.0f);
    return kEngineRestPitch + (kEngineFullPitch - kEngineRestPitch) * along;
}

SoundChannel SoundManager::playSpeech(std::string_view file) {
    if (file.empty())
        return kNoSoundChannel;
    const std::string folder = m_speechFolder.empty() ? std::string("speech") : m_speechFolder;
    return startSpeech(soundFilePath(folder + "/" + std::string(file), ".ogg"));
}

SoundChannel SoundManager::playActorSpeech(std::string_view name, std::string_view actorFolder) {
    if (m_intelEvent || (!m_mutedActor.empty() && actorFolder == m_mutedActor))
        return kNoSoundChannel;
    const std::string folder = "speech/allships/" + std::string(actorFolder) + "/";
    std::string path = soundFilePath(folder + std::string(name), ".ogg");
    // A line for one speaker, "<who>_<line>" (the victory of a player of that name), that the folder lacks is the
    // folder's common line.
    if (const std::size_t mark = name.rfind('_');
        !path.empty() && !FilePath::FileExists(path) && mark != std::string_view::npos && mark + 1 < name.size())
        if (std::string common = soundFilePath(folder + std::string(name.substr(mark + 1)), ".ogg");
            !common.empty() && FilePath::FileExists(common))
            path = std::move(common);
    const SoundChannel line = startSpeech(path);
    showActorSubtitle(line, actorFolder);
    return line;
}

void SoundManager::showActorSubtitle(SoundChannel line, std::string_view actorFolder) const {
    const auto show = Vorn::view().showSubtitle;
    if (line == kNoSoundChannel || m_subtitle.empty() || !show)
        return;
    const auto found = std::find_if(std::begin(ActorThemes), std::end(ActorThemes),
                                    [&](const ActorTheme& entry) { return entry.folder == actorFolder; });
    show(kSpeechRegion, found != std::end(ActorThemes) ? found->theme : kFleetTheme, m_subtitle, soundLength(line));
}

void SoundManager::stopSpeech() {
    stopChannel(m_speech, kShortFade);
    m_speech = kNoSoundChannel;
    m_subtitle.clear();
}

void SoundManager::playDefaultMusic() {
    startMusic(PatchHandle(kFrontEndMusic), kDefaultFade);
}

void SoundManager::playLevelMusic() {
    // A game starts calm: the shots of the game before it, or of the one left for a load, were heard in another.
    m_battleMusic = false;
    m_lastFight = {};
    m_fightLevel = 0.0f;
    if (!m_engine)
        return;
    const std::vector<SoundChannel> music = m_engine->channelsOf(SoundKind::Music);
    if (std::all_of(music.begin(), music.end(), [&](SoundChannel channel) { return m_engine->isStopping(channel); }))
        startMusic(m_levelMusic ? m_levelMusic : PatchHandle(kCalmMusic), kDefaultFade);
}

void SoundManager::loadLevelSamples() {
    if (!m_engine)
        return;
    loadNamedSoundPatches();
    for (const PatchHandle& patch : loadedSoundPatches())
        m_engine->loadSamples(*patch.get());
}

void SoundManager::playMusic(const PatchHandle& patch, int slot, float fade) {
    if (patch)
        m_scriptMusic = true;
    startMusic(patch, fade);
}

void SoundManager::startMusic(const PatchHandle& patch, float fade) {
    if (!m_engine || !patch)
        return;
    m_queuedMusic.release();
    m_queueDelay = -1.0f;
    const float time = fade < 0.0f ? kMusicFade : fade;
    stopMusic(time);
    start(patch, false, {}, false, time);
}

void SoundManager::queueMusic(const PatchHandle& patch, float fade) {
    if (patch)
        m_scriptMusic = true;
    startQueuedMusic(patch, fade);
}

void SoundManager::startQueuedMusic(const PatchHandle& patch, float fade) {
    if (!m_engine || !patch)
        return;
    const float time = fade < 0.0f ? kMusicFade : fade;
    stopMusic(time);
    m_queuedMusic = patch;
    m_queuedMusicFade = time;
    m_queueDelay = time;
}

void SoundManager::playStinger(const PatchHandle& patch) {
    if (m_engine && m_musicEnabled)
        start(patch, false, {}, false, 0.0f);
}

void SoundManager::stopMusic(float fade) {
    if (!m_engine)
        return;
    const float time = fade < 0.0f ? kMusicFade : fade;
    for (SoundChannel channel : m_engine->channelsOf(SoundKind::Music))
        if (channel != m_movieTrack)
            m_engine->stop(channel, time);
}
