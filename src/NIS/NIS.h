// One in-engine cinematic: what moves (paths, leaders, followers, cameras and their curves), the timed lines of its
// event script, and its clock.
#pragma once

#include "Math/Matrix.h"
#include "NIS/NISTransition.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TimecodeText;
class MotionCamera;
class MotionFollower;
class MotionLeader;
class MotionPath;
class NISScript;
class NISView;
class NURBSCurve;
class Parser;

/// One line of an event script, run when the cinematic's clock reaches its time.
struct NISEvent {
    float time = 0.0f;
    std::string line;
    MotionFollower* node = nullptr;  ///< the follower of the enclosing "with" block
};

/// A cinematic, loaded and perhaps playing. The clock runs in the simulation's steps, so everything that the
/// cinematic does to the game happens on every machine at the same step, drawn or not; the view reads the clock
/// between steps only to draw.
///
/// Paths, leaders, followers, cameras and curves are kept in the order of the file; a name that the file gives twice
/// finds the later object, and the earlier one lives on for whatever refers to it.
class NIS {
public:
    static constexpr float kDefaultFrameRate = 30.0f;
    static constexpr std::size_t kLongestEventLine = 1023;

    NIS();
    NIS(const NIS&) = delete;
    NIS& operator=(const NIS&) = delete;
    ~NIS();

    /// Reads "data:<name>.nis", then "data:<name>.script"; both are read, and both must succeed.
    bool load(std::string_view name);
    bool loadFile(std::string_view path);
    bool loadScript(std::string_view path);
    /// Reads an event script from text.
    void readScript(std::string text);

    void setView(NISView* view) { m_view = view; }
    NISView* view() const { return m_view; }
    const std::string& name() const { return m_name; }

    // Playing

    void addEvent(float time, MotionFollower* node, std::string line);
    void play(const vector3& origin, const matrix3& orientation, float gameFov);
    /// One simulation step: the opening transition, then the clock, the nodes and the events. False once the outro
    /// is over.
    bool advance(float dt);
    /// Once a drawn frame: the render clock, the interpolation of the nodes, the lenses and the outro's field of view.
    void updateView();
    void seek(float time);
    void seekBy(float seconds) { seek(m_time + seconds); }
    /// Runs the remaining events up to the outro; false once the outro has begun.
    bool skip();
    void evaluateNodes(float time);
    void runDueEvents(float time);
    bool computeCamera(float& fov, matrix4& view);
    /// The end of a play: the followers' objects are handed to the game or taken out of it.
    void finish();

    // What the events call

    void nisOut(float seconds);
    void wideScreenOut(float seconds);
    void setStayFadedAtEnd() { m_stayFadedAtEnd = true; }
    void hideUniverse(bool on);
    void focus();
    void cameraCut(std::string_view camera);
    void cameraBlendIn(std::string_view camera, float seconds);
    void cameraFadeIn(std::string_view camera, float fadeOut, float hold, float fadeIn);
    void cameraLeave() { m_transition.setLeave(); }
    void setSmpteDisplay(std::unique_ptr<TimecodeText> display);
    TimecodeText* smpteDisplay() const { return m_smpteDisplay.get(); }
    void speechEvent(std::string_view name, float seconds);
    void speechSetDir(std::string_view folder);
    void triggerEffect(MotionFollower* node, float scale);

    // Finding by name; exact, but for the case-blind look-up of the event script's blocks

    MotionFollower* findFollower(std::string_view name) const;
    MotionFollower* findFollowerNoCase(std::string_view name) const;
    MotionLeader* findLeader(std::string_view name) const;
    MotionPath* findPath(std::string_view name) const;
    MotionCamera* findCamera(std::string_view name) const;
    NURBSCurve* findCurve(std::string_view name) const;

    // What the file reader fills

    void setInfo(float frameRate, int startFrame, int endFrame);
    void addCurve(std::string name, std::unique_ptr<NURBSCurve> curve);
    void addPath(std::string name, std::unique_ptr<MotionPath> path);
    void addLeader(std::unique_ptr<MotionLeader> leader);
    void addFollower(std::unique_ptr<MotionFollower> follower);
    void addCamera(std::unique_ptr<MotionCamera> camera);

    // Reading

    float getFrameRate() const { return m_frameRate; }
    float getDuration() const { return m_duration; }
    int startFrame() const { return m_startFrame; }
    int endFrame() const { return m_endFrame; }
    float time() const { return m_time; }
    float renderTime() const { return m_renderTime; }
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    bool isSkipping() const { return m_skipping; }
    bool isEnding() const;
    bool getKeepCinematicAtEnd() const { return m_keepCinematicAtEnd; }
    bool getStayFadedAtEnd() const { return m_stayFadedAtEnd; }
    float outroFov() const { return m_outroFov; }
    const vector3& origin() const { return m_origin; }
    const matrix3& orientation() const { return m_orientation; }
    MotionCamera* currentCamera() const { return m_currentCamera; }
    NISTransition& transition() { return m_transition; }
    NISScript& script() { return *m_script; }
    const std::vector<NISEvent>& events() const { return m_events; }
    std::size_t nextEvent() const { return m_nextEvent; }
    const std::vector<std::unique_ptr<MotionPath>>& paths() const { return m_paths; }
    const std::vector<std::unique_ptr<MotionLeader>>& leaders() const { return m_leaders; }
    const std::vector<std::unique_ptr<MotionFollower>>& followers() const { return m_followers; }
    const std::vector<std::unique_ptr<MotionCamera>>& cameras() const { return m_cameras; }
    void setFocusSelection(const Selection& sobs) { m_transition.setFocusSelection(sobs); }
    void setFocusPoint(const vector3& point) { m_transition.setFocusPoint(point); }

private:
    void readScript(Parser& parser);
    void runEvent(const NISEvent& event);
    void startOutro(float seconds);
    void handOver(MotionFollower& follower);

    std::string m_name;
    NISView* m_view = nullptr;
    float m_duration = 0.0f;
    float m_frameRate = kDefaultFrameRate;
    int m_startFrame = 0;
    int m_endFrame = 0;
    bool m_paused = false;
    float m_gameFov = 0.0f;
    float m_time = 0.0f;
    float m_renderTime = 0.0f;
    vector3 m_origin;
    matrix3 m_orientation;
    MotionCamera* m_currentCamera = nullptr;
    bool m_universeHidden = false;
    std::unique_ptr<TimecodeText> m_smpteDisplay;
    bool m_skipping = false;
    std::size_t m_nextEvent = 0;
    std::vector<NISEvent> m_events;
    std::vector<std::unique_ptr<MotionPath>> m_paths;
    std::vector<std::unique_ptr<MotionLeader>> m_leaders;
    std::vector<std::unique_ptr<MotionFollower>> m_followers;
    std::vector<std::unique_ptr<MotionCamera>> m_cameras;
    std::vector<std::unique_ptr<NURBSCurve>> m_curves;
    std::map<std::string, MotionPath*, std::less<>> m_pathNames;
    std::map<std::string, NURBSCurve*, std::less<>> m_curveNames;
    float m_outroStart = kFloatMax;
    float m_outroEnd = kFloatMax;
    float m_outroFovFrom = 0.0f;
    float m_outroFov = 0.0f;
    bool m_keepCinematicAtEnd = false;
    bool m_stayFadedAtEnd = false;
    std::string m_speechFolder;
    std::unique_ptr<NISScript> m_script;
    NISTransition m_transition;
};
