#pragma once

#include "Math/Vector.h"
#include "Sound/Engine/VoicePicker.h"
#include "Sound/PatchHandle.h"
#include "Sound/SoundHandles.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class OggDecoder;

/// The audio device and its mixer: a fixed set of voices for effects and a few for streamed music and speech.
///
/// Loudness by distance is worked out here rather than by the device, so that the voice picker and the ear agree;
/// the device only pans by position. Only one engine exists at a time, and only when a device opened.
class SoundEngine {
public:
    /// How many effects may sound at once.
    static constexpr std::size_t kEffectVoices = 32;
    /// Music takes two stream voices, so that one track can fade into the next; speech takes one.
    static constexpr std::size_t kStreamVoices = 3;
    /// Voices cut short while they sound (taken by a louder sound, stopped at once) fade away on their own over
    /// kCutFade seconds rather than stopping in one sample, which clicks; this many may fade at once.
    static constexpr std::size_t kCutVoices = 8;
    static constexpr float kCutFade = 0.04f;
    /// In world units a second, for the shift in pitch of moving sounds.
    static constexpr float kSpeedOfSound = 4000.0f;

    struct Request {
        const PatchHandle* patch = nullptr;  // the caller's, held for the call; the voice keeps a handle of its own
        std::size_t sample = 0;              // index into the patch's samples
        bool positioned = false;
        vector3 position;
        bool forced = false;
        float volume = 1.0f;
        float pitch = 1.0f;
        float fadeIn = 0.0f;
        bool loop = false;
    };

    /// Null, with a message, when no device opens.
    static std::unique_ptr<SoundEngine> open(std::string& message);
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    void setListener(const vector3& eye, const vector3& up, const vector3& forward);
    /// Feeds the streams, moves the fades on and frees the voices that ended. `elapsed` in seconds.
    void update(float elapsed);
    void setKindVolume(SoundKind kind, float volume);
    /// Lowers the music under speech, or silences it under a movie: 1 for none.
    void setMusicDuck(float gain) { m_musicDuck = gain; }
    float getMusicDuck() const { return m_musicDuck; }
    /// The channel keeps its level while the rest of the music dips, until it ends.
    void setUndimmed(SoundChannel channel);
    /// Pauses or resumes every voice that plays now, over `fade` seconds (0 at once).
    void setPaused(bool paused, float fade = 0.0f);
    void stopAll();

    SoundChannel play(const Request& request);
    /// Whether play() would refuse the patch's effect at that place, at full volume and not forced, for being out of
    /// hearing, whatever else plays: a sound that follows a ship far from the listener asks again every frame.
    bool isOutOfHearing(const SoundPatch& patch, const vector3& position) const;
    /// Holds decoded samples, 16 bits interleaved, as the sample of that name, in place of any file of that name.
    void addSample(const std::string& name, const std::vector<std::int16_t>& samples, int channels, int rate);
    bool isPlaying(SoundChannel channel) const;
    /// Placed in the world rather than at the listener.
    bool isPositioned(SoundChannel channel) const;
    /// Voices cut short that are still fading away.
    std::size_t cutVoicesSounding() const;
    /// Drops every decoded sample that no voice plays, and what was refused, so that each is read again.
    void forgetSamples();
    /// Decodes now the samples of an effect patch that are not held yet, so that its first playing reads no file. A
    /// sample that is missing or damaged is refused here, and told once, as at a playing. Music and speech are left
    /// alone: they are streamed as they play.
    void loadSamples(const SoundPatch& patch);
    /// Whether the sample is held decoded, ready to play at once.
    bool holdsSample(const std::string& path) const;
    /// Playing, and fading out towards its end.
    bool isStopping(SoundChannel channel) const;
    bool setPosition(SoundChannel channel, const vector3& position);
    void setVelocity(SoundChannel channel, const vector3& velocity);
    /// The way a positioned sound faces, for the cones of its patch; a zero vector faces nowhere.
    void setHeading(SoundChannel channel, const vector3& heading);
    /// 1 plays as recorded; held within 0.5 to 2.
    void setPitch(SoundChannel channel, float pitch);
    /// As setPosition, setVelocity, setPitch and setHeading one after the other, with the channel found once.
    void setMotion(SoundChannel channel, const vector3& position, const vector3& velocity, float pitch,
                   const vector3& heading);
    void setVolume(SoundChannel channel, float volume);
    void setChannelPaused(SoundChannel channel, bool paused);
    void stop(SoundChannel channel, float fade);
    float length(SoundChannel channel) const;
    /// The file that the channel plays; empty for a stale channel.
    std::string sampleOf(SoundChannel channel) const;
    float time(SoundChannel channel) const;
    /// The level the device is given for the channel now, after distance, fades and volumes; 0 for a stale channel.
    float gain(SoundChannel channel) const;
    /// The pitch the device is given for the channel; 0 for a stale channel.
    float pitch(SoundChannel channel) const;
    /// The channels playing a patch of that kind.
    std::vector<SoundChannel> channelsOf(SoundKind kind) const;
    /// The audibility that won each effect voice its place: for tests and the benchmark.
    const VoicePicker& picker() const { return m_picker; }

private:
    struct Voice;
    struct Device;
    struct CutVoice;

    SoundEngine();
    Voice* voiceOf(SoundChannel channel) const;
    /// A float property of the channel's source as the device holds it; 0 for a stale channel.
    float sourceValue(SoundChannel channel, int property) const;
    float loudness(const Voice& voice) const;
    /// A positioned sound's loudness by its distance alone, before its cones.
    float loudnessAt(const SoundPatch& patch, const vector3& position, bool forced) const;
    /// What a new effect weighs in the voice picker: a new sound faces nowhere yet, so its cones leave it as loud as
    /// its distance makes it.
    float audibilityOfNew(const SoundPatch& patch, bool positioned, const vector3& position, bool forced,
                          float volume) const;
    float coneGain(const Voice& voice) const;
    void applyGain(Voice& voice);
    void movePauseFade(Voice& voice, float elapsed);
    void startStream(Voice& voice, std::unique_ptr<OggDecoder> decoder);
    bool feedStream(Voice& voice);
    /// Frees the voice. A voice that still sounds is cut: it fades away on a spare source when one is free.
    void release(Voice& voice, bool cut = false);
    bool fadeAway(Voice& voice);
    void moveCutFades(float elapsed);
    void silenceCut(CutVoice& cut);
    /// Stops at once whatever plays the buffer, before it is deleted.
    void letGoOf(unsigned buffer);
    unsigned bufferOf(const std::string& path, float& length);

    std::unique_ptr<Device> m_device;
    std::vector<std::unique_ptr<Voice>> m_voices;  // effect voices first, then the stream voices
    std::vector<CutVoice> m_cut;
    VoicePicker m_picker{kEffectVoices};
    std::map<std::string, std::pair<unsigned, float>> m_buffers;  // sample path to device buffer and length; 0 if bad
    std::array<float, 3> m_kindVolume{1.0f, 1.0f, 1.0f};
    float m_musicDuck = 1.0f;
    vector3 m_listener;
    std::uint32_t m_nextGeneration = 1;
};
