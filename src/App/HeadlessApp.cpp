/*
 * Runs the application without a window, on a clock that is driven by hand. The constructor
 * prepares the working folder, options and clock before it creates the application, which starts
 * up under them; runFrames then steps it, and the destructor takes things down in reverse,
 * application first.
 */
#include "App/HeadlessApp.h"

#include "App/Data/DataPaths.h"
#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Platform/CmdLine.h"
#include "Platform/Timer.h"

#include <cstdlib>

HeadlessApp::HeadlessApp(const std::filesystem::path& userFolder, std::vector<std::string> options,
                         const char* renderDevice) {
    // The path of the earlier working folder is already stored, as member initializers run before
    // this body.
    const std::filesystem::path workingFolder = userFolder / "bin" / "run";
    std::filesystem::create_directories(workingFolder);
    std::filesystem::current_path(workingFolder);

    setenv("SDL_VIDEODRIVER", "offscreen", true);
    options.emplace_back("-windowed");
    options.insert(options.end(), {"-userfolder", (userFolder / "bin").string()});
    CmdLine::Set(std::move(options));
    setFrameTime(kDefaultFrameTime);
    m_app.emplace(renderDevice ? renderDevice : kNullDeviceName);
}

HeadlessApp::~HeadlessApp() {
    // The application has to go while its clock and options still hold.
    m_app.reset();
    Plat::App::reset();
    Plat::Clock::useRealTime();
    CmdLine::Parse("");
    dbSilentErrors(false);
    std::error_code ignored;
    std::filesystem::current_path(m_earlierWorkingFolder, ignored);
}

void HeadlessApp::setFrameTime(std::chrono::microseconds frameTime) {
    Plat::Clock::driveByHand(frameTime);
}

bool HeadlessApp::runFrames(int count) {
    for (int frame = 0; frame < count; ++frame)
        if (!m_app->step())
            return false;
    return true;
}
