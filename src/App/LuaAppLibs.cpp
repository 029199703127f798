#include "App/LuaAppLibs.h"

#include "App/VersionInfo.h"
#include "Menus/GameSetup.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/Setup/GameSettings.h"
#include "SimVis/MovieRecorder.h"
#include "SimVis/Screenshot.h"
#include "Util/Text.h"

namespace {

std::string getVersionInfo() {
    return strFormat("Version: %d.%d (%s %s)  Net: %d", VersionInfo::kMajorVersion, VersionInfo::kMinorVersion,
                     "Tamsel Alpha", "March 2014", VersionInfo::kNetworkVersion);
}

std::string getGameSetting(std::string_view option) {
    return GameSettings::i()->getOptionChoice(option);
}

}  // namespace

LuaLibrary makeLuaAppMiscLib() {
    LuaLibrary lib("luaappmisc");
    MovieRecorder::bindFunctions(lib);
    lib.bind("GetVersionInfo", &getVersionInfo)
        .does("A line with the game's version and the version of its network protocol.");
    bindScreenshotFunctions(lib);
    return lib;
}

LuaLibrary makeLuaGameSettingsLib() {
    LuaLibrary lib("luagamesettings");
    lib.constant("GR_CAMPAIGN", GameRubric::Campaign);
    lib.constant("GR_SKIRMISH", GameRubric::Skirmish);
    lib.constant("GR_MULTIPLAYER", GameRubric::Multiplayer);
    lib.bind("GetGameRubric", [] { return GameSettings::i()->getGameRubric(); })
        .does("The kind of game being played: one of the GR_ constants.");
    lib.bind("GetGameSettingAsString", &getGameSetting)
        .does("The chosen value of the game's setting of that name, as text.");
    lib.bind("GetGameSettingAsNumber",
             [](std::string_view option) { return static_cast<float>(strtodEnglish(getGameSetting(option))); })
        .does("The chosen value of the game's setting of that name, as a number.");
    lib.bind("EnableBuildInBadges", [] { UI::GameSetup::enableBuiltInBadges(true); })
        .does("Offers the game's own badges in the game's setup.");
    return lib;
}
