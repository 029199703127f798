#pragma once

#include "SimVis/Engines/EngineTrail.h"

#include <optional>
#include <string_view>
#include <vector>

class JointNode;
class SobWithMesh;

/// One object's engines as they look: how brightly they glow, and the trails behind them. Nothing of it is saved.
class ShipEngineTrails {
public:
    enum class State { On = 1, Off = 2, Automatic = 3 };

    /// The trails start out following the engines' output.
    ShipEngineTrails(const SobWithMesh& owner, const EngineTrailStatic& data) : m_owner(owner), m_data(data) {}
    ShipEngineTrails(const ShipEngineTrails&) = delete;
    ~ShipEngineTrails() { releaseTrails(); }

    void setState(State state);
    /// Holds the glow at a level from 0 to 1, or with nothing lets it follow the engines again.
    void holdLevel(std::optional<float> level) { m_heldLevel = level; }
    /// Off, the engines no longer lead: the glow stays at the level and the trails move at the speed given here, as a
    /// cinematic flies the ship.
    void setAutomatic(bool automatic) { m_automatic = automatic; }
    bool isAutomatic() const { return m_automatic; }
    /// From 0 to 1.
    void setGlowLevel(float level);
    void setGlowVelocity(const vector3& velocity) { m_speed = velocity.length(); }
    /// 0 while there are no trails.
    float getGlowLevel() const { return m_created ? getLevel() : 0.0f; }
    const EngineTrailStatic& getData() const { return m_data; }
    /// The joint that the glow of that index at that level of detail is drawn from, as the owner's model names it:
    /// looked up the first time it is asked for. Null where the model has no joint of that name.
    const JointNode* findGlowJoint(std::size_t level, std::size_t index, std::string_view name);
    std::size_t getFrameCount() const;

    /// Takes the engines' output and the speed from the owner, once a step.
    void followEngines();
    /// Once a frame.
    void update(float renderTime, float period);
    void render(const Camera& camera, float now);

private:
    struct Nozzle {
        const JointNode* joint = nullptr;
        EngineTrail trail;
    };

    float getLevel() const { return m_heldLevel.value_or(m_level); }
    bool isDrawable() const;
    bool areNozzlesIndistinct(const Camera& camera) const;
    void followLevel();
    void createTrails();
    void releaseTrails();

    const SobWithMesh& m_owner;
    const EngineTrailStatic& m_data;
    std::vector<Nozzle> m_nozzles;  // while the trails exist
    float m_nozzleSpread = 0.0f;    // the longest side of the box round the nozzles at rest, as the trails were made
    std::vector<std::vector<std::optional<const JointNode*>>> m_glowJoints;  // by level and index, once looked up
    State m_state = State::Automatic;
    bool m_automatic = true;
    bool m_created = false;
    float m_level = 0.0f;
    std::optional<float> m_heldLevel;
    float m_speed = 0.0f;
    float m_now = 0.0f;
    float m_lastFrameTime = 0.0f;
    std::optional<float> m_switchOffTime;
    // What the trails were last drawn with, and when. The owner cannot be asked while it is being destroyed.
    std::shared_ptr<const Texture> m_colours;
    std::optional<float> m_drawTime;
};
