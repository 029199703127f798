// What the presentation makes of the parts of definitions and saved games that only it uses.
#include "BattleScar/BattleScarManager.h"
#include "FX/FXManager.h"
#include "MainUI/TacticalOverlay.h"
#include "Sim/PresentationReaders.h"
#include "Sim/Save/SaveTable.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/Engines/EngineScriptFunctions.h"
#include "SimVis/SimVis.h"
#include "SimVis/View/SobViewState.h"
#include "Sob/Sob.h"

namespace {

void saveSobView(const Sob& sob, SobViewField field, SaveGameData& data) {
    // Looks the state up with find, where loading uses viewOf; an object with no kept state writes
    // the defaults of SobViewState.
    const SobViewState* kept = sobViews().find(sob.getSobID());
    const SobViewState view = kept ? *kept : SobViewState{};
    switch (field) {
    case SobViewField::DistanceToCamera: return data.write(view.distanceToCamera);
    case SobViewField::CurrentNlips: return data.write(view.currentNlips);
    // Asks isInRenderList instead of writing the kept flag as the other fields do.
    case SobViewField::InRenderList: return data.write(isInRenderList(sob));
    case SobViewField::Interpolation: return data.write(view.interpolation);
    }
}

// The object's id has been read, as it comes first in its record.
void loadSobView(const Sob& sob, SobViewField field, SaveGameData& data) {
    // Each call handles one field, so the order of the record lies with the caller. A field must
    // be read here as the same type that saveSobView writes.
    SobViewState& view = viewOf(sob);
    switch (field) {
    case SobViewField::DistanceToCamera: return data.read(view.distanceToCamera);
    case SobViewField::CurrentNlips: return data.read(view.currentNlips);
    // Both marks change together, so that none from before the load stays beside the loaded one.
    case SobViewField::InRenderList: view.listedRetired = false; return data.read(view.inRenderList);
    case SobViewField::Interpolation: return data.read(view.interpolation);
    }
}

}  // namespace

bool SimVis::registerDefinitionReaders() {
    // Replaces the whole table at once, so a reader left out here is reset to its default.
    // GameCamera::updateFloat dereferences the settings, so loadSettings must have run before it
    // and unloadSettings must not.
    presentationReaders() = {
        .preloadEffect =
            [](std::string_view name) {
                // Without an effects manager the preload is skipped.
                if (FXManager* effects = FXManager::instance())
                    effects->preloadType(name);
            },
        .registerScarType = [](std::string_view kind) { BattleScarManager::registerScarType(kind); },
        .tacticalIconIndex = [](std::string_view name) -> std::int32_t { return TacticalOverlay::getIconIndex(name); },
        .registerScriptFunctions = registerEngineScriptFunctions,
        .loadSettings = [] { CameraSettings::create().load(CameraSettings::kFile); },
        .unloadSettings = CameraSettings::destroy,
        .saveSobView = saveSobView,
        .loadSobView = loadSobView,
    };
    return true;
}
