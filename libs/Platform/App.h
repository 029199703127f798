#pragma once

#include <optional>
#include <string>

/// The program, as the platform's shell sees it.
class AppInterface {
public:
    virtual ~AppInterface() = default;

    /// The whole life of the application. Gives a message when it failed.
    virtual std::optional<std::string> run() = 0;
};

namespace Plat::App {

/// Takes the command line, runs the application and resets the platform. A failure message or a FatalError is shown
/// and gives the exit code 1; otherwise the code is the one given to SysUtilInterface::quit().
int PlatWinMain(int argc, const char* const* argv, AppInterface& app);

/// Puts the window, the input, the pump and the named interfaces back as they were when the process began. The command
/// line and the clock stay.
void reset();

}  // namespace Plat::App
