#pragma once

#include "Objects/StateBlock/StateCommand.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// A parameter of a statement as the script wrote it: a literal, or a variable with the value it has until first set.
struct StateParserVariable {
    StateValue value;
    std::string name = {};  // with its "$"; empty for a literal
    StateVarType type = StateVarType::Int;
};

/// A named variable, and every argument that stands for it.
struct StateVariable {
    struct Use {
        StateCommand* command = nullptr;
        std::size_t argument = 0;

        StateValue& value() const { return command->arguments[argument]; }
    };

    StateVariable(std::string_view name, StateVarType type);

    /// Writes the value into every use; refuses a value of another type.
    bool write(const StateValue& value) const;
    bool takes(const StateValue& value) const { return value.index() == m_alternative; }

    StateVarType type;
    std::string name;
    std::uint32_t key;
    std::vector<Use> uses;

private:
    std::size_t m_alternative;
};

/// A list of recorded renderer calls: one pass of a shader, or the calls that undo one.
///
/// Values written through variables stay in the commands until the next write.
class StateCommandBlock {
public:
    /// Chooses which commands execute() runs.
    class ExecuteFilter {
    public:
        virtual bool accept(const StateCommand& command) const = 0;

    protected:
        ~ExecuteFilter() = default;
    };

    explicit StateCommandBlock(const rndTable* gl, std::string_view name = {});
    StateCommandBlock(const StateCommandBlock&) = delete;
    StateCommandBlock& operator=(const StateCommandBlock&) = delete;

    void setName(std::string_view name);
    const std::string& getName() const { return m_name; }
    std::uint32_t getNameKey() const { return m_nameKey; }
    const rndTable* getGL() const { return m_gl; }

    /// A variable among the values that the block does not know yet is added to it.
    void addCommand(StateFuncID type, StateFunc entryPoint, const std::vector<StateParserVariable>& values);
    /// Adds a command as it stands, tied to no variable.
    void addCommand(StateCommand command);
    const std::vector<std::unique_ptr<StateCommand>>& getCommands() const { return m_commands; }

    void addVariable(std::string_view name, StateVarType type);
    /// Names match without regard to case.
    StateVariable* findVariable(std::string_view name);
    const std::vector<StateVariable>& getVariables() const { return m_variables; }
    bool setVariable(int index, const StateValue& value);
    /// Puts the white texture in place of every texture that came through a variable, since those may be gone.
    void resetVariables();

    void execute(const ExecuteFilter* filter = nullptr) const;

private:
    const rndTable* m_gl;
    std::vector<std::unique_ptr<StateCommand>> m_commands;
    std::vector<StateVariable> m_variables;
    std::string m_name;
    std::uint32_t m_nameKey = 0;
};
