#pragma once

#include "Rules/Modifiers/ModifierTargetCache.h"
#include "Rules/Subsystems/SubSystemStatic.h"
#include "Sob/SobWithMesh.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class HardPoint;
class Weapon;

/// A module mounted on a ship's hardpoint, with health, weapons and modifiers of its own.
///
/// Its ship updates it and lends it its visibility. Until it is knocked out or gone, it counts for what its owner may
/// research and build.
class SubSystem final : public SobWithMesh {
public:
    enum class State : std::int32_t {  // saved by value
        NotDeployed = 0,
        Deploying = 1,
        Recycling = 2,
        Active = 3,
        Inactive = 4,  ///< Knocked out, and recovering.
        Gone = 5,      ///< Leaves its hardpoint at its next update.
    };

    /// Made by SobFactory, for a hardpoint.
    SubSystem(std::string_view typeName, Player* owner);
    /// An empty subsystem for a saved game to fill.
    SubSystem();
    ~SubSystem() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    const SubSystemStatic& getSubSystemStatic() const { return static_cast<const SubSystemStatic&>(getSobStatic()); }
    /// The identifier of its type's name.
    std::uint32_t getStaticInfoId() const { return m_staticInfoId; }

    // Both are null once it has been taken off.
    HardPoint* getHardPoint() const { return m_hardPoint; }
    Ship* getParentShip() const;
    void attachToHardPoint(HardPoint& hardPoint);
    void detachFromHardPoint();

    State getState() const { return m_state; }
    void deploy();
    /// Refunds a share of its cost and takes it off: at once, or when its animation has played.
    void recycle(bool immediately);

    /// Returns false once it is gone.
    bool update(float dt) override;
    void applyModifiers();
    /// How well it works, from 0 to 1.
    float getActivity() const;
    /// Its ship aims and updates them along with its own.
    std::span<const std::unique_ptr<Weapon>> getWeapons() const { return m_weapons; }

    float getMaxHealth() const override;
    /// What is left of the damage when its health is gone passes to its ship.
    void applyDamage(float amount, std::string_view deathName = {}, int remover = 0,
                     KillReason reason = KillReason::Unspecified) override;
    /// Takes it off at once, without damage to its ship.
    void kill(KillReason reason, int remover = 0) override;
    void removeFromWorld() override;
    void setOwner(Player* owner) override;
    bool isMoving() const override;
    bool isRotating() const override;
    void onMadAnimationEvent(std::string_view animation, MadEvent event) override;

private:
    bool countsForOwner() const { return m_state != State::Inactive && m_state != State::Gone; }
    void setState(State state);
    void createGunAnimators();
    void onHealthGone();
    void recover(float dt);
    void followHardPoint();

    HardPoint* m_hardPoint = nullptr;
    State m_state = State::NotDeployed;
    float m_currentInactiveTime = 0.0f;
    std::vector<std::unique_ptr<Weapon>> m_weapons;
    ModifierTargetCache m_modifierTargets;
    std::uint32_t m_staticInfoId = 0;
};
