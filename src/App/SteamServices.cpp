/*
 * Forwards calls to the Steam client after checking that it is there, so callers need no check of
 * their own. startup() has to come first: it brings the client up and requests the player's stats,
 * and s_statsRequested keeps the outcome of that request for statsRequested().
 */
#include "App/SteamServices.h"

namespace {
bool s_statsRequested = false;
}

bool SteamServices::startup() {
    // The client is reached only once SteamAPI_Init() has succeeded; after a failure the flag
    // becomes false without a call through it.
    s_statsRequested = SteamAPI_Init() && SteamAPI_Client()->RequestCurrentStats();
    setOverlayPosition(SteamClient::OverlayPosition::TopLeft);
    return isActive();
}

void SteamServices::shutdown() {
    if (isActive())
        SteamAPI_Shutdown();
}

bool SteamServices::statsRequested() {
    // The flag keeps its value after shutdown(), so the client is checked as well.
    return isActive() && s_statsRequested;
}

std::optional<std::string> SteamServices::getGameLanguage() {
    if (!isActive())
        return std::nullopt;
    return SteamAPI_Client()->GetCurrentGameLanguage();
}

void SteamServices::setOverlayPosition(SteamClient::OverlayPosition position) {
    if (isActive())
        SteamAPI_Client()->SetOverlayNotificationPosition(position);
}

bool SteamServices::getStat(std::string_view name, int& value) {
    return isActive() && SteamAPI_Client()->GetStat(name, value);
}

bool SteamServices::setStat(std::string_view name, int value) {
    return isActive() && SteamAPI_Client()->SetStat(name, value);
}

bool SteamServices::setAchievement(std::string_view name) {
    return isActive() && SteamAPI_Client()->SetAchievement(name);
}

void SteamServices::hookScreenshots(bool hook) {
    if (isActive())
        SteamAPI_Client()->HookScreenshots(hook);
}

SteamClient::ScreenshotHandle SteamServices::writeScreenshot(std::span<const std::uint8_t> rgb, int width, int height) {
    return isActive() ? SteamAPI_Client()->WriteScreenshot(rgb, width, height) : 0;
}

bool SteamServices::setScreenshotLocation(SteamClient::ScreenshotHandle screenshot, std::string_view location) {
    return isActive() && SteamAPI_Client()->SetLocation(screenshot, location);
}
