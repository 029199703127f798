#include "ScriptAPI/LuaRuleSystem.h"

#include "Platform/Timer.h"
#include "ScriptAPI/RuleProfiler.h"
#include "Scriptory/ScriptError.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveTable.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxNameLength = 256;
constexpr const char* kRuleTag = "LuaRule";
/// A mission runs a few dozen rules at a time. A rule may be added twice and then runs twice, so one that adds itself
/// each time it runs doubles with every pass; the bound stops it long before the memory runs out.
constexpr std::size_t kMostRules = 10'000;
/// Taken off each interval, so that ten steps of 0.1 make a second even when their sum is rounded down.
constexpr float kIntervalSlack = 0.0001f;

}  // namespace

const SaveTable LuaRuleSystem::s_fields{
    "LuaRuleSystem", {saveCustom<&LuaRuleSystem::saveRules, &LuaRuleSystem::loadRules>("m_pimpl", Deterministic)}};

LuaRuleSystem::LuaRuleSystem() {
    m_functions.bind("Rule_Add", [this](std::string_view name) { add(name, 0); })
        .does("Runs the global function of that name at every update, until it is removed; while the script has no "
              "function of that name, a misspelt one, the rule waits for it and the log says so once.");
    m_functions
        .bind("Rule_AddInterval", [this](std::string_view name, float seconds) { add(name, seconds - kIntervalSlack); })
        .does("Runs the global function of that name every so many seconds of game time; while the script has no "
              "function of that name, the rule waits for it and the log says so once.");
    m_functions
        .bind("Rule_Remove",
              [this](std::string_view name) {
                  if (LuaRule* rule = find(name))
                      rule->removed = true;
              })
        .does("Stops running the rule of that name, after the update that is running.");
    m_functions.bind("Rule_Exists", [this](std::string_view name) { return find(name) != nullptr; })
        .does("Whether a rule of that name runs.");
}

void LuaRuleSystem::registerFunctions(Scriptory& state) {
    m_state = &state;
    m_functions.Register(state);
}

std::vector<std::string> LuaRuleSystem::getNames() const {
    std::vector<std::string> names;
    for (const LuaRule& rule : m_rules)
        names.push_back(rule.name);
    return names;
}

std::vector<std::pair<std::string, float>> LuaRuleSystem::getClocks() const {
    std::vector<std::pair<std::string, float>> clocks;
    for (const LuaRule& rule : m_rules) {
        if (!rule.removed)
            clocks.emplace_back(rule.name, rule.elapsed);
    }
    return clocks;
}

void LuaRuleSystem::setClocks(const std::vector<std::pair<std::string, float>>& clocks) {
    std::vector<bool> taken(clocks.size());
    for (LuaRule& rule : m_rules) {
        for (std::size_t i = 0; i < clocks.size(); ++i) {
            if (!taken[i] && clocks[i].first == rule.name) {
                rule.elapsed = clocks[i].second;
                taken[i] = true;
                break;
            }
        }
    }
}

void LuaRuleSystem::clear() {
    m_rules.clear();
    if (m_state)
        m_functions.Unregister(*m_state);
    m_state = nullptr;
}

// A rule added on the way first runs in the next pass, so that one which adds another cannot hold the pass for ever.
void LuaRuleSystem::update(float dt) {
    RuleProfiler::beginPass();
    float total = 0;
    auto rule = m_rules.begin();
    for (std::size_t waiting = m_rules.size(); waiting > 0; --waiting) {
        if (rule->removed) {
            rule = m_rules.erase(rule);
            continue;
        }
        const Timer timer(Timer::Resolution::Milliseconds);
        advance(*rule, dt);
        const float time = timer.getElapsedTimeReal();
        total += time;
        RuleProfiler::addSample(rule->name, time);
        ++rule;
    }
    RuleProfiler::endPass(total);
}

void LuaRuleSystem::advance(LuaRule& rule, float dt) {
    rule.elapsed += dt;
    if (rule.elapsed > rule.interval && m_state) {
        // It stays, as the function may come later (a reload); a misspelt name is told once, or the script would seem
        // to hang for no reason.
        if (!rule.toldMissing && m_state->GetType(rule.name) != LuaType::Function) {
            rule.toldMissing = true;
            dbTracef("Rule '%s' runs nothing: the script has no function of that name", rule.name.c_str());
        }
        // A script that keeps adding rules past the bound will not stop: the game ends, with the script's own error,
        // told once. Any other error of a rule is reported as ever, and the game goes on.
        m_state->HoldErrorReports(true);
        const bool ran = m_state->CallGlobal(rule.name);
        m_state->HoldErrorReports(false);
        if (!ran && std::exchange(m_refusedRule, false))
            dbFatalf("%s", m_state->GetLastError().c_str());
        if (!ran)
            m_state->ReportHeldError();
        rule.elapsed = 0;
    }
}

void LuaRuleSystem::add(std::string_view name, float interval) {
    if (name.empty() || name.size() > kMaxNameLength)
        return;
    if (m_rules.size() >= kMostRules && (m_refusedRule = true))
        throw ScriptError(strFormat("cannot add the rule '%s': %zu rules are running already",
                                    std::string(name).c_str(), m_rules.size()));
    m_rules.push_back({.name = std::string(name), .interval = interval});
}

LuaRuleSystem::LuaRule* LuaRuleSystem::find(std::string_view name) {
    const auto found = std::ranges::find(m_rules, name.substr(0, kMaxNameLength), &LuaRule::name);
    return found == m_rules.end() ? nullptr : &*found;
}

void LuaRuleSystem::saveRules(SaveGameData& data) const {
    SaveStream& stream = data.stream();
    stream.writeCount(m_rules.size());
    stream.writeLineEnd();
    for (const LuaRule& rule : m_rules) {
        stream.writeTag(kRuleTag);
        stream.writeCount(rule.name.size());
        stream.writeBytes(rule.name.data(), rule.name.size());
        stream.writeByte(rule.removed);
        stream.writeFloat(rule.elapsed);
        stream.writeFloat(rule.interval);
    }
    stream.writeLineEnd();
}

// The script has been run again by now, and the rules that it added would otherwise be there twice.
void LuaRuleSystem::loadRules(SaveGameData& data) {
    SaveStream& stream = data.stream();
    m_rules.clear();
    for (std::size_t count = stream.readCount(); count > 0; --count) {
        saveCheck(stream.readToken() == kRuleTag, "script rule");
        LuaRule& rule = m_rules.emplace_back();
        rule.name.resize(stream.readCount());
        stream.readBytes(rule.name.data(), rule.name.size());
        rule.name.resize(std::min(rule.name.size(), kMaxNameLength));
        rule.removed = stream.readByte() != 0;
        rule.elapsed = stream.readFloat();
        rule.interval = stream.readFloat();
    }
}
