/*
 * Plays effects, music and speech through OpenAL with a fixed set of voices: the first
 * kEffectVoices play whole decoded samples shared in m_buffers, and the rest stream. play() takes
 * a voice and returns a channel that names both the voice and its current use, so later calls with
 * an old channel find nothing. update() must run regularly: it moves the fades, feeds the streams,
 * frees finished voices and refreshes the gains. Distance and cone are worked out here, while
 * OpenAL places the sound and shifts its pitch with velocity. A voice that is cut short leaves its
 * sounding source to a spare in m_cut, which fades it out.
 */
#include "Sound/Engine/SoundEngine.h"

#include "Debug/Debug.h"
#include "Math/Scalar.h"
#include "Orvask/FilePath.h"
#include "Sound/Engine/OggDecoder.h"
#include "Sound/Engine/StreamReader.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

namespace {

// Four buffers of 8192 frames hold 32768 frames, about 0.68 seconds at 48 kHz; a stream falls
// silent if update() stays away for longer.
constexpr std::size_t kStreamBuffers = 4;
constexpr float kDegreesPerRadian = 180.0f / kPi;
constexpr std::size_t kStreamFrames = 8192;  // about a fifth of a second a buffer
// A channel is the generation shifted up by these bits, with the voice's index below: generation 5
// in voice 3 gives 5 * 256 + 3 = 1283.
constexpr int kIndexBits = 8;
constexpr SoundChannel kIndexMask = (1 << kIndexBits) - 1;
// Generations stay below 2^22, so with the 8 index bits a channel stays below 2^30 and is never
// negative.
constexpr std::uint32_t kGenerationLimit = 1u << 22;

// Callers admit one or two channels only, so whatever is not mono is stereo.
ALenum formatOf(int channels) {
    return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

std::size_t kindIndex(SoundKind kind) {
    return static_cast<std::size_t>(kind);
}

}  // namespace

struct SoundEngine::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;

    ~Device() {
        // The context must stop being current before it is destroyed, and the device closes last.
        // The checks let a half-opened device be cleaned up too.
        alcMakeContextCurrent(nullptr);
        if (context)
            alcDestroyContext(context);
        if (device)
            alcCloseDevice(device);
    }
};

struct SoundEngine::Voice {
    ALuint source = 0;
    // Stays 0 during play() until the sound is ready, so a voice whose setup fails was never in
    // use.
    std::uint32_t generation = 0;  // 0 while free
    PatchHandle patch;
    std::string sample;  // the file that plays
    bool positioned = false;
    // Keeps a distant sound from falling below the floor in loudnessAt().
    bool forced = false;
    bool paused = false;
    vector3 position;
    vector3 heading;  // unit length, or zero when it faces nowhere
    float volume = 1.0f;
    // Kept apart from pauseGain, so that pausing and resuming does not disturb a fade in or out
    // that is under way.
    float fade = 1.0f;
    float fadeRate = 0.0f;   // per second; negative fades out and then stops
    float pauseGain = 1.0f;  // the fade of the game's pause
    float pauseRate = 0.0f;  // per second; negative fades out and then pauses
    float length = 0.0f;
    bool loop = false;
    bool undimmed = false;  // music that keeps its level when the rest of the music dips: a movie's own track
    // Streams only.
    std::unique_ptr<StreamReader> stream;  // decodes ahead of what the device is given
    std::array<ALuint, kStreamBuffers> buffers{};
    bool streamEnded = false;
    float streamed = 0.0f;  // seconds in the buffers already played
};

/// A source that a voice left while it still sounded, and that fades away to silence; between fades a spare one.
struct SoundEngine::CutVoice {
    ALuint source = 0;
    std::array<ALuint, kStreamBuffers> buffers{};  // traded with a stream voice's own, which stay queued
    float start = 0.0f;                            // the level it was cut at
    float gain = 0.0f;
    // Non-zero marks the source as taken: fadeAway() looks for 0, and silenceCut() sets it back.
    float rate = 0.0f;       // per second; 0 while spare
    float silentFor = 0.0f;  // seconds since it reached silence
};

SoundEngine::SoundEngine() = default;

std::unique_ptr<SoundEngine> SoundEngine::open(std::string& message) {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        message = "no audio device opens";
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        message = "the audio device gives no mixer";
        return nullptr;
    }
    std::unique_ptr<SoundEngine> engine(new SoundEngine());
    // The engine takes the device before any source is made, so that an early return below deletes
    // the sources first and closes the device after them.
    engine->m_device = std::move(device);
    alDistanceModel(AL_NONE);  // loudness() does it
    // Ships outrun sound in air: at its real speed the shift in pitch of a passing fighter would be absurd.
    alSpeedOfSound(kSpeedOfSound);
    for (std::size_t index = 0; index < kEffectVoices + kStreamVoices; ++index) {
        auto voice = std::make_unique<Voice>();
        alGenSources(1, &voice->source);
        if (alGetError() != AL_NO_ERROR) {
            message = "the audio device has too few voices";
            return nullptr;
        }
        // Only stream voices own buffers. An effect voice keeps zeros here, which the destructor
        // tests, and binds a shared buffer from m_buffers.
        if (index >= kEffectVoices)
            alGenBuffers(static_cast<ALsizei>(kStreamBuffers), voice->buffers.data());
        engine->m_voices.push_back(std::move(voice));
    }
    engine->m_cut.resize(kCutVoices);
    for (CutVoice& cut : engine->m_cut) {
        alGenSources(1, &cut.source);
        alGenBuffers(static_cast<ALsizei>(kStreamBuffers), cut.buffers.data());
        if (alGetError() != AL_NO_ERROR) {
            message = "the audio device has too few voices";
            return nullptr;
        }
    }
    return engine;
}

SoundEngine::~SoundEngine() {
    if (!m_device)
        return;
    // Each source is stopped and detached before its buffers go, since OpenAL refuses to delete a
    // buffer that a source still uses. The shared samples therefore come after all the sources.
    for (auto& voice : m_voices) {
        alSourceStop(voice->source);
        alSourcei(voice->source, AL_BUFFER, 0);
        alDeleteSources(1, &voice->source);
        if (voice->buffers[0])
            alDeleteBuffers(static_cast<ALsizei>(kStreamBuffers), voice->buffers.data());
    }
    for (CutVoice& cut : m_cut) {
        alSourceStop(cut.source);
        alSourcei(cut.source, AL_BUFFER, 0);
        alDeleteSources(1, &cut.source);
        alDeleteBuffers(static_cast<ALsizei>(kStreamBuffers), cut.buffers.data());
    }
    for (auto& [path, buffer] : m_buffers) {
        if (buffer.first)
            alDeleteBuffers(1, &buffer.first);
    }
}

void SoundEngine::setListener(const vector3& eye, const vector3& up, const vector3& forward) {
    // Kept for loudness() and coneGain(); voices already playing get their new gain at the next
    // update().
    m_listener = eye;
    // OpenAL expects the forward vector first and the up vector second.
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, eye.x, eye.y, eye.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void SoundEngine::setKindVolume(SoundKind kind, float volume) {
    m_kindVolume[kindIndex(kind)] = volume;
}

// Finds the voice only while it still plays the sound the channel was given for. Channel 1283
// means generation 5 in voice 3; once that voice is freed or plays generation 6, the result is
// null.
SoundEngine::Voice* SoundEngine::voiceOf(SoundChannel channel) const {
    if (channel < 0)
        return nullptr;
    const auto index = static_cast<std::size_t>(channel & kIndexMask);
    const auto generation = static_cast<std::uint32_t>(channel >> kIndexBits);
    if (index >= m_voices.size() || m_voices[index]->generation != generation || generation == 0)
        return nullptr;
    return m_voices[index].get();
}

float SoundEngine::loudness(const Voice& voice) const {
    if (!voice.positioned)
        return 1.0f;
    return loudnessAt(*voice.patch.get(), voice.position, voice.forced) * coneGain(voice);
}

float SoundEngine::loudnessAt(const SoundPatch& patch, const vector3& position, bool forced) const {
    const float loud = VoicePicker::loudnessAt((position - m_listener).length(), patch.minDistance, patch.maxDistance);
    // A forced sound never falls below the ratio of its distances: a minimum of 100 and a maximum
    // of 1000 keep it at 0.1 or louder.
    return forced ? std::max(loud, patch.minDistance / patch.maxDistance) : loud;
}

// Rates a sound before it has a voice, so that it can be weighed against those playing. The cone
// is left out, because a new sound has no heading yet.
float SoundEngine::audibilityOfNew(const SoundPatch& patch, bool positioned, const vector3& position, bool forced,
                                   float volume) const {
    const float loud = positioned ? loudnessAt(patch, position, forced) : 1.0f;
    return VoicePicker::audibility(loud * patch.volume * volume, patch.priority);
}

bool SoundEngine::isOutOfHearing(const SoundPatch& patch, const vector3& position) const {
    // Music and speech are never out of hearing, as they do not compete for effect voices. An
    // effect is judged at full request volume and without the forced floor.
    return patch.kind == SoundKind::Effect &&
           !VoicePicker::isAudible(audibilityOfNew(patch, true, position, false, 1.0f));
}

// Lowers the gain for a listener outside the sound's cone. The patch gives full cone angles, so
// the angle off the heading is doubled. With 90 inside, 180 outside and an outside volume of 0.4,
// a listener 60 degrees off gives 120, a third of the way across, and a gain of 1 - 0.6 / 3 = 0.8.
float SoundEngine::coneGain(const Voice& voice) const {
    const SoundPatch& patch = *voice.patch.get();
    const vector3 toListener = m_listener - voice.position;
    const float distance = toListener.length();
    // A full circle has no outside, and without a heading or a distance there is no angle; the
    // last test also guards the division below.
    if (patch.coneOutside >= 360.0f || voice.heading.length() == 0.0f || distance == 0.0f)
        return 1.0f;
    // Rounding can push the cosine just past 1, for which acos() would return NaN.
    const float facing = std::clamp(toListener.dot(voice.heading) / distance, -1.0f, 1.0f);
    const float angle = 2.0f * std::acos(patch.coneFacesBack ? -facing : facing) * kDegreesPerRadian;
    if (angle <= patch.coneInside)
        return 1.0f;
    if (angle >= patch.coneOutside)
        return patch.coneOutsideVolume;
    // The divisor is above zero, since the angle lies strictly between the two limits here.
    const float across = (angle - patch.coneInside) / (patch.coneOutside - patch.coneInside);
    return 1.0f + (patch.coneOutsideVolume - 1.0f) * across;
}

void SoundEngine::setHeading(SoundChannel channel, const vector3& heading) {
    Voice* voice = voiceOf(channel);
    if (!voice || !voice->positioned)
        return;
    const float length = heading.length();
    // Stored at unit length, because coneGain() divides only by the distance.
    voice->heading = length > 0.0f ? heading * (1.0f / length) : vector3{};
    applyGain(*voice);
}

// Multiplies all that bears on the level into one source gain. Each factor is kept in its own
// field, so whoever changes one calls this again, and update() does so for every playing voice.
// The voice must hold its patch.
void SoundEngine::applyGain(Voice& voice) {
    const SoundPatch& patch = *voice.patch.get();
    float gain = loudness(voice) * voice.volume * voice.fade * voice.pauseGain * patch.volume *
                 m_kindVolume[kindIndex(patch.kind)];
    if (patch.kind == SoundKind::Music && !voice.undimmed)
        gain *= m_musicDuck;
    alSourcef(voice.source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

float SoundEngine::sourceValue(SoundChannel channel, int property) const {
    ALfloat value = 0.0f;
    if (const Voice* voice = voiceOf(channel))
        alGetSourcef(voice->source, property, &value);
    return value;
}

float SoundEngine::gain(SoundChannel channel) const {
    return sourceValue(channel, AL_GAIN);
}

float SoundEngine::pitch(SoundChannel channel) const {
    return sourceValue(channel, AL_PITCH);
}

void SoundEngine::setUndimmed(SoundChannel channel) {
    if (Voice* voice = voiceOf(channel)) {
        // Lasts for this sound only, since play() clears it for the voice's next one.
        voice->undimmed = true;
        applyGain(*voice);
    }
}

void SoundEngine::addSample(const std::string& name, const std::vector<std::int16_t>& samples, int channels, int rate) {
    if (samples.empty() || channels < 1 || channels > 2 || rate <= 0)
        return;
    auto& entry = m_buffers[name];
    // An entry without a buffer is new or a remembered failure, and is simply filled. An old
    // buffer must first be let go by every voice and every fading source that holds it, or OpenAL
    // would not delete it.
    if (entry.first) {
        for (auto& voice : m_voices) {
            ALint bound = 0;
            alGetSourcei(voice->source, AL_BUFFER, &bound);
            if (voice->generation != 0 && !voice->stream && static_cast<ALuint>(bound) == entry.first)
                release(*voice);
        }
        letGoOf(entry.first);
        alDeleteBuffers(1, &entry.first);
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, formatOf(channels), samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), rate);
    // The length is in seconds: 48000 stereo samples are 24000 frames, which at a rate of 24000
    // last 1 second.
    entry = {buffer,
             static_cast<float>(samples.size() / static_cast<std::size_t>(channels)) / static_cast<float>(rate)};
}

// Returns the shared buffer for a file, decoding it on first use, or 0 when it cannot be played. A
// remembered failure also returns 0, without reading the file again until forgetSamples() drops
// the entry.
unsigned SoundEngine::bufferOf(const std::string& path, float& length) {
    if (const auto found = m_buffers.find(path); found != m_buffers.end()) {
        length = found->second.second;
        return found->second.first;
    }
    auto& entry = m_buffers[path];  // a failure is remembered too, so that it is traced once
    std::optional<std::vector<std::uint8_t>> bytes = FilePath::ReadFile(path);
    if (!bytes) {
        dbTracef("Sound sample %s is missing", path.c_str());
        return 0;
    }
    std::string error;
    std::unique_ptr<OggDecoder> decoder = OggDecoder::open(std::move(*bytes), error);
    std::optional<std::vector<std::int16_t>> samples;
    if (decoder)
        samples = OggDecoder::decodeAll(*decoder);
    if (!samples) {
        dbTracef("Sound sample %s cannot be played: %s", path.c_str(), decoder ? "damaged" : error.c_str());
        return 0;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, formatOf(decoder->channels()), samples->data(),
                 static_cast<ALsizei>(samples->size() * sizeof(std::int16_t)), decoder->sampleRate());
    entry = {buffer, static_cast<float>(samples->size() / static_cast<std::size_t>(decoder->channels())) /
                         static_cast<float>(decoder->sampleRate())};
    length = entry.second;
    return buffer;
}

void SoundEngine::loadSamples(const SoundPatch& patch) {
    // Music and speech are streamed from their files and never enter m_buffers.
    if (patch.kind != SoundKind::Effect)
        return;
    for (const std::string& sample : patch.samples) {
        float length = 0.0f;
        bufferOf(sample, length);
    }
}

bool SoundEngine::holdsSample(const std::string& path) const {
    const auto found = m_buffers.find(path);
    // An entry alone is not enough, since failures are stored with buffer 0.
    return found != m_buffers.end() && found->second.first != 0;
}

// Chooses a voice, clears it, fills in the request and starts the source. It returns
// kNoSoundChannel when the patch or sample is absent, when no effect voice can be had, or when the
// sound cannot be loaded. Every field left from the voice's last sound has to be set anew here.
SoundChannel SoundEngine::play(const Request& request) {
    const SoundPatch* patch = request.patch ? request.patch->get() : nullptr;
    if (!patch || request.sample >= patch->samples.size())
        return kNoSoundChannel;
    const std::string& sample = patch->samples[request.sample];
    const bool streamed = patch->kind != SoundKind::Effect;

    std::size_t index = 0;
    float audible = 0.0f;
    if (streamed) {
        // Speech has the last stream voice; music takes whichever of the first two is free or quieter.
        if (patch->kind == SoundKind::Speech) {
            index = kEffectVoices + kStreamVoices - 1;
        } else {
            const Voice& first = *m_voices[kEffectVoices];
            const Voice& second = *m_voices[kEffectVoices + 1];
            // The first is taken when it is free, or when both play and its fade is no higher: 0.3
            // against 1.0 cuts the first. If only the second is free, the second is taken.
            index = kEffectVoices +
                    ((first.generation == 0 || (second.generation != 0 && first.fade <= second.fade)) ? 0 : 1);
        }
    } else {
        audible = audibilityOfNew(*patch, request.positioned, request.position, request.forced, request.volume);
        // The picker may refuse, and nothing has been released by then, so the sounds already
        // playing are left alone.
        const auto picked = m_picker.pick(audible, patch, patch->maxVoices);
        if (!picked)
            return kNoSoundChannel;
        index = *picked;
    }
    Voice& voice = *m_voices[index];
    release(voice, true);  // a voice taken from a quieter sound
    // Must follow release(), which frees the slot in the picker and would undo the assignment.
    if (!streamed)
        m_picker.assign(index, audible, patch);

    voice.patch = *request.patch;
    voice.sample = sample;
    voice.positioned = request.positioned;
    voice.position = request.position;
    voice.forced = request.forced;
    voice.volume = std::clamp(request.volume, 0.0f, 1.0f);
    voice.loop = request.loop || patch->loop;
    // A fade-in of 2 seconds starts at 0 and rises by 0.5 per second; without one the sound starts
    // at full level.
    voice.fade = request.fadeIn > 0.0f ? 0.0f : 1.0f;
    voice.fadeRate = request.fadeIn > 0.0f ? 1.0f / request.fadeIn : 0.0f;
    voice.paused = false;
    voice.undimmed = false;
    voice.heading = {};
    voice.pauseGain = 1.0f;
    voice.pauseRate = 0.0f;

    // A sound without a place is put at zero relative to the listener, so it stays with the
    // listener as the view moves.
    alSourcei(voice.source, AL_SOURCE_RELATIVE, request.positioned ? AL_FALSE : AL_TRUE);
    const vector3 place = request.positioned ? request.position : vector3{};
    alSource3f(voice.source, AL_POSITION, place.x, place.y, place.z);
    // The source still carries the velocity of its last sound, which would bend the pitch of this
    // one.
    alSource3f(voice.source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSourcef(voice.source, AL_PITCH, std::clamp(request.pitch, 0.5f, 2.0f));

    if (streamed) {
        // The whole file is held in memory, but it is decoded piece by piece.
        std::optional<std::vector<std::uint8_t>> bytes = FilePath::ReadFile(sample);
        std::string error = "missing";
        std::unique_ptr<OggDecoder> decoder = bytes ? OggDecoder::open(std::move(*bytes), error) : nullptr;
        if (!decoder) {
            dbTracef("Sound stream %s cannot be played: %s", sample.c_str(), error.c_str());
            // Gives back the patch, and below, for an effect, the picker's slot as well.
            release(voice);
            return kNoSoundChannel;
        }
        startStream(voice, std::move(decoder));
    } else {
        float length = 0.0f;
        const ALuint buffer = bufferOf(sample, length);
        if (!buffer) {
            release(voice);
            return kNoSoundChannel;
        }
        voice.length = length;
        alSourcei(voice.source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    voice.generation = m_nextGeneration;
    // Wraps from 4194303 to 1 and skips 0, which means a free voice.
    m_nextGeneration = m_nextGeneration + 1 < kGenerationLimit ? m_nextGeneration + 1 : 1;
    // Set before the start, so that no moment is heard at the level of the source's last sound.
    applyGain(voice);
    alSourcePlay(voice.source);
    return static_cast<SoundChannel>((voice.generation << kIndexBits) | index);
}

// Fills the queue from the decoder and then hands the decoder to a StreamReader, which carries on
// after the frames read here. The decoder must not be used directly after that.
void SoundEngine::startStream(Voice& voice, std::unique_ptr<OggDecoder> decoder) {
    voice.length = decoder->length();
    voice.streamEnded = false;
    voice.streamed = 0.0f;
    // A looping source would repeat its queue and never report a buffer as played, so the
    // StreamReader does the looping instead.
    alSourcei(voice.source, AL_LOOPING, AL_FALSE);
    // The first buffers are read at once, so that the sound starts with the call; the rest is decoded ahead.
    std::vector<std::int16_t> pcm;
    for (ALuint buffer : voice.buffers) {
        pcm.clear();
        // A sound of 10000 frames fills two buffers, with 8192 and 1808 frames, and the third read
        // ends the loop.
        if (!decoder->read(pcm, kStreamFrames))
            break;
        alBufferData(buffer, formatOf(decoder->channels()), pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), decoder->sampleRate());
        alSourceQueueBuffers(voice.source, 1, &buffer);
    }
    voice.stream = std::make_unique<StreamReader>(std::move(decoder), voice.loop, kStreamFrames);
}

// Takes back the played buffers, refills them with the next pieces and queues them again. Returns
// false once nothing is queued and the source has stopped, which tells update() to free the voice.
bool SoundEngine::feedStream(Voice& voice) {
    ALint processed = 0;
    alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(voice.source, 1, &buffer);
        ALint bytes = 0;
        alGetBufferi(buffer, AL_SIZE, &bytes);
        // Unqueued buffers no longer count in the source's own offset, so their time is added here
        // for time(). A full buffer at 48 kHz, 8192 frames, adds about 0.17 seconds.
        voice.streamed +=
            static_cast<float>(bytes) /
            static_cast<float>(sizeof(std::int16_t) * voice.stream->channels() * voice.stream->sampleRate());
        // After the last piece, buffers are only taken out and counted, and the queue runs empty.
        if (voice.streamEnded)
            continue;
        const StreamReader::Piece piece = voice.stream->next();
        // The stream has started over, so its time does too.
        if (piece.rewound)
            voice.streamed = 0.0f;
        voice.streamEnded = piece.ended;
        if (piece.pcm.empty())
            continue;
        alBufferData(buffer, formatOf(voice.stream->channels()), piece.pcm.data(),
                     static_cast<ALsizei>(piece.pcm.size() * sizeof(std::int16_t)), voice.stream->sampleRate());
        alSourceQueueBuffers(voice.source, 1, &buffer);
    }
    ALint state = 0;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    ALint queued = 0;
    alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
    // A source stops by itself when its queue runs out, so a stopped source with buffers queued
    // was fed late and is started again. A paused voice is meant to be silent.
    if (state != AL_PLAYING && !voice.paused) {
        if (queued == 0)
            return false;
        alSourcePlay(voice.source);  // it ran dry before it was fed
    }
    return true;
}

// Advances every voice by the elapsed seconds. The fades move first, then finished voices are
// freed, and only the survivors get a new gain and a new rating in the picker.
void SoundEngine::update(float elapsed) {
    moveCutFades(elapsed);
    for (std::size_t index = 0; index < m_voices.size(); ++index) {
        Voice& voice = *m_voices[index];
        if (voice.generation == 0)
            continue;
        if (voice.fadeRate != 0.0f) {
            // A stop over 2 seconds has a rate of -0.5, so a step of 0.1 seconds takes the fade
            // from 1.0 to 0.95.
            voice.fade = std::clamp(voice.fade + voice.fadeRate * elapsed, 0.0f, 1.0f);
            if (voice.fade <= 0.0f && voice.fadeRate < 0.0f) {
                release(voice, true);  // the device may not have taken its last level yet
                continue;
            }
            if (voice.fade >= 1.0f && voice.fadeRate > 0.0f)
                voice.fadeRate = 0.0f;
        }
        // Runs before the playing test, so that a source paused in this very step is already
        // marked and not taken for a finished one.
        movePauseFade(voice, elapsed);
        bool playing = true;
        if (voice.stream) {
            playing = feedStream(voice);
        } else {
            ALint state = 0;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            // A paused source does not report that it is playing, and without the flag its voice
            // would be freed.
            playing = state == AL_PLAYING || voice.paused;
        }
        if (!playing) {
            release(voice);
            continue;
        }
        applyGain(voice);
        // Streams have no slot in the picker. The rating follows the sound's place and volume but
        // leaves out fades and pauses, so a sound fading in is not easier to displace.
        if (index < kEffectVoices)
            m_picker.setAudibility(index,
                                   VoicePicker::audibility(loudness(voice) * voice.volume * voice.patch.get()->volume,
                                                           voice.patch.get()->priority));
    }
}

// Returns a voice to its free state. With cut set, a sound still heard goes on fading on a spare
// source; otherwise it stops at once. It also serves a voice that play() was only preparing.
void SoundEngine::release(Voice& voice, bool cut) {
    // After a successful fadeAway() the voice already holds the silent spare source, so all that
    // follows works on that one and not on the sound that fades.
    if (!cut || !fadeAway(voice))
        alSourceStop(voice.source);
    if (voice.stream) {
        ALint queued = 0;
        alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
        std::array<ALuint, kStreamBuffers> buffers{};
        // Stopping marks every queued buffer as played, and only played buffers can be taken from
        // the queue.
        alSourceUnqueueBuffers(voice.source, std::min<ALint>(queued, kStreamBuffers), buffers.data());
        voice.stream.reset();
    }
    alSourcei(voice.source, AL_BUFFER, 0);
    for (std::size_t slot = 0; slot < kEffectVoices; ++slot) {
        // Stream voices match none of these slots, so only effects are freed in the picker.
        if (m_voices[slot].get() == &voice)
            m_picker.free(slot);
    }
    // Makes every channel given out for this sound stale.
    voice.generation = 0;
    voice.patch.release();
}

// Moves a sounding source out of the voice so that it can die away without a click. Returns false
// when nothing is heard or no spare is left, and the caller then stops the source outright. It
// must run before the source is stopped or its buffers are detached.
bool SoundEngine::fadeAway(Voice& voice) {
    if (voice.generation == 0 || voice.paused)
        return false;
    ALint state = 0;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    ALfloat level = 0.0f;
    alGetSourcef(voice.source, AL_GAIN, &level);
    if (state != AL_PLAYING || level <= 0.0f)
        return false;
    const auto spare = std::ranges::find_if(m_cut, [](const CutVoice& cut) { return cut.rate == 0.0f; });
    if (spare == m_cut.end())
        return false;
    // The voice goes on with the spare source; the one that sounds keeps its sample, or its queued stream, and fades.
    std::swap(voice.source, spare->source);
    // The fading source still has the voice's buffers in its queue, so the voice takes the spare's
    // set to fill for its next stream.
    if (voice.stream)
        std::swap(voice.buffers, spare->buffers);
    spare->start = spare->gain = level;
    // The level is above zero here, so the rate is too, and that marks the spare as taken.
    spare->rate = level / kCutFade;
    spare->silentFor = 0.0f;
    return true;
}

void SoundEngine::moveCutFades(float elapsed) {
    for (CutVoice& cut : m_cut) {
        if (cut.rate == 0.0f)
            continue;
        ALint state = 0;
        alGetSourcei(cut.source, AL_SOURCE_STATE, &state);
        // The sound ended by itself, or its queue ran out, before the fade did.
        if (state != AL_PLAYING) {
            silenceCut(cut);
            continue;
        }
        // Down to silence by at most three quarters a step, however slow the frames, and held there for as long again
        // before it stops: the mixer takes each new level in its own time.
        if (cut.gain > 0.0f) {
            // With a gain of 0.8 and a slow frame that asks for a drop of 1.0, the result is 0.2,
            // a quarter of the old gain, and not silence at once.
            cut.gain = std::max(cut.gain - cut.rate * elapsed, 0.25f * cut.gain);
            // The quarter rule never reaches zero by itself, so anything below a twentieth of the
            // starting level becomes silence.
            if (cut.gain < 0.05f * cut.start)
                cut.gain = 0.0f;
            alSourcef(cut.source, AL_GAIN, cut.gain);
        } else if ((cut.silentFor += elapsed) >= kCutFade) {
            silenceCut(cut);
        }
    }
}

// Stops the source, empties its queue and detaches its sample, so that fadeAway() can hand it to a
// voice. The names in its buffers stay, ready for the next trade with a stream.
void SoundEngine::silenceCut(CutVoice& cut) {
    alSourceStop(cut.source);
    ALint queued = 0;
    alGetSourcei(cut.source, AL_BUFFERS_QUEUED, &queued);
    std::array<ALuint, kStreamBuffers> buffers{};
    alSourceUnqueueBuffers(cut.source, std::min<ALint>(queued, kStreamBuffers), buffers.data());
    alSourcei(cut.source, AL_BUFFER, 0);
    cut.gain = 0.0f;
    cut.rate = 0.0f;
}

// Called before a shared sample is deleted, since a fading source may still hold it after its
// voice has moved on.
void SoundEngine::letGoOf(unsigned buffer) {
    for (CutVoice& cut : m_cut) {
        ALint bound = 0;
        alGetSourcei(cut.source, AL_BUFFER, &bound);
        if (cut.rate != 0.0f && static_cast<ALuint>(bound) == buffer)
            silenceCut(cut);
    }
}

std::size_t SoundEngine::cutVoicesSounding() const {
    return static_cast<std::size_t>(std::ranges::count_if(m_cut, [](const CutVoice& cut) { return cut.rate != 0.0f; }));
}

void SoundEngine::setPaused(bool paused, float fade) {
    for (auto& voice : m_voices) {
        if (voice->generation == 0)
            continue;
        // With a fade of 0.5 seconds the rate is 2 per second, down or up. A voice resumed while
        // still fading out just turns round and climbs from its present gain.
        if (fade > 0.0f) {
            // Down to silence and then held; back at once and up again.
            voice->pauseRate = (paused ? -1.0f : 1.0f) / fade;
            if (!paused && voice->paused) {
                voice->paused = false;
                // Starts from silence, and the gain is applied before the source plays, so that
                // the full level is not heard for a moment.
                voice->pauseGain = 0.0f;
                applyGain(*voice);
                alSourcePlay(voice->source);
            }
            continue;
        }
        // Drops any pause fade under way, which would otherwise pause or raise the voice again at
        // a later update().
        voice->pauseRate = 0.0f;
        voice->pauseGain = 1.0f;
        voice->paused = paused;
        if (paused)
            alSourcePause(voice->source);
        else
            alSourcePlay(voice->source);
    }
}

void SoundEngine::movePauseFade(Voice& voice, float elapsed) {
    if (voice.pauseRate == 0.0f)
        return;
    voice.pauseGain = std::clamp(voice.pauseGain + voice.pauseRate * elapsed, 0.0f, 1.0f);
    // The source is paused only once it is silent, and it keeps its place in the sound for
    // setPaused() to resume.
    if (voice.pauseGain <= 0.0f && voice.pauseRate < 0.0f) {
        voice.pauseRate = 0.0f;
        voice.paused = true;
        alSourcePause(voice.source);
    } else if (voice.pauseGain >= 1.0f && voice.pauseRate > 0.0f) {
        voice.pauseRate = 0.0f;
    }
}

void SoundEngine::stopAll() {
    for (auto& voice : m_voices) {
        // These are cuts, so the sounds may be heard for a short while longer on the spare
        // sources.
        if (voice->generation != 0)
            release(*voice, true);
    }
}

bool SoundEngine::isPlaying(SoundChannel channel) const {
    // A paused voice counts as playing, and a sound that has ended counts until update() frees its
    // voice.
    return voiceOf(channel) != nullptr;
}

bool SoundEngine::isPositioned(SoundChannel channel) const {
    const Voice* voice = voiceOf(channel);
    return voice && voice->positioned;
}

// Deletes the shared samples that no voice is playing, along with the remembered failures, so that
// their files are tried again on next use. A sample that is only fading out is silenced and goes
// too.
void SoundEngine::forgetSamples() {
    for (auto entry = m_buffers.begin(); entry != m_buffers.end();) {
        const ALuint buffer = entry->second.first;
        const bool bound = std::any_of(m_voices.begin(), m_voices.end(), [&](const auto& voice) {
            ALint current = 0;
            alGetSourcei(voice->source, AL_BUFFER, &current);
            // A stream has its own buffers bound, and a free voice holds nothing worth keeping.
            return voice->generation != 0 && !voice->stream && buffer != 0 && static_cast<ALuint>(current) == buffer;
        });
        if (bound) {
            ++entry;
            continue;
        }
        if (buffer) {
            letGoOf(buffer);
            alDeleteBuffers(1, &buffer);
        }
        entry = m_buffers.erase(entry);
    }
}

bool SoundEngine::setPosition(SoundChannel channel, const vector3& position) {
    Voice* voice = voiceOf(channel);
    if (!voice)
        return false;
    // The direction changes at once, but the loudness follows at the next update().
    voice->position = position;
    if (voice->positioned)
        alSource3f(voice->source, AL_POSITION, position.x, position.y, position.z);
    return true;
}

void SoundEngine::setVelocity(SoundChannel channel, const vector3& velocity) {
    if (Voice* voice = voiceOf(channel); voice && voice->positioned)
        alSource3f(voice->source, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
}

void SoundEngine::setPitch(SoundChannel channel, float pitch) {
    if (Voice* voice = voiceOf(channel))
        alSourcef(voice->source, AL_PITCH, std::clamp(pitch, 0.5f, 2.0f));
}

// Sets all that a moving sound needs with one lookup of the voice and one new gain. A voice
// without a place takes only the pitch to its source.
void SoundEngine::setMotion(SoundChannel channel, const vector3& position, const vector3& velocity, float pitch,
                            const vector3& heading) {
    Voice* voice = voiceOf(channel);
    if (!voice)
        return;
    voice->position = position;
    if (voice->positioned) {
        alSource3f(voice->source, AL_POSITION, position.x, position.y, position.z);
        alSource3f(voice->source, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
    }
    alSourcef(voice->source, AL_PITCH, std::clamp(pitch, 0.5f, 2.0f));
    if (!voice->positioned)
        return;
    const float length = heading.length();
    voice->heading = length > 0.0f ? heading * (1.0f / length) : vector3{};
    applyGain(*voice);
}

void SoundEngine::setVolume(SoundChannel channel, float volume) {
    if (Voice* voice = voiceOf(channel)) {
        voice->volume = std::clamp(volume, 0.0f, 1.0f);
        applyGain(*voice);
    }
}

void SoundEngine::setChannelPaused(SoundChannel channel, bool paused) {
    // A call that changes nothing is skipped, because starting a source that already plays would
    // begin its sound again. The flag is shared with setPaused(), so resuming everything also
    // resumes a channel paused here.
    if (Voice* voice = voiceOf(channel); voice && voice->paused != paused) {
        voice->paused = paused;
        if (paused)
            alSourcePause(voice->source);
        else
            alSourcePlay(voice->source);
    }
}

void SoundEngine::stop(SoundChannel channel, float fade) {
    Voice* voice = voiceOf(channel);
    if (!voice)
        return;
    // Without a fade the channel is stale at once. With one, it stays valid until update() brings
    // the fade to zero, and the new rate replaces any fade-in. The time counts from full level: a
    // voice at half fade is gone in half of it.
    if (fade <= 0.0f)
        release(*voice, true);
    else
        voice->fadeRate = -1.0f / fade;
}

bool SoundEngine::isStopping(SoundChannel channel) const {
    const Voice* voice = voiceOf(channel);
    // Only stop() sets a negative rate, so a fade for a pause does not count as stopping.
    return voice && voice->fadeRate < 0.0f;
}

std::string SoundEngine::sampleOf(SoundChannel channel) const {
    const Voice* voice = voiceOf(channel);
    return voice ? voice->sample : std::string();
}

float SoundEngine::length(SoundChannel channel) const {
    const Voice* voice = voiceOf(channel);
    return voice ? voice->length : 0.0f;
}

float SoundEngine::time(SoundChannel channel) const {
    const Voice* voice = voiceOf(channel);
    if (!voice)
        return 0.0f;
    ALfloat offset = 0.0f;
    alGetSourcef(voice->source, AL_SEC_OFFSET, &offset);
    // For a stream the source's offset starts at the oldest buffer still queued, so the time of
    // those already taken out is added. With 10 seconds taken out and an offset of 0.1, the result
    // is 10.1.
    return voice->stream ? voice->streamed + offset : offset;
}

std::vector<SoundChannel> SoundEngine::channelsOf(SoundKind kind) const {
    std::vector<SoundChannel> channels;
    for (std::size_t index = 0; index < m_voices.size(); ++index) {
        const Voice& voice = *m_voices[index];
        // Builds the same number that play() returned, so the results work wherever a channel is
        // asked for.
        if (voice.generation != 0 && voice.patch.get()->kind == kind)
            channels.push_back(static_cast<SoundChannel>((voice.generation << kIndexBits) | index));
    }
    return channels;
}
