/*
 * Holds the one scheduler and puts the functions of Task in front of it. startup() creates it;
 * stop(), setPeriod() and the pause functions do without it, but start() and runFrame() need it.
 * Each frame, beginFrame() settles how much time counts, TaskManager spends that time on its
 * lists, and the TimerMap follows.
 */
#include "Sim/Task/Task.h"

#include "App/Session/GameSettings.h"
#include "Platform/CmdLine.h"
#include "Platform/Timer.h"
#include "Sim/Task/TaskManager.h"
#include "Sim/Task/TimerMap.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

/// After a hitch the game slows down rather than trying to catch up.
constexpr float kMaxFrameTime = 0.1f;

/// The lists and the clocks that drive them.
struct Scheduler {
    TaskManager tasks;
    Timer frameTimer{Timer::Resolution::Seconds};  // restarted as each frame begins
    bool paused = false;
    bool superTurbo = CmdLine::Exist("superTurbo");
    bool limitFrameTime = !CmdLine::Exist("notaskmaxtime");
    Task::PlaybackQuery isPlayingBack = nullptr;
    float fixedFrameTime = 0.0f;
    float frameRate = 0.0f;
    float totalTime = 0.0f;
    int statDisplay = 0;

    float beginFrame();
};

float Scheduler::beginFrame() {
    float frameTime = fixedFrameTime > 0.0f ? fixedFrameTime : frameTimer.getElapsedTimeReal();
    frameTimer.start();
    // Taken before the limits below, so it is the rate of the measured or fixed time: a frame of
    // 0.25 s gives 4, though the tasks may get only 0.1 s. A time of zero keeps the last rate.
    if (frameTime > 0.0f)
        frameRate = 1.0f / frameTime;
    if (limitFrameTime)
        frameTime = std::min(frameTime, kMaxFrameTime);
    // Comes after the cap, which would otherwise cut a cycle longer than 0.1 s short.
    if (superTurbo)
        frameTime = std::max(frameTime, tasks.cycleLength());
    totalTime += frameTime;
    return frameTime;
}

std::unique_ptr<Scheduler> g_scheduler;

bool peersDependOnUs() {
    return GameSettings::exists() && GameSettings::i()->getGameRubric() == GameRubric::Multiplayer &&
           !(g_scheduler->isPlayingBack && g_scheduler->isPlayingBack());
}

// Does nothing when the state is already right, so a repeated resume does not restart the frame
// timer and lose time. A real resume does restart it, which keeps the length of the pause out of
// the next frame.
void setPaused(bool paused) {
    if (g_scheduler->paused == paused || peersDependOnUs())
        return;
    g_scheduler->paused = paused;
    paused ? g_scheduler->frameTimer.stop() : g_scheduler->frameTimer.start();
    if (TimerMap::exists())
        TimerMap::instance()->pause(paused);
}

}  // namespace

// The lists hold bare pointers, so the task must leave them before its memory goes.
Task::~Task() {
    stop();
}

// Starting a task that is already listed returns false and leaves its place alone, but still sets
// the new period and clears its gathered time and skipped turns.
bool Task::start(std::string_view name, float period, TaskList list, Task* before, Task* after) {
    if (m_taskName.empty())
        m_taskName = name;
    m_period = period;
    m_accumulator = 0.0f;
    m_skipCount = 0;
    return g_scheduler->tasks.addTask(*this, list, before, after);
}

bool Task::stop() {
    m_accumulator = 0.0f;
    m_skipCount = 0;
    return g_scheduler && g_scheduler->tasks.removeTask(*this);
}

void Task::setPeriod(float period) {
    m_period = period;
    // The timetable is worked out from the periods, so it has to be made again. That also clears
    // the gathered time and skip counts of all deterministic tasks.
    if (g_scheduler)
        g_scheduler->tasks.buildTimetable();
}

bool Task::startup(PlaybackQuery isPlayingBack) {
    g_scheduler = std::make_unique<Scheduler>();
    g_scheduler->isPlayingBack = isPlayingBack;
    return true;
}

bool Task::shutdown() {
    g_scheduler.reset();
    return true;
}

void Task::runFrame() {
    // A paused frame leaves both the lists and the TimerMap where they are.
    if (g_scheduler->paused)
        return;
    g_scheduler->tasks.runLists(g_scheduler->beginFrame());
    if (TimerMap::exists())
        TimerMap::instance()->update();
}

bool Task::pauseAll() {
    if (g_scheduler)
        setPaused(true);
    return true;
}

bool Task::resumeAll() {
    if (g_scheduler)
        setPaused(false);
    return true;
}

bool Task::isPaused() {
    return g_scheduler && g_scheduler->paused;
}

bool Task::resetTimers() {
    g_scheduler->frameTimer.start();
    return true;
}

float Task::getCurrentPeriod() {
    return g_scheduler->tasks.currentPeriod();
}

float Task::getTotalTime() {
    return g_scheduler->totalTime;
}

float Task::getFrameElapsed() {
    return std::min(2.0f * getCurrentPeriod(), g_scheduler->frameTimer.getElapsedTimeReal());
}

float Task::getFrameRate() {
    return g_scheduler->frameRate;
}

float Task::setFixedFrameTime(float seconds) {
    return std::exchange(g_scheduler->fixedFrameTime, seconds);
}

void Task::setSuperTurbo(bool on) {
    g_scheduler->superTurbo = on;
}

bool Task::isSuperTurbo() {
    return g_scheduler->superTurbo;
}

void Task::setStatDisplay(int mask) {
    g_scheduler->statDisplay = mask;
}

void Task::displayStats() {
    g_scheduler->tasks.displayStats(g_scheduler->statDisplay);
}
