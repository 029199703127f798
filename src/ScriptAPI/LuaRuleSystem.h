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

    const LuaLibrary& functions() const { return m_functions; }

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

private:
    struct LuaRule {
        std::string name;
        bool removed = false;  // a rule may remove any rule while the list is walked, so it is only marked
        float elapsed = 0;
        float interval = 0;
    };

    void add(std::string_view name, float interval);
    LuaRule* find(std::string_view name);
    void advance(LuaRule& rule, float dt);

    void saveRules(SaveGameData& data) const;
    void loadRules(SaveGameData& data);

    Scriptory* m_state = nullptr;
    LuaLibrary m_functions;
    std::list<LuaRule> m_rules;
};
