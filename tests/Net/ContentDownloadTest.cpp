#include "Net/Download/ContentDownload.h"
#include "App/AppObj.h"
#include "App/FrontEndReason.h"
#include "App/Session/GameObj.h"
#include "Net/Session/GameSession.h"
#include "Net/Session/Session.h"
#include "Net/TestApplication.h"
#include "Orvask/FilePath.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Setup/GameSettings.h"
#include "Support/FileSizeLimit.h"
#include "Support/Game/TestApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <zlib.h>

using namespace std::chrono_literals;

namespace {

using Bytes = std::vector<std::uint8_t>;

Tessarel::Guid downloadApplication() {
    return testApplication(0x44, 0x60);
}

void put(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(std::uint8_t(value >> shift));
}

Bytes packed(std::string_view text) {
    uLongf size = compressBound(uLong(text.size()));
    Bytes out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9);
    out.resize(size);
    return out;
}

Bytes header(std::uint32_t size, std::int32_t index, std::string_view name, const MD5Digest& level) {
    Bytes bytes{ContentDownload::kType, ContentDownload::Header, 0, 0};
    put(bytes, size);
    put(bytes, std::uint32_t(index));
    Bytes nameBytes(ContentDownload::kNameBytes, 0);
    std::ranges::copy(name, nameBytes.begin());
    bytes.insert(bytes.end(), nameBytes.begin(), nameBytes.end());
    Bytes id(ContentDownload::kLevelIdBytes, 0);
    if (level.isValid()) {
        id[0] = 1;
        std::ranges::copy(level.bytes(), id.begin() + 1);
    }
    bytes.insert(bytes.end(), id.begin(), id.end());
    return bytes;
}

std::vector<Bytes> chunks(std::int32_t index, const Bytes& data) {
    std::vector<Bytes> result;
    for (std::size_t at = 0; at < data.size(); at += ContentDownload::kChunkData) {
        Bytes chunk{ContentDownload::kType, ContentDownload::Chunk, 0, 0};
        put(chunk, std::uint32_t(index));
        const std::size_t count = std::min(ContentDownload::kChunkData, data.size() - at);
        chunk.insert(chunk.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + count));
        chunk.resize(ContentDownload::kChunkBytes, 0);
        result.push_back(chunk);
    }
    return result;
}

std::uint32_t word(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

Bytes unpacked(const Bytes& data, std::size_t size) {
    Bytes out(size);
    uLongf length = uLongf(size);
    if (uncompress(out.data(), &length, data.data(), uLong(data.size())) != Z_OK)
        return {};
    out.resize(length);
    return out;
}

/// This machine joins a game whose level it lacks; the host is a peer that answers with whatever it likes.
class Download : public testing::Test {
protected:
    Download() {
        EXPECT_TRUE(app.start()) << app.error();
        GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
        level = "addAsteroid(\"Asteroid_2\", {0, 0, 9000}, 100, 0, 0, 0, 0)\n";
        digest = MD5Digest::of(level);
        GameSettings::i()->setLevel(digest, 2);

        Net::SessionDesc desc;
        desc.name = u"Lantern Reach";
        desc.maxPlayers = 6;
        desc.application = downloadApplication();
        Net::ContentFingerprint content;
        content.add(MD5Hash{}, u"Velkaris2 v1.2");
        host = std::make_unique<Net::Session>(content, desc, Net::PlayerInfo{u"Ysolde", {}}, 0);
        const std::string address =
            "127.0.0.1:" + host->getLocalHostAddress().substr(host->getLocalHostAddress().rfind(':') + 1);
        guest = std::make_unique<Net::Session>(downloadApplication(), content, address, u"",
                                               Net::PlayerInfo{u"Brannoc", {}});
        EXPECT_TRUE(until([&] { return guest->getConnectResult() == Net::Connected && host->getPlayerCount() == 2; }));
        for (Net::SessionEvent event; guest->poll(event);) {
        }
        download = std::make_unique<ContentDownload>(*guest);
    }

    bool until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            host->pump();
            if (download)
                download->pass();
            else
                guest->pump();
            for (Net::SessionEvent event; host->poll(event);)
                if (event.kind == Net::SessionEventKind::Received)
                    atHost.push_back(event.data);
            if (done())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    void send(const Bytes& bytes) { host->sendTo(guest->getLocalPlayerId(), bytes.data(), bytes.size(), 0, 1); }
    /// What the host has heard after `bytes` has had time to arrive and be handled.
    void sendAndSettle(const Bytes& bytes) {
        send(bytes);
        until([] { return false; }, 150ms);
    }
    const ContentDownload::Record& ownProgress() const { return download->progress().at(guest->getLocalPlayerId()); }
    bool levelHere() const { return GameSettings::i()->getLevelData() != nullptr; }
    /// How the reports name the level that the host sent.
    std::string hostsLevel() const { return "the level of machine " + std::to_string(host->getLocalPlayerId()); }

    TestApp app;
    std::string level;
    MD5Digest digest;
    std::unique_ptr<Net::Session> host, guest;
    std::unique_ptr<ContentDownload> download;
    std::vector<Bytes> atHost;
};

}  // namespace

TEST_F(Download, TheLevelIsAskedOfTheHostAndKeptWhenItsDigestIsTheSettings) {
    download->requestMissing();
    ASSERT_TRUE(until([&] { return !atHost.empty(); }));
    Bytes expected{0x60, 0x01, 0, 0};
    put(expected, 0xFFFFFFFF);
    put(expected, 0);
    EXPECT_EQ(atHost[0], expected);
    EXPECT_FALSE(levelHere());

    const std::string text =
        "maxPlayers = 2\nfunction NonDetermChunk() end\nfunction DetermChunk()\n" + level + "end\n";
    const Bytes file = packed(text);
    const MD5Digest actual = MD5Digest::of(text);
    GameSettings::i()->setLevel(actual, 2);  // the settings name the level that the host sends
    send(header(std::uint32_t(file.size()), -1, "rocks", actual));
    for (const Bytes& chunk : chunks(-1, file))
        send(chunk);
    ASSERT_TRUE(until([&] { return levelHere(); }));
    EXPECT_EQ(GameSettings::i()->getLevelData()->name, "rocks");
    EXPECT_EQ(ownProgress().outstanding, 0u);

    // Done once nothing is outstanding; its own "done" is two bytes.
    ASSERT_TRUE(until([&] { return std::ranges::any_of(atHost, [](const Bytes& b) { return b == Bytes{0x60, 0}; }); }));
}

TEST_F(Download, WhatNobodyAskedForOrWhatIsNotTheGamesIsRefused) {
    download->requestMissing();
    ASSERT_TRUE(until([&] { return !atHost.empty(); }));
    // A badge that nobody asked for, and its chunks, are ignored, whatever name it gives.
    const Bytes badge = packed("not an image");
    send(header(std::uint32_t(badge.size()), 3, "..\\..\\x.tga", MD5Digest()));
    for (const Bytes& chunk : chunks(3, badge))
        send(chunk);
    sendAndSettle(chunks(-1, badge).front());  // a chunk of the level before its header
    EXPECT_EQ(ownProgress().expected, 1u);
    EXPECT_EQ(ownProgress().received, 0u);
    EXPECT_EQ(ownProgress().done, 0u);

    // A size of nothing: refused, and the request is over.
    sendAndSettle(header(0, -1, "rocks", digest));
    EXPECT_EQ(ownProgress().outstanding, 0u);
    EXPECT_FALSE(levelHere());
}

TEST_F(Download, ALevelOfAnotherDigestIsNeverKeptEvenWhenItsHeaderNamesTheRightOne) {
    download->requestMissing();
    ASSERT_TRUE(until([&] { return !atHost.empty(); }));
    const Bytes other = packed("function NonDetermChunk() end\nfunction DetermChunk() end\n");
    send(header(std::uint32_t(other.size()), -1, "rocks", digest));
    send(header(std::uint32_t(other.size()), -1, "rocks", digest));  // a second header for the same request
    for (const Bytes& chunk : chunks(-1, other))
        send(chunk);
    for (const Bytes& chunk : chunks(-1, other))
        send(chunk);  // chunks once the transfer is over
    ASSERT_TRUE(until([&] { return ownProgress().outstanding == 0; }));
    until([] { return false; }, 150ms);
    EXPECT_FALSE(levelHere());
    EXPECT_FALSE(FilePath::FileExists(LevelManager::receivedLevelPath(digest, "rocks")));
    EXPECT_TRUE(app.reports.contains(hostsLevel() + " is not the game's"));
}

TEST_F(Download, ALevelThatTheDiskWillNotTakeIsToldAsSuchAndLeavesNothingBehind) {
    const std::string text =
        "maxPlayers = 2\nfunction NonDetermChunk() end\nfunction DetermChunk()\n" + level + "end\n";
    GameSettings::i()->setLevel(MD5Digest::of(text), 2);
    download->requestMissing();
    ASSERT_TRUE(until([&] { return !atHost.empty(); }));
    const Bytes file = packed(text);
    {
        const FileSizeLimit full(16);
        send(header(std::uint32_t(file.size()), -1, "rocks", MD5Digest::of(text)));
        for (const Bytes& chunk : chunks(-1, file))
            send(chunk);
        ASSERT_TRUE(until([&] { return ownProgress().outstanding == 0; }));
    }
    EXPECT_FALSE(levelHere());
    const std::string path = LevelManager::receivedLevelPath(MD5Digest::of(text), "rocks");
    EXPECT_TRUE(app.reports.contains(hostsLevel() + " could not be written to " + path)) << path;
    EXPECT_FALSE(app.reports.contains("not the game's"));
    std::string folder = path.substr(0, path.rfind('\\'));
    ASSERT_TRUE(FilePath::ConvertFromAlias(folder, StreamMode::Write));
    if (std::filesystem::exists(folder))
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no part of the level, under its name or another";
}

TEST_F(Download, AFileThatUnpacksToMoreThanItsShareIsRefused) {
    // A few kilobytes that unpack past what any level may be, under the very digest that the settings name.
    const std::string huge(ContentDownload::kMostExpanded + 1, 'x');
    GameSettings::i()->setLevel(MD5Digest::of(huge), 2);
    download->requestMissing();
    ASSERT_TRUE(until([&] { return !atHost.empty(); }));
    const Bytes bomb = packed(huge);
    send(header(std::uint32_t(bomb.size()), -1, "rocks", MD5Digest::of(huge)));
    for (const Bytes& chunk : chunks(-1, bomb))
        send(chunk);
    ASSERT_TRUE(until([&] { return ownProgress().outstanding == 0; }));
    EXPECT_FALSE(levelHere());
}

TEST_F(Download, ALevelThatPacksFarTighterThanFiveToOneArrivesWhole) {
    std::string text = "maxPlayers = 2\nfunction NonDetermChunk() end\nfunction DetermChunk() end\n";
    for (int row = 0; row < 4000; ++row)
        text += "-- the field's rows are laid out by the map's own script\n";
    const Bytes file = packed(text);
    ASSERT_GT(text.size(), file.size() * 20);
    GameSettings::i()->setLevel(MD5Digest::of(text), 2);
    download->requestMissing();
    ASSERT_TRUE(until([&] { return !atHost.empty(); }));
    send(header(std::uint32_t(file.size()), -1, "fields", MD5Digest::of(text)));
    for (const Bytes& chunk : chunks(-1, file))
        send(chunk);
    ASSERT_TRUE(until([&] { return levelHere(); }));
    EXPECT_EQ(GameSettings::i()->getLevelData()->name, "fields");
}

TEST_F(Download, ADownloadedLevelRunsInTheSandboxOfLevels) {
    const std::string text = "maxPlayers = 2\n"
                             "function NonDetermChunk()\n"
                             "  if io then io.open('escaped.txt', 'w') end\n"
                             "  if os and os.execute then os.execute('touch escaped.txt') end\n"
                             "  if loadlib or require then escaped = 1 end\n"
                             "end\n"
                             "function DetermChunk() end\n";
    GameSettings::i()->setLevel(MD5Digest::of(text), 2);
    download->requestMissing();
    ASSERT_TRUE(until([&] { return !atHost.empty(); }));
    const Bytes file = packed(text);
    send(header(std::uint32_t(file.size()), -1, "rocks", MD5Digest::of(text)));
    for (const Bytes& chunk : chunks(-1, file))
        send(chunk);
    ASSERT_TRUE(until([&] { return levelHere(); }));

    const std::filesystem::path before = std::filesystem::current_path();
    LevelManager::runLevelFile(GameSettings::i()->getLevelData()->path, true, [](Scriptory&) {});
    EXPECT_FALSE(std::filesystem::exists(before / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(app.files.path() / "escaped.txt"));
}

TEST_F(Download, ABadgeIsWrittenUnderItsPlainNameInThePlayersBadgeFolderWhateverItsHeaderSays) {
    GameSettings& settings = *GameSettings::i();
    settings.setHumanSlot(0, 1, 0, u"Ysolde", int(host->getLocalPlayerId()));
    settings.getPlayerInfo(0)->badge.setFromPath("profiles:badges\\wolf.tga");
    settings.setHumanSlot(1, 2, 1, u"Brannoc", int(guest->getLocalPlayerId()));
    download->requestMissing();
    ASSERT_TRUE(until([&] { return atHost.size() == 2; }));  // the level, and the badge of slot 0
    Bytes expected{0x60, 0x01, 0, 0};
    put(expected, 0);
    put(expected, 1);
    EXPECT_EQ(atHost[1], expected);

    const Bytes image = packed("TGA of a wolf");
    send(header(std::uint32_t(image.size()), 0, "..\\..\\..\\evil.tga", MD5Digest()));
    for (const Bytes& chunk : chunks(0, image))
        send(chunk);
    ASSERT_TRUE(until([&] { return FilePath::FileExists("profiles:badges\\wolf.tga"); }));
    EXPECT_EQ(FilePath::ReadTextFile("profiles:badges\\wolf.tga"), "TGA of a wolf");
    EXPECT_FALSE(FilePath::FileExists("profiles:evil.tga"));
    EXPECT_FALSE(std::filesystem::exists(app.files.path() / "evil.tga"));

    // Answered once: the same file again finds no request waiting for it.
    send(header(std::uint32_t(image.size()), 0, "wolf.tga", MD5Digest()));
    for (const Bytes& chunk : chunks(0, packed("another wolf")))
        send(chunk);
    until([] { return false; }, 150ms);
    EXPECT_EQ(FilePath::ReadTextFile("profiles:badges\\wolf.tga"), "TGA of a wolf");
}

// What a machine serves holds nothing of its memory: the header is zero past the name and in the empty level record of
// a badge, and the last chunk is zero past the file's end.
TEST_F(Download, AServedFileIsZeroPastItsContentsInTheHeaderAndTheLastChunk) {
    GameSettings& settings = *GameSettings::i();
    const std::string path = "profiles:badges\\crow.tga";
    settings.setHumanSlot(1, 2, 1, u"Brannoc", int(guest->getLocalPlayerId()));
    settings.getPlayerInfo(1)->badge.setFromPath(path);
    Bytes image;  // noise, which packs to more than one chunk and a short last one
    for (std::uint32_t seed = 7; image.size() < 400;) {
        seed = seed * 1103515245u + 12345u;
        image.push_back(std::uint8_t(seed >> 24));
    }
    ASSERT_TRUE(FilePath::WriteFile(path, image));

    Bytes request{ContentDownload::kType, ContentDownload::Request, 0, 0};
    put(request, 1);
    put(request, ContentDownload::kBadgeKind);
    send(request);
    const auto ofType = [&](ContentDownload::Subtype subtype) {
        std::vector<Bytes> found;
        for (const Bytes& bytes : atHost)
            if (bytes.size() > 1 && bytes[1] == subtype)
                found.push_back(bytes);
        return found;
    };
    Bytes packed;
    ASSERT_TRUE(until([&] {
        const std::vector<Bytes> headers = ofType(ContentDownload::Header);
        return !headers.empty() &&
               ofType(ContentDownload::Chunk).size() * ContentDownload::kChunkData >= word(headers[0], 4);
    }));
    const Bytes head = ofType(ContentDownload::Header).at(0);
    ASSERT_EQ(head.size(), ContentDownload::kHeaderBytes);
    const std::size_t size = word(head, 4);
    const std::size_t nameEnd = 12 + path.size();
    EXPECT_EQ(std::string(head.begin() + 12, head.begin() + std::ptrdiff_t(nameEnd)), path);
    EXPECT_EQ(Bytes(head.begin() + std::ptrdiff_t(nameEnd), head.end()), Bytes(head.size() - nameEnd, 0));

    const std::vector<Bytes> sent = ofType(ContentDownload::Chunk);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_GT(size, ContentDownload::kChunkData);
    for (const Bytes& chunk : sent) {
        ASSERT_EQ(chunk.size(), ContentDownload::kChunkBytes);
        const std::size_t count = std::min(ContentDownload::kChunkData, size - packed.size());
        packed.insert(packed.end(), chunk.begin() + 8, chunk.begin() + 8 + std::ptrdiff_t(count));
    }
    EXPECT_EQ(unpacked(packed, image.size()), image);
    const std::size_t lastEnd = 8 + size - ContentDownload::kChunkData;
    EXPECT_EQ(Bytes(sent[1].begin() + std::ptrdiff_t(lastEnd), sent[1].end()),
              Bytes(ContentDownload::kChunkBytes - lastEnd, 0));
}

// Each machine asks once for the level and once for each slot's badge, so a machine answers those and no more: a peer
// that asks again and again under other numbers cannot make it pack and queue its file for each of them.
TEST_F(Download, OnlyTheLevelAndTheBadgesOfTheGamesSlotsAreServed) {
    GameSettings& settings = *GameSettings::i();
    const std::string path = "profiles:badges\\heron.tga";
    settings.setHumanSlot(1, 2, 1, u"Brannoc", int(guest->getLocalPlayerId()));
    settings.getPlayerInfo(1)->badge.setFromPath(path);
    ASSERT_TRUE(FilePath::WriteFile(path, std::string(300, 'h')));

    const std::int32_t asked[] = {1, 0, 2, 7, 100, -2, 0x7FFFFFFF};
    for (const std::int32_t index : asked) {
        Bytes request{ContentDownload::kType, ContentDownload::Request, 0, 0};
        put(request, std::uint32_t(index));
        put(request, ContentDownload::kBadgeKind);
        send(request);
    }
    until([] { return false; }, 500ms);
    std::vector<std::int32_t> answered;
    for (const Bytes& bytes : atHost)
        if (bytes.size() == ContentDownload::kHeaderBytes && bytes[1] == ContentDownload::Header)
            answered.push_back(std::int32_t(word(bytes, 8)));
    EXPECT_EQ(answered, (std::vector<std::int32_t>{1, 0})) << "the game has two slots";
}

// A machine that floods the others with messages while they download, and then leaves, is still seen to leave: the
// game after the download hears of it, however many of the flood's messages were kept for it.
TEST_F(Download, AMachineThatFloodsTheDownloadAndLeavesIsStillSeenToLeave) {
    const std::uint32_t flooder = host->getLocalPlayerId();
    constexpr std::uint32_t kSent = 9000;
    constexpr std::uint32_t kBurst = 200;
    std::uint32_t refused = 0;
    for (std::uint32_t sent = 0; sent < kSent; sent += kBurst) {
        for (std::uint32_t number = sent; number < sent + kBurst; ++number)
            refused += !host->sendTo(guest->getLocalPlayerId(),
                                     Bytes{0x42, std::uint8_t(number), std::uint8_t(number >> 8)}.data(), 3, 0, 1);
        until([] { return false; }, 5ms);  // the transport takes a burst at a time
    }
    until([] { return false; }, 500ms);
    ASSERT_EQ(refused, 0u);
    host.reset();
    EXPECT_FALSE(download->run());

    std::size_t kept = 0;
    bool left = false;
    for (Net::SessionEvent event; guest->poll(event);) {
        kept += event.kind == Net::SessionEventKind::Received && event.data.size() == 3 && event.data[0] == 0x42;
        left |= event.kind == Net::SessionEventKind::PlayerDestroyed && event.playerId == flooder;
    }
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, Net::kMostQueuedEvents);
    EXPECT_TRUE(left) << "the game would wait for the frames of a machine that has gone";
}

// A host that stays connected but says nothing more of the download is given up on once it has been silent for the
// limit, and the game does not start without its level. (The limit on the whole download, minutes long, is not
// waited for here.)
TEST_F(Download, AHostThatFallsSilentIsGivenUpOnAfterTheSilenceWithoutTheLevel) {
    std::atomic<bool> running{true};
    std::thread silentHost([&] {
        // Its transport answers; past the limit, with a margin, it leaves, which ends a download that waits on.
        const auto end = std::chrono::steady_clock::now() + ContentDownload::kSilence + 10s;
        while (running && std::chrono::steady_clock::now() < end) {
            host->pump();
            for (Net::SessionEvent event; host->poll(event);) {
            }
            std::this_thread::sleep_for(1ms);
        }
        host.reset();
    });
    const auto started = std::chrono::steady_clock::now();
    const bool level = download->run();
    const auto waited = std::chrono::steady_clock::now() - started;
    running = false;
    silentHost.join();
    EXPECT_FALSE(level);
    EXPECT_FALSE(levelHere());
    EXPECT_GT(waited, ContentDownload::kSilence - 2s);
    EXPECT_LT(waited, ContentDownload::kSilence + 5s);
    EXPECT_TRUE(app.reports.contains("fallen silent"));
}

// A machine asked for what it lacks itself (the level, or a badge of its own) says so at once: the asker stops waiting
// for it and ends its download without it, where it would otherwise wait for the others to fall silent.
TEST_F(Download, WhatTheOwnerLacksIsRefusedAtOnceAndTheAskerGoesOnWithoutIt) {
    GameSettings& settings = *GameSettings::i();
    const std::string badge = "profiles:badges\\kestrel.tga";  // nowhere, at the host too
    settings.setHumanSlot(0, 1, 0, u"Ysolde", int(host->getLocalPlayerId()));
    settings.getPlayerInfo(0)->badge.setFromPath(badge);
    settings.setHumanSlot(1, 2, 1, u"Brannoc", int(guest->getLocalPlayerId()));
    ASSERT_FALSE(FilePath::FileExists(badge));
    ASSERT_FALSE(levelHere());

    std::atomic<bool> running{true};
    std::thread owner([&] {
        ContentDownload served(*host);
        served.requestMissing();
        while (running) {
            served.pass();
            std::this_thread::sleep_for(1ms);
        }
    });
    const auto started = std::chrono::steady_clock::now();
    const bool level = download->run();
    const auto waited = std::chrono::steady_clock::now() - started;
    running = false;
    owner.join();
    EXPECT_FALSE(level);
    EXPECT_LT(waited, 5s) << "the asker waited for an answer that was not coming";
    EXPECT_EQ(ownProgress().outstanding, 0u);
    EXPECT_FALSE(FilePath::FileExists(badge));
    EXPECT_TRUE(app.reports.contains("asks for a file that this machine cannot send"));
    EXPECT_TRUE(app.reports.contains("machine " + std::to_string(host->getLocalPlayerId()) +
                                     " cannot send the file that it was asked for"));
    EXPECT_FALSE(app.reports.contains("fallen silent"));
}

// A game that cannot start because its level could not be had from the host leaves nothing of it behind: no game and
// no session, the front end told why, and settings that no longer hold the host's players, options and seed, so that
// the next game, a skirmish as well, starts from the defaults of the rules.
TEST_F(Download, AStartWithoutTheLevelLeavesNeitherTheSessionNorTheHostsSettings) {
    download.reset();
    GameSettings& settings = *GameSettings::i();
    const MD5Digest rules = settings.getGameRules();
    const std::string defaultStart = settings.getOptionChoice("startlocation");
    ASSERT_NE(defaultStart, "random");
    settings.setGameRubric(GameRubric::Multiplayer);
    settings.setMultiplayerType(1);
    settings.setAlliedVictory(true);
    settings.setOption("startlocation", "random");
    settings.setRandomSeed(4242);
    settings.setHumanSlot(0, 1, 0, u"Ysolde", int(host->getLocalPlayerId()));
    settings.setHumanSlot(1, 2, 1, u"Brannoc", int(guest->getLocalPlayerId()));
    Net::holdGameSession(std::move(guest));
    host.reset();  // it leaves without sending the level

    app.app().requestState(AppRequest::StartGame);
    ASSERT_TRUE(app.runFrames(3));
    EXPECT_FALSE(GameObj::exists());
    EXPECT_EQ(Net::gameSession(), nullptr);
    EXPECT_EQ(app.app().getFrontEndReason().reason, FrontEndReason::Kind::ContentMismatch);
    ASSERT_EQ(GameSettings::i(), &settings);
    EXPECT_EQ(settings.getGameRules(), rules);
    EXPECT_EQ(settings.getGameRubric(), GameRubric::None);
    EXPECT_EQ(settings.getMultiplayerType(), 0);
    EXPECT_FALSE(settings.getAlliedVictory());
    EXPECT_EQ(settings.getOptionChoice("startlocation"), defaultStart);
    EXPECT_NE(settings.getRandomSeed(), 4242);
    EXPECT_EQ(settings.getPlayerCount(), 0);
}
