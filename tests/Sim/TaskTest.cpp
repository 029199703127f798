/*
 * Drives the task scheduler and the timer map with a clock moved by hand and compares which tasks
 * ran in which frame. The tasks write their letters to one shared log and a dot closes each frame,
 * so "ab.." means a and b in the first frame and nothing in the second. Each frame moves the clock
 * first and then lets the scheduler work off the time that passed.
 */
#include "Sim/Task/Task.h"

#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Platform/CmdLine.h"
#include "Platform/Timer.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Task/TimerMap.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>

using namespace std::chrono_literals;

namespace {

/// Adds its letter to a shared log whenever it runs.
struct LoggingTask : Task {
    LoggingTask(std::string& log, char letter) : log(log), letter(letter) {}

    int execute(float period) override {
        log += letter;
        // The action may destroy this task, so the answer is copied first and the action is moved
        // out of its member; after the call no member is touched.
        const int answer = result;
        if (const auto action = std::exchange(once, nullptr))
            action();
        return answer;
    }

    std::string& log;
    char letter;
    int result = kContinue;
    std::function<void()> once;
};

struct Scheduler : testing::Test {
    // The clock is taken over before either startup, so that no real time gets into the first
    // frame.
    Scheduler() {
        Plat::Clock::driveByHand();
        Task::startup();
        TimerMap::startup();
    }
    ~Scheduler() override {
        TimerMap::shutdown();
        Task::shutdown();
        Plat::Clock::useRealTime();
        // Clears the switch that a test may have set, which would otherwise carry over into the
        // next one. The member tasks are destroyed only after this body, thus after the scheduler
        // has shut down.
        CmdLine::Parse("");
    }

    /// What ran, with a dot closing each frame.
    std::string run(int frames, std::chrono::microseconds each) {
        log.clear();
        for (int i = 0; i < frames; ++i) {
            Plat::Clock::advance(each);
            Task::runFrame();
            log += '.';
        }
        return log;
    }

    std::string log;
    LoggingTask a{log, 'a'}, b{log, 'b'}, c{log, 'c'};
};

// Rounded up from 16666.67, so that six frames make 100.002 ms and do not fall just short of a
// tenth of a second.
constexpr auto kSixtieth = 16667us;

}  // namespace

TEST_F(Scheduler, TenthOfASecondTaskRunsEverySixthFrame) {
    a.start("a", 0.1f, TaskList::Deterministic);
    EXPECT_EQ(run(18, kSixtieth), ".....a......a......a.");
    Task::setSuperTurbo(true);
    // In super turbo the task runs in every frame, though its period is six frames long.
    EXPECT_EQ(run(3, kSixtieth), "a.a.a.");
}

TEST_F(Scheduler, FixedFrameTimeIgnoresTheClock) {
    a.start("a", 0.1f, TaskList::Deterministic);
    Task::setFixedFrameTime(1.0f / 60.0f);
    // Each frame counts as 1/60 s although the clock moves a whole second, so the turn still comes
    // in the sixth.
    EXPECT_EQ(run(6, 1s), ".....a.");
}

TEST_F(Scheduler, EveryPeriodIsSnappedAndRunsAtItsRate) {
    a.start("a", 0.001f, TaskList::Deterministic);
    EXPECT_EQ(a.getPeriod(), 1.0f / 240.0f);
    for (int steps = 1; steps <= 240; ++steps) {
        a.stop();
        a.start("a", (static_cast<float>(steps) + 0.3f) / 240.0f, TaskList::Deterministic);
        // The frames add up to 2 s, or 480 steps of 1/240 s. For steps = 7 the period of 7.3/240
        // snaps to 7/240, which gives 480 / 7 = 68 runs, give or take one; unsnapped it would give
        // about 65.
        EXPECT_NEAR(std::ranges::count(run(20, 100ms), 'a'), 480 / steps, 1) << steps << " steps";
    }
}

TEST_F(Scheduler, ListsRunInOrderAndTheTimetableInterleaves) {
    c.start("c", 1.0f, TaskList::OncePerFrame);
    a.start("a", 0.1f, TaskList::Deterministic);
    b.start("b", 0.05f, TaskList::Deterministic);
    // c is started first but logs last, since its list runs after the deterministic one. With half
    // of a's period, b has two turns to each of a's.
    EXPECT_EQ(run(3, 100ms), "abc.babc.babc.");  // a new task joins at the entry that was due
}

TEST_F(Scheduler, LongFramesAreLimitedUnlessAskedOtherwise) {
    a.start("a", 0.1f, TaskList::Deterministic);
    EXPECT_EQ(run(1, 500ms), "a.");
    CmdLine::Parse("-notaskmaxtime");
    Task::startup();
    a.start("a", 0.1f, TaskList::Deterministic);
    b.start("b", 0.25f, TaskList::NonDeterministic);
    // 510 ms hold five turns of 0.1 s and two of 0.25 s, and all are run; under the limit, the 500
    // ms frame above gave one turn instead of five.
    EXPECT_EQ(run(1, 510ms), "aaaaabb.");
}

TEST_F(Scheduler, NonDeterministicTaskCarriesTheRemainder) {
    a.start("a", 0.25f, TaskList::NonDeterministic);
    // The first turn comes at 300 ms and leaves 50 ms over, so the second is due at 500 ms, in
    // frame 5 rather than 6.
    EXPECT_EQ(run(8, 100ms), "..a..a...a.");
}

TEST_F(Scheduler, ResultSkipsTurnsOrEndsTheTask) {
    a.result = Task::kEnd;
    b.result = 2;
    a.start("a", 1.0f, TaskList::OncePerFrame);
    b.start("b", 1.0f, TaskList::OncePerFrame);
    // a runs once and is gone. The answer 2 makes b miss two turns, frames 2 and 3, and run again
    // in frame 4.
    EXPECT_EQ(run(4, 10ms), "ab...b.");
}

TEST_F(Scheduler, ChangesFromInsideATaskNeitherRepeatNorPassOverOthers) {
    for (const TaskList list : {TaskList::NonDeterministic, TaskList::OncePerFrame}) {
        auto doomed = std::make_unique<LoggingTask>(log, 'd');
        LoggingTask late(log, 'e');
        for (Task* task : {&a, &b, doomed.get(), &c})
            task->start("task", 0.1f, list);
        // Removes a task that has already run and puts a new one in front of the running one, the
        // two changes that would shift a position kept by the list's walk.
        b.once = [&] {
            a.stop();
            late.start("late", 0.1f, list, &b);
        };
        doomed->once = [&] { doomed.reset(); };
        // In the first frame c still gets its turn after d destroys itself, and e, placed before
        // b, has to wait. The second frame shows the new order without a and d.
        EXPECT_EQ(run(2, 100ms), "abdc.ebc.");
        // The fixture's tasks outlive this pass and must be out of the list before the next pass
        // starts them in another.
        b.stop();
        c.stop();
    }
}

TEST_F(Scheduler, DeterministicTaskMayDestroyItself) {
    auto doomed = std::make_unique<LoggingTask>(log, 'd');
    doomed->once = [&] { doomed.reset(); };
    doomed->start("d", 0.1f, TaskList::Deterministic);
    a.start("a", 0.1f, TaskList::Deterministic);
    EXPECT_EQ(run(2, 100ms), "da.a.");
}

TEST_F(Scheduler, RefusesATwinAndAMissingNeighbour) {
    ReportCapture reports;
    EXPECT_TRUE(a.start("a", 1.0f, TaskList::OncePerFrame));
    EXPECT_FALSE(a.start("a", 1.0f, TaskList::OncePerFrame));
    // a is in the OncePerFrame list, so it cannot serve as a neighbour in this one.
    EXPECT_THROW(b.start("b", 1.0f, TaskList::NonDeterministic, nullptr, &a), FatalError);
    EXPECT_TRUE(reports.contains("Can't add a task after 'a' which isn't in list."));
    constexpr auto kNoList = static_cast<TaskList>(4);
    EXPECT_THROW(c.start("c", 1.0f, kNoList), FatalError);
    EXPECT_TRUE(reports.contains(strFormat("Error adding task 0x%" PRIxPTR " to list 0x",
                                           reinterpret_cast<std::uintptr_t>(static_cast<Task*>(&c)))));
}

TEST_F(Scheduler, PauseStopsTasksAndTimersAndIsNotCaughtUp) {
    TimerMap& timers = *TimerMap::instance();
    timers.pause(false);
    const std::uint32_t timer = timers.startTimer(0.1f);
    a.start("a", 1.0f, TaskList::OncePerFrame);
    Task::pauseAll();
    EXPECT_EQ(run(2, 1s), "..");
    Task::resumeAll();
    EXPECT_EQ(run(6, 16ms), "a.a.a.a.a.a.");
    EXPECT_NEAR(Task::getTotalTime(), 0.096f, 1e-5f);
    // Six frames of 16 ms use 96 of the timer's 100 ms; the two paused seconds count neither here
    // nor in the total time. Timers are started in seconds but report what remains in
    // milliseconds.
    EXPECT_EQ(timers.getRemaining(timer), 4.0f);
    run(1, 16ms);
    EXPECT_TRUE(timers.isExpired(timer));
}

TEST_F(Scheduler, TimersSurviveASaveWithoutCountingTheLoad) {
    TimerMap::instance()->pause(false);
    const std::uint32_t timer = TimerMap::instance()->startTimer(2.5f);
    run(1, 500ms);
    SaveGameData out(SaveStreamKind::Memory, SaveEncoding::Binary);
    out.beginSave(SaveMode::Full);
    TimerMap::saveModule(out, SaveMode::Full);
    out.finishSave();

    TimerMap::startup();
    Plat::Clock::advance(10s);
    SaveGameData in({out.stream().bytes().begin(), out.stream().bytes().end()}, SaveEncoding::Binary);
    TimerMap::loadModule(in);
    run(1, 250ms);
    // 2500 ms less 500 before the save and 250 after the load; the 10 s that passed in between are
    // not charged.
    EXPECT_EQ(TimerMap::instance()->getRemaining(timer), 1750.0f);
    // The numbering goes on after the loaded timer, so its number is not handed out a second time.
    EXPECT_EQ(TimerMap::instance()->startTimer(1.0f), timer + 1);
}
