#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// What a patch is played as: music and speech are streamed from their files, effects are held decoded in memory.
enum class SoundKind : std::uint32_t { Effect = 0, Music = 1, Speech = 2 };

/// One playable sound with its parameters, as the sound engine loaded it from its patch file.
///
/// A patch file is a Lua script in the sound folder that sets the table `patch`:
///
///     patch = { kind = "effect", samples = { "sfx/shot_a.ogg", "sfx/shot_b.ogg" }, volume = 0.8,
///               pitchVariation = 0.05, minDistance = 200, maxDistance = 8000, priority = 60, maxVoices = 6,
///               loop = 0, flags = 0, coneInside = 360, coneOutside = 360, coneOutsideVolume = 1, coneFacesBack = 0 }
///
/// Sample names are relative to the sound folder. Distances are in world units: full loudness up to minDistance,
/// silence from maxDistance. A higher priority wins a voice over a lower one of the same loudness.
///
/// A world sound that is given a heading may be louder on one side: heard from within the inside cone (its full
/// angle in degrees, about the heading) at full loudness, from beyond the outside cone at coneOutsideVolume, and
/// in between by degrees. With coneFacesBack the cones open behind the heading, as the exhaust of an engine does.
/// Cones of 360 degrees, the default, sound the same all round.
struct SoundPatch {
    std::string name;
    SoundKind kind = SoundKind::Effect;
    std::vector<std::string> samples;  // paths through the data alias; one is picked at random on every playing
    float volume = 1.0f;
    float pitchVariation = 0.0f;  // the pitch is 1 ± this, at most 0.5
    float minDistance = 200.0f;
    float maxDistance = 10000.0f;
    int priority = 50;  // 0 to 100
    int maxVoices = 8;  // how many of this patch may play at once
    bool loop = false;
    float coneInside = 360.0f;  // degrees
    float coneOutside = 360.0f;
    float coneOutsideVolume = 1.0f;
    bool coneFacesBack = false;
    std::uint32_t flags = 0;  // tested by the game's event sink; the engine gives it no meaning
};

/// A shared reference to a loaded sound patch. An empty handle is harmless: playing it does nothing.
///
/// Handles to the same patch share one loaded copy, which lives while any handle holds it.
/// Whether a patch loads differs between machines, so the simulation must never branch on a handle.
class PatchHandle {
public:
    PatchHandle() = default;
    explicit PatchHandle(std::string_view name) { load(name); }
    /// A patch that no file describes, such as a line of speech.
    explicit PatchHandle(std::shared_ptr<const SoundPatch> patch) : m_patch(std::move(patch)) {}

    /// Binds the handle to the patch of that name or path. It ends up empty when there is no such patch.
    void load(std::string_view name);
    void release() { m_patch.reset(); }

    bool isEmpty() const { return !m_patch; }
    explicit operator bool() const { return !isEmpty(); }
    std::uint32_t flags() const { return m_patch ? m_patch->flags : 0; }
    const SoundPatch* get() const { return m_patch.get(); }
    /// How many handles share this patch; 0 for an empty one.
    long useCount() const { return m_patch.use_count(); }

    bool operator==(const PatchHandle&) const = default;

private:
    std::shared_ptr<const SoundPatch> m_patch;
};

/// The file that a patch name or a sample name stands for, always under an alias; empty for a name that would
/// leave the sound folder or that names no file through an alias.
std::string soundFilePath(std::string_view name, std::string_view extension);

/// Lets the names of patches that did not load be tried again, as after the data has changed.
void forgetRefusedSoundPatches();

/// Every patch that some handle holds now.
std::vector<PatchHandle> loadedSoundPatches();

/// Parses a patch file's text; null, with a trace naming the file, when it is no patch.
std::shared_ptr<const SoundPatch> parseSoundPatch(std::string_view name, std::string_view text);

enum class SoundPatchID : std::uint32_t;

/// The patch that a definition names, loaded on first use; empty for none and for one that does not load.
const PatchHandle& soundPatch(SoundPatchID id);

/// Loads, as their first use would, the patches of every name that a definition has given so far.
void loadNamedSoundPatches();
