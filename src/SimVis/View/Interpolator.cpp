/*
 * Runs the render clock from two inputs: stepTaken(), called through the event listener, moves the
 * simulated time on, and frameRendered() moves the drawing towards it. Both work on m_renderTime,
 * which counts from m_oldTime, so each new older state means taking a step's length off it. The
 * single instance is reset when the module starts and stops, and it hears events only in between.
 */
#include "SimVis/View/Interpolator.h"

#include "Sim/GameEventSys.h"
#include "Sim/ViewEvents.h"

#include "Math/Scalar.h"
#include "Sim/Save/SaveTable.h"

#include <algorithm>

namespace {

/// What is left of the clock's lag after each step, so that it catches up without a jump.
constexpr float kLagKept = 0.95f;

Interpolator s_instance;

/// Tells the clock what the universe does.
class ClockListener final : public GameEventSys::Listener {
public:
    void onEvent(const GameEventSys::Event& event) override {
        if (const auto* step = event.as<GameEvent_StepTaken>())
            s_instance.stepTaken(step->dt);
        else if (const auto* speed = event.as<GameEvent_GameSpeed>())
            speed->gradualPause ? s_instance.setRealTimeDistortion(speed->factor)
                                : s_instance.setTimeDistortion(speed->factor);
    }
};

ClockListener s_listener;

void listen(bool on) {
    GameEventSys* events = GameEventSys::instance();
    // Asking for the state that already holds does nothing, so starting twice does not add the
    // listener twice.
    if (!events || on == events->hasListener(&s_listener))
        return;
    if (on)
        events->addListener(&s_listener,
                            GameEventSys::Interest::range(GameEventKind::ClockFirst, GameEventKind::GameSpeed));
    else
        events->removeListener(&s_listener);
}

}  // namespace

const SaveTable Interpolator::s_fields{
    "Interpolator",
    {saveField<&Interpolator::m_totalTime>("m_totalTime"), saveField<&Interpolator::m_deltaTime>("m_deltaTime"),
     saveField<&Interpolator::m_renderTime>("m_renderTime"), saveField<&Interpolator::m_oldTime>("m_oldTime"),
     saveField<&Interpolator::m_simulationFraction>("m_simulationFraction"),
     saveField<&Interpolator::m_timeDistortion>("m_timeDistortion"),
     saveField<&Interpolator::m_nRenderedFrames>("m_nRenderedFrames"),
     saveField<&Interpolator::m_realTimeDistortion>("m_realTimeDistortion"),
     saveField<&Interpolator::m_lastTime>("m_lastTime"),
     saveField<&Interpolator::m_realRenderTime>("m_realRenderTime")}};

Interpolator& Interpolator::instance() {
    return s_instance;
}

bool Interpolator::startModule() {
    s_instance = {};
    listen(true);
    return true;
}

bool Interpolator::stopModule() {
    listen(false);
    s_instance = {};
    return true;
}

bool Interpolator::saveModule(SaveGameData& data, SaveMode mode) {
    return s_instance.save(data, mode);
}

bool Interpolator::loadModule(SaveGameData& data) {
    // Starting resets the clock, so it has to come before the saved values are read.
    return startModule() && s_instance.load(data);
}

void Interpolator::stepTaken(float dt) {
    // With no frame drawn since the last step, the older time stays put and the span grows over
    // both steps, as the snapshots also keep the pose they last took.
    if (m_nRenderedFrames > 0) {
        m_oldTime = m_totalTime;
        // With steps of 0.1, a clock that had reached 0.06 is 0.04 short and restarts at -0.038,
        // not -0.04. Each step thus removes a twentieth of the lag.
        m_renderTime = m_renderTime > dt ? 0.0f : (m_renderTime - dt) * kLagKept;
    }
    m_nRenderedFrames = 0;
    m_deltaTime = dt;
    m_totalTime += dt;
}

void Interpolator::frameRendered(float frameTime) {
    ++m_nRenderedFrames;
    const float advanced = m_timeDistortion * frameTime + m_renderTime;
    m_realRenderTime = std::min(advanced, frameTime);
    m_lastTime += frameTime;
    // Capped at the step's length, so that the drawing waits at the newest state when the next
    // step is late.
    m_renderTime = std::min(advanced, m_deltaTime);
    const float span = m_totalTime - m_oldTime;
    // Before the first step the span is 0 and must not be divided by. The clamp holds the older
    // pose while the clock is negative: from -0.038, a frame of 0.03 at normal speed gives -0.008
    // and fraction 0, and the next gives 0.022 and, over a span of 0.1, 0.22.
    m_simulationFraction = span == 0.0f ? 0.0f : clampRef(m_renderTime / span, 0.0f, 1.0f);
}
