#pragma once

#include <functional>

#include "Scriptory/LuaLibrary.h"
#include "Sim/Save/Saveable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Scriptory;

/// One mission, as the campaign file describes it.
struct MissionData {
    std::string directory;
    std::string level;  ///< The file's name; empty for an interlude, of which only the preload function is run.
    std::u16string displayName;
    std::u16string description;
    std::u16string loadingScreenTitle;
    std::u16string loadingScreenDesc;
};

/// What a campaign asks of the application as it starts.
class CampaignStarter {
public:
    /// Whether the application will load that saved game; false, and nothing asked, when the file does not exist.
    virtual bool requestLoad(std::string_view path) = 0;
    /// The application is to start the game that the settings describe.
    virtual void requestStartGame() = 0;

protected:
    ~CampaignStarter() = default;
};

/// The campaign that is open, and the mission that it has reached.
///
/// A campaign file holds a table "Mission", numbered from 1, whose entries may have the functions preload, postload and
/// postlevel. A mission that has been decided stays on the screen until its postlevel calls postLevelComplete().
/// Progress is kept in the current profile, and the alias "campaign:" names the folder of its saves and carried fleets.
class Campaign final : public Saveable {
public:
    static bool create();
    static bool destroy();
    /// Null while the application is not running.
    static Campaign* instance();

    // The game module's hooks, in a campaign game. The load puts the saved campaign in the place of the open one,
    // which is kept until the whole load is over: if the load is refused further on, it is open again.
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);
    static void endLoad(bool loaded);

    /// The functions and numbers of a campaign file's state.
    static LuaLibrary makeScriptFunctions();

    /// What the campaign asks of the cinematics, which stand above the rules: the game's "NIS" module sets them for
    /// as long as it runs. Without them no cinematic loads, plays or is taken to be playing.
    struct Cinematics {
        bool (*load)(std::string_view name) = nullptr;  ///< false when the cinematic cannot be read
        bool (*play)(std::string_view name) = nullptr;  ///< at the world's origin
        bool (*isActive)() = nullptr;
    };
    static void setCinematics(const Cinematics& cinematics);
    /// Shows a campaign's movie and calls `atEnd` (which may be empty) once it is over. The menus install it; without
    /// one no movie shows and the end comes at once.
    using MoviePlayer = std::function<void(const std::string& movie, std::function<void()> atEnd)>;
    static void setMoviePlayer(MoviePlayer player);

    Campaign();
    ~Campaign() override;

    /// Fatal when its file cannot be loaded.
    void beginCampaign(std::string_view name);
    void endCampaign();
    /// Both save the progress. A level that no mission uses changes nothing.
    void setMission(int number);
    void setMissionByLevel(std::string_view levelName);
    /// A game saved once its mission was won, and loaded: the progress and the fleet carried over to the next mission
    /// are written again from it, as its win left them, whatever has been played since.
    void resumeAfterWin();
    /// Asks the application for the profile's most recent save, or else for the mission that it has reached.
    void start(CampaignStarter& application);

    /// Fills the game settings from the current mission, or from the next one that has a level. With no campaign open,
    /// as when a recording is played, the campaign and mission are those whose level the settings already name.
    bool setUpGame();
    /// Loads the types of the fleet that is carried over.
    void applyPersistentFleet();
    /// Brings that fleet in, around its ship of this type, and lets the mission react to its strength.
    void loadPersistentFleet(std::uint32_t carrierTypeId);
    void postLoadMission();
    /// True when no mission follows.
    bool missionComplete(bool success);
    /// Whether a win of the level being played has already moved the campaign on to a later mission.
    bool hasMovedPastLevelPlayed() const;
    /// Into the campaign's folder. False when nothing was saved.
    bool SaveGame(std::string_view fileName);

    /// In lower case; empty when none is open.
    const std::string& getName() const { return m_campaignName; }
    std::u16string getDisplayName() const;
    int getCurrentMission() const { return m_currentMission; }
    int getMissionCount() const { return m_missionCount; }
    const MissionData& getMissionData() const { return m_missionData; }
    /// Fatal for a number above the count.
    MissionData loadMissionData(int number) const;
    /// The current mission's folder, without a closing separator; empty when no campaign is open.
    std::string getLevelFolder() const;
    /// The script of the mission whose level the game settings name.
    std::string getRuleFile() const;

    /// The open campaign file's state; empty when none is open.
    Scriptory& getScriptory() { return *m_lua; }

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

private:
    static constexpr int kFirstMission = 1;

    void mountStateFolder() const;
    void unmountStateFolder() const;
    void openFromSettings();
    void loadCampaignFile();
    void reloadMissionData() { m_missionData = loadMissionData(m_dataMission = m_currentMission); }
    /// False for a number that names no mission.
    bool isScriptOfMission(std::string_view script, int number) const;
    template <class... Args>
    void callMissionFunction(const char* name, const Args&... arguments);
    void saveProgress() const;
    void applyTeamColours() const;

    LuaLibrary m_functions;
    std::unique_ptr<Scriptory> m_lua;  // never null
    std::int32_t m_currentMission = 0;
    std::int32_t m_missionCount = 0;
    MissionData m_missionData;
    std::int32_t m_dataMission = 0;  // whose data m_missionData holds: the mission played, until the next is set up
    std::string m_campaignName;
};
