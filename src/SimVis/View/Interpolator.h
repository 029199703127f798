#pragma once

#include "Sim/Save/Saveable.h"

#include <cstdint>

/// The render clock. The view runs one step behind the simulation and blends between the two latest states, reaching
/// the newest just as the next step is due. It hears of each step and of the game's speed through the game-event bus
/// (GameEvent_StepTaken, GameEvent_GameSpeed) while its module runs; the simulation reads nothing here.
class Interpolator final : public Saveable {
public:
    /// One for the whole program, reset for each game.
    static Interpolator& instance();

    static bool startModule();
    static bool stopModule();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

    void stepTaken(float dt);
    void frameRendered(float frameTime);

    /// The simulated time of the frame being drawn: the time at which animations and effects start.
    static float getTime() { return instance().m_oldTime + instance().m_renderTime; }
    /// The time of the newest state.
    float getTotalTime() const { return m_totalTime; }
    float getOldTime() const { return m_oldTime; }
    /// How far the clock stands past the older state; negative while the drawing catches up.
    float getRenderTime() const { return m_renderTime; }
    /// The sum of all frame times.
    float getLastTime() const { return m_lastTime; }
    /// From 0 at the older state to 1 at the newest.
    float getSimulationFraction() const { return m_simulationFraction; }

    // As the universe tells them.
    /// The game speed, up to 1.
    void setTimeDistortion(float factor) { m_timeDistortion = factor; }
    /// The ratio of a gradual pause.
    void setRealTimeDistortion(float ratio) { m_realTimeDistortion = ratio; }

private:
    float m_totalTime = 0.0f;
    float m_deltaTime = 0.0f;
    float m_renderTime = 0.0f;
    float m_oldTime = 0.0f;
    float m_simulationFraction = 0.0f;
    float m_timeDistortion = 1.0f;
    std::uint32_t m_nRenderedFrames = 0;  // since the last step
    float m_realTimeDistortion = 1.0f;
    float m_lastTime = 0.0f;
    float m_realRenderTime = 0.0f;
};
