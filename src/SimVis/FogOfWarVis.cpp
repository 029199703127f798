/*
 * Keeps hiding on unless the settings give a negative local player index.
 */
#include "SimVis/FogOfWarVis.h"

#include "Sim/Setup/GameSettings.h"

void FogOfWarVis::startModule() {
    s_enabled = !GameSettings::exists() || GameSettings::i()->getLocalPlayerIndex() >= 0;
}
