/*
 * Keeps numbered markers over objects in the world, draws them as pulsing interface elements with
 * sound, and saves them with the game. Templates are read from a script when the module starts,
 * and each ping points to one of them, so the module must be started before pings are added or
 * loaded. A periodic task updates the pings and drops those whose update fails, while each drawn
 * frame refreshes their positions, picks the one under the mouse and then draws. Game events and
 * callers add pings, and an identifier of 0 stands for none.
 */
#include "MainUI/PingManager.h"

#include "Debug/Debug.h"
#include "Lumenor/RenderScope.h"
#include "MainUI/MainUI.h"
#include "MainUI/MainUIImpl.h"
#include "MainUI/SelTarg.h"
#include "MainUI/UISelection.h"
#include "Objects/Core/Core.h"
#include "Rules/Players/Player.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sim/VkrIdentify.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/Interpolator.h"
#include "Sob/Sob.h"
#include "Sound/SoundManager.h"
#include "Squadron/Squadron.h"
#include "Util/Text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::array<ATIKeywords::Keyword, 16> kKeywords{{
    {"PVF_Pinging", PVF::Pinging},
    {"PVF_Release", PVF::Release},
    {"PVF_SensorsManager", PVF::SensorsManager},
    {"PVF_MainGameView", PVF::MainGameView},
    {"PVF_Label", PVF::Label},
    {"PVF_MouseOver", PVF::MouseOver},
    {"PVF_MouseOverFoot", PVF::MouseOverFoot},
    {"PVF_MovementMode", PVF::MovementMode},
    {"PVF_BattleGood", PVF::BattleGood},
    {"PVF_BattleBad", PVF::BattleBad},
    {"PVF_PingSize", PVF::PingSize},
    {"PVF_RadiusSize", PVF::RadiusSize},
    {"PVF_Description0", PVF::Description0},
    {"PVF_Description1", PVF::Description0 << 1},
    {"PVF_Description2", PVF::Description0 << 2},
    {"PVF_Description3", PVF::Description0 << 3},
}};

// The slots of the elements' parameters.
constexpr std::size_t kParameters = 8;
// The description lines take the slots from 4 on, so at most four of them fit in the eight
// parameters.
constexpr int kParamSize = 0, kParamName = 1, kParamHeight = 2, kParamFootColour = 3, kParamFirstDescription = 4;

std::unique_ptr<PingManager> s_manager;

SoundManager* sound() {
    return SoundManager::instance();
}

/// The target of a sphere on the screen; its rectangle in screen units.
SelTarg project(const Camera& camera, const vector3& position, float radius) {
    SelTarg target;
    target.project(position, radius, matrix3(), 0.0f, camera);
    return target;
}

/// The rectangle widened about its centre to at least the size.
ATIRect widened(const ScreenRect& rect, float minWidth, float minHeight) {
    // A rectangle at x 0.50 with width 0.02 and a minimum of 0.06 becomes x 0.48 with width 0.06;
    // its centre stays at 0.51.
    ATIRect out{rect.x, rect.y, rect.width, rect.height};
    if (out.w < minWidth) {
        out.x -= (minWidth - out.w) * 0.5f;
        out.w = minWidth;
    }
    if (out.h < minHeight) {
        out.y -= (minHeight - out.h) * 0.5f;
        out.h = minHeight;
    }
    return out;
}

/// Drawn over the scene without writing depth.
struct PingDrawingState {
    // The members are built in the order of their declaration and destroyed in reverse, so
    // attributes is set up first and torn down last.
    explicit PingDrawingState(const rndTable& gl)
        : attributes(gl, {}), lighting(gl, RenderState::Lighting, false), depth(gl, false),
          blend(gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha) {}
    ScopedAttributes attributes;
    ScopedState lighting;
    ScopedDepthWrite depth;
    ScopedBlendFactors blend;
};

}  // namespace

// Templates

void PingTemplate::read(Scriptory& config) {
    const std::pair<const char*, float*> numbers[] = {
        {"minGrowSize", &minGrowSize},
        {"maxGrowSize", &maxGrowSize},
        {"minWorldSize", &minWorldSize},
        {"growTime", &growTime},
        {"pauseTime", &pauseTime},
        {"lifespan", &lifespan},
        {"metaSelPriority", &metaSelPriority},
        {"metaSelPrioritySM", &metaSelPrioritySM},
        {"battleStatusGood", &battleStatusGood},
        {"battleStatusBad", &battleStatusBad},
        {"minWidth", &minWidth},
        {"minHeight", &minHeight},
    };
    for (const auto& [key, value] : numbers)
        config.Get(key, *value);
    config.Get("footColour", footColour);
    const std::pair<const char*, PatchHandle*> sounds[] = {
        {"pingSfxPatch", &pingSfx},
        {"battleGoodPatch", &battleGoodSfx},
        {"battleBadPatch", &battleBadSfx},
        {"emitterSfxPatch", &emitterSfx},
    };
    // A patch is loaded only for a key that is present with a name; otherwise the handle is left
    // as it was, and startEmitter tests its handle before playing.
    for (const auto& [key, patch] : sounds)
        if (std::string name; config.Get(key, name) && !name.empty())
            patch->load(name);
    elements.readCurrent(config);
}

// The pulse's size as a share of the expand radius, or 0 in the pause. With minGrowSize 100,
// expand radius 1000, growTime 2 and pauseTime 1, an age of 4 lies 1 into the second cycle and
// gives (100 + 900 * 0.5) / 1000 = 0.55; an age of 5.5 falls in the pause and gives 0. The early
// return also keeps the divisions from dividing by zero.
float PingTemplate::sizeFactor(float expandRadius, float age) const {
    const float cycle = growTime + pauseTime;
    if (cycle <= 0.0f || growTime <= 0.0f || expandRadius == 0.0f)
        return 0.0f;
    const float u = std::fmod(std::max(age, 0.0f), cycle);
    if (u >= growTime)
        return 0.0f;
    return (minGrowSize + (expandRadius - minGrowSize) * u / growTime) / expandRadius;
}

// PingBase

const SaveTable PingBase::s_fields{
    "PingBase",
    {saveField<&PingBase::m_name>("m_name"), saveField<&PingBase::m_position>("m_position"),
     saveField<&PingBase::m_radius>("m_radius"), saveField<&PingBase::m_expandRadius>("m_expandRadius"),
     saveField<&PingBase::m_creationTime>("m_creationTime"), saveField<&PingBase::m_expireTime>("m_expireTime"),
     saveField<&PingBase::m_description>("m_description"), saveField<&PingBase::m_bLabel>("m_bLabel"),
     // Written twice, as saved games have always held it.
     saveField<&PingBase::m_expireTime>("m_expireTime"),
     saveCustom<&PingBase::saveTemplate, &PingBase::loadTemplate>("m_template")}};

// With a lifespan of 10, a ping made at time 5 expires at 15; a lifespan of zero or less puts the
// expiry at the largest float. The ping keeps only a pointer to the template, which must outlive
// it.
PingBase::PingBase(std::u16string name, const PingTemplate& pingTemplate, float now)
    : m_name(std::move(name)), m_radius(pingTemplate.minWorldSize), m_expandRadius(pingTemplate.maxGrowSize),
      m_creationTime(now),
      m_expireTime(pingTemplate.lifespan > 0.0f ? now + pingTemplate.lifespan : std::numeric_limits<float>::max()),
      m_template(&pingTemplate) {}

PingBase::~PingBase() {
    stopEmitter();
}

// The emitter's handle is not among the saved fields, so the sound is started again once the
// template and position have been restored.
void PingBase::postLoad() {
    SaveObject::postLoad();
    startEmitter();
}

// The template belongs to the manager's list, so its name is saved in place of the pointer and
// looked up again on loading.
void PingBase::saveTemplate(SaveGameData& data) const {
    data.write(m_template ? m_template->name : std::string());
}

void PingBase::loadTemplate(SaveGameData& data) {
    std::string name;
    data.read(name);
    const PingManager* manager = PingManager::instance();
    m_template = manager ? manager->lookupTemplate(name) : nullptr;
    // A save that names a template of another data set is refused, not obeyed.
    data.checkField(m_template != nullptr);
}

// Moves the sound along with the ping. The prepareToDraw methods set m_position directly, so the
// sound follows at the rate of the task, not of the frames.
void PingBase::moveTo(const vector3& position) {
    m_position = position;
    if (m_emitter && sound())
        sound()->setWorldSoundPosition(m_emitter, position);
}

// Places the sound at m_position, so the constructors set the position before calling this.
// Stopping first means that a repeated call does not leave an earlier sound behind without a
// handle.
void PingBase::startEmitter() {
    stopEmitter();
    if (m_template && m_template->emitterSfx && sound())
        m_emitter = sound()->addWorldSound(m_template->emitterSfx, m_position);
}

void PingBase::stopEmitter() {
    // The handle is cleared before the sound is removed, so a second call finds nothing to remove.
    if (const SoundEntityHandle emitter = std::exchange(m_emitter, {}); emitter && sound())
        sound()->removeWorldSound(emitter);
}

void PingBase::render(const Camera& camera, float now, std::uint32_t flags) {
    if (!m_template)
        return;
    const PingTemplate& style = *m_template;
    const SelTarg target = project(camera, m_position, m_radius);
    if (!target.isOnScreen())
        return;
    const float size = style.sizeFactor(m_expandRadius, now - m_creationTime);
    bool pulseStarts = false;
    if (size > 0.0f) {
        flags |= PVF::Pinging;
        // A pulse starts when the size rises from the zero of the pause, remembered from the last
        // drawn frame in m_lastSize. Only the sensors manager's view plays its sound.
        pulseStarts = m_lastSize <= 0.0f && (flags & PVF::SensorsManager);
    }
    m_lastSize = size;

    std::array<ATIParameter, kParameters> p{};
    // The pulse's share of the expand radius, in metres, so that an element scaled by it draws the pulse's ring.
    const float pulse = size * m_expandRadius;
    // A factor of 0.55 on a radius of 1000 scales an element to 550 along x and z, and to nothing
    // in height.
    p[kParamSize] = ATIParameter::ofScale({pulse, 0.0f, pulse});
    if (m_bLabel) {
        p[kParamName] = ATIParameter::ofText(m_name);
        flags |= PVF::Label;
    }
    const MainUI* ui = MainUI::exists() ? MainUI::instance() : nullptr;
    const bool discUp = ui && ui->isMoveDiscUp();
    // Height is measured from the move disc while it is up and from y 0 otherwise: a ping at 1200
    // over a disc at 200 gets 1000.
    const float height = m_position.y - (discUp ? ui->piePlateOrigin().y : 0.0f);
    p[kParamHeight] = ATIParameter::ofScale({1.0f, height, 1.0f});
    p[kParamFootColour] = ATIParameter::ofColour(style.footColour);
    // The flag for a line is Description0 shifted by its number, matching the four keywords
    // registered above. An empty line sets neither its slot nor its flag.
    for (int line = 0; line < kDescriptions; ++line)
        if (!m_description[line].empty()) {
            p[kParamFirstDescription + line] = ATIParameter::ofText(m_description[line]);
            flags |= PVF::Description0 << line;
        }
    // A status between the two thresholds, or equal to either, sets neither flag.
    if (m_battleStatus > style.battleStatusGood)
        flags |= PVF::BattleGood;
    else if (m_battleStatus < style.battleStatusBad)
        flags |= PVF::BattleBad;

    ScreenRect radiusRect;
    target.screenRect(radiusRect);
    // The same elements are offered three times, and the flags tell the passes apart: RadiusSize
    // for the object's own rectangle, held to the template's minimum size, PingSize for the
    // rectangle of the expand radius, without a minimum, and neither for the 3D pass.
    style.elements.draw2D(widened(radiusRect, style.minWidth, style.minHeight), p, flags | PVF::RadiusSize, now);
    const SelTarg expanded = project(camera, m_position, m_expandRadius);
    ScreenRect pingRect;
    expanded.screenRect(pingRect);
    style.elements.draw2D({pingRect.x, pingRect.y, pingRect.width, pingRect.height}, p, flags | PVF::PingSize, now);
    style.elements.draw3D(camera, m_position, {m_expandRadius, m_expandRadius, m_expandRadius}, pingRect.area(), p,
                          flags, now);

    // Chosen after the battle flags are set, since they decide which patch plays.
    if (pulseStarts && sound()) {
        const PatchHandle& patch = flags & PVF::BattleGood  ? style.battleGoodSfx
                                   : flags & PVF::BattleBad ? style.battleBadSfx
                                                            : style.pingSfx;
        sound()->play3D(patch, m_position, false, SoundManager::Fight::No);
    }
}

// The kinds

const SaveTable PingPoint::s_fields{"PingPoint",
                                    PingBase::s_fields,
                                    {saveField<&PingPoint::m_bUseOrientation>("m_bUseOrientation"),
                                     saveField<&PingPoint::m_orientation>("m_orientation")}};

const SaveTable PingOwner::s_fields{
    "PingOwner",
    PingBase::s_fields,
    {saveField<&PingOwner::m_bUseOrientation>("m_bUseOrientation"), saveField<&PingOwner::m_sobID>("m_sobID")}};

PingOwner::PingOwner(std::u16string name, const PingTemplate& pingTemplate, float now, Sob& owner)
    : PingBase(std::move(name), pingTemplate, now), m_sobID(SobID::of(&owner)) {
    m_position = getInterpolatedPosition(owner);
    startEmitter();
}

// Returning false makes the manager's task erase the ping; here that happens when the owner is no
// longer living or the time is up.
bool PingOwner::update(float now) {
    const Sob* owner = m_sobID.getLiving();
    if (!owner || isExpired(now))
        return false;
    moveTo(getInterpolatedPosition(*owner));
    return true;
}

// The owner may have died since the last task update, in which case the ping is left out of this
// frame and the next update removes it.
bool PingOwner::prepareToDraw() {
    const Sob* owner = m_sobID.getLiving();
    if (!owner)
        return false;
    m_position = getInterpolatedPosition(*owner);
    return true;
}

bool PingOwner::covers(const Selection& sobs) const {
    const Sob* owner = m_sobID.getLiving();
    return owner && sobs.contains(owner);
}

const SaveTable PingSelection::s_fields{
    "PingSelection", PingBase::s_fields, {saveField<&PingSelection::m_selection>("m_selection")}};

PingSelection::PingSelection(std::u16string name, const PingTemplate& pingTemplate, float now, const Selection& sobs)
    : PingBase(std::move(name), pingTemplate, now), m_selection(sobs) {
    fitBounds();
    startEmitter();
}

// Fits position and radius to the group, but never below the template's minWorldSize; the expand
// radius is not touched. An empty group keeps its last position and radius.
void PingSelection::fitBounds() {
    if (m_selection.empty() || !m_template)
        return;
    vector3 centre = m_position;
    const float radius = getRenderBounds(m_selection, nullptr, nullptr, &centre);
    m_position = centre;
    m_radius = std::max(m_template->minWorldSize, radius);
}

bool PingSelection::update(float now) {
    m_selection.removeIf([](const Sob* sob) { return sob->isDead(); });
    if (m_selection.empty() || isExpired(now))
        return false;
    // The position was last fitted by prepareToDraw or the constructor; passing it to moveTo
    // brings the sound to it.
    moveTo(m_position);
    return true;
}

bool PingSelection::prepareToDraw() {
    fitBounds();
    return !m_selection.empty();
}

const SaveTable PingSelectionList::s_fields{
    "PingSelectionList",
    PingBase::s_fields,
    {saveField<&PingSelectionList::m_sobID>("m_sobID"), saveField<&PingSelectionList::m_selection>("m_selection")}};

PingSelectionList::PingSelectionList(std::u16string name, const PingTemplate& pingTemplate, float now,
                                     const Selection& sobs)
    : PingBase(std::move(name), pingTemplate, now), m_selection(sobs) {
    if (Sob* first = follow())
        m_position = getInterpolatedPosition(*first);
    startEmitter();
}

// Stays with the same object for as long as it lives, then moves to the first survivor of the
// group. Following A in the group A, B, C, it goes on to B when A dies, or to C if B is dead too,
// and returns null when none are left. The dead are cleared out only at such a change, so the
// group may hold some in between.
Sob* PingSelectionList::follow() {
    if (Sob* followed = m_sobID.getLiving())
        return followed;
    m_selection.removeIf([](const Sob* sob) { return sob->isDead(); });
    m_sobID = m_selection.empty() ? SobID() : SobID::of(m_selection.front());
    return m_sobID.getLiving();
}

bool PingSelectionList::update(float now) {
    const Sob* followed = follow();
    if (!followed || isExpired(now))
        return false;
    moveTo(getInterpolatedPosition(*followed));
    return true;
}

bool PingSelectionList::prepareToDraw() {
    const Sob* followed = follow();
    if (!followed)
        return false;
    m_position = getInterpolatedPosition(*followed);
    return true;
}

bool PingSelectionList::covers(const Selection& sobs) const {
    // Reads the followed object directly, because follow may change the ping and this method is
    // const.
    const Sob* followed = m_sobID.getLiving();
    return (followed && sobs.contains(followed)) || m_selection.intersects(sobs);
}

// The manager

const SaveTable PingManager::s_fields{"PingManager",
                                      {saveCustom<&PingManager::savePings, &PingManager::loadPings>("m_pings"),
                                       saveField<&PingManager::m_pingID>("m_pingID")}};

PingManager* PingManager::instance() {
    return s_manager.get();
}

PingManager::PingManager() {
    // Added here so that the names are known when startModule goes on to load the templates, whose
    // elements are read next.
    ATIKeywords::add(kKeywords);
    // Told only of the two kinds that make pings: every ship raises events of its own kinds every step.
    if (GameEventSys* events = GameEventSys::instance())
        events->addListener(
            this, GameEventSys::Interest::of({GameEventKind::SquadronJumped, GameEventKind::BuildUnitComplete}));
}

PingManager::~PingManager() {
    if (GameEventSys* events = GameEventSys::instance())
        events->removeListener(this);
    Task::stop();
    // Pings point into the template list, so they are destroyed here while the templates still
    // exist.
    m_pings.clear();
    ATIKeywords::remove(kKeywords);
}

// Only the call that creates the manager reads the templates and reports whether that worked;
// later calls change nothing and return true.
bool PingManager::startModule() {
    if (s_manager)
        return true;
    s_manager = std::make_unique<PingManager>();
    return s_manager->loadTemplates(kFile);
}

bool PingManager::stopModule() {
    s_manager.reset();
    return true;
}

bool PingManager::saveModule(SaveGameData& data, SaveMode mode) {
    // Without a manager there is nothing to write, and that counts as success.
    return !s_manager || s_manager->save(data, mode);
}

namespace {

/// Whether the stream goes on with the block of that class. Games saved before pings were kept have none.
bool blockFollows(SaveStream& stream, std::string_view tag) {
    const std::size_t at = stream.getPos();
    bool found = false;
    try {
        const auto token = stream.readToken();
        found = token && *token == tag;
    } catch (const SaveError&) {
        // something else follows
    }
    // Rewinds whether or not the tag matched, so that the restore reads the block from its tag and
    // any other reader finds its data untouched.
    stream.setPos(at);
    return found;
}

}  // namespace

bool PingManager::loadModule(SaveGameData& data) {
    // The templates must be in place before the pings are restored, as each ping looks its own up
    // by name.
    if (!startModule())
        return false;
    if (!data.isDeterministicPass() && blockFollows(data.stream(), s_fields.tag()))
        data.restoreWithPostLoad(*s_manager);
    return true;
}

void PingManager::startTask() {
    if (s_manager) {
        // The script gives updates per second and the task takes a period: a rate of 10 becomes
        // 0.1. A rate of zero or less falls back to the default, which also avoids dividing by
        // zero.
        const float rate = s_manager->m_updateRate > 0.0f ? s_manager->m_updateRate : kDefaultUpdateRate;
        s_manager->start("PingManager", 1.0f / rate, TaskList::NonDeterministic);
    }
}

void PingManager::stopTask() {
    if (s_manager)
        s_manager->stop();
}

// The one clock for creation, expiry and pulses; mixing in another would make ages and lifespans
// meaningless.
float PingManager::now() {
    return Interpolator::instance().getLastTime();
}

bool PingManager::loadTemplates(std::string_view path) {
    // Clearing frees the templates that pings point to, so this must not run while the manager
    // holds pings; startModule calls it on a new manager.
    m_templates.clear();
    m_updateRate = kDefaultUpdateRate;
    Scriptory lua{"Pings", Scriptory::kDataBudget};
    if (!lua.LoadFile(path)) {
        dbWarningf("The ping templates (%s) did not load.", std::string(path).c_str());
        return false;
    }
    if (const auto templates = lua.Enter("templates")) {
        for (const Scriptory::Entry& entry : lua.Entries()) {
            // The first entry that is not a table ends the reading, and entries after it are not
            // looked at.
            if (entry.type != LuaType::Table)
                break;
            // Each template is allocated on its own, so pointers to it stay valid while the vector
            // grows.
            auto pingTemplate = std::make_unique<PingTemplate>();
            pingTemplate->name = entry.key;
            const auto scope = lua.Enter(entry.key);
            pingTemplate->read(lua);
            m_templates.push_back(std::move(pingTemplate));
        }
    }
    lua.Get("PingManagerUpdateRate", m_updateRate);
    return true;
}

const PingTemplate* PingManager::lookupTemplate(std::string_view name) const {
    for (const auto& pingTemplate : m_templates)
        if (strEqualNoCase(pingTemplate->name, name))
            return pingTemplate.get();
    return nullptr;
}

// For names that must exist. The dereference relies on dbFatalf not returning; callers that can do
// without a template use lookupTemplate, which gives null.
const PingTemplate& PingManager::findTemplate(std::string_view name) const {
    const PingTemplate* found = lookupTemplate(name);
    if (!found)
        dbFatalf("Can't find ping template '%s'", std::string(name).c_str());
    return *found;
}

template <class Ping, class... Arguments>
int PingManager::add(Arguments&&... arguments) {
    // Identifiers only count up, so one from a removed ping is not handed out again. The counter
    // is saved too, which carries this on in a loaded game. The ping is built before its entry is
    // made, so a constructor that throws leaves no empty entry.
    m_pings[++m_pingID] = std::make_unique<Ping>(std::forward<Arguments>(arguments)...);
    return m_pingID;
}

int PingManager::addOwnerPing(std::u16string name, const PingTemplate& pingTemplate, Sob* owner) {
    // The result 0 says that no ping was made, here for lack of an owner.
    return owner ? add<PingOwner>(std::move(name), pingTemplate, now(), *owner) : 0;
}

int PingManager::addOwnerPing(std::u16string name, std::string_view pingTemplate, Sob* owner) {
    return addOwnerPing(std::move(name), findTemplate(pingTemplate), owner);
}

int PingManager::addSelectionPing(std::u16string name, const PingTemplate& pingTemplate, const Selection& sobs) {
    return sobs.empty() ? 0 : add<PingSelection>(std::move(name), pingTemplate, now(), sobs);
}

int PingManager::addSelectionPing(std::u16string name, std::string_view pingTemplate, const Selection& sobs) {
    return addSelectionPing(std::move(name), findTemplate(pingTemplate), sobs);
}

int PingManager::addSelectionListPing(std::u16string name, const PingTemplate& pingTemplate, const Selection& sobs) {
    // A ping that follows one of the group needs one to follow.
    return sobs.empty() ? 0 : add<PingSelectionList>(std::move(name), pingTemplate, now(), sobs);
}

int PingManager::addSelectionListPing(std::u16string name, std::string_view pingTemplate, const Selection& sobs) {
    return addSelectionListPing(std::move(name), findTemplate(pingTemplate), sobs);
}

PingBase* PingManager::getPing(int id) const {
    const auto found = m_pings.find(id);
    return found == m_pings.end() ? nullptr : found->second.get();
}

bool PingManager::removePing(int id) {
    return m_pings.erase(id) > 0;
}

bool PingManager::setDescription(int id, int line, std::u16string text) {
    PingBase* ping = getPing(id);
    if (!ping || line < 0 || line >= PingBase::kDescriptions)
        return false;
    ping->setDescription(line, std::move(text));
    return true;
}

bool PingManager::setLabelVisible(int id, bool visible) {
    PingBase* ping = getPing(id);
    if (ping)
        ping->setLabelVisible(visible);
    return ping != nullptr;
}

bool PingManager::setValue(int id, int index, float value) {
    PingBase* ping = getPing(id);
    // Index 0, the battle status, is the only value there is; another index or an unknown
    // identifier gives false.
    if (!ping || index != 0)
        return false;
    ping->setBattleStatus(value);
    return true;
}

int PingManager::execute(float) {
    const float time = now();
    // Update both moves a ping and decides whether it stays, so every ping is updated once in each
    // run.
    std::erase_if(m_pings, [time](const auto& entry) { return !entry.second->update(time); });
    return kContinue;
}

int PingManager::findMouseOver(const Camera& camera) const {
    const MainUI* ui = MainUI::exists() ? MainUI::instance() : nullptr;
    if (!ui || ui->isCameraDragging())
        return 0;
    const vector2 mouse = ui->impl().mousePosition;
    const Selection& over = ui->selection().getMouseOver();
    int nearest = 0, covering = 0;
    float nearestDepth = 0.0f;
    for (const auto& [id, ping] : m_pings) {
        // A ping that covers an object under the mouse wins over one merely under the pointer; if
        // several do, the last one visited is kept.
        if (!over.empty() && ping->covers(over))
            covering = id;
        const SelTarg target = project(camera, ping->getPosition(), ping->getExpandRadius());
        ScreenRect rect;
        target.screenRect(rect);
        // The first hit is taken at whatever depth, because nearestDepth starts at 0 and would
        // otherwise beat it. After that, a ping at depth 30 replaces one at 50.
        if (target.isOnScreen() && rect.contains(mouse.x, mouse.y) && (!nearest || target.depth < nearestDepth)) {
            nearest = id;
            nearestDepth = target.depth;
        }
    }
    return covering ? covering : nearest;
}

void PingManager::render(const Camera& camera, float sensorsFactor) {
    // Reset before the early return, so that no identifier from an earlier frame remains when
    // there are no pings.
    m_mouseOver = 0;
    if (m_pings.empty())
        return;
    const float time = now();
    std::uint32_t flags = sensorsFactor > 0.0f ? PVF::SensorsManager : PVF::MainGameView;
    if (MainUI::exists() && MainUI::instance()->isMoveDiscUp())
        flags |= PVF::MovementMode;
    // Lives until the end of the function, so the drawing state covers every ping drawn below;
    // without a render table it stays empty.
    std::optional<PingDrawingState> state;
    if (const rndTable* gl = Core::getTable())
        state.emplace(*gl);
    std::vector<std::pair<int, PingBase*>> drawn;
    // All positions are refreshed before the mouse is tested, so the test sees where the pings
    // will be drawn in this frame.
    for (const auto& [id, ping] : m_pings)
        if (ping->prepareToDraw())
            drawn.emplace_back(id, ping.get());
    m_mouseOver = findMouseOver(camera);
    for (const auto& [id, ping] : drawn)
        ping->render(camera, time, flags | (id == m_mouseOver ? PVF::MouseOver : 0));
}

namespace {

bool seesJumps(const Player& player) {
    static const std::uint32_t kSensor = VkrIdentify::hash("HyperspaceSensor");
    return player.hasActiveSubSystemOfType(kSensor);
}

bool isLocal(const Player* player) {
    return player && Universe::exists() && player == Universe::instance().getLocalPlayer();
}

}  // namespace

void PingManager::onEvent(const GameEventSys::Event& event) {
    if (const auto* jump = event.as<GameEvent_SquadronJumped>()) {
        const Selection& ships = jump->squadron->getShips();
        // Ships that leave are deselected whether or not the player has the sensor that shows
        // jumps.
        if (jump->leaving)
            if (UISelection* selection = UISelection::instance())
                for (Sob* ship : ships.snapshot())
                    selection->deselectShip(ship);
        const Player* local = Universe::exists() ? Universe::instance().getLocalPlayer() : nullptr;
        if (local && seesJumps(*local))
            if (const PingTemplate* style = lookupTemplate(jump->leaving ? "hyperspaceOut" : "hyperspaceIn"))
                addSelectionPing(u"", *style, ships);
    } else if (const auto* built = event.as<GameEvent_BuildUnitComplete>()) {
        const PingTemplate* style = lookupTemplate("newShip");
        if (!isLocal(event.player) || !built->builder || !built->squadron || !style)
            return;
        const ShipStatic* type = built->squadron->getShipStatic();
        // The ping sits on the builder but carries the name of the type that was built. The name
        // is empty when the squadron has no type.
        addOwnerPing(type ? type->displayedName : std::u16string(), *style, built->builder);
    }
}

void PingManager::addPickTargets(const Camera& camera, bool inSensorsManager, UISelection& selection) const {
    for (const auto& [id, ping] : m_pings) {
        const Selection* members = ping->pickedObjects();
        const PingTemplate* style = ping->getTemplate();
        if (!members || !style)
            continue;
        const SelTarg target =
            project(camera, ping->getPosition(), std::max(ping->getExpandRadius(), ping->getRadius()));
        if (!target.isOnScreen())
            continue;
        const float priority = inSensorsManager ? style->metaSelPrioritySM : style->metaSelPriority;
        // A priority of zero or less keeps the ping from being picked. The fraction is dropped on
        // conversion, so 2.7 is passed as 2.
        if (priority > 0.0f)
            selection.addGroupTarget(*members, target.x, target.y, target.radius, target.depth, MetaSelTarg::Clickable,
                                     std::uint32_t(priority));
    }
}

// An identifier above the counter would later be handed out again by add and replace the loaded
// ping. The check waits until here because m_pingID comes after m_pings in the saved fields and is
// not yet read in loadPings.
void PingManager::postLoad() {
    for (const auto& [id, ping] : m_pings)
        saveCheck(id > 0 && id <= m_pingID, "ping identifier");
}

void PingManager::savePings(SaveGameData& data) const {
    // The count comes first, then an identifier and a pointer for each ping; loadPings reads the
    // same widths in the same order, so the two must change together.
    data.write(std::uint32_t(m_pings.size()));
    for (const auto& [id, ping] : m_pings) {
        data.write(std::int32_t(id));
        data.savePointer(ping.get());
    }
}

void PingManager::loadPings(SaveGameData& data) {
    m_pings.clear();
    const auto count = data.read<std::uint32_t>();
    for (std::uint32_t n = 0; n < count; ++n) {
        const auto id = data.read<std::int32_t>();
        PingBase* ping = data.restorePointer<PingBase>();
        // A repeated identifier is refused, since the second ping would otherwise replace the
        // first in the map.
        data.checkField(ping != nullptr && !m_pings.contains(id));
        m_pings[id] = data.adopt(ping);
    }
}
