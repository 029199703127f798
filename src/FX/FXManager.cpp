/*
 * Runs the pool of live effects: it hands out slots, keeps the links between parents and children,
 * and advances everything in short time steps. Callers hold only an FXHandle, which resolve()
 * turns into a Record for as long as that effect lives. update() cuts the frame time into pieces
 * for step(), which queues the effects that are due, runs them, and then destroys the dead ones
 * that have no children left. m_slots owns the records while m_live points into it, so a record
 * must not move in memory. instance() gives null before startUp() and after shutDown().
 */
#include "FX/FXManager.h"

#include "FX/FXDynamics.h"
#include "FX/FXType.h"

#include <utility>

namespace {

// Time beyond this is dropped, so a long stall costs about ten steps at most.
constexpr float kMaxUpdateTime = 1.0f;
constexpr float kMaxStep = 0.1f;
// Effects out of sight wait this long between updates, and one in so many of all effects gets its turn in a step.
constexpr float kUnseenPeriod = 1.0f;
constexpr std::size_t kUnseenShare = 8;
constexpr int kMaxAncestors = 32;

std::unique_ptr<FXManager> s_instance;

}  // namespace

void FXManager::Counter::set(std::size_t count) {
    current = count;
    peak = std::max(peak, count);
}

bool FXManager::startUp() {
    // Uses new because the constructor is private, out of reach of std::make_unique.
    s_instance.reset(new FXManager);
    return true;
}

bool FXManager::shutDown() {
    // reset() clears the pointer before it deletes the manager, so the effects are flushed first,
    // while instance() still finds it.
    if (s_instance)
        s_instance->flush();
    s_instance.reset();
    return true;
}

FXManager* FXManager::instance() {
    return s_instance.get();
}

FXManager::FXManager() {
    using namespace FXDynamics;
    // These are prototypes. createEffect() clones the dynamics that it is given, so the effect
    // owns its copy and the entry here stays in the map.
    m_dynamicsKinds[Forward] = std::make_unique<FXDynamicsNewton>(0.0f, 0.0f);
    for (const Kind kind : {GravityDie, GravityBounce, GravityStick})
        m_dynamicsKinds[kind] = std::make_unique<FXDynamicsNewton>(1.0f, 0.5f);
    m_dynamicsKinds[Wind] = std::make_unique<FXDynamicsNewton>(0.0f, 1.0f);
    m_dynamicsKinds[GravityIgnore] = std::make_unique<FXDynamicsNewton>(1.0f, 1.0f);
    for (const Kind kind : {Water, Land})
        m_dynamicsKinds[kind] = std::make_unique<FXDynamicsPlanar>();
    m_dynamicsKinds[Local] = std::make_unique<FXDynamicsLocal>();
    m_dynamicsKinds[Gravwell] = std::make_unique<FXDynamicsGravwell>();
}

FXManager::~FXManager() = default;

FXManager::Dynamics* FXManager::getDynamics(int kind) const {
    const auto found = m_dynamicsKinds.find(kind);
    return found == m_dynamicsKinds.end() ? nullptr : found->second.get();
}

const FXManager::Record* FXManager::resolve(FXHandle effect) const {
    if (!effect || effect.index >= m_slots.size())
        return nullptr;
    const Record& record = m_slots[effect.index];
    // Both tests are needed: a freed slot keeps its last handle but has no type, and a reused slot
    // has a type but another generation.
    return record.type && record.handle == effect ? &record : nullptr;
}

FXManager::Record* FXManager::resolve(FXHandle effect) {
    return const_cast<Record*>(std::as_const(*this).resolve(effect));
}

// Visits an effect before its descendants. The visitor must not start or destroy members of the
// family, since the loops run over the child lists themselves.
template <class Visit>
void FXManager::forFamily(FXHandle effect, const Visit& visit) {
    if (Record* record = resolve(effect)) {
        visit(*record);
        for (const FXHandle child : record->children)
            forFamily(child, visit);
    }
}

FXHandle FXManager::startEffect(std::string_view name) {
    return m_enabled ? createEffect(findType(name), {}, {}, false) : FXHandle();
}

FXHandle FXManager::startSensorsEffect(std::string_view name) {
    return m_enabled ? createEffect(findType(name), {}, {}, true) : FXHandle();
}

FXHandle FXManager::createChildEffect(std::string_view name, FXHandle parent, const ChildStart& start) {
    const Record* owner = resolve(parent);
    if (!owner)
        return {};
    // Definitions that name each other would breed without end.
    Type* type = findType(name);
    int ancestors = 0;
    // The walk begins with the parent itself, so without mayRepeat an effect cannot start one of
    // its own type either. The depth limit holds in both cases: a chain of 32 effects may gain a
    // child, a chain of 33 may not.
    for (const Record* ancestor = owner; ancestor; ancestor = resolve(ancestor->parent)) {
        if (++ancestors > kMaxAncestors || (ancestor->type == type && !start.mayRepeat))
            return {};
    }
    return createEffect(type, parent, start, owner->inSensorsView);
}

FXHandle FXManager::createEffect(Type* type, FXHandle parent, const ChildStart& start, bool inSensorsView) {
    if (!type || (type->getStyle() == FXStyle::Light && m_lightLevel < 0))
        return {};
    // Does its work for the first effect of a type, and again for the first one after the type's
    // resources were released.
    prepare(*type);

    // A deque that grows at its end leaves its elements in place, so the pointers in m_live stay
    // valid.
    if (m_freeSlots.empty()) {
        m_freeSlots.push_back(static_cast<std::uint32_t>(m_slots.size()));
        m_slots.emplace_back();
    }
    const std::uint32_t index = m_freeSlots.back();
    m_freeSlots.pop_back();
    Record& record = m_slots[index];
    // Generation 0 stands for no effect. A new slot goes from 0 to 1, a reused one from 1 to 2,
    // and a count that wraps to 0 is lifted to 1. This must be read before the record is cleared
    // below, which would lose the count.
    const FXHandle handle{index, std::max(record.handle.generation + 1, 1u)};

    record = {};
    record.handle = handle;
    record.type = type;
    record.dynamics = start.dynamics ? start.dynamics->clone() : nullptr;
    record.parent = parent;
    record.liveIndex = m_live.size();
    record.pendingTime = std::max(start.startTime, 0.0f);
    record.inSensorsView = inSensorsView;
    m_live.push_back(&record);
    m_stats.live.set(m_live.size());
    ++type->m_liveCount;
    if (m_stepping)
        m_updateQueue.push_back({handle, record.pendingTime});
    // An effect started on its own has a null parent, which resolves to nothing.
    if (Record* owner = resolve(parent))
        owner->children.push_back(handle);

    // Last, since the object may start children of its own.
    record.object = type->createObject(handle, parent);
    return handle;
}

void FXManager::stopEffect(FXHandle effect) {
    forFamily(effect, [](Record& record) {
        record.object->stop();
        record.updateRequested = true;
    });
}

void FXManager::destroyEffect(FXHandle effect) {
    Record* record = resolve(effect);
    if (!record)
        return;
    // The list is taken out first, because each child erases itself from its parent's list, which
    // would otherwise change under this loop.
    for (const FXHandle child : std::exchange(record->children, {}))
        destroyEffect(child);
    if (Record* owner = resolve(record->parent))
        std::erase(owner->children, effect);

    record->dynamics.reset();
    record->object.reset();
    --record->type->m_liveCount;
    // The handle stays behind in the slot, so that the next effect there gets a different
    // generation.
    record->type = nullptr;
    m_freeSlots.push_back(effect.index);

    // The last live record fills the gap: with 5 alive, removing index 1 moves the record at 4 to
    // 1 and corrects its liveIndex. The order of m_live changes, so nothing may be destroyed while
    // that list is being walked.
    m_live[record->liveIndex] = m_live.back();
    m_live.back()->liveIndex = record->liveIndex;
    m_live.pop_back();
    m_stats.live.set(m_live.size());
}

void FXManager::destroyAllEffects() {
    // One call can remove many records, descendants included, so the end of the list is looked up
    // afresh each time.
    while (!m_live.empty())
        destroyEffect(m_live.back()->handle);
}

void FXManager::setTransform(FXHandle effect, const matrix4& transform) {
    if (Record* record = resolve(effect))
        record->object->setTransform(transform);
}

void FXManager::setVelocity(FXHandle effect, const vector3& velocity) {
    if (Record* record = resolve(effect))
        record->object->setVelocity(velocity);
}

void FXManager::setScale(FXHandle effect, float scale) {
    if (Record* record = resolve(effect))
        record->object->setScale(scale);
}

void FXManager::setLength(FXHandle effect, float length) {
    if (Record* record = resolve(effect))
        record->object->setLength(length);
}

bool FXManager::setScalarValue(FXHandle effect, float value) {
    Record* record = resolve(effect);
    return record && record->object->setScalarValue(value);
}

bool FXManager::setChannelValue(FXHandle effect, float value) {
    Record* record = resolve(effect);
    return record && record->object->setChannelValue(value);
}

bool FXManager::setVectorValue(FXHandle effect, const vector3& value) {
    Record* record = resolve(effect);
    return record && record->object->setVectorValue(value);
}

void FXManager::setVisible(FXHandle effect, bool visible) {
    Record* record = resolve(effect);
    if (!record || record->visible == visible)
        return;
    record->object->setVisible(visible);
    record->visible = visible;
    for (const FXHandle child : record->children)
        setVisible(child, visible);
}

void FXManager::setSensorsVisible(FXHandle effect, bool visible) {
    forFamily(effect, [visible](Record& record) { record.inSensorsView = visible; });
}

void FXManager::requestUpdate(FXHandle effect) {
    forFamily(effect, [](Record& record) { record.updateRequested = true; });
}

void FXManager::reapplyDynamics(FXHandle effect) {
    forFamily(effect, [](Record& record) {
        // The result, on which runUpdate() would stop the object, is ignored here.
        if (record.dynamics)
            record.dynamics->update(*record.object, 0.0f);
    });
}

std::optional<matrix4> FXManager::getTransform(FXHandle effect) const {
    const Record* record = resolve(effect);
    return record ? std::optional(record->object->getTransform()) : std::nullopt;
}

std::optional<vector3> FXManager::getVectorValue(FXHandle effect) const {
    const Record* record = resolve(effect);
    std::optional<vector3> value = record ? record->object->getVectorValue() : std::nullopt;
    // There is a value only if the record was found, so record is not null here.
    if (value)
        *value *= record->object->getLength();
    return value;
}

std::optional<vector4> FXManager::getColour(FXHandle effect) const {
    const Record* record = resolve(effect);
    return record ? record->object->getColour() : std::nullopt;
}

float FXManager::getStrength(FXHandle effect) const {
    const Record* record = resolve(effect);
    return record ? record->object->getStrength() : 0.0f;
}

void FXManager::update(float dt) {
    // Written this way round so that NaN is turned away along with negative times.
    if (!(dt >= 0.0f))
        return;
    // A dt of 0.25 gives steps of 0.1, 0.1 and about 0.05. A dt of 0 still runs one step, which
    // serves the requested updates.
    for (dt = std::min(dt, kMaxUpdateTime); dt > kMaxStep; dt -= kMaxStep)
        step(kMaxStep);
    step(dt);
}

void FXManager::step(float dt) {
    // With 20 live effects this is 20 / 8 + 1 = 3 turns. The added 1 lets a small pool have a turn
    // too.
    std::size_t unseenTurns = m_live.size() / kUnseenShare + 1;
    // This pass only collects, since an update can start effects and so change m_live under the
    // loop.
    for (Record* record : m_live) {
        if (record->dead) {
            m_deadList.push_back(record->handle);
            continue;
        }
        record->pendingTime += dt;
        // Effects in sight and requested updates pass at once and use up no turn. The others save
        // up their time, and when a turn comes the whole sum goes into one update.
        if (!record->updateRequested && !(record->visible && record->inView)) {
            if (record->pendingTime < kUnseenPeriod || unseenTurns == 0)
                continue;
            --unseenTurns;
        }
        record->updateRequested = false;
        m_updateQueue.push_back({record->handle, std::exchange(record->pendingTime, 0.0f)});
    }
    m_stats.updated.set(m_updateQueue.size());
    // Counts those that died earlier and still wait for their children, not those that die in the
    // updates below.
    m_stats.dead.set(m_deadList.size());

    // The effects that these updates start join the end of the queue.
    m_stepping = true;
    // Goes by index and passes a copy, because the queue may grow during an update and move its
    // items.
    for (std::size_t i = 0; i < m_updateQueue.size(); ++i)
        runUpdate(Update(m_updateQueue[i]));
    m_stepping = false;
    m_updateQueue.clear();

    // A dead parent can stand before its last child in this list. It then still has that child
    // when its turn comes, and goes in the next step.
    for (const FXHandle effect : m_deadList) {
        if (const Record* record = resolve(effect); record && record->children.empty())
            destroyEffect(effect);
    }
    m_deadList.clear();
}

void FXManager::runUpdate(const Update& update) {
    Record* record = resolve(update.handle);
    if (!record)
        return;
    Object& object = *record->object;
    // The dynamics run before the object. When they return true the object is told to stop, yet it
    // still gets its update for this time.
    if (record->dynamics && record->dynamics->update(object, update.time))
        object.stop();
    record->dead = object.update(update.time);
    if (record->dead)
        m_deadList.push_back(update.handle);
    else
        record->radius = object.getOuterRadius();
}
