/*
 * Drives the lobby client over its three kinds of lobby and checks what a listener hears and what
 * the client answers. A service event or a search result first waits as a message in the lobby;
 * pumpMessages then takes it out, and the client decodes it and calls the listener, so nothing is
 * heard before a pump. The room-based tests raise the events by hand, while the local network
 * tests publish a real session and search for it until a deadline. Each of those loops must keep
 * both think and pumpMessages running for the search to bring anything.
 */
#include "Net/Lobby/LobbyGamespy.h"
#include "Net/Lobby/LobbyLAN.h"
#include "Net/Lobby/LobbySteam.h"
#include "Net/LobbyClient.h"
#include "Net/Session/Session.h"
#include "Net/Session/SessionApplication.h"
#include "Net/Session/SessionConnector.h"
#include "Tessarel/Address.h"
#include "Util/WideText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

/// A game's name that no other run publishes: the local network may carry other games of ours at the same time,
/// from players or from other runs of these tests, and the search lists them too.
std::u16string nameOfThisRun(std::string_view name) {
    // The process id sets this run apart from others on the same machine. The name must be made
    // once, before any fork, because a child that called this itself would get another number.
    return toWide(std::string(name) + " " + std::to_string(getpid()));
}

/// The listed session of that name, or null.
const LobbyOptions* findListed(const std::vector<LobbyOptions>& sessions, const std::u16string& name) {
    // An entry without a name is passed over. The result points into the vector, so it holds only
    // until another session is added: the tests look it up again once their search loop is over.
    for (const LobbyOptions& session : sessions)
        if (const std::u16string* listed = session.getString("name"); listed && *listed == name)
            return &session;
    return nullptr;
}

/// A screen that notes what the lobby client tells it.
struct Listener final : LobbyEvent {
    // One line of text for each call, in the order of the calls, so that a test can compare a
    // whole conversation at once. The upper half of a session's id is left out of the text.
    std::vector<std::string> heard;
    std::vector<LobbyOptions> sessions;
    // When set, the lobby is dropped from within the disconnected call, that is, while the client
    // is still in the middle of its pump.
    LobbyClient* dropLobbyOn = nullptr;

    void playerJoined(const std::u16string& name, bool flag) override {
        heard.push_back("joined " + wideToMultibyte(name) + (flag ? " 1" : " 0"));
    }
    void playerLeft(const std::u16string& name) override { heard.push_back("left " + wideToMultibyte(name)); }
    void lobbyChatReceived(int kind, const std::u16string& sender, const std::u16string& text) override {
        heard.push_back("chat " + std::to_string(kind) + " " + wideToMultibyte(sender) + ": " + wideToMultibyte(text));
    }
    void connectResult(bool success, std::uint32_t flags) override {
        heard.push_back("connect " + std::to_string(success) + " " + std::to_string(flags));
    }
    void sessionAdded(const LobbyOptions& options, std::uint32_t low, std::uint32_t high) override {
        heard.push_back("added " + std::to_string(low));
        sessions.push_back(options);
    }
    void sessionChanged(std::uint32_t low, std::uint32_t high) override {
        heard.push_back("changed " + std::to_string(low));
    }
    void sessionRemoved(std::uint32_t low, std::uint32_t high) override {
        heard.push_back("removed " + std::to_string(low));
    }
    void roomAdded(std::uint32_t id, std::uint32_t) override { heard.push_back("room " + std::to_string(id)); }
    void joinResult(std::uint32_t kind, bool success) override {
        heard.push_back("join " + std::to_string(kind) + " " + std::to_string(success));
    }
    void disconnected(const std::u16string& reason) override {
        heard.push_back("disconnected " + wideToMultibyte(reason));
        if (dropLobbyOn)
            dropLobbyOn->setLobby(nullptr);
    }
};

/// A client with the room-based lobby, whose service events the test raises as the service would.
struct RoomLobby {
    LobbyClient client;
    Listener listener;
    // Owned by the client. The pointer is taken before the lobby is moved there, and it dangles as
    // soon as the client drops or replaces that lobby.
    LobbyGamespy* lobby = nullptr;

    RoomLobby() {
        auto made = std::make_unique<LobbyGamespy>("velkaris2", "k3Tr");
        lobby = made.get();
        client.setLobby(std::move(made));
        client.setListener(&listener);
    }
    GSEvent& service() { return lobby->events(); }
};

}  // namespace

// Setting a key again replaces its value but keeps its place: "port" stays first through three
// writes. Values are held as text, and a number is read from the front of it: blanks are skipped
// and reading stops at the first character that does not fit.
TEST(LobbyOptions, KeepsOneEntryPerKeyInFirstOrderAndReadsNumbersAsTheRuntimeDoes) {
    LobbyOptions options;
    options.setInt("port", 6112);
    options.setString("name", u"Lantern Reach");
    options.setString("port", u"  -42abc");
    options.setString("", u"nothing");
    options.setString("bad", u"abc");
    ASSERT_EQ(options.size(), 3);
    EXPECT_EQ(*options.keyAt(0), "port");
    EXPECT_EQ(*options.keyAt(1), "name");
    EXPECT_EQ(options.keyAt(3), nullptr);

    int value = 7;
    EXPECT_TRUE(options.getInt("port", value));
    EXPECT_EQ(value, -42);
    // Text with no number in it still counts as found and reads as 0. Only an absent key gives
    // false, and then the caller's value is left as it was, here 7.
    EXPECT_TRUE(options.getInt("bad", value));
    EXPECT_EQ(value, 0);
    value = 7;
    EXPECT_FALSE(options.getInt("absent", value));
    EXPECT_EQ(value, 7);
    options.setInt("port", 6112);
    EXPECT_EQ(*options.getString("port"), u"6112");
    EXPECT_EQ(options.find("Port"), -1);  // keys are exact
}

TEST(LobbyOptions, GameOptionsTravelAsOneRepeatedServiceParameterAndComeBackBounded) {
    LobbyOptions options;
    options.setString("name", u"Tide Gate");
    options.setString("opt_resources", u"High");
    options.setString("opt_startlocation", u"Fixed");
    QuaywellSessionDesc desc;
    Net::packOptions(options, desc);
    ASSERT_EQ(desc.GetParamCount(), 3);
    // The name travels as a parameter of its own. Keys that start with "opt_" share one parameter
    // name instead, with key and value joined by "|", so three options make three parameters, two
    // of them with the same name.
    EXPECT_STREQ(desc.GetName(1), "CK_GameTypeOption");
    EXPECT_STREQ(desc.GetValue(1), "opt_resources|High");

    LobbyOptions back;
    EXPECT_EQ(Net::unpackOptions(desc, back), 3);
    EXPECT_EQ(*back.getString("name"), u"Tide Gate");
    EXPECT_EQ(*back.getString("opt_resources"), u"High");
    EXPECT_EQ(*back.getString("opt_startlocation"), u"Fixed");

    // From a foreign host: an option without "|" is skipped, and long sides are cut to 255 characters.
    TavernetSessionDesc foreign;
    foreign.SetParam("CK_GameTypeOption", "opt_nobar");
    foreign.SetParam("CK_GameTypeOption", (std::string(300, 'k') + "|" + std::string(300, 'v')).c_str());
    foreign.SetParam("gamemode", "\xff\xfe");  // not UTF-8: empty
    // The count is of the parameters read, not of the options kept: three came in, and the one
    // without "|" left no entry, so two remain. The name from the unpacking before is gone too,
    // because the target is emptied first.
    EXPECT_EQ(Net::unpackOptions(foreign, back), 3);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(*back.keyAt(0), std::string(255, 'k'));
    EXPECT_EQ(*back.valueAt(0), std::u16string(255, u'v'));
    EXPECT_EQ(*back.getString("gamemode"), u"");

    // A description without parameters empties the target as well, so no options of an earlier
    // session linger in it.
    EXPECT_EQ(Net::unpackOptions(TavernetSessionDesc{}, back), 0);
    EXPECT_EQ(back.size(), 0);
}

TEST(LobbyClient, WithoutALobbyEveryRequestAnswersNeutrally) {
    LobbyClient client;
    LobbyOptions options;
    std::vector<std::u16string> players;
    LobbyRoomDesc room;
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(client.playerGetList(players));
    EXPECT_FALSE(client.sessionGetDesc(0, 0, options));
    EXPECT_FALSE(client.roomGetDesc(0, room));
    EXPECT_FALSE(client.roomLeave());
    EXPECT_FALSE(client.advertisesNewSessions());
    // These four return nothing to check. They are called to show that they can be made without a
    // lobby, and that the joined id stays at -1, its value before any join succeeds.
    client.sessionGetList();
    client.chatMessage(0, u"", u"hello");
    client.setPlaying(true);
    client.pumpMessages();
    EXPECT_EQ(client.getLastJoinedId(), -1);
}

TEST(LobbyClient, DeliversEachServiceEventToTheListenerAndDropsWhatItCannotRead) {
    RoomLobby room;
    room.service().PlayerJoined("Ysolde", 1);
    room.service().PlayerLeft("Brannoch");
    room.service().RoomFound(4, 17);
    room.service().SessionRemoved(3);
    room.service().SessionChanged(2);
    room.service().SessionFound(9);  // the service does not describe it: nobody hears of it
    room.service().ChatMessage(2, "Ysolde", "ready when you are");
    room.service().JoinResult(7, 5, 0);
    room.service().Disconnected("harbour closed");
    room.client.pumpMessages();
    // The events arrive in the order they were raised. The room is known by its second number, 17;
    // chat raised with kind 2 is heard as kind 0; and the failed join leaves its id unrecorded,
    // which the last check of this test relies on.
    EXPECT_EQ(room.listener.heard, (std::vector<std::string>{"joined Ysolde 1", "left Brannoch", "room 17", "removed 3",
                                                             "changed 2", "chat 0 Ysolde: ready when you are",
                                                             "join 0 0", "disconnected harbour closed"}));

    // Lengths that run past the payload, short numbers and unknown types reach nobody.
    room.listener.heard.clear();
    // These go straight to dispatchMessage, past the lobby's queue, since the service events could
    // not produce them. The first claims a name of 0x7FFFFFFF bytes with five left in the payload;
    // the chat has a proper sender, but then a text of 64 bytes with two left, so the whole
    // message is dropped rather than half of it delivered.
    for (const LobbyMessage& message : std::vector<LobbyMessage>{
             {LobbyMessage::PlayerJoined, {0xFF, 0xFF, 0xFF, 0x7F, 'A', 0, 0, 0, 1}},
             {LobbyMessage::ChatMessage, {1, 0, 0, 0, 4, 0, 0, 0, 'A', 0, 0, 0, 0x40, 0, 0, 0, 'B', 0}},
             {LobbyMessage::SessionRemoved, {1, 2}},
             {LobbyMessage::ConnectResult, {1, 0, 0}},
             {LobbyMessage::JoinResult, {1, 0, 0, 0, 7, 0, 0, 0}},
             {11, {1, 0, 0, 0}},
             {LobbyMessage::PlayerLeft, {'Z', 0, 'e'}},  // an odd last byte is no character
         })
        room.client.dispatchMessage(message);
    EXPECT_EQ(room.listener.heard, std::vector<std::string>{"left Z"});
    // Eight bytes are too few for a join result, so it must not change the joined id either.
    EXPECT_EQ(room.client.getLastJoinedId(), -1);
}

TEST(LobbyClient, KeepsTheLastSuccessfulJoinAndDropsChatFromIgnoredPlayers) {
    RoomLobby room;
    room.client.setListener(nullptr);
    room.service().JoinResult(1, 7, 1);  // no listener: the id is kept all the same
    room.client.pumpMessages();
    EXPECT_EQ(room.client.getLastJoinedId(), 7);

    room.client.setListener(&room.listener);
    room.client.setIgnored(u"Brannoch", true);
    // Ignoring a name twice is the same as once: the single call with false further down lifts it.
    room.client.setIgnored(u"Brannoch", true);
    room.client.setIgnored(u"", true);
    room.service().ChatMessage(1, "Brannoch", "first");
    room.service().ChatMessage(1, "brannoch", "second");  // names compare exactly
    // The pump comes before the ignoring is lifted, so that "first" is judged while its sender is
    // still ignored.
    room.client.pumpMessages();
    room.client.setIgnored(u"Brannoch", false);
    EXPECT_FALSE(room.client.isIgnored(u"Brannoch"));
    room.service().ChatMessage(1, "Brannoch", "third");
    room.client.pumpMessages();
    EXPECT_EQ(room.listener.heard, (std::vector<std::string>{"chat 1 brannoch: second", "chat 1 Brannoch: third"}));
}

TEST(LobbyClient, StopsPumpingWhenAListenerDropsTheLobby) {
    RoomLobby room;
    room.listener.dropLobbyOn = &room.client;
    room.service().Disconnected("gone");
    room.service().PlayerLeft("never heard");
    // The second message is already queued when the listener drops the lobby. The pump has to
    // notice that the lobby is gone and stop, as its queue went with it. From here on the service
    // of this RoomLobby must not be used.
    room.client.pumpMessages();
    EXPECT_EQ(room.listener.heard, std::vector<std::string>{"disconnected gone"});
    EXPECT_EQ(room.client.getLobby(), nullptr);
}

TEST(LobbyClient, ALostLobbyEndsTheRunningGameOnlyWhenOneRuns) {
    LobbyClient client;
    std::vector<std::u16string> ended;
    bool gameRuns = false;
    // The hook gets the reason and answers whether there was a game to end.
    client.setShellHooks({nullptr, [&](const std::u16string& reason) {
                              if (gameRuns)
                                  ended.push_back(reason);
                              return gameRuns;
                          }});
    // Each round installs a new lobby, because the disconnection drops the one before, whether a
    // game runs or not. Only the second round adds a reason, hence the single entry at the end.
    for (const bool running : {false, true}) {
        gameRuns = running;
        client.setLobby(std::make_unique<LobbyGamespy>("a", "b"));
        client.setListener(client.getInGameListener());
        static_cast<LobbyGamespy*>(client.getLobby())->events().Disconnected("the service went away");
        client.pumpMessages();
        EXPECT_EQ(client.getLobby(), nullptr);
    }
    EXPECT_EQ(ended, std::vector<std::u16string>{u"the service went away"});
}

TEST(LobbyClient, QueuesAreBoundedAndAServiceThatNobodyRunsNeverConnects) {
    RoomLobby room;
    for (std::uint32_t i = 0; i < 1000; ++i)
        room.service().SessionRemoved(i);
    room.client.pumpMessages();
    // A full queue gives up its oldest messages for new ones. With room for 100, say, the first
    // one heard would be 900 and the last 999.
    ASSERT_EQ(room.listener.heard.size(), LobbyMessage::kMostQueued);
    EXPECT_EQ(room.listener.heard.front(), "removed " + std::to_string(1000 - LobbyMessage::kMostQueued));

    room.listener.heard.clear();
    room.client.chatConnect("Ysolde");
    room.client.think();
    room.client.pumpMessages();
    // The failure reaches the listener as a message like the others, with success false and no
    // flags; chatConnect itself reports nothing.
    EXPECT_EQ(room.listener.heard, std::vector<std::string>{"connect 0 0"});
    EXPECT_FALSE(room.client.isConnected());

    // The wire form of a player who joined: length, UTF-16 name with its zero, flag.
    room.service().PlayerJoined("Ilsen", 0);
    LobbyMessage message;
    ASSERT_TRUE(room.lobby->pollMessage(message));
    // The length counts bytes, the closing zero included: "Ilsen" is five characters and the zero,
    // six units of two bytes, so 12. With four bytes for the length and one for the flag that
    // makes 17. The message is polled from the lobby directly, since the client would have used it
    // up.
    EXPECT_EQ(message.payload.size(), 4u + 12u + 1u);
    EXPECT_EQ(message.payload[0], 12);
    // Polling an empty queue also resets the type, so the message from before cannot be taken for
    // a new one.
    EXPECT_FALSE(room.lobby->pollMessage(message));
    EXPECT_EQ(message.type, LobbyMessage::None);
}

TEST(LobbySteam, ConnectsItsChatWithoutAServiceAndOffersNoRooms) {
    LobbyClient client;
    client.setLobby(std::make_unique<LobbySteam>());
    EXPECT_FALSE(client.isConnected());
    // Connected at once, with no think or pump in between, unlike the room-based lobby.
    client.chatConnect("Ysolde");
    EXPECT_TRUE(client.isConnected());
    LobbyRoomDesc room;
    EXPECT_TRUE(client.roomLeave());
    EXPECT_FALSE(client.roomJoinTitle());
    EXPECT_FALSE(client.roomGetDesc(1, room));
    LobbyOptions options;
    EXPECT_FALSE(client.sessionGetDesc(1, 0, options));
    EXPECT_EQ(client.getLobby()->getLobbyID(), 0u);
    EXPECT_TRUE(steamPersonaName().empty());  // so the connection screen refuses it with its message
}

TEST(LobbyLAN, ListsAHostedGameWithItsVersionAndItsMapCutTo64Characters) {
    LobbyClient client;
    Listener listener;
    client.setListener(&listener);
    // The application id is a setting of the whole process, not of a client: installing this lobby
    // switches it, and the session below is made with the same id.
    EXPECT_EQ(Net::sessionApplicationGuid(), Net::kDirectApplication);
    client.setLobby(std::make_unique<LobbyLAN>());
    EXPECT_EQ(Net::sessionApplicationGuid(), Net::kLobbyApplication);

    Net::ContentFingerprint content;
    content.add(MD5Hash{}, u"Velkaris2 v1.2");
    Net::SessionDesc desc;
    const std::u16string name = nameOfThisRun("Lantern Reach");
    desc.name = name;
    desc.password = u"kestrel";
    desc.maxPlayers = 6;
    desc.application = Net::kLobbyApplication;
    Net::Session host(content, desc, Net::PlayerInfo{u"Ysolde", {}}, 0);
    EXPECT_FALSE(client.advertisesNewSessions());

    LobbyOptions published;
    published.setString("map", std::u16string(70, u'k'));
    published.setString("gamemode", u"Deathmatch");
    published.setInt("numplayers", 2);
    published.setInt("maxplayers", 6);
    EXPECT_TRUE(client.announceSession(&host, published));
    LobbyOptions kept;
    client.getGameOptions(kept);
    EXPECT_EQ(*kept.getString("name"), name);
    // Only the fact that there is a password is published, as 1, and never the word itself.
    EXPECT_EQ(*kept.getString("password"), u"1");
    EXPECT_EQ(kept.find("kestrel"), -1);
    // Announced where others can reach it: the machine's first address, not the socket's "any address".
    ASSERT_FALSE(Tessarel::localAddresses().empty());
    EXPECT_EQ(wideToMultibyte(*kept.getString("url")), Tessarel::localAddresses().front());
    EXPECT_NE(*kept.getString("url"), u"0.0.0.0");

    client.sessionGetList();  // the search of a lobby's sessions
    // Host and searcher share this thread, so each turn serves both: without host.poll the session
    // would not get to answer the search. The deadline ends the loop if nothing is ever listed.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!findListed(listener.sessions, name) && std::chrono::steady_clock::now() < end) {
        Net::SessionEvent event;
        host.poll(event);
        client.think();
        client.pumpMessages();
        std::this_thread::sleep_for(2ms);
    }
    const LobbyOptions* found = findListed(listener.sessions, name);
    ASSERT_NE(found, nullptr);
    const LobbyOptions& listed = *found;
    const std::string id = wideToMultibyte(*listed.getString("id"));
    // Counts only the events that carry this session's id, since the listener may also have heard
    // of other games on the network.
    const auto heard = [&](const std::string& event) { return std::ranges::count(listener.heard, event + " " + id); };
    EXPECT_EQ(heard("added"), 1) << "listed once";
    EXPECT_EQ(heard("changed"), 1);
    // The searcher lists the loopback address for a host on its own machine, not the address that
    // was announced.
    EXPECT_EQ(*listed.getString("url"), u"127.0.0.1");
    EXPECT_EQ(*listed.getString("password"), u"1");
    EXPECT_EQ(*listed.getString("map"), std::u16string(64, u'k'));
    EXPECT_EQ(*listed.getString("gamemode"), u"Deathmatch");
    // No published option holds this; it matches the end of the content's name, "Velkaris2 v1.2".
    EXPECT_EQ(*listed.getString("version"), u"1.2");
    EXPECT_EQ(*listed.getString("numplayers"), u"2");
    int port = 0;
    ASSERT_TRUE(listed.getInt("port", port));
    EXPECT_EQ(host.getLocalHostAddress(), Tessarel::localAddresses().front() + ":" + std::to_string(port));

    const auto ours = static_cast<std::uint32_t>(std::stoul(id));
    constexpr std::uint32_t kNeverListed = 0xFFFFFFFF;
    LobbyOptions none;
    EXPECT_TRUE(client.sessionGetDesc(ours, 0, none));
    EXPECT_FALSE(client.sessionGetDesc(kNeverListed, 0, none));
    // Both halves of the id have to match: the right lower half with 1 as the upper one finds
    // nothing.
    EXPECT_FALSE(client.sessionGetDesc(ours, 1, none));
    client.sessionGetListStop();
    // Stopping the search forgets its results, so an id is good only while the search goes on.
    EXPECT_FALSE(client.sessionGetDesc(ours, 0, none));
}

TEST(LobbyLAN, AnnouncesNothingForASessionWithoutAnAddress) {
    LobbyClient client;
    client.setLobby(std::make_unique<LobbyLAN>());
    LobbyOptions before;
    before.setString("map", u"Tide Gate");
    // Gives the lobby options to hold, so that the refused announcement can be seen to leave them
    // alone.
    client.sessionChangeSettings(before, nullptr);
    LobbyOptions other;
    other.setString("map", u"Other");
    EXPECT_FALSE(client.announceSession(nullptr, other));
    LobbyOptions kept;
    client.getGameOptions(kept);
    EXPECT_EQ(*kept.getString("map"), u"Tide Gate");
}

/// The host runs in a process of its own, as another player's machine would.
TEST(LobbyLAN, ASecondProcessListsTheHostOfAnotherWithItsVersionAndMap) {
    const std::u16string longMap = u"The Long Drift of the Seventh Harrow, beyond the Kestrel Shoals, at Dusk";
    // Keeps the cut worth testing if the name is ever edited. It has 72 characters now, and the
    // first 64 end with "Kestrel Shoals,".
    ASSERT_GT(longMap.size(), 64u);
    const std::u16string name = nameOfThisRun("Kestrel Shoals");
    // The parent makes its client and lobby only after this, so the child inherits neither.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Net::ContentFingerprint content;
        content.add(MD5Hash{}, u"Velkaris2 v1.2");
        Net::SessionDesc desc;
        desc.name = name;
        desc.maxPlayers = 6;
        desc.application = Net::kLobbyApplication;
        Net::Session host(content, desc, Net::PlayerInfo{u"Ilsen", {}}, 0);
        LobbyLAN lobby;
        LobbyOptions published;
        published.setString("map", longMap);
        published.setInt("numplayers", 1);
        published.setInt("maxplayers", 4);
        lobby.sessionHost(published, &host);
        // The child outlasts the parent's search of 10 seconds, and still ends by itself if nobody
        // kills it. Polling the session is all it takes to be found.
        for (const auto end = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < end;) {
            Net::SessionEvent event;
            host.poll(event);
            std::this_thread::sleep_for(2ms);
        }
        // Leaves without returning into the test framework, which would otherwise go on to run and
        // report tests in the child as well.
        _exit(0);
    }

    LobbyClient client;
    Listener listener;
    client.setListener(&listener);
    client.setLobby(std::make_unique<LobbyLAN>());
    client.sessionGetList();
    for (const auto end = std::chrono::steady_clock::now() + 10s;
         !findListed(listener.sessions, name) && std::chrono::steady_clock::now() < end;) {
        client.think();
        client.pumpMessages();
        std::this_thread::sleep_for(5ms);
    }
    // The child is killed and reaped before the first check, because a failed ASSERT returns from
    // the test at once and would leave it running.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const LobbyOptions* found = findListed(listener.sessions, name);
    ASSERT_NE(found, nullptr) << "the host of the other process is listed";
    const LobbyOptions& listed = *found;
    EXPECT_EQ(*listed.getString("version"), u"1.2");
    EXPECT_EQ(*listed.getString("map"), longMap.substr(0, 64));
    EXPECT_EQ(*listed.getString("maxplayers"), u"4");
    EXPECT_EQ(*listed.getString("password"), u"0");
}
