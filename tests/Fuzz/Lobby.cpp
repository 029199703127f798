// What a lobby service hands the lobby client: each input is one lobby message, its first byte the type and the rest
// its payload, delivered to a listener as the screens hear them. With VKR_FUZZ_SEEDS set to a folder the program writes
// one message of each type there as seeds, and stops.

#include "Net/Lobby/LobbyGamespy.h"
#include "Net/LobbyClient.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

/// Reads every text it is given, as a screen would.
struct Reader final : LobbyEvent {
    std::size_t characters = 0;
    void playerJoined(const std::u16string& name, bool) override { characters += name.size(); }
    void playerLeft(const std::u16string& name) override { characters += name.size(); }
    void playerChanged(const std::u16string& name) override { characters += name.size(); }
    void lobbyChatReceived(int, const std::u16string& sender, const std::u16string& text) override {
        characters += sender.size() + text.size();
    }
    void disconnected(const std::u16string& reason) override { characters += reason.size(); }
};

void writeSeeds(const std::string& folder) {
    LobbyGamespy lobby("velkaris2", "seed");
    GSEvent& service = lobby.events();
    service.SessionFound(3);
    service.SessionChanged(3);
    service.SessionRemoved(3);
    service.RoomFound(1, 17);
    service.PlayerJoined("Ysolde", 1);
    service.PlayerLeft("Ysolde");
    service.PlayerChanged("Brannoch");
    service.Connected(1, 3);
    service.ChatMessage(1, "Ysolde", "ready when you are");
    service.JoinResult(1, 7, 1);
    service.Disconnected("harbour closed");
    LobbyMessage message;
    for (int index = 0; lobby.pollMessage(message); ++index) {
        std::ofstream out(folder + "/message" + std::to_string(index), std::ios::binary);
        out.put(char(message.type));
        out.write(reinterpret_cast<const char*>(message.payload.data()), std::streamsize(message.payload.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("VKR_FUZZ_SEEDS")) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static LobbyClient client;
    static Reader reader;
    client.setLobby(std::make_unique<LobbyGamespy>("velkaris2", "fuzz"));
    client.setListener(&reader);
    LobbyMessage message{data[0], std::vector<std::uint8_t>(data + 1, data + size)};
    client.dispatchMessage(message);
    if (reader.characters > size)
        std::abort();  // a text read from a payload is never longer than the payload
    reader.characters = 0;
    return 0;
}
