#pragma once

#include "Platform/Steam.h"

#include <optional>

/// The game's few uses of Steam. Without Steam every operation quietly does nothing and answers false, 0 or nothing.
class SteamServices {
public:
    /// Whether Steam is running.
    static bool startup();
    static void shutdown();

    static bool isActive() { return SteamAPI_Client() != nullptr; }
    static bool statsRequested();

    static std::optional<std::string> getGameLanguage();
    static void setOverlayPosition(SteamClient::OverlayPosition position);

    static bool getStat(std::string_view name, int& value);
    static bool setStat(std::string_view name, int value);
    static bool setAchievement(std::string_view name);

    /// While hooked, Steam asks the game for its screenshots and takes none itself.
    static void hookScreenshots(bool hook);
    static SteamClient::ScreenshotHandle writeScreenshot(std::span<const std::uint8_t> rgb, int width, int height);
    static bool setScreenshotLocation(SteamClient::ScreenshotHandle screenshot, std::string_view location);
};
