#pragma once

#include "Objects/StateBlock/CompoundStateBlock.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

/// The named integers of "#define" lines. They outlive the script that defined them.
using StateSymbols = std::map<std::string, std::uint32_t, std::less<>>;

/// What a parse is to build.
struct StateRequest {
    enum class Mode { SingleBlock, Compound };

    Mode mode = Mode::Compound;
    std::string_view name;  // empty takes any compound block
    const rndTable* gl = nullptr;
};

/// The requested block, when the script has it.
struct StateParseResult {
    std::shared_ptr<StateCommandBlock> simple;
    std::unique_ptr<CompoundStateBlock> compound;
};

/// Parses a state script; any fault in it is fatal. A file that cannot be read counts as empty.
StateParseResult parseStateFile(const std::string& path, const StateRequest& request, StateSymbols& symbols);
