/*
 * Decides which shots a defensive sphere stops and keeps that decision for as long as the shot
 * exists. Weapon fire and missiles both go through stops, which lets allied shots pass, looks for
 * an earlier verdict and otherwise draws a random number. The two lists of shot IDs hold the
 * verdicts, and update drops those whose shots are gone. The sphere itself is placed from outside
 * through setSphere, and it dies once its owner's manager no longer points to it.
 */
#include "Sob/Environment/DefenseField.h"

#include "Rules/Players/AllianceManager.h"
#include "Ship/Abilities/DefenseFieldManager.h"
#include "Ship/Missile.h"
#include "Ship/Ship.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/WeaponFire/WeaponFire.h"
#include "Sim/GameEvents.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/Collision/SobCollision.h"

#include <algorithm>

namespace {

/// An attacker remarks on its stopped shots in one step out of this many.
constexpr std::uint32_t SpeechPeriod = 10;

bool lists(const std::vector<SobID>& shots, const Sob& shot) {
    return std::ranges::find(shots, shot.getSobID()) != shots.end();
}

}  // namespace

const SaveTable DefenseField::s_fields{"DefenseField",
                                       Sob::s_fields,
                                       {saveField<&DefenseField::m_ignoredSobs>("m_ignoredSobs", Deterministic),
                                        saveField<&DefenseField::m_blockedSobs>("m_blockedSobs", Deterministic),
                                        saveField<&DefenseField::m_playerIndex>("m_playerIndex", Deterministic),
                                        saveField<&DefenseField::m_ownerID>("m_ownerID", Deterministic),
                                        saveField<&DefenseField::m_centre>("m_centre", Deterministic),
                                        saveField<&DefenseField::m_radius>("m_radius", Deterministic)}};

DefenseField::DefenseField(const SobID& owner) : Sob(SobType::DefenseField, "DefenseField", true), m_ownerID(owner) {
    setLocalFlags(SobLocalFlag::NotSelectable, true);
}

DefenseField::DefenseField() : Sob(SobType::DefenseField, true) {}

// The centre and radius are saved, but the bounds and spatial entries are worked out from them, so
// they are built again after loading.
void DefenseField::postLoad() {
    Sob::postLoad();
    onTransformChanged();
}

void DefenseField::setSphere(const vector3& centre, float radius) {
    m_centre = centre;
    m_radius = radius;
    onTransformChanged();
}

// The spatial entries come last, when the bounding sphere and the world box both describe the new
// place.
void DefenseField::onTransformChanged() {
    setBoundingSphere(m_centre, m_radius);
    setWorldBox(AABB::fromSphere(m_centre, m_radius));
    updateSpatialEntries();
}

bool DefenseField::update(float dt) {
    const Ship* owner = m_ownerID.getShip();
    const DefenseFieldManager* manager = owner ? owner->getDefenseFieldManager() : nullptr;
    // A ship has one current field. One that the manager has let go or replaced ends itself here,
    // as does one whose ship is gone.
    if (!manager || manager->getField() != this)
        kill(KillReason::Unspecified);
    // Without this the lists would grow with each shot judged, and each lookup walks them from the
    // start.
    for (std::vector<SobID>* shots : {&m_ignoredSobs, &m_blockedSobs})
        std::erase_if(*shots, [](const SobID& shot) { return !shot.get(); });
    return Sob::update(dt);
}

bool DefenseField::letsPass(const Sob& shot, int playerIndex) const {
    return lists(m_ignoredSobs, shot) || AllianceManager::areAllied(playerIndex, m_playerIndex);
}

bool DefenseField::stopsWeaponFire(const WeaponFire& shot, const vector3& point) {
    return stops(shot, shot.getDefinition(), shot.getPlayerIndex(), shot.getOwnerShip(), point);
}

bool DefenseField::stopsMissile(Missile& missile, const ContactInfo& contact) {
    if (!stops(missile, missile.getWeaponStatic(), missile.getPlayerIndex(), missile.getOwnerShip(), contact.point))
        return false;
    // A missile is ended here, while stopsWeaponFire just reports the result and leaves the shot
    // to its caller.
    missile.dieNow();
    return true;
}

bool DefenseField::stops(const Sob& shot, const WeaponStatic& weapon, int playerIndex, Ship* attacker,
                         const vector3& point) {
    if (letsPass(shot, playerIndex))
        return false;
    // The same shot may be asked about again, so an earlier block is answered before the draw. A
    // second draw could reverse the verdict, and would also shift the numbers that later users of
    // the stream get.
    if (lists(m_blockedSobs, shot))
        return true;
    // The penetration works as a percentage: at 30, a draw of 25 lets the shot through for good
    // and a draw of 60 blocks it. At 100 it gets through whatever is drawn.
    if (weapon.fieldPenetration >= gameRandom().m_randySob.getFloat(0.0f, 100.0f)) {
        m_ignoredSobs.push_back(shot.getSobID());
        return false;
    }
    m_blockedSobs.push_back(shot.getSobID());
    raiseGameEvent(GameEvent_EffectAt{nullptr, "defenseField_generic", point, (point - m_centre).normalized()});
    tellAttacker(attacker);
    return true;
}

void DefenseField::tellAttacker(Ship* attacker) const {
    if (m_playerIndex < 0 || !attacker || !attacker->getOwner() || attacker->getOwnerIndex() == m_playerIndex)
        return;
    // Adding the serial spreads the attackers over the steps: serial 7 may speak at frame 13, as
    // 13 + 7 = 20, and serial 8 at frame 12. A shot stopped in any other step goes without a
    // remark.
    if ((Universe::instance().getFrameCount() + attacker->getSobID().getSerial()) % SpeechPeriod == 0)
        raiseGameEvent(
            GameEvent_SpecialSpeech{attacker->getOwner(), attacker, GameEvent_SpecialSpeech::ShotStoppedByField});
}
