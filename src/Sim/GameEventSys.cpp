/*
 * Routes each event to the listeners registered for its kind. A listener goes into m_listeners,
 * which decides whether it counts as registered, and into the m_byKind list of every slot in its
 * interest, which sendEvent() walks. Removal and dispatch share m_dispatchDepth and
 * m_sweepPending, so that a list can change while it is being walked. raiseGameEvent() drops
 * events raised before startup() or after shutdown().
 */
#include "Sim/GameEventSys.h"

#include "Debug/Debug.h"
#include "Sim/Parallel/SideBySideTurn.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<GameEventSys> g_events;

}  // namespace

// ShipRemoved (9) passes. SpecialSpeech (31) and CloudEvent (34) lie in the simulation's range but
// depend on the local player, so they are excluded by name. A new kind numbered above
// SquadronSpotted (36) counts as local.
bool GameEventSys::Event::isDeterministic() const {
    return kind <= GameEventKind::SquadronSpotted && kind != GameEventKind::SpecialSpeech &&
           kind != GameEventKind::CloudEvent;
}

GameEventSys* GameEventSys::instance() {
    return g_events.get();
}

bool GameEventSys::startup() {
    g_events = std::make_unique<GameEventSys>();
    return true;
}

bool GameEventSys::shutdown() {
    g_events.reset();
    return true;
}

GameEventSys::Interest GameEventSys::Interest::all() {
    Interest interest;
    interest.m_kinds.set();
    return interest;
}

GameEventSys::Interest GameEventSys::Interest::of(std::initializer_list<GameEventKind> kinds) {
    Interest interest;
    for (const GameEventKind kind : kinds)
        interest.m_kinds.set(slotOf(kind));
    return interest;
}

GameEventSys::Interest GameEventSys::Interest::range(GameEventKind first, GameEventKind last) {
    Interest interest;
    for (std::size_t slot = slotOf(first), end = slotOf(last); slot <= end; ++slot)
        interest.m_kinds.set(slot);
    return interest;
}

GameEventSys::Interest GameEventSys::Interest::operator|(const Interest& other) const {
    Interest interest;
    interest.m_kinds = m_kinds | other.m_kinds;
    return interest;
}

bool GameEventSys::Interest::has(GameEventKind kind) const {
    return m_kinds.test(slotOf(kind));
}

std::size_t GameEventSys::slotOf(GameEventKind kind) {
    // Kinds outside the table share its last slot, so that they still reach listeners of every kind.
    const auto value = static_cast<std::int64_t>(kind);
    // 300 and -1 both land in slot 255, while StepTaken keeps its own, 220.
    return value < 0 || value >= std::int64_t(Interest::kKindCount) ? Interest::kKindCount - 1 : std::size_t(value);
}

void GameEventSys::addListener(Listener* listener, const Interest& interest) {
    m_listeners.push_back(listener);
    for (std::size_t slot = 0; slot < Interest::kKindCount; ++slot)
        if (interest.has(static_cast<GameEventKind>(slot)))
            m_byKind[slot].push_back(listener);
}

void GameEventSys::removeListener(Listener* listener) {
    const auto found = std::ranges::find(m_listeners, listener);
    if (found == m_listeners.end())
        return;
    m_listeners.erase(found);
    for (std::vector<Listener*>& listeners : m_byKind) {
        const auto entry = std::ranges::find(listeners, listener);
        if (entry == listeners.end())
            continue;
        // sendEvent() may be walking this list by index. Erasing would shift a later listener into
        // a place already passed and skip it, so the entry is only blanked until the sweep.
        if (m_dispatchDepth > 0) {
            *entry = nullptr;
            m_sweepPending = true;
        } else {
            listeners.erase(entry);
        }
    }
}

bool GameEventSys::hasListener(const Listener* listener) const {
    return std::ranges::find(m_listeners, listener) != m_listeners.end();
}

void GameEventSys::sendEvent(const Event& event) {
    const std::vector<Listener*>& listeners = m_byKind[slotOf(event.kind)];
    ++m_dispatchDepth;
    // The count is taken first, so listeners appended by onEvent() are left out, and indexing
    // survives the reallocation that an append can cause.
    for (std::size_t i = 0, count = listeners.size(); i < count; ++i)
        if (listeners[i])
            listeners[i]->onEvent(event);
    // onEvent() may send further events, so only the outermost dispatch sweeps; an inner one would
    // shift entries under the outer loop.
    if (--m_dispatchDepth == 0 && m_sweepPending) {
        m_sweepPending = false;
        for (std::vector<Listener*>& each : m_byKind)
            std::erase(each, nullptr);
    }
}

void raiseGameEvent(const GameEventSys::Event& event) {
    dbAssert(!SideBySideTurn::open());  // commands stepping beside others leave their events for their turns
    if (g_events)
        g_events->sendEvent(event);
}
