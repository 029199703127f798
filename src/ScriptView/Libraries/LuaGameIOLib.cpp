#include "ScriptView/Libraries/LuaGameIOLib.h"

#include "App/AppObj.h"
#include "Net/Recorder.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/GameHost.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Universe.h"

namespace {

void saveGame(std::string_view path, SaveMode mode) {
    if (GameHost::i() && isConfinedPath(path))
        static_cast<void>(SaveGameIO::instance()->saveGame(path, mode));  // it reports a failure itself
}

void loadGame(std::string_view path) {
    if (isConfinedPath(path))
        AppObj::i()->requestLoad(path);
}

void recordGame(bool enable) {
    if (!Universe::exists())
        Recorder::instance()->enableRecording(enable);
}

void saveRecordedGame() {
    if (Universe::exists() && Recorder::isRecording())
        Recorder::instance()->writeSnapshot(static_cast<std::uint32_t>(Universe::instance().getFrameCount()));
}

}  // namespace

LuaLibrary makeLuaGameIOLib() {
    LuaLibrary lib("luagameio");
    lib.bind("SaveGame", [](std::string_view path) { saveGame(path, SaveMode::Full); });
    lib.bind("SaveDetGame", [](std::string_view path) { saveGame(path, SaveMode::DeterministicOnly); });
    lib.bind("LoadGame", &loadGame);
    lib.bind("RecordGame", &recordGame);
    lib.bind("LoadRecordedGame", [](std::string_view name, bool sync) { AppObj::i()->requestPlayback(name, sync); });
    lib.bind("SaveRecordedGame", &saveRecordedGame);
    return lib;
}
