#include "Sound/PatchHandle.h"

#include "Sim/SoundPatchID.h"

#include <vector>

void PatchHandle::load(std::string_view name) {
    release();  // PENDING(Sound): look the patch up, loading it on first use
}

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
        entry.tried = true;
        if (id != SoundPatchID::None)
            entry.patch.load(soundPatchName(id));
    }
    return entry.patch;
}
