#include "SimVis/SimVis.h"

#include "FX/FXManager.h"
#include "Platform/CmdLine.h"
#include "Rules/Players/Player.h"
#include "Sim/GameEventSys.h"
#include "Sim/Universe.h"
#include "SimVis/ShipVis.h"
#include "SimVis/View/Viewer.h"
#include "SimVis/ViewEventListener.h"
#include "SimVis/WeaponFireVis.h"
#include "Sob/Sob.h"

namespace {

/// Every object that the simulation makes gets its visual from here, in every program that links the game.
[[maybe_unused]] const bool s_makesVisuals = (Sob::setVisualMaker(&SimVis::createVisual), true);

}  // namespace

std::unique_ptr<SobVis> SimVis::createVisual(Sob& sob, bool forLoad) {
    using enum SobType;
    switch (sob.getSobType()) {
    case Ship: return std::make_unique<ShipVis>(sob, forLoad);
    case WeaponFire: return std::make_unique<WeaponFireVis>(sob);
    case Volume:
    case Formation:
    case Weapon:
    case DefenseField:
    case Waypoint: return nullptr;
    default: return std::make_unique<RenderModelVis>(sob, forLoad);
    }
}

void SimVis::update(const Camera& camera, float renderTime, float renderDelta) {
    const Universe& universe = Universe::instance();
    const int localPlayer = universe.getLocalPlayer()->getIndex();
    const auto updateAll = [&](const auto& sobs) {
        for (const Sob* sob : sobs) {
            if (SobVis* visual = sob->getSobVis())
                visual->update(camera, renderTime, renderDelta, localPlayer);
        }
    };
    updateAll(Viewer::instance()->getRenderList());
    updateAll(Viewer::instance()->getLeftRenderList());
    updateAll(universe.getSobsSleptThisStep());
}

bool SimVis::isDrawing() {
    return FXManager::instance() && FXManager::instance()->isEnabled();
}

bool SimVis::startModule() {
    // A game that is drawn has its effects from the start, those of the level and the mission's first moments too.
    // One that is never drawn would only pile them up, as frames alone advance and end them.
    FXManager::instance()->setEnabled(!CmdLine::Exist("noRender"));
    return true;
}

namespace {

std::unique_ptr<ViewEventListener> g_listener;

}  // namespace

bool SimVis::startListening() {
    g_listener = std::make_unique<ViewEventListener>();
    // The kinds that its onEvent() acts on. The models' animations are another listener's, and so are the launches
    // of missiles, heard by the sound's.
    GameEventSys::instance()->addListener(
        g_listener.get(),
        GameEventSys::Interest::range(GameEventKind::EffectsFirst, GameEventKind::HyperspaceWindow) |
            GameEventSys::Interest::range(GameEventKind::SoundFirst, GameEventKind::SpeechEnabled) |
            GameEventSys::Interest::range(GameEventKind::CameraFirst, GameEventKind::GameRestored) |
            GameEventSys::Interest::of({GameEventKind::ShipLeftInterface, GameEventKind::ShipJoinsGroupsOf}));
    return true;
}

bool SimVis::stopListening() {
    if (GameEventSys* events = GameEventSys::instance(); events && g_listener)
        events->removeListener(g_listener.get());
    g_listener.reset();
    return true;
}

bool SimVis::stopModule() {
    FXManager::instance()->setEnabled(false);
    return true;
}
