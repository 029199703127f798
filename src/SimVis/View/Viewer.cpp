/*
 * Decides each frame which objects are drawn, and keeps what the view needs for them: render
 * lists, selection targets, lights, trails and the screen rectangles of squadrons. execute() walks
 * the objects by type, judges each by fog of war and fade, advances its trails, prepares it if it
 * is drawn, and then updates the lists. Projection reads distances that CameraDistanceTask stores,
 * so that task has to run earlier in the frame. Between these passes, game events reset poses and
 * drop cached parts, which are made anew on demand.
 */
#include "SimVis/View/Viewer.h"

#include "MainUI/SelTarg.h"
#include "Rules/Players/Player.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Ship/Ship.h"
#include "Ship/WeaponFire/WeaponFire.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Engines/ShipEngineTrails.h"
#include "SimVis/FogOfWarVis.h"
#include "SimVis/NavLightSet.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/Interpolator.h"
#include "SimVis/View/SobDrawing.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/Squadron.h"

#include <algorithm>

#include <memory>

namespace {

/// Subsystems follow their ships, so they come after them.
constexpr SobType kDrawnTypes[] = {SobType::Ship,    SobType::Missile,   SobType::WeaponFire, SobType::Asteroid,
                                   SobType::Salvage, SobType::DustCloud, SobType::SubSystem,  SobType::Nebula};

std::unique_ptr<Viewer> s_viewer;
std::unique_ptr<CameraDistanceTask> s_distanceTask;

/// It is drawn as a model, which fades in and out and can be picked.
bool isModelled(const Sob& sob) {
    return sob.asSobWithMesh() || (sob.getSobType() == SobType::DustCloud && !sob.isRetired());
}

bool isKnown(const Sob& sob, int localPlayer) {
    if (sob.isAlwaysInRenderList() || !FogOfWarVis::isEnabled())
        return true;
    const VisibilityState state = sob.getVisibility().getState(localPlayer);
    return state == VisibilityState::Seen ||
           (state == VisibilityState::Sensed && sob.getSobStatic().visibleInSecondary);
}

bool isDrawn(const Sob& sob, int localPlayer) {
    if (isKnown(sob, localPlayer))
        return true;
    // An object no longer known may linger. A retired model stays until its fade reaches 0, a
    // subsystem as long as its ship is listed, and a deterministic type until it has faded; others
    // go at once.
    if (sob.isRetired())
        return isModelled(sob) && getRenderFade(sob) > 0.0f;
    if (const SubSystem* subSystem = sob.asSubSystem())
        if (const Ship* ship = subSystem->getParentShip(); ship && isInRenderList(*ship))
            return true;
    return isDeterministicType(sob.getSobType()) && getRenderFade(sob) > 0.0f;
}

/// Shots grow with their depth in the view, so that they stay in sight.
void updateRenderScale(const WeaponFire& fire, const Camera& camera) {
    const float depth = dot(camera.getForward(), getInterpolatedPosition(fire) - camera.getEyePosition());
    // A depth of 2000 with an nlips of 0.001 gives a boost of 2. A shot behind the camera has a
    // negative depth and gets 0.
    viewOf(fire).currentNlips =
        std::max(0.0f, depth * fire.getWeaponFireStatic().getEffect(WeaponFireMoment::Bullet).nlips);
}

}  // namespace

CameraDistanceTask* CameraDistanceTask::instance() {
    return s_distanceTask.get();
}

int CameraDistanceTask::execute(float period) {
    if (!m_camera)
        return kContinue;
    // The eye is copied once for the whole pass. Distances run to the simulated centre, not to the
    // drawn pose.
    const auto measure = [eye = m_camera->getEyePosition()](const Selection& sobs) {
        for (Sob* sob : sobs)
            viewOf(*sob).distanceToCamera = distance(eye, sob->getGeometricCentre());
    };
    const Universe& universe = Universe::instance();
    measure(universe.getAwakeSobList());
    for (const SobType type : kLocalSobTypes)
        measure(universe.getAwakeTypeList(type));
    return kContinue;
}

// Selection targets, lights, trails and screen rectangles are not saved: the first three are made
// on demand after a load, the rectangles by the next execute().
const SaveTable Viewer::s_fields{"Viewer",
                                 {saveField<&Viewer::m_numAddedToRenderList>("numAddedToRenderList"),
                                  saveField<&Viewer::m_numRemovedFromRenderList>("numRemovedFromRenderList"),
                                  saveField<&Viewer::m_renderList>("renderlist"),
                                  saveField<&Viewer::m_renderListType>("renderListType")}};

Viewer::Viewer() {
    if (GameEventSys* events = GameEventSys::instance())
        events->addListener(this,
                            GameEventSys::Interest::range(GameEventKind::ObjectsFirst, GameEventKind::SobPoseTaken));
}

Viewer::~Viewer() {
    if (GameEventSys* events = GameEventSys::instance())
        events->removeListener(this);
}

void Viewer::onEvent(const GameEventSys::Event& event) {
    // A new model drops the parts built on the old one, and the next request builds them again. A
    // placed object has its pose reset rather than blended, so that it does not sweep across the
    // gap. A taken pose is passed with a distance of 0, as if the object stood at the camera.
    if (const auto* left = event.as<GameEvent_SobLeftView>())
        removeVisibleSob(*left->sob);
    else if (const auto* bound = event.as<GameEvent_SobModelBound>())
        forget(*bound->sob);
    else if (const auto* placed = event.as<GameEvent_SobPlaced>())
        viewOf(*placed->sob).interpolation.reset(*placed->sob, placed->position, placed->orientation);
    else if (const auto* taken = event.as<GameEvent_SobPoseTaken>())
        viewOf(*taken->sob).interpolation.update(*taken->sob, taken->moving, 0.0f);
    else if (const auto* deleted = event.as<GameEvent_SobDeleted>()) {
        forget(*deleted->sob);
        sobViews().forget(deleted->sob->getSobID());
    } else if (const auto* stepped = event.as<GameEvent_EnginesStepped>(); stepped && m_camera)
        makeEngineTrails(*stepped->sob).followEngines();
}

void Viewer::forget(const Sob& sob) {
    m_selectionTargets.erase(sob.getSobID().getId());
    m_navLights.erase(sob.getSobID().getId());
    m_engineTrails.erase(sob.getSobID().getId());
}

Viewer* Viewer::instance() {
    return s_viewer.get();
}

bool Viewer::startModule() {
    sobViews().clear();
    return create();
}

bool Viewer::create() {
    s_viewer = std::make_unique<Viewer>();
    s_distanceTask = std::make_unique<CameraDistanceTask>();
    // Set in either case, so a game that is no campaign also clears the choice left by an earlier
    // one.
    setUseCreationColours(GameSettings::exists() && GameSettings::i()->getGameRubric() == GameRubric::Campaign);
    return true;
}

bool Viewer::stopModule() {
    s_viewer.reset();
    s_distanceTask.reset();
    sobViews().clear();
    showAsteroidAvoidance(false);
    return true;
}

bool Viewer::saveModule(SaveGameData& data, SaveMode mode) {
    // To be called only while an instance exists, between startModule() or loadModule() and
    // stopModule().
    return s_viewer->save(data, mode);
}

// The objects, loaded before, have brought what the view keeps of each.
bool Viewer::loadModule(SaveGameData& data) {
    if (!create() || !s_viewer->load(data))
        return false;
    // Each list by type must hold that type alone, since setListed() files and removes an object
    // under its own type.
    saveCheck(!s_viewer->m_renderList.hasFlag(Selection::Untracked), "renderlist");
    for (std::size_t type = 0; type < kSobTypeCount; ++type) {
        const Selection& list = s_viewer->m_renderListType[type];
        saveCheck(list.allOfType(static_cast<SobType>(type)) && !list.hasFlag(Selection::Untracked), "renderListType");
    }
    return true;
}

int Viewer::execute(float period) {
    // A squadron's rectangle on the screen is that of the frame being drawn: its ships make it anew.
    m_screenExtents.clear();
    // Without a camera the render lists stay as they were, while the screen rectangles are already
    // gone.
    if (!m_camera)
        return kContinue;
    m_numAddedToRenderList = m_numRemovedFromRenderList = 0;
    m_leftRenderList.clear();

    const Universe& universe = Universe::instance();
    const int localPlayer = universe.getLocalPlayer()->getIndex();
    for (const SobType type : kDrawnTypes)
        review(universe.getAwakeTypeList(type), localPlayer, period);
    review(universe.getZombieList(), localPlayer, period);
    for (const SobType type : kLocalSobTypes)
        review(universe.getAwakeTypeList(type), localPlayer, period);
    return kContinue;
}

void Viewer::review(const Selection& sobs, int localPlayer, float period) {
    for (Sob* sob : sobs) {
        const bool drawn = isDrawn(*sob, localPlayer);
        // Outside the test for drawing, so the trails of an object do not stand still while it is
        // out of sight.
        advanceTrails(*sob, period);
        if (drawn)
            prepareForDrawing(*sob);
        setListed(*sob, drawn);
    }
}

void Viewer::advanceTrails(const Sob& sob, float period) {
    const SobWithMesh* mesh = sob.asSobWithMesh();
    if (!mesh || sob.isNewborn())
        return;
    makeEngineTrails(*mesh).update(Interpolator::getTime(), period);
}

void Viewer::prepareForDrawing(Sob& sob) {
    // Shots get their scale and nothing more: no selection target and no culling.
    if (const WeaponFire* fire = sob.asWeaponFire())
        return updateRenderScale(*fire, *m_camera);
    if (!isModelled(sob))
        return;
    if (const SobWithMesh* mesh = sob.asSobWithMesh())
        updateScreenProjection(*mesh, *m_camera);
    // Comes after updateScreenProjection(), which sets this frame's boost. A radius of 40 with a
    // boost of 0.5 is tested as 60, so an enlarged object is not culled while its edge still
    // shows.
    const float radius = (viewOf(sob).currentNlips + 1.0f) * sob.getBoundingRadius();
    const bool culled = !m_camera->sphereInFrustum(sob.getGeometricCentre(), radius);
    sob.setLocalFlags(SobLocalFlag::Culled, culled);
    // A ship outside the view, or behind the eye, whose projection keeps an earlier frame's place, adds nothing.
    if (const Ship* ship = sob.asShip(); ship && ship->getSquadron() && !culled)
        extendScreenExtents(*ship);
}

void Viewer::setListed(Sob& sob, bool listed) {
    if (listed == isInRenderList(sob))
        return;
    if (listed) {
        m_renderList.add(&sob);
        m_renderListType[toIndex(sob.getSobType())].add(&sob);
        SobViewState& view = viewOf(sob);
        view.inRenderList = true;
        // Taken as the object is listed, and not refreshed here while it stays so.
        view.listedRetired = sob.isRetired();
        ++m_numAddedToRenderList;
        return;
    }
    removeVisibleSob(sob);
    // Retired objects are counted as removed but not entered here. execute() empties this list at
    // each pass.
    if (!sob.isRetired())
        m_leftRenderList.append(&sob);
    ++m_numRemovedFromRenderList;
}

// Clears both lists and the flag together, which setListed() relies on to tell a change. When an
// event calls it, the count of removed objects does not rise.
void Viewer::removeVisibleSob(Sob& sob) {
    m_renderList.remove(&sob);
    m_renderListType[toIndex(sob.getSobType())].remove(&sob);
    viewOf(sob).inRenderList = false;
}

void Viewer::extendScreenExtents(const Ship& ship) {
    const SelTarg* target = getSelectionTarget(ship);
    if (!target)
        return;
    const auto [min, max] = target->screenRect();
    // Ships at x 100 to 140 and 220 to 250 give their squadron 100 to 250. The first ship makes
    // the entry, whose starting values have to give way to a real rectangle.
    ScreenExtents& extents = m_screenExtents[ship.getSquadron()->getID()];
    extents.minX = std::min(extents.minX, min.x);
    extents.minY = std::min(extents.minY, min.y);
    extents.maxX = std::max(extents.maxX, max.x);
    extents.maxY = std::max(extents.maxY, max.y);
}

// Null until a ship of the squadron is in view this frame or markDrawn() makes an entry, which may
// carry a draw time without a rectangle from any ship.
const Viewer::ScreenExtents* Viewer::getScreenExtents(const Squadron& squadron) const {
    const auto found = m_screenExtents.find(squadron.getID());
    return found == m_screenExtents.end() ? nullptr : &found->second;
}

const Viewer::RenderBounds& Viewer::updateRenderBounds(const Squadron& squadron) {
    RenderBounds& bounds = m_renderBounds[squadron.getID()];
    // A squadron without ships keeps the bounds that it had last.
    if (squadron.hasShips()) {
        const Selection& ships = squadron.getShips();
        bounds.radius = getRenderBounds(ships, &bounds.min, &bounds.max, &bounds.centre);
        bounds.radius += ships.front()->getBoundingRadius();
    }
    return bounds;
}

void Viewer::resetScreenExtents(const Squadron& squadron) {
    m_screenExtents.erase(squadron.getID());
}

void Viewer::markDrawn(const Squadron& squadron) {
    m_screenExtents[squadron.getID()].drawTime = Task::getTotalTime();
}

bool Viewer::wasDrawnThisFrame(const Squadron& squadron) const {
    // execute() empties the entries, draw times included, so a mark lasts until the next pass or
    // until the total time moves on. Without an entry, the default draw time is compared.
    const ScreenExtents* extents = getScreenExtents(squadron);
    return (extents ? extents->drawTime : ScreenExtents{}.drawTime) >= Task::getTotalTime();
}

// A plain lookup: null until makeSelectionTarget() has run for the object, and again after
// forget().
SelTarg* Viewer::getSelectionTarget(const Sob& sob) const {
    const auto found = m_selectionTargets.find(sob.getSobID().getId());
    return found == m_selectionTargets.end() ? nullptr : found->second.get();
}

SelTarg& Viewer::makeSelectionTarget(const SobWithMesh& sob) {
    // The caller gets the object that the map's pointer owns, not the slot in the map, so adding
    // others does not move it. It ends with forget().
    std::unique_ptr<SelTarg>& target = m_selectionTargets[sob.getSobID().getId()];
    if (!target)
        target = createSelectionTarget(sob);
    return *target;
}

NavLightSet* Viewer::getNavLights(const Sob& sob) const {
    const auto found = m_navLights.find(sob.getSobID().getId());
    return found == m_navLights.end() ? nullptr : found->second.get();
}

ShipEngineTrails* Viewer::getEngineTrails(const Sob& sob) const {
    const auto found = m_engineTrails.find(sob.getSobID().getId());
    return found == m_engineTrails.end() ? nullptr : found->second.get();
}

ShipEngineTrails& Viewer::makeEngineTrails(const SobWithMesh& sob) {
    std::unique_ptr<ShipEngineTrails>& trails = m_engineTrails[sob.getSobID().getId()];
    // The model and its engine data are read just when the trails are first wanted, so both must
    // be there by then. Binding another model drops the trails through onEvent().
    if (!trails)
        trails = std::make_unique<ShipEngineTrails>(sob, *sob.getMeshStatic().meshModel->engineData);
    return *trails;
}

NavLightSet& Viewer::makeNavLights(const SobWithMesh& sob) {
    std::unique_ptr<NavLightSet>& lights = m_navLights[sob.getSobID().getId()];
    // Like the trails, the lights keep to the model they were made from until forget().
    if (!lights)
        lights = std::make_unique<NavLightSet>(sob, *sob.getMeshStatic().meshModel->navLightData);
    return *lights;
}
