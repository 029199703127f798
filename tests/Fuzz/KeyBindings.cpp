// Key binding files, through the reader that loads the game's and the front end's keys, and the list that it makes
// merged, searched and given other keys as the options screen does. A bad binding is traced and skipped; what must hold
// is that no file crashes the reader or the list.

#include "MainUI/KeyBindings.h"
#include "Fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    fuzz::writeInput("keybindings.lua", {data, size});
    KeyBindings game;
    game.loadFile("fuzz:keybindings.lua", "keys");
    KeyBindings frontEnd;
    frontEnd.loadFile("fuzz:keybindings.lua", "fekeys");
    KeyBindings merged;
    merged.copyFrom(game);
    merged.merge(frontEnd);
    std::vector<std::vector<int>> combinations;
    for (const KeyBinding& binding : merged)
        combinations.emplace_back(binding.getKeys().begin(), binding.getKeys().end());
    for (const std::vector<int>& keys : combinations) {
        static_cast<void>(merged.collectByKeys(keys));
        static_cast<void>(merged.findByKeys(KeyEventType::Down, keys));
        merged.rekey(keys, combinations.front());
    }
    return 0;
}
