#include "SimVis/FogOfWarVis.h"

#include "App/Session/GameSettings.h"

void FogOfWarVis::startModule() {
    s_enabled = !GameSettings::exists() || GameSettings::i()->getLocalPlayerIndex() >= 0;
}
