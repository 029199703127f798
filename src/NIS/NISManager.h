// The cinematics of a running game.
#pragma once

#include "Math/Matrix.h"
#include "Sim/Selection.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NIS;
class NISView;
class Texture;
struct rndTable;

/// An image that a cinematic fades in and out over the screen.
struct NISOverlayCard {
    Texture* texture = nullptr;  ///< held by the card
    std::string textureName;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float alphaFrom = 1.0f;
    float alphaTo = 1.0f;
    float start = 1.0f;  // seconds of the render clock
    float duration = 0.0f;

    /// Below kInvisible it is not drawn.
    float alphaAt(float clock) const;
};

/// Loads in-engine cinematics by name and plays one at a time. While one plays it has the presentation (input, the
/// screens, the camera, speech) and holds the per-player part of the step; at its end it gives all of it back.
///
/// The cinematic runs in the step ("NISUpdate"), on game time: a game with a cinematic records, replays, saves and
/// loads to the same checksums whether it is drawn or not. The frame only reads it, to place the camera and draw the
/// cards. A cinematic is never saved, and a campaign game cannot be saved while one plays.
///
/// Handles for scripts are serials: 0 is none, and loading a name again gives a new one.
class NISManager {
public:
    using Handle = std::uint32_t;
    static constexpr Handle kNoHandle = 0;
    static constexpr float kInvisible = 0.001f;
    static constexpr int kCancelCommand = 0;

    /// Null outside a game.
    static NISManager* instance();
    /// The "NIS" game module. The view may be null: the cinematics then play unseen.
    static bool startModule(std::unique_ptr<NISView> view);
    static bool stopModule();
    /// The "NISUpdate" stage of the step.
    static void stepStage(float timeStep);

    explicit NISManager(std::unique_ptr<NISView> view);
    NISManager(const NISManager&) = delete;
    NISManager& operator=(const NISManager&) = delete;
    /// A cinematic that still plays gives the presentation back.
    ~NISManager();

    /// Null, and no cinematic of that name, when it cannot be read or is playing.
    NIS* load(std::string_view name);
    Handle playByName(std::string_view name, const vector3& origin, const matrix3& orientation);
    bool play(NIS* nis, bool keepScreens);
    /// Plays that cinematic, loaded first if needed, as soon as none plays: at once, or when this one ends.
    void playNext(std::string_view name);
    bool stop();
    /// Asks every machine to skip the cinematic that plays; false when none plays or it cannot be skipped.
    bool skip();
    /// Skips it here and now: what the order runs.
    bool skipNow();

    /// One step of game time.
    void update(float dt);
    /// Once a drawn frame: the camera.
    void updateView();
    void renderCards(const rndTable& gl, float clock) const;
    void renderDebug2D(const rndTable& gl) const;
    void renderDebug3D(const rndTable& gl) const;
    void seek(float time);
    void seekBy(float seconds);

    bool addCard(std::string_view textureName, const vector2& corner0, const vector2& corner1, float alphaFrom,
                 float alphaTo, float start, float duration);
    const std::vector<NISOverlayCard>& cards() const { return m_cards; }

    bool isActive() const { return m_active; }
    bool hasPlaying() const { return m_playing != nullptr; }
    /// Whether any cinematic plays.
    bool isPlaying() const { return hasPlaying(); }
    bool isPlaying(const NIS* nis) const { return nis && m_playing == nis; }
    bool isPlaying(Handle handle) const { return handle != kNoHandle && handle == playingHandle(); }
    Handle getPlayingHandle(std::string_view name) const;
    Handle handleOf(const NIS* nis) const;
    NIS* playing() const { return m_playing; }
    NIS* find(std::string_view name) const;
    bool isCameraReleased() const { return m_cameraReleased; }

    void setInterfaceDisabled(bool on) { m_showScreensAtEnd = !on; }
    void setSkippable(bool on) { m_skippable = on; }
    void setDebugName(std::string_view name) { m_debugName = name; }
    const std::string& getDebugName() const { return m_debugName; }
    void setCameraReleased(bool on);
    NISView* view() const { return m_view.get(); }

private:
    struct Loaded {
        std::unique_ptr<NIS> nis;
        Handle handle = kNoHandle;
    };

    Handle playingHandle() const;
    void enterCinematicMode(bool keepScreens);
    void leaveCinematicMode(bool keepCinematic, bool stayFaded);
    void updateCamera();

    std::unique_ptr<NISView> m_view;
    bool m_active = false;
    bool m_cameraReleased = false;
    float m_savedFov = 70.0f;
    Selection m_focusSelection;
    vector3 m_focusPoint;
    bool m_showScreensAtEnd = true;
    bool m_skippable = true;
    std::string m_debugName;
    std::vector<NISOverlayCard> m_cards;
    std::map<std::string, Loaded, std::less<>> m_loaded;
    NIS* m_playing = nullptr;
    Handle m_nextHandle = 1;
    std::optional<std::string> m_next;  ///< a "newNIS" that waits for the one that plays
    bool m_skipOrdered = false;         ///< a skip order is on its way
};
