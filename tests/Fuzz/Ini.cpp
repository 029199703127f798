// Settings files, through the reader that keeps the player's local settings: the file is read, the profile that the
// game starts with is looked up in it, the profile chosen when the game ends is written back, and the file is saved
// and read again. A missing or odd file gives empty settings; what must hold is that none crashes the reader or the
// saving.

#include "Fuzz/FuzzSupport.h"
#include "Orvask/ConfigFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr const char* kKey = "CurrentProfile";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    fuzz::writeInput("local.ini", {data, size});
    ConfigFile settings("fuzz:local.ini");
    std::string folder;
    settings.GetString(kKey, folder);
    settings.SetString(kKey, folder.empty() ? "Tessaly Vorne" : folder + "2");
    settings.Save();
    ConfigFile saved("fuzz:local.ini");
    saved.GetString(kKey, folder);
    return 0;
}
