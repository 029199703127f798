/*
 * Lets a shot's effects show while its shooter is seen; once the shooter is gone, the last answer
 * stands.
 */
#include "SimVis/WeaponFireVis.h"

#include "Ship/WeaponFire/WeaponFire.h"
#include "SimVis/RenderModelVis.h"

WeaponFireVis::WeaponFireVis(Sob& sob) : SobVis(sob), m_effects(sob, nullptr, [this] { return isShooterSeen(); }) {}

bool WeaponFireVis::isShooterSeen() {
    if (const Sob* shooter = m_sob.asWeaponFire()->getShooter())
        m_shooterWasSeen = isSeenByLocalPlayer(*shooter);
    return m_shooterWasSeen;
}
