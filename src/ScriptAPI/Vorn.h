#pragma once

#include "Platform/KeyCode.h"
#include "ScriptAPI/LuaRuleSystem.h"
#include "ScriptAPI/VornEventSystem.h"
#include "Scriptory/Scriptory.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class Squadron;
class Volume;
enum class VolumeType : std::int32_t;

/// Hosts the script that drives a mission or a game mode: its state, rules, events and key bindings.
///
/// A new game runs the file and calls OnInit, then OnStartOrLoad if there is one. A loaded game runs the file again for
/// its functions, gets back the saved globals, rules and events, and calls only OnStartOrLoad. Key bindings are not
/// saved.
class Vorn final : public Saveable {
public:
    /// What mission scripts need of the program's keys and screen, given by the program before any game. Without it a
    /// mission has no names for keys, hears no keys, and never waits for the screen to fade in.
    struct View {
        /// Defines the names of keys and key events in the state.
        void (*addKeyNames)(Scriptory& state) = nullptr;
        /// Sends every key event to the hook, or to nothing when it is empty.
        void (*setKeyHook)(std::function<void(KeyCode, KeyEventType)> hook) = nullptr;
        /// Whether no fade covers the screen. Asking starts the fade back.
        bool (*isFadeClear)() = nullptr;
        /// Shows a line in a subtitle region (4 counters, 5 messages) for the seconds, in the speaker's look.
        void (*showSubtitle)(int region, int actor, std::string_view text, float seconds) = nullptr;
    };
    static void setView(const View& view);
    static const View& view();

    /// Null outside a game.
    static Vorn* i();
    static Vorn& create();
    static void destroy();

    // The game module "LoadVornScript".
    static bool startModule();
    static bool stopModule();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);

    Vorn();
    ~Vorn() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// False when the file is missing or fails.
    bool loadRuleFile(std::string_view path);
    /// Fatal when there is no OnInit, or it fails. The report of a missing one begins with the error of the file's run,
    /// if it failed, since that is most often why.
    void callOnInit();
    void callOnStartOrLoad();
    void update(float dt);

    // These run a file again and let it replace functions, for those who are editing it.
    void reload() { reloadFile(m_scriptName); }
    void reloadFile(std::string_view path);

    /// The player pressed the key: a bound key becomes an order of the local player's, whose execution calls its
    /// function, also while the script holds the game's time stopped, when the game answers it in its next tick
    /// without a step; a replay hears no keys.
    void onKeyPressed(KeyCode key);
    /// Calls the function that the script has bound to the key, if any. Fatal when that fails.
    void onKeyDown(int key);

    Scriptory& getState() { return m_state; }
    const LuaRuleSystem& getRules() const { return m_ruleSys; }
    const VornEventSystem& getEvents() const { return m_eventSys; }
    const LuaLibrary& functions() const { return m_functions; }

    /// The first awake volume of exactly that name, and of that type if one is given.
    static Volume* findVolumeByName(std::string_view name, std::optional<VolumeType> type = std::nullopt);
    static void transferSquadronToPlayer(Squadron& squadron, int playerIndex);

private:
    void saveState(SaveGameData& data) const;
    void loadState(SaveGameData& data);

    std::string m_scriptName;
    std::string m_loadError;  // of the last loadRuleFile() that ran the file and failed: its file, line and message
    Scriptory m_state{{}, Scriptory::kDataBudget};  // outlives all that is bound into it
    LuaRuleSystem m_ruleSys;
    VornEventSystem m_eventSys;
    std::map<int, std::string> m_keyBindings;
    LuaLibrary m_functions;
};
