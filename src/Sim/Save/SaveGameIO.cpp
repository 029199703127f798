/*
 * Runs a whole save or load pass for the game and reports how it went. A save builds its full
 * stream in memory before the file is touched; a load puts the saved settings in place and then
 * lets the session's hook read on from the same stream. Both depend on the hooks given to
 * startup(). Inside a pass failures travel as SaveError, which saveGame() and loadGame() turn into
 * false and a stored message.
 */
#include "Sim/Save/SaveGameIO.h"

#include "Orvask/FilePath.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Util/Text.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

constexpr std::uintmax_t kLeastFreeSpace = 10 * 1024 * 1024;

std::unique_ptr<SaveGameIO> g_saveGameIO;
SaveGameIO::SessionModules g_session;

void requireRoomFor(std::string path) {
    if (!FilePath::ConvertFromAlias(path, StreamMode::Write))
        throw SaveError("It is not a place that can be written to.");
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(path, error).parent_path();
    // space() needs a folder that exists, so this climbs to the nearest one: if only /a exists, a
    // save to /a/b/c/x asks about /a. A root has no relative path, which ends the climb.
    while (folder.has_relative_path() && !std::filesystem::exists(folder, error))
        folder = folder.parent_path();
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    // A failed space() gives the largest possible number as available, so the size alone would let
    // it pass.
    if (error || space.available < kLeastFreeSpace)
        throw SaveError("The disk is too full.");
}

void loadFrom(SaveGameData& data) {
    auto settings = std::make_unique<GameSettings>();
    // Read into an object of its own, so a failure here leaves the current settings in place.
    data.restoreObject(*settings);
    std::unique_ptr<GameSettings> replaced = GameSettings::restore(std::move(settings));
    try {
        if (!g_session.load)
            throw SaveError("No game can be started here.");
        if (const auto error = g_session.load(data))
            throw SaveError(*error);
    } catch (...) {
        GameSettings::reinstate(std::move(replaced));  // a refused file changes nothing
        throw;
    }
    raiseGameEvent(GameEvent_GameRestored{nullptr});
}

}  // namespace

SaveGameIO* SaveGameIO::instance() {
    return g_saveGameIO.get();
}

bool SaveGameIO::startup(SessionModules session) {
    g_session = session;
    g_saveGameIO = std::make_unique<SaveGameIO>();
    return true;
}

bool SaveGameIO::shutdown() {
    g_saveGameIO.reset();
    g_session = {};
    return true;
}

void SaveGameIO::saveTo(SaveGameData& data, SaveMode mode) {
    if (!GameSettings::exists())
        throw SaveError("No game is running.");
    data.beginSave(mode);
    // Must come first in the stream, as loadFrom() reads the settings before it calls the session.
    data.saveObject(*GameSettings::i());
    if (!g_session.save)
        throw SaveError("No game is running.");
    if (const auto error = g_session.save(data, mode))
        throw SaveError(*error);
    data.finishSave();
}

bool SaveGameIO::saveGame(std::string_view path, SaveMode mode) {
    try {
        requireRoomFor(std::string(path));
        SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
        saveTo(data, mode);
        return data.writeToFile(path) || refuse("save", path, "The file could not be written.");
    } catch (const SaveError& error) {
        return refuse("save", path, error.what());
    }
}

bool SaveGameIO::loadGame(std::string_view path) {
    m_loadingIntoUniverse = Universe::exists();
    bool loaded = true;
    try {
        // The pass is a temporary of this statement, so after a failure it is gone before the
        // handler runs.
        loadFrom(*SaveGameData::openFile(path));
    } catch (const SaveError& error) {
        loaded = refuse("load", path, error.what());
    }
    m_loadingIntoUniverse = false;
    return loaded;
}

bool SaveGameIO::refuse(std::string_view action, std::string_view path, std::string_view reason) {
    // Some reasons start with a line break, as those from SaveStream do, hence the trim.
    m_lastError = "Could not " + std::string(action) + " '" + std::string(path) + "': " + std::string(trim(reason));
    dbWarningf("%s", m_lastError.c_str());
    return false;
}

bool SaveGameIO::saveObjectDatabase(SaveGameData& data, SaveMode mode) {
    data.saveObjectDatabase(mode);
    return true;
}

bool SaveGameIO::loadObjectDatabase(SaveGameData& data) {
    data.loadObjectDatabase();
    return true;
}

bool SaveGameIO::saveObjectData(SaveGameData& data, SaveMode mode) {
    data.saveObjectData(mode);
    return true;
}

bool SaveGameIO::loadObjectData(SaveGameData& data) {
    data.loadObjectData();
    return true;
}

bool isConfinedPath(std::string_view path) {
    // Only a whole piece counts: "a:../b" has the piece ".." and is refused, while the dots in
    // "a:b..c" do not matter here.
    const std::vector<std::string> pieces = splitText(path, ":/\\");
    return FilePath::ContainsAlias(path) && std::ranges::find(pieces, "..") == pieces.end();
}
