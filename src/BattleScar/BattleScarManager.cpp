/*
 * Owns the scar types and scar objects of a running game, and creates, finds, heals and draws
 * them. A request names a type, which is read from its Lua file on first use, and the type makes
 * the scar. Objects live in reusable slots, and handles pair a slot with a serial number so that
 * an outdated handle resolves to null. Callers mark the scars in their handle lists as visible
 * before each render pass, which draws the marked ones and clears the marks. The static entry
 * points work on the one instance, which exists between startup or load and shutdown.
 */
#include "BattleScar/BattleScarManager.h"

#include "BattleScar/Decal/VertexPool.h"
#include "BattleScar/Point/BattleScarPoint.h"
#include "BattleScar/ScarObject.h"
#include "BattleScar/ScarStats.h"
#include "BattleScar/ScarType.h"
#include "BattleScar/Trail/BattleScarTrail.h"
#include "Debug/Debug.h"
#include "Lumenor/RenderScope.h"
#include "Objects/Core/Core.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveGameData.h"
#include "SimVis/Camera/Camera.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

std::unique_ptr<BattleScarManager> s_instance;

/// The kinds that a definition's "type" may name.
using TypeMaker = std::unique_ptr<BattleScarManager::Type> (*)(std::string name);
struct TypeKind {
    std::string_view name;
    TypeMaker make;
};
// Gives every kind a maker with the same signature, so that the table below can hold plain
// function pointers.
template <class T>
std::unique_ptr<BattleScarManager::Type> makeType(std::string name) {
    return std::make_unique<T>(std::move(name));
}
constexpr TypeKind kTypeKinds[] = {
    {"POINT", makeType<BattleScarPoint::Type>},
    {"TRAIL", makeType<BattleScarTrail::Type>},
};

const rndTable& gl() {
    return *Core::getTable();
}

}  // namespace

// Two names count as the same key when neither is less than the other, as with "Burn" and "BURN".
// The cast to unsigned char is needed because std::tolower is undefined for negative char values
// other than EOF.
bool ScarNameLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The module

BattleScarManager::BattleScarManager()
    : m_vertexPool(std::make_unique<VertexPool>()), m_enabled(s_scarsAllowed && !CmdLine::Exist("noBattleScar")) {
    m_vertexPool->init(kVertexPoolBlocks);
}

// Objects still live are the ships' to give back, but the ships go after the manager: they find no manager then.
BattleScarManager::~BattleScarManager() {
    // Members are destroyed in reverse order of declaration, so the vertex pool would go before
    // the slots. Resetting the objects here ends them while the pool still exists.
    for (const ScarHandle& handle : m_handles)
        handle.slot->object.reset();
    m_handles.clear();
}

bool BattleScarManager::startup() {
    s_instance = std::make_unique<BattleScarManager>();
    // A cap that is already off stays off: the command line can only clear these flags, which
    // outlive the manager, and a new game does not turn them on again.
    setCaps(!CmdLine::Exist("battleScar_noHealthCap") && s_healthCap,
            !CmdLine::Exist("battleScar_noTriCap") && s_triangleCap);
    return true;
}

bool BattleScarManager::shutdown() {
    s_instance.reset();
    return true;
}

BattleScarManager* BattleScarManager::instance() {
    return s_instance.get();
}

void BattleScarManager::setCaps(bool healthCap, bool triangleCap) {
    s_healthCap = healthCap;
    s_triangleCap = triangleCap;
}

bool BattleScarManager::saveModule(SaveGameData& data, SaveMode mode) {
    // Without a manager there is nothing to write, and that counts as success.
    return !s_instance || s_instance->save(data, mode);
}

// Games saved before scars were kept hold no section: they load without scars.
bool BattleScarManager::loadModule(SaveGameData& data) {
    if (!startup())
        return false;
    const SaveStream& stream = data.stream();
    // Looks ahead through a view of the bytes without moving the stream, so load() still finds its
    // section from the start, and a save without one leaves the position untouched for whatever
    // reads next.
    std::span<const std::uint8_t> ahead = stream.bytes().subspan(stream.getPos());
    while (!ahead.empty() && SaveStream::isSeparator(static_cast<char>(ahead.front())))
        ahead = ahead.subspan(1);
    // The colon belongs to the comparison, so a longer tag that merely begins with the same
    // letters does not match.
    const std::string tag = std::string(s_fields.tag()) + ':';
    const bool hasSection = ahead.size() >= tag.size() && std::equal(tag.begin(), tag.end(), ahead.begin());
    return !hasSection || s_instance->load(data);
}

void BattleScarManager::registerScarType(std::string_view name) {
    if (s_instance && !name.empty())
        s_instance->findOrLoadType(name);
}

void BattleScarManager::setScarsShown(bool shown) {
    if (s_instance)
        s_instance->setShown(shown);
}

void BattleScarManager::reloadTextures() {
    if (s_instance)
        s_instance->reloadTypeTextures();
}

// Types

BattleScarManager::Type* BattleScarManager::findType(std::string_view name) const {
    // The comparator is transparent, so the lookup needs no temporary std::string.
    const auto found = m_types.find(name);
    return found == m_types.end() ? nullptr : found->second.get();
}

BattleScarManager::Type* BattleScarManager::findOrLoadType(std::string_view name) {
    if (Type* type = findType(name))
        return type;
    if (m_missingTypes.contains(name))
        return nullptr;
    std::unique_ptr<Type> type = loadType(name);
    if (!type) {
        dbTracef("Missing battle scar type (%.*s)", static_cast<int>(name.size()), name.data());
        m_missingTypes.emplace(name);
        return nullptr;
    }
    // The map holds each type by unique_ptr, so the returned pointer stays valid while further
    // types are added.
    return m_types.emplace(std::string(name), std::move(type)).first->second.get();
}

// A name comes from a weapon's file or a saved game, and becomes part of a path: only a plain name may.
std::unique_ptr<BattleScarManager::Type> BattleScarManager::loadType(std::string_view name) const {
    if (!FilePath::IsPlainFileName(name))
        return nullptr;
    const std::string path = m_folder + "/" + std::string(name) + ".lua";
    if (!FilePath::FileExists(path))
        return nullptr;
    Scriptory config{{}, Scriptory::kDataBudget};
    std::string kind;
    if (!config.LoadFile(path) || !config.GetString("type", kind))
        return nullptr;
    // Neither name being less than the other means equal without regard to case, so "trail"
    // selects TRAIL.
    const auto found = std::ranges::find_if(kTypeKinds, [&](const TypeKind& entry) {
        return !ScarNameLess{}(entry.name, kind) && !ScarNameLess{}(kind, entry.name);
    });
    if (found == std::end(kTypeKinds))
        return nullptr;
    std::unique_ptr<Type> type = found->make(std::string(name));
    // A type that fails to load is discarded here, and findOrLoadType() then records its name as
    // missing.
    return type->load(config) ? std::move(type) : nullptr;
}

void BattleScarManager::reloadTypeTextures() {
    // Forgetting the missing names lets a file that has been added since be found at the next
    // request.
    flushMissingTypes();
    for (const auto& [name, type] : m_types)
        type->reloadTextures();
}

// Requests

bool BattleScarManager::addScar(std::string_view typeName, const ScarHit& hit, float time,
                                const WeaponFireStatic* source, int triangleBudget, float maxHealth, float health,
                                ScarStats& stats, std::span<const ScarPart> parts, ScarResult& result) {
    Type* type = findOrLoadType(typeName);
    return type && type->addScar(hit, time, source, triangleBudget, maxHealth, health, stats, parts, result);
}

// Objects

ScarHandle BattleScarManager::createObject(Type& type) {
    ScarSlot* slot = nullptr;
    if (m_freeSlots.empty()) {
        slot = m_slots.emplace_back(std::make_unique<ScarSlot>()).get();
    } else {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    }
    // This is the place that the push_back below will fill, so no other object may be created in
    // between.
    slot->index = static_cast<std::uint32_t>(m_handles.size());
    // Serials count up and are not handed out again by slot reuse. If a slot had serial 7 and is
    // reused with 12, a handle that still holds 7 no longer matches.
    slot->serial = m_nextSerial++;
    const ScarHandle handle{slot, slot->serial};
    slot->object = type.constructObject(handle);
    m_handles.push_back(handle);
    return handle;
}

// Removes in constant time by moving the last handle into the gap. With five objects, destroying
// index 1 moves the handle at index 4 there, sets its slot's index to 1 and shortens the list to
// four. The order of m_handles therefore changes, and an index is good only until the next
// removal.
void BattleScarManager::destroyObject(const ScarHandle& handle) {
    if (!resolveHandle(handle))
        return;
    ScarSlot* slot = handle.slot;
    slot->object.reset();
    // Marks the slot as free. resolveHandle() also refuses negative serials, so a handle with
    // serial -1 does not match a free slot.
    slot->serial = -1;
    if (slot->index + 1 != m_handles.size()) {
        m_handles[slot->index] = m_handles.back();
        m_handles[slot->index].slot->index = slot->index;
    }
    m_handles.pop_back();
    m_freeSlots.push_back(slot);
}

// Reading the slot of an old handle is valid because slots are recycled but not deleted while the
// manager lives.
BattleScarManager::Object* BattleScarManager::resolveHandle(const ScarHandle& handle) const {
    return handle.slot && handle.serial >= 0 && handle.slot->serial == handle.serial ? handle.slot->object.get()
                                                                                     : nullptr;
}

std::optional<std::uint32_t> BattleScarManager::indexOf(const ScarHandle& handle) const {
    return resolveHandle(handle) ? std::optional(handle.slot->index) : std::nullopt;
}

// Handle lists

void BattleScarManager::setTransform(const ScarHandleList& list, const matrix4& transform) {
    for (const ScarHandle& handle : list) {
        if (Object* object = resolveHandle(handle))
            object->setTransform(transform);
    }
}

void BattleScarManager::markVisible(const ScarHandleList& list, float fade) {
    for (const ScarHandle& handle : list) {
        if (Object* object = resolveHandle(handle)) {
            // The mark lasts for one drawn pass, as render() clears it, so a scar must be marked
            // again to stay on screen.
            object->setVisibleThisFrame(true);
            object->setFade(fade);
        }
    }
}

// A scar that lost every piece is given back at once: nothing can draw or heal it any more.
void BattleScarManager::refreshList(ScarHandleList& list) {
    std::erase_if(list, [&](const ScarHandle& handle) {
        Object* object = resolveHandle(handle);
        if (object && object->refreshMeshes())
            return false;
        // Does nothing for a handle that was already dead, which is then simply dropped from the
        // list.
        destroyObject(handle);
        return true;
    });
}

void BattleScarManager::removeDeadHandles(ScarHandleList& list) const {
    std::erase_if(list, [&](const ScarHandle& handle) { return isHandleDead(handle); });
}

void BattleScarManager::clearEffects(const ScarHandleList& list) {
    for (const ScarHandle& handle : list) {
        if (Object* object = resolveHandle(handle))
            object->clearEffects();
    }
}

// Repairs

bool BattleScarManager::needsHeal(float damageTaken, const ScarStats& stats) const {
    if (!s_healthCap)
        return false;
    const float excess = stats.getWorth() - damageTaken;
    // With a worth of 120 and 100 damage taken the excess is 20, which calls for healing if the
    // least worth is 15 but not if it is 30. When no least worth is recorded the answer is true
    // even without an excess, and heal() then removes nothing.
    return !stats.hasMinWorth() || excess > stats.getMinWorth();
}

void BattleScarManager::heal(float damageTaken, float time, ScarStats& stats, std::span<ScarHandleList> nodeLists) {
    float excess = stats.getWorth() - damageTaken;
    for (ScarHandleList& list : nodeLists) {
        if (!(excess > 0.0f))
            break;
        // What one list removed is taken off before the next, so earlier lists are healed first.
        excess -= healList(excess, time, stats, list);
    }
}

// Removes scars from the front of the list while the excess covers them, and returns the worth
// removed. If the worths come out as 20, 25 and 10 and the excess is 50, the first two go and the
// remaining 5 ends the loop. It stops at the first old enough scar that is too big, even if a
// smaller one follows.
float BattleScarManager::healList(float excess, float time, ScarStats& stats, ScarHandleList& list) {
    stats.clearMinWorth();
    float removed = 0.0f;
    for (const ScarHandle& handle : list) {
        const Object* object = resolveHandle(handle);
        if (!object || time - object->getTime() < kLeastHealAge)
            continue;
        const float worth = stats.worthOf(object->getTriangleCount());
        if (excess < worth)
            break;
        excess -= worth;
        removed += worth;
        // The statistics need the object's share and triangle count, so they are updated before it
        // is destroyed.
        stats.removeObject(object->getDamageShare(), object->getTriangleCount());
        destroyObject(handle);
        stats.lowerMinWorth(worth);
    }
    // Dead handles are erased only after the loop, because erasing inside it would invalidate the
    // iteration.
    if (removed > 0.0f)
        removeDeadHandles(list);
    return removed;
}

// Drawing

void BattleScarManager::render(const Camera& camera) {
    if (!m_shown)
        return;
    const ScopedAttributes states(gl(), {RenderState::Texture0, RenderState::Blend, RenderState::PolygonOffset,
                                         RenderState::DepthTest, RenderState::Dither});
    // The clip plane is not among the scoped states above, so its old value is kept and put back
    // by hand at the end.
    const bool clipPlane = gl().getState(RenderState::ClipPlane0);
    if (m_clipPlaneOn)
        gl().setState(RenderState::ClipPlane0, true);
    const ScopedColour colour(gl(), gl().getColour());
    const ScopedBlendFactors blend(gl(), BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    gl().setPolygonOffset(-1.0f, 0.5f);
    {
        const ScopedMatrix matrix(gl());
        gl().loadIdentity();
        gl().loadMatrix(camera.getView());

        // The handles are in no order of type, so every type's batch is opened before the walk
        // over them and closed after it.
        for (const auto& [name, type] : m_types)
            type->beginRender();
        for (const ScarHandle& handle : m_handles) {
            // No null check is needed: destroyObject() takes a handle out of m_handles together
            // with its object.
            Object& object = *handle.slot->object;
            if (object.isVisibleThisFrame()) {
                object.addToRenderBatch();
                if (!object.getEffectsVisible())
                    object.setEffectsVisible(true);
                object.setVisibleThisFrame(false);
            } else if (object.getEffectsVisible()) {
                // A scar that nobody marked since the last pass has its effects hidden here, once,
                // when they were still showing.
                object.setEffectsVisible(false);
            }
        }
        for (const auto& [name, type] : m_types)
            type->endRender();
    }
    if (m_clipPlaneOn)
        gl().setState(RenderState::ClipPlane0, clipPlane);
}
