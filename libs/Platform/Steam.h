#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

/// What the game asks of a running Steam client. No implementation comes with the game, so SteamAPI_Init() answers
/// "not running" unless one has been installed.
class SteamClient {
public:
    enum class OverlayPosition { TopLeft = 0, TopRight, BottomLeft, BottomRight };
    /// 0 is no screenshot.
    using ScreenshotHandle = std::uint32_t;

    virtual ~SteamClient() = default;

    virtual std::string GetCurrentGameLanguage() = 0;
    virtual void SetOverlayNotificationPosition(OverlayPosition position) = 0;

    virtual bool RequestCurrentStats() = 0;
    virtual bool GetStat(std::string_view name, int& value) = 0;
    virtual bool SetStat(std::string_view name, int value) = 0;
    virtual bool SetAchievement(std::string_view name) = 0;

    virtual void HookScreenshots(bool hook) = 0;
    virtual ScreenshotHandle WriteScreenshot(std::span<const std::uint8_t> rgb, int width, int height) = 0;
    virtual bool SetLocation(ScreenshotHandle screenshot, std::string_view location) = 0;
    /// Whether the player has asked for a screenshot since the last call.
    virtual bool TakeScreenshotRequest() = 0;
};

/// The client that SteamAPI_Init() will find, or null. The caller keeps it alive.
void SteamAPI_InstallClient(SteamClient* client);

/// False when Steam is not running.
bool SteamAPI_Init();
void SteamAPI_Shutdown();
/// Null unless SteamAPI_Init() succeeded.
SteamClient* SteamAPI_Client();

/// Called by SteamAPI_RunCallbacks() when the player asks for a screenshot; an empty handler removes it.
void SteamAPI_SetScreenshotRequestedHandler(std::function<void()> handler);
void SteamAPI_RunCallbacks();

/// Notes the level being played, for the report of a fatal error.
void SetLevelNameForSteamError(std::string_view level);
const std::string& GetLevelNameForSteamError();
