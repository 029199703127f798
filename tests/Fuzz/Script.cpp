// Scripts in the Lua 4.0 language, run as the game runs one that comes with data: with the standard libraries and under
// the budget of instructions. A script may fail in any way, but not crash, and not run past its budget: an endless
// loop, a runaway recursion or a pattern that backtracks must come back as a script error.

#include "FuzzSupport.h"
#include "Scriptory/Scriptory.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietReports();
    Scriptory lua("fuzz");
    lua.RegisterDefaultLibs(Scriptory::AllLibs);
    lua.SetInstructionBudget(Scriptory::kDataBudget);
    lua.RunBuffer(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.lua");
    return 0;
}
