#include "MainUI/OrderFeedbackManager.h"

#include "Command/Command.h"
#include "Command/CommandSummary.h"
#include "Debug/Debug.h"
#include "Lumenor/RenderScope.h"
#include "Lumenor/rndTable.h"
#include "MainUI/PiePlate.h"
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
#include "Sob/Sob.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr const char* kConfigFile = "data:UI\\OrderFeedback.lua";
constexpr float kForever = 10000000.0f;
constexpr int kRingSegments = 16;
static_assert(OrderFeedbackManager::kKindCount == kCommandTypeCount, "the file has a table for each command kind");

std::unique_ptr<OrderFeedbackManager> s_instance;

void readKind(Scriptory& lua, OrderFeedbackConfig& config) {
    lua.Get("showFeedback", config.showFeedback);
    lua.Get("pulseSize", config.pulseSize);
    lua.Get("pulseHertz", config.pulseHertz);
    lua.Get("pulseColour", config.pulseColour);
    lua.Get("headColour", config.headColour);
    lua.Get("tailColour", config.tailColour);
}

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

void OrderFeedbackManager::readConfig(Scriptory& lua) {
    lua.Get("fadeTime", m_fadeTime);
    lua.Get("pingLifetime", m_pingLifetime);
    OrderFeedbackConfig base;
    if (const auto scope = lua.Enter("Default"))
        readKind(lua, base);
    m_configs.fill(base);
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (lua.GetType(kCommandTypeDataNames[kind]) != LuaType::Table)
            continue;
        const auto scope = lua.Enter(kCommandTypeDataNames[kind]);
        readKind(lua, m_configs[std::size_t(kind)]);
    }
}

const OrderFeedbackConfig& OrderFeedbackManager::getConfig(int commandType) const {
    return m_configs[std::size_t(std::clamp(commandType, 0, kKindCount - 1))];
}

void OrderFeedbackManager::setDelay(unsigned delay) {
    m_delay = std::min(delay, kMaxDelay);
}

float OrderFeedbackManager::effectiveDelay() const {
    if (m_delay == 0)
        return 1.0f;
    if (m_delay >= kMaxDelay)
        return kForever;
    return float(m_delay);
}

void OrderFeedbackManager::add(const Selection& ships) {
    add(ships, Task::getTotalTime());
}

void OrderFeedbackManager::add(const Selection& ships, float time) {
    auto entry = std::make_unique<Entry>();
    entry->squadrons.addSquadronsOfShips(ships);
    if (entry->squadrons.empty())
        return;
    entry->creationTime = time;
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
    return ((settings & TOSetting::FeedbackSelection) && selection->getSelected().intersects(squadron.getShips())) ||
           ((settings & TOSetting::FeedbackMouseOver) && selection->getMouseOver().intersects(squadron.getShips()));
}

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
    (void)camera;
    const rndTable* gl = Core::getTable();
    if (gl && m_enabled) {
        const ScopedState blend(*gl, RenderState::Blend, true);
        const ScopedState lighting(*gl, RenderState::Lighting, false);
        const BlendFactor source = gl->getBlendSource();
        const BlendFactor dest = gl->getBlendDest();
        gl->setBlendSource(BlendFactor::SrcAlpha);
        gl->setBlendDest(BlendFactor::InvSrcAlpha);
        std::set<std::int32_t> drawn;  // squadron ids
        for (const auto& entry : m_entries) {
            if (m_delay == 0)
                continue;
            const float age = time - entry->creationTime;
            const float grow = m_pingLifetime > 0.0f && age < m_pingLifetime ? age / m_pingLifetime : 1.0f;
            for (Squadron* squadron : entry->squadrons) {
                drawn.insert(squadron->getID());
                drawSummary(squadron->getLastCommandSummary(), isHeldOn(*squadron) ? 1.0f : alphaAt(age), grow, time);
            }
        }
        // The overlay's settings keep the lines of some squadrons on, with or without a recent order.
        if (const Player* local = Universe::instance().getLocalPlayer())
            for (Squadron* squadron : local->getOwnedSquadrons())
                if (squadron && !drawn.contains(squadron->getID()) && isHeldOn(*squadron))
                    drawSummary(squadron->getLastCommandSummary(), 1.0f, 1.0f, time);
        gl->setBlendSource(source);
        gl->setBlendDest(dest);
    }
    prune(time);
}

void OrderFeedbackManager::drawSummary(const CommandSummary& summary, float alpha, float grow, float time) const {
    const Squadron* squadron = summary.squadron;
    if (!squadron || alpha <= 0.0f)
        return;
    const OrderFeedbackConfig& config = getConfig(int(summary.type));
    const vector3 target = summary.target.getPosition();
    const vector3 start = getInterpolatedPosition(*squadron);
    if (!config.showFeedback || target == start)
        return;
    const Selection& ships = squadron->getShips();
    float base = 5.0f;
    for (const Sob* ship : ships)
        base = std::max(base, ship->getBoundingRadius());
    const matrix3 plane;
    const vector4 head = withAlpha(config.headColour, alpha);
    const vector4 tail = withAlpha(config.tailColour, alpha);
    const vector4 pulse = withAlpha(config.pulseColour, alpha);
    // The ring is sized as the disc's markers are, by the camera in use.
    const float r = base;
    if (grow > 0.99f)
        drawCircleInPlane(target, plane, r, kRingSegments, head);
    if ((target - start).lengthSq() <= r * r)
        return;
    const vector3 end = pointTowardHorizontal(start, target, r);
    vector3 e = end;
    float length = (e - start).length();
    if (grow < 0.99f) {
        e = start + (end - start) * grow;
        length *= grow;
    }
    if (length <= 0.0f)
        return;
    const vector3 dir = (e - start) * (1.0f / length);
    auto at = [&](float d) { return start + dir * d; };
    auto lineColour = [&](float d) { return mix(tail, head, d / length); };
    const float p = (config.pulseHertz * time - std::floor(config.pulseHertz * time)) * length;
    const float q = p - config.pulseSize * length;
    const float m = (p - q) / 4.0f;
    const float a = std::max(q - m, 0.0f);
    if (q - m > 0.0f)
        drawLine3D(start, at(a), tail, lineColour(a));
    if (q > 0.0f)
        drawLine3D(at(a), at(std::max(q, 0.0f)), lineColour(a), pulse);
    drawLine3D(at(std::max(q, 0.0f)), at(std::min(p, length)), pulse, pulse);
    if (length > p)
        drawLine3D(at(p), at(std::min(p + m, length)), pulse, lineColour(std::min(p + m, length)));
    if (length > p + m)
        drawLine3D(at(p + m), e, lineColour(p + m), head);
}
