#pragma once

#include "Orvask/ByteStream.h"
#include "Scriptory/Scriptory.h"

/// The members of Scriptory that its users need not compile.
struct Scriptory::Private {
    /// A table that has been entered.
    struct Level {
        int table = kNoRef;  // in the registry
        Iterator walk;
    };

    std::string name;
    std::shared_ptr<Scriptory*> self;  // bindings watch it, to learn that the state is gone
    std::vector<Level> levels;         // the globals first
    std::vector<LuaBinding::Obj> ownBindings;
    NameHook onRegister;
    NameHook onClear;
    bool protectsFunctions = false;
    std::size_t bytesAfterCollection = 0;

    ByteStreamProxy saveFile;
    ByteStream* saveStream = nullptr;
    bool saveFailed = false;
};
