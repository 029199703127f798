/*
 * Checks aliased paths and file streams against real folders: a typical test mounts folders of a
 * TempFolder under an alias, acts through FilePath or FileStream, and then reads the disk directly
 * to see what really happened. The path tests cover spelling, staying inside an alias, and the
 * choice among several sources by priority and mode. The stream tests cover replacing a file as a
 * whole, using forked processes that are killed or already gone to stand for crashes.
 */
#include "Orvask/FilePath.h"
#include "Orvask/FileStream.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

#include <csignal>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::IsEmpty;

TEST(FilePath, IgnoresCaseAndSlashDirection) {
    TempFolder files{"data"};
    files.write("data/scripts/race.lua", "loose");
    EXPECT_EQ(FilePath::ReadTextFile("DATA:\\Scripts//Race.LUA"), "loose");
    // No folder "ship" exists, so ".." has to be resolved in the text, before the disk is
    // consulted.
    EXPECT_EQ(FilePath::ReadTextFile("data:ship/../SCRIPTS/./race.lua"), "loose");
    EXPECT_EQ(FilePath::GetFileType("data:SCRIPTS\\"), FileType::Folder);
    EXPECT_FALSE(FilePath::FileExists("data:scripts"));
    EXPECT_FALSE(FilePath::OpenStream("data:scripts", StreamMode::Read));

    // From inside "run" a path without an alias gets the same treatment of case and slashes, with
    // ".." climbing to the folder that holds "data".
    files.enter("run");
    EXPECT_EQ(FilePath::ReadTextFile("..\\Data\\Scripts\\RACE.lua"), "loose");
}

// As a trace names a script: a mission's path is built in the game's own case, its folder is a modder's.
TEST(FilePath, SpellsAPathAsItsFolderDoes) {
    TempFolder files{"data"};
    files.write("data/leveldata/campaign/Beacons/m01_light.lua", "");
    const struct {
        const char* path;
        const char* spelled;
    } cases[] = {
        {"Data:\\LevelData\\Campaign\\BEACONS\\M01_Light.lua", "data:leveldata/campaign/Beacons/m01_light.lua"},
        {"data:LevelData\\Missing.lua", "data:LevelData/Missing.lua"},  // no source has it: as given
        {"scripts\\race.lua", "scripts\\race.lua"},                     // a machine's path
    };
    // A path that is not found keeps its case even where a part of it exists: "LevelData" stays
    // although the disk has "leveldata". Its alias and slashes are still normalised.
    for (const auto& each : cases)
        EXPECT_EQ(FilePath::Spelled(each.path), each.spelled) << each.path;
}

TEST(FilePath, SeesAFileThatAppearsAfterItsFolderWasIndexed) {
    TempFolder files{"data"};
    files.write("data/first.txt", "");
    // One round asks at once and one after 80 ms, so the folder's last change is recent in the
    // first and older in the second. The miss before the write makes any remembered listing out of
    // date.
    for (const auto settling : {std::chrono::milliseconds(0), std::chrono::milliseconds(80)}) {
        std::this_thread::sleep_for(settling);
        EXPECT_FALSE(FilePath::FileExists("data:LATE.TXT"));
        const std::string late = files.write("data/late.txt", "");
        EXPECT_TRUE(FilePath::FileExists("data:LATE.TXT"));
        // The next round needs to begin with a miss again.
        std::filesystem::remove(late);
    }
}

TEST(FilePath, NoPathLeavesItsAlias) {
    using namespace std::string_literals;
    TempFolder files;
    // The alias lies two folders deep, so "../../x" would land exactly on the outer x.
    files.mount("data", "game/data", 100);
    files.write("x", "secret");
    files.write("game/data/x", "inside");
    // The s suffix keeps the embedded null in the last path. As a plain C string it would end
    // there and become "data:x", which exists.
    for (std::string path : {"data:../../x"s, "data:..\\..\\x"s, "data:a/../../../x"s, "data:/../../x"s,
                             "nowhere:../x"s, ":x"s, "data:x\0.txt"s}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(FilePath::FileExists(path));
        EXPECT_FALSE(FilePath::ReadFile(path));
        EXPECT_FALSE(FilePath::WriteFile(path, "spoilt"));
        EXPECT_FALSE(FilePath::RemoveFile(path));
        EXPECT_FALSE(FilePath::ConvertFromAlias(path, StreamMode::Read));
    }
    // An absolute path behind an alias must not replace the alias's own folder.
    EXPECT_FALSE(FilePath::FileExists("data:" + files / "x"));
    EXPECT_THAT(FilePath::Find("data:../../*"), IsEmpty());
    // "a/.." comes down to the alias's root, so obeying this would delete everything mounted
    // there.
    EXPECT_FALSE(FilePath::RemoveFolder("data:a/.."));
    EXPECT_FALSE(FilePath::ContainsAlias(files / "x"));
    // A call could return false and still have done damage, so the files themselves are compared.
    EXPECT_EQ(files.read("x"), "secret");
    EXPECT_EQ(files.read("game/data/x"), "inside");
}

TEST(FilePath, NoLinkLeadsOutOfItsAlias) {
    namespace fs = std::filesystem;
    TempFolder files;
    files.write("secret/key", "secret");
    files.write("real/data/inside.txt", "inside");
    files.write("real/data/sub/x", "");
    fs::create_directory_symlink(files / "real/data", files / "data");  // a data folder that is itself a link works
    files.mount("data", "data", 100);
    fs::create_directory_symlink(files / "secret", files / "real/data/out");
    fs::create_symlink(files / "secret/key", files / "real/data/key");
    // The target does not exist yet, so a check that resolves only existing files would miss it
    // and a write would create "secret/made".
    fs::create_symlink(files / "secret/made", files / "real/data/dangling");
    // These two links stay inside the alias and have to keep working, so refusing every link would
    // not pass.
    fs::create_symlink(files / "real/data/inside.txt", files / "real/data/near.txt");
    fs::create_directory_symlink(files / "real/data/sub", files / "real/data/near");

    EXPECT_EQ(FilePath::ReadTextFile("data:inside.txt"), "inside");
    EXPECT_EQ(FilePath::ReadTextFile("data:near.txt"), "inside");
    EXPECT_TRUE(FilePath::WriteFile("data:near/new", "made"));
    // "OUT\Key" reaches the link through case matching, and "out/new" names a file that is not
    // there yet behind a linked folder.
    for (const char* path : {"data:key", "data:out/key", "data:OUT\\Key", "data:dangling", "data:out/new"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(FilePath::FileExists(path));
        EXPECT_FALSE(FilePath::ReadFile(path));
        EXPECT_FALSE(FilePath::WriteFile(path, "spoilt"));
        EXPECT_FALSE(FilePath::RemoveFile(path));
        // ConvertFromAlias rewrites its argument, so it needs a string of its own.
        std::string located = path;
        EXPECT_FALSE(FilePath::ConvertFromAlias(located, StreamMode::Read));
    }
    EXPECT_THAT(FilePath::Find("data:out/*"), IsEmpty());
    EXPECT_FALSE(FilePath::RemoveFolder("data:out"));
    EXPECT_FALSE(fs::exists(files / "secret/made"));
    EXPECT_FALSE(fs::exists(files / "secret/new"));
    EXPECT_EQ(files.read("secret/key"), "secret");
}

TEST(FilePath, SourcesServeByPriorityAndMode) {
    TempFolder files;
    files.write("base/Both.txt", "base");
    files.write("base/a.level", "");
    files.write("mod/both.txt", "mod");
    files.write("mod/B.LEVEL", "");
    files.write("mod/sub/c.level", "");
    // "mod" is read-only and ranks above "base", 102 against 99. Reads therefore try "mod" first,
    // while writes have to go to "base".
    ASSERT_TRUE(FilePath::AddAlias("data", "mod", 102, FilePathHD::Create(files / "mod", StreamMode::Read)));
    files.mount("data", "base", 99);

    EXPECT_EQ(FilePath::ReadTextFile("data:both.txt"), "mod");
    // "*.*" matches "sub" too, though it has no dot. Both.txt and both.txt are one entry, spelled
    // as in the higher source, and the order ignores case.
    EXPECT_THAT(FilePath::Find("data:*.*"), ElementsAre("a.level", "B.LEVEL", "both.txt", "sub"));
    EXPECT_THAT(FilePath::Find("data:?.l*l"), ElementsAre("a.level", "B.LEVEL"));

    FilePath::FindState search;
    std::string name;
    // The state carries the search on to FindNext, and names come back without their folder.
    EXPECT_TRUE(FilePath::FindFirst("data:SUB\\*.level", name, search));
    EXPECT_EQ(name, "c.level");
    EXPECT_FALSE(FilePath::FindNext(name, search));

    const auto converted = [](std::string path, StreamMode mode) {
        // The path is a copy that is converted in place, and it is returned only if the conversion
        // succeeds.
        return FilePath::ConvertFromAlias(path, mode) ? path : "refused";
    };
    // A bare alias gives the first source that serves the mode: "mod" for reading, "base" for
    // writing.
    EXPECT_EQ(converted("Data:", StreamMode::Read), files / "mod/");
    EXPECT_EQ(converted("Data:", StreamMode::Write), files / "base/");
    // Only "base" has this file, so reading falls through to it and takes the spelling on disk.
    EXPECT_EQ(converted("Data:A.level", StreamMode::Read), files / "base/a.level");
    EXPECT_EQ(converted("Data:new\\", StreamMode::Write), files / "base/new/");

    // This file exists only in the read-only source, so nothing may remove it.
    EXPECT_FALSE(FilePath::RemoveFile("data:b.level"));
    // The write reuses the existing Both.txt instead of adding a BOTH.txt beside it. Until "mod"
    // is removed, its own both.txt still hides the new text from readers.
    EXPECT_TRUE(FilePath::WriteFile("data:BOTH.txt", "written"));
    EXPECT_EQ(files.read("base/Both.txt"), "written");
    EXPECT_TRUE(FilePath::RemoveAlias("DATA", "mod"));
    EXPECT_EQ(FilePath::ReadTextFile("data:both.txt"), "written");
}

TEST(FilePath, CreatesRenamesAndRemoves) {
    TempFolder files{"player"};
    EXPECT_TRUE(FilePath::WriteFile("player:Saves\\Campaign\\one.sav", "1"));
    // The missing folder "old" is made on the way, inside the "Saves" that already exists under
    // another case.
    EXPECT_TRUE(FilePath::RenameFile("player:saves/campaign/ONE.sav", "player:saves/old/two.sav"));
    EXPECT_EQ(files.read("player/Saves/old/two.sav"), "1");
    EXPECT_FALSE(FilePath::WriteFile("player:saves", "a folder has this name"));
    EXPECT_TRUE(FilePath::RemoveFolder("player:SAVES"));
    EXPECT_THAT(FilePath::Find("player:*"), IsEmpty());
}

TEST(FilePath, MakesAndSplitsPaths) {
    // Separators are added only where they are missing: "data" gains a colon and "st" a dot, while
    // "ship\" keeps the slash it came with.
    EXPECT_EQ(FilePath::MakePath("data", "shaders", "hull", "st"), "data:shaders/hull.st");
    EXPECT_EQ(FilePath::MakePath("data:", "ship\\", "scout", ".ship"), "data:ship\\scout.ship");
    EXPECT_EQ(FilePath::MakePath("data", "", "a/b.tga", ""), "data:a/b.tga");
    // "a//x/../B.tga" loses the doubled slash, then "x" together with "..", and ends in lower case
    // as "a/b.tga".
    EXPECT_EQ(FilePath::Canonical("DATA:\\a//x/../B.tga"), "data:a/b.tga");

    const auto pieces = [](std::string_view path) {
        const FilePath::Parts parts = FilePath::SplitPath(path);
        return std::vector{parts.drive, parts.folder, parts.name, parts.extension};
    };
    // The pieces keep their separators, and the extension starts at the last dot of the name, not
    // at one in a folder.
    EXPECT_THAT(pieces("data:a.b\\c.d.tga"), ElementsAre("data:", "a.b\\", "c.d", ".tga"));
    // A colon after a slash belongs to a folder name and marks no drive.
    EXPECT_THAT(pieces("/a:b.c/d"), ElementsAre("", "/a:b.c/", "d", ""));

    // Dots within a name are fine; only a name that is "." or ".." as a whole is refused.
    EXPECT_TRUE(FilePath::IsPlainFileName("My badge (2)..tga"));
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "log:a", "*", "a\n"}) {
        EXPECT_FALSE(FilePath::IsPlainFileName(name)) << name;
    }
}

TEST(FileStream, TheOldFileStaysUntilTheNewOneIsWhole) {
    TempFolder files{"player"};
    files.write("player/game.sav", "old");
    const auto startWriting = [](FileStream& file) {
        ASSERT_TRUE(file.Open("player:game.sav", StreamMode::Write));
        ASSERT_TRUE(file.WriteText("nex"));
    };

    FileStream file;
    startWriting(file);
    file.Discard();
    try {
        FileStream interrupted;
        startWriting(interrupted);
        // Unwinding destroys the stream without a Close, which must drop the new text just as
        // Discard does.
        throw std::runtime_error("fatal error while saving");
    } catch (const std::runtime_error&) {
    }
    startWriting(file);
    // The third write is still open here, and the old file must be what others read until it
    // closes.
    EXPECT_EQ(files.read("player/game.sav"), "old");

    // Position 2 is the "x" of "nex", so writing "w" there gives "new", and Close puts it in
    // place.
    EXPECT_TRUE(file.SetPos(2) && file.WriteText("w") && file.Close());
    EXPECT_EQ(files.read("player/game.sav"), "new");
    // The two abandoned writes must leave no temporary files behind.
    EXPECT_THAT(FilePath::Find("player:*"), ElementsAre("game.sav"));
}

TEST(FileStream, ReadsAndWritesOneFile) {
    TempFolder files{"player"};
    files.write("player/f", "abcd");
    FileStream file;
    ASSERT_TRUE(file.Open("player:f", StreamMode::ReadWrite));
    char letter = 0;
    // Reading and writing share one position: "a" is read, "B" replaces "b", and "c" is read next.
    EXPECT_TRUE(file.ReadExactly(&letter, 1) && file.WriteText("B") && file.ReadExactly(&letter, 1));
    EXPECT_EQ(letter, 'c');
    // The file has 4 bytes, so 5 lies past its end. The refusal leaves the position at 3, where
    // "DE" then replaces "d" and adds one byte.
    EXPECT_FALSE(file.SetPos(5));
    EXPECT_TRUE(file.WriteText("DE") && file.Eof() && file.Close());
    EXPECT_EQ(files.read("player/f"), "aBcDE");
}

TEST(FileStream, AWriterKilledAtAnyMomentLeavesAWholeFile) {
    TempFolder files{"player"};
    // Large, so that a write takes long enough for many of the kills to come in the middle of one.
    const std::string first(1 << 20, 'a'), second(3 << 18, 'b');
    // The contents differ in letter and in length, 1048576 against 786432 bytes, so a cut or mixed
    // file equals neither.
    files.write("player/profile.cfg", first);
    std::mt19937 random(7);
    int midWrite = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t writer = fork();
        ASSERT_NE(writer, -1);
        // The child loops until it is killed, or leaves through _exit, which skips destructors and
        // exit handlers, so it cannot tidy away the folder its parent still uses.
        if (writer == 0)
            for (bool again = true;; again = !again)
                if (!FilePath::WriteFile("player:profile.cfg", again ? second : first))
                    _exit(1);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30'000));
        kill(writer, SIGKILL);
        int status = 0;
        // Once the wait returns the writer is gone, and nothing changes the folder during the
        // checks.
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed by itself";

        const std::string left = files.read("player/profile.cfg");
        ASSERT_TRUE(left == first || left == second) << "round " << round << " left " << left.size() << " bytes";
        for (const auto& entry : std::filesystem::directory_iterator(files / "player"))
            if (entry.path().filename().string().starts_with(".writing-")) {
                // A leftover copy shows that the kill came during a write. It is removed so that
                // no later round counts it again.
                ++midWrite;
                std::filesystem::remove(entry.path());
            }
    }
    EXPECT_GE(midWrite, 10) << "too few kills came while a copy was being written to show anything";
}

TEST(FileStream, AWriteClearsWhatKilledWritesOfTheSameFileLeftAndNothingElse) {
    TempFolder files{"player"};
    const pid_t gone = fork();
    ASSERT_NE(gone, -1);
    if (gone == 0)
        _exit(0);
    // Waiting for the child makes its id that of a process known to have ended, while the parent's
    // id, used below, belongs to one still running.
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone), alive = std::to_string(getppid());
    const std::string abandoned = ".writing-" + dead + "-3-profile.cfg.tmp";
    const std::vector<std::string> kept = {
        ".writing-" + dead + "-4-other.cfg.tmp",       // another file's
        ".writing-" + dead + "-5-my profile.cfg.tmp",  // another file's, whose name ends the same
        ".writing-" + alive + "-6-profile.cfg.tmp",    // perhaps still being written
        ".writing-" + dead + "-7.tmp",                 // no telling whose
    };
    files.write("player/" + abandoned, "half");
    for (const std::string& name : kept)
        files.write("player/" + name, "half");

    ASSERT_TRUE(FilePath::WriteFile("player:profile.cfg", "whole"));
    EXPECT_EQ(files.read("player/profile.cfg"), "whole");
    EXPECT_FALSE(std::filesystem::exists(files / ("player/" + abandoned)));
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(files / ("player/" + name))) << name;
}
