// The detail level of every in-game overlay, and the tactical icons that stand for ships seen from afar.
//
// The player steps through a few "stages", each a word of setting bits read from "data:UI\TacticalOverlaySettings.lua";
// every overlay reads the word of the stage in force while it draws. Icons are loaded from their own files on first
// use, kept for the life of the program, and known to ship types by a number (0 for none).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TacticalIcon;

namespace TOSetting {
inline constexpr std::uint32_t SphereModifiers = 0x1;
inline constexpr std::uint32_t SelectionIcons = 0x2;
inline constexpr std::uint32_t DistantTOs = 0x4;
inline constexpr std::uint32_t Friendly = 0x8;
inline constexpr std::uint32_t Enemy = 0x10;
inline constexpr std::uint32_t Resources = 0x20;
inline constexpr std::uint32_t NoATIAtAll = 0x40;
inline constexpr std::uint32_t FeedbackMouseOver = 0x80;
inline constexpr std::uint32_t FeedbackSelection = 0x100;
inline constexpr std::uint32_t FeedbackAlwaysOn = 0x200;
inline constexpr std::uint32_t RallyPointsSelected = 0x400;
inline constexpr std::uint32_t RallyPointsAll = 0x800;
/// The bits that every object overlay passes on, shifted to the top of its flag word.
inline constexpr std::uint32_t kStageBits = SphereModifiers | SelectionIcons | DistantTOs;
inline constexpr int kStageBitsShift = 28;
}  // namespace TOSetting

class TacticalOverlay {
public:
    /// The application's module: reads the settings, and forgets them with the icons.
    static bool startup();
    static bool shutdown();
    /// Made on first use, reading the settings.
    static TacticalOverlay& instance();

    /// Reads "data:UI\TacticalOverlaySettings.lua"; a missing file gives no stage and the word 0.
    explicit TacticalOverlay(std::string_view settingsPath = kSettingsPath);
    ~TacticalOverlay();

    /// An index past the last stage selects the first.
    void setStage(std::size_t index);
    /// Wraps to the first after the last.
    void advanceStage();
    std::size_t getStageCount() const { return m_stages.size(); }
    std::size_t getCurrentStage() const { return m_currentStage; }

    std::uint32_t currentSettings = 0;

    /// Loads "data:UI\TacticalIcons\<name>.ti" on first use, registering the icon under its own "name"; case is
    /// ignored. Null when no icon of that name exists afterwards.
    TacticalIcon* getIcon(std::string_view name);
    /// 1 and up for a loaded icon, 0 for none.
    int indexOf(std::string_view name);
    TacticalIcon* getIconByIndex(int index) const;

    // The entry points of other folders and of scripts.

    static int getIconIndex(std::string_view name) { return instance().indexOf(name); }
    static std::uint32_t getSettings() { return instance().currentSettings; }
    static void setSettings(std::uint32_t bits) { instance().currentSettings = bits; }
    /// The next stage, wrapping to the first after the last; the key command that calls it plays the sound.
    static void nextStage();

    static constexpr std::string_view kSettingsPath = "data:UI\\TacticalOverlaySettings.lua";
    static constexpr std::string_view kIconFolder = "data:UI\\TacticalIcons";

private:
    std::unordered_map<std::string, std::unique_ptr<TacticalIcon>> m_icons;  // by lower-case name
    std::vector<std::string> m_iconOrder;  // lower-case names by index - 1; loading order fixes the numbers
    std::vector<std::uint32_t> m_stages;
    std::size_t m_currentStage = 0;
};
