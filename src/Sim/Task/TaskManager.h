#pragma once

#include "Sim/Task/Task.h"
#include "Util/StatMonitor.h"

#include <cstddef>
#include <vector>

/// The scheduler's three lists of tasks, and how each is run. Everything else goes through Task.
class TaskManager {
public:
    TaskManager();

    bool addTask(Task& task, TaskList list, const Task* before, const Task* after);
    bool removeTask(const Task& task);

    /// Lays the deterministic tasks' runs out over one cycle. Cancels their pending skips.
    void buildTimetable();

    void runLists(float frameTime);

    /// The longest deterministic period.
    float cycleLength() const { return m_cycleLength; }
    float currentPeriod() const { return m_currentPeriod; }
    void displayStats(int mask);

private:
    struct List {
        StatMonitor monitor;
        std::vector<Task*> tasks;
        std::size_t position = 0;  // of the task whose turn it is; the deterministic list goes by the timetable
    };

    struct TimetableEntry {
        Task* task;
        float time;  // within the cycle
    };

    List& listFor(const Task& task, TaskList which);
    void runDeterministic(float frameTime);
    void runNonDeterministic(float frameTime);
    void runOncePerFrame(float frameTime);
    bool catchUp(Task& task, float frameTime);
    /// Runs the task or counts a skip. False when the task has left its list, and may be gone.
    bool giveTurn(Task& task, float period, StatMonitor& monitor);

    List m_deterministic;
    List m_nonDeterministic;
    List m_oncePerFrame;

    std::vector<TimetableEntry> m_timetable;
    std::size_t m_timetablePosition = 0;
    float m_cycleLength = 0.0f;
    float m_cycleTime = 0.0f;  // how far real time has got in the cycle

    const Task* m_currentTask = nullptr;  // cleared when it stops
    float m_currentPeriod = 0.0f;
};
