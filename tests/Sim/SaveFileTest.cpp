/*
 * Checks saves as files on disk (their gzip packing, the refusal of bad ones, the paths allowed)
 * and how SOB groups are named and saved. The file tests share a fixture with a temporary folder
 * behind the player: alias and a capture of reports. The packing test compares one file with three
 * other routes: zlib alone, the game's loader and a direct call of the packer. The group tests
 * stay in memory and load in the order in which they saved: database, groups, object data.
 */
#include "Debug/ReportCapture.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Save/SavePacking.h"
#include "Sim/Setup/GameSettings.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

namespace {

struct SaveFiles : testing::Test {
    // Runs after each test, also one that a fatal assertion ended, so that no settings carry over
    // into the check that none exist after a refused load.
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
    // 1F 8B are the two bytes that open every gzip member.
    EXPECT_TRUE(files.read("player/savegames/one.sav").starts_with("\x1F\x8B"));
    GameSettings settings;
    SaveGameData::openFile("player:savegames/one.sav")->restoreObject(settings);
    EXPECT_EQ(settings.getSyncCheckingLevel(), 4);
}

namespace {

/// Unpacks a whole file as any gzip reader would, without the game's own loader.
std::string gunzipAlone(const std::string& file) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib accept a gzip wrapper and nothing else, and check
    // its trailer.
    EXPECT_EQ(inflateInit2(&stream, MAX_WBITS + 16), Z_OK);
    // Z_FINISH unpacks in a single call, so the output must fit here whole; past 64 MiB the result
    // would not be Z_STREAM_END.
    std::string bytes(64 << 20, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data()));
    stream.avail_in = static_cast<uInt>(file.size());
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = static_cast<uInt>(bytes.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    // inflate stops at the end of the first gzip member, so a file made of several members would
    // leave input over.
    EXPECT_EQ(stream.avail_in, 0u) << "one member, and nothing after it";
    bytes.resize(stream.total_out);
    inflateEnd(&stream);
    return bytes;
}

/// Words that repeat, in an order that does not, like the names and values of a real save.
std::string saveLikeText(std::size_t size) {
    static const char* const words[] = {"m_position", "m_velocity", "m_health", "Fighter", "[saveobj]", "m_list"};
    // The fixed seed gives the same text in each run.
    std::mt19937 random(11);
    std::string text;
    while (text.size() < size)
        text.append(words[random() % std::size(words)]).append(std::to_string(random() % 1000)).push_back(':');
    // The last word may run past the end; callers need exactly the size that they asked for.
    text.resize(size);
    return text;
}

}  // namespace

TEST_F(SaveFiles, LargeSavesArePackedInPiecesThatAnyReaderUnpacksAsOne) {
    constexpr std::size_t piece = SavePacking::kPieceSize;
    // Measured, so that header and filler together come to exactly the wanted size; this relies on
    // finishSave adding no bytes, which the size assertion below confirms.
    const std::size_t headerSize = [] {
        SaveGameData empty(SaveStreamKind::Memory, SaveEncoding::Binary);
        empty.beginSave(SaveMode::Full);
        return empty.stream().bytes().size();
    }();
    // Less than one piece, exactly one, and three with a remainder, which makes four.
    for (const std::size_t size : {std::size_t{1000}, piece, 3 * piece + 12345}) {
        SCOPED_TRACE(size);
        SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
        data.beginSave(SaveMode::Full);
        const std::string filler = saveLikeText(size - headerSize);
        data.stream().writeBytes(filler.data(), filler.size());
        data.finishSave();
        const std::span<const std::uint8_t> saved = data.stream().bytes();
        ASSERT_EQ(saved.size(), size);
        ASSERT_TRUE(data.writeToFile("player:big.sav"));

        const std::string file = files.read("player/big.sav");
        EXPECT_EQ(gunzipAlone(file), std::string(saved.begin(), saved.end()));
        const std::unique_ptr<SaveGameData> loaded = SaveGameData::openFile("player:big.sav");
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(std::ranges::equal(loaded->stream().bytes(), saved));
        EXPECT_LT(file.size(), size / 2) << "every piece is packed, with what came before it";
        for (const unsigned threads : {1u, 4u}) {
            // The number of threads may change only the time taken: the packed bytes must equal
            // those of the file.
            const auto packed = SavePacking::gzip(saved, threads);
            ASSERT_TRUE(packed);
            EXPECT_EQ(std::string(packed->begin(), packed->end()), file) << threads << " threads";
        }
    }
}

TEST_F(SaveFiles, ABadFileIsRefusedByNameAndChangesNothing) {
    writeSettings("player:whole.sav", 1);
    const std::string whole = files.read("player/whole.sav");
    // A gzip trailer has eight bytes, a CRC and a length, so this cut spares the packed data and
    // damages the trailer alone.
    files.write("player/cut.sav", std::string_view(whole).substr(0, whole.size() - 3));
    files.write("player/other.sav", "a shopping list: milk");
    // Packed and sealed like a good file, so that only its contents, a level of 99, can get it
    // refused.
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
    // Two dots inside a name are no step up; only a whole ".." between separators is, and a
    // backslash separates as a slash does.
    EXPECT_TRUE(isConfinedPath("player:savegames\\a..b.sav"));
    for (const char* path : {"/tmp/a.sav", "a.sav", "player:../a.sav", "player:a\\..\\..\\b", "nowhere:a.sav"})
        EXPECT_FALSE(isConfinedPath(path)) << path;
}

TEST(SobGroups, GeneratedNamesPassOverOnesThatAreTaken) {
    SOBGroupManager groups;
    SOBGroup* taken = groups.findOrCreate("rtsob1");
    EXPECT_EQ(groups.findOrCreate("rtsob1"), taken);
    EXPECT_EQ(groups.find("RTSOB1"), nullptr);
    EXPECT_EQ(groups.createUniqueGroup()->getName(), "rtsob0");
    // The counter has reached rtsob1, which is taken: the call returns null instead of trying
    // further, yet moves the counter on, so that the next call gives rtsob2. Callers must expect
    // the null.
    EXPECT_EQ(groups.createUniqueGroup(), nullptr);
    EXPECT_EQ(groups.createUniqueGroup()->getName(), "rtsob2");
}

TEST(SobGroups, OnlyOwnGroupsAreSaved) {
    SaveGameData out(SaveStreamKind::Memory, SaveEncoding::Binary);
    {
        // Declared before the groups so that it outlives the player group made from it.
        SquadronList playersSquadrons;
        SOBGroupManager groups;
        groups.createUniqueGroup();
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
    // The counter is restored too: had it restarted at 0, it would have met the loaded rtsob0 and
    // returned null.
    EXPECT_EQ(groups.createUniqueGroup()->getName(), "rtsob1");
}
