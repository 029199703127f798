#pragma once

#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/CpuPlayer.h"
#include "ScriptAPI/LuaRuleSystem.h"
#include "Sim/GameEventSys.h"

class Squadron;

/// The computer opponent. Its script, in a state of its own, decides what to build and research and when to attack;
/// its components gather resources and lead the fleet. This class runs both, and tells them of the game's events.
class VKRCpuPlayer final : public CpuPlayer, public Saveable, private GameEventSys::Listener {
public:
    /// What scripts can switch on to watch it think.
    struct Debug {
        enum Mode : std::uint32_t { Off = 0, Overview = 1, Classifier = 2, Build = 6, Research = 7, ModeCount = 8 };

        bool on = false;
        int player = -1;  ///< Whose classes are shown.
        Mode mode = Off;
        std::uint32_t flags = 0;
    };

    ~VKRCpuPlayer() override { shutdown(); }

    /// A script that does not load, or has no working oninit(), is fatal.
    bool init(int playerIndex, std::string_view scriptPath) override;
    bool shutdown() override;
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }
    void tick(float dt, CpuTurn& turn) override;
    int getPlayerIndex() const override { return m_common->playerIndex(); }
    SimProxy& getSimProxy() override { return m_common->simProxy; }

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }
    bool save(SaveGameData& data, SaveMode mode) const override { return Saveable::save(data, mode); }
    bool restore(SaveGameData& data) override { return load(data); }

    /// Puts one of the player's squadrons under its command, or takes it away.
    void announce(Squadron& squadron);
    void withdraw(Squadron& squadron);

    CpuCommon& common() { return *m_common; }
    Debug& debug() { return m_debug; }

private:
    void onEvent(const GameEventSys::Event& event) override;
    void announceExistingSquadrons();
    void noticeEnemy(Squadron& squadron);
    void slowTick(float elapsed, CpuTurn& turn);
    void drawDebug() const;

    void saveScriptState(SaveGameData& data) const;
    void loadScriptState(SaveGameData& data);
    void saveRuleClocks(SaveGameData& data) const;
    void loadRuleClocks(SaveGameData& data);
    void saveCommon(SaveGameData& data) const;
    void loadCommon(SaveGameData& data);

    std::unique_ptr<CpuCommon> m_common;
    LuaRuleSystem m_rules;  // not saved but for their clocks: oninit() adds them again
    Debug m_debug;
    bool m_enabled = true;
    float m_slowTimer = 0.0f;
    float m_fastTimer = 0.0f;
};
