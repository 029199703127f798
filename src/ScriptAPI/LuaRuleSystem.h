#pragma once

#include "Scriptory/LuaLibrary.h"
#include "Sim/Save/Saveable.h"

#include <list>

/// Calls script functions again and again. A rule is the name of a global function, which runs on every update or
/// whenever its interval has passed. Scripts manage theirs with Rule_Add, Rule_AddInterval, Rule_Remove and
/// Rule_Exists.
class LuaRuleSystem final : public Saveable {
public:
    LuaRuleSystem();
    LuaRuleSystem(const LuaRuleSystem&) = delete;
    LuaRuleSystem& operator=(const LuaRuleSystem&) = delete;

    /// The rules will run in this state, which must last until clear() or the last update.
    void registerFunctions(Scriptory& state);
    void update(float dt);
    /// Drops the rules and takes the functions out of the state.
    void clear();
    /// In the order in which they run.
    std::vector<std::string> getNames() const;
    /// How long each rule has waited since it last ran, by name, in the same order.
    std::vector<std::pair<std::string, float>> getClocks() const;
    /// Gives each rule of a name the time of the same rank among those of that name; the others keep theirs.
    void setClocks(const std::vector<std::pair<std::string, float>>& clocks);

    const LuaLibrary& functions() const { return m_functions; }

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

private:
    struct LuaRule {
        std::string name;
        bool removed = false;  // a rule may remove any rule while the list is walked, so it is only marked
        float elapsed = 0;
        float interval = 0;
        bool toldMissing = false;  // a rule that names no function is told of once, not at every run
    };

    void add(std::string_view name, float interval);
    LuaRule* find(std::string_view name);
    void advance(LuaRule& rule, float dt);

    void saveRules(SaveGameData& data) const;
    void loadRules(SaveGameData& data);

    Scriptory* m_state = nullptr;
    LuaLibrary m_functions;
    std::list<LuaRule> m_rules;
    bool m_refusedRule = false;  // since the rule that runs began
};
