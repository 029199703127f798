/*
 * Shows players where their ordered squadrons are going: a line from the ships to the goal with a
 * pulse running along it, and a ring at the goal. An order adds an entry of squadrons and a
 * creation time, and a squadron sits in at most one entry, the newest. Rendering takes each
 * squadron's latest command summary, turns it into a path of segments and draws these with an
 * alpha that depends on the entry's age. Squadrons that the overlay settings hold on are drawn as
 * well, at full alpha. Old entries are pruned after drawing. Colours and times come from a script
 * read at construction.
 */
#include "MainUI/OrderFeedbackManager.h"

#include "Command/Attack/LayMinesCommand.h"
#include "Command/Command.h"
#include "Command/CommandSummary.h"
#include "Command/Move/WaypointMoveCommand.h"
#include "Debug/Debug.h"
#include "Lumenor/RenderScope.h"
#include "Lumenor/rndTable.h"
#include "MainUI/PiePlate.h"
#include "MainUI/PointSpriteBatch.h"
#include "MainUI/TacticalOverlay.h"
#include "MainUI/UISelection.h"
#include "Objects/Core/Core.h"
#include "Rules/Players/Player.h"
#include "Scriptory/Scriptory.h"
#include "Sim/CommandType.h"
#include "Sim/Selection.h"
#include "Sim/Task/Task.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/SobViewState.h"
#include "Sob/Sob.h"
#include "Sob/SobRigidBody.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace {

constexpr const char* kConfigFile = "data:UI\\OrderFeedback.lua";
// Stands in for an endless delay; being finite, it can still be added to the fade time and
// compared with ages.
constexpr float kForever = 10000000.0f;
constexpr int kRingSegments = 16;
// A floor for the goal ring: a squadron whose largest ship has a radius of 3 gets a ring based on
// 5.
constexpr float kSmallestRingRadius = 5.0f;
constexpr float kMinePointSize = 1.1f;
static_assert(OrderFeedbackManager::kKindCount == kCommandTypeCount, "the file has a table for each command kind");

// Owns the manager, so pointers handed out by instance() dangle once stopModule has run.
std::unique_ptr<OrderFeedbackManager> s_instance;

// Reads from whichever table the caller has entered. The layering in readConfig relies on a
// missing key leaving its field as it was.
void readKind(Scriptory& lua, OrderFeedbackConfig& config) {
    lua.Get("showFeedback", config.showFeedback);
    lua.Get("pulseSize", config.pulseSize);
    lua.Get("pulseHertz", config.pulseHertz);
    lua.Get("pulseColour", config.pulseColour);
    lua.Get("headColour", config.headColour);
    lua.Get("tailColour", config.tailColour);
}

// Scales the colour's own alpha instead of replacing it: a configured 0.5 at half fade gives 0.25.
vector4 withAlpha(vector4 colour, float alpha) {
    colour.w *= alpha;
    return colour;
}

vector4 mix(const vector4& a, const vector4& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

OrderFeedbackManager::OrderFeedbackManager() {
    Scriptory lua("OrderFeedback");
    if (lua.LoadFile(kConfigFile))
        readConfig(lua);
    else
        dbTracef("OrderFeedback: %s could not be read; no order shows its line", kConfigFile);
}

OrderFeedbackManager::~OrderFeedbackManager() = default;

OrderFeedbackManager* OrderFeedbackManager::instance() {
    return s_instance.get();
}

bool OrderFeedbackManager::startModule() {
    s_instance = std::make_unique<OrderFeedbackManager>();
    return true;
}

bool OrderFeedbackManager::stopModule() {
    s_instance.reset();
    return true;
}

// Works in layers: the Default table changes the struct's own defaults, the result is copied to
// all kinds, and a kind's own table then overrides single values.
void OrderFeedbackManager::readConfig(Scriptory& lua) {
    lua.Get("fadeTime", m_fadeTime);
    lua.Get("pingLifetime", m_pingLifetime);
    OrderFeedbackConfig base;
    // The scope ends with this if, so the tables of the kinds below are looked up from the top
    // level again and not inside Default.
    if (const auto scope = lua.Enter("Default"))
        readKind(lua, base);
    m_configs.fill(base);
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (lua.GetType(kCommandTypeDataNames[kind]) != LuaType::Table)
            continue;
        // Must be a named local: it keeps the table entered during readKind and leaves it before
        // the next kind is looked up.
        const auto scope = lua.Enter(kCommandTypeDataNames[kind]);
        readKind(lua, m_configs[std::size_t(kind)]);
    }
}

// A type outside the range gets the settings of the nearest kind, so -1 reads entry 0 and no index
// leaves the array.
const OrderFeedbackConfig& OrderFeedbackManager::getConfig(int commandType) const {
    return m_configs[std::size_t(std::clamp(commandType, 0, kKindCount - 1))];
}

void OrderFeedbackManager::setDelay(unsigned delay) {
    m_delay = std::min(delay, kMaxDelay);
}

// Turns the setting into a time: 0 becomes 1, because render skips the entries' lines then but
// prune still needs an end for them, and the maximum becomes practically endless.
float OrderFeedbackManager::effectiveDelay() const {
    if (m_delay == 0)
        return 1.0f;
    if (m_delay >= kMaxDelay)
        return kForever;
    return float(m_delay);
}

void OrderFeedbackManager::add(const Selection& ships) {
    // The time passed to render must come from this same clock, as an entry's age is the
    // difference between the two.
    add(ships, Task::getTotalTime());
}

void OrderFeedbackManager::add(const Selection& ships, float time) {
    auto entry = std::make_unique<Entry>();
    // Ships that belong to no squadron leave this empty, and then nothing is stored.
    entry->squadrons.addSquadronsOfShips(ships);
    if (entry->squadrons.empty())
        return;
    entry->creationTime = time;
    // Taking the squadrons out of older entries keeps a squadron from being drawn twice with
    // different ages. It has to happen before the push, or the loop would reach the new entry too.
    // Entries emptied here go at the next prune.
    for (const auto& old : m_entries)
        for (Squadron* squadron : entry->squadrons)
            old->squadrons.remove(squadron);
    m_entries.push_back(std::move(entry));
}

bool OrderFeedbackManager::isHeldOn(const Squadron& squadron) {
    const std::uint32_t settings = TacticalOverlay::getSettings();
    if (settings & TOSetting::FeedbackAlwaysOn)
        return true;
    const UISelection* selection = UISelection::instance();
    if (!selection)
        return false;
    // One selected or pointed-at ship is enough to hold the whole squadron's line.
    return ((settings & TOSetting::FeedbackSelection) && selection->getSelected().intersects(squadron.getShips())) ||
           ((settings & TOSetting::FeedbackMouseOver) && selection->getMouseOver().intersects(squadron.getShips()));
}

// Full until the delay has passed, then falling evenly to 0. With a delay of 3 and a fade of 2,
// age 4 gives (2 - 1) / 2 = 0.5 and age 5 gives 0. The early return also avoids dividing by a zero
// fade time.
float OrderFeedbackManager::alphaAt(float age) const {
    const float delay = effectiveDelay();
    if (age <= delay || m_fadeTime <= 0.0f)
        return age <= delay ? 1.0f : 0.0f;
    return std::max(0.0f, (m_fadeTime - (age - delay)) / m_fadeTime);
}

void OrderFeedbackManager::prune(float time) {
    const float end = effectiveDelay() + m_fadeTime;
    std::erase_if(m_entries, [&](const auto& entry) {
        // An order still on its way to the other machines keeps its line until it runs.
        const bool waiting = std::ranges::any_of(entry->squadrons, &Squadron::hasPendingCommand);
        return entry->squadrons.empty() || (time - entry->creationTime > end && !waiting);
    });
}

void OrderFeedbackManager::render(const Camera& camera, float time) {
    const rndTable* gl = Core::getTable();
    if (gl && m_enabled) {
        const ScopedState blend(*gl, RenderState::Blend, true);
        const ScopedState lighting(*gl, RenderState::Lighting, false);
        // The scoped states cover the blend and lighting switches, not the factors, so these are
        // saved here and put back by hand after the drawing.
        const BlendFactor source = gl->getBlendSource();
        const BlendFactor dest = gl->getBlendDest();
        gl->setBlendSource(BlendFactor::SrcAlpha);
        gl->setBlendDest(BlendFactor::InvSrcAlpha);
        std::set<std::int32_t> drawn;  // squadron ids
        for (const auto& entry : m_entries) {
            // With no delay the entries draw nothing and stay out of the drawn set, so held
            // squadrons still get their line from the second loop.
            if (m_delay == 0)
                continue;
            const float age = time - entry->creationTime;
            // Share of the line that has grown out so far: with a ping lifetime of 0.5, age 0.25
            // gives 0.5. A lifetime of 0 shows the full line at once.
            const float grow = m_pingLifetime > 0.0f && age < m_pingLifetime ? age / m_pingLifetime : 1.0f;
            for (Squadron* squadron : entry->squadrons) {
                drawn.insert(squadron->getID());
                // The summary is fetched at drawing time, so the line follows the squadron's
                // latest command, whatever it was when the entry was added.
                drawSummary(camera, squadron->getLastCommandSummary(), isHeldOn(*squadron) ? 1.0f : alphaAt(age), grow,
                            time);
            }
        }
        // The overlay's settings keep the lines of some squadrons on, with or without a recent order.
        if (const Player* local = Universe::instance().getLocalPlayer())
            for (Squadron* squadron : local->getOwnedSquadrons())
                if (squadron && !drawn.contains(squadron->getID()) && isHeldOn(*squadron))
                    drawSummary(camera, squadron->getLastCommandSummary(), 1.0f, 1.0f, time);
        gl->setBlendSource(source);
        gl->setBlendDest(dest);
    }
    // Runs even when drawing is switched off or there is no render table, so that entries do not
    // pile up.
    prune(time);
}

namespace {

/// Where a formation's line starts: the centre of its ships as drawn, or as simulated while one of them is too new to
/// have been drawn.
vector3 startOf(const Selection& ships) {
    vector3 centre;
    if (ships.any([](const Sob* sob) { return viewOf(*sob).interpolation.isBrandNew(); }))
        ships.getBounds(nullptr, nullptr, &centre);
    else
        getRenderBounds(ships, nullptr, nullptr, &centre);
    return centre;
}

/// The object a formation of a split squadron makes for, when it makes for one.
std::optional<vector3> goalObjectOf(const Formation& formation) {
    const DynamicPoint goal = formation.getOriginalGoal().m_position;  // a copy: reading it works it out
    // A goal that is a plain point, or whose object is not found, yields nothing, and pathOf falls
    // back on the summary's target.
    const Sob* sob = goal.getType() == DynamicPoint::Type::Sob ? goal.getSobID().get() : nullptr;
    return sob ? std::optional(getInterpolatedPosition(*sob)) : std::nullopt;
}

bool isLedByItsStrikeGroup(const Squadron& squadron) {
    const StrikeGroup* group = squadron.getStrikeGroup();
    const std::optional<StrikeGroupPlace> place = group ? group->getSquadronFormationOffset(squadron) : std::nullopt;
    return place && place->leader;
}

// The first ship answers for the whole squadron; an empty squadron, or a first ship that is no
// rigid body, counts as not latched.
bool isLatched(const Squadron& squadron) {
    const Sob* first = squadron.getShips().empty() ? nullptr : squadron.getShips().front();
    const SobRigidBody* body = first ? dynamic_cast<const SobRigidBody*>(first) : nullptr;
    return body && body->isLatched();
}

}  // namespace

// An empty path means that nothing is drawn. Otherwise each formation with ships starts its own
// chain of segments.
FeedbackPath OrderFeedbackManager::pathOf(const CommandSummary& summary) const {
    FeedbackPath path;
    const Squadron* squadron = summary.squadron;
    if (!squadron || !getConfig(int(summary.type)).showFeedback || isLedByItsStrikeGroup(*squadron))
        return path;
    const vector3 target = summary.target.getPosition();
    // Until a pending order runs, the latch and the formations' goals still reflect what the
    // squadron was doing before, so both are disregarded below.
    const bool pending = squadron->hasPendingCommand();
    if (target == getInterpolatedPosition(*squadron) || (!pending && isLatched(*squadron)))
        return path;
    const Command* command = squadron->getActiveCommand();
    const auto* waypoints = dynamic_cast<const WaypointMoveCommand*>(command);
    const auto* mines = dynamic_cast<const LayMinesCommand*>(command);
    const bool split = squadron->getFormations().size() > 1 && !pending;
    const auto run = [&](const vector3& start) {
        vector3 from = start;
        const auto to = [&](const vector3& point) {
            // The last field marks a segment that carries on from an earlier point. From S through
            // P1 to P2, S-P1 is false and P1-P2 is true, which tells drawSegment that a ring
            // stands at both ends.
            path.segments.push_back({from, point, from != start});
            from = point;
        };
        if (waypoints) {
            const std::vector<vector3>& points = waypoints->getPath();
            // Starts at the current waypoint, so points already passed are left out. A negative
            // index must be raised to 0 before the cast, or it would become huge and skip the
            // whole path.
            for (std::size_t i = std::size_t(std::max(waypoints->getCurrentWaypoint(), 0)); i < points.size(); ++i)
                to(points[i]);
            if (const Sob* last = waypoints->getFinalTarget().getLiving())
                to(getInterpolatedPosition(*last));
        } else {
            if (mines)
                path.minePoints.insert(path.minePoints.end(), mines->getPoints().begin(), mines->getPoints().end());
            to(target);
        }
    };
    if (squadron->getFormations().empty()) {
        run(getInterpolatedPosition(*squadron));
        return path;
    }
    for (const auto& formation : squadron->getFormations()) {
        if (!formation || formation->getShips().empty())
            continue;
        const vector3 start = startOf(formation->getShips());
        // Formations of a split squadron may chase different objects, so each gets a line to its
        // own one. Waypoint and mine orders keep the shared path.
        const std::optional<vector3> own = split && !waypoints && !mines ? goalObjectOf(*formation) : std::nullopt;
        if (own)
            path.segments.push_back({start, *own, false});
        else
            run(start);
    }
    return path;
}

void OrderFeedbackManager::drawSummary(const Camera& camera, const CommandSummary& summary, float alpha, float grow,
                                       float time) const {
    if (!summary.squadron || alpha <= 0.0f)
        return;
    const FeedbackPath path = pathOf(summary);
    if (path.segments.empty())
        return;
    const OrderFeedbackConfig& config = getConfig(int(summary.type));
    // The largest ship sets the ring's base size, so radii of 8 and 12 give 12.
    float base = kSmallestRingRadius;
    for (const Sob* ship : summary.squadron->getShips())
        base = std::max(base, ship->getBoundingRadius());
    // The points the mines go to, in the line's head colour: the batch's blend would hide them in black.
    for (const vector3& point : path.minePoints)
        PointSpriteBatch::instance().add(point, withAlpha(config.headColour, alpha), kMinePointSize,
                                         BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    for (const FeedbackPath::Segment& segment : path.segments)
        drawSegment(camera, segment, base, config, alpha, grow, time);
}

void OrderFeedbackManager::drawSegment(const Camera& camera, const FeedbackPath::Segment& segment, float baseRadius,
                                       const OrderFeedbackConfig& config, float alpha, float grow, float time) const {
    const vector3& start = segment.from;
    const vector3& target = segment.to;
    const matrix3 plane;
    const vector4 head = withAlpha(config.headColour, alpha);
    const vector4 tail = withAlpha(config.tailColour, alpha);
    const vector4 pulse = withAlpha(config.pulseColour, alpha);
    // The ring is sized as the disc's markers are, by the camera in use.
    float r = baseRadius;
    int count = kRingSegments;
    screenClampedRadius(target, baseRadius, camera.getView(), camera.getProjection(), r, count);
    // The ring waits until the line has grown to its goal.
    if (grow > 0.99f)
        drawCircleInPlane(target, plane, r, count, head);
    // Room taken by the rings: one radius at the goal, and another at the start of a continued
    // segment. With r = 10, a continued segment 18 long is within 20 and gets no line.
    const float clear = segment.continued ? 2.0f * r : r;
    if ((target - start).lengthSq() <= clear * clear)
        return;
    const vector3 end = pointTowardHorizontal(start, target, r);
    const vector3 begin = segment.continued ? pointTowardHorizontal(target, start, r) : start;
    vector3 e = end;
    float length = (e - begin).length();
    if (grow < 0.99f) {
        e = begin + (end - begin) * grow;
        // Has to shrink along with e, because dir is divided by it and must stay a unit vector.
        length *= grow;
    }
    // Also catches a brand-new order, whose grow is 0, before the division below.
    if (length <= 0.0f)
        return;
    const vector3 dir = (e - begin) * (1.0f / length);
    auto at = [&](float d) { return begin + dir * d; };
    auto lineColour = [&](float d) { return mix(tail, head, d / length); };
    // The fraction of the current cycle places the pulse's front: 0.5 hertz at time 3 is 1.5
    // cycles, so p is half the length.
    const float p = (config.pulseHertz * time - std::floor(config.pulseHertz * time)) * length;
    // q is the pulse's back and m the width of the blend on either side. With length 100, p = 50
    // and a pulse size of 0.2, q = 30, m = 5 and a = 25: plain line to 25, blend to 30, pulse to
    // 50, blend to 55, plain line to 100.
    const float q = p - config.pulseSize * length;
    const float m = (p - q) / 4.0f;
    const float a = std::max(q - m, 0.0f);
    // Near the start, q or q - m drops below 0 and the pieces behind the pulse fall away; the
    // clamps keep the rest from reaching back past begin.
    if (q - m > 0.0f)
        drawLine3D(begin, at(a), tail, lineColour(a));
    if (q > 0.0f)
        drawLine3D(at(a), at(std::max(q, 0.0f)), lineColour(a), pulse);
    drawLine3D(at(std::max(q, 0.0f)), at(std::min(p, length)), pulse, pulse);
    if (length > p)
        drawLine3D(at(p), at(std::min(p + m, length)), pulse, lineColour(std::min(p + m, length)));
    // Skipped once the front blend reaches the end, where the piece before it has been cut off at
    // length.
    if (length > p + m)
        drawLine3D(at(p + m), e, lineColour(p + m), head);
}
