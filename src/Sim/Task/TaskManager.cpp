/*
 * Runs three lists of borrowed tasks, each by its own rule. Deterministic tasks follow a timetable
 * that covers one cycle, as long as the longest period; the second list gathers time per task, and
 * the third simply runs once. Every turn goes through giveTurn(). Tasks may be added or removed
 * while a list runs: addTask() and removeTask() shift the list's position and rebuild the
 * timetable, and giveTurn() reports whether the task is still there.
 */
#include "Sim/Task/TaskManager.h"

#include "Debug/Debug.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr float kStep = 1.0f / 240.0f;

/// The nearest whole number of steps, at least one; exactly half a step rounds down.
float snapPeriod(float period) {
    const float steps = period / kStep;
    // Negated, so that a NaN ends up here too.
    if (!(steps >= 1.0f))
        return kStep;
    const float whole = std::trunc(steps);
    const float fraction = steps - whole;
    if (fraction == 0.0f)
        return period;
    // 0.01 s is 2.4 steps and becomes 2; 0.015 s is 3.6 steps and becomes 4.
    return (fraction > 0.5f ? whole + 1.0f : whole) * kStep;
}

/// Hides the channels of tasks that have gone; a task that runs shows its own again.
void hideChannels(StatMonitor& monitor) {
    const auto count = static_cast<unsigned>(std::distance(monitor.begin(), monitor.end()));
    for (unsigned i = 0; i < count; ++i)
        monitor.channel(i).active = false;
}

// When both neighbours are given, `before` wins. A neighbour from another list is fatal.
std::size_t insertionIndex(const std::vector<Task*>& tasks, const Task* before, const Task* after) {
    const Task* neighbour = before ? before : after;
    if (!neighbour)
        return tasks.size();
    const auto found = std::ranges::find(tasks, neighbour);
    if (found == tasks.end())
        dbFatalf("Can't add a task %s '%s' which isn't in list.", before ? "before" : "after",
                 neighbour->getTaskName().c_str());
    return static_cast<std::size_t>(found - tasks.begin()) + (before ? 0 : 1);
}

}  // namespace

TaskManager::TaskManager()
    : m_deterministic{{"Deterministic", 0.0f, 0.8f, 0.33f, 0.15f}},
      m_nonDeterministic{{"NonDeterministic", 0.33f, 0.8f, 0.33f, 0.15f}}, m_oncePerFrame{{"OncePerFrame", 0.66f, 0.8f,
                                                                                           0.3f, 0.15f}} {}

TaskManager::List& TaskManager::listFor(const Task& task, TaskList which) {
    switch (which) {
    case TaskList::Deterministic: return m_deterministic;
    case TaskList::NonDeterministic: return m_nonDeterministic;
    case TaskList::OncePerFrame: return m_oncePerFrame;
    }
    // The task, and this set of lists, by their addresses, for a debugger.
    dbFatalf("Error adding task 0x%" PRIxPTR " to list 0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(&task),
             reinterpret_cast<std::uintptr_t>(this));
}

bool TaskManager::addTask(Task& task, TaskList which, const Task* before, const Task* after) {
    List& target = listFor(task, which);
    hideChannels(target.monitor);
    const bool isNew = std::ranges::find(target.tasks, &task) == target.tasks.end();
    if (isNew) {
        const std::size_t index = insertionIndex(target.tasks, before, after);
        target.tasks.insert(target.tasks.begin() + static_cast<std::ptrdiff_t>(index), &task);
        // Keeps the position on the task that is running. With position 2, a task put in front of
        // it takes index 2 and the position becomes 3; one put behind it takes index 3 and still
        // gets its turn in this pass.
        if (index <= target.position)
            ++target.position;
    }
    // Done for a listed task too, since start() has just given it a new period.
    if (which == TaskList::Deterministic) {
        task.m_period = snapPeriod(task.m_period);
        buildTimetable();
    }
    return isNew;
}

bool TaskManager::removeTask(const Task& task) {
    // Tells giveTurn() that the running task is gone.
    if (&task == m_currentTask)
        m_currentTask = nullptr;
    bool removed = false;
    for (List* holder : {&m_nonDeterministic, &m_oncePerFrame, &m_deterministic}) {
        const auto found = std::ranges::find(holder->tasks, &task);
        if (found == holder->tasks.end())
            continue;
        // Only an earlier task moves the position. When the running task itself goes, its
        // successor slides into the same index.
        if (static_cast<std::size_t>(found - holder->tasks.begin()) < holder->position)
            --holder->position;
        holder->tasks.erase(found);
        hideChannels(holder->monitor);
        if (holder == &m_deterministic)
            buildTimetable();
        removed = true;
    }
    return removed;
}

void TaskManager::buildTimetable() {
    // The time of the entry that was next, so that the new timetable can go on from there.
    const float dueTime = m_timetable.empty() ? 0.0f : m_timetable[m_timetablePosition].time;
    m_timetable.clear();
    m_cycleLength = 0.0f;
    for (Task* task : m_deterministic.tasks) {
        m_cycleLength = std::max(m_cycleLength, task->m_period);
        task->m_accumulator = 0.0f;
        task->m_skipCount = 0;
    }

    // Counted in whole steps: summing the steps as floats would put some periods one step late, or never.
    const auto stepsIn = [](float period) { return std::max(1L, std::lround(period / kStep)); };
    const long cycleSteps = m_cycleLength > 0.0f ? stepsIn(m_cycleLength) : 0;
    // An entry lies at the start of the step that completes the period. With periods of 2 and 4
    // steps the cycle has 4: the first task is entered at steps 1 and 3, the second at step 3.
    // Tasks due at the same step keep the order of the list.
    for (long step = 0; step < cycleSteps; ++step)
        for (Task* task : m_deterministic.tasks)
            if ((step + 1) % stepsIn(task->m_period) == 0)
                m_timetable.push_back({task, static_cast<float>(step) * kStep});

    if (m_deterministic.tasks.empty())
        m_cycleTime = 0.0f;
    m_timetablePosition = 0;
    // Stops at the last entry at the latest, so the position stays a valid index while the
    // timetable has entries.
    while (m_timetablePosition + 1 < m_timetable.size() && dueTime > m_timetable[m_timetablePosition].time)
        ++m_timetablePosition;
}

void TaskManager::runLists(float frameTime) {
    runDeterministic(frameTime);
    runNonDeterministic(frameTime);
    runOncePerFrame(frameTime);
    for (List* ran : {&m_deterministic, &m_nonDeterministic, &m_oncePerFrame})
        ran->monitor.nextFrame();
}

bool TaskManager::giveTurn(Task& task, float period, StatMonitor& monitor) {
    // A skipped turn still counts as taken, so the caller moves on.
    if (task.m_skipCount > 0) {
        --task.m_skipCount;
        return true;
    }
    m_currentPeriod = period;
    m_currentTask = &task;
    monitor.channel(monitor.addChannel(task.m_taskName, 0.0f, 1.0f)).active = true;
    StatMonitor::Timer timer(&monitor, task.m_taskName, 0.0f, 1.0f);
    const int result = task.execute(period);
    timer.stop();

    // Null here means that execute() stopped or destroyed its own task. The task must not be
    // touched any more, and its result is dropped.
    if (!std::exchange(m_currentTask, nullptr))
        return false;
    if (result < 0) {
        task.stop();
        return false;
    }
    // A result of 3 lets the next three turns pass; kContinue is 0 and skips none.
    task.m_skipCount = result;
    return true;
}

void TaskManager::runDeterministic(float frameTime) {
    if (m_timetable.empty())
        return;
    m_cycleTime += frameTime;
    // Checked anew for every entry, because a turn may rebuild the timetable or empty it.
    while (!m_timetable.empty() && m_cycleTime >= m_timetable[m_timetablePosition].time) {
        Task& task = *m_timetable[m_timetablePosition].task;
        // After a false turn the position stays, as removing the task has already set it for the
        // new timetable.
        if (giveTurn(task, task.m_period, m_deterministic.monitor) && ++m_timetablePosition >= m_timetable.size()) {
            m_timetablePosition = 0;
            // Keeps the remainder, which may be negative. A lone task of 0.1 s is entered at
            // 23/240 s, about 0.096; a frame of 0.1 s runs it once and brings the clock back to 0.
            m_cycleTime -= m_cycleLength;
        }
    }
}

bool TaskManager::catchUp(Task& task, float frameTime) {
    float time = task.m_accumulator + frameTime;
    // With 0.02 s gathered, a frame of 0.05 s and a period of 0.03 s, the task runs twice and
    // keeps 0.01 s. A period of zero never runs, where the loop would otherwise not end.
    for (; task.m_period > 0.0f && time >= task.m_period; time -= task.m_period)
        if (!giveTurn(task, task.m_period, m_nonDeterministic.monitor))
            return false;
    task.m_accumulator = time;
    return true;
}

void TaskManager::runNonDeterministic(float frameTime) {
    auto& [monitor, tasks, position] = m_nonDeterministic;
    // `position` refers to the list's own member, which is how changes made during a turn reach
    // this loop. It advances only if the task is still there; otherwise the next one is already in
    // its place.
    for (position = 0; position < tasks.size();)
        if (catchUp(*tasks[position], frameTime))
            ++position;
}

void TaskManager::runOncePerFrame(float frameTime) {
    auto& [monitor, tasks, position] = m_oncePerFrame;
    for (position = 0; position < tasks.size();)
        if (giveTurn(*tasks[position], frameTime, monitor))
            ++position;
}

void TaskManager::displayStats(int mask) {
    if (mask & Task::ShowDeterministic)
        m_deterministic.monitor.display();
    if (mask & Task::ShowNonDeterministic)
        m_nonDeterministic.monitor.display();
    if (mask & Task::ShowOncePerFrame)
        m_oncePerFrame.monitor.display();
}
