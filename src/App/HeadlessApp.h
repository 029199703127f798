#pragma once

#include "App/AppObj.h"

#include <chrono>
#include <filesystem>
#include <vector>

/// The whole application with nobody watching, for tools and tests: it shows no window, draws with the null device, and
/// its clock moves only as frames are run. Destroying it stops the application and leaves the process as it was found.
///
///     HeadlessApp game(folder, {"-datapath", data, "-load", "duel"});
///     if (game.app().start())
///         game.runFrames(600);
class HeadlessApp {
public:
    static constexpr std::chrono::microseconds kDefaultFrameTime{16'667};

    /// Profiles, saves and logs go into `userFolder`/bin. Paths in the options must be absolute, as the working folder
    /// changes. The device may be named to draw off screen for real.
    HeadlessApp(const std::filesystem::path& userFolder, std::vector<std::string> options,
                const char* renderDevice = nullptr);
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;
    ~HeadlessApp();

    AppObj& app() { return *m_app; }

    void setFrameTime(std::chrono::microseconds frameTime);
    /// False as soon as the application closes.
    bool runFrames(int count = 1);

private:
    std::filesystem::path m_earlierWorkingFolder = std::filesystem::current_path();
    std::optional<AppObj> m_app;
};
