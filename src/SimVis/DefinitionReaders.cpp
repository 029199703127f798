// What the presentation makes of the parts of definitions that only it uses.
#include "BattleScar/BattleScarManager.h"
#include "FX/FXManager.h"
#include "MainUI/TacticalOverlay.h"
#include "Sim/PresentationReaders.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/Engines/EngineScriptFunctions.h"
#include "SimVis/SimVis.h"

bool SimVis::registerDefinitionReaders() {
    presentationReaders() = {
        .preloadEffect =
            [](std::string_view name) {
                if (FXManager* effects = FXManager::instance())
                    effects->preloadType(name);
            },
        .registerScarType = [](std::string_view kind) { BattleScarManager::registerScarType(kind); },
        .tacticalIconIndex = [](std::string_view name) -> std::int32_t { return TacticalOverlay::getIconIndex(name); },
        .registerScriptFunctions = registerEngineScriptFunctions,
        .loadSettings = [] { CameraSettings::create().load(CameraSettings::kFile); },
        .unloadSettings = CameraSettings::destroy,
    };
    return true;
}
