/*
 * Turns patch names into shared, parsed patches. A name becomes a path and the path a canonical
 * key, which is looked up among the loaded patches and then among the refused ones before the file
 * is read and its Lua table checked. The map of loaded patches holds weak references, so handles
 * alone keep a patch alive; soundPatch() stores such handles by id for the rest of the program.
 */
#include "Sound/PatchHandle.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"
#include "Sim/SoundPatchID.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr std::string_view kSoundFolder = "data:sound/";
constexpr std::string_view kPatchExtension = ".patch";
constexpr float kLargestPitchVariation = 0.5f;
constexpr int kLargestVoiceCount = 32;

struct KindName {
    std::string_view name;
    SoundKind kind;
};
// The kind in a patch file has to match one of these exactly, case included; without an entry here
// the whole patch is refused.
constexpr KindName KindNames[] = {
    {"effect", SoundKind::Effect},
    {"music", SoundKind::Music},
    {"speech", SoundKind::Speech},
};

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return out;
}

// Compares whole parts between slashes of either sort: "sfx/../a" is refused for its "..", while
// "a..b" passes. The colon test also refuses a second alias within the name.
bool leavesFolder(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\')
        return true;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find_first_of("/\\", start), relative.size());
        const std::string_view part = relative.substr(start, end - start);
        if (part == ".." || part.find(':') != std::string_view::npos)
            return true;
        start = end + 1;
    }
    return false;
}

// Loaded patches by canonical file, shared while any handle holds them; names that did not load are traced once.
std::map<std::string, std::weak_ptr<const SoundPatch>>& loadedPatches() {
    static std::map<std::string, std::weak_ptr<const SoundPatch>> patches;
    return patches;
}

// Uses the same keys as loadedPatches(): a canonical path, or the bare name when no path could be
// made of it.
std::set<std::string>& refusedPatches() {
    static std::set<std::string> refused;
    return refused;
}

}  // namespace

std::string soundFilePath(std::string_view name, std::string_view extension) {
    std::string path;
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        if (leavesFolder(name))
            return {};
        path = std::string(kSoundFolder) + std::string(name);
    } else {
        if (leavesFolder(name.substr(colon + 1)))
            return {};
        path = std::string(name);
    }
    if (!FilePath::ContainsAlias(path))
        return {};
    // Only the path is lowered for this test, so the extension must be passed in lower case.
    // "a.OGG" is left alone, while "sfx/dock" with ".patch" ends as "data:sound/sfx/dock.patch".
    if (!lowered(path).ends_with(extension))
        path += extension;
    return path;
}

std::shared_ptr<const SoundPatch> parseSoundPatch(std::string_view name, std::string_view text) {
    Scriptory lua{"SoundPatch", Scriptory::kDataBudget};
    if (!lua.RunBuffer(text, name))
        return nullptr;
    const auto table = lua.Enter("patch");
    if (!table) {
        dbWarningf("Sound patch %.*s sets no table 'patch'", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    auto patch = std::make_shared<SoundPatch>();
    patch->name = name;
    const std::string kind = lua.GetOr("kind", "effect");
    const auto found = std::find_if(std::begin(KindNames), std::end(KindNames),
                                    [&](const KindName& entry) { return entry.name == kind; });
    if (found == std::end(KindNames)) {
        dbWarningf("Sound patch %.*s has an unknown kind", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    patch->kind = found->kind;
    std::vector<std::string> samples;
    lua.Get("samples", samples);
    for (const std::string& sample : samples) {
        std::string path = soundFilePath(sample, ".ogg");
        if (path.empty()) {
            dbWarningf("Sound patch %.*s names a sample outside the sound folder", static_cast<int>(name.size()),
                       name.data());
            return nullptr;
        }
        patch->samples.push_back(std::move(path));
    }
    if (patch->samples.empty()) {
        dbWarningf("Sound patch %.*s names no sample", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    patch->volume = std::clamp(lua.GetOr("volume", 1.0f), 0.0f, 1.0f);
    patch->pitchVariation = std::clamp(lua.GetOr("pitchVariation", 0.0f), 0.0f, kLargestPitchVariation);
    patch->minDistance = std::max(lua.GetOr("minDistance", patch->minDistance), 1.0f);
    // Needs minDistance settled first, as its lower bound: 500 with a maxDistance of 300 gives 500
    // for both.
    patch->maxDistance = std::max(lua.GetOr("maxDistance", patch->maxDistance), patch->minDistance);
    patch->priority = std::clamp(lua.GetOr("priority", patch->priority), 0, 100);
    patch->maxVoices = std::clamp(lua.GetOr("maxVoices", patch->maxVoices), 1, kLargestVoiceCount);
    // Lua counts the number 0 as true, so the comparison is what makes loop = 0 mean no loop,
    // whatever the truth test says.
    patch->loop = lua.IsTrue("loop") && lua.GetOr("loop", 0) != 0;
    patch->coneInside = std::clamp(lua.GetOr("coneInside", patch->coneInside), 0.0f, 360.0f);
    // coneInside has to be clamped before this, since std::clamp needs a lower bound of at most
    // 360. Inside 90 with outside 60 gives 90.
    patch->coneOutside = std::clamp(lua.GetOr("coneOutside", patch->coneOutside), patch->coneInside, 360.0f);
    patch->coneOutsideVolume = std::clamp(lua.GetOr("coneOutsideVolume", patch->coneOutsideVolume), 0.0f, 1.0f);
    patch->coneFacesBack = lua.IsTrue("coneFacesBack") && lua.GetOr("coneFacesBack", 0) != 0;
    // A double holds every 32-bit value exactly. The clamp comes before the cast because
    // converting a number out of range is undefined.
    patch->flags = static_cast<std::uint32_t>(std::clamp(lua.GetOr("flags", 0.0), 0.0, 4294967295.0));
    return patch;
}

void forgetRefusedSoundPatches() {
    refusedPatches().clear();
}

std::vector<PatchHandle> loadedSoundPatches() {
    std::vector<PatchHandle> patches;
    // Entries whose patch has died stay in the map and are skipped here; the returned handles keep
    // the others alive while the caller holds them.
    for (const auto& [key, patch] : loadedPatches())
        if (std::shared_ptr<const SoundPatch> held = patch.lock())
            patches.emplace_back(std::move(held));
    return patches;
}

void PatchHandle::load(std::string_view name) {
    // Emptied first, so that every failure below leaves an empty handle. The patch dies here if
    // this was its last holder, so the name must not point into it, and loading the same name then
    // reads the file again.
    release();
    if (name.empty())
        return;
    const std::string path = soundFilePath(name, kPatchExtension);
    const std::string key = path.empty() ? std::string(name) : FilePath::Canonical(path);
    auto& loaded = loadedPatches();
    if (const auto found = loaded.find(key); found != loaded.end()) {
        if ((m_patch = found->second.lock()))
            return;
    }
    if (refusedPatches().contains(key))
        return;
    const std::optional<std::string> text = path.empty() ? std::nullopt : FilePath::ReadTextFile(path);
    if (text)
        m_patch = parseSoundPatch(path, *text);
    if (!m_patch) {
        if (!text)
            dbTracef("No sound patch %.*s", static_cast<int>(name.size()), name.data());
        // Later loads of this key then neither read the file nor trace again, until
        // forgetRefusedSoundPatches().
        refusedPatches().insert(key);
        return;
    }
    loaded[key] = m_patch;
}

// The reference points into a vector that grows to the highest id asked for, so it holds only
// until a call with a larger id; copy the handle to keep it longer.
const PatchHandle& soundPatch(SoundPatchID id) {
    struct Loaded {
        PatchHandle patch;
        bool tried = false;
    };
    static std::vector<Loaded> loaded;
    const auto index = static_cast<std::size_t>(id);
    if (index >= loaded.size())
        loaded.resize(index + 1);
    Loaded& entry = loaded[index];
    if (!entry.tried) {
        // Set whatever load() gives: an id that failed keeps returning its empty handle without
        // another attempt.
        entry.tried = true;
        if (id != SoundPatchID::None)
            entry.patch.load(soundPatchName(id));
    }
    return entry.patch;
}

// Ids already tried cost only a lookup, so a repeated call loads just the names added since.
void loadNamedSoundPatches() {
    // Ids are handed out one after another, and only an unknown id has no name.
    for (std::uint32_t index = 1; !soundPatchName(static_cast<SoundPatchID>(index)).empty(); ++index)
        soundPatch(static_cast<SoundPatchID>(index));
}
