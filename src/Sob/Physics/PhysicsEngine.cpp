#include "Sob/Physics/PhysicsEngine.h"

#include "Sim/Parallel/WorkerPool.h"
#include "Sim/Save/SaveTable.h"
#include "Sob/Physics/PhysicsObject.h"
#include "Sob/Physics/RigidBody.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>

namespace {

std::unique_ptr<PhysicsEngine> s_instance;

// The objects lie apart in memory, and a step is soon over, so they are fetched a few objects ahead, what their
// steps read outside themselves a little later, once the object itself has arrived, and what that points to later
// still. A plain step reads the first lines of a rigid body, the kind that nearly all objects have, wherever in its
// lines the allocator has put it.
constexpr std::size_t kCacheLine = 64;
constexpr std::size_t kObjectBytes = RigidBody::kStepBytes;
constexpr std::size_t kObjectsAhead = 8;
constexpr std::size_t kHintsAhead = 4;
constexpr std::size_t kThroughHintsAhead = 2;
// On several threads: the fewest in a piece of a loop, and the most in a stretch, so that many objects that cannot tell
// what they read do not make the sorting go over the rest of the list for each.
constexpr std::size_t kObjectsPerPiece = 256;
constexpr std::size_t kMostPerStretch = 4096;
// The fewest objects that must keep their order that one job of the pool steps, unless a group alone is larger.
constexpr std::uint32_t kLeastPerRun = 64;

// Every line that holds a part of the first `bytes` from `place`.
void fetchEarly(const void* place, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(place);
    for (std::uintptr_t line = start & ~(kCacheLine - 1); line < start + bytes; line += kCacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

void fetchHintEarly(const PhysicsObject& object) {
    if (const void* hint = object.getStepHint())
        fetchEarly(hint, object.getStepHintBytes());
}

}  // namespace

const SaveTable PhysicsObject::s_fields{
    "PhysicsObject", {saveField<&PhysicsObject::m_simulationEnabled>("m_simulationEnabled", Deterministic)}};

PhysicsObject::~PhysicsObject() {
    if (s_instance)
        s_instance->remove(*this);
}

const SaveTable PhysicsEngine::s_fields{
    "PhysicsEngine",
    {saveCustom<&PhysicsEngine::saveObjects, &PhysicsEngine::loadObjects>("m_deterministicObjects", Deterministic)}};

PhysicsEngine& PhysicsEngine::instance() {
    if (!s_instance)
        s_instance = std::make_unique<PhysicsEngine>();
    return *s_instance;
}

bool PhysicsEngine::exists() {
    return s_instance != nullptr;
}

bool PhysicsEngine::startModule() {
    instance();
    return true;
}

bool PhysicsEngine::stopModule() {
    s_instance.reset();
    return true;
}

bool PhysicsEngine::saveModule(SaveGameData& data, SaveMode mode) {
    return instance().save(data, mode);
}

bool PhysicsEngine::loadModule(SaveGameData& data) {
    return instance().load(data);
}

bool PhysicsEngine::contains(const PhysicsObject& object) const {
    return object.m_engineSlot < m_deterministicObjects.size() &&
           m_deterministicObjects[object.m_engineSlot] == &object;
}

void PhysicsEngine::add(PhysicsObject& object) {
    if (contains(object))
        return;
    object.m_engineSlot = static_cast<std::uint32_t>(m_deterministicObjects.size());
    m_deterministicObjects.push_back(&object);
}

void PhysicsEngine::remove(PhysicsObject& object) {
    if (!contains(object))
        return;
    PhysicsObject* last = m_deterministicObjects.back();
    last->m_engineSlot = object.m_engineSlot;
    m_deterministicObjects[object.m_engineSlot] = last;
    m_deterministicObjects.pop_back();
}

void PhysicsEngine::step(float dt) {
    // Fewer objects than the least count are sorted in about the time that the threads would save.
    if (!WorkerPool::shares(m_deterministicObjects.size(), WorkerPool::leastCounts().physicsObjects))
        return stepInOrder(dt);
    // The object that ends a stretch, most often one that cannot tell what its step reads, steps in its turn between
    // the stretches before and after it. Within a stretch, each group of objects that must keep their order steps on
    // one thread, beside the rest.
    for (std::size_t next = 0; next < m_deterministicObjects.size();) {
        const std::size_t end = sortStretch(next);
        const std::size_t runs = m_turnRuns.size();
        const std::size_t pieces = WorkerPool::piecesFor(end - next, kObjectsPerPiece);
        WorkerPool::forEach(runs + pieces, [&](std::size_t job) {
            if (job < runs) {
                const auto [first, last] = m_turnRuns[job];
                return stepInTurn(std::span(m_inTurn).subspan(first, last - first), dt);
            }
            const auto [begin, stop] = WorkerPool::pieceRange(end - next, job - runs, pieces);
            for (std::size_t i = next + begin; i < next + stop; ++i) {
                fetchAhead(i, next + stop, true);
                if (!isInTurn(i))
                    stepObject(i, dt);
            }
        });
        if (end < m_deterministicObjects.size())
            stepObject(end, dt);
        next = end + 1;
    }
}

void PhysicsEngine::fetchAhead(std::size_t i, std::size_t end, bool besideGroups) const {
    if (i + kObjectsAhead < m_deterministicObjects.size())
        fetchEarly(m_deterministicObjects[i + kObjectsAhead], kObjectBytes);
    if (i + kHintsAhead < m_deterministicObjects.size())
        fetchHintEarly(*m_deterministicObjects[i + kHintsAhead]);
    if (i + kThroughHintsAhead < end && !(besideGroups && isInTurn(i + kThroughHintsAhead)))
        m_deterministicObjects[i + kThroughHintsAhead]->fetchThroughHintEarly();
}

void PhysicsEngine::stepObject(std::size_t i, float dt) {
    if (PhysicsObject& object = *m_deterministicObjects[i]; object.isSimulationEnabled())
        object.update(dt);
}

// The list is read afresh for each object, as a step may end objects.
void PhysicsEngine::stepInOrder(float dt) {
    for (std::size_t i = 0; i < m_deterministicObjects.size(); ++i) {
        fetchAhead(i, m_deterministicObjects.size());
        stepObject(i, dt);
    }
}

void PhysicsEngine::stepInTurn(std::span<const std::uint32_t> places, float dt) {
    const std::size_t count = places.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k + kObjectsAhead < count)
            fetchEarly(m_deterministicObjects[places[k + kObjectsAhead]], kObjectBytes);
        if (k + kHintsAhead < count)
            fetchHintEarly(*m_deterministicObjects[places[k + kHintsAhead]]);
        if (k + kThroughHintsAhead < count)
            m_deterministicObjects[places[k + kThroughHintsAhead]]->fetchThroughHintEarly();
        stepObject(places[k], dt);
    }
}

// Within a stretch, an object that reads others and the objects that it reads step in the order of the list; any
// other reads nothing outside itself and is read by none, so it may step before them and on any thread. An update
// writes only its own object, so what the objects read stays as it was found until the stretch's objects step. Each
// piece of the list tells what its objects read; only what those before the first that cannot tell read counts.
std::size_t PhysicsEngine::sortStretch(std::size_t begin) {
    const std::size_t last = std::min(m_deterministicObjects.size(), begin + kMostPerStretch);
    m_pieceReads.resize(WorkerPool::piecesFor(last - begin, kObjectsPerPiece));
    WorkerPool::forRanges(last - begin, kObjectsPerPiece, [&](std::size_t piece, std::size_t first, std::size_t stop) {
        PieceReads& piecesReads = m_pieceReads[piece];
        piecesReads.reads.clear();
        piecesReads.readers.clear();
        piecesReads.untold = last;
        for (std::size_t i = begin + first; i < begin + stop; ++i) {
            fetchAhead(i, begin + stop);
            const PhysicsObject& object = *m_deterministicObjects[i];
            if (!object.isSimulationEnabled())
                continue;
            const std::size_t known = piecesReads.reads.size();
            if (!object.listReads(piecesReads.reads)) {
                piecesReads.reads.resize(known);
                piecesReads.untold = i;
                break;
            }
            for (std::size_t read = known; read < piecesReads.reads.size(); ++read)
                piecesReads.readers.push_back(static_cast<std::uint32_t>(i));
        }
    });

    std::size_t end = last;
    for (const PieceReads& piecesReads : m_pieceReads)
        end = std::min(end, piecesReads.untold);
    m_inTurnMarks.resize(m_deterministicObjects.size());
    ++m_stretch;
    for (const PieceReads& piecesReads : m_pieceReads)
        for (std::size_t k = 0; k < piecesReads.reads.size() && piecesReads.readers[k] < end; ++k) {
            m_inTurnMarks[piecesReads.readers[k]] = m_stretch;
            if (const PhysicsObject& read = *piecesReads.reads[k]; contains(read))
                m_inTurnMarks[read.m_engineSlot] = m_stretch;
        }
    m_inTurn.clear();
    for (std::size_t i = begin; i < end; ++i)
        if (isInTurn(i))
            m_inTurn.push_back(static_cast<std::uint32_t>(i));
    groupInTurn(begin, end);
    return end;
}

// A group's objects read only each other and what lies outside the stretch, so it may step on any thread, beside
// the rest, as long as its own objects keep their order. Reading an object may also fill what its owner remembers of
// it (a space object works out its orientation matrix on the first reading after it has turned), so the readers of
// one object outside the stretch, or outside the list, share a group as well. A group's root is its first member in
// the list.
void PhysicsEngine::groupInTurn(std::size_t begin, std::size_t end) {
    constexpr std::uint32_t kNoReader = UINT32_MAX;
    std::vector<std::uint32_t>& parent = m_turnParents;
    parent.resize(end - begin);
    m_groupNumbers.resize(end - begin);
    m_outsideReaders.resize(m_deterministicObjects.size());
    for (const std::uint32_t place : m_inTurn)
        parent[place - begin] = static_cast<std::uint32_t>(place - begin);
    const auto root = [&parent](std::uint32_t member) {
        while (parent[member] != member)
            member = parent[member] = parent[parent[member]];
        return member;
    };
    const auto join = [&](std::uint32_t a, std::uint32_t b) {
        a = root(a);
        b = root(b);
        parent[std::max(a, b)] = std::min(a, b);
    };
    std::uint32_t unlistedReader = kNoReader;
    for (const PieceReads& piecesReads : m_pieceReads)
        for (std::size_t k = 0; k < piecesReads.reads.size() && piecesReads.readers[k] < end; ++k) {
            const PhysicsObject& read = *piecesReads.reads[k];
            const auto reader = static_cast<std::uint32_t>(piecesReads.readers[k] - begin);
            std::uint32_t* first = &unlistedReader;
            if (contains(read) && read.m_engineSlot >= begin && read.m_engineSlot < end) {
                join(reader, static_cast<std::uint32_t>(read.m_engineSlot - begin));
                continue;
            }
            if (contains(read)) {
                OutsideReader& outside = m_outsideReaders[read.m_engineSlot];
                if (outside.stretch != m_stretch)
                    outside = {m_stretch, kNoReader};
                first = &outside.reader;
            }
            if (*first == kNoReader)
                *first = reader;
            else
                join(reader, *first);
        }

    // The groups are numbered as their roots come, each root before the rest of its group.
    m_groupSizes.clear();
    for (const std::uint32_t place : m_inTurn) {
        const std::uint32_t member = place - static_cast<std::uint32_t>(begin);
        const std::uint32_t first = root(member);
        if (first == member) {
            m_groupNumbers[first] = static_cast<std::uint32_t>(m_groupSizes.size());
            m_groupSizes.push_back(0);
        }
        ++m_groupSizes[m_groupNumbers[first]];
    }

    // The largest groups are handed out first, so that none is left to run alone at the end.
    m_groupOrder.resize(m_groupSizes.size());
    std::iota(m_groupOrder.begin(), m_groupOrder.end(), 0u);
    std::stable_sort(m_groupOrder.begin(), m_groupOrder.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return m_groupSizes[a] > m_groupSizes[b]; });
    m_groupStarts.resize(m_groupSizes.size());
    m_turnRuns.clear();
    std::uint32_t placed = 0;
    std::uint32_t runStart = 0;
    for (const std::uint32_t group : m_groupOrder) {
        m_groupStarts[group] = placed;
        placed += m_groupSizes[group];
        if (placed - runStart >= kLeastPerRun || placed == m_inTurn.size()) {
            m_turnRuns.emplace_back(runStart, placed);
            runStart = placed;
        }
    }
    m_grouped.resize(m_inTurn.size());
    for (const std::uint32_t place : m_inTurn)
        m_grouped[m_groupStarts[m_groupNumbers[root(place - static_cast<std::uint32_t>(begin))]]++] = place;
    m_inTurn.swap(m_grouped);
}

void PhysicsEngine::registerForSave() {
    for (PhysicsObject* object : m_deterministicObjects)
        object->moveToEndOfList();
}

void PhysicsEngine::saveObjects(SaveGameData& data) const {
    data.write(m_deterministicObjects);
}

void PhysicsEngine::loadObjects(SaveGameData& data) {
    for (PhysicsObject* object : data.read<std::vector<PhysicsObject*>>()) {
        data.checkField(object);
        add(*object);
    }
}
