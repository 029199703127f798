// Player profiles, through the profile manager of the running application: each input is one file of a profile's
// folder, the first byte saying which (0 its values, 1 its ignore and whisper lists, 2 its name), beside the other
// files of a profile that the game made and saved. The folder is found as at startup, logged in with its options
// applied, every value read as the screens read them, and saved again. A bad file is traced, skipped or replaced by the
// default profile; what must hold is that none crashes the reader, the options it hands on or the saving. With
// VKR_FUZZ_SEEDS set to a folder the program writes that saved profile's files there as seeds, and stops.

#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "Debug/Debug.h"
#include "Fuzz/FuzzInterface.h"
#include "Fuzz/FuzzSupport.h"
#include "Orvask/FilePath.h"
#include "Orvask/MD5.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::array<const char*, 3> kFiles = {"playercfg.lua", "playerlist.lua", "name.dat"};
/// The campaigns and the computer players that the game asks a profile about.
constexpr std::array<const char*, 3> kCampaigns = {"longwatch", "tutorial", "skirmish"};
constexpr int kPlayers = 8;

PlayerProfileManager& manager() {
    return *PlayerProfileManager::i();
}

/// Its files, in the folder of the alias "profiles:".
struct Profile {
    std::string folder;
    std::map<int, std::vector<std::uint8_t>> files;
};

/// A profile as a player leaves it: colours, lists, progress and settings changed, then saved.
Profile madeProfile() {
    manager().createProfile(u"Tessaly Vorne");
    manager().loginProfile(u"Tessaly Vorne");
    PlayerProfile& profile = *manager().getCurrentProfile();
    profile.setChatName(u"Vorne");
    profile.setPlayerColours({0xFF102030, 0xFFE0D0C0});
    profile.setColourSwatch(2, 0xFF336699);
    profile.setCPUColours(1, {0xFF405060, 0xFF708090});
    profile.setCPUEmblem(1, "builtin:badges\\3.tga");
    profile.setPlayerSlot(0, {true, 2, 1, 0, 3});
    profile.setGameSetting("Deathmatch", "resources", "high");
    profile.setLastMPLevel(MD5Digest::fromBytes(MD5::Of("crossroads", 10)));
    profile.setCampaignStarted("longwatch", true);
    profile.setMaxMission("longwatch", 2);
    profile.setMissionComplete("longwatch", 1, true);
    profile.unlockAnimatic("opening");
    profile.setDontShowWarning("OldDriver");
    profile.getIgnoreList() = {u"Grell", u"Oduna"};
    profile.getWhisperList() = {u"Marrow"};
    Profile made{"profiles:" + manager().saveCurrentAndGetFolder().value_or("") + '\\', {}};
    for (int kind = 0; kind < int(kFiles.size()); ++kind)
        made.files[kind] = FilePath::ReadFile(made.folder + kFiles[kind]).value_or(std::vector<std::uint8_t>{});
    manager().unselectProfile();
    return made;
}

const Profile& savedProfile() {
    static const Profile made = madeProfile();
    return made;
}

/// Everything that the set-up, options and campaign screens ask of a profile.
void readAll(PlayerProfile& profile) {
    static_cast<void>(profile.getVersion());
    static_cast<void>(profile.loadChatName());
    static_cast<void>(profile.getEmblem());
    static_cast<void>(profile.getPlayerColours());
    for (int index = 0; index < kPlayers; ++index) {
        static_cast<void>(profile.getColourSwatch(index));
        static_cast<void>(profile.getCPUColours(index));
        static_cast<void>(profile.getCPUEmblem(index));
        ProfilePlayerSlot slot;
        static_cast<void>(profile.getPlayerSlot(index, slot));
    }
    static_cast<void>(profile.getTaskbar());
    static_cast<void>(profile.getRecord());
    static_cast<void>(profile.getGameSetting("Deathmatch", "resources"));
    static_cast<void>(profile.getLastMPGameRules());
    static_cast<void>(profile.getLastMPLevel());
    static_cast<void>(profile.getLastSPLevel());
    for (const char* campaign : kCampaigns) {
        static_cast<void>(profile.isCampaignStarted(campaign));
        for (int mission = 1; mission <= profile.getMaxMission(campaign) && mission <= kPlayers; ++mission)
            static_cast<void>(profile.isMissionComplete(campaign, mission));
    }
    static_cast<void>(profile.isAnimaticUnlocked("opening"));
    static_cast<void>(profile.shouldShowWarning("OldDriver"));
    static_cast<void>(profile.getIgnoreList().size() + profile.getWhisperList().size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::interfaceApplication();
    if (const char* seeds = std::getenv("VKR_FUZZ_SEEDS")) {
        for (const auto& [kind, bytes] : savedProfile().files) {
            std::ofstream seed(std::string(seeds) + "/" + kFiles[kind], std::ios::binary);
            seed.put(char(kind));
            seed.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        std::exit(0);
    }
    static_cast<void>(savedProfile());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || data[0] >= kFiles.size())
        return 0;
    static_cast<void>(fuzz::quietReports());
    // The manager finds its profiles once, at startup; it is started again for each input, off the old profile.
    manager().unselectProfile();
    PlayerProfileManager::shutdown();
    for (const auto& [kind, bytes] : savedProfile().files)
        FilePath::WriteFile(savedProfile().folder + kFiles[kind],
                            kind == data[0] ? fuzz::Bytes(data + 1, size - 1) : fuzz::Bytes(bytes));
    PlayerProfileManager::shutdown();
    FilePath::RemoveAlias("profiles", "profiles directory");
    try {
        PlayerProfileManager::startup();
        if (manager().getProfileCount() == 0)
            return 0;
        if (!manager().loginProfile(manager().getProfileName(0)))
            return 0;
        PlayerProfile& profile = *manager().getCurrentProfile();
        readAll(profile);
        profile.save();
    } catch (const FatalError&) {
    }
    return 0;
}
