/*
 * Keeps the installed client apart from the connected one: installing only offers a client, and
 * SteamAPI_Init() must follow before SteamAPI_Client() or the callbacks see it.
 */
#include "Platform/Steam.h"

namespace {

SteamClient* g_installedClient = nullptr;
SteamClient* g_connectedClient = nullptr;
std::string g_levelName;

/// Never destroyed, so that an object with static lifetime can still withdraw its handler.
std::function<void()>& screenshotHandler() {
    static auto* handler = new std::function<void()>;
    return *handler;
}

}  // namespace

void SteamAPI_InstallClient(SteamClient* client) {
    // Disconnects first, so that the earlier client is not used once it has been replaced.
    SteamAPI_Shutdown();
    g_installedClient = client;
}

bool SteamAPI_Init() {
    g_connectedClient = g_installedClient;
    return g_connectedClient != nullptr;
}

void SteamAPI_Shutdown() {
    g_connectedClient = nullptr;
}

SteamClient* SteamAPI_Client() {
    return g_connectedClient;
}

void SteamAPI_SetScreenshotRequestedHandler(std::function<void()> handler) {
    screenshotHandler() = std::move(handler);
}

void SteamAPI_RunCallbacks() {
    // The request is taken before the handler is checked, so one made while no handler is set is
    // dropped, not kept for later.
    if (g_connectedClient && g_connectedClient->TakeScreenshotRequest() && screenshotHandler()) {
        screenshotHandler()();
    }
}

void SetLevelNameForSteamError(std::string_view level) {
    g_levelName = level;
}

const std::string& GetLevelNameForSteamError() {
    return g_levelName;
}
