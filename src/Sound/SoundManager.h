#pragma once

#include "Sound/PatchHandle.h"
#include "Sound/SoundHandles.h"

#include "Math/Vector.h"
#include "Sim/RandomStream.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SoundEngine;

/// The game's front end to the sound engine: effects, world sounds, speech and music.
///
/// It exists while the application runs, with or without an audio device. Every operation accepts empty patches and
/// stale handles, so callers need no checks of their own. Times are in seconds and volumes run from 0 to 1.
class SoundManager {
public:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    /// As a fade time: the one that the patch itself specifies.
    static constexpr float kDefaultFade = -1.0f;

    static bool startup(std::string_view plugInFolder);
    static void shutdown();
    /// Null while the application is not running.
    static SoundManager* instance();
    /// Without an audio device nothing is ever heard, and sounds that follow objects need no upkeep.
    bool hasDevice() const { return m_hasDevice; }

    void update();
    void pause(bool paused, float fade);
    /// Reads the sound data again, patches and samples that were refused or changed too, and restarts the music.
    void reload();
    void stopAllSounds();
    /// As a game ends, once everything that placed a world sound is gone: stops every sound and forgets the world
    /// sounds, so that none that a level placed, with no owner to remove it, plays on into the menus and later games.
    /// What the game chose for its speech and music goes too: the next game's universe, or the saved one that a load
    /// reads, tells its own.
    void stopGameSounds();
    /// Forgets the music that was waiting to play, and any choice of music that kept the last game's from following the
    /// fighting. Always true: the music of the menus is still fading out as a game starts, and an open stream must not
    /// fail the start.
    bool prepareForGame();
    /// Switched off while a movie plays: the sounds of the world and speech stop, the music fades away, and nothing
    /// new starts but the movie's own track, which keeps its level even when it is music; the sounds of the world
    /// and the music come back when switched on again.
    void setOtherSoundsEnabled(bool enabled, SoundChannel ownTrack = kNoSoundChannel);
    /// While the strategic map is up, the music does not follow the fighting.
    void setSensorsManagerMode(bool on) { m_sensorsManagerMode = on; }
    bool isSensorsManagerMode() const { return m_sensorsManagerMode; }
    void setListener(const vector3& eye, const vector3& up, const vector3& forward);
    /// Tells the battle ambience, once a frame, about the drawn ship that is nearest to the camera: the battle music
    /// starts while a ship near the camera fights, and the calm music comes back a while after the last fight.
    void reportNearestShip(float cameraDistance, bool inCombat);

    // Volumes. A value out of range is ignored.
    float getSFXVolume() const { return m_sfxVolume; }
    float getSpeechVolume() const { return m_speechVolume; }
    float getMusicVolume() const { return m_musicVolume; }
    void setSFXVolume(float volume);
    void setSpeechVolume(float volume);
    void setMusicVolume(float volume);

    /// Whether a positioned effect is heard as fighting: shots, hits and explosions near the camera bring the battle
    /// music, while a ship docking, launching, unloading or jumping, or a ping, is no fight however many there are.
    enum class Fight : std::uint8_t { Yes, No };

    // Effects. Each gives kNoSoundChannel when nothing starts; `forced` plays even what is too far away to matter.
    SoundChannel play2D(const PatchHandle& patch, float fadeIn = 0.0f);
    SoundChannel play2D(std::string_view path, float fadeIn = 0.0f);
    SoundChannel play3D(const PatchHandle& patch, const vector3& position, bool forced = false,
                        Fight fight = Fight::Yes);
    SoundChannel playByPath(std::string_view path, const vector3& position, bool forced = false,
                            Fight fight = Fight::Yes);

    /// Plays a movie's sound track, decoded: 16 bits, interleaved. It is heard while other sounds are switched off.
    SoundChannel playMovieSound(std::string_view name, const std::vector<std::int16_t>& samples, int channels,
                                int rate);

    // Channels.
    bool isChannelPlaying(SoundChannel channel) const;
    /// False once the channel has ended.
    bool updateChannelPosition(SoundChannel channel, const vector3& position);
    void setChannelVolume(SoundChannel channel, float volume);
    void stopChannel(SoundChannel channel, float fade);
    /// Stops the channel with a short fade.
    void stopSound(SoundChannel channel);
    float soundLength(SoundChannel channel) const;
    /// How far the channel has played.
    float getChannelTime(SoundChannel channel) const;

    // World sounds.
    SoundEntityHandle addWorldSound(const PatchHandle& patch, const vector3& position);
    void removeWorldSound(SoundEntityHandle sound);
    bool isWorldSoundValid(SoundEntityHandle sound) const;
    void setWorldSoundPosition(SoundEntityHandle sound, const vector3& position);
    void setWorldSoundVelocity(SoundEntityHandle sound, const vector3& velocity);
    void setWorldSoundHeading(SoundEntityHandle sound, const vector3& heading);
    /// The three above at once, for a sound that follows a moving object every step: the sound is found once.
    void setWorldSoundMotion(SoundEntityHandle sound, const vector3& position, const vector3& velocity,
                             const vector3& heading);
    void setWorldSoundPaused(SoundEntityHandle sound, bool paused);
    /// Where the sound was last placed; nothing for a stale handle. For tests.
    std::optional<vector3> getWorldSoundPosition(SoundEntityHandle sound) const;
    /// How many world sounds are kept, whether they are heard or not. For tests.
    std::size_t countWorldSounds() const { return m_worldSounds.size() - m_removedWorldSounds; }

    // Speech.
    /// Plays the patch as a spoken line, without a position.
    SoundChannel playPatch(const PatchHandle& patch);
    /// Plays a file of the current speech folder.
    SoundChannel playSpeech(std::string_view file);
    /// Plays a line of the fleet's chatter from an actor's folder, unless that actor is muted, and writes its subtitle
    /// into the speech region of the subtitles for as long as it speaks.
    SoundChannel playActorSpeech(std::string_view name, std::string_view actorFolder);
    void stopSpeech();
    bool isSpeechEnabled() const { return m_speechEnabled; }
    /// Off, the line that speaks stops and no other starts.
    void setSpeechEnabled(bool enabled);
    /// Off as above, but the line that speaks is heard to its end, and from then on speech is as silent as the switch
    /// makes it: a cinematic speaks its own lines through the switch that keeps the game's speech quiet.
    void setSpeechOffAfterLine();
    const std::string& getSpeechSubtitlePath() const { return m_speechFolder; }
    void setSpeechSubtitlePath(std::string_view folder) { m_speechFolder = folder; }
    void setMutedActor(std::string_view actor) { m_mutedActor = actor; }
    /// Chatter keeps quiet while a mission's intel event is on.
    void setIntelEvent(bool on) { m_intelEvent = on; }
    /// The text of the line of speech that is playing: the subtitle file beside its sound, with the same name and
    /// the extension ".txt". Empty while no speech plays or when the line has no subtitle.
    std::string getSubtitle() const;

    // Music.
    /// Off, the music goes silent where it is, and comes back there when switched on again.
    void setMusicEnabled(bool enabled);
    bool isMusicEnabled() const { return m_musicEnabled; }
    /// Chooses the music that playLevelMusic() starts.
    void setDefaultMusic(const PatchHandle& patch) { m_levelMusic = patch; }
    /// The engine of a world sound that moves at that speed plays at this pitch: a ship at rest hums lower.
    static float enginePitch(float speed);

    /// Starts the front end's track.
    void playDefaultMusic();
    /// Starts the music that the level chose, unless a stream is already playing.
    void playLevelMusic();
    /// As a level starts, behind its loading screen: loads the patches that the level's definitions name and decodes
    /// the samples of every effect patch that is loaded, so that the first shots and explosions of a battle read no
    /// file. A patch that loads later, as a script names it, is decoded at its first playing.
    void loadLevelSamples();
    /// Music that a script or a screen chose: in a game, the music no longer follows the fighting until the next.
    void playMusic(const PatchHandle& patch, int slot = 0, float fade = kDefaultFade);
    /// Whether the game's music is the battle music.
    bool isBattleMusic() const { return m_battleMusic; }
    /// Fades the playing music out and starts the patch after it.
    void queueMusic(const PatchHandle& patch, float fade = kDefaultFade);
    /// The game's own music at a moment: the calm music of the level, or the battle music.
    void playGameMusic(bool battle);
    void playStinger(const PatchHandle& patch);
    void stopMusic(float fade = kDefaultFade);

    /// The engine, for tests and the benchmark; null without a device.
    SoundEngine* engine() const { return m_engine.get(); }

private:
    static constexpr std::uint32_t kNoPlace = ~std::uint32_t{0};
    // A line of memory each: the sounds that follow ships are moved every step, mostly in the same order.
    struct alignas(64) WorldSound {
        PatchHandle patch;
        vector3 position;
        vector3 velocity;
        vector3 heading;
        SoundChannel channel = kNoSoundChannel;
        bool paused = false;
        bool removed = false;  // a gap in the list, until the gaps are swept out
        bool moving = false;   // given a velocity: its pitch follows its speed from then on
        // The place of the sound that setWorldSoundMotion() moved after this one, last time: the ships are kept up in
        // much the same order every step, which is not the order of the list.
        std::uint32_t movedNext = kNoPlace;
    };
    static_assert(sizeof(WorldSound) == 64, "a world sound keeps to one line");
    WorldSound* findWorldSound(SoundEntityHandle sound);
    const WorldSound* findWorldSound(SoundEntityHandle sound) const;
    /// 1 until the sound is given a velocity, then enginePitch() of its speed. Worked out only for a sound with a
    /// voice: most sounds that follow ships have none.
    static float pitchOf(const WorldSound& sound);

    SoundChannel start(const PatchHandle& patch, bool positioned, const vector3& position, bool forced, float fadeIn,
                       bool loop = false);
    /// The sample and the pitch of one playing of the patch, drawn for every sound asked for, whether or not it
    /// wins a voice: what plays later must not depend on what was refused.
    struct Variation {
        std::size_t sample = 0;
        float pitch = 1.0f;
    };
    Variation drawVariation(const SoundPatch& patch);
    SoundChannel startSpeech(std::string_view path);
    SoundChannel startSpeechPatch(const PatchHandle& patch);
    void showActorSubtitle(SoundChannel line, std::string_view actorFolder) const;
    void startMusic(const PatchHandle& patch, float fade);
    void startQueuedMusic(const PatchHandle& patch, float fade);
    void applyVolumes();

    std::unique_ptr<SoundEngine> m_engine;
    // Sound has its own random numbers: drawing from the game's would change the simulation.
    RandomStream m_random;
    // The world sounds in the order they were added, which is the order of their ids, with their ids apart: sounds
    // that follow ships are found every step, and a search of the ids alone reads little memory.
    std::vector<std::uint32_t> m_worldSoundIds;
    std::vector<WorldSound> m_worldSounds;
    std::size_t m_removedWorldSounds = 0;
    std::size_t m_nextMoved = 0;         // where the sound that setWorldSoundMotion() moves next is looked for first
    std::size_t m_lastMoved = kNoPlace;  // the place of the sound that it moved last
    std::uint32_t m_nextWorldSound = 1;
    SoundChannel m_speech = kNoSoundChannel;
    // The line that speaks on while the switch is off; it keeps the speech up until it ends, not a frame longer.
    SoundChannel m_lineLetThrough = kNoSoundChannel;
    PatchHandle m_queuedMusic;
    float m_queuedMusicFade = 0.0f;
    float m_queueDelay = -1.0f;
    std::chrono::steady_clock::time_point m_lastUpdate = std::chrono::steady_clock::now();
    // The music of a game follows the fighting near the camera, unless a script chose the music.
    std::chrono::steady_clock::time_point m_lastFight;
    bool m_battleMusic = false;
    float m_fightLevel = 0.0f;
    vector3 m_listenerPosition;  // audible one-shot effects in the world, fading away over a few seconds
    bool m_scriptMusic = false;
    bool m_hasDevice = false;
    float m_sfxVolume = 1.0f;
    float m_speechVolume = 1.0f;
    float m_musicVolume = 1.0f;
    float m_speechDuck = 1.0f;  // the music's level under speech
    float m_movieDim = 1.0f;    // the music's level under a movie
    SoundChannel m_movieTrack = kNoSoundChannel;
    bool m_speechEnabled = true;
    bool m_musicEnabled = true;
    bool m_otherSoundsEnabled = true;
    bool m_sensorsManagerMode = false;
    bool m_intelEvent = false;
    std::string m_speechFolder;
    std::string m_mutedActor;
    std::string m_subtitle;
    PatchHandle m_levelMusic;
};
