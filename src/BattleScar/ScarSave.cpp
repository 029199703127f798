// The scars in a saved game: the manager's section, which holds every object with its pieces and effects, and the
// lists of handles that ships keep, which name objects by their place in that section.
//
// A saved game is outside input. Counts are checked against the bytes left; a record that is cut or garbled refuses
// the file. A scar that cannot be rebuilt (a type that is gone, a texture or piece kind that its type does not have)
// is dropped with a trace, and keeps its place, so that the ships' lists still name the right scars.

#include "BattleScar/BattleScarManager.h"
#include "BattleScar/Decal/DecalObj.h"
#include "BattleScar/Decal/VertexPool.h"
#include "BattleScar/ScarGeometry.h"
#include "BattleScar/ScarObject.h"
#include "BattleScar/ScarType.h"
#include "Debug/Debug.h"
#include "FX/FXManager.h"
#include "Orvask/FilePath.h"
#include "Sim/Save/SaveGameData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view kHandleListTag = "hList";
constexpr std::string_view kObjectTag = "obj";
constexpr std::string_view kDecalTag = "decal";
constexpr std::int32_t kSectionVersion = 1000;
constexpr std::int32_t kObjectVersion = 1000;
constexpr std::int32_t kEntryVersion = 1001;

// The least bytes that a record can take, to check counts against.
constexpr std::size_t kLeastObjectBytes = 4 + 4 + 4 + 64 + 4 + 1 + 4 + 16 + 36 + 12 + 4;
constexpr std::size_t kLeastEntryBytes = 4 + 4 + 4 + 4 + 4 + 4;
constexpr std::size_t kSphereBytes = 16;
constexpr std::size_t kLeastEffectBytes = 1 + 4 + 64;

/// A piece as the file holds it, before anything is built of it.
struct EntryRecord {
    std::unique_ptr<DecalObj> piece;
    std::int32_t kind = ScarMeshEntry::None;
    std::vector<vector4> spheres;
    std::vector<ScarEffectEntry> effects;
};

/// An object as the file holds it.
struct ObjectRecord {
    float time = 0.0f;
    float damageShare = 0.0f;
    matrix4 transform;
    float fade = 1.0f;
    bool effectsVisible = true;
    std::int32_t triangleCount = 0;
    vector4 sphere;
    matrix3 frame;
    vector3 frameCentre;
    std::vector<EntryRecord> entries;
};

void writeFloats(SaveStream& stream, const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        stream.writeFloat(values[i]);
}

void readFloats(SaveStream& stream, float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        values[i] = stream.readFloat();
}

bool isFinite(const float* values, std::size_t count) {
    return std::all_of(values, values + count, [](float value) { return std::isfinite(value); });
}

bool hasGeometry(const ScarMeshEntry& entry) {
    return entry.piece && (entry.piece->getRefMesh() || entry.piece->getTriangleCount() > 0);
}

void saveEntry(SaveGameData& data, const ScarMeshEntry& entry) {
    SaveStream& stream = data.stream();
    stream.writeInt(kEntryVersion);
    entry.piece->save(data);
    stream.writeInt(entry.kind);
    stream.writeCount(entry.spheres.size());
    for (const vector4& sphere : entry.spheres)
        writeFloats(stream, sphere.data(), 4);
    stream.writeCount(entry.effects.size());
    for (const ScarEffectEntry& effect : entry.effects) {
        stream.writeCString(effect.name);
        stream.writeFloat(effect.scale);
        writeFloats(stream, effect.local.data(), 16);
    }
}

EntryRecord readEntry(SaveGameData& data) {
    SaveStream& stream = data.stream();
    EntryRecord entry;
    stream.readInt();  // the version: there has only been one
    entry.piece = BattleScarManager::instance()->getVertexPool().createDecal();
    entry.piece->load(data);
    entry.kind = stream.readInt();
    entry.spheres.resize(stream.readCount(kSphereBytes));
    for (vector4& sphere : entry.spheres)
        readFloats(stream, sphere.data(), 4);
    const std::size_t effects = stream.readCount(kLeastEffectBytes);
    for (std::size_t i = 0; i < effects; ++i) {
        ScarEffectEntry effect;
        effect.name = stream.readString();
        effect.scale = stream.readFloat();
        readFloats(stream, effect.local.data(), 16);
        // The name becomes the path of an effect's file: only a plain one may.
        if (FilePath::IsPlainFileName(effect.name) && std::isfinite(effect.scale) && isFinite(effect.local.data(), 16))
            entry.effects.push_back(std::move(effect));
    }
    return entry;
}

ObjectRecord readObject(SaveGameData& data) {
    SaveStream& stream = data.stream();
    ObjectRecord record;
    stream.readInt();  // the version
    record.time = stream.readFloat();
    record.damageShare = stream.readFloat();
    readFloats(stream, record.transform.data(), 16);
    record.fade = stream.readFloat();
    record.effectsVisible = stream.readByte() != 0;
    record.triangleCount = stream.readInt();
    readFloats(stream, record.sphere.data(), 4);
    float frame[9];
    readFloats(stream, frame, 9);
    record.frame = matrix3{{frame[0], frame[1], frame[2], frame[3], frame[4], frame[5], frame[6], frame[7], frame[8]}};
    readFloats(stream, record.frameCentre.data(), 3);
    const std::size_t entries = stream.readCount(kLeastEntryBytes);
    record.entries.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        data.checkField(data.seekTag(kDecalTag));
        record.entries.push_back(readEntry(data));
    }
    return record;
}

/// Whether the type can draw what the record holds.
bool fits(const ObjectRecord& record, const BattleScarManager::Type& type) {
    constexpr std::int32_t kKinds[] = {ScarMeshEntry::None, ScarMeshEntry::StartDot, ScarMeshEntry::Dot,
                                       ScarMeshEntry::Dash};
    const bool numbers = std::isfinite(record.time) && std::isfinite(record.damageShare) &&
                         record.damageShare >= 0.0f && std::isfinite(record.fade) && record.triangleCount >= 0;
    return numbers && std::ranges::all_of(record.entries, [&](const EntryRecord& entry) {
               const int texture = entry.piece->getTextureIndex();
               return texture >= 0 && texture < type.getTextureCount() && std::ranges::count(kKinds, entry.kind) > 0;
           });
}

}  // namespace

const SaveTable BattleScarManager::s_fields{
    "BattleScarManager", {saveCustom<&BattleScarManager::saveObjects, &BattleScarManager::loadObjects>("m_pimpl")}};

void BattleScarManager::Object::save(SaveGameData& data) const {
    SaveStream& stream = data.stream();
    stream.writeInt(kObjectVersion);
    stream.writeFloat(m_time);
    stream.writeFloat(m_damageShare);
    writeFloats(stream, m_transform.data(), 16);
    stream.writeFloat(m_fade);
    stream.writeByte(m_effectsVisible ? 1 : 0);
    stream.writeInt(m_triangleCount);
    writeFloats(stream, m_sphere.data(), 4);
    writeFloats(stream, m_frame.data(), 9);
    writeFloats(stream, m_frameCentre.data(), 3);
    // What is counted is what is written.
    stream.writeCount(std::ranges::count_if(m_meshes, [](const auto& entry) { return hasGeometry(*entry); }));
    for (const auto& entry : m_meshes) {
        if (hasGeometry(*entry)) {
            stream.writeTag(kDecalTag);
            saveEntry(data, *entry);
        }
    }
}

void BattleScarManager::saveObjects(SaveGameData& data) const {
    SaveStream& stream = data.stream();
    stream.writeInt(kSectionVersion);
    stream.writeCount(m_handles.size());
    for (const ScarHandle& handle : m_handles) {
        const Object& object = *handle.slot->object;
        stream.writeTag(kObjectTag);
        stream.writeCString(object.getType().getName());
        object.save(data);
    }
}

void BattleScarManager::loadObjects(SaveGameData& data) {
    SaveStream& stream = data.stream();
    stream.readInt();  // the version
    const std::size_t count = stream.readCount(kLeastObjectBytes);
    m_loadedHandles.clear();
    m_loadedHandles.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        data.checkField(data.seekTag(kObjectTag));
        const std::string typeName = stream.readString();
        ObjectRecord record = readObject(data);
        Type* type = findOrLoadType(typeName);  // a type that is gone is traced once, by its name
        if (!type) {
            m_loadedHandles.emplace_back();
            continue;
        }
        if (!fits(record, *type)) {
            dbTracef("Unable to restore scar object of type (%s)", typeName.c_str());
            m_loadedHandles.emplace_back();
            continue;
        }

        const ScarHandle handle = createObject(*type);
        Object& object = *resolveHandle(handle);
        object.m_time = record.time;
        object.m_damageShare = record.damageShare;
        object.m_transform = record.transform;
        object.m_fade = record.fade;
        object.m_effectsVisible = record.effectsVisible;
        object.m_triangleCount = record.triangleCount;
        object.m_sphere = record.sphere;
        object.m_frame = record.frame;
        object.m_frameCentre = record.frameCentre;
        for (EntryRecord& saved : record.entries) {
            ScarMeshEntry& entry = object.addMeshEntry();
            entry.piece = std::move(saved.piece);
            entry.kind = saved.kind;
            entry.spheres = std::move(saved.spheres);
            for (const ScarEffectEntry& effect : saved.effects)
                startEntryEffect(object, entry, effect.name, effect.scale, effect.local);
        }
        object.setEffectsVisible(record.effectsVisible);
        m_loadedHandles.push_back(handle);
    }
}

// Handle lists

std::optional<ScarHandle> BattleScarManager::loadedHandleAt(std::uint32_t index) const {
    const std::optional<ScarHandle>& handle = m_loadedHandles[index];
    return handle && resolveHandle(*handle) ? handle : std::nullopt;
}

// A handle whose scar is gone has nothing to save: it is left out with a trace, and the game is saved all the same.
void BattleScarManager::saveHandleList(SaveGameData& data, const ScarHandleList& list) {
    const BattleScarManager* manager = instance();
    std::vector<std::uint32_t> indices;
    indices.reserve(list.size());
    for (const ScarHandle& handle : list) {
        if (const std::optional<std::uint32_t> index = manager ? manager->indexOf(handle) : std::nullopt)
            indices.push_back(*index);
        else
            dbTracef("Invalid battle scar handle found during saving");
    }
    data.stream().writeTag(kHandleListTag);
    data.stream().writeCount(indices.size());
    for (const std::uint32_t index : indices)
        data.stream().writeU32(index);
}

void BattleScarManager::restoreHandleList(SaveGameData& data, ScarHandleList& list) {
    const BattleScarManager* manager = instance();
    data.checkField(data.seekTag(kHandleListTag));
    const std::size_t count = data.stream().readCount(sizeof(std::uint32_t));
    list.clear();
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = data.stream().readU32();
        data.checkField(manager && index < manager->m_loadedHandles.size());
        if (const std::optional<ScarHandle> handle = manager->loadedHandleAt(index))
            list.push_back(*handle);
    }
}
