// State scripts (".st"), through the parser of the state blocks, in the running application so that the blocks reach
// a renderer. Any fault in a script is fatal by design.

#include "Debug/Debug.h"
#include "Fuzz/FuzzGame.h"
#include "Fuzz/FuzzSupport.h"
#include "Objects/StateBlock/Script/StateParser.h"
#include "Objects/StateBlock/StateBlockManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::application();
    fuzz::folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    fuzz::writeInput("input.st", {data, size});
    const rndTable* gl = StateBlockManager::i()->getGL();
    for (const StateRequest::Mode mode : {StateRequest::Mode::Compound, StateRequest::Mode::SingleBlock}) {
        StateSymbols symbols;
        try {
            static_cast<void>(parseStateFile("fuzz:input.st", {mode, {}, gl}, symbols));
        } catch (const FatalError&) {
        }
    }
    return 0;
}
