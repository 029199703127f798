/*
 * Runs the application over the built game data and an overlay folder that writeData() fills. Each
 * start() replaces the run before it but keeps the temporary folder.
 */
#include "Support/Game/TestApp.h"

#include "Platform/InputInterface.h"
#include "Support/BuildPaths.h"

#include <cstdlib>

namespace {
const std::string kOverlayMod = "overlay";
}

TestApp::TestApp() {
    unsetenv("VKR_Root");  // it would lead to the developer's own profiles
    // Makes sure that the overlay folder exists even when a test writes no data.
    writeData("keeper.txt", "");
}

void TestApp::writeData(const std::string& name, std::string_view contents) {
    files.write(kOverlayMod + '/' + name, contents);
}

bool TestApp::start(std::vector<std::string> options, const char* renderDevice) {
    stop();
    // These go in front, so the caller's options come later on the command line.
    options.insert(options.begin(), {"-datapath", builtDataFolder().string(), "-moddatapath", kOverlayMod, "-noInt3"});
    if (!menus)
        options.insert(options.begin(), "-noMenus");
    m_headless.emplace(files.path(), std::move(options), renderDevice);
    return app().start();
}

void TestApp::click(const MousePoint& at) {
    InputInterface& input = *InputInterface::i();
    input.injectMouseMove(at);
    runFrames(1);
    input.injectKey(Key::LeftMouse, KeyEventType::Down);
    runFrames(1);
    input.injectKey(Key::LeftMouse, KeyEventType::Up);
    runFrames(2);
}
