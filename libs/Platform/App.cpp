/*
 * Runs an application from its command line to its exit code. Whether run() returns a message or
 * throws, the failure takes one path: the platform is reset first and the message shown
 * afterwards.
 */
#include "Platform/App.h"

#include "Debug/Debug.h"
#include "Platform/CmdLine.h"
#include "Platform/MainInterface.h"
#include "Platform/NamedInterface.h"
#include "Platform/SharedLibraryInterface.h"
#include "Platform/Steam.h"
#include "Platform/SystemDialog.h"
#include "Platform/SystemInput.h"
#include "Platform/WindowInterface.h"

#include <cstdlib>

namespace {

// Turns an exception into the same kind of message that run() returns. The level name is traced
// here, before reset() clears it.
std::optional<std::string> runToTheEnd(AppInterface& app) {
    try {
        return app.run();
    } catch (const std::exception& error) {
        if (!GetLevelNameForSteamError().empty()) {
            dbTracef("The fatal error came in level '%s'", GetLevelNameForSteamError().c_str());
        }
        return error.what();
    }
}

}  // namespace

int Plat::App::PlatWinMain(int argc, const char* const* argv, AppInterface& app) {
    CmdLine::Set(argc, argv);
    MainInterface::catchInterrupts();
    const std::optional<std::string> failure = runToTheEnd(app);
    // The exit code is fetched now because reset() also resets MainInterface, which holds it.
    const int exitCode = failure ? EXIT_FAILURE : MainInterface::i()->getExitCode();
    // The window goes first, so that a full screen does not hide the message.
    reset();
    if (failure) {
        SystemDialog::i()->messageBox(*failure, "Fatal Error", SystemDialog::Icon::Error);
        WindowInterface::i()->reset();
    }
    return exitCode;
}

void Plat::App::reset() {
    InputInterface::i()->reset();
    SystemInput::i()->reset();
    SharedLibraryInterface::i()->reset();
    WindowInterface::i()->reset();
    MainInterface::i()->reset();
    NamedInterface::i()->reset();
    SetLevelNameForSteamError({});
}
