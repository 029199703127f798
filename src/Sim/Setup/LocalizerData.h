#pragma once

#include <string>
#include <vector>

/// The dictionaries of player-visible text that are loaded, so that they can be unloaded again.
class LocalizerData {
public:
    /// Loads the dictionaries that data:locale/localedat.lua lists, after unloading all that were loaded before. A list
    /// that does not load changes nothing: an archive mounted later (game rules) may hide the game's own list behind a
    /// broken one, and the texts already loaded must stay.
    static bool startup();
    static bool shutdown();
    /// Null while the application is not running.
    static LocalizerData* instance();

    bool loadTextFile(const std::string& path);
    void unloadAll();

private:
    void loadDictionary(const std::string& name);

    std::vector<std::string> m_loaded;
};

bool unloadDictionary(const std::string& path);
