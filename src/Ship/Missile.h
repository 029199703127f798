#pragma once

#include "Ship/Weapon/WeaponTargetInfo.h"
#include "Sob/SobWithMesh.h"

class MissileStatic;
class ShipController;
class WeaponFireStatic;
class WeaponStatic;
struct Shot;
enum class MadStateID : std::int32_t;

/// A guided shot, which applies its weapon's results to what it touches.
///
/// One launched at a target coasts, then homes, finds another target if it loses its own, and may split up or go off
/// nearby. One launched at nothing is a mine: it flies to its post and waits there for enemies.
class Missile final : public SobWithMesh {
public:
    enum class State : std::int32_t {  // saved by value
        Launched = 0,
        Coasting = 1,
        Attacking = 2,
        FlyingStraight = 3,
        Waiting = 4,
        Hit = 5,
    };

    /// Made by SobFactory. Without a weapon it has the results of the one that its type names. `look` is the shot
    /// type of the missile type's name, which its hit shows, if there is one.
    Missile(const MissileStatic& type, const WeaponFireStatic* look, Sob* launcher, const WeaponStatic* weapon,
            const WeaponTargetInfo& target, Player* player);
    /// An empty missile for a saved game to fill.
    Missile();
    ~Missile() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    /// Sets it going from where it has been placed. `post` is where a mine is to wait.
    void launch(const vector3& post, float damageMultiplier = 1.0f);
    /// Returns false once it is to be removed.
    bool update(float dt) override;
    bool updateDeathCountdown(float dt) override;
    float getDieTime() const override;
    void removeFromWorld() override;
    /// Returns whether the missile is spent; the caller then kills it.
    bool onHit(Sob& target, const vector3& point, const vector3& normal);

    const MissileStatic& getMissileStatic() const;
    const WeaponStatic& getWeaponStatic() const { return *m_weaponStatic; }
    int getPlayerIndex() const { return m_playerIndex; }
    /// The ship that launched it, if that is still there.
    Ship* getOwnerShip() const;
    bool isMine() const { return m_mine; }
    /// What its type looks and sounds like when it sets off and hits; may be null.
    const WeaponFireStatic* getLook() const { return m_hitEffectStatic; }
    State getState() const { return m_State; }
    const vector3& getLaunchPosition() const { return m_LaunchPosition; }
    const WeaponTargetInfo& getTarget() const { return m_primary; }

private:
    void createController();
    void updateMissile();
    void updateMine();
    void startHoming();
    void keepHoming();

    void flyTo(const vector3& point);
    void flyStraight();
    void attack();
    Sob* getAwakeTarget() const;
    bool isTurnInPeriod(std::uint32_t period) const;
    /// Attacks what it finds, if anything.
    bool searchForTarget();
    Sob* chooseTarget(const Selection& candidates) const;

    bool detonateIfPast(const Sob& target);
    void splitIfClose(const Sob& target);
    void dropOff();

    void setAnimationState(MadStateID state);
    Shot describe();

    State m_State = State::Launched;
    bool m_mine = false;
    float m_LaunchTime = 0.0f;  // seconds left of coasting
    float m_expireTime = 0.0f;
    vector3 m_LaunchPosition{};
    WeaponTargetInfo m_primary;
    std::unique_ptr<ShipController> m_Controller;  // null once it has dropped off what it boarded

    SobID m_pOwner;
    std::int32_t m_playerIndex = -1;
    std::string m_weaponName;
    const WeaponStatic* m_weaponStatic = nullptr;
    const WeaponFireStatic* m_hitEffectStatic = nullptr;  // may be null
    float m_damageMultiplier = 1.0f;
};

/// All that launchMissile() needs to know.
struct MissileLaunch {
    Sob* launcher;
    Player* player;
    std::string_view fireEvent;  ///< Played on the launcher's model.
    const MissileStatic& type;
    const WeaponFireStatic* look;  ///< The shot type of the same name, which its hit shows; may be null.
    vector3 position;
    matrix3 orientation;
    vector3 mountVelocity;
    const WeaponStatic& weapon;
    const WeaponTargetInfo& target;
    vector3 referencePoint;  ///< A mine's post.
    bool split = false;      ///< A piece of a cluster missile, which is heard as the cluster's burst.
};

/// Null without a player. The universe owns the missile.
Missile* launchMissile(const MissileLaunch& launch);

/// What a missile made by its type's name is made of, loaded where need be.
struct MissileTypes {
    const MissileStatic* type = nullptr;  ///< Null when it does not load.
    const WeaponFireStatic* look = nullptr;
};
/// With `required`, a type that does not load is a fatal error that names it.
MissileTypes findMissileTypes(std::string_view name, bool required);
