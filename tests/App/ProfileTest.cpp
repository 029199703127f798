/*
 * Runs the game on the test's own files and checks what player profiles keep, where they are kept
 * and what depends on them. A typical test joins a profile, changes it, then selects it again or
 * starts the game anew and compares what came back from disk. Some tests write files under
 * bin/Profiles themselves, to stand for damaged or older data. Tests that need an environment
 * variable or a Steam client in place before the start make their own TestApp, since the fixture's
 * game is already running.
 */
#include "App/Profile/PlayerProfile.h"
#include "App/Profile/PlayerProfileManager.h"
#include "App/SteamServices.h"
#include "MainUI/KeyBindings.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/ProfileProgress.h"
#include "Sound/SoundManager.h"
#include "Support/Game/TestApp.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

using testing::ElementsAre;

namespace {

struct Profiles : testing::Test {
    void SetUp() override { ASSERT_TRUE(game.start()) << game.error(); }

    // Both accessors ask again at each call, so they can be used after a restart. current() needs
    // a selected profile, since it dereferences the pointer.
    static PlayerProfileManager& manager() { return *PlayerProfileManager::i(); }
    static PlayerProfile& current() { return *manager().getCurrentProfile(); }
    // Selects the profile, making it first if its name is new. The result of createProfile is left
    // unchecked: it refuses a name that exists, and the login then takes the profile already
    // there, which is how tests read one again.
    static PlayerProfile& join(std::u16string_view name) {
        manager().createProfile(name);
        manager().loginProfile(name);
        return current();
    }

    TestApp game;
};

/// Stands for the Steam client, which is another program.
struct FakeSteam final : SteamClient {
    // Installed for as long as the object lives, so it has to be declared before the TestApp that
    // uses it: the game then starts with the client in place and is destroyed before the client
    // goes.
    FakeSteam() { SteamAPI_InstallClient(this); }
    ~FakeSteam() override { SteamAPI_InstallClient(nullptr); }

    std::string GetCurrentGameLanguage() override { return language; }
    void SetOverlayNotificationPosition(OverlayPosition) override {}
    bool RequestCurrentStats() override { return true; }
    bool GetStat(std::string_view, int&) override { return false; }
    bool SetStat(std::string_view, int) override { return false; }
    bool SetAchievement(std::string_view name) override { return achievements.emplace_back(name), true; }
    void HookScreenshots(bool hook) override { hooked = hook; }
    ScreenshotHandle WriteScreenshot(std::span<const std::uint8_t>, int, int) override { return 0; }
    bool SetLocation(ScreenshotHandle, std::string_view) override { return false; }
    bool TakeScreenshotRequest() override { return false; }

    std::string language = "german";
    std::vector<std::string> achievements;
    bool hooked = false;
};

}  // namespace

TEST_F(Profiles, EverythingInAProfileSurvivesARestartAndANewRun) {
    join(u"Other");
    PlayerProfile& profile = join(u"Zo\u00EB");
    const MD5Digest level = MD5Digest::fromBytes(MD5::Of("x", 1));
    const ProfilePlayerSlot slot{true, 2, 1, 3, 4};
    const FleetColours colours{0xFF010203, 0xFFFFFEFD};
    profile.setPlayerColours(colours);
    profile.setCPUColours(0, colours);
    profile.setEmblem("profiles:badges\\mine.tga");
    profile.setPlayerSlot(0, slot);
    profile.setLastSPLevel(level);
    profile.setGameSetting("Deathmatch", "resources", "high");
    profile.setCampaignStarted("longwatch", true);
    profile.setMissionComplete("longwatch", 2, true);
    profile.setDontShowWarning("OldDriver");
    // The second name holds a quotation mark and the brackets that close a Lua long string, so
    // neither plain form of quoting could hold it unescaped.
    profile.getIgnoreList() = {u"Troll", u"\"]]"};
    profile.getOptions().setAudioOptions({.musicVolume = 0.25f});
    // This changes the app's bindings and not the profile object, yet it has to be saved with the
    // current profile.
    game.app().getKeyBinding().find(2)->setKeys(std::vector<int>{Key::Shift, 'Q'});

    const auto expectAllThere = [&] {
        ASSERT_TRUE(manager().hasCurrentProfile());
        PlayerProfile& loaded = current();
        EXPECT_EQ(loaded.getName(), u"Zo\u00EB");
        EXPECT_EQ(loaded.loadChatName(), u"Zo\u00EB");
        EXPECT_EQ(loaded.getPlayerColours(), colours);
        EXPECT_EQ(loaded.getCPUColours(0), colours);
        EXPECT_EQ(loaded.getEmblem(), "profiles:badges\\mine.tga");
        ProfilePlayerSlot loadedSlot;
        EXPECT_TRUE(loaded.getPlayerSlot(0, loadedSlot) && loadedSlot == slot);
        EXPECT_FALSE(loaded.getPlayerSlot(1, loadedSlot));
        EXPECT_EQ(loaded.getLastSPLevel(), level);
        EXPECT_EQ(loaded.getLastMPLevel(), std::nullopt);
        EXPECT_EQ(loaded.getGameSetting("Deathmatch", "resources"), "high");
        EXPECT_TRUE(loaded.isCampaignStarted("longwatch") && loaded.isMissionComplete("longwatch", 2));
        EXPECT_EQ(loaded.getMaxMission("tutorial"), 1);
        EXPECT_FALSE(loaded.shouldShowWarning("olddriver"));
        EXPECT_THAT(loaded.getIgnoreList(), ElementsAre(u"Troll", u"\"]]"));
        // The sound manager is asked, not the profile, so this passes only if loading also applies
        // the options.
        EXPECT_EQ(SoundManager::instance()->getMusicVolume(), 0.25f);
        EXPECT_EQ(AppObj::formatWithKeyName(2, u"Move (%s)"), u"Move (Shift+Q)");
    };
    // First a restart that the app carries out as its frames run, then a whole new start. After
    // each, the profile has to be selected again without a login.
    game.app().requestState(AppRequest::Restart);
    ASSERT_TRUE(game.runFrames());
    expectAllThere();
    ASSERT_TRUE(game.start());
    expectAllThere();

    ASSERT_TRUE(manager().selectProfile(u"other"));
    EXPECT_EQ(AppObj::formatWithKeyName(2, u"Move (%s)"), u"Move (M)");
    EXPECT_THAT(game.reports.warnings, testing::IsEmpty());
}

TEST_F(Profiles, NamesAreUniqueInTheirFirstSixteenCharacters) {
    EXPECT_TRUE(manager().createProfile(u"Admiral Longnamesworth"));
    // Both names are cut to 16 characters, 8 for "Admiral " and 8 for "Longname", and then differ
    // in case alone, so the second is refused.
    EXPECT_FALSE(manager().createProfile(u"ADMIRAL LONGNAMEly"));
    EXPECT_FALSE(manager().hasCurrentProfile());
    ASSERT_TRUE(game.start());
    ASSERT_EQ(manager().getProfileCount(), 1u);
    EXPECT_EQ(manager().getProfileName(0), u"Admiral Longname");
}

TEST_F(Profiles, NewFoldersFollowTheHighestValidOneAndGetTheDefaultFiles) {
    // UTF-16 little endian: the mark FF FE, then one character in two bytes. The length 4 is given
    // because the text holds a zero byte, and the literal is split because the A would otherwise
    // be read as part of the hex escape.
    game.files.write("bin/Profiles/Profile3/name.dat", std::string_view("\xFF\xFE"
                                                                        "A\0",
                                                                        4));
    // Without the mark this folder does not count, so the next number is 3 + 1 = 4 and not 10, and
    // the profile count is 2, for A and B.
    game.files.write("bin/Profiles/Profile9/name.dat", "no mark");
    game.writeData("defprofile/notes/deep/a.txt", "copied");
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(manager().createProfile(u"B"));
    EXPECT_EQ(manager().getProfileCount(), 2u);
    EXPECT_EQ(game.files.read("bin/Profiles/Profile4/name.dat"), std::string("\xFF\xFE"
                                                                             "B\0",
                                                                             4));
    EXPECT_EQ(game.files.read("bin/Profiles/Profile4/notes/deep/a.txt"), "copied");
}

TEST_F(Profiles, DeletingRemovesTheFolderAndOnlyUnselectsTheProfileItself) {
    join(u"A");
    join(u"B");
    EXPECT_FALSE(manager().deleteProfile(u"C") || manager().selectProfile(u"C"));
    EXPECT_TRUE(manager().deleteProfile(u"a"));
    EXPECT_EQ(current().getName(), u"B");
    EXPECT_TRUE(manager().deleteProfile(u"B"));
    EXPECT_FALSE(manager().hasCurrentProfile());
    game.stop();
    EXPECT_TRUE(std::filesystem::is_empty(game.files / "bin/Profiles"));
}

// An installation may keep its profiles beside the game; the log tells where they were looked for.
TEST(ProfileFolder, IsTheInstallationsWhenItHasOneAndTheLogSaysWhich) {
    TestApp game;
    const std::string installation = game.files / "installation";
    const struct {
        const char* root;
        bool rootHasProfiles;
        const char* trace;
        std::u16string_view profile;
        const char* nameFile;
    } cases[] = {
        {nullptr, false, "Could not find VKR_Root\\, using ..profiles\\", u"A", "bin/Profiles/Profile1/name.dat"},
        {installation.c_str(), false, "Could not find VKR_Root\\bin\\profiles\\, using ..profiles\\", u"B",
         "bin/Profiles/Profile2/name.dat"},
        {installation.c_str(), true, "Using VKR_Root\\bin\\profiles for profiles folder", u"C",
         "installation/bin/Profiles/Profile1/name.dat"},
    };
    // The cases build on each other. The second falls back to the same bin/Profiles, where A
    // already has Profile1, so B gets Profile2. The third makes the installation's folder before
    // the start, and numbering begins there at Profile1.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.trace);
        each.root ? setenv("VKR_Root", each.root, true) : unsetenv("VKR_Root");
        if (each.rootHasProfiles)
            std::filesystem::create_directories(installation + "/bin/Profiles");
        game.reports.clear();
        ASSERT_TRUE(game.start()) << game.error();
        EXPECT_THAT(game.reports.traces, testing::Contains(each.trace));
        EXPECT_TRUE(PlayerProfileManager::i()->createProfile(each.profile));
        EXPECT_TRUE(game.files.exists(each.nameFile));
    }
    game.stop();
    unsetenv("VKR_Root");
}

TEST_F(Profiles, DamagedFilesFallBackToTheDefaults) {
    const float standardVolume = join(u"A").getOptions().getAudioOptions().sfxVolume;
    const auto reloadWith = [&](std::string_view config) -> PlayerProfile& {
        // Unselects first, so that nothing the profile might save on leaving can replace the
        // config written next. The login then has to read the file again.
        manager().unselectProfile();
        game.files.write("bin/Profiles/Profile1/playercfg.lua", config);
        return join(u"A");
    };

    EXPECT_EQ(reloadWith("version = 0 PlayerSetup = {taskbar = 5}").getTaskbar(), 0);
    EXPECT_TRUE(game.reports.contains("Profile version does not match."));

    game.files.write("bin/Profiles/Profile1/playerlist.lua", "WhisperList = {'Friend'}");
    // The version fits, but Options holds nothing except one volume. The options fall back to the
    // defaults, so the volume is the standard one and not the file's 0, while taskbar and the
    // separate list file are still read.
    reloadWith("version = 1 PlayerSetup = {taskbar = 5} Options = {AudioOptions = {sfxVolume = 0}}");
    EXPECT_TRUE(game.reports.contains("Error loading options from player profile, restoring defaults"));
    EXPECT_EQ(current().getOptions().getAudioOptions().sfxVolume, standardVolume);
    EXPECT_EQ(current().getTaskbar(), 5);
    EXPECT_THAT(current().getWhisperList(), ElementsAre(u"Friend"));
}

TEST_F(Profiles, AppearancesCanBeReset) {
    PlayerProfile& profile = join(u"A");
    const auto colours = profile.getPlayerColours();
    const auto swatch = profile.getColourSwatch(0);
    // Had the colours been empty from the start, the comparison after the reset could pass with
    // nothing restored.
    ASSERT_TRUE(colours && swatch);
    profile.setPlayerColours({});
    profile.setColourSwatch(0, 0);
    profile.setCPUEmblem(1, "other");

    profile.resetPlayerSetup();
    EXPECT_EQ(profile.getPlayerColours(), colours);
    EXPECT_EQ(profile.getColourSwatch(0), swatch);
    // The player's reset leaves this computer player's emblem alone. resetCPUSettings restores it
    // by index, and refuses the index 99.
    EXPECT_NE(profile.getCPUEmblem(1), profile.getCPUEmblem(1, PlayerProfile::Source::Default));
    EXPECT_TRUE(profile.resetCPUSettings(1));
    EXPECT_EQ(profile.getCPUEmblem(1), profile.getCPUEmblem(1, PlayerProfile::Source::Default));
    EXPECT_FALSE(profile.resetCPUSettings(99));
}

TEST_F(Profiles, TheGameRulesSeeTheCurrentProfile) {
    const GameRulesLibrary& rules = *GameRulesLibrary::instance();
    const MD5Digest campaign = *rules.findByName(GameRulesLibrary::kCampaignRules);
    join(u"Ada").setLastMPGameRules(campaign);
    EXPECT_EQ(ProfileProgress::current(), &current());
    EXPECT_EQ(rules.chooseDefaultRules(), campaign);

    manager().unselectProfile();
    EXPECT_EQ(ProfileProgress::current(), nullptr);
    EXPECT_EQ(rules.chooseDefaultRules(), *rules.findByName("Deathmatch"));
}

TEST(Steam, GivesTheLanguageAndTakesTheAchievements) {
    EXPECT_FALSE(SteamServices::setAchievement("EARLY"));
    FakeSteam steam;
    TestApp game;
    game.writeData("locale/German/keys.dat", "");
    ASSERT_TRUE(game.start()) << game.error();
    EXPECT_EQ(game.app().getLanguage(), "German");
    EXPECT_TRUE(steam.hooked && SteamServices::statsRequested());

    PlayerProfile profile(u"A");
    // Three lessons, finished out of order, earn one achievement between them. Mission 4 earns its
    // own, while mission 5, set to false, and the fanmade campaign earn none.
    for (const int lesson : {3, 1, 2})
        profile.setMissionComplete("tutorial", lesson, true);
    profile.setMissionComplete("longwatch", 4, true);
    profile.setMissionComplete("longwatch", 5, false);
    profile.setMissionComplete("fanmade", 1, true);
    EXPECT_THAT(steam.achievements, ElementsAre("VKR_TUTORIAL_COMPLETE", "VKR_MISSION4_COMPLETE"));

    steam.language = "icelandic";
    ASSERT_TRUE(game.start()) << game.error();
    EXPECT_EQ(game.app().getLanguage(), "English");
}

// Profiles written before anti-aliasing was an option lack its key: they keep their other options, and get it on.
TEST_F(Profiles, AProfileWithoutTheAntiAliasingOptionKeepsItsOptionsAndItsChoiceIsKept) {
    join(u"A").getOptions().setAudioOptions({.musicVolume = 0.25f});
    current().save();
    const std::string file = "bin/Profiles/Profile1/playercfg.lua";
    const std::string written = game.files.read(file);
    // Makes sure that the key is there to be removed, as otherwise the rest would test an
    // unchanged file.
    ASSERT_THAT(written, testing::HasSubstr("antiAliasing"));
    game.files.write(file, std::regex_replace(written, std::regex("antiAliasing\\s*=\\s*[0-9.]+,?"), ""));

    manager().unselectProfile();
    PlayerProfile& earlier = join(u"A");
    // One missing key is filled in with 4 and the volume 0.25 is kept, unlike the damaged options
    // above, which fell back to the defaults.
    EXPECT_FALSE(game.reports.contains("restoring defaults"));
    EXPECT_EQ(earlier.getOptions().getAudioOptions().musicVolume, 0.25f);
    EXPECT_EQ(earlier.getOptions().getVideoOptions().antiAliasing, 4);

    VideoOptions off = earlier.getOptions().getVideoOptions();
    // Zero has to come back as the player's choice and not be taken for a missing value.
    off.antiAliasing = 0;
    earlier.getOptions().setVideoOptions(off);
    earlier.save();
    manager().unselectProfile();
    EXPECT_EQ(join(u"A").getOptions().getVideoOptions().antiAliasing, 0);
}

// A profile saved while a key was free keeps it for the action that the player gave it, where the game has since
// bound that key to another action by default: the other goes without a key in that profile, and stays so when the
// profile is saved again. A profile that changed none of these keys has the defaults.
TEST_F(Profiles, AKeyThatAProfileGaveAnActionStaysItsWhereTheGameLaterBindsItToAnother) {
    const struct {
        int kept;       // the binding that the profile moved onto the key
        int displaced;  // the binding that the game has on that key by default
    } cases[] = {{2, 46}, {7, 49}};
    join(u"Other");
    join(u"Old");
    for (const auto& [kept, displaced] : cases) {
        // getKeyBindingFile gives the game's defaults, getKeyBinding the keys in force. Empty
        // defaults would make the later comparison meaningless, as there would be no key to take
        // over.
        const std::vector<int> keys = game.app().getKeyBindingFile().find(displaced)->getKeys();
        ASSERT_FALSE(keys.empty());
        game.app().getKeyBinding().find(kept)->setKeys(keys);
    }
    current().save();
    // The first pass reads what was saved after the change, the second what the first pass loaded
    // and saved. A displaced action whose lack of keys was not stored would get its default key
    // back here.
    for (int read = 0; read < 2; ++read) {
        manager().unselectProfile();
        join(u"Old");
        for (const auto& [kept, displaced] : cases) {
            const KeyBindings& bindings = game.app().getKeyBinding();
            EXPECT_TRUE(bindings.find(kept)->equalKeys(game.app().getKeyBindingFile().find(displaced)->getKeys()))
                << kept << " on its read " << read;
            EXPECT_THAT(bindings.find(displaced)->getKeys(), testing::IsEmpty())
                << displaced << " on its read " << read;
        }
        current().save();
    }
    // Other changed no keys, so bindings 2, 46 and 49 are on M, Z and K again.
    ASSERT_TRUE(manager().selectProfile(u"other"));
    EXPECT_EQ(AppObj::formatWithKeyName(2, u"Move (%s)"), u"Move (M)");
    EXPECT_EQ(AppObj::formatWithKeyName(46, u"(%s)"), u"(Z)");
    EXPECT_EQ(AppObj::formatWithKeyName(49, u"(%s)"), u"(K)");
}
