/*
 * Lets scripts save, load, record and play back games. Saves and snapshots are written during the
 * call, while loads and playbacks are only requested from AppObj. Paths for saving and loading
 * must pass isConfinedPath(), and a refused path does nothing. Whether a Universe exists decides
 * what recording may do: it is switched only without one, and a snapshot needs one.
 */
#include "ScriptView/Libraries/LuaGameIOLib.h"

#include "App/AppObj.h"
#include "Net/Recorder.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/GameHost.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Universe.h"

namespace {

void saveGame(std::string_view path, SaveMode mode) {
    // Both saving functions come through here and differ only in the mode.
    if (GameHost::i() && isConfinedPath(path))
        static_cast<void>(SaveGameIO::instance()->saveGame(path, mode));  // it reports a failure itself
}

void loadGame(std::string_view path) {
    if (isConfinedPath(path))
        AppObj::i()->requestLoad(path);
}

void recordGame(bool enable) {
    // Within a running game the call is ignored, so a recording cannot be switched on or off
    // halfway.
    if (!Universe::exists())
        Recorder::instance()->enableRecording(enable);
}

void saveRecordedGame() {
    // The snapshot is labelled with the current frame count, narrowed to 32 bits.
    if (Universe::exists() && Recorder::isRecording())
        Recorder::instance()->writeSnapshot(static_cast<std::uint32_t>(Universe::instance().getFrameCount()));
}

}  // namespace

LuaLibrary makeLuaGameIOLib() {
    LuaLibrary lib("luagameio");
    lib.bind("SaveGame", [](std::string_view path) { saveGame(path, SaveMode::Full); })
        .does("Saves the game to the file, which must lie within the game's folders; a failure writes a line to the "
              "log.");
    lib.bind("SaveDetGame", [](std::string_view path) { saveGame(path, SaveMode::DeterministicOnly); })
        .does(
            "Saves only what the simulation needs of the game to the file, which must lie within the game's folders.");
    lib.bind("LoadGame", &loadGame)
        .does("Loads the saved game from the file, which must lie within the game's folders, after this frame.");
    lib.bind("RecordGame", &recordGame).does("Records the next game, or not; only between games.");
    // Takes a recording's name, not a path, so isConfinedPath() is not asked here.
    lib.bind("LoadRecordedGame", [](std::string_view name, bool sync) { AppObj::i()->requestPlayback(name, sync); })
        .does("Plays the recording of that name, checking that it stays in step if asked.");
    lib.bind("SaveRecordedGame", &saveRecordedGame)
        .does("Writes a snapshot of the game into the recording being made.");
    return lib;
}
