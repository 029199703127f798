#pragma once

#include "App/Profile/ProfileOptions.h"
#include "Orvask/MD5Digest.h"
#include "Rules/ProfileProgress.h"
#include "Scriptory/Scriptory.h"

#include <optional>
#include <string>
#include <vector>

/// The two colours of a fleet. Each has red in its lowest byte, then green, blue and alpha.
struct FleetColours {
    std::uint32_t team = 0;
    std::uint32_t stripe = 0;

    bool operator==(const FleetColours&) const = default;
};

/// How a slot of the game set-up screen was last filled.
struct ProfilePlayerSlot {
    bool open = false;
    int difficulty = 0;
    int race = 0;
    int team = 0;
    int position = 0;

    bool operator==(const ProfilePlayerSlot&) const = default;
};

/// One player's settings and progress: the values of data:defprofile/playercfg.lua with those of player:playercfg.lua
/// laid over them. Changes stay in memory until save().
class PlayerProfile final : public ProfileProgress {
public:
    /// Whether a value is read from the player's own data or from the default profile.
    enum class Source { Own, Default };

    explicit PlayerProfile(std::u16string name) : m_name(std::move(name)) {}

    void load();
    void save() override;
    /// Both take their part from the default profile, then save.
    void restoreDefaultOptions();
    /// The options of the default profile, which a first start uses before any profile exists.
    static ProfileOptions readDefaultOptions();
    void resetPlayerSetup();

    const std::u16string& getName() const { return m_name; }
    /// For those who keep further values in the profile.
    Scriptory& getScriptory() override { return m_data; }
    ProfileOptions& getOptions() { return m_options; }
    std::vector<std::u16string>& getIgnoreList() { return m_ignoreList; }
    std::vector<std::u16string>& getWhisperList() { return m_whisperList; }
    /// The format version of the data; -1 when it has none.
    int getVersion() const;

    // The player's appearance.
    /// A profile without a chat name is given its own name.
    std::optional<std::u16string> loadChatName();
    void setChatName(std::u16string_view name);
    std::optional<std::string> getEmblem();
    void setEmblem(std::string_view path);
    std::optional<FleetColours> getPlayerColours();
    void setPlayerColours(const FleetColours& colours);
    /// Swatches count from 0.
    std::optional<std::uint32_t> getColourSwatch(int index);
    void setColourSwatch(int index, std::uint32_t colour);
    int getTaskbar();
    void setTaskbar(int taskbar);
    /// Whether the player's games are recorded.
    bool getRecord();
    void setRecord(bool record);

    // The last game that was set up.
    std::optional<std::string> getGameSetting(std::string_view section, std::string_view key);
    void setGameSetting(std::string_view section, std::string_view key, std::string_view value);
    /// Fills in the values that it finds; true when it found all.
    bool getPlayerSlot(int index, ProfilePlayerSlot& slot);
    void setPlayerSlot(int index, const ProfilePlayerSlot& slot);
    std::optional<MD5Digest> getLastMPGameRules() const override { return getDigest("lastmpgamerules"); }
    std::optional<MD5Digest> getLastMPLevel() const { return getDigest("lastmplevel"); }
    std::optional<MD5Digest> getLastSPLevel() const { return getDigest("lastsplevel"); }
    void setLastMPGameRules(const MD5Digest& rules) { m_data.SetByteArray("lastmpgamerules", rules.bytes()); }
    void setLastMPLevel(const MD5Digest& level) { m_data.SetByteArray("lastmplevel", level.bytes()); }
    void setLastSPLevel(const MD5Digest& level) { m_data.SetByteArray("lastsplevel", level.bytes()); }

    // The appearance of the computer players.
    std::optional<FleetColours> getCPUColours(int index, Source source = Source::Own);
    void setCPUColours(int index, const FleetColours& colours);
    std::optional<std::string> getCPUEmblem(int index, Source source = Source::Own);
    void setCPUEmblem(int index, std::string_view path);
    /// False when the default profile has no colours for that player.
    bool resetCPUSettings(int index);

    // Progress.
    bool isCampaignStarted(std::string_view campaign);
    void setCampaignStarted(std::string_view campaign, bool started) override;
    int getMaxMission(std::string_view campaign);
    void setMaxMission(std::string_view campaign, int mission);
    bool isMissionComplete(std::string_view campaign, int mission);
    /// Also grants the achievement that goes with it.
    void setMissionComplete(std::string_view campaign, int mission, bool complete) override;
    bool isAnimaticUnlocked(std::string_view name) { return isListed("animatics", "unlocked", name); }
    void unlockAnimatic(std::string_view name) override { addToList("animatics", "unlocked", name); }
    bool shouldShowWarning(std::string_view name) { return !isListed("warnings", "dontshow", name); }
    void setDontShowWarning(std::string_view name) { addToList("warnings", "dontshow", name); }

private:
    void overlayOwnFile();
    void loadOptions();
    void loadPlayerLists();
    void savePlayerLists() const;
    void grantAchievement(std::string_view campaign, int mission);

    std::optional<MD5Digest> getDigest(const char* key) const;
    bool isListed(const char* table, const char* list, std::string_view name);
    void addToList(const char* table, const char* list, std::string_view name);

    std::u16string m_name;
    Scriptory m_data{{}, Scriptory::kDataBudget};
    ProfileOptions m_options;
    std::vector<std::u16string> m_ignoreList;
    std::vector<std::u16string> m_whisperList;
};
