/*
 * Runs packed archives through their whole life: a test writes an archive into a temporary folder,
 * loads it for an id, maps its tables under their aliases with a priority, and reads through
 * FilePath to see which source answers. The manager is one global instance, so the fixture starts
 * and shuts it down around each test. Loading has to come first, because mapping, lookup and
 * unloading work on the id it returns.
 */
#include "Debug/ReportCapture.h"
#include "Orvask/ArchiveManager.h"
#include "Support/TempFolder.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class Archives : public testing::Test {
protected:
    // The members are built before this body runs and destroyed after the destructor's body, so
    // the folder outlives the manager that reads from it.
    Archives() { ArchiveManager::Startup(); }
    ~Archives() override { ArchiveManager::Shutdown(); }

    static ArchiveManager& manager() { return *ArchiveManager::Instance(); }

    TempFolder files;
    ReportCapture reports;
};

}  // namespace

TEST_F(Archives, AFileIsFoundLooseOrArchivedByPriority) {
    files.write("data/scripts/race.lua", "loose");
    files.writeArchive("data/Main.big", {{"data/scripts/race.lua", "archived"},
                                         {"Data/Scripts/Deep/Empty.lua", ""},
                                         {"readme.txt", "beside the tables"}});
    files.mount("data", 99);
    const ArchiveID id = manager().LoadArchive("data:main.BIG");
    const char* path = "DATA:\\Scripts//Race.LUA";
    EXPECT_EQ(FilePath::ReadTextFile(path), "loose");

    // At 100 the archive outranks the folder mounted at 99, so the same path changes its answer.
    ASSERT_TRUE(manager().MapArchiveFilePath(id, 100));
    EXPECT_EQ(FilePath::ReadTextFile(path), "archived");
    // An empty entry must come back as empty text, which differs from the empty optional of a
    // missing file.
    EXPECT_EQ(FilePath::ReadTextFile("data:scripts/deep/empty.lua"), "");
    EXPECT_EQ(FilePath::GetFileType("data:scripts/deep"), FileType::Folder);
    // "dee" is only the beginning of "deep", so matching entries by bare prefix would wrongly find
    // a folder here.
    EXPECT_EQ(FilePath::GetFileType("data:scripts/dee"), FileType::Missing);
    EXPECT_THAT(FilePath::Find("data:scripts/*"), ElementsAre("Deep", "race.lua"));

    // Mounting again at 1000 lifts the loose folder above the archive's 100.
    files.mount("data", 1000);
    EXPECT_EQ(FilePath::ReadTextFile(path), "loose");

    EXPECT_TRUE(manager().UnLoadArchive(id));
    EXPECT_FALSE(FilePath::FileExists("data:scripts/deep/empty.lua"));
    EXPECT_FALSE(manager().MapArchiveFilePath(id, 100));
}

TEST_F(Archives, AFilterChoosesAmongTablesOfOneAlias) {
    const std::string file =
        files.writeArchive("Texts.big", {{"locale.English/a.dat", "yes"}, {"locale.French/a.dat", "oui"}});
    const ArchiveID id = manager().LoadArchive(file);
    // The entry's first folder, "locale.English", splits at the dot into the alias "locale" and
    // the table name "English".
    manager().MapArchiveFilePath(id, 50, [](const TOCProxy& table) { return table.GetTOCName() == "English"; });
    EXPECT_EQ(FilePath::ReadTextFile("locale:a.dat"), "yes");

    const Archive& archive = *manager().GetArchive(id);
    const std::string bytes = files.read("Texts.big");
    EXPECT_EQ(archive.GetMD5(), MD5::Of(bytes.data(), bytes.size()));
    EXPECT_EQ(archive.GetDisplayName(), "Texts.big");
    // The filter limits what is mapped, not what the archive lists: both tables are still there.
    ASSERT_EQ(archive.GetTOCs().size(), 2u);
    EXPECT_THAT(archive.GetTOCs()[1].GetFiles(), ElementsAre("a.dat"));

    // The fixture's destructor calls Shutdown again after this, so a second call has to be
    // harmless.
    ArchiveManager::Shutdown();
    EXPECT_FALSE(FilePath::ContainsAlias("locale:"));
}

TEST_F(Archives, AnEntryThatPointsOutsideRefusesTheArchive) {
    for (const char* entry : {"../x", "data/../../x", "data\\..\\x", "/x", "log:x"}) {
        // Without this, a report from the previous entry could satisfy the check below.
        reports.clear();
        const std::string file = files.writeArchive("Evil.big", {{"data/fine", "1"}, {entry, "2"}});
        EXPECT_EQ(manager().LoadArchive(file), ArchiveManager::InvalidArchiveID) << entry;
        EXPECT_TRUE(reports.contains("Evil.big"));
    }
}

TEST_F(Archives, DamageNeverGivesWrongContents) {
    const std::string contents = "the quick brown fox, the quick brown fox, the quick brown fox";
    files.writeArchive("Sound.big", {{"data/a", contents}});
    const std::string sound = files.read("Sound.big");
    for (std::size_t at = 0; at < sound.size(); ++at) {
        EXPECT_EQ(manager().LoadArchive(files.write("Cut.big", sound.substr(0, at))), ArchiveManager::InvalidArchiveID);

        std::string flipped = sound;
        // The XOR changes four bits, so the byte is sure to differ.
        flipped[at] ^= 0x55;
        const ArchiveID id = manager().LoadArchive(files.write("Flipped.big", flipped));
        manager().MapArchiveFilePath(id, 100);
        // A refused archive or entry yields no text and value_or lets it pass; only wrong contents
        // fail. The id may be invalid here, so mapping and unloading must cope with that.
        EXPECT_EQ(FilePath::ReadTextFile("data:a").value_or(contents), contents) << at;
        manager().UnLoadArchive(id);
    }
}
