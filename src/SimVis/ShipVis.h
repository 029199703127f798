#pragma once

#include "FX/FXHandle.h"
#include "SimVis/RenderModelVis.h"
#include "Sound/SoundManager.h"

#include <array>
#include <cstdint>

/// The visual of a ship, which can also show the window of a hyperspace jump.
class ShipVis final : public RenderModelVis {
public:
    using RenderModelVis::RenderModelVis;
    ~ShipVis() override;

    void bindModel() override;
    void rebindReloadedType() override;
    void update(const Camera& camera, float renderTime, float renderDelta, int localPlayerIndex) override;

    /// An empty effect name gives "hyperspace_gate", and an empty sound name no sound.
    bool startHyperspaceEffect(const matrix4& transform, float scale, float value, float length,
                               std::string_view effectName, std::string_view soundName);
    void stopEffects() override;
    bool hasHyperspaceWindow() const override;
    void setHyperspaceEffectTransform(const matrix4& transform) const;
    void setHyperspaceEffectParams(float scale, float value, float length) const;
    /// Where the window's plane is now, facing along its z axis; nothing once the effect has ended.
    std::optional<matrix4> getHyperspaceWindow() const;

    // For scripts. A glow that is held stays at that level, from 0 to 1, whatever the engine does.
    void holdEngineGlow(float level);
    void releaseEngineGlow();
    /// Scars of that kind at random points of the hull; answers how many were made.
    int fillBattleScars(std::string_view kind, int count) { return getScars().addRandomScars(kind, count); }

    /// The sounds of the ship's engines, kept up on the ship's word (ShipEngineSounds.h): one line of memory, read
    /// for every ship in every step, which is why the joints are held in a byte each.
    struct alignas(64) EngineSounds {
        static constexpr std::size_t kSlotCount = 6;  ///< Even slots only while the engines run, odd ones always.
        static constexpr std::int8_t kNoJoint = -1;
        /// The joint's index does not fit in its byte: it is held off this line, in getWideEngineJoints().
        static constexpr std::int8_t kJointAside = -2;

        std::array<SoundEntityHandle, kSlotCount> playing;  ///< Empty where nothing plays.
        /// Where each slot's sound is heard from: the joint of the model that the type's patch list names, by its
        /// index in the joint tree; kNoJoint where it names none, and the sound follows the ship's centre.
        std::array<std::int8_t, kSlotCount> joints = {kNoJoint, kNoJoint, kNoJoint, kNoJoint, kNoJoint, kNoJoint};
        float runTime = 0.0f;    ///< Seconds the engines have run without their running sounds.
        float quietTime = 0.0f;  ///< Seconds they have been quiet while those sounds still play.
        /// Where the engine sounds and the drawn pose of the ship kept up two after this one in the last step lay,
        /// and where this ship's own pose lay when first kept up: only ever asked for early, never read, so they may
        /// name what has gone since. 0 for none.
        std::uintptr_t keptUpAhead = 0;
        std::uintptr_t poseAhead = 0;
        std::uintptr_t pose = 0;
    };
    static_assert(sizeof(EngineSounds) == 64, "the engine sounds fill one cache line");
    EngineSounds& getEngineSounds() { return m_engineSounds; }
    const EngineSounds& getEngineSounds() const { return m_engineSounds; }
    /// By slot, the joints of the engine sounds whose index does not fit EngineSounds::joints; -1 elsewhere. Only
    /// models of many joints read them, so they cost the others no memory traffic.
    std::array<int, EngineSounds::kSlotCount>& getWideEngineJoints() { return m_wideEngineJoints; }
    const std::array<int, EngineSounds::kSlotCount>& getWideEngineJoints() const { return m_wideEngineJoints; }

private:
    /// Finds each engine sound's joint in the type's tree, by the name the type gives it.
    void bindEngineSounds();
    /// Keeps the type's defense-field effect about the ship while the field is on.
    void updateDefenseFieldEffect();

    FXHandle m_hyperspaceEffect;
    FXHandle m_defenseFieldEffect;
    SoundChannel m_hyperspaceSound = kNoSoundChannel;
    vector3 m_soundPosition;
    EngineSounds m_engineSounds;
    std::array<int, EngineSounds::kSlotCount> m_wideEngineJoints = {-1, -1, -1, -1, -1, -1};
};
