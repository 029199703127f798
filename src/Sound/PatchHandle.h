#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// One playable sound with its parameters, as the sound engine loaded it.
struct SoundPatch {
    std::string name;
    std::uint32_t flags = 0;
};

/// A shared reference to a loaded sound patch. An empty handle is harmless: playing it does nothing.
///
/// Whether a patch loads differs between machines, so the simulation must never branch on a handle.
class PatchHandle {
public:
    PatchHandle() = default;
    explicit PatchHandle(std::string_view name) { load(name); }

    /// Binds the handle to the patch of that name or path. It ends up empty when there is no such patch.
    void load(std::string_view name);
    void release() { m_patch.reset(); }

    bool isEmpty() const { return !m_patch; }
    explicit operator bool() const { return !isEmpty(); }
    std::uint32_t flags() const { return m_patch ? m_patch->flags : 0; }

    bool operator==(const PatchHandle&) const = default;

private:
    std::shared_ptr<const SoundPatch> m_patch;
};

enum class SoundPatchID : std::uint32_t;

/// The patch that a definition names, loaded on first use; empty for none and for one that does not load.
const PatchHandle& soundPatch(SoundPatchID id);
