#pragma once

#include "Sim/Save/Saveable.h"

#include <optional>
#include <string>
#include <string_view>

/// Writes the running game to a file, and starts a game from one. A save is the game settings, the session and then
/// every game module that has something to say, in one binary stream, compressed with gzip.
class SaveGameIO {
public:
    /// How the running game writes and restores all that follows the settings. Each returns what went wrong, or throws
    /// SaveError; `load` starts the game and leaves nothing running when it fails.
    struct SessionModules {
        std::optional<std::string> (*load)(SaveGameData& data) = nullptr;
        std::optional<std::string> (*save)(SaveGameData& data, SaveMode mode) = nullptr;
    };

    static SaveGameIO* instance();
    /// The session above the simulation gives its hooks, which stay until shutdown().
    static bool startup(SessionModules session);
    static bool shutdown();

    /// On failure an older file of that name is left whole. Test a path from a script with isConfinedPath() first.
    [[nodiscard]] bool saveGame(std::string_view path, SaveMode mode = SaveMode::Full);
    [[nodiscard]] bool loadGame(std::string_view path);
    /// Why the last save or load failed, naming the file. It has been reported as a warning.
    const std::string& getLastError() const { return m_lastError; }

    /// One whole pass, into a file's stream or the sync check's. Throws SaveError.
    static void saveTo(SaveGameData& data, SaveMode mode);

    bool isLoadingIntoUniverse() const { return m_loadingIntoUniverse; }

    // Hooks of the game modules "IDMap", which says what objects there are, and "SaveDatabase", which holds them.
    static bool saveObjectDatabase(SaveGameData& data, SaveMode mode);
    static bool loadObjectDatabase(SaveGameData& data);
    static bool saveObjectData(SaveGameData& data, SaveMode mode);
    static bool loadObjectData(SaveGameData& data);

private:
    bool refuse(std::string_view action, std::string_view path, std::string_view reason);

    bool m_loadingIntoUniverse = false;
    std::string m_lastError;
};

/// Whether a path from a script or a file stays behind one of the game's aliases.
bool isConfinedPath(std::string_view path);
