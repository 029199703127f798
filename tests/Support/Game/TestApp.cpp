#include "Support/Game/TestApp.h"

#include "Support/BuildPaths.h"

#include <cstdlib>

namespace {
const std::string kOverlayMod = "overlay";
}

TestApp::TestApp() {
    unsetenv("VKR_Root");  // it would lead to the developer's own profiles
    writeData("keeper.txt", "");
}

void TestApp::writeData(const std::string& name, std::string_view contents) {
    files.write(kOverlayMod + '/' + name, contents);
}

bool TestApp::start(std::vector<std::string> options, const char* renderDevice) {
    stop();
    options.insert(options.begin(),
                   {"-datapath", builtDataFolder().string(), "-moddatapath", kOverlayMod, "-noInt3", "-noMenus"});
    m_headless.emplace(files.path(), std::move(options), renderDevice);
    return app().start();
}
