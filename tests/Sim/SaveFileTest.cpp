#include "App/Session/GameSettings.h"
#include "Debug/ReportCapture.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveGameIO.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct SaveFiles : testing::Test {
    ~SaveFiles() override { GameSettings::shutdown(); }

    void writeSettings(std::string_view path, int syncLevel) {
        GameSettings settings;
        settings.setSyncCheckingLevel(syncLevel);
        SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
        data.beginSave(SaveMode::Full);
        data.saveObject(settings);
        data.finishSave();
        ASSERT_TRUE(data.writeToFile(path));
    }

    TempFolder files{"player"};
    ReportCapture reports;
    SaveGameIO io;
};

}  // namespace

TEST_F(SaveFiles, AreCompressedAndReadBack) {
    writeSettings("player:savegames/one.sav", 4);
    EXPECT_TRUE(files.read("player/savegames/one.sav").starts_with("\x1F\x8B"));
    GameSettings settings;
    SaveGameData::openFile("player:savegames/one.sav")->restoreObject(settings);
    EXPECT_EQ(settings.getSyncCheckingLevel(), 4);
}

TEST_F(SaveFiles, ABadFileIsRefusedByNameAndChangesNothing) {
    writeSettings("player:whole.sav", 1);
    const std::string whole = files.read("player/whole.sav");
    files.write("player/cut.sav", std::string_view(whole).substr(0, whole.size() - 3));
    files.write("player/other.sav", "a shopping list: milk");
    writeSettings("player:crafted.sav", 99);

    for (const std::string name : {"cut.sav", "other.sav", "crafted.sav", "missing.sav"}) {
        reports.clear();
        EXPECT_FALSE(io.loadGame("player:" + name));
        EXPECT_EQ(reports.warnings.size(), 1u);
        EXPECT_TRUE(reports.contains(name));
        EXPECT_FALSE(GameSettings::exists());
    }
}

TEST_F(SaveFiles, AFailedSaveLeavesTheOldFile) {
    files.write("player/quick.sav", "precious");
    EXPECT_FALSE(io.saveGame("player:quick.sav")) << "no game is running";
    EXPECT_EQ(files.read("player/quick.sav"), "precious");
    EXPECT_FALSE(io.saveGame("nowhere:quick.sav"));
}

TEST_F(SaveFiles, PathsFromOutsideMustStayBehindAnAlias) {
    EXPECT_TRUE(isConfinedPath("player:savegames\\a..b.sav"));
    for (const char* path : {"/tmp/a.sav", "a.sav", "player:../a.sav", "player:a\\..\\..\\b", "nowhere:a.sav"})
        EXPECT_FALSE(isConfinedPath(path)) << path;
}

TEST(SobGroups, GeneratedNamesPassOverOnesThatAreTaken) {
    SOBGroupManager groups;
    SOBGroup* taken = groups.findOrCreate("rtsob1");
    EXPECT_EQ(groups.findOrCreate("rtsob1"), taken);
    EXPECT_EQ(groups.find("RTSOB1"), nullptr);
    EXPECT_EQ(groups.createGenerated()->getName(), "rtsob0");
    EXPECT_EQ(groups.createGenerated(), nullptr);
    EXPECT_EQ(groups.createGenerated()->getName(), "rtsob2");
}

TEST(SobGroups, OnlyOwnGroupsAreSaved) {
    SaveGameData out(SaveStreamKind::Memory, SaveEncoding::Binary);
    {
        SquadronList playersSquadrons;
        SOBGroupManager groups;
        groups.createGenerated();
        groups.findOrCreatePlayerGroup("Player_Ships0", playersSquadrons, 0);
        out.beginSave(SaveMode::Full);
        out.saveObjectDatabase(SaveMode::Full);
        out.saveObject(groups);
        out.saveObjectData(SaveMode::Full);
        out.finishSave();
    }
    SaveGameData in({out.stream().bytes().begin(), out.stream().bytes().end()}, SaveEncoding::Binary);
    SOBGroupManager groups;
    in.loadObjectDatabase();
    in.restoreObject(groups);
    in.loadObjectData();
    EXPECT_EQ(groups.find("rtsob0")->getName(), "rtsob0");
    EXPECT_EQ(groups.find("Player_Ships0"), nullptr);
    EXPECT_EQ(groups.createGenerated()->getName(), "rtsob1");
}
