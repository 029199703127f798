// Screen layouts, through the screen manager of the running interface: each input is a layout file whose tables are
// loaded as screens, shown for a frame and deleted, as the front end does with the screens that the settings list. A
// broken layout is traced or refused; what must hold is that none crashes the loader, the widgets or their handlers.

#include "Debug/Debug.h"
#include "Fuzz/FuzzInterface.h"
#include "Fuzz/FuzzSupport.h"
#include "Scriptory/Scriptory.h"
#include "UI/ScreenEntry.h"
#include "UI/UIScreenManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

/// The screens that one layout may add at once, as the longest of the game's own do.
constexpr std::size_t kMostScreens = 4;
constexpr const char* kLayoutFile = "fuzz:layout.lua";

/// The screens of a layout file are its global tables, each named like the screen it lays out.
std::vector<ScreenEntry> screensOf(const char* file) {
    Scriptory probe("Layout", Scriptory::kDataBudget);
    std::vector<ScreenEntry> screens;
    if (!probe.LoadFile(file))
        return screens;
    for (const Scriptory::Entry& entry : probe.Entries())
        if (entry.type == LuaType::Table && screens.size() < kMostScreens)
            screens.push_back({file, false, "UIScreen", entry.key});
    return screens;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::interfaceApplication();
    fuzz::folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    fuzz::writeInput("layout.lua", {data, size});
    UIScreenManager& manager = *UIScreenManager::instance();
    const std::vector<ScreenEntry> screens = screensOf(kLayoutFile);
    try {
        manager.loadScreens(screens);
        for (const ScreenEntry& screen : screens)
            manager.showScreenByName(screen.name, 0);
        fuzz::interfaceApplication().runFrames(1);
    } catch (const FatalError&) {
    }
    manager.queueDeleteList(screens);
    static_cast<void>(manager.topScreen());  // applies the deletions
    return 0;
}
