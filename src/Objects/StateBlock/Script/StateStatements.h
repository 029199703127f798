// The statements of the state-script language: how each is written, which renderer call it makes, and what undoes it.
#pragma once

#include "Objects/StateBlock/StateCommand.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// How a parameter is written. A variable may stand for any of them.
enum class StateParam {
    Bool,
    Float,
    Count,   // a decimal number, of which the whole part is used
    Int,     // hexadecimal
    Symbol,  // a name from the symbol file
    Colour,
    Vector,
    Texture,
};

/// One form of statement.
struct StateStatement {
    /// How the inverse block treats the command.
    enum class Undo {
        Repeat,   // with the same arguments
        Restore,  // with `defaults` in place of its last arguments
        Skip,
        SelectUnit,  // repeated ahead of the inverses of the commands that followed it
    };

    std::string_view keyword;
    std::string_view option;  // a second keyword, where several statements share the first
    std::vector<StateParam> parameters;
    StateFuncID type;
    StateFunc entryPoint;
    Undo undo = Undo::Repeat;
    std::vector<StateValue> defaults = {};
};

/// The forms that start with a keyword; none when it starts no statement.
std::span<const StateStatement> findStatements(std::string_view keyword);
bool isStatementKeyword(std::string_view word);
/// The place in the language's table of the first statement that makes this call, or -1: a number that stays the same
/// from run to run, unlike the call's address.
int statementIndexOf(StateFunc entryPoint);
/// How that statement is written, its keyword and its option; empty for a place outside the table.
std::string statementNameAt(int index);

/// The block that undoes a pass, last command first. It sets the renderer's initial values, not the ones that were in
/// force before the pass, and it leaves textures and programs bound.
std::shared_ptr<StateCommandBlock> createInverseBlock(const StateCommandBlock& source);
