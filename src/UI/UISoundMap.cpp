/*
 * Reads named sound patches from a script file into one shared map and plays them by name. The map
 * is created and loaded by the first instance() call, so playElementSound works without an earlier
 * startup; after shutdown the next instance() loads the file again.
 */
#include "UI/UISoundMap.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "Sound/SoundHandles.h"
#include "Sound/SoundManager.h"

#include <memory>

namespace {

std::unique_ptr<UISoundMap> s_instance;

/// Sound names and patch names are read into buffers of this size, their terminator included.
constexpr std::size_t kNameLength = 255;

}  // namespace

void UISoundMap::startup() {
    if (s_instance) {
        return;
    }
    // The constructor is private, which std::make_unique could not reach.
    s_instance.reset(new UISoundMap());
    s_instance->load(kFile);
}

void UISoundMap::playElementSound(std::string_view name) {
    if (!name.empty())
        if (UISoundMap* sounds = instance())
            sounds->play(name);
}

UISoundMap* UISoundMap::instance() {
    if (!s_instance) {
        startup();
    }
    return s_instance.get();
}

void UISoundMap::shutdown() {
    s_instance.reset();
}

UISoundMap::UISoundMap() = default;
UISoundMap::~UISoundMap() = default;

void UISoundMap::load(std::string_view file) {
    Scriptory lua{"UISoundMap", Scriptory::kDataBudget};
    if (!lua.LoadFile(file)) {
        dbWarningf("Failed to load sound map %s", std::string(file).c_str());
        return;
    }
    for (const Scriptory::Entry& entry : lua.Entries()) {
        if (entry.type != LuaType::Table) {
            continue;
        }
        // The map key is cut to 254 characters while the table is entered by its full key, so
        // globals that agree in their first 254 characters share one entry.
        const std::string name = entry.key.substr(0, kNameLength - 1);
        const auto sound = lua.Enter(entry.key);
        std::string patch;
        if (lua.GetType("filename") == LuaType::String && lua.GetString("filename", patch, kNameLength - 1)) {
            m_sounds[name].load(patch);
        }
    }
    // Reached only when the file has loaded. Sounds from an earlier load stay in the map unless a
    // global of the same name replaces them.
    m_fileName = file;
}

void UISoundMap::play(std::string_view name) {
    const auto found = m_sounds.find(name);
    if (found == m_sounds.end()) {
        dbTracef("no patch with name %s has been loaded, check that the patch is in uisound.lua",
                 std::string(name).c_str());
        return;
    }
    SoundManager* sound = SoundManager::instance();
    if (!sound) {
        return;
    }
    const SoundChannel channel = sound->play2D(found->second);
    if (channel != kNoSoundChannel) {
        // The volume is applied per started channel, so setVolume affects only sounds played after
        // it.
        sound->setChannelVolume(channel, m_volume);
    }
}
