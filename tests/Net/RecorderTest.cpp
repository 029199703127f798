/*
 * Checks the recorder's file format from both sides: what it writes is compared byte for byte with
 * recordings built by hand, and such recordings, whole or altered, are loaded and played. The
 * fixture's recording() builds the bytes, with() and withText() alter single header fields, load()
 * puts the result through a fresh recorder, and play() turns the playback into a short text to
 * compare. The recorder, the settings, the command line and the executed notes are shared by the
 * whole program, so the fixture sets them up and puts them away around each test.
 */
#include "Net/Recorder.h"

#include "Debug/ReportCapture.h"
#include "Net/LocalNetworks.h"
#include "Net/NoteOrder.h"
#include "Platform/CmdLine.h"
#include "Sim/PersistantData.h"
#include "Sim/Setup/GameSettings.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Places in a recording's header.
constexpr std::size_t kLengthAt = 4;
// The header begins with five words of four bytes: version, length, local player, end frame and
// size of the saved game. The image of the settings fills the rest, from 20 to 1440, and the
// places from kRubricAt on lie inside it.
constexpr std::size_t kLocalPlayerAt = 8;
constexpr std::size_t kEndFrameAt = 12;
constexpr std::size_t kStartingSaveAt = 16;
constexpr std::size_t kRubricAt = 28;
constexpr std::size_t kPlayerCountAt = 168;
// The slots start at 172, right after the player count, and take 124 bytes each, so the second is
// at 296.
constexpr std::size_t kSecondSlotAt = 172 + 124;
constexpr std::size_t kScriptFileAt = 1024;
constexpr std::size_t kSyncLevelAt = 1316;
constexpr std::size_t kHeaderSize = 1440;
// Stands in the length field while a recording has not been closed, as in one left by a crash.
constexpr std::uint32_t kOpen = 0xFFFFFFFF;

// Works on a copy, so one good recording can serve for many altered ones and calls can be nested.
// Only the first byte's position is checked, so the whole word has to fit.
Bytes with(Bytes bytes, std::size_t position, std::uint32_t word) {
    std::memcpy(&bytes.at(position), &word, sizeof word);
    return bytes;
}

// Writes no terminating zero: the bytes after the text stay as they were, and the field ends
// properly only if they are zero already.
Bytes withText(Bytes bytes, std::size_t position, std::string_view text) {
    std::ranges::copy(text, &bytes.at(position));
    return bytes;
}

struct Recordings : testing::Test {
    Recordings() {
        // The option has to be given before a test starts the recorder, since without it nothing
        // is recorded.
        CmdLine::Parse("-enablerecord");
        GameSettings::restore(std::make_unique<GameSettings>());
    }
    // Runs before the members are destroyed, so the recorder is shut down while the temporary
    // folder still exists. Clearing the command line keeps the option from reaching later tests.
    ~Recordings() override {
        Recorder::shutdown();
        GameSettings::shutdown();
        CmdLine::Parse("");
    }

    Bytes file(std::string_view name) const {
        const std::string text = files.read("player/playback/" + std::string(name));
        return {text.begin(), text.end()};
    }

    /// A closed recording with one order for each pair of frame and text, of a game loaded from `savedGame`.
    Bytes recording(std::uint32_t endFrame, std::vector<std::pair<std::uint32_t, std::u16string>> orders,
                    const Bytes& savedGame = {}) {
        // The length is written as 0 and patched at the end, when it is known: it counts
        // everything behind the header, so a saved game of 5 bytes and one order of n bytes give 5
        // + 8 + n. The orders are written as given, without sorting, which lets a test put a stale
        // frame after a later one.
        ByteWriter writer;
        writer.writeAll(0x0102A809u, 0u, -1, endFrame, static_cast<std::uint32_t>(savedGame.size()));
        GameSettings().writeImage(writer);
        writer.writeArray(savedGame);
        for (const auto& [frame, text] : orders) {
            const Bytes order = NoteOrder(0, text).toBytes();
            writer.writeAll(frame, static_cast<std::uint32_t>(order.size()));
            writer.writeArray(order);
        }
        writer.patch(kLengthAt, static_cast<std::uint32_t>(writer.size() - kHeaderSize));
        return writer.bytes();
    }

    // Shuts the recorder down first, so that nothing of an earlier load or playback carries over
    // into this one.
    RecordingLoad load(const Bytes& bytes) {
        Recorder::shutdown();
        return Recorder::instance()->loadRecordingFile(files.write("player/playback/test.rec", bytes), false);
    }

    /// The orders' texts with a dot after each frame, and "!" if the recording turns out to be damaged.
    static std::u16string play() {
        // The executed text is static and would still hold the notes of the previous playback.
        NoteOrder::s_executed.clear();
        for (std::uint32_t frame = 0;; ++frame) {
            // Frames are asked for from 0 upwards without a gap until the result is negative,
            // which ends the playback, whether it ran out or was damaged. Orders executed in the
            // frame that fails are kept in the text, but the frame gets no dot.
            const int result = Recorder::instance()->playFrame(frame, [](auto order) { order->execute(); });
            if (result < 0)
                return NoteOrder::s_executed + (result == Recorder::kPlaybackDamaged ? u"!" : u"");
            NoteOrder::s_executed += u'.';
        }
    }

    // Paths that start with "player:" or "data:" lead into these two folders:
    // "player:playback/open.rec" is read back as player/playback/open.rec.
    TempFolder files{"player", "data"};
    ReportCapture reports;
};

}  // namespace

// The fixture's option is taken away again, and starting a recording must then leave not even the
// folder behind.
TEST_F(Recordings, NothingIsRecordedWithoutTheOption) {
    CmdLine::Parse("");
    Recorder::gameStartup();
    Recorder::instance()->startRecordingFile();
    EXPECT_FALSE(Recorder::isRecording());
    EXPECT_FALSE(files.exists("player/playback"));
}

TEST_F(Recordings, SubmittedOrdersAreRecordedExceptPauses) {
    Recorder::gameStartup();
    Recorder::instance()->startRecordingFile();
    DummyNetwork network;
    network.sendOrder(std::make_unique<NoteOrder>(0, u"a"));
    network.sendOrder(std::make_unique<NoteOrder>(0, u"p", std::vector<vector3>(), OrderType::Pause));
    // Taken between the two notes, so the snapshot holds "a" alone and ends at the frame given
    // here.
    Recorder::instance()->writeSnapshot(3);
    network.sendOrder(std::make_unique<NoteOrder>(0, u"b"));
    // Copies the recording while it is still open, so the copy differs from the closed file only
    // in its length field.
    EXPECT_TRUE(Recorder::instance()->saveRecordingAs("player:playback/open.rec"));
    Recorder::gameShutdown();

    const Bytes closed = file("temp/recGame-temp.rec");
    EXPECT_EQ(closed, recording(0, {{0, u"a"}, {0, u"b"}}));
    // The expected bytes come from ByteWriter, so a change of byte order there could go unseen in
    // the comparison above; this pins the first word as lowest byte first.
    EXPECT_EQ(Bytes(closed.begin(), closed.begin() + 4), (Bytes{0x09, 0xA8, 0x02, 0x01}));
    EXPECT_EQ(file("open.rec"), with(closed, kLengthAt, kOpen));
    EXPECT_EQ(file("recGame-00000003-snapshot.rec"), recording(3, {{0, u"a"}}));
}

TEST_F(Recordings, PlaybackGivesEachFrameItsOrders) {
    const Bytes bytes = recording(4, {{0, u"a"}, {2, u"b"}, {2, u"c"}});
    EXPECT_EQ(load(bytes), RecordingLoad::Loaded);
    // An end frame of 4 plays frames 0 to 3: "a" in the first, nothing in the second, "b" and "c"
    // together in the third and nothing in the fourth.
    EXPECT_EQ(play(), u"a..bc..");
    EXPECT_FALSE(Recorder::instance()->enableRecording(true));

    EXPECT_EQ(load(recording(2, {})), RecordingLoad::Loaded);
    EXPECT_EQ(play(), u"..");

    // Made to look as a crash leaves it: open, without an end frame, and with the last order cut
    // short by a byte. The cut order "c" is dropped without a warning, and the playback ends after
    // frame 2, that of the last whole order.
    Bytes crashed = with(with(bytes, kLengthAt, kOpen), kEndFrameAt, 0);
    crashed.pop_back();
    EXPECT_EQ(load(crashed), RecordingLoad::LoadedUnclosed);
    EXPECT_EQ(play(), u"a..b.");
    EXPECT_TRUE(reports.warnings.empty());
}

// Two players with the second as the local one, a sync level and a script are patched in, and
// loading must take them over into the current settings.
TEST_F(Recordings, PlaybackTakesOnTheRecordedSettings) {
    Bytes bytes = with(with(with(recording(1, {}), kPlayerCountAt, 2), kLocalPlayerAt, 1), kRubricAt, 3);
    bytes = withText(with(with(bytes, kSyncLevelAt, 4), kSecondSlotAt, 1), kScriptFileAt, "data:mission.lua");
    ASSERT_EQ(load(bytes), RecordingLoad::Loaded);
    EXPECT_EQ(GameSettings::i()->getLocalPlayerIndex(), 1);
    EXPECT_EQ(GameSettings::i()->getSyncCheckingLevel(), 4);

    ByteWriter image;
    GameSettings::i()->writeImage(image);
    // The recorded rubric 3 is taken on as 2, and all else must come back unchanged. There are no
    // orders and no saved game here, so the settings' image is simply the tail of the file.
    const Bytes asSkirmish = with(bytes, kRubricAt, 2);
    EXPECT_EQ(image.bytes(), Bytes(asSkirmish.end() - std::ssize(image.bytes()), asSkirmish.end()));
}

TEST_F(Recordings, ABadHeaderIsRefusedAndChangesNothing) {
    const Bytes good = recording(4, {{0, u"a"}});
    const GameSettings* settings = GameSettings::i();
    EXPECT_EQ(load(with(good, 0, 1)), RecordingLoad::WrongVersion);
    // In turn: cut inside the header, a byte shorter than its stated length, too many players, a
    // local player that the slots do not bear out, a sync level above 4, an unknown kind of slot,
    // and two script paths that lead out of the data folder.
    for (const Bytes& bad :
         {Bytes(good.begin(), good.begin() + 100), Bytes(good.begin(), good.end() - 1), with(good, kPlayerCountAt, 7),
          with(good, kLocalPlayerAt, 0), with(good, kSyncLevelAt, 5), with(good, kSecondSlotAt, 9),
          withText(good, kScriptFileAt, "/etc/evil.lua"), withText(good, kScriptFileAt, "data:../evil.lua")})
        EXPECT_EQ(load(bad), RecordingLoad::Damaged);
    EXPECT_TRUE(reports.contains("test.rec"));

    // The file does exist and is a good recording, so the refusal comes from the path that leaves
    // the playback folder, not from a file that is absent.
    files.write("player/outside.rec", good);
    EXPECT_EQ(Recorder::instance()->loadRecording("..\\outside.rec", false), RecordingLoad::CannotOpen);
    EXPECT_EQ(Recorder::instance()->loadRecording("missing.rec", false), RecordingLoad::CannotOpen);
    EXPECT_FALSE(Recorder::isPlayingBack());
    EXPECT_EQ(GameSettings::i(), settings);
}

TEST_F(Recordings, DamageStopsThePlaybackWithAMessage) {
    const Bytes good = recording(9, {{1, u"a"}});
    // All three load, as the orders are checked only while they are played. The stale order is
    // noticed in frame 2, right after "a", so no dot follows; the oversized one is found already
    // at frame 0, before its own frame 1; the one without a type only when it is due at frame 1.
    const std::pair<Bytes, std::u16string> cases[] = {
        {recording(9, {{2, u"a"}, {1, u"stale"}}), u"..a!"},
        {with(good, kHeaderSize + 4, 1000), u"!"},  // longer than the file
        {with(good, kHeaderSize + 8, 0), u".!"},    // no type of order
    };
    for (const auto& [bytes, played] : cases) {
        reports.clear();
        ASSERT_EQ(load(bytes), RecordingLoad::Loaded);
        EXPECT_EQ(play(), played);
        EXPECT_TRUE(reports.contains("damaged at frame"));
    }
}

TEST_F(Recordings, AnEndFrameThatDisagreesWithTheOrdersIsRefusedAsDamaged) {
    // The end frame is held against the orders at loading, unlike the damage that only playback
    // finds. The longest allowed is a week: 604,800 seconds at ten frames each make 6,048,000,
    // which still loads. An order on the end frame itself is accepted, one beyond it is not.
    const std::pair<Bytes, RecordingLoad> cases[] = {
        {recording(9, {{50, u"beyond the end"}}), RecordingLoad::Damaged},
        {recording(0xFFFFFFF0u, {{1, u"a"}}), RecordingLoad::Damaged},  // billions of steps
        {recording(6'048'001, {}), RecordingLoad::Damaged},             // more than a week
        {recording(6'048'000, {{1, u"a"}}), RecordingLoad::Loaded},
        {recording(3, {{3, u"a"}}), RecordingLoad::Loaded},  // a snapshot taken as the orders came
    };
    for (const auto& [bytes, result] : cases) {
        reports.clear();
        EXPECT_EQ(load(bytes), result);
        // Holds both ways: a refusal names the end frame, and a recording that loads gives no such
        // message.
        EXPECT_EQ(reports.contains("end frame"), result == RecordingLoad::Damaged);
    }
    EXPECT_EQ(load(recording(2, {})), RecordingLoad::Loaded);
    EXPECT_EQ(play(), u"..");
}

// A loaded game's recording holds the saved game's file between the header and the orders, its length where older
// recordings have 0; its playback gives back that file for the game to be loaded from, then the orders.
TEST_F(Recordings, ALoadedGamesRecordingStartsWithItsSavedGame) {
    const Bytes savedGame{'s', 'a', 'v', 'e', 'd'};
    // Handed over before the recording starts, because the saved game is written ahead of the
    // first order.
    Recorder::instance()->startFromSave(savedGame);
    Recorder::gameStartup();
    Recorder::instance()->startRecordingFile();
    DummyNetwork network;
    network.sendOrder(std::make_unique<NoteOrder>(0, u"a"));
    Recorder::gameShutdown();
    const Bytes recorded = file("temp/recGame-temp.rec");
    EXPECT_EQ(recorded, recording(0, {{0, u"a"}}, savedGame));

    EXPECT_EQ(load(recording(3, {{1, u"a"}, {2, u"b"}}, savedGame)), RecordingLoad::Loaded);
    EXPECT_TRUE(Recorder::instance()->playsFromSave());
    ASSERT_TRUE(Recorder::instance()->writeStartingSave("player:playback/start.sav"));
    EXPECT_EQ(file("start.sav"), savedGame);
    EXPECT_EQ(play(), u".a.b.");

    // The header still says 3 frames, but in an unclosed recording the last whole order decides:
    // "b" has lost a byte, so the playback ends after frame 1.
    Bytes crashed = with(recording(3, {{1, u"a"}, {2, u"b"}}, savedGame), kLengthAt, kOpen);
    crashed.pop_back();
    EXPECT_EQ(load(crashed), RecordingLoad::LoadedUnclosed);
    EXPECT_EQ(play(), u".a.");

    // One that starts at the level's beginning has no saved game to give.
    EXPECT_EQ(load(recording(3, {})), RecordingLoad::Loaded);
    EXPECT_FALSE(Recorder::instance()->playsFromSave());
    EXPECT_FALSE(Recorder::instance()->writeStartingSave("player:playback/none.sav"));
    EXPECT_TRUE(reports.warnings.empty());
}

// A campaign mission's recording holds the fleet that the mission before handed on, after the saved game, in a version
// of its own; its playback gives the mission that fleet, and no other recording does.
TEST_F(Recordings, AMissionsRecordingHoldsTheFleetItWasHandedAndPlaysWithIt) {
    const std::string fleet = "PersistantData = {RUs = 500}";
    // Turns a recording without a saved game into a mission's: the section goes right behind the
    // header, which is its place only because no saved game stands there. The length is patched
    // last, so that it counts the section too.
    const auto withFleet = [&](Bytes bytes, std::string_view text) {
        bytes = with(bytes, 0, 0x0102A80Au);
        ByteWriter section;
        section.write(text);
        bytes.insert(bytes.begin() + kHeaderSize, section.bytes().begin(), section.bytes().end());
        return with(bytes, kLengthAt, static_cast<std::uint32_t>(bytes.size() - kHeaderSize));
    };
    // Makes sure that the profile has no fleet to offer, so that the success after loading can
    // only come from the recording.
    EXPECT_FALSE(PersistantData::preloadStatics(2)) << "no file of it in the profile";
    EXPECT_EQ(load(withFleet(recording(3, {{1, u"a"}}), fleet)), RecordingLoad::Loaded);
    EXPECT_TRUE(PersistantData::preloadStatics(2));
    EXPECT_EQ(play(), u".a..");

    EXPECT_EQ(load(recording(3, {})), RecordingLoad::Loaded);
    EXPECT_FALSE(PersistantData::preloadStatics(2)) << "an older recording reads the profile, as ever";
    EXPECT_EQ(load(withFleet(recording(3, {}), "PersistantData = {} os.exit()")), RecordingLoad::Loaded);
    EXPECT_FALSE(PersistantData::preloadStatics(2)) << "a fleet is data, and nothing else runs";
    // The fleet in front is the one accepted above, so it is the code behind it that makes the
    // whole text fail. The recording itself still loads: the text is judged when the fleet is
    // asked for.
    for (const char* code : {"function PersistantData.f() end", "for i = 1, 2 do end"}) {
        EXPECT_EQ(load(withFleet(recording(3, {}), fleet + " " + code)), RecordingLoad::Loaded);
        EXPECT_FALSE(PersistantData::preloadStatics(2)) << code << ": code, not data";
    }

    Bytes cut = withFleet(recording(3, {}), fleet);
    // The section starts with the length of its text, and this makes it reach past the end. Such a
    // cut is found at loading.
    cut = with(cut, kHeaderSize, 1000);  // longer than the file
    EXPECT_EQ(load(cut), RecordingLoad::Damaged);
    EXPECT_TRUE(reports.contains("The fleet that its mission was handed is cut short."));
}

TEST_F(Recordings, ASavedGameLongerThanTheRecordingIsRefusedAsDamaged) {
    const Bytes savedGame(64, 's');
    const Bytes good = recording(3, {{1, u"a"}}, savedGame);
    // An unclosed recording may lack the end of its orders, but not part of its saved game, so the
    // open one is refused as well. The largest length is there for the arithmetic: added to the
    // header's 1440 in 32 bits it would wrap to 1439 and seem to fit.
    for (const Bytes& bad :
         {with(good, kStartingSaveAt, 1000), with(with(good, kStartingSaveAt, 1000), kLengthAt, kOpen),
          with(good, kStartingSaveAt, 0xFFFFFFFF)}) {
        reports.clear();
        EXPECT_EQ(load(bad), RecordingLoad::Damaged);
        EXPECT_TRUE(reports.contains("saved game that it starts from"));
        EXPECT_FALSE(Recorder::isPlayingBack());
    }
}
