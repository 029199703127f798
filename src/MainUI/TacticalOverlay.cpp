/*
 * Turns the settings file into a list of bit words and keeps one of them in force as
 * currentSettings, which overlays read. Construction fills the list and selects the first stage;
 * every later stage change goes through setStage, which replaces the word. Icons take a separate
 * path: a request by name checks the cache, then reads the icon's file and registers the result
 * under the name the file gives. The loading order of those names yields the numbers that indexOf
 * and getIconByIndex translate.
 */
#include "MainUI/TacticalOverlay.h"

#include "Debug/Debug.h"
#include "Platform/CmdLine.h"
#include "Scriptory/Scriptory.h"
#include "SimVis/Icons/TacticalIcon.h"
#include "UI/UIGraphicMesh2D.h"
#include "Util/Text.h"

#include <array>

namespace {

constexpr int kMostStages = 10;
constexpr std::size_t kLongestSetting = 255;
constexpr std::size_t kLongestIconName = 259;

struct SettingName {
    std::string_view name;
    std::uint32_t bit;
};

constexpr std::array<SettingName, 12> kSettingNames{{
    {"spheremodifiers", TOSetting::SphereModifiers},
    {"SelectionIcons", TOSetting::SelectionIcons},
    {"distantTOs", TOSetting::DistantTOs},
    {"friendly", TOSetting::Friendly},
    {"enemy", TOSetting::Enemy},
    {"resources", TOSetting::Resources},
    {"noATIAtAll", TOSetting::NoATIAtAll},
    {"feedbackmouseover", TOSetting::FeedbackMouseOver},
    {"feedbackselection", TOSetting::FeedbackSelection},
    {"feedbackalwayson", TOSetting::FeedbackAlwaysOn},
    {"RallyPointsSelected", TOSetting::RallyPointsSelected},
    {"RallyPointsAll", TOSetting::RallyPointsAll},
}};

// Matches without regard to case; a name outside the table is a fatal error, so a misspelt setting
// is not skipped.
std::uint32_t settingBit(const std::string& name) {
    for (const SettingName& setting : kSettingNames)
        if (strEqualNoCase(setting.name, name))
            return setting.bit;
    dbFatalf("could not resolve %s into a TO setting", name.c_str());
}

std::unique_ptr<TacticalOverlay> s_instance;

/// Reads one icon file; fatal when the file does not load or names nothing.
std::unique_ptr<TacticalIcon> readIcon(std::string_view requested, const std::string& path) {
    Scriptory lua{"TacticalIcon", Scriptory::kDataBudget};
    if (!lua.LoadFile(path))
        dbFatalf("Could not load tactical icon file %s", std::string(requested).c_str());
    std::string name, displayName;
    lua.Get("name", name);
    lua.Get("displayName", displayName);
    if (name.empty())
        dbFatalf("lw_CreateIcon : Invalid parameter for name");
    if (displayName.empty())
        dbFatalf("lw_CreateIcon : Invalid parameter for displayed name");
    auto icon = std::make_unique<TacticalIcon>();
    icon->setNames(name.substr(0, kLongestSetting), displayName.substr(0, kLongestSetting));
    // The guard from Enter has to live until the mesh is built, because the mesh reads from the
    // table that is entered at that moment. An absent table gives a null mesh.
    const auto mesh = [&](const char* key) -> std::unique_ptr<UIGraphicMesh2D> {
        const auto table = lua.Enter(key);
        return table ? std::make_unique<UIGraphicMesh2D>(lua) : nullptr;
    };
    auto normal = mesh("mesh");
    auto mouseOver = mesh("mouseOverMesh");
    icon->setMeshes(std::move(normal), std::move(mouseOver));
    return icon;
}

}  // namespace

bool TacticalOverlay::startup() {
    instance();
    return true;
}

bool TacticalOverlay::shutdown() {
    s_instance.reset();
    return true;
}

TacticalOverlay& TacticalOverlay::instance() {
    if (!s_instance)
        s_instance = std::make_unique<TacticalOverlay>();
    return *s_instance;
}

TacticalOverlay::TacticalOverlay(std::string_view settingsPath) {
    Scriptory lua{"TacticalOverlay", Scriptory::kDataBudget};
    if (lua.LoadFile(settingsPath)) {
        // Missing numbers are skipped and leave no hole: a file with only stage0 and stage2 gives
        // indices 0 and 1.
        for (int i = 0; i < kMostStages; ++i) {
            const auto stage = lua.Enter("stage" + std::to_string(i));
            if (!stage)
                continue;
            std::uint32_t word = 0;
            // Entries count from 1 and end at the first that is not a table, so a gap hides those
            // behind it.
            for (int entry = 1; lua.GetType(entry) == LuaType::Table; ++entry) {
                const auto setting = lua.Enter(entry);
                std::string name;
                lua.Get("setting", name);
                // Settings combine: "friendly" (0x8) and "enemy" (0x10) give 0x18.
                word |= settingBit(name.substr(0, kLongestSetting));
            }
            m_stages.push_back(word);
        }
    }
    // Added behind the file's stages, so it is the starting stage only when the file gave none.
    if (CmdLine::Exist("NoATITOSetting"))
        m_stages.push_back(TOSetting::NoATIAtAll);
    setStage(0);
}

TacticalOverlay::~TacticalOverlay() = default;

void TacticalOverlay::setStage(std::size_t index) {
    m_currentStage = index < m_stages.size() ? index : 0;
    // The second check covers an empty list, where index 0 is also out of range.
    currentSettings = m_currentStage < m_stages.size() ? m_stages[m_currentStage] : 0;
}

void TacticalOverlay::advanceStage() {
    setStage(m_currentStage + 1);
}

void TacticalOverlay::nextStage() {
    instance().advanceStage();
}

TacticalIcon* TacticalOverlay::getIcon(std::string_view name) {
    const std::string key = toLower(name.substr(0, kLongestIconName));
    if (const auto found = m_icons.find(key); found != m_icons.end())
        return found->second.get();
    std::unique_ptr<TacticalIcon> icon = readIcon(name, std::string(kIconFolder) + "\\" + key + ".ti");
    const std::string own = toLower(icon->getName());
    // A name takes its number only once; loading it again replaces the icon but keeps the number.
    if (!m_icons.contains(own))
        m_iconOrder.push_back(own);
    m_icons[own] = std::move(icon);
    // Looks up the requested name, not the registered one: if a.ti names itself "B", asking for
    // "a" returns null, while "b" is now found.
    const auto found = m_icons.find(key);
    return found == m_icons.end() ? nullptr : found->second.get();
}

int TacticalOverlay::indexOf(std::string_view name) {
    const TacticalIcon* icon = getIcon(name);
    if (!icon)
        return 0;
    const std::string key = toLower(icon->getName());
    for (std::size_t i = 0; i < m_iconOrder.size(); ++i)
        if (m_iconOrder[i] == key)
            return static_cast<int>(i) + 1;
    return 0;
}

// The reverse of indexOf, but it never loads: number 1 is the first icon registered.
TacticalIcon* TacticalOverlay::getIconByIndex(int index) const {
    if (index < 1 || static_cast<std::size_t>(index) > m_iconOrder.size())
        return nullptr;
    const auto found = m_icons.find(m_iconOrder[static_cast<std::size_t>(index) - 1]);
    return found == m_icons.end() ? nullptr : found->second.get();
}
