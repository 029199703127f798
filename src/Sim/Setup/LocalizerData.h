#pragma once

#include <string>
#include <vector>

/// The dictionaries of player-visible text that are loaded, so that they can be unloaded again.
class LocalizerData {
public:
    /// Loads the dictionaries that data:locale/localedat.lua lists, after unloading all that were loaded before. A list
    /// that does not load keeps the dictionaries of the list before: an archive mounted later (game rules) may hide the
    /// game's own list behind a broken one, and the game's texts must stay. The text files loaded on top of that list
    /// (those of the rules left) are unloaded all the same.
    static bool startup();
    static bool shutdown();
    /// Null while the application is not running.
    static LocalizerData* instance();

    bool loadTextFile(const std::string& path);
    void unloadAll();

private:
    void loadDictionary(const std::string& name);
    void unloadTextFiles();

    std::vector<std::string> m_loaded;  // the list's dictionaries first, then the text files loaded on top
    std::size_t m_listed = 0;
};

bool unloadDictionary(const std::string& path);
