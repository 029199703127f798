#pragma once

#include <string>
#include <string_view>

/// The scheduler's lists, in the order in which every frame runs them.
enum class TaskList {
    Deterministic = 1,     ///< Runs at the same simulated instants everywhere; periods are multiples of 1/240 s.
    NonDeterministic = 2,  ///< Runs as often as its period fits into the time that has passed.
    OncePerFrame = 3,      ///< Runs once, with the frame time as its period.
};

/// A piece of periodic work. The scheduler only borrows it: its owner may stop or destroy it at any time, even from
/// inside its own execute(). The static functions drive the scheduler itself.
class Task {
public:
    static constexpr int kContinue = 0;
    static constexpr int kEnd = -1;

    /// The bits of setStatDisplay().
    enum StatDisplay { ShowDeterministic = 1 << 0, ShowNonDeterministic = 1 << 1, ShowOncePerFrame = 1 << 2 };

    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task();

    /// Does the work of `period` seconds. Returns kContinue, the number of its next turns to skip, or kEnd.
    virtual int execute(float period) = 0;

    /// Joins a list: at its end, in front of `before` or behind `after`. False when it is in that list already.
    /// The name, which labels the task's timings, is kept from the first start.
    bool start(std::string_view name, float period, TaskList list, Task* before = nullptr, Task* after = nullptr);
    /// False when the task was in no list.
    bool stop();

    void setPeriod(float period);
    float getPeriod() const { return m_period; }
    const std::string& getTaskName() const { return m_taskName; }

    /// Whether the running game is a recording being played back, which keeps no peer waiting when it pauses.
    using PlaybackQuery = bool (*)();
    /// Without a query, no game is taken for a playback.
    static bool startup(PlaybackQuery isPlayingBack = nullptr);
    static bool shutdown();

    /// Runs the three lists, then advances the TimerMap.
    static void runFrame();

    /// Neither has any effect in a multiplayer game, where the peers would not wait.
    static bool pauseAll();
    static bool resumeAll();
    static bool isPaused();
    /// Forgets the time that has passed, after a long wait such as a load.
    static bool resetTimers();

    /// The period of the task that is running, or ran last.
    static float getCurrentPeriod();
    /// The sum of all frame times.
    static float getTotalTime();
    /// Real time since this frame began, up to twice the current period.
    static float getFrameElapsed();
    static float getFrameRate();

    /// Has every frame count as this long, or as measured if it is not positive. Returns the previous value.
    static float setFixedFrameTime(float seconds);
    /// While on, every frame runs at least one whole cycle of the deterministic list.
    static void setSuperTurbo(bool on);
    static bool isSuperTurbo();

    static void setStatDisplay(int mask);
    static void displayStats();

private:
    friend class TaskManager;

    std::string m_taskName;
    float m_period = 0.0f;
    float m_accumulator = 0.0f;  // seconds gathered towards the next run
    int m_skipCount = 0;
};
