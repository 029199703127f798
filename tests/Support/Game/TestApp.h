#pragma once

#include "App/HeadlessApp.h"
#include "Debug/ReportCapture.h"
#include "Support/TempFolder.h"

/// The real application, headless, over the game's data and a temporary user folder.
///
///     TestApp game;
///     game.writeData("scripts/tuning.lua", "Nebula = {radiusScale = 2}");
///     ASSERT_TRUE(game.start({"-god"})) << game.error();
///     game.runFrames(10);
struct MousePoint;

class TestApp {
public:
    TestApp();

    /// A file that is used in place of the game data's. Write it before start().
    void writeData(const std::string& name, std::string_view contents);

    /// Stops an earlier run first. What that run saved is still there, as for a player who starts the game again.
    bool start(std::vector<std::string> options = {}, const char* renderDevice = nullptr);
    void stop() { m_headless.reset(); }
    std::string error() { return app().getStartupError().value_or(""); }

    AppObj& app() { return m_headless->app(); }
    HeadlessApp& headless() { return *m_headless; }
    bool runFrames(int count = 1) { return m_headless->runFrames(count); }
    /// A left click at a point of the window, through the platform's input as a player's would come: the pointer
    /// moves there, the button goes down and comes up a frame apart, and two frames more let the click take effect.
    void click(const MousePoint& at);

    /// Whether the front end shows its menus and dialogs, for a test that reads them; without, it writes its messages
    /// to the log. Set it before start().
    bool menus = false;
    /// The user folder: "bin/Profiles" and so on.
    TempFolder files;
    ReportCapture reports;

private:
    std::optional<HeadlessApp> m_headless;
};
