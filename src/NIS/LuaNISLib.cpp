#include "NIS/LuaNISLib.h"

#include "Debug/Debug.h"
#include "NIS/NISManager.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Universe.h"

#include <cmath>
#include <string>

namespace {

using Handle = NISManager::Handle;

NISManager* manager() {
    return NISManager::instance();
}

void seek(float time) {
    if (NISManager* m = manager(); m && std::isfinite(time))
        m->seek(time);
}

void seekForward(float seconds) {
    if (NISManager* m = manager(); m && std::isfinite(seconds))
        m->seekBy(seconds);
}

void load(std::string name) {
    if (NISManager* m = manager())
        m->load(name);
}

Handle debugLoad(std::string name) {
    NISManager* m = manager();
    if (!m)
        return NISManager::kNoHandle;
    m->setDebugName(name);
    return m->handleOf(m->load(name));
}

/// A script that plays a cinematic it never loaded is told so; the manager itself answers such a name with 0 alone.
bool isLoaded(const NISManager& m, const char* function, const std::string& name) {
    if (m.find(name))
        return true;
    dbTracef("%s: the cinematic '%s' is not loaded: NISLoad(\"%s\") loads it first", function, name.c_str(),
             name.c_str());
    return false;
}

Handle play(std::string name) {
    NISManager* m = manager();
    return m && isLoaded(*m, "NISPlay", name) ? m->playByName(name, {}, matrix3::identity()) : NISManager::kNoHandle;
}

Handle playFromGroup(std::string name, std::string groupName) {
    NISManager* m = manager();
    const SOBGroup* group = m ? Universe::instance().getSOBGroupManager().find(groupName) : nullptr;
    if (!group) {
        dbTracef("NISPlayFromGroup: group '%s' not found.  Can't play NIS '%s'\n", groupName.c_str(), name.c_str());
        return NISManager::kNoHandle;
    }
    if (!isLoaded(*m, "NISPlayFromGroup", name))
        return NISManager::kNoHandle;
    return m->playByName(name, group->getAveragePosition(), group->getOrientation());
}

/// True whenever that cinematic is not the one playing: 0 and unknown handles too, so that a mission waiting for one
/// that never started goes on.
bool complete(Handle handle) {
    const NISManager* m = manager();
    return !m || !m->isPlaying(handle);
}

Handle playingHandle(std::string name) {
    const NISManager* m = manager();
    return m ? m->getPlayingHandle(name) : NISManager::kNoHandle;
}

void disableInterface(bool on) {
    if (NISManager* m = manager())
        m->setInterfaceDisabled(on);
}

void setSkippable(bool on) {
    if (NISManager* m = manager())
        m->setSkippable(on);
}

}  // namespace

LuaLibrary makeLuaNISLib() {
    // The handle of no cinematic is 0. It is not bound as the constant "NISHandle_Invalid": a constant is a global
    // that every mission's saved state, and so every game's checksum, would carry.
    LuaLibrary lib("luanis");
    lib.bind("NISSeek", &seek).does("Moves the playing cinematic to that time.");
    lib.bind("NISSeekForward", &seekForward).does("Moves the playing cinematic on by that many seconds.");
    lib.bind("NISLoad", &load).does("Loads the cinematic of that name without playing it.");
    lib.bind("NISDebug", &debugLoad)
        .does("Loads the cinematic of that name for the cinematics' debug display; returns its handle, or 0.");
    lib.bind("NISPlay", &play)
        .does("Plays the cinematic of that name that NISLoad has loaded; returns its handle, or 0 (also for one not "
              "loaded).");
    lib.bind("NISPlayFromGroup", &playFromGroup)
        .does("Plays the cinematic of that name that NISLoad has loaded, placed at the group's centre and facing; "
              "returns its handle, or 0.");
    lib.bind("NISComplete", &complete)
        .does("Whether the cinematic of that handle is not playing: it ended, or never started.");
    lib.bind("NISGetPlayingHandle", &playingHandle)
        .does("The handle of the cinematic of that name if it is playing, or 0.");
    lib.bind("NISDisableInterface", &disableInterface).does("Hides the interface while cinematics play, or keeps it.");
    lib.bind("NISSetSkippable", &setSkippable).does("Lets the player skip the cinematic, or stops them.");
    return lib;
}
