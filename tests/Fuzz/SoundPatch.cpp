// Sound patches (".patch"), the Lua files that name a sound's samples and parameters.

#include "Fuzz/FuzzSupport.h"
#include "Sound/PatchHandle.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    static_cast<void>(parseSoundPatch("fuzz:input.patch", {reinterpret_cast<const char*>(data), size}));
    return 0;
}
