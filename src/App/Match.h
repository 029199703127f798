#pragma once

#include "App/HeadlessApp.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

/// Who plays a Match, and how.
struct MatchSetup {
    int players = 0;  ///< 0 for as many as the level has room for.
    int humans = 0;   ///< This many of the first slots are left alone; computer players take the others.
    int seed = 1;     ///< Stands in for the clock wherever something is seeded from it.
    int cpuLevel = 2;
    int syncLevel = 1;
    int threads = 1;  ///< That the step's heavy loops share; checksums do not depend on it.
    bool record = false;
    std::string script;                                            ///< A mission script in place of the rules' own.
    std::vector<std::pair<std::string, std::string>> gameOptions;  ///< Option and choice, as the rules name them.
    std::vector<std::string> commandLine;
    const char* renderDevice = nullptr;  ///< Null for the one that draws nothing.
};

/// A skirmish in a HeadlessApp, taken one step at a time and as fast as the machine allows. Whatever the application
/// refuses is thrown as a Match::Error.
class Match {
public:
    using Error = std::runtime_error;
    static constexpr int kNoWinner = -1;

    /// Starts the application, but no game yet.
    Match(const std::filesystem::path& userFolder, MatchSetup setup);

    // Each of these ends the game that is running. Files are given by absolute paths or by aliases.
    void start(const std::string& levelName);
    /// Fills the settings for a skirmish of that level, as start() would, without starting it.
    void prepare(const std::string& levelName);
    /// Starts the game that the settings describe as they stand, such as one that a staging area settled.
    void startSettled();
    void load(const std::string& saveFile);
    /// A recording is checked at the sync level it was made with, unless another is given.
    void replay(const std::string& recordingFile, std::optional<int> syncLevel = std::nullopt);

    /// Runs the application for one tick of the game. False, with nothing done, once the game is over.
    bool step();
    /// Decided, given up, or played back to its end.
    bool isOver() const;
    void save(const std::string& file);
    /// Draws the game as it stands into a JPEG file.
    void saveScreenshot(const std::string& file);
    /// Returns to the front end. A game that was recorded can then be kept with saveRecording().
    void end();
    void saveRecording(const std::string& file);

    int getFrame() const;
    /// The first player still alive in a game that has been decided.
    int getWinner() const;
    int countShips() const;
    /// What peers would compare after this frame. It is worked out when first asked for, as a step that nobody asks
    /// about need not pay for it.
    std::uint32_t getSyncValue() const;

    AppObj& app() { return m_headless.app(); }
    HeadlessApp& headless() { return m_headless; }

private:
    void fillSettings(const std::string& levelName);
    /// Has the application serve the request that is waiting, without a step of the game that it replaces.
    bool enterGame();
    /// Works out the value of the frame that has run, before anything could change the state it describes.
    void settleSyncValue() const;

    MatchSetup m_setup;
    HeadlessApp m_headless;
    mutable std::uint32_t m_syncValue = 0;
    mutable bool m_syncValueStale = false;  // a frame has run since m_syncValue was worked out
};
