#pragma once

#include "Platform/App.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KeyBindings;
class LuaLibrary;
class LobbyClient;
class Scriptory;
class StatMonitor;
class VersionInfo;
struct FrontEndReason;

struct BuildInfo {
    std::string buildName;
    std::string builtBy = "builduser";
    std::string dataPath;
};

/// A change of the application's state. It is asked for at any time and made between two frames, when nothing that it
/// deletes is in use.
enum class AppRequest {
    None = 0,
    FirstFrame = 1,
    StartGame = 2,
    PlayRecording = 3,
    LoadGame = 4,
    EndGame = 5,
    Restart = 6
};

/// The application: starts its modules (AppModules.cpp), runs frames, moves between the front end and a game, and stops
/// the modules again. There is one at a time. It reads and writes its files relative to the working folder.
class AppObj final : public AppInterface {
public:
    enum class Mode { None, FrontEnd, Game };

    /// With no render device named, the best one is used.
    explicit AppObj(const char* renderDevice = nullptr);
    ~AppObj() override;
    static AppObj* i();

    /// start(), step() until it answers false, stop().
    std::optional<std::string> run() override;

    /// After a failure nothing is running, and getStartupError() names the module and the cause.
    bool start();
    /// Takes the platform's events and runs one frame, and the restart if it asked for one. False once the application
    /// is closing, or a restart has failed.
    bool step();
    /// Ends the game, if one is running, and stops every module.
    void stop();
    const std::optional<std::string>& getStartupError() const;

    /// A later request replaces one that is still waiting.
    void requestState(AppRequest request);
    /// False, with nothing requested, when there is no such file.
    bool requestLoad(std::string_view path);
    /// Ends the running game, then plays a recording of "player:playback".
    void requestPlayback(std::string_view name, bool playbackSync);
    /// Ends the program after this frame; a failure gives a code other than 0.
    void quit(int exitCode = 0);
    Mode getMode() const;

    BuildInfo& getBuildInfo();
    const char* getRenderDevice() const;
    /// The script state of the front end, the interface and the console.
    Scriptory& getScriptory();
    /// The functions of its timed rules, bound into it beside its libraries.
    const LuaLibrary& getRuleFunctions() const;
    LobbyClient& getLobbyClient();
    StatMonitor& getRenderStatMonitor();
    FrontEndReason& getFrontEndReason();
    const VersionInfo& getVersionInfo() const;
    const std::string& getLanguage() const;
    void setLanguage(std::string_view language);

    /// The bindings in force, and those of the key file that they start from.
    KeyBindings& getKeyBinding();
    KeyBindings& getKeyBindingFile();
    /// Puts the key file's bindings in force.
    void applyKeyBindings();
    /// Fills the text's "%s" with the keys that are bound to the command; with nothing when it is unbound.
    static std::u16string formatWithKeyName(int commandId, std::u16string_view format);

    /// A frame drawn between two steps of loading a game. A person sees it, so a played run counts it as a frame of
    /// its own and plays what falls due in it: a screenshot then catches the loading screen. Only for a game started
    /// from the front end: one named on the command line loads before the played run's first event.
    void playLoadingFrame();

    // Hooks of the application's modules.
    static void startAppSystems();
    static void stopAppSystems();
    static void startApp();
    static void stopApp();
    static void startFrontEnd();
    static void stopFrontEnd();

    // Hooks of a game's modules.
    static bool registerGameLibraries();
    static bool deregisterGameLibraries();

    /// The checksum of the step just run, once for each step of a game, when "-checksums" asks for them. The game
    /// calls it after each step, as a faster game runs several in one frame; the frame's own call takes the level's
    /// first state.
    void noteChecksum();

private:
    struct Data;

    void runFrame();
    /// The options -playInput, -fixedFrame and -recordTo.
    void startPlayedInput();
    void playInputOfFrame();
    void takeRequestedScreenshots();
    void serve(AppRequest request);
    void serveFirstFrame();
    void serveStartGame();
    void serveLoadGame();
    void servePlayRecording();
    /// Starts the playback of a recording that begins with a saved game by loading that.
    void playRecordingFromItsSave();
    /// Leaves the front end, or ends the running game.
    void makeWayForGame();
    void endGame();
    void returnToFrontEnd();

    std::unique_ptr<Data> m_data;
};
