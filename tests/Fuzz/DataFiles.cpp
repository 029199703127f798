// The data files whose fields the game applies, written by strangers: a sub-system, a missile, a resource, a dust
// cloud, a cloud, a pebble, a nebula or a weapon fire definition, a navigation light style, a lens flare, a tactical
// icon, a campaign, the tuning values, the camera's settings, the subtitles' themes and regions, the unit caps, the
// sensors manager's settings, the ping templates, the interface's sounds, its string table, the command and tactics
// icons, the font map, the battle chatter, an attack style, a battle scar type or the sensors view's blob styles, laid
// over the starter game's own file of that name in the running application and read by the game's reader for it, as the
// game reads it when a level or the interface first asks. The first byte of an input picks the file and the rest is its
// text. A refusal (a script error, a number out of range, a script past its budget, a fatal report) is the right
// answer; a crash, a sanitizer's report or a hang is a finding.

#include "App/Match.h"
#include "App/Render/Fonts.h"
#include "App/Subtitle/SubtitleManager.h"
#include "BattleScar/BattleScarManager.h"
#include "Command/Attack/AttackCommandStaticInfo.h"
#include "Debug/Debug.h"
#include "Fuzz/FuzzGame.h"
#include "Fuzz/FuzzSupport.h"
#include "MainUI/PingManager.h"
#include "MainUI/SensorsBlobs.h"
#include "MainUI/SensorsManager.h"
#include "MainUI/TacticalOverlay.h"
#include "Objects/Core/Light/LensFlare.h"
#include "Rules/Campaign.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/UnitCaps/UnitCaps.h"
#include "Sim/SobType.h"
#include "Sim/Tuning/ITweak.h"
#include "SimVis/Camera/CameraSettings.h"
#include "SimVis/Icons/CommandIcons.h"
#include "SimVis/Icons/TacticsIcons.h"
#include "SimVis/NavLightManager.h"
#include "Sob/Static/SobStatic.h"
#include "Sound/SoundEventHandler.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"
#include "UI/StringTable.h"
#include "UI/UISoundMap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

namespace {

using fuzz::kOverlay;  // a mod folder in the user folder, which overrides the starter data

/// A type of object whose definition is loaded, the first time as a level that places one loads it, and then again as
/// tuning loads a changed file: a trial first, then in place. The statics that the trials made stay, as the scripts
/// may still hold them.
template <SobType Type>
void loadType(const char* name) {
    SobStatic::findOrLoad(Type, name, true);
}

/// A module or table that reads its file as it starts, started again as the game does: the last one stops first.
template <auto Stop, auto Start>
void restart(const char*) {
    Stop();
    Start();
}

/// One kind of file: where it lies under the data folder, and how the game reads it, by the name or the path that the
/// game gives its reader.
struct Reader {
    const char* file;
    const char* name;
    void (*read)(const char* name);
};

constexpr std::array<Reader, 28> kReaders{{
    {"subsystem/sub_hangar/sub_hangar.subs", "sub_hangar", loadType<SobType::SubSystem>},
    {"missile/missile_light/missile_light.miss", "missile_light", loadType<SobType::Missile>},
    {"resource/asteroid/asteroid_1/asteroid_1.resource", "asteroid_1", loadType<SobType::Asteroid>},
    {"resource/salvage/salvage_small/salvage_small.resource", "salvage_small", loadType<SobType::Salvage>},
    {"dustcloud/dustcloud_1/dustcloud_1.dustcloud", "dustcloud_1", loadType<SobType::DustCloud>},
    {"cloud/cloud_1/cloud_1.cloud", "cloud_1", loadType<SobType::Cloud>},
    {"pebble/pebble_1/pebble_1.pebble", "pebble_1", loadType<SobType::Pebble>},
    {"nebula/nebula_1/nebula_1.nebula", "nebula_1", loadType<SobType::Nebula>},
    {"scripts/weaponfire/plasma_bolt/plasma_bolt.wf", "plasma_bolt", loadType<SobType::WeaponFire>},
    // The styles are kept by name once read: the cache goes first.
    {"scripts/navlightstyles/strobe.navs", "strobe",
     [](const char* name) {
         NavLightManager::shutdown();
         NavLightManager::getStyle(name);
     }},
    {"effect/lensflare/sun.flare", "sun", [](const char* name) { LensFlare::load(name); }},
    {"ui/tacticalicons/frigate.ti", "frigate", [](const char* name) { TacticalOverlay().getIcon(name); }},
    {"leveldata/campaign/longwatch.campaign", "longwatch",
     [](const char* name) {
         Campaign campaign;
         campaign.beginCampaign(name);
         campaign.endCampaign();
     }},
    {"scripts/tuning.lua", "data:scripts/tuning.lua", [](const char* path) { std::make_unique<ITweak>()->load(path); }},
    {"ui/camera.lua", "data:ui/camera.lua", [](const char* path) { CameraSettings().load(path); }},
    {"ui/subtitle.lua", "", [](const char*) { SubtitleManager().readDefinitions({}); }},
    // A new universe reads the caps into caps of its own.
    {"scripts/unitcaps/normal.lua", "Data:Scripts\\Unitcaps\\Normal.lua",
     [](const char* path) { UnitCaps().loadFile(path); }},
    {"ui/sensorsmanager/sensorsmanager.lua", "",
     [](const char*) { SensorsManager::loadSettings(SensorsManager::kFile); }},
    // The game's modules, as a game starts them: the last game's go first.
    {"ui/pings/pings.lua", "", restart<PingManager::stopModule, PingManager::startModule>},
    {"sound/speech/chatter.lua", "", restart<SoundEventHandler::shutdown, SoundEventHandler::startup>},
    // The interface's tables, as the screen manager starts them: the last ones go first.
    {"ui/newui/uisound.lua", "", restart<UISoundMap::shutdown, UISoundMap::startup>},
    {"ui/newui/uistringtable.lua", "", restart<StringTable::shutdown, StringTable::startup>},
    {"ui/commandicons/commandicons.lua", "", [](const char*) { CommandIcons::startup(); }},
    {"ui/tacticsicons/tacticsicons.lua", "", [](const char*) { TacticsIcons::startup(); }},
    // Read again, and every font loaded again by it, as when the window changes size.
    {"locale/english/fontmap.lua", "", [](const char*) { fontsFollowScreenSize(); }},
    // As a ship's definition reads the style that it flies against every family.
    {"scripts/attack/attackrun.lua", "attackrun",
     [](const char* name) {
         AttackCommandStaticInfo(FamilyList::instance().attack.size())
             .loadAttackStyle(name, AttackCommandStaticInfo::kAllFamilies);
     }},
    // A type is kept by name once read, and a name that gave none as missing: a new manager, as a game starts one.
    {"art/battlescar/default.lua", "default",
     [](const char* name) {
         BattleScarManager::startup();
         BattleScarManager::registerScarType(name);
     }},
    // The sensors view's blob styles, as a game starts its modules: the last game's go first.
    {"ui/sensorsmanager/blobs.lua", "", restart<SensorsBlobs::stopModule, SensorsBlobs::startModule>},
}};

TempFolder& userFolder() {
    static TempFolder folder;
    return folder;
}

/// Started once, with the overlay in place. The mod's folder of texts is found at the start alone: it is there from
/// the start, as a mod's would be.
Match& application() {
    static Match* const match = [] {
        userFolder().write(kOverlay + "/locale/english/keeper.txt", "");
        return fuzz::startOverOverlay(userFolder());
    }();
    return *match;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    const auto input = fuzz::pickFile(data, size, kReaders.size());
    if (!input)
        return 0;
    const Reader& reader = kReaders[input->kind];
    const std::string_view text = input->text;
    application();
    const std::string path = userFolder() / (kOverlay + "/" + reader.file);
    try {
        userFolder().write(kOverlay + "/" + reader.file, text);
        reader.read(reader.name);
    } catch (const FatalError&) {
    }
    std::filesystem::remove(path);  // the starter game's own file is back for the next input
    return 0;
}
