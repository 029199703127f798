/*
 * Checks where the game finds its data and the player's files, and which source wins when several
 * hold the same name. Tests build a small installation in a temporary folder, mount it with a
 * command line, and read through aliases such as data: and locale: to see whose content comes
 * back. Aliases, archives, options and environment variables belong to the whole process, so the
 * fixtures clear them before and after. The Dictionaries test uses a full TestApp instead.
 */
#include "App/Data/DataPaths.h"

#include "App/Data/Archives.h"
#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Platform/CmdLine.h"
#include "Sim/Setup/BadgeRef.h"
#include "Sim/Setup/LocalizerData.h"
#include "Support/BuildPaths.h"
#include "Support/Game/TestApp.h"

#include <gmock/gmock.h>

namespace {

/// An installation in a temporary folder, with the game started in bin/run.
struct DataPaths : testing::Test {
    DataPaths() {
        // A value set on the machine would otherwise take part in the search for the data.
        unsetenv("VKR_Root");
        files.write("data/locale/English/readme.txt", "");
        files.enter("bin/run");
    }
    ~DataPaths() override {
        // Runs before the members are destroyed, so the archives are let go while the temporary
        // folder still exists.
        unmount();
        CmdLine::Parse("");
        unsetenv("VKR_Root");
    }

    static void unmount() {
        ArchiveManager::Shutdown();
        FilePath::RemoveAllAliases();
    }
    bool mount(std::string_view options) {
        // Starts from nothing each time, so a test can mount repeatedly with different options
        // without sources of the last mount showing through.
        unmount();
        // The options have to be parsed before the archives start and the language is chosen. The
        // user folder is named each time to keep the player's real one out of it.
        CmdLine::Parse("-userfolder " + (files / "bin") + ' ' + std::string(options));
        ArchiveManager::Startup();
        return setupPathAliases(files / "data", chooseLanguage());
    }
    // Turns a file that cannot be read into the word "missing", so a check can tell it from an
    // empty file.
    static std::string read(std::string_view path) { return FilePath::ReadTextFile(path).value_or("missing"); }

    /// The priority of the source of data:<name>, found by holding a folder against it.
    int priorityOf(const std::string& name) {
        files.write("probe/" + name, "probe");
        // Raises the probe until its content is the one read. A source at 102 hides it up to 101
        // and loses at 102, since the alias added last wins a tie. A name that no source holds
        // gives 0, and a source above 199 gives -1.
        for (int priority = 0; priority < 200; ++priority) {
            FilePath::AddAlias("data", "probe", priority, FilePathHD::Create(files / "probe", StreamMode::Read));
            const bool probeWins = read("data:" + name) == "probe";
            FilePath::RemoveAlias("data", "probe");
            if (probeWins)
                return priority;
        }
        return -1;
    }
    void writeMod(const std::string& archive, const std::string& member) {
        files.writeArchive(archive, {{"data/" + member, archive}});
    }

    TempFolder files;
    ReportCapture reports;
};

}  // namespace

TEST_F(DataPaths, EachWayOfFindingTheDataBeatsTheOneBefore) {
    // Each step below adds a stronger place and leaves the weaker ones standing, so a change of
    // result shows the order between them.
    EXPECT_EQ(findDataFolder(), builtDataFolder().lexically_normal().string()) << "the data beside the program";
    setenv("VKR_Root", "/root", true);
    EXPECT_EQ(findDataFolder(), "/root\\data");
    // The capital K differs from the spelling used further down, and the folder is found all the
    // same.
    files.write("bin/Keeper.txt", "");
    EXPECT_EQ(findDataFolder(), files / "bin");
    files.write("bin/data/keeper.txt", "");
    EXPECT_EQ(findDataFolder(), files / "bin/data");
    files.write("data/Velkaris2.big", "");
    EXPECT_EQ(findDataFolder(), files / "data");
    // Taken as given: no folder of that name exists here.
    CmdLine::Parse("-datapath elsewhere");
    EXPECT_EQ(findDataFolder(), "elsewhere");
}

TEST_F(DataPaths, ALooseFileBeatsTheArchiveOnlyWithOverrideBigFile) {
    files.write("data/a.txt", "loose");
    files.writeArchive("data/Velkaris2.big", {{"data/a.txt", "archived"}});
    files.writeArchive("data/Velkaris2Classic.big", {{"data/a.txt", "classic"}});
    // The same three files lie there in each round, so the options alone decide the winner.
    for (const auto& [options, winner] :
         {std::pair{"", "archived"}, {"-overrideBigFile", "loose"}, {"-classic", "classic"}}) {
        ASSERT_TRUE(mount(options));
        EXPECT_EQ(read("data:a.txt"), winner);
    }
}

TEST_F(DataPaths, ModsMountFrom102Upward) {
    for (const std::string name : {"A", "B", "one", "two"})
        writeMod("data/" + name + ".big", name);
    writeMod("bin/DataWorkshopMODs/W.big", "W");
    // Has both kinds of line end and an empty line, which must not use up a priority: one gets 103
    // and two gets 104.
    files.write("bin/run/list.txt", "one.big\r\n\r\ntwo.big\n");
    files.write("loose/keeper.txt", "");
    files.write("loose/L", "");

    // Commas and semicolons both separate mods, and the list is unrolled in its place, so B comes
    // after it with 105. Workshop mods and mod folders each count from 102 again.
    ASSERT_TRUE(mount("-mod A.big,@list.txt;B.big -workshopmod W.big -moddatapath absent,loose"));
    for (const auto& [name, priority] :
         {std::pair{"A", 102}, {"one", 103}, {"two", 104}, {"B", 105}, {"W", 102}, {"L", 102}})
        EXPECT_EQ(priorityOf(name), priority) << name;
    EXPECT_TRUE(reports.contains("The mod folder absent is not used: no folder of that name with a keeper.txt"));
    EXPECT_FALSE(reports.contains("The mod folder loose"));

    // A missing list ends the mount with a fatal error, unlike a missing mod folder, which is
    // reported and passed over.
    EXPECT_THROW(mount("-mod @absent.txt"), FatalError);
    EXPECT_TRUE(reports.contains("Can't open mod-listing file 'absent.txt'"));
}

TEST_F(DataPaths, ACampaignMountsItsArchivesUpToTheFirstThatIsMissing) {
    writeMod("data/Saga.big", "story");
    writeMod("data/EnglishSaga.big", "texts");
    // This archive exists but is not reached, because the series stops at an earlier one that is
    // missing.
    writeMod("data/MusicSaga.big", "music");
    ASSERT_TRUE(mount("-dlccampaign Saga.big"));
    EXPECT_EQ(priorityOf("story"), 101);
    EXPECT_EQ(priorityOf("texts"), 51);
    EXPECT_EQ(read("data:music"), "missing");
}

TEST_F(DataPaths, AnArchiveShowsOneLanguageAndFallsBackToEnglish) {
    // The fixture's loose English folder is not enough here: with neither a French nor an English
    // archive the mount fails.
    EXPECT_FALSE(mount("-locale French"));
    EXPECT_TRUE(reports.contains("Didn't find path 'French.big' or English.big"));

    files.writeArchive(
        "data/Velkaris2.big",
        {{"locale.English/hello", "hello"}, {"locale.English/only", ""}, {"locale.French/hello", "salut"}});
    ASSERT_TRUE(mount("-locale french"));
    EXPECT_EQ(read("locale:hello"), "salut");
    // The file exists in English and is empty, so "missing" shows that a language that was found
    // is not filled up from English file by file.
    EXPECT_EQ(read("locale:only"), "missing");
    // With no German texts in the archive, the whole English set is mounted instead.
    ASSERT_TRUE(mount("-locale German"));
    EXPECT_EQ(read("locale:hello"), "hello");

    const std::string rules = files.writeArchive("rules.big", {{"data/rule", ""}, {"locale.English/name", "Duel"}});
    // Takes the texts and leaves the rest, so the rule in the same archive stays out of data:.
    EXPECT_TRUE(mapArchiveLocaleOnly(ArchiveManager::Instance()->LoadArchive(rules), 100));
    EXPECT_EQ(read("locale:name"), "Duel");
    EXPECT_EQ(read("data:rule"), "missing");
}

TEST_F(DataPaths, TheTenStockBadgesAreBuiltIn) {
    ASSERT_TRUE(mount(""));
    // A set drops equal contents, so ten entries from the default badge and the digits 0 to 8 show
    // that they all differ. The size check also rules out a failed read, which would give the word
    // "missing".
    std::set<std::string> images = {read(BadgeRef().getPath())};
    for (char digit = '0'; digit <= '8'; ++digit)
        images.insert(read(std::string("builtin:BADGES\\") + digit + ".TGA"));
    EXPECT_THAT(images, testing::AllOf(testing::SizeIs(10), testing::Each(testing::SizeIs(16428))));
    // The built-in badges can be read by name, but neither written nor found with a wildcard.
    EXPECT_FALSE(FilePath::WriteFile("builtin:badges\\0.tga", "x"));
    EXPECT_THAT(FilePath::Find("builtin:badges\\*.tga"), testing::IsEmpty());
}

// The program's own folder holds the player's scripts that run at a game's start and end, read from there; nothing
// that a script or a mod names may write into it (a saved game named "executable:..." among them), which would
// replace the program's files. The player's folders stay writable.
TEST_F(DataPaths, TheProgramsFolderIsReadButNeverWritten) {
    ASSERT_TRUE(mount(""));
    // On Linux this link names the running program, here the test's own, whose folder executable:
    // has to point to.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_TRUE(FilePath::FileExists("executable:" + program.filename().string()));
    for (const char* name : {"probe.sav", "probe.lua"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FilePath::WriteFile(std::string("executable:") + name, "x"));
        // The removal gives false when there was nothing to remove, and clears the file away if
        // the write did get through.
        EXPECT_FALSE(std::filesystem::remove(program.parent_path() / name)) << "it was written";
    }
    EXPECT_TRUE(FilePath::WriteFile("bin:probe.sav", "x") && files.exists("bin/probe.sav"));
}

TEST(Dictionaries, LoadInEitherFormAndStartingAgainDropsThoseAddedLater) {
    TestApp game;
    // The list says wide.dat while the file on disk is wide.ucs. An entry without a file does not
    // stop the start, and skipped.txt is there yet not loaded by it.
    game.writeData("locale/localedat.lua",
                   "Dictionaries = {{name = 'wide.dat'}, {name = 'absent.dat'}, {name = 'skipped.txt'}}");
    // A byte order mark, then "1 w" in little-endian UTF-16. The length is given because the text
    // holds null bytes, and the literal is split so that the 1 is not read as part of the hex
    // escape.
    game.writeData("locale/English/wide.ucs", std::string_view("\xFF\xFE"
                                                               "1\0 \0w\0",
                                                               8));
    game.writeData("locale/English/skipped.txt", "2 later");
    ASSERT_TRUE(game.start()) << game.error();
    EXPECT_EQ(Localizer::ConvertLocIDToLocalized(1), u"w");
    EXPECT_EQ(Localizer::FindText(2), nullptr);

    // Loads the plain text form by hand; starting the dictionaries again then drops its entry 2
    // and brings back entry 1 from the list.
    ASSERT_TRUE(LocalizerData::instance()->loadTextFile("locale:skipped.txt"));
    EXPECT_NE(Localizer::FindText(2), nullptr);
    ASSERT_TRUE(LocalizerData::startup());
    EXPECT_EQ(Localizer::FindText(2), nullptr);
    EXPECT_NE(Localizer::FindText(1), nullptr);
}

/// Points HOME and XDG_DATA_HOME into the test's folder, and back.
class UserFolders : public DataPaths {
protected:
    // The base has already made the temporary folder, so HOME can point into it here. The old
    // value is copied because setenv may invalidate what getenv returned.
    UserFolders() : m_home(std::getenv("HOME") ? std::getenv("HOME") : "") {
        setenv("HOME", (files / "home").c_str(), true);
        unsetenv("XDG_DATA_HOME");
    }
    ~UserFolders() override {
        setenv("HOME", m_home.c_str(), true);
        unsetenv("XDG_DATA_HOME");
    }

private:
    std::string m_home;
};

TEST_F(UserFolders, ThePlayersFilesLiveInTheStandardFolderAndEarlierOnesAreMovedUpUnlessNewerOnesAreThere) {
    // A folder not called run, so the standard place applies: .local/share under HOME until
    // XDG_DATA_HOME is set.
    files.enter("anywhere");
    EXPECT_EQ(userFolder(), files / "home/.local/share/velkaris2/");
    setenv("XDG_DATA_HOME", (files / "share").c_str(), true);
    EXPECT_EQ(userFolder(), files / "share/velkaris2/");

    files.write("share/velkaris2/bin/Profiles/Profile1/name.dat", "earlier");
    files.write("share/velkaris2/bin/local.ini", "earlier");
    // Stands for the old run folder, which is not among what is moved up.
    files.write("share/velkaris2/bin/run/write.txt", "");
    files.write("share/velkaris2/bin/ScreenShots/shot.jpg", "earlier");
    // A picture of the same name already in the new place has to win over the one that would be
    // moved onto it.
    files.write("share/velkaris2/ScreenShots/shot.jpg", "newer");
    ASSERT_TRUE(prepareUserFolder());
    EXPECT_EQ(files.read("share/velkaris2/Profiles/Profile1/name.dat"), "earlier");
    EXPECT_EQ(files.read("share/velkaris2/local.ini"), "earlier");
    EXPECT_EQ(files.read("share/velkaris2/ScreenShots/shot.jpg"), "newer");
    EXPECT_TRUE(files.exists("share/velkaris2/bin/ScreenShots/shot.jpg")) << "a file that would be replaced stays";
    EXPECT_FALSE(files.exists("share/velkaris2/run"));

    // Once this version has started here, what an earlier one writes again in bin is left alone.
    files.write("share/velkaris2/bin/Profiles/Profile2/name.dat", "earlier again");
    files.write("share/velkaris2/bin/Stats/game.txt", "earlier again");
    // The second call finds the folder already in use and moves nothing, so the new Stats folder
    // stays under bin.
    ASSERT_TRUE(prepareUserFolder());
    EXPECT_FALSE(files.exists("share/velkaris2/Stats"));
    EXPECT_EQ(files.read("share/velkaris2/bin/Stats/game.txt"), "earlier again");
}

TEST_F(UserFolders, StartedInARunFolderAsEarlierVersionsWereThePlayersFilesAreFoundWhereTheyLie) {
    files.write("bin/Profiles/Profile1/name.dat", "earlier");
    files.write("bin/ScreenShots/shot.jpg", "earlier");
    // Looks like the bin folder that the standard place would empty, but here it belongs to
    // someone else and must stay.
    files.write("bin/bin/tool.sh", "not the game's");
    // Started in a folder called run, the game takes the folder above it for the player's files.
    files.enter("bin/run");
    EXPECT_EQ(userFolder(), files / "bin/");
    ASSERT_TRUE(prepareUserFolder());
    EXPECT_EQ(files.read("bin/bin/tool.sh"), "not the game's") << "only the standard folder moves anything";
    EXPECT_FALSE(files.exists("bin/tool.sh"));

    CmdLine::Parse("");
    ArchiveManager::Startup();
    // With the aliases up, screen: and log: have to lead to the folders next to the old files, for
    // reading and for writing.
    ASSERT_TRUE(setupPathAliases(files / "data", chooseLanguage()));
    EXPECT_EQ(read("screen:shot.jpg"), "earlier");
    EXPECT_EQ(read(userPath("Profiles/Profile1/name.dat")), "earlier");
    EXPECT_TRUE(FilePath::WriteFile("log:a.log", "x") && files.exists("bin/LogFiles/a.log"));

    // A folder named on the command line is taken as it is, too.
    CmdLine::Parse("-userfolder " + (files / "home"));
    // Repeats the trap of a bin folder inside the player's folder, now for one named by
    // -userfolder.
    files.write("home/bin/tool.sh", "not the game's");
    ASSERT_TRUE(prepareUserFolder());
    EXPECT_EQ(files.read("home/bin/tool.sh"), "not the game's");
    EXPECT_FALSE(files.exists("home/tool.sh"));
}
