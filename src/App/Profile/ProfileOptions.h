#pragma once

class Scriptory;

/// Volumes run from 0 to 1.
struct AudioOptions {
    float sfxVolume = 1.0f;
    float speechVolume = 1.0f;
    float musicVolume = 1.0f;
    float uiVolume = 1.0f;
    int sfxChannels = 0;
    int soundQuality = 0;
    bool enableBattleChatter = false;
    bool enableSelectionSpeech = false;
    float voiceFrequency = 1.0f;  ///< scales how often the fleet chatters
};

struct VideoOptions {
    int screenResolutionW = 0;
    int screenResolutionH = 0;
    int textureQuality = 0;
    int anisotropicFiltering = 0;
    int minLOD = 0;
    int maxLOD = 0;
    bool enableVsync = false;
    /// Samples of each pixel that smooth the edges, where the driver offers them; 0 for none. Profiles written before
    /// it existed lack it, and keep this.
    int antiAliasing = 4;
};

struct GameplayOptions {
    bool enableNLIPS = false;  ///< small ships are drawn larger at a distance
    bool enablePan = false;    ///< the camera pans when the mouse touches the edge
    bool enableMilitary = false;
    bool enableRightClickMenu = false;
    float orderFeedbackDelay = 0.0f;  ///< from 0 to 1
    float mouseSensitivity = 0.0f;
};

struct FXOptions {
    int shadows = 0;
    int distanceFog = 0;
    int damageFX = 0;
    int hyperspaceQuality = 0;
    int weaponFX = 0;
    int lightLOD = 0;
    int goblins = 0;
    int autoLOD = 0;
};

/// What the options screens set. The controls are not held here: they are the application's key bindings, which are
/// read and written along with the rest.
class ProfileOptions {
public:
    /// From the state's current table. False at the first table or key that is missing.
    bool read(Scriptory& lua);
    void write(Scriptory& lua) const;

    /// Hands the values to sound, interface and graphics.
    bool apply() const;
    /// Before the window opens. The command line wins.
    bool applyScreenResolution() const;

    const AudioOptions& getAudioOptions() const { return m_audio; }
    const VideoOptions& getVideoOptions() const { return m_video; }
    const GameplayOptions& getGameplayOptions() const { return m_gameplay; }
    const FXOptions& getFXOptions() const { return m_fx; }
    void setAudioOptions(const AudioOptions& options) { m_audio = options; }
    void setVideoOptions(const VideoOptions& options) { m_video = options; }
    void setGameplayOptions(const GameplayOptions& options) { m_gameplay = options; }
    void setFXOptions(const FXOptions& options) { m_fx = options; }

private:
    void readOptionalVideoOptions(Scriptory& lua);
    static void readKeyBindings(Scriptory& lua);
    static void writeKeyBindings(Scriptory& lua);

    void applyAudio() const;
    void applyGameplay() const;
    void applyGraphics() const;

    AudioOptions m_audio;
    VideoOptions m_video;
    GameplayOptions m_gameplay;
    FXOptions m_fx;
};
