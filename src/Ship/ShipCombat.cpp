// Ship: weapons, shields, damage and who is fighting whom.
#include "Command/Attack/AttackCommand.h"
#include "Command/CommandSupport.h"
#include "Command/SpecialAttackStore.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/HardPointManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/GodFlag.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Ship/Weapon/TargetOptions.h"
#include "Ship/Weapon/Weapon.h"
#include "Ship/Weapon/WeaponAnimatedTurret.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Ship/Weapon/WeaponStaticInfo.h"
#include "Ship/Weapon/WeaponTargetInfo.h"
#include "Sim/GameEvents.h"
#include "Sim/GameRandomStreams.h"
#include "Sim/Parallel/SideBySideTurn.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/StepRate.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Sob/Animation/AnimatorGun.h"
#include "Sob/MadStateID.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

constexpr float kAttackerMemory = 10.0f;  // seconds
// Angles from the nose for onAttackedBy: up to 45 degrees is the front, from there to 135 is the
// side, and beyond that is behind.
constexpr float kFrontHalfAngle = 0.25f * kPi;
constexpr float kRearAngle = 0.75f * kPi;
// Used when the caller of getTargetPoint gives a spread of 0.
constexpr float kDefaultTargetSpread = 0.2f;

/// Whether the weapons of knocked-out subsystems are left out.
enum class Weapons { All, Working };

/// Visits the ship's own weapons, then those of the subsystems on its weapon hardpoints.
void forEachWeapon(const Ship& ship, Weapons which, auto visit) {
    // The ship's own weapons are visited whatever the filter says; it applies only to those of
    // subsystems.
    ship.forEachOwnWeapon(visit);
    if (!ship.hasWeaponHardPoints())
        return;
    for (const auto& hardPoint : ship.getHardPointManager().getHardPoints()) {
        const SubSystem* subSystem = hardPoint->getSubSystem();
        if (!subSystem || hardPoint->getStatic().type != SubSystemType::Type::Weapon)
            continue;
        if (which == Weapons::All || subSystem->getActivity() > 0.0f)
            for (const auto& weapon : subSystem->getWeapons())
                visit(*weapon);
    }
}

/// Visits the range of each weapon that the ship would use now.
void forEachRange(const Ship& ship, auto visit) {
    const WeaponActivation mask = ship.getWeaponTargetMask();
    // Weapons of knocked-out subsystems still count, so a range does not shrink while a subsystem
    // is down. Disabled weapons and those outside the current mask are left out.
    forEachWeapon(ship, Weapons::All, [&](const Weapon& weapon) {
        if (weapon.isEnabled() && overlaps(weapon.getStatic().activation, mask))
            visit(weapon.getStatic().weaponFireRange);
    });
}

void raiseCombatEvent(const Ship& ship, GameEvent_Combat::CombatKind kind) {
    // The event is reported for a squadron, so a ship without one raises nothing.
    if (!ship.getSquadron())
        return;
    const Selection nobody;
    raiseGameEvent(GameEvent_Combat{ship.getOwner(), ship.getSquadron(), nobody, kind});
}

/// The outward normal of the face of a box that a point is nearest to.
vector3 nearestFaceNormal(const vector3& point, const vector3& min, const vector3& max) {
    vector3 normal;
    float nearest = kFloatMax;
    for (int axis = 0; axis < 3; ++axis) {
        for (const auto& [face, sign] : {std::pair{min[axis], -1.0f}, std::pair{max[axis], 1.0f}}) {
            // A tie keeps the face found first, so x goes before y and z, and the low face before
            // the high one. In a box from -1 to 1 the point (0.9, 0, 0.2) is 0.1 from the high x
            // face, which gives (1, 0, 0).
            if (const float gap = std::abs(face - point[axis]); gap < nearest) {
                nearest = gap;
                // Clears the axis of the former best face, so the result has one non-zero
                // component.
                normal = {};
                normal[axis] = sign;
            }
        }
    }
    return normal;
}

}  // namespace

// Weapons

void Ship::createWeapons() {
    // The size before the push is the new weapon's index, so it matches the slot's position. The
    // gun joints look weapons up by that position, which is why the two calls below wait until all
    // weapons exist.
    for (const auto& slot : getShipStatic().weaponSlots->slots)
        m_weapons.push_back(slot->weapon->createWeapon(*this, static_cast<std::int32_t>(m_weapons.size())));
    listWeaponsInLine();
    createGunAnimators();
}

void Ship::listWeaponsInLine() {
    // Cleared first, so a ship with more weapons than fit keeps an empty list and not a partial
    // one. The pointers do not own anything, and the list has to be made again when m_weapons
    // changes.
    m_weaponsInLine = {};
    if (m_weapons.size() <= kWeaponsInLine)
        std::ranges::transform(m_weapons, m_weaponsInLine.begin(), &std::unique_ptr<Weapon>::get);
}

void Ship::createGunAnimators() {
    for (const GunJoint& joint : getShipStatic().weaponSlots->gunJoints)
        getMeshAnimation().addAnimator(std::make_unique<AnimatorGun>(joint, *m_weapons[joint.weaponIndex], *this));
}

Weapon* Ship::getWeaponByIndex(int weaponIndex) const {
    // Searches by the index that the weapon itself carries, and gives null when no weapon has it.
    const auto found = std::ranges::find(m_weapons, weaponIndex, &Weapon::getWeaponIndex);
    return found != m_weapons.end() ? found->get() : nullptr;
}

void Ship::updateWeapons(float dt) {
    bool fired = false;
    // The |= has no short circuit, so every working weapon is updated even after one has fired.
    forEachWeapon(*this, Weapons::Working, [&](Weapon& weapon) { fired |= weapon.update(dt); });
    m_weaponsFiredLastTurn = fired;
    // Cleared after the update, so prepareWeaponAim does nothing until fireWeapons sets it again.
    m_weaponsAimed = false;
}

// Only a ship that has aimed its weapons since their last update has any locked on.
void Ship::prepareWeaponAim() {
    if (m_weaponsAimed)
        forEachWeapon(*this, Weapons::Working, [](Weapon& weapon) { weapon.prepareAim(); });
}

void Ship::fetchWeaponsEarly(WeaponFetch stage) const {
    constexpr std::size_t WeaponLines = 5;  // the largest kind, which starts a line
    // The loop below fetches this many lines per weapon; if the turret grew past them, its last
    // part would be left out.
    static_assert(sizeof(WeaponAnimatedTurret) <= WeaponLines * kWeaponLine);
    // Each stage reads what the one before it asked for: first the members, then the arrays they
    // lead to, then the weapons themselves.
    switch (stage) {
    case WeaponFetch::Lists:
        __builtin_prefetch(&m_weapons);
        __builtin_prefetch(&m_hardPointManager);
        break;
    case WeaponFetch::Parts:
        // The array of pointers is fetched only when the weapons do not fit into m_weaponsInLine.
        if (m_weapons.size() > kWeaponsInLine)
            __builtin_prefetch(m_weapons.data());
        if (m_weaponHardPoints)
            __builtin_prefetch(&m_hardPointManager->getHardPoints());
        break;
    case WeaponFetch::Weapons:
    case WeaponFetch::WeaponsToAim:
        // A weapon that was not aimed mostly reads the line of its timers alone, which leaves memory free for the
        // lines that others read.
        forEachOwnWeapon([whole = stage == WeaponFetch::WeaponsToAim || m_weaponsAimed](const Weapon& weapon) {
            if (!whole) {
                __builtin_prefetch(weapon.getStepLine());
                return;
            }
            for (std::size_t line = 0; line < WeaponLines; ++line)
                __builtin_prefetch(reinterpret_cast<const char*>(&weapon) + line * kWeaponLine);
        });
        if (m_weaponHardPoints)
            __builtin_prefetch(m_hardPointManager->getHardPoints().data());
        break;
    }
}

void Ship::fireWeapons(const WeaponTargetInfo& target, const Selection& candidates) {
    // Returning here leaves m_weaponsAimed as it was, and no target is taken.
    if (!canDoAbility(AB_Targeting))
        return;
    m_weaponsAimed = true;
    const Sob* sob = target.getSob();
    // Only an owned target within the longest usable range marks its player as fired at. Aiming at
    // a bare point or at something farther away does not.
    if (sob && sob->getOwner() && distance(getPosition(), sob->getPosition()) <= getMaxWeaponRange())
        setFiredAtPlayer(sob->getOwnerIndex());
    if (isInAnimationState(MadStateID::CodeGreen))
        setAnimationState(MadStateID::CodeRed);

    // Read after the switch above, so a weapon with useCodeRed holds back until the ship is really
    // in that state. The other weapons may aim in any state.
    const bool codeRed = isInAnimationState(MadStateID::CodeRed);
    TargetOptions options(candidates);
    forEachWeapon(*this, Weapons::Working, [&](Weapon& weapon) {
        if (codeRed || !weapon.getStatic().useCodeRed)
            weapon.acquireTarget(target, options);
    });
}

void Ship::stopWeapons() {
    // Includes knocked-out subsystems, so their weapons do not come back with an old target.
    forEachWeapon(*this, Weapons::All, [](Weapon& weapon) { weapon.clearTarget(); });
}

void Ship::dropMines(const vector3& launchPoint, std::vector<Sob*>& out) {
    forEachWeapon(*this, Weapons::Working, [&](Weapon& weapon) {
        // A weapon that drops nothing gives null and is skipped, so the list holds only real
        // mines.
        if (Sob* mine = weapon.fireImmediate(WeaponActivation::Dropped, launchPoint))
            out.push_back(mine);
    });
}

void Ship::setWeaponEnabledByName(std::string_view name, bool enabled) {
    // Covers only the ship's own weapons, not those of its subsystems. Every weapon with the name
    // is switched, since several slots may hold the same one.
    for (const auto& weapon : m_weapons)
        if (strEqualNoCase(weapon->getStatic().name, name))
            weapon->setEnabled(enabled);
}

WeaponActivation Ship::getWeaponTargetMask() const {
    // The ability overrides the mask of the active command. The mask decides which weapons
    // forEachRange counts, so it also changes the ranges below.
    if (canDoAbility(AB_UseSpecialWeaponsInNormalAttack))
        return WeaponActivation::SpecialAttack;
    const Command* command = getActiveCommand();
    return command ? command->getWeaponUseMask() : WeaponActivation::Normal;
}

float Ship::getMaxWeaponRange() const {
    float longest = 0.0f;
    forEachRange(*this, [&](float range) { longest = std::max(longest, range); });
    return longest;
}

Ship::WeaponRanges Ship::getWeaponRanges() const {
    // With no usable weapon the shortest stays at kFloatMax and the longest at 0, so shortest >
    // longest marks an empty result. Ranges of 1500 and 4000 give exactly those two.
    WeaponRanges ranges{.shortest = kFloatMax, .longest = 0.0f};
    forEachRange(*this, [&](float range) {
        ranges.shortest = std::min(ranges.shortest, range);
        ranges.longest = std::max(ranges.longest, range);
    });
    return ranges;
}

int Ship::countWeaponsOfActivation(WeaponActivation activation) const {
    int count = 0;
    forEachWeapon(*this, Weapons::All,
                  [&](const Weapon& weapon) { count += weapon.getStatic().activation == activation; });
    return count;
}

float Ship::getTotalWeaponDamageRate() const {
    float rate = 0.0f;
    // A figure for the whole armament: disabled weapons and those of knocked-out subsystems are
    // part of it.
    forEachWeapon(*this, Weapons::All, [&](const Weapon& weapon) { rate += weapon.getStatic().getDamagePerSecond(); });
    return rate;
}

int Ship::getSpecialAttackIndex() const {
    const auto* info = getShipStatic().getCommandInfo<AttackCommandStaticInfo>();
    // A type that has no attack command has no special attack either.
    return info ? info->specialAttack : AttackCommandStaticInfo::kNoSpecialAttack;
}

const SpecialAttack* Ship::getSpecialAttack() const {
    return SpecialAttackStore::getAttack(getSpecialAttackIndex());
}

bool Ship::hasTooManyBlockedShots() const {
    // The limit itself is still allowed: with a limit of 3, the fourth blocked shot is the first
    // that counts as too many.
    return m_numberOfBlockedShots > ITweak::i()->combatInfo.numberOfBlockedShotsBeforeMove;
}

// Health and shields

float Ship::getMaxHealth() const {
    return getShipStatic().maxhealth * getMultiplier(MultiplierType::MaxHealth);
}

float Ship::getHealthRegenerationMultiplier() const {
    return getMultiplier(MultiplierType::HealthRegenerationRate);
}

bool Ship::isDamageImmune() const {
    // Players are looked up only while the flag is set, and only ships of human players are
    // immune.
    const GamePlayerInfo* player = gGodFlag ? GameSettings::i()->getPlayerInfo(getOwnerIndex()) : nullptr;
    return player && player->type == PlayerType::Human;
}

void Ship::onHealthChanged(float delta) {
    SobWithMesh::onHealthChanged(delta);
    const float maximum = getMaxHealth();
    // A change that leaves the ship at full health is not recorded and raises nothing.
    if (getHealth() >= maximum)
        return;
    // Signed, so repairs cancel damage until assessDamage empties the sum.
    m_recentHealthChanges += delta;

    const auto fellPast = [&](float share) {
        // Health already includes the change, so taking delta off gives the value before it. With
        // a maximum of 1000 and a share of 0.5, a change of -200 down to 400 goes from 0.6 to 0.4
        // and counts. A further -100 starts at 0.4 and does not, so each fall is reported once.
        return getHealth() / maximum < share && (getHealth() - delta) / maximum > share;
    };
    // The critical share is tested first, so a hit that falls past both raises only the graver
    // event.
    if (fellPast(ITweak::i()->combatInfo.criticallyDamagedFraction))
        raiseCombatEvent(*this, GameEvent_Combat::HealthCritical);
    else if (fellPast(ITweak::i()->combatInfo.damagedFraction))
        raiseCombatEvent(*this, GameEvent_Combat::HealthLow);
}

void Ship::assessDamage() {
    const ITweak::CombatInfo& tuning = ITweak::i()->combatInfo;
    // The interval is kept to at least one step, even if the tuned time rounds down to 0.
    if (!isScanDue(*this, std::max(toInt(tuning.numberOfSecondsForDamageAssesment * kNominalStepsPerSecond), 1)))
        return;
    // Reads and empties the sum in one go, so each change is judged once. Changes of -300 and +50
    // give a loss of 250, which is heavy for a maximum of 1000 and a fraction of 0.2. A net gain
    // gives a negative loss and no event.
    const float loss = -std::exchange(m_recentHealthChanges, 0.0f);
    if (loss > tuning.heavyDamageFraction * getMaxHealth())
        raiseCombatEvent(*this, GameEvent_Combat::HeavilyDamaged);
    else if (loss > 0.0f)
        raiseCombatEvent(*this, GameEvent_Combat::Damaged);
}

void Ship::scaleHealth(float factor) {
    setHealth(getHealth() * factor);
    // Subsystems are scaled by the same factor, so their health keeps its proportion to the
    // hull's.
    for (SubSystem* subSystem : getSubSystems())
        subSystem->setHealth(subSystem->getHealth() * factor);
}

float Ship::getMaxShield(ShieldType type) const {
    return getShipStatic().shieldMax[toIndex(type)] * getMultiplier(MultiplierType::MaxShield);
}

void Ship::damageShield(ShieldType type, float amount) {
    // Held between 0 and the current maximum, so damage beyond what is left is dropped here and
    // not passed on to the hull.
    m_shields[toIndex(type)] = clampRef(getShield(type) - amount, 0.0f, getMaxShield(type));
    // The timer restarts on every call, even when the shield was already empty.
    m_shieldDamageTimers[toIndex(type)] = ITweak::i()->combatInfo.shieldDamageTimeout;
}

TargetPoint Ship::getTargetPoint(const vector3& attackerPosition, float spread) const {
    const ShipStatic& type = getShipStatic();
    if (!type.useTargetRandom)
        return {};
    if (spread == 0.0f)
        spread = kDefaultTargetSpread;

    // All in shares of the model's half extents.
    const OBB& box = getModelOBB();
    const vector3 min{type.targetRandomPointXMin, type.targetRandomPointYMin, type.targetRandomPointZMin};
    const vector3 max{type.targetRandomPointXMax, type.targetRandomPointYMax, type.targetRandomPointZMax};
    // Turned into the ship's own frame, so the chosen point lies on the side that faces the
    // attacker however the ship is turned.
    const vector3 attacker = getOrientation().toLocal(attackerPosition - getPosition());
    vector3 point;
    for (int axis = 0; axis < 3; ++axis) {
        const auto inRange = [&](float share) { return clampRef(share, min[axis], max[axis]); };
        // With a half extent of 100, an attacker at 250 gives a share of 2.5, cut to a maximum of
        // 0.8. A spread of 0.2 then draws between 0.6 and 0.8. A model that is flat on this axis
        // uses 0 and avoids the division.
        const float nearest = inRange(box.halfExtents[axis] > 0.0f ? attacker[axis] / box.halfExtents[axis] : 0.0f);
        point[axis] = SideBySideTurn::drawFrom(gameRandom().m_randyGame)
                          .getFloat(inRange(nearest - spread), inRange(nearest + spread));
    }
    // The shares are scaled back to model size here, while the normal is found among the shares
    // themselves, against the same limits that the point was held to.
    return {box.centre + box.halfExtents.scaled(point), nearestFaceNormal(point, min, max)};
}

// Who is fighting whom

void Ship::onAttackedBy(Ship& attacker) {
    const Player* enemy = attacker.getOwner();
    // Attackers without an owner, friends and retired ships are ignored altogether: no event, no
    // entry in the list and no fresh timer.
    if (!enemy || enemy == getOwner() || isAlliedWith(enemy) || attacker.isRetired())
        return;
    // Has to be read before the attacker is added, or the list would no longer be empty.
    const bool first = m_shipsAttacking.empty();
    if (first)
        raiseCombatEvent(*this, GameEvent_Combat::FirstAttacked);

    const float angle =
        safeAcos(dot((attacker.getPosition() - getPosition()).normalized(), getOrientation().forward()));
    // The wider angle is tested first, since 150 degrees is past both limits and should count only
    // as behind. An attack from the front raises no event of its own.
    if (angle > kRearAngle)
        raiseCombatEvent(*this, GameEvent_Combat::AttackedFromBehind);
    else if (angle > kFrontHalfAngle)
        raiseCombatEvent(*this, GameEvent_Combat::AttackedFromSide);

    m_shipsAttacking.add(&attacker);
    m_shipsAttackingUpdateTime = kAttackerMemory;
    // Told last, so that the attacker is already listed and the timer runs when the universe
    // reacts.
    if (first)
        Universe::instance().onShipAttacked(*this);
}

void Ship::removeAlliedAttackers() {
    // onAttackedBy refuses allies, so this finds attackers whose owner has become an ally since.
    m_shipsAttacking.removeIf([&](const Sob* attacker) { return isAlliedWith(attacker->getOwner()); });
}

void Ship::setFiredAtPlayer(int playerIndex) {
    // Set before the index is checked, so hasFiredRecently can hold even when the target has no
    // valid player.
    m_recentlyFiredTime = ITweak::i()->ship.battleTimeOutTime;
    if (playerIndex < 0 || playerIndex >= Universe::instance().getPlayerCount())
        return;
    // The slots past the count stay at 0, as a list grown to this player would start them.
    m_firedAtPlayerCount = std::max(m_firedAtPlayerCount, static_cast<std::uint8_t>(playerIndex + 1));
    // With a count of 1, firing at player 3 raises it to 4. Slots 1 and 2 now lie within the count
    // but hold 0, so hasFiredAtPlayerRecently still says no for them.
    m_firedAtPlayerTime[playerIndex] = m_recentlyFiredTime;
}

bool Ship::hasFiredAtPlayerRecently(int playerIndex) const {
    return playerIndex >= 0 && playerIndex < m_firedAtPlayerCount && m_firedAtPlayerTime[playerIndex] > 0.0f;
}

bool Ship::isTargetOf(const Ship& attacker) const {
    // Only the active command counts, and any other kind, or none, gives null and so false.
    const auto* attack = dynamic_cast<const AttackCommand*>(attacker.getActiveCommand());
    return attack && attack->getTargets().contains(this);
}

void Ship::findRetaliationNeighbours(Selection& out, Relation relations) const {
    // A ship that can lay mines also finds missiles; for the rest only awake ships are collected.
    const SobList lists = canDoAbility(AB_Mine) ? SobList::AwakeShips | SobList::Missiles : SobList::AwakeShips;
    Universe::instance().collectSobsInRadius(out, relations, lists, getPosition(), getShipStatic().retaliationRange,
                                             getOwnerIndex(), true);
}
