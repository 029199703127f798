#pragma once

#include "Sob/Sob.h"

#include <vector>

class WeaponStatic;
struct ContactInfo;

/// The sphere that a ship raises round itself against enemy shots and missiles that come from outside. Each is judged
/// once, by its weapon's chance of getting through. The ship's DefenseFieldManager makes and moves the field.
class DefenseField final : public Sob {
public:
    explicit DefenseField(const SobID& owner);
    /// An empty field for a saved game to fill.
    DefenseField();

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    /// Null for an object of another kind.
    static DefenseField* from(Sob* sob) {
        return sob && sob->getSobType() == SobType::DefenseField ? static_cast<DefenseField*>(sob) : nullptr;
    }

    /// Ends a field that its ship no longer keeps up.
    bool update(float dt) override;
    const vector3& getOwnPosition() const override { return m_centre; }
    void onTransformChanged() override;
    void setSphere(const vector3& centre, float radius);
    void setPlayerIndex(int playerIndex) { m_playerIndex = playerIndex; }
    void clearPlayer() { m_playerIndex = -1; }

    /// Whether the shot is a friend's, or has got through before.
    bool letsPass(const Sob& shot, int playerIndex) const;
    /// The caller ends a shot that is stopped.
    bool stopsWeaponFire(const WeaponFire& shot, const vector3& point);
    /// Kills the missile if so.
    bool stopsMissile(Missile& missile, const ContactInfo& contact);

private:
    bool stops(const Sob& shot, const WeaponStatic& weapon, int playerIndex, Ship* attacker, const vector3& point);
    void tellAttacker(Ship* attacker) const;

    SobID m_ownerID;
    std::int32_t m_playerIndex = -1;
    vector3 m_centre{};
    float m_radius = 0.0f;
    std::vector<SobID> m_ignoredSobs;
    std::vector<SobID> m_blockedSobs;
};
