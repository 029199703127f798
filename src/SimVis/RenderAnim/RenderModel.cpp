/*
 * Reads a model's markers from its model file, through handlers given to the parser, and its
 * animations and events from a script file. Animations store markers by number, looked up while
 * loadEvents runs, so the markers must have been read before it. Animations sit in a deque that
 * only grows and are overwritten in place, so pointers to them stay valid when the events are read
 * again.
 */
#include "SimVis/RenderAnim/RenderModel.h"

#include "Debug/Debug.h"
#include "FX/FXManager.h"
#include "Objects/Mesh/Mesh.h"
#include "Orvask/IFF.h"
#include "Scriptory/Scriptory.h"
#include "SimVis/FxLodManager.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MadData.h"
#include "Sound/PatchHandle.h"
#include "Util/Text.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A name that begins with '0' is never matched, even if a marker, joint or animation bears it.
bool canBeFound(std::string_view name) {
    return !name.starts_with('0');
}

bool readWideVector(IFFChunk& chunk, vector3& vector) {
    // The file holds doubles. Clamping keeps the cast within the range of a float, so 1e300
    // becomes the largest float; a vector that is still not finite is refused.
    for (int axis = 0; axis < 3; ++axis)
        vector[axis] = static_cast<float>(clampRef<double>(chunk.get<double>(), -kFloatMax, kFloatMax));
    return chunk.ok() && vector.isFinite();
}

/// False when there is no such table, or at the first entry that is no table; what came before stays read.
bool readTables(Scriptory& file, const char* key, const std::function<void()>& read) {
    const auto list = file.Enter(key);
    if (!list)
        return false;
    for (const Scriptory::Entry& entry : file.Entries()) {
        // Reads are relative to the table last entered, so read() sees the fields of this entry.
        // The table has to go out of scope before the next key is entered.
        const auto table = file.Enter(entry.key);
        if (!table)
            return false;
        read();
    }
    return true;
}

/// Has the effects and the sound of an event ready before it first happens.
void preloadEventResources(const AnimEvent& event) {
    for (const std::string_view effect : splitNames(event.getValue("fx"))) {
        FXManager::instance()->preloadType(effect);
        FxLodManager::instance()->preload(effect);
    }
    // The handle is released at once: it is made for the loading alone, and no event keeps it.
    if (const std::string_view sound = event.getValue("sound"); !sound.empty())
        PatchHandle("data:sound/sfx/etg/" + std::string(sound)).release();
}

}  // namespace

// Channels 0 to 2 are the position and 3 to 5 the angles, negated as in readMarkerHead. A marker
// whose only curve gives 2 on channel 0 lands at (2, 0, 0) without rotation, wherever it rests.
matrix4 RenderModelMarker::evaluate(float time) const {
    const auto value = [&](std::size_t channel) { return curves[channel] ? curves[channel]->evaluate(time) : 0.0f; };
    return matrix4::fromMatrix3(matrix3::fromEuler(-value(3), -value(4), -value(5)), {value(0), value(1), value(2)});
}

void RenderModel::addIFFParseHandlers(IFF& iff) {
    iff.addHandler("MRKR", ChunkKind::Form, [this](IFF& marker, IFFChunk&) {
        // Added before its chunks are parsed, because the head and curve readers write to the last
        // marker.
        m_markers.emplace_back();
        marker.addHandler("HEAD", [this](IFF&, IFFChunk& chunk) { return readMarkerHead(chunk); });
        marker.addHandler("KEYF", ChunkKind::Form, [this](IFF& keys, IFFChunk&) {
            keys.addHandler("ANIM", [this](IFF&, IFFChunk& chunk) { return readMarkerCurve(chunk); });
            return keys.parse();
        });
        return marker.parse();
    });
}

bool RenderModel::readMarkerHead(IFFChunk& chunk) {
    std::string parentName;
    std::uint64_t reserved = 0;
    vector3 position;
    vector3 angles;
    // The parent name and the reserved number go unused, but must be read to reach the position
    // behind them.
    if (!chunk.readAll(m_markers.back().name, parentName, reserved) || !readWideVector(chunk, position) ||
        !readWideVector(chunk, angles))
        return false;
    m_markers.back().restMatrix = matrix4::fromMatrix3(matrix3::fromEuler(-angles), position);
    return true;
}

bool RenderModel::readMarkerCurve(IFFChunk& chunk) {
    std::string name;
    AnimCurve curve;
    if (!chunk.readAll(name) || !readCurveKeys(chunk, curve))
        return false;
    curve.setChannelFromName(name);
    // TranslateX goes to slot 0 and later channels follow in order. Curves of earlier channels are
    // dropped, yet the chunk counts as read.
    if (curve.channel() >= AnimChannel::TranslateX)
        m_markers.back().curves[int(curve.channel()) - int(AnimChannel::TranslateX)] = std::move(curve);
    return true;
}

bool RenderModel::loadEvents(const std::string& path) {
    // Only the events are cleared. Instances may be playing the animations, so those stay, even
    // ones that the new file no longer has.
    m_events.clear();
    Scriptory file{{}, Scriptory::kDataBudget};
    std::vector<const RenderModelAnim*> read;
    const auto readAll = [&] {
        const auto effects = file.Enter("effects");
        // The addresses gathered in read tell readAnim which animations this file has already
        // supplied.
        return effects && readTables(file, "animations", [&] { read.push_back(&readAnim(file, read)); }) &&
               readTables(file, "events", [&] { readEvent(file); });
    };
    const bool whole = file.LoadFile(path) && readAll();
    if (!whole)
        dbTracef("Could not read all of %s", path.c_str());
    return whole;
}

RenderModelAnim& RenderModel::readAnim(const Scriptory& file, std::span<const RenderModelAnim* const> readBefore) {
    RenderModelAnim anim{.name = file.GetOr("name", ""),
                         .length = file.GetOr("length", 0.0f),
                         .loop = file.GetOr("loop", false),
                         .parentName = file.GetOr("parent", ""),
                         .minimum = file.GetOr("minimum", 0.0f),
                         .maximum = file.GetOr("maximum", 0.0f)};
    for (const std::string& name : file.GetOr("markers", std::vector<std::string>())) {
        // Names not found are left out. A joint's name gives a number beyond the model's own
        // markers.
        if (const int marker = findMarker(name); marker != kNoMarker)
            anim.markers.push_back(marker);
    }
    // Read again, an animation takes the place of the old one, which may be playing. Within one file the first of a
    // name is the one that is found.
    const auto old = std::ranges::find_if(m_anims, [&](const RenderModelAnim& other) {
        // If a file holds "fire" twice, the first load adds both. On the next load the first
        // replaces the first; the second passes over that one, as it was just read, and replaces
        // the second.
        return strEqualNoCase(other.name, anim.name) && std::ranges::find(readBefore, &other) == readBefore.end();
    });
    return (old != m_anims.end() ? *old : m_anims.emplace_back()) = std::move(anim);
}

void RenderModel::readEvent(const Scriptory& file) {
    AnimEvent event;
    for (const Scriptory::Entry& entry : file.Entries()) {
        // An entry needs two strings, a key and its value. Shorter ones are skipped, and strings
        // after the second are ignored.
        if (auto pair = file.GetOr(entry.key, std::vector<std::string>()); pair.size() >= 2)
            event.add(std::move(pair[0]), std::move(pair[1]));
    }
    // Must come before the event is moved away on the next line.
    preloadEventResources(event);
    m_events.addEvent(std::move(event));
}

const RenderModelAnim* RenderModel::findAnim(std::string_view name) const {
    const auto found = std::ranges::find_if(m_anims, [&](const auto& anim) { return strEqualNoCase(anim.name, name); });
    return found != m_anims.end() && canBeFound(name) ? &*found : nullptr;
}

int RenderModel::findMarker(std::string_view name) const {
    // With 3 markers and 5 joints, 0 to 2 are markers and 3 to 7 joints. Markers are searched
    // first, so they win over a joint of the same name.
    const int own = static_cast<int>(m_markers.size());
    const int count = own + static_cast<int>(m_joints.getNodes().size());
    // The test of count keeps the remainder from dividing by zero in a model without markers or
    // joints.
    if (count > 0 && strEqualNoCase(name, "random"))
        return std::rand() % count;
    for (int marker = 0; marker < count && canBeFound(name); ++marker) {
        if (strEqualNoCase(marker < own ? m_markers[marker].name : m_joints.getNodes()[marker - own]->getName(), name))
            return marker;
    }
    return kNoMarker;
}

float RenderModel::getRadius() const {
    return m_mesh ? m_mesh->getBoundingSphere().w : 1.0f;
}
